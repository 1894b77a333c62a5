/*
 * Groups the catalogue's objects by the text of one attribute, or by the year and month of a date,
 * and adds up counts, quantities, money and price sums for each group. CollectStatisticsRows
 * filters the objects, gets each one's group from StatisticsKey and adds it to that group's row
 * with AddToStatisticsRow. TStatisticsRows::Ordered lists the rows by key, and SortStatisticsRows
 * rearranges such a list by the kind and direction in the two globals. The lists only point to the
 * rows, so the TStatisticsRows that owns them must outlive them.
 */
#include "reports/StatisticsRows.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Porownania.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/ReportProgress.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDate>
#include <QLocale>

#include <algorithm>
#include <numeric>

// 0 leaves the rows in the order they came in, 1 sorts by name, other kinds by a sum or the profit
// rate.
int gStatisticsSortKind = 1;
// 1 reverses the order; other values leave it ascending.
int gStatisticsSortDirection = 0;

namespace {

constexpr int kFirstUserPrice = 1000;

// Gives the sign, not the difference: a difference of 0.4 returned as int would become 0 and count
// as a tie.
int Sign(double first, double second)
{
    return first < second ? -1 : (first > second ? 1 : 0);
}

// The comparison of two rows by the chosen kind alone, 0 for a kind without one.
int CompareByKind(const TObStat &first, const TObStat &second, int kind)
{
    switch (kind) {
    case 2:
        return Sign(first.ObjectCount, second.ObjectCount);
    case 3:
        return Sign(first.QuantitySum, second.QuantitySum);
    case 21:
        return Sign(first.CurrentValueSum, second.CurrentValueSum);
    case 31:
        return Sign(first.PurchaseValueSum, second.PurchaseValueSum);
    case 41:
        return Sign(first.SaleValueSum, second.SaleValueSum);
    case 4:
        return Sign(first.ProfitSum, second.ProfitSum);
    case 5:
        return Sign(first.ProfitRate, second.ProfitRate);
    default:
        if (kind >= kFirstUserPrice)
            return Sign(first.SumFor(kind), second.SumFor(kind));
        return 0;
    }
}

// The comparison of CompareStatisticsRows with the names compared by the given function.
template <typename NameCompare>
int CompareRows(const TObStat &first, const TObStat &second, NameCompare names)
{
    const int kind = gStatisticsSortKind;
    int result = kind == 1 ? names() : CompareByKind(first, second, kind);
    if (gStatisticsSortDirection == 1)
        result = -result;
    // The direction was applied above, so rows tied on a sum are listed by ascending name even in
    // a reversed sort. Kind 0 skips this and stays a tie.
    if (kind != 0 && result == 0)
        result = names();
    return result;
}

QDate DayNumberToDate(int dayNumber)
{
    // Day 0 is 30 December 1899, so day 45352 gives 1 March 2024.
    return QDate(1899, 12, 30).addDays(dayNumber);
}

} // namespace

TStatisticsRows::TStatisticsRows() = default;
TStatisticsRows::~TStatisticsRows() = default;

// Finds the row of a key or creates it; a later call with the same key ignores its sortName. The
// returned reference survives further insertions, because m_rows holds pointers and only these
// move when it grows.
TObStat &TStatisticsRows::Row(const QString &key, const QString &sortName)
{
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd())
        return *m_rows[found.value()];
    // The index stored is the position the key and the row are about to take, so m_keys and m_rows
    // must grow together.
    m_index.insert(key, m_rows.size());
    m_keys.push_back(key);
    auto row = std::make_unique<TObStat>();
    row->Label = sortName;
    m_rows.push_back(std::move(row));
    return *m_rows.back();
}

TReportGroupList TStatisticsRows::Ordered() const
{
    const QCollator &collator = LocaleCollator(true);
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(m_keys.size());
    for (const QString &key : m_keys)
        sortKeys.push_back(collator.sortKey(key));
    std::vector<size_t> order(m_keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byCollation = sortKeys[a].compare(sortKeys[b]);
        if (byCollation != 0)
            return byCollation < 0;
        // Different keys can be equal to the collator; comparing the plain strings still gives
        // them a fixed order.
        return m_keys[a] < m_keys[b];
    });
    TReportGroupList groups;
    groups.reserve(order.size());
    for (size_t index : order)
        groups.push_back({m_keys[index], m_rows[index].get()});
    return groups;
}

