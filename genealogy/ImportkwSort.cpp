// The person sort: one key per person and kind, computed once per sort, then a stable sort.
#include "genealogy/Importkw.h"

#include "core/Porownania.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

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

// The text key of a person; pictureFile finds the file of a picture id.
template <typename PictureFile>
QString TextKey(const KW_Osoba &person, int kind, PictureFile pictureFile)
{
    switch (kind) {
    case 0:
        return pictureFile(person.DefaultPictureId);
    case 2:
        return GetPersonDisplayName(person, 3);
    case 10:
        return person.BirthPlace;
    case 11:
        return person.DeathPlace;
    case 20:
        return person.MaidenName;
    default:
        return QString();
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

} // namespace

bool ComparePersons(const KW_Osoba &a, const KW_Osoba &b)
{
    const int kind = gPersonSortKind;
    int c = 0;
    switch (KeyTypeOf(kind)) {
    case KeyType::Text: {
        auto pictureFile = [](int id) { return gGenealogyData ? gGenealogyData->GetPictureFile(id) : QString(); };
        c = CompareLocaleText(TextKey(a, kind, pictureFile), TextKey(b, kind, pictureFile));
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

    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    if (type == KeyType::Text) {
        // the first entry of each picture id, as GetPictureFile finds it
        std::unordered_map<int, size_t> firstPicture;
        if (kind == 0) {
            for (size_t i = 0; i < data.Pictures.size(); ++i)
                firstPicture.emplace(data.Pictures[i].Id, i);
        }
        auto pictureFile = [&](int id) {
            const auto found = id == -1 ? firstPicture.end() : firstPicture.find(id);
            return found == firstPicture.end() ? QString() : data.Pictures[found->second].File;
        };
        const QCollator &collator = LocaleCollator(true);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(count);
        for (const KW_Osoba &person : data.Persons)
            keys.push_back(collator.sortKey(TextKey(person, kind, pictureFile)));
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Before(keys[a].compare(keys[b]), ascending); });
    } else {
        std::vector<double> keys;
        keys.reserve(count);
        for (const KW_Osoba &person : data.Persons)
            keys.push_back(NumberKey(person, kind));
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return Before(Sign(keys[a], keys[b]), ascending); });
    }
    std::vector<KW_Osoba> sorted;
    sorted.reserve(count);
    for (size_t index : order)
        sorted.push_back(std::move(data.Persons[index]));
    data.Persons = std::move(sorted);
}
