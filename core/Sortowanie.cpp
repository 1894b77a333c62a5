// Sorting the object list, the sort description and the sort keys kept per module.
#include "core/Sortowanie.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Porownania.h"
#include "core/Zmienneglobalne.h"
#include "platform/Registry.h"

#include <QCollator>
#include <QCoreApplication>
#include <QTimer>
#include <QCollatorSortKey>

#include <algorithm>
#include <optional>

namespace {

// What a value sorts by. Each object is keyed once, by the definition of its own module, so the
// order is the same whichever pair the sort happens to compare; with "ALL" an attribute id can
// have another type in another module, and kinds then sort apart: no definition, numbers,
// dates, texts.
enum class KeyKind : quint8 { None, Number, Date, Text };

struct SortKey {
    KeyKind kind = KeyKind::None;
    quint8 rank = 0; // numbers and dates: 0 empty, 1 unreadable, 2 a value
    double number = 0;
    std::optional<QCollatorSortKey> text;
};

SortKey NumberKey(quint8 rank, double number = 0)
{
    SortKey key;
    key.kind = KeyKind::Number;
    key.rank = rank;
    key.number = number;
    return key;
}

SortKey MakeSortKey(const TObiektSK &object, int attrId, const QCollator &collator)
{
    const TOpisAtr *def = gCatalogue ? gCatalogue->FindAttr(object.KOD, attrId) : nullptr;
    if (!def)
        return SortKey();
    if (def->IsComplex() || def->IsText() || def->IsMemo()) {
        SortKey key;
        key.kind = KeyKind::Text;
        key.text = collator.sortKey(object.GetValueText(attrId, def, 0));
        return key;
    }
    // a number kept as written ("1.500", "ok. 300 zł") sorts with the texts that are no number,
    // never as a number it may not be
    if (def->IsReal()) {
        const QString text = object.GetRawValue(attrId);
        if (text.isEmpty())
            return NumberKey(0);
        double number = 0;
        return ReadNumberAsWritten(text, number) ? NumberKey(2, number) : NumberKey(1);
    }
    if (def->IsPrice()) {
        const TDaneAtr *value = object.FindValue(attrId);
        if (!value || value->Value.isEmpty())
            return NumberKey(0);
        double number = 0;
        if (!ReadNumberAsWritten(TrimText(value->Value), number))
            return NumberKey(1);
        return NumberKey(2, number * ExchangeRate(value->Currency));
    }
    if (def->IsInteger()) {
        const QString text = object.GetRawValue(attrId);
        if (text.isEmpty())
            return NumberKey(0);
        int number = 0;
        // group blanks ("1 000") are part of a whole number's text
        return ParseInteger(text, number, 0) ? NumberKey(2, number) : NumberKey(1);
    }
    if (def->IsYesNo()) {
        const QString text = object.GetRawValue(attrId);
        if (text.isEmpty())
            return NumberKey(0);
        if (text == QLatin1String("N"))
            return NumberKey(2, 0);
        if (text == QLatin1String("Y"))
            return NumberKey(2, 1);
        return NumberKey(1);
    }
    if (def->IsDate()) {
        SortKey key;
        key.kind = KeyKind::Date;
        const QString text = object.GetRawValue(attrId);
        if (text.isEmpty())
            return key;
        const int day = DateTextToDayNumber(text);
        key.rank = IsValidDayNumber(day) ? 2 : 1;
        key.number = day;
        return key;
    }
    // a type this program does not know: its text as it is shown
    SortKey key;
    key.kind = KeyKind::Text;
    key.text = collator.sortKey(object.GetValueText(attrId, def, 0));
    return key;
}

int CompareKeys(const SortKey &a, const SortKey &b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == KeyKind::None)
        return 0;
    if (a.kind == KeyKind::Text) {
        const int r = a.text->compare(*b.text);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    if (a.number != b.number)
        return a.number < b.number ? -1 : 1;
    return 0;
}

struct KeyColumn {
    int attrId;
    bool descending;
};

// The keys that take part: a second key of -1 ends the list.
std::vector<KeyColumn> ActiveColumns(const TSortSpec &sortSpec)
{
    std::vector<KeyColumn> columns;
    if (sortSpec.Kol1 != -1)
        columns.push_back({sortSpec.Kol1, TSortSpec::IsDescending(sortSpec.Kol1K)});
    if (sortSpec.Kol2 != -1) {
        columns.push_back({sortSpec.Kol2, TSortSpec::IsDescending(sortSpec.Kol2K)});
        if (sortSpec.Kol3 != -1)
            columns.push_back({sortSpec.Kol3, TSortSpec::IsDescending(sortSpec.Kol3K)});
    }
    return columns;
}

int CompareByColumns(const TObiektSK &a, const TObiektSK &b, const std::vector<KeyColumn> &columns)
{
    const QCollator &collator = LocaleCollator(true);
    for (const KeyColumn &column : columns) {
        int r = CompareKeys(MakeSortKey(a, column.attrId, collator), MakeSortKey(b, column.attrId, collator));
        if (column.descending)
            r = -r;
        if (r != 0)
            return r;
    }
    return 0;
}

QString SortKeysName(const QString &moduleCode)
{
    return QStringLiteral("sort_") + moduleCode;
}

const char *const kSortValueNames[] = {"Kol1", "Kol2", "Kol3", "Kol1K", "Kol2K", "Kol3K"};

} // namespace

