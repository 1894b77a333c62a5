// A GEDCOM file turned into the genealogy data, and the one entry that loads either kind of file.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>

namespace {

// Checks what LoadGenealogyFile puts into the global gGenealogyData from GEDCOM text, and how the
// file extension picks the reader. A test writes its text to a file in a temporary folder, or
// takes a fixture file, loads it and compares the persons, families and pictures that come out.
// Load returns a reference to the one global object, so a second Load changes what an earlier
// reference shows. Loading the name held in LoadedFileName reads nothing, so that field must be
// cleared before a rewritten file is read again.
class GedcomConversion : public GenealogyTest {
protected:
    // The QFile is flushed and closed as it goes out of scope, so the caller can load the path at
    // once. An existing file of that name is truncated, which some tests use to change a file
    // between two loads.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Loads the text as a GEDCOM file; the data of gGenealogyData.
    KW_Baza &Load(const QByteArray &text)
    {
        // Each call writes to the same plik.ged; with the name left from an earlier call, the load
        // would succeed without reading the new text.
        gGenealogyData->LoadedFileName.clear();
        // HEAD and TRLR are added here, so callers pass only the records between them. EXPECT is
        // used because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, Write(QStringLiteral("plik.ged"), "0 HEAD\n" + text + "0 TRLR\n"), true));
        return *gGenealogyData;
    }
    // Removed with its files when the fixture object is destroyed; gtest makes a new fixture for
    // each test, so file names can repeat between tests.
    QTemporaryDir dir;
};

// Persons and families draw their ids from one counter in file order: the two INDI records take 1
// and 2, so the FAM record takes 3. The links are checked from both sides, as the family holds
// person ids and each spouse holds the family's id.
TEST_F(GedcomConversion, IdsFromOneCounter)
{
    KW_Baza &data = Load("0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 SEX M\n0 @I2@ INDI\n1 NAME Anna /Nowak/\n1 SEX F\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 5 MAR 1940\n");
    // ASSERT rather than EXPECT, since the indexing below would run past the end if a record were
    // absent.
    ASSERT_EQ(data.Persons.size(), 2u);
    ASSERT_EQ(data.Families.size(), 1u);
    EXPECT_EQ(data.Persons[0].Id, 1);
    EXPECT_EQ(data.Persons[1].Id, 2);
    EXPECT_EQ(data.Families[0].Id, 3);
    EXPECT_EQ(data.Persons[0].SpouseFamilyIds, std::vector<int>{3});
    EXPECT_EQ(data.Persons[1].SpouseFamilyIds, std::vector<int>{3});
    EXPECT_EQ(data.Families[0].HusbandId, 1);
    EXPECT_EQ(data.Families[0].WifeId, 2);
    EXPECT_EQ(data.Families[0].MarriageName, QStringLiteral("Ślub"));
    EXPECT_EQ(data.Families[0].FamilyType, 1);
    EXPECT_EQ(data.Families[0].MarriageDate.Format(), QStringLiteral("05-mar-1940\u00A0r."));
    EXPECT_EQ(data.Persons[0].SourceId, QStringLiteral("@I1@"));
    EXPECT_EQ(data.Persons[0].Sex, 1);
    // M becomes 1 and F becomes 0; PersonFields shows 2 for a value that is neither.
    EXPECT_EQ(data.Persons[1].Sex, 0);
    EXPECT_EQ(data.FindGedcomPerson(QStringLiteral("@I2@")), 2);
    // each record was converted as the reader finished it: the reader keeps none
    EXPECT_TRUE(gGedcom->Persons.empty());
    EXPECT_TRUE(gGedcom->Families.empty());
    // records the reader parsed and kept know their converted persons
    gGedcom->Clear();
    // LoadFromBytes and Parse alone leave the records in gGedcom, where ConvertParsedGedcom then
    // finds them. The conversion starts its counter anew: going on after the 3 used above would
    // give the second person 5, not 2.
    gGedcom->LoadFromBytes("0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n");
    gGedcom->Parse();
    ASSERT_TRUE(data.ConvertParsedGedcom());
    EXPECT_EQ(gGedcom->Persons[1].Id, 2);
}

// With _MARNM the married name becomes Surname and the name between the slashes becomes
// MaidenName. DEAT without a date still sets Deceased and leaves DeathDate empty.
TEST_F(GedcomConversion, PersonFields)
{
    KW_Baza &data = Load("0 @I1@ INDI\n1 NAME Anna /Nowak/\n2 _MARNM Kowalska\n1 SEX f\n"
                         "1 BIRT\n2 DATE 5 MAR 1918\n2 PLAC Kraków\n1 DEAT\n1 BURI\n2 PLAC Wieliczka\n"
                         "0 @I2@ INDI\n1 NAME Jan   Maria /Lis/\n1 SEX X\n"
                         "0 @I3@ INDI\n1 NAME Ewa /Kot/\n"
                         "0 @I4@ INDI\n1 NAME Adam /Lis/\n2 GIVN Adam " + QByteArray(300, 'b') + "\n");
    ASSERT_EQ(data.Persons.size(), 4u);
    const KW_Osoba &anna = data.Persons[0];
    EXPECT_EQ(anna.Surname, QStringLiteral("Kowalska"));
    EXPECT_EQ(anna.MaidenName, QStringLiteral("Nowak"));
    EXPECT_EQ(anna.Sex, 2); // "f" is no "F"
    EXPECT_EQ(anna.BirthDate.Format(), QStringLiteral("05-mar-1918\u00A0r."));
    EXPECT_EQ(anna.BirthPlace, QStringLiteral("Kraków"));
    EXPECT_EQ(anna.Deceased, 1);
    EXPECT_TRUE(anna.DeathDate.IsEmpty());
    EXPECT_EQ(anna.BurialPlace, QStringLiteral("Wieliczka"));
    EXPECT_EQ(GetPersonDisplayName(anna, 4), QStringLiteral("Anna Kowalska z d. Nowak"));
    // The run of three blanks in the NAME value is reduced to one.
    EXPECT_EQ(data.Persons[1].GivenNames, QStringLiteral("Jan Maria"));
    EXPECT_EQ(data.Persons[1].Sex, 2);
    EXPECT_EQ(data.Persons[2].GivenNames, QStringLiteral("Ewa"));
    // The GIVN value has 305 characters and 204 remain: the five of "Adam " and 199 of the 300
    // letters.
    EXPECT_EQ(data.Persons[3].GivenNames, QStringLiteral("Adam ") + QString(199, QLatin1Char('b')));
}

// Pictures share the counter with persons. Person 1 uses 2, 3 and 4 for its three OBJE files,
// person 5 uses 6, and person 7 uses 8 for its own file. The listed pictures with a record get 9
// and 10; @P9@ has no record and gets no id.
TEST_F(GedcomConversion, PictureLinks)
{
    KW_Baza &data = Load("0 @I1@ INDI\n1 OBJE\n2 FILE dok.pdf\n1 OBJE\n2 FILE foto.jpg\n1 OBJE\n2 FILE inne.png\n"
                         "0 @I2@ INDI\n1 OBJE\n2 FILE /zdjecia/bez_rozszerzenia\n2 FORM image/png\n"
                         "0 @I3@ INDI\n1 OBJE\n2 FILE portret.jpeg\n1 PICTURES @P1@, \"@P2@\" @P9@\n2 PRIMARY @P2@\n"
                         "0 @P1@ Picture\n1 PATH [#]\\pierwsze.jpg\n0 @P2@ Picture\n1 PATH drugie.jpg\n");
    ASSERT_EQ(data.Persons.size(), 3u);
    const KW_Osoba &first = data.Persons[0];
    EXPECT_EQ(first.Id, 1);
    EXPECT_EQ(first.PictureIds, (std::vector<int>{2, 3}));
    // The PDF keeps its link but does not become the default; the first file with a picture
    // extension, foto.jpg, does.
    EXPECT_EQ(first.DefaultPictureId, 3);
    EXPECT_EQ(data.GetPictureFile(2), QStringLiteral("dok.pdf"));
    EXPECT_EQ(data.GetPictureFile(3), QStringLiteral("foto.jpg"));
    // the PNG after the default took an id and nothing else
    EXPECT_EQ(data.Persons[1].Id, 5);
    // This path has no extension, so it is the FORM line, image/png, that makes the file count as
    // a picture.
    EXPECT_EQ(data.Persons[1].DefaultPictureId, 6);
    const KW_Osoba &third = data.Persons[2];
    // List items are found whether a comma or a blank separates them, and also in quotes.
    EXPECT_EQ(third.PictureIds, (std::vector<int>{8, 9, 10}));
    // PRIMARY @P2@ takes the default over from portret.jpeg, which has id 8.
    EXPECT_EQ(third.DefaultPictureId, 10);
    EXPECT_EQ(data.GetPictureFile(9), QStringLiteral("[#]\\pierwsze.jpg"));
    EXPECT_EQ(data.GetPictureFile(10), QStringLiteral("drugie.jpg"));
    EXPECT_EQ(data.LastId, 10);
}

TEST_F(GedcomConversion, PictureExtensions)
{
    // the extension is what follows the last dot after the last slash, in any letter case
    struct Case {
        const char16_t *file;
        bool picture;
    };
    const Case cases[] = {
        {u"a.JPG", true},          {u"b.Jpeg", true},        {u"c.bmp", true},        {u"d.gif", true},
        {u"e.tiff", false},        {u"f.jpg.txt", false},    {u"g\\h.png", true},     {u"dir.png\\plik", false},
        {u"dir.png/plik", false},  {u"bez_kropki", false},   {u".png", true},         {u"x.g\u0131f", true},
        {u"x.jpg/", false},
    };
    QByteArray text;
    // One person per case, in the order of the cases, so that one index serves for both in the
    // loop below.
    for (size_t i = 0; i < std::size(cases); ++i)
        text += "0 @I" + QByteArray::number(qsizetype(i)) + "@ INDI\n1 OBJE\n2 FILE "
                + QString::fromUtf16(cases[i].file).toUtf8() + "\n";
    KW_Baza &data = Load(text);
    ASSERT_EQ(data.Persons.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(QString::fromUtf16(cases[i].file).toStdString());
        const KW_Osoba &person = data.Persons[i];
        // The picture takes the id right after its person's, so the expected value is relative to
        // the person; -1 means no default picture.
        EXPECT_EQ(person.DefaultPictureId, cases[i].picture ? person.Id + 1 : -1);
    }
}

// The three INDI records take ids 1 to 3, so the first family is 4 and its picture 5. A child
// reference without a person is dropped: @I9@ leaves no gap, and the list holds 2 and 1 in the
// order of the CHIL lines.
TEST_F(GedcomConversion, Families)
{
    KW_Baza &data = Load("0 @I1@ INDI\n0 @I2@ INDI\n0 @I1@ INDI\n1 NAME Drugi /Tego Samego/\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I9@\n1 CHIL @I1@\n1 ENGA\n2 DATE 1939\n"
                         "1 OBJE\n2 FILE slub.gif\n"
                         "0 @F2@ FAM\n1 WIFE @I9@\n1 MARR\n1 DIV\n2 DATE 1950\n");
    ASSERT_EQ(data.Families.size(), 2u);
    const KW_Rodzina &first = data.Families[0];
    EXPECT_EQ(first.Id, 4);
    EXPECT_EQ(first.HusbandId, 1); // the first of two persons with one cross-reference id
    EXPECT_EQ(first.WifeId, -1);
    EXPECT_EQ(first.ChildIds, (std::vector<int>{2, 1}));
    // An engagement alone does not count as a marriage: ENGA leaves the name empty and the type 0,
    // while MARR in the second family gives the name even without a date.
    EXPECT_EQ(first.MarriageName, QString());
    EXPECT_EQ(first.FamilyType, 0);
    EXPECT_EQ(first.DefaultPictureId, 5);
    EXPECT_EQ(data.Persons[0].SpouseFamilyIds, std::vector<int>{4});
    // The second @I1@ is still a person of its own, with id 3, but the family's reference went to
    // the first.
    EXPECT_TRUE(data.Persons[2].SpouseFamilyIds.empty());
    const KW_Rodzina &second = data.Families[1];
    EXPECT_EQ(second.MarriageName, QStringLiteral("Ślub"));
    EXPECT_EQ(second.EndType, 2);
    EXPECT_EQ(second.EndDate.Format(), QStringLiteral("1950\u00A0r."));
}

// Qualifiers written with a dot, and extra blanks, as public files have them: each person of the
// file is named after the date it holds.
TEST_F(GedcomConversion, HandWrittenDateQualifiersKeepTheirDate)
{
    // A no-break space stands before the "r."; an ordinary blank would compare unequal to what
    // Format returns.
    const QString suffix = QStringLiteral("\u00A0r.");
    const QString about = QStringLiteral("około 12-1473") + suffix;
    const QString aboutJune = QStringLiteral("około 06-1890") + suffix;
    const QString about1890 = QStringLiteral("około 1890") + suffix;
    const QString june5 = QStringLiteral("05-cze-1890") + suffix;
    // Keyed by given name, so the order of the persons in the file does not matter.
    const std::map<QString, QString> shown = {
        {"D0", about},
        {"D1", about},
        {"D2", aboutJune},
        {"D3", aboutJune},
        {"D4", QStringLiteral("przed 05-sie-1103") + suffix},
        {"D5", QStringLiteral("przed 05-sie-1903") + suffix},
        {"D6", QStringLiteral("przed 15-sie-1903") + suffix},
        {"D7", about1890},
        {"D8", about1890},
        {"D9", about1890},
        {"D10", about1890},
        {"D11", about1890},
        {"D12", QStringLiteral("po 1890") + suffix},
        {"D13", QStringLiteral("od 1890") + suffix + QStringLiteral(" do 1900") + suffix},
        {"D14", QStringLiteral("06-1890") + suffix},
        {"D15", june5},
        {"D16", june5},
    };
    ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, GedcomFixture("date_forms.ged"), true));
    ASSERT_EQ(gGenealogyData->Persons.size(), shown.size());
    for (const KW_Osoba &person : gGenealogyData->Persons) {
        SCOPED_TRACE(person.Surname.toStdString());
        const auto wanted = shown.find(person.GivenNames);
        // Stops before the iterator is dereferenced if the file holds a given name that the map
        // lacks.
        ASSERT_NE(wanted, shown.end());
        EXPECT_EQ(person.BirthDate.Format(), wanted->second);
    }
}

