// Quick search, the search text of an object, value lists and the visible neighbours.
#include "core/Wyszukiwanie.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Porownania.h"
#include "core/Zmienneglobalne.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>

namespace {

constexpr int kWholeSearchText = -100;

// One character (a surrogate pair counts as one) and how many code units it took.
struct CodePoint {
    char32_t value;
    int length;
};

inline CodePoint CodePointAt(const QChar *data, qsizetype size, qsizetype i)
{
    const char16_t c = data[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode()))
        return {QChar::surrogateToUcs4(c, data[i + 1].unicode()), 2};
    return {c, 1};
}

inline char32_t Folded(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

// Every code unit of the basic plane that folds to another, as (folded, unit), sorted.
const std::vector<std::pair<char16_t, char16_t>> &UnitsFoldingToOthers()
{
    static const std::vector<std::pair<char16_t, char16_t>> table = [] {
        std::vector<std::pair<char16_t, char16_t>> pairs;
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const char32_t folded = QChar::toCaseFolded(u);
            if (folded != u && folded < 0x10000)
                pairs.emplace_back(char16_t(folded), char16_t(u));
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }();
    return table;
}

QString CollapseStars(QString pattern)
{
    return pattern.replace(QLatin1String("**"), QLatin1String("*"));
}

} // namespace

TWildcardMask::TWildcardMask(const QString &pattern)
{
    Empty = pattern.isEmpty();
    AnchoredStart = !pattern.startsWith(QLatin1Char('*'));
    AnchoredEnd = !pattern.endsWith(QLatin1Char('*'));
    const QChar *data = pattern.constData();
    const qsizetype size = pattern.size();
    Segment current;
    const auto close = [this, &current]() {
        if (!current.Folded.empty())
            Segments.push_back(std::move(current));
        current = Segment();
    };
    for (qsizetype i = 0; i < size;) {
        const CodePoint c = CodePointAt(data, size, i);
        if (c.value == U'*') {
            close();
        } else if (current.Folded.empty() && c.value != U'?' && c.value < 0x10000 && !QChar::isSurrogate(c.value)) {
            // a character of the basic plane never folds to one outside it, so the start of
            // the run can be looked for among a few code units
            const char16_t folded = char16_t(Folded(c.value));
            current.FirstUnits[current.FirstUnitCount++] = folded;
            const auto &table = UnitsFoldingToOthers();
            for (auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(folded, char16_t(0)));
                 it != table.end() && it->first == folded; ++it) {
                if (current.FirstUnitCount == 4) {
                    current.FirstUnitCount = 0; // too many: fold every unit instead
                    break;
                }
                current.FirstUnits[current.FirstUnitCount++] = it->second;
            }
            for (int k = current.FirstUnitCount; k > 0 && k < 4; ++k)
                current.FirstUnits[k] = current.FirstUnits[0];
            current.Text.append(data + i, c.length);
            current.Folded.push_back(folded);
        } else {
            current.Text.append(data + i, c.length);
            current.Folded.push_back(c.value == U'?' ? U'?' : Folded(c.value));
            current.HasQuestionMark = current.HasQuestionMark || c.value == U'?';
        }
        i += c.length;
    }
    close();
}

qsizetype TWildcardMask::MatchAt(QStringView text, qsizetype start, const Segment &segment) const
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype i = start;
    for (char32_t wanted : segment.Folded) {
        if (i >= size)
            return -1;
        const CodePoint c = CodePointAt(data, size, i);
        if (wanted != U'?' && Folded(c.value) != wanted)
            return -1;
        i += c.length;
    }
    return i;
}

qsizetype TWildcardMask::Find(QStringView text, qsizetype from, const Segment &segment) const
{
    const QChar *data = text.data();
    const qsizetype size = text.size();
    if (segment.FirstUnitCount > 0) {
        const char16_t *units = reinterpret_cast<const char16_t *>(data);
        const char16_t a = segment.FirstUnits[0], b = segment.FirstUnits[1];
        const char16_t c = segment.FirstUnits[2], d = segment.FirstUnits[3];
        for (qsizetype i = from; i < size; ++i) {
            const char16_t u = units[i];
            if ((u == a || u == b || u == c || u == d) && MatchAt(text, i, segment) >= 0)
                return i;
        }
        return -1;
    }
    for (qsizetype i = from; i < size; i += CodePointAt(data, size, i).length) {
        if (MatchAt(text, i, segment) >= 0)
            return i;
    }
    return -1;
}

