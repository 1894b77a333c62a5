// The person sort: one key per person and kind, computed once per sort, then a stable sort.
#include "genealogy/Importkw.h"

#include "core/Porownania.h"

#include <QCollator>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

enum class KeyType { None, Text, Number };

KeyType KeyTypeOf(int kind)
{
    switch (kind) {
    case 0:
    case 2:
    case 10:
    case 11:
    case 20:
        return KeyType::Text;
    case 3:
    case 4:
    case 5:
    case 6:
        return KeyType::Number;
    default:
        return KeyType::None;
    }
}

// The value of the identifier's leading digits after blanks and a sign; 0 without digits. Held
// within int.
long long IdentifierNumber(const QString &identifier)
{
    qsizetype i = 0;
    while (i < identifier.size() && identifier.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < identifier.size() && (identifier.at(i) == QLatin1Char('-') || identifier.at(i) == QLatin1Char('+'))) {
        negative = identifier.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < identifier.size(); ++i) {
        const char16_t c = identifier.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        value = std::min<long long>(value * 10 + (c - u'0'), 1LL << 32);
    }
    if (negative)
        value = -value;
    return std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

double NumberKey(const KW_Osoba &person, int kind)
{
    switch (kind) {
    case 3:
        return person.BirthDate.SortKey();
    case 4:
        return std::trunc(person.DeathDate.SortKey()) - (person.Deceased == 0 ? 10 : 0);
    case 5:
        return double(IdentifierNumber(person.Identifier));
    case 6:
        return person.Sex;
    default:
        return 0;
    }
}

// The text key of a person into text; kind 0 looks the picture up in pictures.
void TextKey(QString &text, const KW_Osoba &person, int kind, const KW_Baza *pictures)
{
    switch (kind) {
    case 0:
        text = pictures ? pictures->GetPictureFile(person.DefaultPictureId) : QString();
        return;
    case 2:
        BuildPersonDisplayName(text, person, 3);
        return;
    case 10:
        text = person.BirthPlace;
        return;
    case 11:
        text = person.DeathPlace;
        return;
    case 20:
        text = person.MaidenName;
        return;
    default:
        text.clear();
        return;
    }
}

int Sign(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool Before(int c, bool ascending)
{
    return ascending ? c < 0 : c > 0;
}

// Puts the element at order[i] to place i, cycle by cycle, without a second vector of persons.
// The elements of a cycle lie anywhere in memory: each is fetched a few steps before it moves.
template <typename T>
void ApplyOrder(std::vector<T> &items, std::vector<size_t> &order)
{
    constexpr int kAhead = 6;
    const auto prefetch = [&items](size_t index) {
        const char *bytes = reinterpret_cast<const char *>(&items[index]);
        for (size_t offset = 0; offset < sizeof(T); offset += 64)
            __builtin_prefetch(bytes + offset, 1);
    };
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        size_t ahead = order[start];
        for (int k = 0; k < kAhead && ahead != start; ++k, ahead = order[ahead])
            prefetch(ahead);
        T held = std::move(items[start]);
        size_t place = start;
        while (order[place] != start) {
            const size_t from = order[place];
            if (ahead != start) {
                prefetch(ahead);
                ahead = order[ahead];
            }
            items[place] = std::move(items[from]);
            order[place] = place;
            place = from;
        }
        items[place] = std::move(held);
        order[place] = place;
    }
}

// The distinct texts of a sort and, per person, which of them is its key.
struct DistinctTexts {
    QString made; // the texts made for the sort, one after the other; views below point into it
    std::vector<QStringView> texts;
    std::vector<quint32> of;
};

// Kind 0: one text per picture entry (the first entry of an id, as GetPictureFile finds it), and
// one for persons without a picture.
DistinctTexts PictureTexts(const KW_Baza &data)
{
    const PictureIndex index(data.Pictures);
    DistinctTexts distinct;
    distinct.texts.push_back(QStringView());
    std::vector<quint32> textOfEntry(data.Pictures.size(), 0);
    distinct.of.reserve(data.Persons.size());
    for (const KW_Osoba &person : data.Persons) {
        const qsizetype entry = index.Find(person.DefaultPictureId);
        if (entry < 0) {
            distinct.of.push_back(0);
            continue;
        }
        quint32 &text = textOfEntry[size_t(entry)];
        if (text == 0) {
            text = quint32(distinct.texts.size());
            distinct.texts.push_back(data.Pictures[size_t(entry)].File);
        }
        distinct.of.push_back(text);
    }
    return distinct;
}

// Numbers equal texts alike through an open-addressed table of the numbers: no allocation per text.
class TextNumbers {
public:
    explicit TextNumbers(size_t most)
        : slots_(std::bit_ceil(2 * most + 2), 0)
    {
        hashes_.reserve(most);
    }

    // The number of the text among those numbered so far, textOf(number) giving each one's text;
    // a new text takes the next number and added is set.
    template <typename TextOf>
    quint32 Number(QStringView text, const TextOf &textOf, bool &added)
    {
        const size_t hash = qHash(text);
        const size_t mask = slots_.size() - 1;
        size_t slot = hash & mask;
        for (quint32 taken; (taken = slots_[slot]) != 0; slot = (slot + 1) & mask) {
            if (hashes_[taken - 1] == hash && textOf(taken - 1) == text) {
                added = false;
                return taken - 1;
            }
        }
        hashes_.push_back(hash);
        slots_[slot] = quint32(hashes_.size());
        added = true;
        return quint32(hashes_.size() - 1);
    }

private:
    std::vector<quint32> slots_; // a number plus one; 0 is a free slot
    std::vector<size_t> hashes_;
};

// The other text kinds: each person's text made in one reused buffer and kept, once per distinct
// text, at the end of one string.
DistinctTexts PersonTexts(const KW_Baza &data, int kind)
{
    DistinctTexts distinct;
    std::vector<std::pair<qsizetype, qsizetype>> spans; // where each distinct text lies in made
    const auto textOf = [&](quint32 number) {
        return QStringView(distinct.made).sliced(spans[number].first, spans[number].second);
    };
    TextNumbers numbers(data.Persons.size());
    distinct.of.reserve(data.Persons.size());
    QString text;
    for (const KW_Osoba &person : data.Persons) {
        TextKey(text, person, kind, &data);
        bool added = false;
        distinct.of.push_back(numbers.Number(text, textOf, added));
        if (added) {
            spans.emplace_back(distinct.made.size(), text.size());
            distinct.made.append(text);
        }
    }
    distinct.texts.reserve(spans.size());
    for (quint32 number = 0; number < spans.size(); ++number)
        distinct.texts.push_back(textOf(number));
    return distinct;
}

// Each person's text key as the rank of its text among the distinct texts, in the order of the
// comparison ComparePersons makes (the case-sensitive collator's): texts the collator holds equal
// share a rank. Each distinct text is compared, never keyed: the collator passes over the part two
// texts share (the folder of picture paths) at no cost.
std::vector<quint32> TextRanks(const KW_Baza &data, int kind, quint32 &rankCount)
{
    const DistinctTexts distinct = kind == 0 ? PictureTexts(data) : PersonTexts(data, kind);
    const QCollator &collator = LocaleCollator(true);
    const auto compareTexts = [&](quint32 a, quint32 b) {
        return collator.compare(distinct.texts[a], distinct.texts[b]);
    };
    std::vector<quint32> byText(distinct.texts.size());
    for (quint32 i = 0; i < byText.size(); ++i)
        byText[i] = i;
    // merging: the fewest comparisons, and each is a collation
    std::stable_sort(byText.begin(), byText.end(), [&](quint32 a, quint32 b) { return compareTexts(a, b) < 0; });
    std::vector<quint32> rank(distinct.texts.size());
    quint32 current = 0;
    for (size_t i = 0; i < byText.size(); ++i) {
        if (i > 0 && compareTexts(byText[i - 1], byText[i]) != 0)
            ++current;
        rank[byText[i]] = current;
    }
    rankCount = byText.empty() ? 0 : current + 1;
    std::vector<quint32> keys;
    keys.reserve(distinct.of.size());
    for (quint32 text : distinct.of)
        keys.push_back(rank[text]);
    return keys;
}

// The persons' places in the stable order of their ranks, counted out rank by rank.
std::vector<size_t> OrderOfRanks(const std::vector<quint32> &ranks, quint32 rankCount, bool ascending)
{
    std::vector<size_t> first(size_t(rankCount) + 1, 0);
    for (quint32 rank : ranks)
        ++first[ascending ? rank + 1 : rankCount - rank];
    for (size_t r = 1; r < first.size(); ++r)
        first[r] += first[r - 1];
    std::vector<size_t> order(ranks.size());
    for (size_t i = 0; i < ranks.size(); ++i)
        order[first[ascending ? ranks[i] : rankCount - 1 - ranks[i]]++] = i;
    return order;
}

} // namespace