// Years below 1000 written without leading zeros, in every date form: shown, put into the
// record window's text and sorted as the dates they are.
TEST_F(GedcomConversion, EarlyYearsWithoutLeadingZeros)
{
    const QString r = QStringLiteral("\u00A0r.");
    struct Expected {
        const char *givenNames;
        QString birth;
        QString death;
    };
    // Must stay in the order of the persons in the file, as the loop pairs the two by index.
    const Expected expected[] = {
        {"Siemowit", QStringLiteral("około 860") + r, QStringLiteral("12-cze-912") + r},
        {"Leszek", QStringLiteral("03-899") + r, QStringLiteral("po 950") + r},
        {"Siemomysł", QStringLiteral("od 900") + r + QStringLiteral(" do 915") + r,
         QStringLiteral("od 955") + r + QStringLiteral(" do 963") + r},
        {"Czcibor", QStringLiteral("945") + r, QStringLiteral("01-cze-972") + r},
    };
    ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, GedcomFixture("early_years.ged"), true));
    KW_Baza &data = *gGenealogyData;
    ASSERT_EQ(data.Persons.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const KW_Osoba &person = data.Persons[i];
        SCOPED_TRACE(expected[i].givenNames);
        EXPECT_EQ(person.GivenNames, QString::fromUtf8(expected[i].givenNames));
        EXPECT_EQ(person.BirthDate.Format(), expected[i].birth);
        EXPECT_EQ(person.DeathDate.Format(), expected[i].death);
        // the linked person's text as the record window stores it
        const QString name = GetPersonDisplayName(person, 4);
        // The calls build one text from the inside out: the birth line is added to the name, and
        // the death line to that result.
        EXPECT_EQ(FormatDeathLine(person, FormatBirthLine(person, name, QStringLiteral(" "), QStringLiteral("ur. ")),
                                  QStringLiteral(" "), QStringLiteral("zm. ")),
                  name + QStringLiteral(" ur. ") + expected[i].birth + QStringLiteral(" zm. ") + expected[i].death);
    }
    const auto givenNames = [&] {
        QStringList names;
        for (const KW_Osoba &person : data.Persons)
            names << person.GivenNames;
        return names;
    };
    // Column 3 sorts by birth and column 4 by death; false puts the latest first. The births come
    // out as 945, 900, 899 and 860.
    SortPersons(data, 3, false);
    EXPECT_EQ(givenNames(), (QStringList{"Czcibor", QStringLiteral("Siemomysł"), "Leszek", "Siemowit"}));
    SortPersons(data, 4, false);
    EXPECT_EQ(givenNames(), (QStringList{"Czcibor", QStringLiteral("Siemomysł"), "Leszek", "Siemowit"}));
    // among later dates
    KW_Baza &later = Load("0 @I1@ INDI\n1 NAME Jan /Nowy/\n1 BIRT\n2 DATE 1 JAN 1000\n"
                          "0 @I2@ INDI\n1 NAME Jan /Stary/\n1 BIRT\n2 DATE 999\n"
                          "0 @I3@ INDI\n1 NAME Jan /Bez daty/\n"
                          "0 @I4@ INDI\n1 NAME Jan /Dawny/\n1 BIRT\n2 DATE BEF 5 MAY 99\n");
    // later and data are the same global object, now holding the new file. Ascending order puts
    // the person without a date first, then 99, 999 and 1000; compared as text, 1000 would come
    // before 99.
    SortPersons(later, 3, true);
    EXPECT_EQ(later.Persons[0].Surname, QStringLiteral("Bez daty"));
    EXPECT_EQ(later.Persons[1].Surname, QStringLiteral("Dawny"));
    EXPECT_EQ(later.Persons[1].BirthDate.Format(), QStringLiteral("przed 05-maj-99") + r);
    EXPECT_EQ(later.Persons[2].Surname, QStringLiteral("Stary"));
    EXPECT_EQ(later.Persons[3].Surname, QStringLiteral("Nowy"));
}