// Each run between stars is matched at its leftmost place; for runs of a fixed number of
// characters that is as good as any later place, so no backtracking is needed.
bool TWildcardMask::Matches(QStringView text) const
{
    if (Empty)
        return text.isEmpty();
    if (Segments.empty())
        return true; // stars only
    size_t first = 0;
    size_t last = Segments.size();
    qsizetype position = 0;
    if (AnchoredStart) {
        position = MatchAt(text, 0, Segments.front());
        if (position < 0)
            return false;
        first = 1;
        if (last == 1 && AnchoredEnd)
            return position == text.size();
    }
    qsizetype tail = text.size();
    if (AnchoredEnd && last > first) {
        // the last run ends the text: it starts as many characters before the end as it has
        const Segment &segment = Segments.back();
        const QChar *data = text.data();
        qsizetype start = text.size();
        for (size_t n = 0; n < segment.Folded.size(); ++n) {
            if (start <= position)
                return false;
            start -= (start >= 2 && data[start - 1].isLowSurrogate() && data[start - 2].isHighSurrogate()) ? 2 : 1;
        }
        if (start < position || MatchAt(text, start, segment) != text.size())
            return false;
        tail = start;
        --last;
    }
    for (size_t k = first; k < last; ++k) {
        const qsizetype start = Find(text, position, Segments[k]);
        if (start < 0)
            return false;
        position = MatchAt(text, start, Segments[k]);
        if (position > tail)
            return false;
    }
    return true;
}

bool MatchesMask(const QString &text, const QString &pattern)
{
    return TWildcardMask(pattern).Matches(text);
}

void TObiektySK::QuickSearch(int attrId, const QString &text, bool reset, bool exact, int mode)
{
    if (reset) {
        for (const auto &object : Items)
            object->Visible = 1;
    }
    if (attrId == -1)
        return;
    const QString typed = CollapseStars(AsciiUpper(text));
    if (typed.isEmpty() || typed == QLatin1String("*"))
        return;

    QString pattern = typed;
    if (mode == 1 && !pattern.startsWith(QLatin1Char('*')))
        pattern.prepend(QLatin1Char('*'));
    if (attrId == kWholeSearchText) {
        pattern = mode == 2 ? QLatin1Char('*') + gSearchSeparator + pattern + gSearchSeparator + QLatin1Char('*')
                            : QLatin1Char('*') + gSearchSeparator + pattern + QLatin1Char('*');
    }
    pattern = CollapseStars(pattern);
    const TWildcardMask mask(pattern);

    // the visible test without looking the current module up for every object
    const QString current = gCatalogue ? gCatalogue->CurrentModuleCode : QString(kAllModulesCode);
    const bool allModules = !gCatalogue || current == kAllModulesCode;
    for (size_t i = 0; i < Items.size(); ++i) {
        const TObiektSK *object = Items[i].get();
        // the texts lie all over the heap: ask for the next ones while this one is read
        if (i + 4 < Items.size())
            __builtin_prefetch(Items[i + 4].get());
        if (i + 2 < Items.size())
            __builtin_prefetch(Items[i + 2]->SearchText.constData());
        if (object->Visible == 0 || (!allModules && object->KOD != current))
            continue;
        const QString value = attrId == kWholeSearchText
                                  ? TrimText(object->SearchText)
                                  : TrimText(AsciiUpper(object->GetValueText(attrId, nullptr, 0)));
        const bool keep = exact ? value == pattern : mask.Matches(value);
        Items[i]->Visible = keep ? 1 : 0;
    }
}

void TObiektSK::BuildSearchText()
{
    auto searched = [](const TDaneAtr &value) {
        return value.AttrId != FixedAttr::DataWprowadzenia && value.AttrId != FixedAttr::DataModyfikacji
               && !value.Value.isEmpty();
    };
    // sized once: a catalogue holds one of these per object, so no growth slack may stay behind
    qsizetype length = 0;
    for (const TDaneAtr &value : Values) {
        if (searched(value))
            length += value.Value.size() + gSearchSeparator.size();
    }
    SearchText = QString();
    if (length == 0)
        return;
    SearchText.reserve(length + gSearchSeparator.size());
    SearchText.append(gSearchSeparator);
    for (const TDaneAtr &value : Values) {
        if (!searched(value))
            continue;
        SearchText.append(value.Value);
        SearchText.append(gSearchSeparator);
    }
}

namespace {
double NumberOfText(const QString &text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    double value = 0;
    ParseNumber(compact, value, true); // unreadable stays 0
    return value;
}

int CompareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}
} // namespace

int CompareNumberTexts(const QStringList &list, int i, int j)
{
    if (i < 0 || j < 0 || i >= list.size() || j >= list.size())
        return 0;
    return CompareNumbers(NumberOfText(list.at(i)), NumberOfText(list.at(j)));
}

