// Reading the genealogy program's XML database.
#include "GenealogyFixture.h"

#include <QFile>

namespace {

using Kw8Reader = GenealogyTest;

// Flattens a person's extra attributes to "name=value" strings in stored order, so one list
// comparison checks names, values and order and also proves that nothing else was kept. A title of
// one blank shows as "Tytul= ".
QStringList AttrNames(const KW_Osoba &person)
{
    QStringList names;
    for (const KW_PersonAtrValue &value : person.AttrValues)
        names << value.Name + QLatin1Char('=') + value.Value;
    return names;
}

// The attribute names are pinned by count, by both ends and by one inner position, so an entry
// moved across index 6 shows even when the count stays 22.
TEST_F(Kw8Reader, StartValues)
{
    ASSERT_NE(gGenealogyData, nullptr);
    EXPECT_EQ(gGenealogyData->AttributeNames.size(), 22);
    EXPECT_EQ(gGenealogyData->AttributeNames.first(), QStringLiteral("ID"));
    EXPECT_EQ(gGenealogyData->AttributeNames.at(6), QStringLiteral("Dataimienin"));
    EXPECT_EQ(gGenealogyData->AttributeNames.last(), QStringLiteral("Nar"));
    EXPECT_EQ(gMaidenNamePrefix, QStringLiteral("z d. "));
    EXPECT_EQ(gPersonSortKind, -1);
    EXPECT_TRUE(gPersonSortAscending);
    EXPECT_EQ(gGenealogyData->LastId, 0);
}

// One set of expectations runs over two files whose root elements differ. The second pass also
// proves that a load replaces the earlier data: if it appended, the counts would be 8 persons and
// 4 families.
TEST_F(Kw8Reader, BothRootsReadAlike)
{
    KW_Baza &data = *gGenealogyData;
    for (const char *name : {"basic.kw8", "geno.kw8"}) {
        SCOPED_TRACE(name);
        // ASSERT rather than EXPECT, because the lines below index into the persons and families
        // and need the load to have worked.
        ASSERT_TRUE(data.LoadFromXml(Fixture(name), true)) << data.ErrorText.toStdString();
        ASSERT_EQ(data.PersonCount(), 4);
        ASSERT_EQ(data.Families.size(), 2u);
        const KW_Osoba &jan = data.PersonAt(0);
        EXPECT_EQ(jan.Id, 1);
        EXPECT_EQ(jan.GivenNames, QStringLiteral("Jan"));
        EXPECT_EQ(jan.Surname, QStringLiteral("Kowalski"));
        EXPECT_EQ(jan.BirthPlace, QStringLiteral("Łódź"));
        EXPECT_EQ(jan.BirthDate.First.Value, QDate(1918, 3, 5));
        EXPECT_EQ(jan.Identifier, QStringLiteral("10"));
        EXPECT_EQ(jan.Sex, 1);
        EXPECT_EQ(jan.SpouseFamilyIds, (std::vector<int>{100, 101}));
        EXPECT_EQ(jan.DefaultPictureId, 500);
        const KW_Osoba &anna = data.PersonAt(1);
        EXPECT_EQ(anna.Deceased, 1);
        EXPECT_TRUE(anna.DeathDate.IsNN);
        EXPECT_EQ(anna.MaidenName, QStringLiteral("Wiśniewska"));
        EXPECT_EQ(anna.DeathPlace, QStringLiteral("Kraków"));
        // no "ID": kept with -1, and LastId is the largest id read
        EXPECT_EQ(data.PersonAt(2).Id, -1);
        EXPECT_EQ(data.PersonAt(2).Sex, 2);
        EXPECT_EQ(data.LastId, 7);
        EXPECT_EQ(data.PersonAt(3).BirthDate.Format(),
                  QStringLiteral("od 1900\u00A0r. do 1910\u00A0r."));

        const KW_Rodzina &family = data.Families[0];
        EXPECT_EQ(family.Id, 100);
        EXPECT_EQ(family.HusbandId, 1);
        EXPECT_EQ(family.WifeId, 7);
        EXPECT_EQ(family.FamilyType, 1);
        EXPECT_EQ(family.MarriageName, QStringLiteral("Ślub"));
        EXPECT_EQ(family.MarriageDate.First.Value, QDate(1945, 6, 12));
        EXPECT_EQ(family.MarriagePlace, QStringLiteral("Kraków"));
        // DZI_2_ADOP: child 2 is adopted, whatever the mark's value
        EXPECT_EQ(family.ChildIds, (std::vector<int>{3, 5}));
        EXPECT_EQ(data.Families[1].WifeId, -1);
        EXPECT_TRUE(data.Families[1].ChildIds.empty());
    }
}

// First checks what the reader stores from a file, then calls AddAttrValue on a bare person to try
// values the file does not hold.
TEST_F(Kw8Reader, ExtraAttributes)
{
    KW_Baza &data = *gGenealogyData;
    ASSERT_TRUE(data.LoadFromXml(Fixture("basic.kw8"), false));
    // "ID" and "Identyfikator" are fields and extra attributes; "-" as a name day is nothing, an
    // empty title is nothing, a title of one blank is kept
    EXPECT_EQ(AttrNames(data.PersonAt(0)),
              (QStringList{"ID=1", "Identyfikator=10", "Telefon=42 123 45 67"}));
    EXPECT_EQ(AttrNames(data.PersonAt(1)), (QStringList{"ID=7", "Identyfikator=9", "Tytul= "}));
    EXPECT_EQ(AttrNames(data.PersonAt(2)), (QStringList{"Dataimienin=12-05"}));
    EXPECT_EQ(AttrNames(data.PersonAt(3)), (QStringList{"ID=3", "Identyfikator=abc", "Nar=polska"}));

    // Of the six calls below only two leave an entry. A dash, with or without blanks around it, is
    // dropped only for "Dataimienin"; the same dash as "Tytul" stays, and so does "--". An empty
    // value is dropped.
    KW_Osoba person;
    for (const char *dash : {"-", " - ", "\t-"})
        person.AddAttrValue(QStringLiteral("Dataimienin"), QString::fromLatin1(dash));
    person.AddAttrValue(QStringLiteral("Tytul"), QStringLiteral("-"));
    person.AddAttrValue(QStringLiteral("Dataimienin"), QStringLiteral("--"));
    person.AddAttrValue(QStringLiteral("Email"), QString());
    EXPECT_EQ(AttrNames(person), (QStringList{"Tytul=-", "Dataimienin=--"}));
}

// The second argument of the load decides whether picture files are filled in. The entries
// themselves come from the persons' default picture ids, so they exist either way.
TEST_F(Kw8Reader, Pictures)
{
    KW_Baza &data = *gGenealogyData;
    ASSERT_TRUE(data.LoadFromXml(Fixture("basic.kw8"), true));
    // two persons share picture 500: two entries, the first gets the file; 999 names nobody
    ASSERT_EQ(data.Pictures.size(), 3u);
    EXPECT_EQ(data.Pictures[0].Id, 500);
    EXPECT_EQ(data.Pictures[0].File, QStringLiteral("C:\\Zdjecia\\jan.jpg"));
    EXPECT_EQ(data.Pictures[1].Id, 500);
    // Only the first entry of a shared id receives the path, so a reader of Pictures must expect a
    // later duplicate with an empty File.
    EXPECT_EQ(data.Pictures[1].File, QString());
    EXPECT_EQ(data.Pictures[2].File, QStringLiteral("zofia.jpg"));
    EXPECT_EQ(data.FindPicture(999), nullptr);
    EXPECT_EQ(data.FindPicture(-1), nullptr);
    EXPECT_EQ(data.GetPictureFile(501), QStringLiteral("zofia.jpg"));
    EXPECT_EQ(data.GetPictureFile(999), QString());

    // Same file without picture files: still three entries, not six, so the reload emptied the
    // list first, and each File is empty.
    ASSERT_TRUE(data.LoadFromXml(Fixture("basic.kw8"), false));
    ASSERT_EQ(data.Pictures.size(), 3u);
    for (const KW_Miltimedia &picture : data.Pictures)
        EXPECT_TRUE(picture.File.isEmpty());

    // -1 is the id for "no picture" and must not create an entry.
    data.AddPicture(-1);
    EXPECT_EQ(data.Pictures.size(), 3u);
}

// The same two words are expected from a single-byte page and from UTF-16. Ł, ó and ź all lie
// outside ASCII, so decoding with the wrong page would change the strings.
TEST_F(Kw8Reader, WindowsEncodings)
{
    KW_Baza &data = *gGenealogyData;
    for (const char *name : {"windows-1250.kw8", "utf-16.kw8"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(data.LoadFromXml(Fixture(name), true)) << data.ErrorText.toStdString();
        ASSERT_EQ(data.PersonCount(), 1);
        EXPECT_EQ(data.PersonAt(0).BirthPlace, QStringLiteral("Łódź"));
        EXPECT_EQ(data.PersonAt(0).Surname, QStringLiteral("Wójcik"));
    }
}

// Separates two kinds of failure: a foreign root returns false without touching ErrorText, while
// the cases in the table return false and say why. Both leave the database empty.
TEST_F(Kw8Reader, FilesThatDoNotRead)
{
    KW_Baza &data = *gGenealogyData;
    ASSERT_TRUE(data.LoadFromXml(Fixture("basic.kw8"), true));
    // A planted text tells "left alone" from "cleared", which an empty string could not.
    data.ErrorText = QStringLiteral("wcześniej");
    // another root: false, the error text as it was, nothing left of the earlier load
    EXPECT_FALSE(data.LoadFromXml(Fixture("other-root.kw8"), true));
    EXPECT_EQ(data.ErrorText, QStringLiteral("wcześniej"));
    EXPECT_EQ(data.PersonCount(), 0);
    EXPECT_TRUE(data.Pictures.empty());

    struct Case {
        const char *file;
        // A fragment that ErrorText must contain, not the whole message, so the wording around it
        // may change.
        const char *inError;
    };
    const Case cases[] = {
        {"not-xml.kw8", "XML"},
        {"bad-zmarla.kw8", "\"Zmarla\" w elemencie \"Osoba\" nr 2: \"abc\""},
        {"missing-rod.kw8", "Brak atrybutu \"ROD_2\" w elemencie \"Osoba\" nr 1"},
        {"huge-rod.kw8", "Brak atrybutu \"ROD_2\""},
        {"no-such-file.kw8", "no-such-file.kw8"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // A good file is loaded before each case, so the empty containers afterwards prove that
        // the failed load cleared them and not that they were empty already.
        ASSERT_TRUE(data.LoadFromXml(Fixture("basic.kw8"), true));
        // Without this the message of the previous case could satisfy the search below.
        data.ErrorText.clear();
        EXPECT_FALSE(data.LoadFromXml(Fixture(c.file), true));
        EXPECT_TRUE(data.ErrorText.contains(QString::fromUtf8(c.inError))) << data.ErrorText.toStdString();
        // nothing half-loaded
        EXPECT_EQ(data.PersonCount(), 0);
        EXPECT_TRUE(data.Families.empty());
        EXPECT_TRUE(data.Pictures.empty());
        // The good load had left 7 here, so 0 shows that the id counter is reset together with the
        // lists.
        EXPECT_EQ(data.LastId, 0);
    }
}

// Years below 1000 in the database, in its stored form and as display texts: shown without leading
// zeros in the record window's text, sorted in their place.
TEST_F(Kw8Reader, EarlyYears)
{
    KW_Baza &data = *gGenealogyData;
    // The stored form is "#", a qualifier, then ddmmyyyy. "#700000940" is qualifier 7, day 00,
    // month 00, year 0940 and displays as "około 940"; "#125050992" is qualifier 1 and 25-05-0992.
    // The third person has plain display texts instead, and both forms must give comparable dates.
    ASSERT_TRUE(data.LoadFromXmlBytes(R"(<BazaKW8><Osoby>
        <Osoba ID="1" ImiePierwsze="Jan" Nazwisko="Późny" Dataur="#100001918"/>
        <Osoba ID="2" ImiePierwsze="Mieszko" Nazwisko="Piast" Dataur="#700000940" Zmarla="1" Datazg="#125050992"/>
        <Osoba ID="3" ImiePierwsze="Bolesław" Nazwisko="Chrobry" Dataur="przed 967" Zmarla="1" Datazg="17-06-1025"/>
        </Osoby></BazaKW8>)",
                                      true))
        << data.ErrorText.toStdString();
    // Chains the two formatters: the name goes into the birth line, and that result becomes the
    // start of the death line.
    const auto recordText = [](const KW_Osoba &person) {
        return FormatDeathLine(person,
                               FormatBirthLine(person, GetPersonDisplayName(person, 4), QStringLiteral(" "),
                                               QStringLiteral("ur. ")),
                               QStringLiteral(" "), QStringLiteral("zm. "));
    };
    EXPECT_EQ(recordText(data.PersonAt(1)), QStringLiteral("Mieszko Piast ur. około 940\u00A0r. zm. 25-maj-992\u00A0r."));
    EXPECT_EQ(recordText(data.PersonAt(2)),
              QStringLiteral("Bolesław Chrobry ur. przed 967\u00A0r. zm. 17-cze-1025\u00A0r."));
    // Sorts the persons in place, so PersonAt means a different person from here on and the text
    // checks have to come first. By birth the years run 940, before 967, 1918, which gives ids 2,
    // 3, 1.
    SortPersons(data, 3, true);
    EXPECT_EQ(data.PersonAt(0).Id, 2);
    EXPECT_EQ(data.PersonAt(1).Id, 3);
    EXPECT_EQ(data.PersonAt(2).Id, 1);
}

// Each case puts its attributes into a single "Osoba" element and records only whether the whole
// load succeeds, since one bad number fails the file.
TEST_F(Kw8Reader, StrictNumbersFromBytes)
{
    KW_Baza &data = *gGenealogyData;
    struct Case {
        const char *osoba;
        bool reads;
    };
    // Outer blanks and a plus sign are accepted; empty, hexadecimal, decimal and exponent forms
    // are not, nor is 2147483648, one above the largest 32-bit int. A count of 0 or -3 asks for no
    // numbered attributes. A count of 1 needs exactly "ROD_1", so "ROD_01" does not satisfy it.
    const Case cases[] = {
        {R"(ID=" 12 ")", true},    {R"(ID="+12")", true},         {R"(ID="")", false},
        {R"(ID="0x10")", false},   {R"(ID="1,5")", false},        {R"(ID="2147483648")", false},
        {R"(Plec="1e3")", false},  {R"(ROD="0")", true},          {R"(ROD="-3")", true},
        {R"(ROD="1" ROD_01="5")", false}, {R"(ROD="1" ROD_1="x")", false},
        {R"(IdZdjecieDomyslne="-1")", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.osoba);
        const QByteArray bytes = QByteArray("<BazaKW8><Osoby><Osoba ") + c.osoba + "/></Osoby></BazaKW8>";
        EXPECT_EQ(data.LoadFromXmlBytes(bytes, true), c.reads) << data.ErrorText.toStdString();
    }
    ASSERT_TRUE(data.LoadFromXmlBytes(R"(<BazaKW8><Osoby><Osoba ID=" 12 "/></Osoby></BazaKW8>)", true));
    EXPECT_EQ(data.PersonAt(0).Id, 12);
    // This person names no default picture, so no entry is made.
    EXPECT_TRUE(data.Pictures.empty());
    // a family's counted children stop at the first one missing, whatever the count says
    EXPECT_FALSE(data.LoadFromXmlBytes(
        R"(<BazaKW8><Rodziny><Rodzina DZI="3" DZI_1="1" DZI_3="3" DZI_2_ADOP=""/></Rodziny></BazaKW8>)", true));
    // The mark DZI_2_ADOP does not stand in for the missing DZI_2, and DZI_3 behind the gap does
    // not rescue the read.
    EXPECT_TRUE(data.ErrorText.contains(QStringLiteral("DZI_2"))) << data.ErrorText.toStdString();
    // a bad picture id ends the read too
    EXPECT_FALSE(data.LoadFromXmlBytes(R"(<BazaKW8><Zdjecia><Zdjecie ID="x"/></Zdjecia></BazaKW8>)", true));
    // The same bytes load when picture files are not asked for, so the bad id matters only with
    // the second argument true.
    EXPECT_TRUE(data.LoadFromXmlBytes(R"(<BazaKW8><Zdjecia><Zdjecie ID="x"/></Zdjecia></BazaKW8>)", false));
}

} // namespace
