#pragma once
// Writes a report document as RTF (a ".doc" file gets the same bytes): page set-up from the
// printer's paper and the print margins, paragraphs, runs, tables (nested ones as nested rows)
// and pictures as their JPEG bytes. The page footers belong to the printer, not the document.

#include <QByteArray>

class QTextDocument;
class TReportPrint;

namespace RtfWriter {
// print gives the paper and the margins; null: A4 portrait with 20 mm margins.
QByteArray Write(const QTextDocument &document, const TReportPrint *print);
} // namespace RtfWriter