void TObiektySK::FillDistinctValues(const QString &moduleCode, int attrId, QStringList &target, bool clear) const
{
    if (clear)
        target.clear();
    const TOpisAtr *def = gCatalogue ? gCatalogue->FindAttr(moduleCode, attrId) : nullptr;

    QStringList found;
    static const int kDictionaryIds[] = {20, 23, 30, 33, 40, 43};
    if (def && !def->DictionaryValue.isEmpty()
        && std::find(std::begin(kDictionaryIds), std::end(kDictionaryIds), attrId) != std::end(kDictionaryIds)) {
        // every line, an empty one too: the list then offers the empty choice
        for (const QString &line : def->DictionaryValue)
            found.append(line);
    }
    for (const auto &object : Items) {
        if (!object->InModule(moduleCode))
            continue;
        const QString text = object->GetValueText(attrId, nullptr, 0);
        if (!text.isEmpty())
            found.append(text);
    }

    // sorted, each text once in any letter case; the first one met stays
    const QCollator &collator = LocaleCollator(false);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(found.size()));
    for (const QString &text : found)
        keys.push_back(collator.sortKey(text));
    std::vector<int> order(size_t(found.size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    QStringList distinct;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[size_t(order[i])].compare(keys[size_t(order[i - 1])]) == 0)
            continue;
        distinct.append(found.at(order[i]));
    }

    if (def && def->IsNumeric()) {
        std::vector<std::pair<double, QString>> numbered;
        numbered.reserve(size_t(distinct.size()));
        for (const QString &text : distinct)
            numbered.emplace_back(NumberOfText(text), text);
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        distinct.clear();
        for (const auto &entry : numbered)
            distinct.append(entry.second);
    }
    target = distinct;
}

int TObiektySK::FindPrevVisibleId(const TObiektSK *object) const
{
    if (!object)
        return -1;
    int previous = -1;
    for (const auto &held : Items) {
        if (held->ID == object->ID)
            return previous;
        if (held->IsVisible(true))
            previous = held->ID;
    }
    return -1;
}

namespace {
// Visibility in the shown module with the module read once per scan, not once per object.
class ShownInCurrentModule
{
public:
    ShownInCurrentModule()
        : all_(!gCatalogue || gCatalogue->CurrentModuleCode == kAllModulesCode)
        , code_(gCatalogue ? gCatalogue->CurrentModuleCode : QString())
    {
    }
    bool operator()(const TObiektSK &object) const { return object.Visible != 0 && (all_ || object.KOD == code_); }

private:
    bool all_;
    QString code_;
};

using ObjectList = std::vector<std::unique_ptr<TObiektSK>>;

// The object's place in the list by its address alone (no object is read), -1 when absent.
qsizetype PlaceOf(const ObjectList &items, const TObiektSK *object)
{
    if (!object)
        return -1;
    const auto found = std::find_if(items.begin(), items.end(),
                                    [object](const std::unique_ptr<TObiektSK> &held) { return held.get() == object; });
    return found == items.end() ? -1 : qsizetype(found - items.begin());
}

// The first visible object at or after `from`, -1 when there is none.
qsizetype NextShown(const ObjectList &items, qsizetype from, const ShownInCurrentModule &shown)
{
    for (qsizetype i = from; i < qsizetype(items.size()); ++i) {
        if (shown(*items[size_t(i)]))
            return i;
    }
    return -1;
}

// The last visible object before `before`, -1 when there is none.
qsizetype PreviousShown(const ObjectList &items, qsizetype before, const ShownInCurrentModule &shown)
{
    for (qsizetype i = before - 1; i >= 0; --i) {
        if (shown(*items[size_t(i)]))
            return i;
    }
    return -1;
}
} // namespace

// Neighbours exist only while at least two objects are visible. The scans start at the object and
// stop as soon as that is known: the record window asks for both every time it opens an object.
int TObiektySK::GetNextVisibleId(const TObiektSK *object) const
{
    const ShownInCurrentModule shown;
    const qsizetype place = PlaceOf(Items, object);
    if (place < 0)
        return -1;
    const qsizetype next = NextShown(Items, place + 1, shown);
    if (next < 0)
        return -1;
    const bool anotherVisible = shown(*object) || PreviousShown(Items, place, shown) >= 0
                                || NextShown(Items, next + 1, shown) >= 0;
    return anotherVisible ? Items[size_t(next)]->ID : -1;
}

int TObiektySK::GetPrevVisibleId(const TObiektSK *object) const
{
    const ShownInCurrentModule shown;
    const qsizetype place = PlaceOf(Items, object);
    if (place < 0)
        return -1;
    const qsizetype previous = PreviousShown(Items, place, shown);
    if (previous < 0)
        return -1;
    const bool anotherVisible = shown(*object) || PreviousShown(Items, previous, shown) >= 0
                                || NextShown(Items, place + 1, shown) >= 0;
    return anotherVisible ? Items[size_t(previous)]->ID : -1;
}
