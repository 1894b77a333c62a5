// The list report (a ruled table of the request's columns per group) and the quantitative
// statistics report (one ruled table, a row per group and a total row).
#include "reports/PrzygotujWydruk.h"

#include "core/Bazaunit.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/PagedTable.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTables.h"
#include "widgets/WaitCursor.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QTextDocument>
#include <QTextTable>

#include <cmath>

namespace {

// Statistics column kinds.
constexpr int kKindNumber = -1;
constexpr int kKindName = 1;
constexpr int kKindCount = 2;
constexpr int kKindQuantity = 3;
constexpr int kKindProfit = 4;
constexpr int kKindProfitRate = 5;
constexpr int kKindValue = 21;
constexpr int kKindPurchase = 31;
constexpr int kKindSale = 41;
constexpr int kFirstUserPrice = 1000;

constexpr int kStatisticsTableWidth = 600;
constexpr int kMinimumNameWidth = 100;

// Every block of the cell in the paragraph style.
void SetCellParagraphs(QTextTableCell cell, const QTextBlockFormat &paragraph)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.setBlockFormat(paragraph);
}

// The report's title and the empty line under it.
void AddReportTitle(TReportCursor &out, const QString &title)
{
    out.AddNL(title, 1, 2);
    out.AddEmptyLine(2, 2);
}

// A cell that draws no border of its own.
void HideCellBorders(QTextTableCell cell)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setLeftBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setRightBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setTopBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setBorder(0);
    cell.setFormat(format);
}

// The sums of one row of the statistics table, or of all of them.
struct TStatisticsSums {
    int Count = 0;
    int Quantity = 0;
    double Value = 0;
    double Purchase = 0;
    double Sale = 0;
    double Profit = 0;
    std::vector<int> PriceKinds;
    std::vector<double> PriceSums;

    double PriceSum(int kind) const
    {
        for (size_t k = 0; k < PriceKinds.size(); ++k)
            if (PriceKinds[k] == kind)
                return PriceSums[k];
        return 0;
    }
};

TStatisticsSums SumsOf(const TObStat &row)
{
    TStatisticsSums sums;
    sums.Count = row.ObjectCount;
    sums.Quantity = row.QuantitySum;
    sums.Value = row.CurrentValueSum;
    sums.Purchase = row.PurchaseValueSum;
    sums.Sale = row.SaleValueSum;
    sums.Profit = row.ProfitSum;
    sums.PriceKinds = row.SumKeys;
    sums.PriceSums = row.SumValues;
    return sums;
}

// The text of a statistics cell of the given kind ("" for a kind without one).
QString StatisticsCellText(int kind, const TStatisticsSums &sums)
{
    switch (kind) {
    case kKindCount:
        return QString::number(sums.Count);
    case kKindQuantity:
        return QString::number(sums.Quantity);
    case kKindProfit:
        return StatisticsMoneyText(sums.Profit);
    case kKindProfitRate:
        if (sums.Purchase > 0)
            return StatisticsMoneyText((sums.Sale + sums.Value - sums.Purchase) / sums.Purchase * 100);
        return QStringLiteral("n/d");
    case kKindValue:
        return StatisticsMoneyText(sums.Value);
    case kKindPurchase:
        return StatisticsMoneyText(sums.Purchase);
    case kKindSale:
        return StatisticsMoneyText(sums.Sale);
    default:
        if (kind >= kFirstUserPrice)
            return StatisticsMoneyText(sums.PriceSum(kind));
        return QString();
    }
}

} // namespace

QString StatisticsMoneyText(double value)
{
    QString text = QString::number(value, 'f', 2);
    // a small negative amount rounded to nothing reads "0,00", not "-0,00"
    if (text.startsWith(QLatin1Char('-'))
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); }))
        text.remove(0, 1);
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return KWBaza::FormatThousands(false, text).trimmed();
}

std::vector<int> StatisticsHeaderWidths(const std::vector<int> &kinds)
{
    std::vector<int> widths(kinds.size(), 0);
    int fixed = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const int kind = kinds[k];
        if (kind == kKindName)
            continue;
        int width = 68;
        if (kind == kKindNumber)
            width = 20;
        if (kind == kKindCount || kind == kKindQuantity)
            width = 42;
        if (kind == kKindProfitRate)
            width = 50;
        widths[k] = width;
        fixed += width;
    }
    // the group name column takes what is left of the table's width
    if (widths.size() > 1)
        widths[1] = std::max(kStatisticsTableWidth - fixed, kMinimumNameWidth);
    return widths;
}

