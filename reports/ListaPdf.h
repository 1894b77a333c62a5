#pragma once
// Drawing on a PDF page in points (origin top left, y downwards), as the PDF list report lays
// itself out: one line of text, wrapped text in a box, lines; and the list's page geometry.

#include <QColor>
#include <QFont>
#include <QString>

#include <limits>

class QPainter;

namespace ListPdf {
constexpr double k = 72.0 / 25.4; // points per millimetre
constexpr int M = int(20 * k);    // the margin on every side: 56 points

// The page of a list whose columns add up to contentWidth points: 2 x M + the content, at least
// 595 wide in portrait and 842 in landscape, with the height of an A4 page of that width.
struct PageSize {
    double Width = 0;
    double Height = 0;
};
PageSize ListPageSize(int contentWidth, bool portrait);
} // namespace ListPdf

// The font of the list: Tahoma in the size (points); "simsun" (a CJK face) when the text holds a
// character from U+3000 to U+FEFF.
QFont ListPdfFont(const QString &family, double size, bool italic, bool bold, const QString &text);

// One line: alignment 1 left, 2 centre, 3 right of x; the text's top at y - size. The angle is
// in degrees.
void PdfTextLine(QPainter &painter, double x, double y, const QColor &colour, double size, const QString &text,
                 int alignment, const QString &fontName, bool italic, bool bold, double angle);
// Text wrapped at blanks and line feeds into the box's width, each line aligned (1 left, 2 centre,
// 3 right) in the box, starting at its top. Only measures unless draw. Returns the y below the
// last line. A word wider than the box stays whole on its own line. Lines that would start below
// lowest are left out: the y returned is then below lowest.
double PdfWrappedText(QPainter &painter, double left, double top, double right, double bottom, const QColor &colour,
                      double size, const QString &text, int alignment, const QString &fontName, bool italic, bool bold,
                      bool draw, double lowest = std::numeric_limits<double>::infinity());
// A line with round caps; dashed: 3 on, 2 off.
void PdfLine(QPainter &painter, double x1, double y1, double x2, double y2, double width, const QColor &colour,
             bool dashed);
// "Wydruk z programu " + the catalogue's title + " | " + the product's web address.
QString ListPdfFooterText();