// The extension decides, in any letter case: .ged goes to the GEDCOM reader, while the other names
// here, the one without an extension included, go to the XML reader.
TEST_F(GedcomConversion, LoadGenealogyFileChoosesTheReader)
{
    const QByteArray gedcom = "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n0 TRLR\n";
    QFile kw8(Fixture("basic.kw8"));
    ASSERT_TRUE(kw8.open(QIODevice::ReadOnly));
    const QByteArray xml = kw8.readAll();
    struct Case {
        const char *name;
        bool gedcom;
    };
    const Case cases[] = {{"a.ged", true}, {"b.GED", true}, {"c.Ged", true}, {"d.kw", false}, {"e.kw8", false}, {"bez", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QString::fromLatin1(c.name), c.gedcom ? gedcom : xml);
        EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, path, true));
        EXPECT_EQ(gGenealogyData->LoadedFileName, path);
        ASSERT_FALSE(gGenealogyData->Persons.empty());
        // SourceId holds the GEDCOM cross-reference id, so whether it is empty tells which reader
        // filled the person.
        EXPECT_EQ(gGenealogyData->Persons[0].SourceId.isEmpty(), !c.gedcom);
        // and the other reader refuses it
        const QString swapped = Write(QString::fromLatin1(c.name), c.gedcom ? xml : gedcom);
        // swapped is the path that was just loaded; with its name still set, the load would return
        // true without reading the exchanged content.
        gGenealogyData->LoadedFileName.clear();
        EXPECT_FALSE(LoadGenealogyFile(*gGenealogyData, swapped, true));
    }
}