bool ComparePersons(const KW_Osoba &a, const KW_Osoba &b)
{
    const int kind = gPersonSortKind;
    int c = 0;
    switch (KeyTypeOf(kind)) {
    case KeyType::Text: {
        QString textA, textB;
        TextKey(textA, a, kind, gGenealogyData);
        TextKey(textB, b, kind, gGenealogyData);
        c = CompareLocaleText(textA, textB);
        break;
    }
    case KeyType::Number:
        c = Sign(NumberKey(a, kind), NumberKey(b, kind));
        break;
    case KeyType::None:
        break;
    }
    return Before(c, gPersonSortAscending);
}

void SortPersons(KW_Baza &data, int kind, bool ascending)
{
    gPersonSortKind = kind;
    gPersonSortAscending = ascending;
    const size_t count = data.Persons.size();
    const KeyType type = KeyTypeOf(kind);
    if (count < 2 || type == KeyType::None)
        return;

    std::vector<size_t> order;
    if (type == KeyType::Text) {
        // every person's key, once: the rank of its text among the distinct texts
        quint32 rankCount = 0;
        const std::vector<quint32> ranks = TextRanks(data, kind, rankCount);
        order = OrderOfRanks(ranks, rankCount, ascending);
    } else {
        std::vector<double> keys;
        keys.reserve(count);
        for (const KW_Osoba &person : data.Persons)
            keys.push_back(NumberKey(person, kind));
        order.resize(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Before(Sign(keys[a], keys[b]), ascending); });
    }
    ApplyOrder(data.Persons, order);
}
