#pragma once
// The group rows of the quantitative statistics: which objects are taken, the key each falls
// under, the sums per row, the rows in collation order and their sort by a chosen column.

#include "reports/RaportStatystyka.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TObStat;
class TObiektSK;

// Which objects of the module the statistics take.
enum class TStatisticsScope { Selected, Filtered, All };

struct TStatisticsQuery {
    QString ModuleCode;                // "ALL": every module
    TStatisticsScope Scope = TStatisticsScope::All;
    const TSelectedIds *Selected = nullptr; // for TStatisticsScope::Selected
    int GroupAttributeId = 1;
    bool DateGrouping = false;         // the grouping attribute is a date ("Rok" enabled)
    bool ByYear = false;               // "Rok"
    bool ByMonth = false;              // "Miesiąc"
    std::vector<int> PriceKinds;       // the statistics columns of user prices (ids 1000 and above)
};

// The rows by group key; a key is found by its exact text, and the rows come out ordered by
// the case-sensitive collation of their keys (exact text breaking ties), as a sorted list would
// hold them, with one sort at the end instead of an insert per new key.
class TStatisticsRows {
public:
    TStatisticsRows();
    ~TStatisticsRows();
    TStatisticsRows(const TStatisticsRows &) = delete;
    TStatisticsRows &operator=(const TStatisticsRows &) = delete;

    // The row of the key; a new one is named with the sort name.
    TObStat &Row(const QString &key, const QString &sortName);
    size_t size() const { return m_rows.size(); }
    // Entries pointing at the rows, which stay owned here.
    TReportGroupList Ordered() const;

private:
    QHash<QString, size_t> m_index;
    std::vector<QString> m_keys;
    std::vector<std::unique_ptr<TObStat>> m_rows;
};

// The group key and sort name of an object: the grouping attribute's display text, or for a
// date grouped by year and month "2019 marzec" / "2019-03", by year "2019" / "2019", by month
// "marzec" / "03".
void StatisticsKey(const TObiektSK &object, const TStatisticsQuery &query, QString &key, QString &sortName);
// Walks the catalogue's objects in store order and adds each one in scope to its row; false when
// the user stopped it.
bool CollectStatisticsRows(const TStatisticsQuery &query, TStatisticsRows &rows);
// Adds one object, its money totals refreshed, to a row.
void AddToStatisticsRow(TObStat &row, TObiektSK &object, const std::vector<int> &priceKinds);

// The column kind and direction (0 ascending, 1 descending) that CompareStatisticsRows sorts by.
extern int gStatisticsSortKind;
extern int gStatisticsSortDirection;
// -1, 0 or 1 by gStatisticsSortKind and gStatisticsSortDirection; equal values (of a kind other
// than 0) fall back on the names, ascending whatever the direction.
int CompareStatisticsRows(const TObStat &first, const TObStat &second);
// Sorts stably by CompareStatisticsRows.
void SortStatisticsRows(TReportGroupList &groups);