TEST_F(GedcomConversion, SecondLoadOfTheSameNameReadsNothing)
{
    const QString path = Write(QStringLiteral("drzewo.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n0 TRLR\n");
    ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, path, true));
    Write(QStringLiteral("drzewo.ged"), "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 TRLR\n");
    // The file now has two persons, but its name is the one already loaded: the call reports
    // success and the single person of the first reading stays.
    EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, path, true));
    EXPECT_EQ(gGenealogyData->Persons.size(), 1u);
    // a name in other letters is another file here
    const QString upper = Write(QStringLiteral("DRZEWO.ged"), "0 HEAD\n0 @I1@ INDI\n0 @I2@ INDI\n0 @I3@ INDI\n0 TRLR\n");
    EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, upper, true));
    EXPECT_EQ(gGenealogyData->Persons.size(), 3u);
}

TEST_F(GedcomConversion, FailedLoadsAreNoLoads)
{
    const QString html = Write(QStringLiteral("strona.ged"), "<html><body>Nie znaleziono</body></html>\n");
    const QString empty = Write(QStringLiteral("pusty.ged"), "");
    const QString unreadable = Write(QStringLiteral("zamkniety.ged"), "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    QFile::setPermissions(unreadable, QFileDevice::Permissions());
    QDir(dir.path()).mkdir(QStringLiteral("katalog.ged"));
    const QString folder = dir.filePath(QStringLiteral("katalog.ged"));
    const QString good = Write(QStringLiteral("dobry.ged"), "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    // Permissions do not keep root from opening the file, so trying it out tells whether this case
    // can fail here at all.
    const bool root = QFile(unreadable).open(QIODevice::ReadOnly);
    for (const QString &path : {html, empty, unreadable, folder, dir.filePath(QStringLiteral("brak.ged"))}) {
        if (path == unreadable && root)
            continue; // root reads every file
        SCOPED_TRACE(path.toStdString());
        // A good load before each failing one sets a person and a file name; only then do the
        // checks for emptiness show that the failure cleared them.
        ASSERT_TRUE(LoadGenealogyFile(*gGenealogyData, good, true));
        EXPECT_FALSE(LoadGenealogyFile(*gGenealogyData, path, true));
        EXPECT_TRUE(gGenealogyData->LoadedFileName.isEmpty());
        EXPECT_TRUE(gGenealogyData->Persons.empty());
        // asked again, it is read again
        Write(QStringLiteral("naprawiony.ged"), "0 HEAD\n0 TRLR\n");
        // Must fail as well: had the first failure left its name as loaded, this call would return
        // true.
        EXPECT_FALSE(LoadGenealogyFile(*gGenealogyData, path, true));
    }
    // a failed file mended meanwhile loads on the next request
    ASSERT_FALSE(LoadGenealogyFile(*gGenealogyData, empty, true));
    // Rewrites the file behind empty, now with one person. The next load reads it because the
    // failed one left no name behind.
    Write(QStringLiteral("pusty.ged"), "0 HEAD\n0 @I1@ INDI\n0 TRLR\n");
    EXPECT_TRUE(LoadGenealogyFile(*gGenealogyData, empty, true));
    EXPECT_EQ(gGenealogyData->Persons.size(), 1u);
}

} // namespace