int TObiektSK::CompareByAttribute(const TObiektSK &other, int attrId, bool descending) const
{
    const int r = CompareByColumns(*this, other, {{attrId, false}});
    return descending ? -r : r;
}

int CompareObjectsBySortKeys(const TObiektSK &a, const TObiektSK &b)
{
    if (!gCatalogue)
        return 0;
    return CompareByColumns(a, b, ActiveColumns(gCatalogue->Objects->SortSpec));
}

void TObiektySK::Sort()
{
    const std::vector<KeyColumn> columns = ActiveColumns(SortSpec);
    if (SortSpec.Enabled && !columns.empty() && Items.size() > 1) {
        const QCollator &collator = LocaleCollator(true);
        const size_t count = Items.size();
        const size_t width = columns.size();
        std::vector<SortKey> keys(count * width);
        for (size_t i = 0; i < count; ++i) {
            for (size_t c = 0; c < width; ++c)
                keys[i * width + c] = MakeSortKey(*Items[i], columns[c].attrId, collator);
        }
        std::vector<size_t> order(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t c = 0; c < width; ++c) {
                const int r = CompareKeys(keys[a * width + c], keys[b * width + c]);
                if (r != 0)
                    return columns[c].descending ? r > 0 : r < 0;
            }
            return false;
        });
        std::vector<std::unique_ptr<TObiektSK>> sorted;
        sorted.reserve(count);
        for (size_t index : order)
            sorted.push_back(std::move(Items[index]));
        Items = std::move(sorted);
    }
    if (gCatalogue)
        QueueSortKeys(gCatalogue->CurrentModuleCode);
}

namespace {

std::array<int, 6> SortKeyValues(const TSortSpec &sortSpec)
{
    return {sortSpec.Kol1, sortSpec.Kol2, sortSpec.Kol3, sortSpec.Kol1K, sortSpec.Kol2K, sortSpec.Kol3K};
}

// The one place sort keys reach the settings store.
bool WriteSortKeys(const QString &moduleCode, const std::array<int, 6> &values)
{
    QList<QPair<QString, int>> named;
    for (size_t i = 0; i < values.size(); ++i)
        named.append({QLatin1String(kSortValueNames[i]), values[i]});
    return Registry::writeIntegers(SortKeysName(moduleCode), named);
}

} // namespace

bool TObiektySK::SaveSortKeys(const QString &moduleCode)
{
    // what is written now supersedes what waited for the module
    QueuedSortKeys.erase(moduleCode);
    return WriteSortKeys(moduleCode, SortKeyValues(SortSpec));
}

void TObiektySK::QueueSortKeys(const QString &moduleCode)
{
    const bool idleWriteAsked = !QueuedSortKeys.empty();
    QueuedSortKeys[moduleCode] = SortKeyValues(SortSpec);
    if (idleWriteAsked || !QCoreApplication::instance())
        return;
    if (!SortKeysWriter)
        SortKeysWriter = std::make_unique<QObject>();
    // a zero timer runs once the events waiting now (the click, the repaint) are done
    QTimer::singleShot(0, SortKeysWriter.get(), [this] { FlushSortKeys(); });
}

bool TObiektySK::FlushSortKeys()
{
    bool allWritten = true;
    const auto queued = std::move(QueuedSortKeys);
    QueuedSortKeys.clear();
    for (const auto &[code, values] : queued)
        allWritten = WriteSortKeys(code, values) && allWritten;
    return allWritten;
}

void TObiektySK::LoadSortKeys(const QString &moduleCode)
{
    int *fields[] = {&SortSpec.Kol1, &SortSpec.Kol2, &SortSpec.Kol3, &SortSpec.Kol1K, &SortSpec.Kol2K, &SortSpec.Kol3K};
    // keys still waiting to be written are the module's latest
    if (const auto queued = QueuedSortKeys.find(moduleCode); queued != QueuedSortKeys.end()) {
        for (size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = queued->second[i];
        return;
    }
    const QString key = SortKeysName(moduleCode);
    for (size_t i = 0; i < std::size(fields); ++i) {
        // a missing value, or one that is no whole number, ends the reading there
        const std::optional<int> value = Registry::readInteger(key, QLatin1String(kSortValueNames[i]));
        if (!value)
            return;
        *fields[i] = *value;
    }
}

QString KWBaza::GetSortDescription() const
{
    const KWModulItem *module = FindModule(CurrentModuleCode);
    if (!module)
        return CurrentModuleCode;
    const TSortSpec &sortSpec = Objects->SortSpec;
    const int keys[3][2] = {{sortSpec.Kol1, sortSpec.Kol1K}, {sortSpec.Kol2, sortSpec.Kol2K}, {sortSpec.Kol3, sortSpec.Kol3K}};
    QString description;
    for (const auto &key : keys) {
        if (key[0] == -1)
            continue;
        const TOpisAtr *def = module->FindAttr(key[0]);
        if (!def)
            continue;
        const QString direction = SortDirectionNames[TSortSpec::IsDescending(key[1]) ? 1 : 0];
        description = JoinNonEmpty(description, def->Name + QStringLiteral(" [") + direction + QLatin1Char(']'),
                                   QStringLiteral(", "));
    }
    return description;
}
