/*
 * Prints big ruled tables as custom text objects in a QTextDocument instead of QTextTables.
 * FitRuledTables finds a font scale and column widths that fit, MeasureRows then takes the row
 * heights from them, and AppendRuledTable cuts the table into page slices, each one object
 * character whose format names the table's resource and the part it shows. Layout and painting
 * come back through RuledSliceHandler, which reads that format. Measuring, cutting and drawing
 * must break lines in the same way, so fonts and widths have to stay as they are once the heights
 * are measured.
 */
#include "reports/RuledTable.h"

#include "reports/ReportDocument.h"
#include "reports/ReportProgress.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cmath>

// Lets the shared pointer travel in a QVariant, so a document can hold a table among its resources
// and share its ownership.
Q_DECLARE_METATYPE(std::shared_ptr<const TRuledTable>)

namespace {

// The cells of a row are kept in one string, apart by this character.
constexpr QChar kCellSeparator(0x1F);
constexpr qreal kEpsilon = 0.01;
// The least a wrapping column gives way to, at the style's own font.
constexpr qreal kWrapFloor = 60;
// Font steps: 100 %, 90 %, 80 %, 70 %; below that only as the last resort, by 5 %.
constexpr qreal kFontStep = 0.1;
constexpr qreal kLastResortStep = 0.05;
constexpr qreal kLastResortFloor = 0.1;

// Slice object properties.
enum SliceProperty {
    TableName = QTextFormat::UserProperty + 20,
    FirstRow,
    FirstOffset,
    LastRow,
    LastEnd,
    SliceWidth,
    SliceHeight,
    PageHeight,
};

QString Normalised(QString text)
{
    // line feeds break a cell's lines; a text layout knows them as line separators
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(kCellSeparator, QLatin1Char(' '));
    return text;
}

// Widths of texts as the sum of their characters' advances, the advances measured once per
// character: exact for amounts, a bound for names that only says whether they fit one line.
class AdvanceCache {
public:
    explicit AdvanceCache(const QFont &font) : m_metrics(font, ReportLayoutDevice()) {}
    const QFontMetricsF &Metrics() const { return m_metrics; }
    // -1 for a text with a character the font lacks, or a line break: laid out properly instead.
    qreal Estimate(QStringView text)
    {
        qreal width = 0;
        for (const QChar c : text) {
            auto found = m_advance.constFind(c.unicode());
            if (found == m_advance.constEnd()) {
                const bool usable = !c.isSurrogate() && c != QChar::LineSeparator && m_metrics.inFont(c);
                found = m_advance.insert(c.unicode(), usable ? m_metrics.horizontalAdvance(c) : -1);
            }
            if (*found < 0)
                return -1;
            width += *found;
        }
        return width;
    }
private:
    QFontMetricsF m_metrics;
    QHash<char16_t, qreal> m_advance;
};

// Takes a font sized in points: pointSizeF is -1 for one sized in pixels. The device fixes the
// resolution, so that measuring and layout agree.
QFont Scaled(const QFont &font, qreal scale)
{
    QFont scaled(font, ReportLayoutDevice());
    scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

// The longest word of a text, in a font.
qreal LongestWord(const QString &text, const QFontMetricsF &metrics)
{
    qreal longest = 0;
    for (const QString &word : QString(text).replace(QChar::LineSeparator, QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        longest = std::max(longest, metrics.horizontalAdvance(word));
    return longest;
}

// A cell's text laid out in its width: wrapped at words (or anywhere in a word too wide), or on
// one line. The lines stand one under another from 0.
void LayOut(QTextLayout &layout, const QFont &font, Qt::Alignment alignment, QTextOption::WrapMode wrap, qreal width)
{
    layout.setFont(font);
    QTextOption option(alignment);
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

qreal LaidOutHeight(const QTextLayout &layout)
{
    const int count = layout.lineCount();
    return count ? layout.lineAt(count - 1).rect().bottom() : 0;
}

} // namespace

// A row is one string: A, an empty text and 7 are stored as A, separator, separator, 7. Cells
// missing at the end are read back as empty. The heights are not touched, so MeasureRows has to
// follow.
void TRuledTable::AddRow(const QStringList &cells)
{
    QString joined;
    for (int k = 0; k < cells.size(); ++k) {
        if (k)
            joined += kCellSeparator;
        joined += Normalised(cells[k]);
    }
    m_rows.push_back(joined);
}

// Steps over one separator for each column before the wanted one. A row with too few cells gives
// an empty string, and the last cell, with no separator behind it, runs to the end.
QString TRuledTable::Cell(int row, int column) const
{
    const QString &text = m_rows[size_t(row)];
    int start = 0;
    for (int k = 0; k < column; ++k) {
        start = int(text.indexOf(kCellSeparator, start));
        if (start < 0)
            return QString();
        ++start;
    }
    const int end = int(text.indexOf(kCellSeparator, start));
    return text.mid(start, end < 0 ? -1 : end - start);
}

qreal TRuledTable::Width() const
{
    qreal width = 1; // the right border
    for (int w : Widths)
        width += w;
    return width;
}

// The fonts given are the unscaled ones, so trying 0.9 and then 0.8 gives 80 %, not 72 %. Heights
// measured before this no longer hold.
void TRuledTable::SetFonts(const QFont &header, const QFont &body, const QFont &totalLabel, qreal scale)
{
    FontScale = scale;
    m_header = Scaled(header, scale);
    m_body = Scaled(body, scale);
    m_totalLabel = Scaled(totalLabel, scale);
}

QFont TRuledTable::CellFont(int row, int column) const
{
    if (row == 0)
        return m_header;
    if (IsTotal(row) && column == TotalLabelColumn)
        return m_totalLabel;
    return m_body;
}

Qt::Alignment TRuledTable::CellAlignment(int row, int column) const
{
    if (row == 0)
        return Qt::AlignHCenter;
    if (IsTotal(row))
        return Qt::AlignRight;
    return Columns[size_t(column)].Align;
}

// A column's width includes its left border and the padding on both sides. At least 1, so that a
// layout never gets an empty or negative width.
qreal TRuledTable::TextWidth(int column) const
{
    return std::max<qreal>(1, Widths[size_t(column)] - 1 - 2 * kPadding);
}

bool TRuledTable::OneLine(const QString &text, const QFont &font, qreal width) const
{
    // a bound one pixel under the width, so that kerning never pushes a word onto a second line
    thread_local QHash<QString, std::shared_ptr<AdvanceCache>> caches;
    // One cache for each font and size, living as long as the thread. Estimate writes to it, and
    // as each thread has its own, no lock is needed.
    auto &cache = caches[font.key()];
    if (!cache)
        cache = std::make_shared<AdvanceCache>(font);
    const qreal estimate = cache->Estimate(text);
    return estimate >= 0 && estimate <= width - 1;
}

// Sets the height of every row from its tallest cell. Rows are counted on top of done, so several
// tables can share one progress. False when the user stopped it: the heights from there on are 0
// and the table is not to be sliced.
bool TRuledTable::MeasureRows(TReportProgress *progress, int done)
{
    m_heights.assign(m_rows.size(), 0);
    const int rows = RowCount();
    const int columns = ColumnCount();
    const qreal bodyLine = QFontMetricsF(m_body, ReportLayoutDevice()).height();
    const qreal labelLine = QFontMetricsF(m_totalLabel, ReportLayoutDevice()).height();
    QTextLayout layout;
    for (int row = 0; row < rows; ++row) {
        if (progress && row % 200 == 199 && !progress->Step(done + row))
            return false;
        qreal content = 0;
        for (int column = 0; column < columns; ++column) {
            const QString text = Cell(row, column);
            const QFont font = CellFont(row, column);
            const bool wraps = row == 0 || Columns[size_t(column)].Wraps;
            qreal height = 0;
            // Saves a layout where the text surely takes one line. In a column that does not wrap,
            // 1e9 stands for no limit, so just a line break or a missing character sends the text
            // to the layout. The header is laid out in any case.
            if (row > 0 && OneLine(text, font, wraps ? TextWidth(column) : 1e9)) {
                height = IsTotal(row) && column == TotalLabelColumn ? labelLine : bodyLine;
            } else {
                layout.setText(text);
                // CutPoints and DrawRowPart use the same wrap modes; with others they would find
                // different lines from those counted here.
                LayOut(layout, font, CellAlignment(row, column),
                       row == 0 ? QTextOption::WordWrap
                                : (wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap),
                       TextWidth(column));
                height = LaidOutHeight(layout);
            }
            content = std::max(content, height);
        }
        m_heights[size_t(row)] = float(SpaceBefore(row) + std::max(content, bodyLine));
    }
    return true;
}

// Where a row may be cut, measured from its top like the offsets of a slice, in rising order. With
// lines ending at 14 and 28 in one cell and at 18 and 36 in the next, 14, 18 and 28 each run
// through a line of the other cell, so 36 alone remains.
std::vector<qreal> TRuledTable::CutPoints(int row) const
{
    // the bottoms of every line of every cell; a cut may fall on one that crosses no other line
    std::vector<std::pair<qreal, qreal>> lines;
    QTextLayout layout;
    for (int column = 0; column < ColumnCount(); ++column) {
        layout.setText(Cell(row, column));
        LayOut(layout, CellFont(row, column), CellAlignment(row, column),
               row == 0 ? QTextOption::WordWrap
                        : (Columns[size_t(column)].Wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap),
               TextWidth(column));
        for (int k = 0; k < layout.lineCount(); ++k) {
            const QRectF r = layout.lineAt(k).rect();
            lines.emplace_back(SpaceBefore(row) + r.top(), SpaceBefore(row) + r.bottom());
        }
    }
    std::vector<qreal> cuts;
    for (const auto &[top, bottom] : lines) {
        const bool crosses = std::any_of(lines.begin(), lines.end(), [b = bottom](const auto &other) {
            return other.first < b - kEpsilon && other.second > b + kEpsilon;
        });
        if (!crosses)
            cuts.push_back(bottom);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// A slice is a border of 1, then for each row its height and a border of 1. With 100 pixels of
// room and rows of 30 the sum goes 32, 63, 94; a fourth row would need 125, so the slice takes
// three. A row is cut only when it stands first in its slice and does not fit.
std::vector<TRuledSlice> TRuledTable::Slices(qreal firstRoom, qreal pageRoom) const
{
    std::vector<TRuledSlice> slices;
    const int rows = RowCount();
    int row = 0;
    qreal offset = 0;
    // a first page with no room for the first row: the slice goes to the next page whole
    qreal room = firstRoom;
    if (rows > 0 && firstRoom < 1 + RowHeight(0) + 1 && firstRoom < pageRoom)
        room = pageRoom;
    while (row < rows) {
        TRuledSlice slice{row, offset, row, offset};
        qreal used = 1; // the top border
        bool any = false;
        while (row < rows) {
            const qreal rest = RowHeight(row) - offset;
            if (used + rest + 1 <= room + kEpsilon) {
                used += rest + 1;
                slice.LastRow = row;
                slice.LastEnd = RowHeight(row);
                ++row;
                offset = 0;
                any = true;
                continue;
            }
            if (any)
                break;
            // a row taller than the page: cut between two of its lines
            const qreal limit = offset + (room - used - 1);
            // limit is the room left, in the row's own measure. A row of eighteen 14-pixel lines
            // on pages of 100 pixels has a limit of 98 and is cut there; the next slice has a
            // limit of 196 and ends there; the last 56 pixels leave room for more rows.
            qreal cut = offset;
            for (qreal point : CutPoints(row))
                if (point > offset + kEpsilon && point <= limit + kEpsilon)
                    cut = point;
            // No cut lies within the room, so the row is cut at the limit. At least a pixel is
            // taken, so the loop moves on however small the room.
            if (cut <= offset + kEpsilon)
                cut = std::max(limit, offset + 1); // a single line taller than a page
            slice.LastRow = row;
            slice.LastEnd = cut;
            offset = cut;
            any = true;
            if (offset >= RowHeight(row) - kEpsilon) {
                ++row;
                offset = 0;
            }
            break;
        }
        slices.push_back(slice);
        room = pageRoom;
    }
    return slices;
}

// Has to add up as Slices does and DrawSlice steps down, since this number is the space the
// document keeps for the slice.
qreal TRuledTable::SliceHeight(const TRuledSlice &slice) const
{
    qreal height = 1;
    for (int row = slice.FirstRow; row <= slice.LastRow; ++row) {
        const qreal from = row == slice.FirstRow ? slice.FirstOffset : 0;
        const qreal to = row == slice.LastRow ? slice.LastEnd : RowHeight(row);
        height += (to - from) + 1;
    }
    return height;
}

void TRuledTable::DrawRowPart(QPainter &painter, qreal x0, qreal y, int row, qreal from, qreal to) const
{
    const int columns = ColumnCount();
    const qreal height = to - from;
    const QBrush black(Qt::black);
    // the rules: above the part, at the left of every cell and after the last, below the part;
    // a borderless cell draws none of its own
    qreal x = x0;
    for (int column = 0; column < columns; ++column) {
        const qreal w = Widths[size_t(column)];
        const bool open = Borderless(row, column);
        if (!open) {
            painter.fillRect(QRectF(x, y, w + 1, 1), black);
            painter.fillRect(QRectF(x, y + height + 1, w + 1, 1), black);
        }
        // An open cell still draws its left edge when the cell before it has a border, as that
        // edge is the neighbour's right one.
        if (!open || (column > 0 && !Borderless(row, column - 1)))
            painter.fillRect(QRectF(x, y, 1, height + 2), black);
        x += w;
    }
    if (!Borderless(row, columns - 1))
        painter.fillRect(QRectF(x, y, 1, height + 2), black);

    // the texts: the lines that lie within the part
    QTextLayout layout;
    x = x0;
    const qreal spaceBefore = SpaceBefore(row);
    for (int column = 0; column < columns; ++column) {
        const QString text = Cell(row, column);
        const qreal left = x + 1 + kPadding;
        x += Widths[size_t(column)];
        if (text.isEmpty())
            continue;
        const QFont font = CellFont(row, column);
        const bool wraps = row == 0 || Columns[size_t(column)].Wraps;
        // The same test as in MeasureRows. A text that was counted as one line is set without
        // wrapping, so that it cannot take a second line when drawn.
        const bool oneLine = row > 0 && OneLine(text, font, wraps ? TextWidth(column) : 1e9);
        layout.setText(text);
        LayOut(layout, font, CellAlignment(row, column),
               oneLine ? QTextOption::NoWrap
                       : (row == 0 ? QTextOption::WordWrap
                                   : (wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap)),
               TextWidth(column));
        // Moves the texts up by what earlier slices showed: with a part from 98 and no space
        // before, the line at 98 is drawn 1 pixel below y, just under the rule.
        const QPointF origin(left, y + 1 + spaceBefore - from);
        for (int k = 0; k < layout.lineCount(); ++k) {
            const QTextLine line = layout.lineAt(k);
            const qreal top = spaceBefore + line.rect().top();
            const qreal bottom = spaceBefore + line.rect().bottom();
            // A line is drawn where it lies whole within the part, so a cut between lines shows it
            // in one slice and not in both.
            if (top >= from - kEpsilon && bottom <= to + kEpsilon)
                line.draw(&painter, origin);
        }
    }
}

void TRuledTable::DrawSlice(QPainter &painter, const QPointF &topLeft, const TRuledSlice &slice) const
{
    painter.save();
    painter.setPen(Qt::black);
    qreal y = topLeft.y();
    for (int row = slice.FirstRow; row <= slice.LastRow && row < RowCount(); ++row) {
        const qreal from = row == slice.FirstRow ? slice.FirstOffset : 0;
        const qreal to = row == slice.LastRow ? slice.LastEnd : RowHeight(row);
        DrawRowPart(painter, topLeft.x(), y, row, from, to);
        y += (to - from) + 1;
    }
    painter.restore();
}

// Sets fonts and widths for one scale and says whether the result fits. The tables share one set
// of widths, found over the rows of all of them, so their columns line up; the first table's
// columns and styles count for all, and the others need as many columns. A try that fails still
// leaves its fonts and widths in the tables.
bool TryRuledScale(const std::vector<TRuledTable *> &tables, qreal width, const TReportStyles &styles, qreal scale)
{
    if (tables.empty())
        return true;
    const TRuledTable &model = *tables.front();
    const int columns = model.ColumnCount();
    for (TRuledTable *table : tables)
        table->SetFonts(styles.Text(model.HeaderStyle).font(), styles.Text(model.BodyStyle).font(),
                        styles.Text(model.TotalLabelStyle).font(), scale);
    AdvanceCache bodyCache(Scaled(styles.Text(model.BodyStyle).font(), scale));
    AdvanceCache labelCache(Scaled(styles.Text(model.TotalLabelStyle).font(), scale));
    const QFontMetricsF header(Scaled(styles.Text(model.HeaderStyle).font(), scale), ReportLayoutDevice());
    const int frame = 2 * TRuledTable::kPadding + 1 + 1; // padding, the left border, a pixel of rounding

    // the widest amount of every column, and the longest word of the wrapping ones' total labels
    const size_t count = static_cast<size_t>(columns);
    std::vector<qreal> widest(count, 0);
    std::vector<QString> widestText(count);
    std::vector<qreal> floorWord(count, 0);
    for (const TRuledTable *table : tables) {
        for (int row = 1; row < table->RowCount(); ++row) {
            const bool total = table->IsTotal(row);
            for (int column = 0; column < columns; ++column) {
                const QString text = table->Cell(row, column);
                if (text.isEmpty())
                    continue;
                const bool label = total && column == model.TotalLabelColumn;
                // A wrapping column can break its texts, so they set no width; a total label keeps
                // its longest word whole.
                if (model.Columns[size_t(column)].Wraps) {
                    if (label)
                        floorWord[size_t(column)] = std::max(floorWord[size_t(column)], LongestWord(text, labelCache.Metrics()));
                    continue;
                }
                AdvanceCache &cache = label ? labelCache : bodyCache;
                qreal estimate = cache.Estimate(text);
                if (estimate < 0)
                    estimate = cache.Metrics().horizontalAdvance(text);
                if (estimate > widest[size_t(column)]) {
                    widest[size_t(column)] = estimate;
                    widestText[size_t(column)] = text;
                }
            }
        }
    }

    std::vector<int> need(count);
    std::vector<int> floor(count);
    std::vector<int> widths(count);
    int others = 0;
    for (int column = 0; column < columns; ++column) {
        const TRuledColumn &c = model.Columns[size_t(column)];
        const qreal caption = LongestWord(c.Caption, header);
        if (c.Wraps) {
            floor[size_t(column)] = int(std::ceil(std::max({caption, floorWord[size_t(column)]}))) + frame;
            // A wrapping column gives way down to 60 pixels, or to its own width if that is less,
            // times the scale: at 0.8 a width of 200 stops at 48 and one of 40 at 32, unless a
            // word needs more.
            floor[size_t(column)] = std::max(floor[size_t(column)], int(std::ceil(std::min<qreal>(c.Width > 0 && !c.TakesRest ? c.Width : kWrapFloor, kWrapFloor) * scale)));
            need[size_t(column)] = floor[size_t(column)];
            widths[size_t(column)] = std::max(c.Width, floor[size_t(column)]);
        } else {
            // the widest amount measured properly, as it is drawn
            const qreal exact = widestText[size_t(column)].isEmpty() ? 0 : bodyCache.Metrics().horizontalAdvance(widestText[size_t(column)]);
            need[size_t(column)] = int(std::ceil(std::max({caption, widest[size_t(column)], exact}))) + frame;
            floor[size_t(column)] = need[size_t(column)];
            widths[size_t(column)] = std::max(c.Width, need[size_t(column)]);
        }
        if (!c.TakesRest)
            others += widths[size_t(column)];
    }
    // Comes after the loop above, as others has to hold the sum of the remaining columns first.
    // With RestWidth 700 and others 450 the column gets 250, unless RestMinimum or its floor is
    // larger.
    for (int column = 0; column < columns; ++column) {
        if (model.Columns[size_t(column)].TakesRest)
            widths[size_t(column)] = std::max({model.RestWidth - others, model.RestMinimum, floor[size_t(column)]});
    }

    auto total = [&] {
        qreal sum = 1;
        for (int w : widths)
            sum += w;
        return sum;
    };
    // what is too wide comes first out of the wrapping columns, then out of the amounts' slack
    for (const bool amounts : {false, true}) {
        qreal excess = total() - width;
        if (excess <= 0)
            break;
        qreal slack = 0;
        for (int column = 0; column < columns; ++column)
            if (model.Columns[size_t(column)].Wraps != amounts)
                slack += widths[size_t(column)] - floor[size_t(column)];
        if (slack <= 0)
            continue;
        // Each column gives the same share of what it can spare: 60 pixels too wide against slacks
        // of 80 and 40 make a share of 0.5, so they give 40 and 20. A share of 1 takes them to
        // their floors and leaves the rest to the next round.
        const qreal share = std::min<qreal>(1, excess / slack);
        for (int column = 0; column < columns; ++column) {
            if (model.Columns[size_t(column)].Wraps == amounts)
                continue;
            // Rounded up, so that the columns together give at least what is needed; the floor
            // stops a pixel too many.
            const int give = int(std::ceil((widths[size_t(column)] - floor[size_t(column)]) * share));
            widths[size_t(column)] = std::max(floor[size_t(column)], widths[size_t(column)] - give);
        }
    }
    for (TRuledTable *table : tables)
        table->Widths = widths;
    return total() <= width + kEpsilon;
}

// Takes the largest scale at which the tables fit. With lastResort it goes on below kFontFloor in
// smaller steps before it gives up. On false the tables keep the fonts and widths of the last
// scale tried. Row heights are not measured here.
bool FitRuledTables(const std::vector<TRuledTable *> &tables, qreal width, const TReportStyles &styles, bool lastResort)
{
    for (qreal scale = 1; scale >= TRuledTable::kFontFloor - kEpsilon; scale -= kFontStep)
        if (TryRuledScale(tables, width, styles, scale))
            return true;
    if (!lastResort)
        return false;
    for (qreal scale = TRuledTable::kFontFloor - kLastResortStep; scale >= kLastResortFloor - kEpsilon;
         scale -= kLastResortStep)
        if (TryRuledScale(tables, width, styles, scale))
            return true;
    return false;
}

// ---- The slices in the document ------------------------------------------------------------

namespace {

// Qt calls this for a character whose object type is kRuledSliceObject: intrinsicSize during
// layout, drawObject while painting. The size comes from the format, so layout needs no table; a
// slice whose table is not found keeps its space and draws nothing.
class RuledSliceHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        return QSizeF(format.doubleProperty(SliceWidth), format.doubleProperty(SliceHeight));
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int, const QTextFormat &format) override
    {
        if (const auto table = RuledTableOf(*document, format))
            table->DrawSlice(*painter, rect.topLeft(), RuledSliceOf(format));
    }
};

RuledSliceHandler &Handler()
{
    static RuledSliceHandler handler;
    return handler;
}

QTextCharFormat SliceFormat(const QString &name, const TRuledTable &table, const TRuledSlice &slice, qreal pageHeight)
{
    QTextCharFormat format;
    format.setObjectType(kRuledSliceObject);
    format.setProperty(TableName, name);
    format.setProperty(FirstRow, slice.FirstRow);
    format.setProperty(FirstOffset, slice.FirstOffset);
    format.setProperty(LastRow, slice.LastRow);
    format.setProperty(LastEnd, slice.LastEnd);
    format.setProperty(SliceWidth, table.Width());
    format.setProperty(SliceHeight, table.SliceHeight(slice));
    format.setProperty(PageHeight, pageHeight);
    format.setProperty(ReportProperty::ItemName, table.ItemName);
    return format;
}

// The block's slice object format, or an invalid format.
QTextCharFormat SliceFormatOf(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        if (format.objectType() == kRuledSliceObject)
            return format;
    }
    return QTextCharFormat();
}

// The paragraph of a slice: nothing around the object, which sets its height alone.
QTextBlockFormat SliceParagraph(bool pageBreak)
{
    QTextBlockFormat paragraph;
    paragraph.setProperty(ReportProperty::ParaStyle, 0);
    if (pageBreak)
        paragraph.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    return paragraph;
}

// Room left for a table starting at y on pages of the given height; a little is kept free, so
// that rounding never pushes a slice to the next page.
constexpr qreal kPageReserve = 2;

// On pages of 1000, a table starting at 2300 is 300 down the third page and has 698 left. At the
// very top of a page the result equals the room of a full page.
qreal RoomFrom(qreal y, qreal pageHeight)
{
    const qreal onPage = std::fmod(y, pageHeight);
    return pageHeight - onPage - kPageReserve;
}

// Writes the table's slices from the cursor on: the first into the cursor's (empty) paragraph.
void WriteSlices(QTextCursor &cursor, const QString &name, const TRuledTable &table, const std::vector<TRuledSlice> &slices,
                 qreal pageHeight)
{
    for (size_t k = 0; k < slices.size(); ++k) {
        if (k > 0)
            cursor.insertBlock(SliceParagraph(true), QTextCharFormat());
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), SliceFormat(name, table, slices[k], pageHeight));
    }
}

} // namespace

// The handler belongs to the document's present layout, so this comes before tables are laid out,
// and again if the layout is replaced; without it Qt neither sizes nor paints the slices.
void RegisterRuledTables(QTextDocument &document)
{
    document.documentLayout()->registerHandler(kRuledSliceObject, &Handler());
}

std::shared_ptr<const TRuledTable> RuledTableOf(const QTextDocument &document, const QTextFormat &format)
{
    const QVariant value = document.resource(QTextDocument::UserResource, QUrl(format.stringProperty(TableName)));
    return value.value<std::shared_ptr<const TRuledTable>>();
}

TRuledSlice RuledSliceOf(const QTextFormat &format)
{
    return TRuledSlice{format.intProperty(FirstRow), format.doubleProperty(FirstOffset), format.intProperty(LastRow),
                       format.doubleProperty(LastEnd)};
}

// The table must be fitted and measured by now, and page has to be the document's page size, as
// the start on the page is worked out from it.
void AppendRuledTable(QTextCursor &cursor, std::shared_ptr<const TRuledTable> table, const QSizeF &page)
{
    static std::atomic<int> serial{0};
    QTextDocument *document = cursor.document();
    const QString name = QStringLiteral("ruled:%1").arg(++serial);
    document->addResource(QTextDocument::UserResource, QUrl(name), QVariant::fromValue(table));
    // a paragraph of its own, laid out to learn where on its page the table starts
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(SliceParagraph(false), QTextCharFormat());
    // Asked before the edit block opens: changes inside one reach the layout when it ends, and the
    // position would be out of date.
    const qreal top = document->documentLayout()->blockBoundingRect(cursor.block()).top();
    const std::vector<TRuledSlice> slices = table->Slices(RoomFrom(top, page.height()), page.height() - kPageReserve);
    cursor.beginEditBlock();
    WriteSlices(cursor, name, *table, slices, page.height());
    cursor.endEditBlock();
}

// Cuts the tables anew for another page height, going down the document, so that each start
// already reflects the tables above it in their new slices.
void ResliceRuledTables(QTextDocument &document, const QSizeF &page)
{
    document.setPageSize(page);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat first = SliceFormatOf(block);
        if (!first.isValid())
            continue;
        const QString name = first.stringProperty(TableName);
        QTextBlock last = block;
        // Slices of one table follow one another with the same name; a paragraph that is no slice
        // gives an empty name and ends the run.
        while (last.next().isValid() && SliceFormatOf(last.next()).stringProperty(TableName) == name)
            last = last.next();
        const auto table = RuledTableOf(document, first);
        if (!table || qFuzzyCompare(first.doubleProperty(PageHeight), page.height())) {
            block = last;
            continue;
        }
        QTextCursor cursor(block);
        cursor.beginEditBlock();
        cursor.setPosition(block.position());
        // length() counts the paragraph's end mark, so the last one is left out and a single empty
        // paragraph remains for the first slice.
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.setBlockFormat(SliceParagraph(false));
        cursor.endEditBlock();
        const qreal top = document.documentLayout()->blockBoundingRect(cursor.block()).top();
        const std::vector<TRuledSlice> slices = table->Slices(RoomFrom(top, page.height()), page.height() - kPageReserve);
        cursor.beginEditBlock();
        WriteSlices(cursor, name, *table, slices, page.height());
        cursor.endEditBlock();
        block = cursor.block();
    }
}

// The tables in document order. The slices of a table stand together, so comparing with the name
// before is enough to count it once; a table whose resource is missing is left out.
std::vector<std::shared_ptr<const TRuledTable>> RuledTablesOf(const QTextDocument &document)
{
    std::vector<std::shared_ptr<const TRuledTable>> tables;
    QString previous;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextCharFormat format = SliceFormatOf(block);
        if (!format.isValid())
            continue;
        const QString name = format.stringProperty(TableName);
        if (name == previous)
            continue;
        previous = name;
        if (auto table = RuledTableOf(document, format))
            tables.push_back(std::move(table));
    }
    return tables;
}

#include "RuledTable.moc"