QTextCursor TFormCreateWydruk::BeginTitledReport(const QString &title)
{
    ClearDocument();
    ApplyMargins();
    // a column is at least as wide as its longest word: its width is a preferred one, and a
    // caption such as "Liczba wpisów" never breaks inside a word
    QTextOption wrapping = RichViewEdit1->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WordWrap);
    RichViewEdit1->setDefaultTextOption(wrapping);
    m_cursor = std::make_unique<TReportCursor>(*RichViewEdit1, RVStyle1);
    QTextCursor editBlock(RichViewEdit1.get());
    editBlock.beginEditBlock();
    AddReportTitle(*m_cursor, title);
    return editBlock;
}

void TFormCreateWydruk::EndReport(QTextCursor &editBlock)
{
    editBlock.endEditBlock();
    m_cursor.reset();
}

void TFormCreateWydruk::BuildListReport(const RaportStatystyka &request, const TReportGroupList &groups)
{
    TWaitCursor wait;
    QTextCursor editBlock = BeginTitledReport(request.Title);
    TReportCursor &out = *m_cursor;

    std::vector<int> allIds;
    for (const TReportGroup &group : groups)
        if (group.Row)
            allIds.insert(allIds.end(), group.Row->ObjectIds.begin(), group.Row->ObjectIds.end());
    const auto objects = IndexReportObjects(allIds);
    TReportProgress progress(int(allIds.size()));
    int done = 0;

    QVector<QTextLength> widths;
    for (const StatystykaItem &item : request.Items)
        widths << FixedReportWidth(item.Width);
    const int columns = request.ItemCount();
    const QTextBlockFormat centred = RVStyle1.Para(1);
    const QTextBlockFormat left = RVStyle1.Para(7);
    const QTextBlockFormat right = RVStyle1.Para(8);

    for (const TReportGroup &group : groups) {
        if (groups.size() > 1 || !group.Text.isEmpty())
            out.AddNL(group.Text.isEmpty() ? QStringLiteral("[?]") : group.Text, 1, 9);
        const std::vector<int> noIds;
        const std::vector<int> &ids = group.Row ? group.Row->ObjectIds : noIds;
        if (columns == 0)
            continue;
        QTextTable *table = out.AddTable(int(ids.size()) + 1, columns, RuledReportTable(widths),
                                         QStringLiteral("lista"), 0);
        for (int k = 0; k < columns; ++k) {
            QTextTableCell cell = table->cellAt(0, k);
            SetReportCellPadding(cell, 2, 0);
            TReportCursor(table, 0, k, RVStyle1).AddNL(request.Items[size_t(k)].Caption, 4, 1);
            SetCellParagraphs(cell, centred);
        }
        int number = 0;
        for (int id : ids) {
            progress.Step(++done);
            ++number;
            const auto found = objects.find(id);
            const TObiektSK *object = found != objects.end() ? found->second : nullptr;
            for (int k = 0; k < columns; ++k) {
                const int row = number;
                QTextTableCell cell = table->cellAt(row, k);
                SetReportCellPadding(cell, 2, 0);
                const int attributeId = request.Items[size_t(k)].AttributeId;
                if (attributeId == -1) {
                    TReportCursor(table, row, k, RVStyle1).AddNL(QString::number(number), 0, 8);
                    continue;
                }
                // an id without an object, or a column the object's module lacks, stays empty
                const TOpisAtr *attribute = object && gCatalogue ? gCatalogue->FindAttr(object->KOD, attributeId) : nullptr;
                if (!attribute) {
                    SetCellParagraphs(cell, left);
                    continue;
                }
                const QTextBlockFormat &paragraph = attribute->Align == QLatin1String("R") ? right : left;
                const QString value = object->GetValueText(attributeId, nullptr, 0).trimmed();
                TReportCursor text(table, row, k, RVStyle1);
                const QStringList lines =
                    QString(value).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
                for (const QString &line : lines)
                    text.AddNL(line, 0, 0);
                SetCellParagraphs(cell, paragraph);
            }
        }
    }
    EndReport(editBlock);
}

