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

QString CollapseStars(QString pattern)
{
    return pattern.replace(QLatin1String("**"), QLatin1String("*"));
}

} // namespace

bool MatchesMask(const QString &text, const QString &pattern)
{
    const QChar *t = text.constData();
    const QChar *p = pattern.constData();
    const qsizetype tn = text.size();
    const qsizetype pn = pattern.size();
    qsizetype ti = 0;
    qsizetype pi = 0;
    // where the last "*" was met, and the text position it is tried from
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (ti < tn) {
        if (pi < pn) {
            const CodePoint pc = CodePointAt(p, pn, pi);
            if (pc.value == U'*') {
                while (pi < pn && p[pi] == QLatin1Char('*'))
                    ++pi;
                if (pi == pn)
                    return true;
                starPattern = pi;
                starText = ti;
                continue;
            }
            const CodePoint tc = CodePointAt(t, tn, ti);
            if (pc.value == U'?' || Folded(pc.value) == Folded(tc.value)) {
                pi += pc.length;
                ti += tc.length;
                continue;
            }
        }
        if (starPattern < 0)
            return false;
        // let the last "*" take one more character and try again from there
        starText += CodePointAt(t, tn, starText).length;
        ti = starText;
        pi = starPattern;
    }
    while (pi < pn && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == pn;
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

    for (const auto &object : Items) {
        if (!object->IsVisible(true))
            continue;
        const QString value = attrId == kWholeSearchText
                                  ? TrimText(object->SearchText)
                                  : TrimText(AsciiUpper(object->GetValueText(attrId, nullptr, 0)));
        const bool keep = exact ? value == pattern : MatchesMask(value, pattern);
        object->Visible = keep ? 1 : 0;
    }
}

void TObiektSK::BuildSearchText()
{
    SearchText.clear();
    for (const TDaneAtr &value : Values) {
        if (value.AttrId == FixedAttr::DataWprowadzenia || value.AttrId == FixedAttr::DataModyfikacji
            || value.Value.isEmpty())
            continue;
        if (SearchText.isEmpty())
            SearchText.append(gSearchSeparator);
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
        for (const QString &line : def->DictionaryValue) {
            if (!line.isEmpty())
                found.append(line);
        }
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
// The position of the object in the list, -1 when it is not there or fewer than two are visible.
qsizetype NeighbourStart(const std::vector<std::unique_ptr<TObiektSK>> &items, const TObiektSK *object)
{
    if (!object)
        return -1;
    int visible = 0;
    qsizetype position = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->IsVisible(true))
            ++visible;
        if (items[i].get() == object)
            position = qsizetype(i);
    }
    return visible < 2 ? -1 : position;
}
} // namespace

int TObiektySK::GetNextVisibleId(const TObiektSK *object) const
{
    const qsizetype start = NeighbourStart(Items, object);
    if (start < 0)
        return -1;
    for (size_t i = size_t(start) + 1; i < Items.size(); ++i) {
        if (Items[i]->IsVisible(true))
            return Items[i]->ID;
    }
    return -1;
}

int TObiektySK::GetPrevVisibleId(const TObiektSK *object) const
{
    const qsizetype start = NeighbourStart(Items, object);
    for (qsizetype i = start - 1; i >= 0; --i) {
        if (Items[size_t(i)]->IsVisible(true))
            return Items[size_t(i)]->ID;
    }
    return -1;
}