// The key decides which objects share a row, and sortName becomes the row's Label, by which names
// are sorted. For March 2024 grouped by year and month, a Polish locale gives "2024 marzec" and
// "2024-03", so sorting by name follows the calendar, not the alphabet.
void StatisticsKey(const TObiektSK &object, const TStatisticsQuery &query, QString &key, QString &sortName)
{
    key = object.GetValueText(query.GroupAttributeId, nullptr, 0);
    sortName = key;
    if (!query.DateGrouping || !(query.ByYear || query.ByMonth))
        return;
    const int day = DateTextToDayNumber(key);
    // Text that is no valid date keeps its own text as key and sort name, and so forms its own
    // group.
    if (!IsValidDayNumber(day))
        return;
    const QDate date = DayNumberToDate(day);
    const QString year = QString::number(date.year());
    // the standalone name: "marzec", not the genitive "marca" of a full date
    const QString month = QLocale().standaloneMonthName(date.month(), QLocale::LongFormat);
    // Padded to two digits because character by character "10" would come before "3", but "03"
    // comes before "10".
    const QString monthNumber = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    if (query.ByYear && query.ByMonth) {
        key = year + QLatin1Char(' ') + month;
        sortName = year + QLatin1Char('-') + monthNumber;
    } else if (query.ByYear) {
        key = year;
        sortName = year;
    } else {
        // Without the year, the same month of different years falls into one row.
        key = month;
        sortName = monthNumber;
    }
}

void AddToStatisticsRow(TObStat &row, TObiektSK &object, const std::vector<int> &priceKinds)
{
    object.UpdateMoneyTotals();
    row.ObjectCount += 1;
    row.QuantitySum += object.Quantity;
    row.CurrentValueSum += object.CurrentValue;
    row.PurchaseValueSum += object.PurchaseValue;
    row.SaleValueSum += object.SaleValue;
    row.ProfitSum += object.Profit;
    // Recomputed from the running sums with each object, since rates of single objects can't be
    // added. Purchases of 200, sales of 150 and a current value of 100 give (150 + 100 - 200) /
    // 200 * 100 = 25. Without a positive purchase sum it stays 0, which avoids dividing by zero.
    row.ProfitRate = 0;
    if (row.PurchaseValueSum > 0)
        row.ProfitRate = (row.SaleValueSum + row.CurrentValueSum - row.PurchaseValueSum) / row.PurchaseValueSum * 100;
    row.Notes.Add(object.MoneyNotes);
    // a user's price counts once per object, whatever the quantity
    for (int kind : priceKinds) {
        const TDaneAtr *value = object.FindValue(kind);
        if (value)
            row.AddToSum(kind, PriceForTotal(value, row.Notes));
    }
}

// Returns false only when the progress was stopped; rows then holds just the objects added so far.
// Without a catalogue it returns true and adds nothing.
bool CollectStatisticsRows(const TStatisticsQuery &query, TStatisticsRows &rows)
{
    if (!gCatalogue || !gCatalogue->Objects)
        return true;
    const auto &objects = gCatalogue->Objects->Items;
    const bool everyModule = query.ModuleCode == kAllModulesCode;
    TReportProgress progress(int(objects.size()));
    constexpr int kObjectsPerStep = 1000;
    QString key;
    QString sortName;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Checked before the filters, so skipped objects advance the progress too; the first step
        // comes at i = 999 and reports 1000.
        if (i % kObjectsPerStep == kObjectsPerStep - 1 && !progress.Step(int(i) + 1))
            return false;
        TObiektSK &object = *objects[i];
        if (!everyModule && object.KOD != query.ModuleCode)
            continue;
        // With the Selected scope, a missing selection set matches no object.
        if (query.Scope == TStatisticsScope::Selected && !(query.Selected && query.Selected->contains(object.ID)))
            continue;
        if (query.Scope == TStatisticsScope::Filtered && !object.IsVisible(false))
            continue;
        StatisticsKey(object, query, key, sortName);
        AddToStatisticsRow(rows.Row(key, sortName), object, query.PriceKinds);
    }
    return true;
}

int CompareStatisticsRows(const TObStat &first, const TObStat &second)
{
    return CompareRows(first, second, [&] { return CompareLocaleText(first.Label, second.Label); });
}

void SortStatisticsRows(TReportGroupList &groups)
{
    // the names' collation keys once per row, not once per comparison
    const QCollator &collator = LocaleCollator(true);
    std::vector<QCollatorSortKey> names;
    names.reserve(groups.size());
    const TObStat empty;
    // An entry without a row is compared as a default-constructed one.
    auto rowOf = [&](size_t index) -> const TObStat & { return groups[index].Row ? *groups[index].Row : empty; };
    for (size_t k = 0; k < groups.size(); ++k)
        names.push_back(collator.sortKey(rowOf(k).Label));
    std::vector<size_t> order(groups.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Stable, so rows that compare equal, which with kind 0 means all of them, keep their incoming
    // order. It sorts indices because names is addressed by the positions in groups, which must
    // not change until the sort is done.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byName = names[a].compare(names[b]);
        return CompareRows(rowOf(a), rowOf(b), [byName] { return byName < 0 ? -1 : (byName > 0 ? 1 : 0); }) < 0;
    });
    TReportGroupList sorted;
    sorted.reserve(groups.size());
    for (size_t index : order)
        sorted.push_back(groups[index]);
    groups = std::move(sorted);
}
