// The person sort by each key kind.
#include "GenealogyFixture.h"

#include <algorithm>

namespace {

using PersonSort = GenealogyTest;

// Checks SortPersons against hand-written orders and against ComparePersons. A test fills the
// shared gGenealogyData with labelled persons, sorts them by a kind number and a direction, and
// reads the order back through Names or the ids. SortPersons leaves its two arguments in
// gPersonSortKind and gPersonSortAscending, which ComparePersons reads, so a direct comparison
// must follow a matching sort or set both globals itself. Sorting works in place, so a second sort
// starts from the order the first one left, which matters wherever keys tie.
QStringList Names(const KW_Baza &data)
{
    QStringList names;
    for (const KW_Osoba &person : data.Persons)
        names << person.GivenNames;
    return names;
}

// Only the given name is filled, decoded as UTF-8 because the labels carry Polish letters. The
// other fields keep their defaults, so persons tie under a kind until the test sets that kind's
// field.
KW_Osoba Named(const char *name)
{
    KW_Osoba person;
    person.GivenNames = QString::fromUtf8(name);
    return person;
}

TEST_F(PersonSort, IdentifierAsNumber)
{
    KW_Baza &data = *gGenealogyData;
    // The texts probe how an identifier becomes a number: 9 has to precede 10, which a text
    // comparison would reverse, a leading blank and a sign are accepted, and 12x counts as 12. The
    // texts abc and + have no number and tie between -3 and 9.
    const std::pair<const char *, const char *> persons[] = {
        {"dziesięć", "10"}, {"dziewięć", "9"}, {"abc", "abc"}, {"minus", " -3"}, {"wiodące", "12x"},
        {"ogromne", "99999999999"}, {"plus", "+"}};
    for (const auto &[name, identifier] : persons) {
        data.Persons.push_back(Named(name));
        data.Persons.back().Identifier = QString::fromUtf8(identifier);
    }
    SortPersons(data, 5, true);
    EXPECT_EQ(Names(data), (QStringList{"minus", "abc", "plus", "dziewięć", "dziesięć", "wiodące", "ogromne"}));
    EXPECT_EQ(gPersonSortKind, 5);
    EXPECT_TRUE(gPersonSortAscending);
    SortPersons(data, 5, false);
    // Not the mirror of the ascending list: the numbers turn round, but the tied abc and plus
    // still stand in that order, since the sort is stable in both directions.
    EXPECT_EQ(Names(data), (QStringList{"ogromne", "wiodące", "dziesięć", "dziewięć", "abc", "plus", "minus"}));
    EXPECT_FALSE(gPersonSortAscending);
}

TEST_F(PersonSort, BirthAndDeathDates)
{
    KW_Baza &data = *gGenealogyData;
    // After the first digit come day, month and year, so #105031918 is 5 March 1918, and 00 marks
    // a part that is not given.
    const std::pair<const char *, const char *> births[] = {
        {"po", "#300001918"}, {"dzień", "#105031918"}, {"rok", "#100001918"},
        {"NN", "#NN#"},       {"pusta", ""},           {"wcześniej", "#112121917"}};
    for (const auto &[name, stored] : births) {
        data.Persons.push_back(Named(name));
        data.Persons.back().BirthDate.Parse(QString::fromLatin1(stored));
    }
    SortPersons(data, 3, true);
    // An empty date precedes #NN#, and both precede real dates. Within 1918 the year alone comes
    // before 5 March, while the form starting with 3 follows both although it too holds only the
    // year.
    EXPECT_EQ(Names(data), (QStringList{"pusta", "NN", "wcześniej", "rok", "dzień", "po"}));

    // The persons of the first half would otherwise stay in the list and appear among the names
    // compared below.
    data.Persons.clear();
    // The dead person without a date is inserted ahead of the living one, so finding them the
    // other way round below shows that Deceased decides between them, not the order of insertion.
    const std::tuple<const char *, int, const char *> deaths[] = {
        {"zmarły 1990", 1, "#100001990"}, {"zmarły bez daty", 1, ""}, {"żyjący", 0, ""},
        {"zmarły N.N.", 1, "#NN#"},        {"żyjący z datą", 0, "#100001800"}};
    for (const auto &[name, deceased, stored] : deaths) {
        data.Persons.push_back(Named(name));
        data.Persons.back().Deceased = deceased;
        data.Persons.back().DeathDate.Parse(QString::fromLatin1(stored));
    }
    SortPersons(data, 4, true);
    // A recorded date counts even for a living person: 1800 comes after the entries without a
    // usable date and before 1990.
    EXPECT_EQ(Names(data), (QStringList{"żyjący", "zmarły bez daty", "zmarły N.N.", "żyjący z datą", "zmarły 1990"}));
}

TEST_F(PersonSort, TextsWithThePolishCollation)
{
    KW_Baza &data = *gGenealogyData;
    for (const char *name : {"Maria", "Łukasz", "Lucyna", "Zenon", "Ewa"}) {
        data.Persons.push_back(Named(name));
        // One shared surname leaves kind 2 to be decided by the given names.
        data.Persons.back().Surname = QStringLiteral("Nowak");
        data.Persons.back().BirthPlace = QString::fromUtf8(name);
    }
    // an ordinal comparison puts "Łukasz" after "Zenon"
    SortPersons(data, 2, true);
    EXPECT_EQ(Names(data), (QStringList{"Ewa", "Lucyna", "Łukasz", "Maria", "Zenon"}));
    SortPersons(data, 10, false);
    EXPECT_EQ(Names(data), (QStringList{"Zenon", "Maria", "Łukasz", "Lucyna", "Ewa"}));
    EXPECT_EQ(gPersonSortKind, 10);

    // ComparePersons agrees with the sort
    gPersonSortKind = 2;
    // The last sort left the direction descending. Without this line Maria would come before
    // Łukasz and both checks below would fail.
    gPersonSortAscending = true;
    EXPECT_TRUE(ComparePersons(data.Persons[2], data.Persons[1]));  // Łukasz before Maria
    EXPECT_FALSE(ComparePersons(data.Persons[1], data.Persons[2]));
}

TEST_F(PersonSort, SexPicturesPlacesMaidenNames)
{
    KW_Baza &data = *gGenealogyData;
    const std::tuple<const char *, int, int, const char *> persons[] = {
        {"nieznana", 2, 11, "Ćwik"}, {"mężczyzna", 1, -1, "Adamska"}, {"kobieta", 0, 10, ""}};
    for (const auto &[name, sex, picture, maiden] : persons) {
        data.Persons.push_back(Named(name));
        data.Persons.back().Sex = sex;
        data.Persons.back().DefaultPictureId = picture;
        data.Persons.back().MaidenName = QString::fromUtf8(maiden);
        data.Persons.back().DeathPlace = QString::fromUtf8(maiden);
        // Entries land in Pictures in loop order, with ids 11, -1 and 10, and the fixed indexes
        // below rely on that.
        data.AddPicture(picture);
    }
    data.Pictures[0].File = QStringLiteral("b.jpg");
    data.AddPicture(11); // a second entry of 11: the first one's file counts
    data.Pictures.back().File = QStringLiteral("0.jpg");
    // This is the entry with id -1. It has a file, yet the person whose DefaultPictureId is -1
    // must still sort as having no picture.
    data.Pictures[1].File = QStringLiteral("a.jpg");

    SortPersons(data, 6, true);
    EXPECT_EQ(Names(data), (QStringList{"kobieta", "mężczyzna", "nieznana"}));
    SortPersons(data, 0, true);
    // The sort by sex left kobieta first, so mężczyzna has to be strictly smaller here; a tie
    // would have kept the old order.
    EXPECT_EQ(Names(data), (QStringList{"mężczyzna", "kobieta", "nieznana"}));
    SortPersons(data, 20, true);
    EXPECT_EQ(Names(data), (QStringList{"kobieta", "mężczyzna", "nieznana"}));
    // DeathPlace holds the same texts as MaidenName, so this is Ćwik, Adamska and then the empty
    // text.
    SortPersons(data, 11, false);
    EXPECT_EQ(Names(data), (QStringList{"nieznana", "mężczyzna", "kobieta"}));

    gPersonSortKind = 0;
    // The list still has the order of the descending sort, so index 1 is mężczyzna and index 0 is
    // nieznana, but the comparison is meant for ascending order.
    gPersonSortAscending = true;
    EXPECT_TRUE(ComparePersons(data.Persons[1], data.Persons[0])); // "" before "b.jpg"
}

// Pictures kept in one folder: the order is that of the whole paths, as ComparePersons sees them.
TEST_F(PersonSort, PicturesInOneFolder)
{
    KW_Baza &data = *gGenealogyData;
    const std::pair<const char *, const char *> persons[] = {
        {"b", "C:\\Zdjęcia\\b.jpg"},   {"łódź", "C:\\Zdjęcia\\Łódź\\x.jpg"}, {"ą", "C:\\Zdjęcia\\ą.jpg"},
        {"bez", nullptr},                {"folder", "C:\\Zdjęcia\\"},          {"a", "C:\\Zdjęcia\\a.jpg"}};
    int picture = 100;
    for (const auto &[name, file] : persons) {
        data.Persons.push_back(Named(name));
        // A null file leaves the person with the default picture id and adds no entry, which has
        // to sort ahead of the bare folder path.
        if (!file)
            continue;
        data.Persons.back().DefaultPictureId = picture;
        // The id just given to the person is used once more and only then raised, which keeps
        // person and picture paired.
        data.AddPicture(picture++);
        data.Pictures.back().File = QString::fromUtf8(file);
    }
    const QStringList ascending{"bez", "folder", "a", "ą", "b", "łódź"};
    SortPersons(data, 0, true);
    EXPECT_EQ(Names(data), ascending);
    // Strict order between neighbours proves that no two keys tie, which is why the descending
    // result can be an exact reversal. This has to run before the next sort changes the direction
    // ComparePersons reads.
    for (size_t i = 1; i < data.Persons.size(); ++i)
        EXPECT_TRUE(ComparePersons(data.Persons[i - 1], data.Persons[i])) << i;
    SortPersons(data, 0, false);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(Names(data), descending);
}

// A text of characters the collation ignores has the empty text's collation key, but the
// comparison still puts the empty text first: the sort must agree with it.
TEST_F(PersonSort, IgnoredCharactersSortAfterTheEmptyText)
{
    KW_Baza &data = *gGenealogyData;
    const std::pair<const char *, QString> persons[] = {
        {"c1", QString(QChar(0x81))}, {"pusta", QString()}, {"a", QStringLiteral("a")}, {"c2", QString(QChar(0x01)) + QChar(0x81)}};
    for (const auto &[name, maiden] : persons) {
        data.Persons.push_back(Named(name));
        data.Persons.back().MaidenName = maiden;
    }
    for (bool ascending : {true, false}) {
        SortPersons(data, 20, ascending);
        // If the ignored characters tied with the empty text, the ascending pass would keep c1
        // ahead and put pusta at index 1.
        EXPECT_EQ(Names(data).indexOf("pusta"), ascending ? 0 : 3);
        // The check is that no person belongs before its predecessor, not that each pair is
        // strictly ordered, so c1 and c2 may compare equal.
        for (size_t i = 1; i < data.Persons.size(); ++i)
            EXPECT_FALSE(ComparePersons(data.Persons[i], data.Persons[i - 1])) << ascending << " " << i;
    }
}

// Every text kind in both directions gives the order of a plain stable sort by ComparePersons:
// repeated names, names the collator holds apart only by case or accent, blanks at the ends, a
// maiden name equal to the surname, empty texts and shared pictures.
TEST_F(PersonSort, TextKindsGiveTheOrderOfAStableSortByTheComparison)
{
    KW_Baza &data = *gGenealogyData;
    struct Row {
        const char *surname, *given, *maiden, *place;
        int picture;
    };
    const Row rows[] = {
        {"Nowak", "Jan", "", "Łódź", 1},           {"Nowak", "Jan", "", "Lodz", 2},
        {"nowak", "Jan", "", "łódź", -1},          {"Nowák", "Jan", "", "Łódź", 1},
        {"Nowak", "Jan", "Kowalska", "", 3},       {"Nowak", "Jan", "NOWAK", " Łódź", 2},
        {" Nowak", "Jan ", "", "Łódź ", -1},       {"", "", "", "", -1},
        {"Żak", "Łucja", "Ćwik", "Żyrardów", 3},   {"Zak", "Lucja", "Cwik", "Zyrardow", 4},
        {"Nowak", "Jan", "", "Łódź", 1},           {"", "Anna", "", "", 4},
        {"Wójcik", "", "Kowalska", "Kraków", -1},  {"Nowak", "Jan", "Kowalska", "", 3},
        {"Ślusarczyk", "Ewa Maria", "", "Łęczyca", 5}, {"Slusarczyk", "Ewa", "", "Leczyca", 6}};
    for (const Row &row : rows) {
        KW_Osoba person;
        // The id is the row's index, taken before the person is added.
        person.Id = int(data.Persons.size());
        person.Surname = QString::fromUtf8(row.surname);
        person.GivenNames = QString::fromUtf8(row.given);
        person.MaidenName = QString::fromUtf8(row.maiden);
        person.BirthPlace = QString::fromUtf8(row.place);
        person.DeathPlace = QString::fromUtf8(row.maiden);
        person.DefaultPictureId = row.picture;
        data.Persons.push_back(person);
    }
    for (int picture = 1; picture <= 6; ++picture) {
        data.AddPicture(picture);
        // The file name comes from the row whose index is the picture id, so picture 1 gets
        // Lodz.jpg from row 1 and picture 4, whose row has no place, gets just .jpg. The paths
        // thus differ by case, accent or blanks as the places do.
        data.Pictures.back().File = QStringLiteral("C:\\Zdjęcia\\") + QString::fromUtf8(rows[picture].place) + ".jpg";
    }
    // Each pass restarts from this copy; otherwise tied persons would carry over the order of the
    // pass before.
    const std::vector<KW_Osoba> unsorted = data.Persons;
    // Rows 0 and 10 are identical, and so are rows 4 and 13, so only the ids can reveal that two
    // such persons changed places.
    const auto ids = [](const std::vector<KW_Osoba> &persons) {
        std::vector<int> result;
        for (const KW_Osoba &person : persons)
            result.push_back(person.Id);
        return result;
    };
    for (int kind : {0, 2, 10, 11, 20}) {
        for (bool ascending : {true, false}) {
            // Both globals must be set before the reference sort, because ComparePersons takes its
            // kind and direction from them, not from arguments.
            gPersonSortKind = kind;
            gPersonSortAscending = ascending;
            std::vector<KW_Osoba> reference = unsorted;
            std::stable_sort(reference.begin(), reference.end(), ComparePersons);
            data.Persons = unsorted;
            SortPersons(data, kind, ascending);
            EXPECT_EQ(ids(data.Persons), ids(reference)) << "kind " << kind << (ascending ? " ascending" : " descending");
        }
    }
}

TEST_F(PersonSort, EqualKeysKeepTheirOrder)
{
    KW_Baza &data = *gGenealogyData;
    for (const char *name : {"c", "a", "b"}) {
        data.Persons.push_back(Named(name));
        data.Persons.back().Sex = 1;
    }
    for (bool ascending : {true, false}) {
        SortPersons(data, 6, ascending);
        EXPECT_EQ(Names(data), (QStringList{"c", "a", "b"}));
        // Neither person may come before the other in either direction. A descending order made by
        // negating the ascending result would answer true both ways and break the strict ordering
        // std::stable_sort requires.
        EXPECT_FALSE(ComparePersons(data.Persons[0], data.Persons[1]));
        EXPECT_FALSE(ComparePersons(data.Persons[1], data.Persons[0]));
    }
    // a kind that names no key leaves the order
    SortPersons(data, 7, true);
    EXPECT_EQ(Names(data), (QStringList{"c", "a", "b"}));
    // The kind is recorded even though it sorted nothing.
    EXPECT_EQ(gPersonSortKind, 7);
}

} // namespace
