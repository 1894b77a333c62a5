#pragma once
// The ruled tables of the list and statistics reports. A table keeps the texts of its cells (a
// row in one string), is fitted to the width it is printed in, measures its rows and is cut into
// page slices; each slice is one object of the report document, drawn from the table. A table of
// a hundred thousand rows is so a few thousand items of the document, laid out at once and drawn
// a page at a time.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextFormat>

#include <memory>
#include <vector>

class QPainter;
class QTextCursor;
class QTextDocument;
class TReportProgress;
class TReportStyles;

struct TRuledColumn {
    QString Caption;
    int Width = 0;                       // preferred width, report pixels
    bool Wraps = false;                  // its text wraps and gives way; otherwise amounts, kept on one line
    Qt::Alignment Align = Qt::AlignLeft; // of its body cells
    bool TakesRest = false;              // takes what the other columns leave of the table's preferred width
};

// What part of the table one page shows: rows FirstRow to LastRow, the first from FirstOffset and
// the last up to LastEnd (content pixels of those rows; a row taller than a page is cut between
// two of its lines).
struct TRuledSlice {
    int FirstRow = 0;
    qreal FirstOffset = 0;
    int LastRow = 0;
    qreal LastEnd = 0;
};

class TRuledTable {
public:
    static constexpr int kPadding = 2;  // across, inside every cell
    static constexpr qreal kFontFloor = 0.7; // the smallest font the steps shrink to (of the style's)

    // The look: text styles of the builder's style sheet.
    QString ItemName;
    std::vector<TRuledColumn> Columns;
    int HeaderStyle = 10;
    int BodyStyle = 0;
    int TotalLabelStyle = 4;
    int TotalLabelColumn = 1;
    qreal BodySpaceBefore = 0; // above the text of body and total cells
    bool HasTotal = false;     // the last row: right-aligned, its first two cells without borders
    int RestWidth = 0;         // shared by the TakesRest column with the others (0: none)
    int RestMinimum = 0;

    // The header row first, then the body rows, then the total row when there is one.
    void AddRow(const QStringList &cells);
    void Reserve(int rows) { m_rows.reserve(size_t(rows)); }
    int RowCount() const { return int(m_rows.size()); }
    int ColumnCount() const { return int(Columns.size()); }
    QString Cell(int row, int column) const;
    bool IsTotal(int row) const { return HasTotal && row > 0 && row == RowCount() - 1; }

    // After fitting: the column widths (each with its left border) and the fonts.
    std::vector<int> Widths;
    qreal FontScale = 1;
    qreal Width() const;
    QFont CellFont(int row, int column) const;
    Qt::Alignment CellAlignment(int row, int column) const;
    // A cell that draws no border of its own (the first two of the total row).
    bool Borderless(int row, int column) const { return IsTotal(row) && column < 2; }
    qreal SpaceBefore(int row) const { return row == 0 ? 0 : BodySpaceBefore; }

    // Row heights at the fitted widths, the progress stepped on from done; false when the user
    // stopped it.
    bool MeasureRows(TReportProgress *progress = nullptr, int done = 0);
    qreal RowHeight(int row) const { return m_heights[size_t(row)]; }
    // The slices of pages: the first with firstRoom pixels, the others with pageRoom each.
    std::vector<TRuledSlice> Slices(qreal firstRoom, qreal pageRoom) const;
    qreal SliceHeight(const TRuledSlice &slice) const;
    void DrawSlice(QPainter &painter, const QPointF &topLeft, const TRuledSlice &slice) const;

    void SetFonts(const QFont &header, const QFont &body, const QFont &totalLabel, qreal scale);

private:
    friend bool TryRuledScale(const std::vector<TRuledTable *> &, qreal, const TReportStyles &, qreal);
    qreal TextWidth(int column) const;
    bool OneLine(const QString &text, const QFont &font, qreal width) const;
    // Bottoms of the lines of a row's cells, content pixels, and whether each may be cut at.
    std::vector<qreal> CutPoints(int row) const;
    void DrawRowPart(QPainter &painter, qreal x, qreal y, int row, qreal from, qreal to) const;

    std::vector<QString> m_rows;
    std::vector<float> m_heights;
    QFont m_header;
    QFont m_body;
    QFont m_totalLabel;
};

// Fits the columns of one report's tables (they share their columns) into the width: amounts keep
// their width on one line, the wrapping columns give way down to their floors, then the font
// shrinks by steps down to its floor. False when even that is too wide. With lastResort the font
// goes on shrinking below its floor until the tables fit.
bool FitRuledTables(const std::vector<TRuledTable *> &tables, qreal width, const TReportStyles &styles,
                    bool lastResort = false);

// The slices as objects of the report document.
constexpr int kRuledSliceObject = QTextFormat::UserObject + 1;
// Lets the document's layout draw slices (every report document, its copies too).
void RegisterRuledTables(QTextDocument &document);
// Appends the table at the cursor, which stands at the end of a document laid out on pages of
// the given size: the first slice in what is left of the page the document ends on, the others a
// page each. The cursor ends behind the table, in its last slice's paragraph.
void AppendRuledTable(QTextCursor &cursor, std::shared_ptr<const TRuledTable> table, const QSizeF &page);
// Cuts the tables of a document again for pages of another size (the PDF export's own).
void ResliceRuledTables(QTextDocument &document, const QSizeF &page);
// The tables of a document in order.
std::vector<std::shared_ptr<const TRuledTable>> RuledTablesOf(const QTextDocument &document);
// The table a slice object draws from, and its slice.
std::shared_ptr<const TRuledTable> RuledTableOf(const QTextDocument &document, const QTextFormat &format);
TRuledSlice RuledSliceOf(const QTextFormat &format);
