// The list report (a ruled table of the request's columns per group) and the quantitative
// statistics report (one ruled table, a row per group and a total row).
#include "reports/PrzygotujWydruk.h"

#include "core/Bazaunit.h"
#include "core/ShownText.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/RuledTable.h"
#include "reports/ReportDocument.h"
#include "reports/ReportProgress.h"
#include "reports/ReportTables.h"
#include "widgets/WaitCursor.h"

#include <QFontMetricsF>
#include <QPrinter>
#include <QTextDocument>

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

// The body text of a ruled table at the smallest font the tables may be fitted to.
QFontMetricsF SmallestCellMetrics(const TReportStyles &styles)
{
    QFont font(styles.Text(0).font(), ReportLayoutDevice());
    font.setPointSizeF(font.pointSizeF() * TRuledTable::kFontFloor);
    return QFontMetricsF(font, ReportLayoutDevice());
}

// The report's title and the empty line under it.
void AddReportTitle(TReportCursor &out, const QString &title)
{
    out.AddNL(title, 1, 2);
    out.AddEmptyLine(2, 2);
}

// A column of quantities or money, which a note on what the sums left out concerns.
bool ShowsSums(int kind)
{
    return kind != kKindNumber && kind != kKindName && kind != kKindCount;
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

void TFormCreateWydruk::FitTables(const std::vector<TRuledTable *> &tables)
{
    QPrinter &printer = Printer();
    if (FitRuledTables(tables, RVPrint1.PrintableWidth(), RVStyle1))
        return;
    // too wide at the smallest font: the page turns
    if (printer.pageLayout().orientation() == QPageLayout::Portrait) {
        printer.setPageOrientation(QPageLayout::Landscape);
        m_turnedForTables = true;
        if (FitRuledTables(tables, RVPrint1.PrintableWidth(), RVStyle1))
            return;
    }
    FitRuledTables(tables, RVPrint1.PrintableWidth(), RVStyle1, true);
}

std::unique_ptr<TReportCursor> TFormCreateWydruk::BeginRuledReport(const QString &title)
{
    // laid out as it is written, on the pages the tables were fitted to, so that each table
    // knows where on its page it starts
    RichViewEdit1->setPageSize(RVPrint1.PrintArea().size());
    auto out = std::make_unique<TReportCursor>(*RichViewEdit1, RVStyle1);
    AddReportTitle(*out, title);
    return out;
}

void TFormCreateWydruk::BuildListReport(const RaportStatystyka &request, const TReportGroupList &groups)
{
    TWaitCursor wait;
    ClearDocument();
    ApplyMargins();

    std::vector<int> allIds;
    for (const TReportGroup &group : groups)
        if (group.Row)
            allIds.insert(allIds.end(), group.Row->ObjectIds.begin(), group.Row->ObjectIds.end());
    const auto objects = IndexReportObjects(allIds);
    TReportProgress progress(int(allIds.size()) * 2);
    int done = 0;

    // the columns: the running number and numbers, prices and dates stay on one line, the rest
    // wraps; a column's kind follows its attribute in the first module that has it
    const int columns = request.ItemCount();
    std::vector<TRuledColumn> ruledColumns(static_cast<size_t>(columns));
    std::vector<bool> known(size_t(columns), false);
    for (int k = 0; k < columns; ++k) {
        const StatystykaItem &item = request.Items[size_t(k)];
        ruledColumns[size_t(k)].Caption = item.Caption;
        ruledColumns[size_t(k)].Width = item.Width;
        ruledColumns[size_t(k)].Wraps = item.AttributeId != -1;
        ruledColumns[size_t(k)].Align = item.AttributeId == -1 ? Qt::AlignRight : Qt::AlignLeft;
        known[size_t(k)] = item.AttributeId == -1;
    }

    // a cell prints at most a page of its value, as its column's width and the smallest font the
    // tables may be fitted to hold it
    const QFontMetricsF cellMetrics = SmallestCellMetrics(RVStyle1);
    const qreal pageHeight = RVPrint1.PrintArea().height();
    std::vector<qsizetype> cellLimits;
    for (const StatystykaItem &item : request.Items)
        cellLimits.push_back(ListCellLimit(cellMetrics, QSizeF(item.Width, pageHeight)));
    const qsizetype groupLimit = ListCellLimit(cellMetrics, RVPrint1.PrintArea().size());

    std::vector<std::shared_ptr<TRuledTable>> tables;
    for (const TReportGroup &group : groups) {
        auto table = std::make_shared<TRuledTable>();
        table->ItemName = QStringLiteral("lista");
        table->HeaderStyle = 4;
        table->BodyStyle = 0;
        QStringList captions;
        for (const StatystykaItem &item : request.Items)
            captions << item.Caption;
        table->AddRow(captions);
        const std::vector<int> noIds;
        const std::vector<int> &ids = group.Row ? group.Row->ObjectIds : noIds;
        table->Reserve(int(ids.size()) + 1);
        int number = 0;
        for (int id : ids) {
            if (!progress.Step(++done)) {
                ClearDocument();
                return;
            }
            ++number;
            const auto found = objects.find(id);
            const TObiektSK *object = found != objects.end() ? found->second : nullptr;
            QStringList cells;
            for (int k = 0; k < columns; ++k) {
                const int attributeId = request.Items[size_t(k)].AttributeId;
                if (attributeId == -1) {
                    cells << QString::number(number);
                    continue;
                }
                // an id without an object, or a column the object's module lacks, stays empty
                const TOpisAtr *attribute = object && gCatalogue ? gCatalogue->FindAttr(object->KOD, attributeId) : nullptr;
                if (!attribute) {
                    cells << QString();
                    continue;
                }
                if (!known[size_t(k)]) {
                    known[size_t(k)] = true;
                    ruledColumns[size_t(k)].Wraps = !(attribute->IsNumeric() || attribute->IsPrice() || attribute->IsDate());
                    ruledColumns[size_t(k)].Align = attribute->Align == QLatin1String("R") ? Qt::AlignRight : Qt::AlignLeft;
                }
                cells << ShownText(object->GetValueText(attributeId, nullptr, 0).trimmed(), cellLimits[size_t(k)]);
            }
            table->AddRow(cells);
        }
        tables.push_back(std::move(table));
    }
    for (auto &table : tables)
        table->Columns = ruledColumns;

    std::vector<TRuledTable *> fitted;
    for (auto &table : tables)
        fitted.push_back(table.get());
    if (columns > 0)
        FitTables(fitted);

    const auto out = BeginRuledReport(request.Title);
    for (size_t g = 0; g < groups.size(); ++g) {
        const TReportGroup &group = groups[g];
        if (groups.size() > 1 || !group.Text.isEmpty())
            out->AddNL(group.Text.isEmpty() ? QStringLiteral("[?]") : ShownText(group.Text, groupLimit), 1, 9);
        if (columns == 0)
            continue;
        if (!tables[g]->MeasureRows(&progress, done)) {
            ClearDocument();
            return;
        }
        done += tables[g]->RowCount() - 1;
        QTextCursor end(RichViewEdit1.get());
        AppendRuledTable(end, tables[g], RichViewEdit1->pageSize());
        if (!progress.Step(done)) {
            ClearDocument();
            return;
        }
    }
}

void TFormCreateWydruk::BuildStatisticsReport(const RaportStatystyka &request, const TReportGroupList &groups)
{
    TWaitCursor wait;
    // portrait unless the table needs more, from now on, for the print-outs that follow too
    Printer().setPageOrientation(QPageLayout::Portrait);
    ClearDocument();
    ApplyMargins();

    const int columns = request.StatColumnCount();
    if (columns == 0) {
        BeginRuledReport(request.Title);
        return;
    }
    std::vector<int> kinds;
    for (int k = 0; k < columns; ++k)
        kinds.push_back(request.StatColumnKind(k));

    const int rows = int(groups.size()) + 2;
    TReportProgress progress(rows * 2);
    auto table = std::make_shared<TRuledTable>();
    table->ItemName = QStringLiteral("statystyka");
    table->HeaderStyle = 10;
    table->BodyStyle = 0;
    table->TotalLabelStyle = 4;
    table->TotalLabelColumn = 1;
    table->HasTotal = true;
    // the paragraphs of the figures have 4 pixels above them
    table->BodySpaceBefore = RVStyle1.Para(3).topMargin();
    table->RestWidth = kStatisticsTableWidth;
    table->RestMinimum = kMinimumNameWidth;
    const std::vector<int> preferred = StatisticsHeaderWidths(kinds);
    QStringList captions;
    for (int k = 0; k < columns; ++k) {
        TRuledColumn column;
        column.Caption = request.StatColumnCaption(k);
        column.Width = preferred[size_t(k)];
        column.Wraps = k == 1;
        column.TakesRest = k == 1;
        column.Align = k == 1 ? Qt::AlignLeft : Qt::AlignRight;
        table->Columns.push_back(column);
        captions << column.Caption;
    }
    table->Reserve(rows);
    table->AddRow(captions);

    // a group's name prints at most a page of it
    const qsizetype nameLimit = columns > 1 ? ListCellLimit(SmallestCellMetrics(RVStyle1),
                                                            QSizeF(preferred[1], RVPrint1.PrintArea().height()))
                                            : 0;
    TStatisticsSums total;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g % 200 == 199 && !progress.Step(int(g))) {
            ClearDocument();
            return;
        }
        const TObStat empty;
        const TObStat &row = groups[g].Row ? *groups[g].Row : empty;
        const TStatisticsSums sums = SumsOf(row);
        QStringList cells;
        cells << QString::number(g + 1);
        if (columns > 1)
            cells << ShownText(groups[g].Text, nameLimit);
        for (int k = 2; k < columns; ++k)
            cells << StatisticsCellText(kinds[size_t(k)], sums);
        table->AddRow(cells);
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
    TMoneyNotes notes;
    for (const TReportGroup &group : groups)
        if (group.Row)
            notes.Add(group.Row->Notes);
    QStringList totals;
    totals << QString();
    if (columns > 1)
        totals << QStringLiteral("Razem  ");
    for (int k = 2; k < columns; ++k)
        totals << StatisticsCellText(kinds[size_t(k)], total);
    table->AddRow(totals);

    FitTables({table.get()});
    if (!table->MeasureRows(&progress, rows)) {
        ClearDocument();
        return;
    }
    BeginRuledReport(request.Title);
    QTextCursor end(RichViewEdit1.get());
    AppendRuledTable(end, table, RichViewEdit1->pageSize());
    // under the table, once: what its sums could not count
    if (std::any_of(kinds.begin(), kinds.end(), ShowsSums)) {
        TReportCursor out(*RichViewEdit1, RVStyle1);
        for (const QString &line : MoneyNoteLines(notes))
            out.AddNL(line, 0, 2);
    }
}