void TFormCreateWydruk::BuildStatisticsReport(const RaportStatystyka &request, const TReportGroupList &groups)
{
    TWaitCursor wait;
    // portrait from now on, for the print-outs that follow too
    Printer().setPageOrientation(QPageLayout::Portrait);
    QTextCursor editBlock = BeginTitledReport(request.Title);
    TReportCursor &out = *m_cursor;

    const int columns = request.StatColumnCount();
    if (columns == 0) {
        EndReport(editBlock);
        return;
    }
    std::vector<int> kinds;
    for (int k = 0; k < columns; ++k)
        kinds.push_back(request.StatColumnKind(k));

    // the texts first: a column is widened past its preferred width to its widest amount, so
    // that no amount breaks over two lines
    const int rows = int(groups.size()) + 2;
    const int last = rows - 1;
    std::vector<QString> texts(size_t(rows) * size_t(columns));
    auto text = [&](int row, int column) -> QString & { return texts[size_t(row) * size_t(columns) + size_t(column)]; };
    for (int k = 0; k < columns; ++k)
        text(0, k) = request.StatColumnCaption(k);
    TStatisticsSums total;
    for (size_t g = 0; g < groups.size(); ++g) {
        const TObStat empty;
        const TObStat &row = groups[g].Row ? *groups[g].Row : empty;
        const TStatisticsSums sums = SumsOf(row);
        const int r = int(g) + 1;
        text(r, 0) = QString::number(r);
        if (columns > 1)
            text(r, 1) = groups[g].Text;
        for (int k = 2; k < columns; ++k)
            text(r, k) = StatisticsCellText(kinds[size_t(k)], sums);
        total.Count += sums.Count;
        total.Quantity += sums.Quantity;
        total.Value += sums.Value;
        total.Purchase += sums.Purchase;
        total.Sale += sums.Sale;
        total.Profit += sums.Profit;
        for (size_t s = 0; s < sums.PriceKinds.size(); ++s) {
            auto at = std::find(total.PriceKinds.begin(), total.PriceKinds.end(), sums.PriceKinds[s]);
            if (at == total.PriceKinds.end()) {
                total.PriceKinds.push_back(sums.PriceKinds[s]);
                total.PriceSums.push_back(sums.PriceSums[s]);
            } else {
                total.PriceSums[size_t(at - total.PriceKinds.begin())] += sums.PriceSums[s];
            }
        }
    }
    if (columns > 1)
        text(last, 1) = QStringLiteral("Razem  ");
    for (int k = 2; k < columns; ++k)
        text(last, k) = StatisticsCellText(kinds[size_t(k)], total);

    std::vector<int> preferred = StatisticsHeaderWidths(kinds);
    const QFontMetricsF captionMetrics(RVStyle1.Font(10), ReportLayoutDevice());
    const QFontMetricsF cellMetrics(RVStyle1.Font(0), ReportLayoutDevice());
    int others = 0;
    for (int k = 0; k < columns; ++k) {
        if (k == 1)
            continue;
        qreal needed = 0;
        for (const QString &word : text(0, k).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            needed = std::max(needed, captionMetrics.horizontalAdvance(word));
        for (int r = 1; r < rows; ++r)
            needed = std::max(needed, cellMetrics.horizontalAdvance(text(r, k)));
        // the padding of both sides, the shared border and a pixel of rounding
        preferred[size_t(k)] = std::max(preferred[size_t(k)], int(std::ceil(needed)) + 2 * 2 + 2);
        others += preferred[size_t(k)];
    }
    if (columns > 1)
        preferred[1] = std::max(kStatisticsTableWidth - others, kMinimumNameWidth);
    QVector<QTextLength> widths;
    for (int width : preferred)
        widths << FixedReportWidth(width);
    const QTextBlockFormat centred = RVStyle1.Para(1);
    const QTextBlockFormat left = RVStyle1.Para(2);
    const QTextBlockFormat right = RVStyle1.Para(3);
    const QTextCharFormat plain = RVStyle1.Text(0);
    const QTextCharFormat caption = RVStyle1.Text(10);
    const QTextCharFormat totalCaption = RVStyle1.Text(4);
    auto fill = [&](QTextCursor &cursor, QTextTableCell cell, const QString &content, const QTextCharFormat &format,
                    const QTextBlockFormat &paragraph) {
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        cellFormat.setLeftPadding(2);
        cellFormat.setRightPadding(2);
        cell.setFormat(cellFormat);
        cursor.setPosition(cell.firstPosition());
        cursor.setBlockFormat(paragraph);
        cursor.setBlockCharFormat(format);
        if (!content.isEmpty())
            cursor.insertText(content, format);
    };

    // a table per page: the layout of one long table costs more per row the longer it is
    TPagedTable paged;
    paged.Rows = rows;
    paged.Columns = columns;
    paged.Format = RuledReportTable(widths);
    paged.ItemName = QStringLiteral("statystyka");
    paged.Prelude = [&](TReportCursor &prelude) { AddReportTitle(prelude, request.Title); };
    paged.FillRow = [&](QTextTable *table, int tableRow, int r) {
        QTextCursor cursor(table->document());
        for (int k = 0; k < columns; ++k) {
            QTextTableCell cell = table->cellAt(tableRow, k);
            if (r == 0) {
                fill(cursor, cell, text(r, k), caption, centred);
            } else if (r < last) {
                fill(cursor, cell, text(r, k), plain, k == 1 ? left : right);
            } else {
                fill(cursor, cell, text(r, k), k == 1 ? totalCaption : plain, right);
                // columns 0 and 1 of the total row draw no border of their own
                if (k < 2)
                    HideCellBorders(table->cellAt(tableRow, k));
            }
        }
    };
    TReportProgress progress(rows);
    AddPagedTable(out, RVStyle1, RVPrint1.PrintArea().size(), paged, &progress);

    EndReport(editBlock);
}
