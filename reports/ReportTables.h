#pragma once
// What the report builders share about tables and the objects they print.

#include <QSizeF>
#include <QTextLength>
#include <QTextTable>

#include <unordered_map>
#include <vector>

class QFontMetricsF;
class TObiektSK;

// The most of a value a list report's cell prints in the cell's font: what a box of that size
// holds (ShownPageLimit), counted in the narrowest characters. The detail report prints values
// whole.
qsizetype ListCellLimit(const QFontMetricsF &metrics, const QSizeF &box);

// The objects of a report by id, found in one walk over the catalogue's store (the first object
// of an id wins); ids with no object are missing from the index.
std::unordered_map<int, TObiektSK *> IndexReportObjects(const std::vector<int> &ids);

inline QTextLength FixedReportWidth(int width)
{
    return QTextLength(QTextLength::FixedLength, width);
}

void SetReportCellPadding(QTextTableCell cell, int horizontal, int vertical);

// The ruled table of the list and statistics reports: black one-pixel borders shared between
// neighbouring cells, no outer frame of its own, cells padded 2 pixels across.
QTextTableFormat RuledReportTable(const QVector<QTextLength> &widths);
