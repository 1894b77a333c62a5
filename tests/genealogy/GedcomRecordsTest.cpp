// The GEDCOM reader's passes: which tags fill which fields of persons, families, sources and
// pictures, and what becomes of damaged records.
#include "GenealogyFixture.h"

#include "genealogy/_gedcom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The cases share the global gGedcom, which the base fixture resets before each test. A test feeds
// GEDCOM text through Read and then inspects the lists that Parse filled.
class GedcomRecords : public GenealogyTest {
protected:
    // Reads the text as a file's lines (LF line ends) and runs the passes.
    void Read(const char *text)
    {
        // Several tests call Read repeatedly, once per table row. The list sizes they assert
        // afterwards hold only if nothing of the previous text is left.
        gGedcom->Clear();
        // No header in these texts names a character set, yet Polish letters are expected back
        // intact, so the loader has to take such bytes as UTF-8.
        gGedcom->LoadFromBytes(QByteArray(text));
        gGedcom->Parse();
    }
    // The reference points into the global list, so fetch it again after each Read rather than
    // keeping it across one.
    const TGedcomOsoba &Person(size_t index = 0) { return gGedcom->Persons.at(index); }
    const TGedcomFam &Family(size_t index = 0) { return gGedcom->Families.at(index); }
};

// Each row is put below a single INDI record and checked three times: after the parse, after a
// second split of a copy, and after conversion to the program's own data.
TEST_F(GedcomRecords, NameSplit)
{
    struct Case {
        const char *record;
        const char *given;
        const char *surname;
        const char *maiden;
    };
    // In an untyped NAME the text before the slashes is the given name, the text between them the
    // surname, and the maiden name falls back to the surname. GIVN and SURN override the slash
    // form. A second NAME of TYPE MAIDEN or 3 sets only the maiden name: its SURN if there is one,
    // otherwise the whole name without slashes, so "Anna /Nowak/" gives "Anna Nowak".
    const Case cases[] = {
        {"1 NAME Jan /Kowalski/\n", "Jan", "Kowalski", "Kowalski"},
        {"1 NAME Jan /Kowalski/\n2 GIVN Janek\n2 SURN Kowal\n", "Janek", "Kowal", "Kowal"},
        {"1 NAME Jan /Kowalski\n", "Jan", "Kowalski", "Kowalski"},
        {"1 NAME Andrew W. /Willis/ Jr.\n", "Andrew W.", "Willis", "Willis"},
        {"1 NAME Anna /Kowalska/\n1 NAME Anna /Nowak/\n2 TYPE MAIDEN\n", "Anna", "Kowalska", "Anna Nowak"},
        {"1 NAME Anna /Kowalska/\n1 NAME Anna /Nowak/\n2 TYPE MAIDEN\n2 SURN Nowak\n", "Anna", "Kowalska", "Nowak"},
        {"1 NAME Anna /Kowalska/\n1 NAME Anna /Nowak/\n2 TYPE 3\n", "Anna", "Kowalska", "Anna Nowak"},
        // "birth" in small letters counts as untyped, "maiden" in small letters as neither
        {"1 NAME Ewa /Lis/\n2 TYPE birth\n", "Ewa", "Lis", "Lis"},
        {"1 NAME Ewa /Lis/\n1 NAME Ewa /Nowak/\n2 TYPE maiden\n2 GIVN Ela\n2 SURN Nowak\n", "Ewa", "Lis", "Lis"},
        {"1 NAME /Lis/\n2 MIDDLE Maria\n", " Maria", "", ""},
        // the name lines give no name: the first NAME of the record does, its surname between
        // the slashes or its last word
        {"1 NAME Jan\n", "", "Jan", "Jan"},
        {"1 NAME John Smith\n", "John", "Smith", "Smith"},
        {"1 NAME  Jan   Maria  Kowalski \n", "Jan Maria", "Kowalski", "Kowalski"},
        {"1 NAME Jan /Kowalski/\n2 TYPE Birth Name\n2 GIVN Janek\n", "Jan", "Kowalski", "Kowalski"},
        {"1 NAME Joseph /de Allen/\n2 TYPE aka\n1 NAME Immigrant Name\n", "Joseph", "de Allen", "de Allen"},
        {"1 NAME Joseph /de Allen/\n1 NAME Immigrant Name\n", "Joseph", "de Allen", "de Allen"},
        {"1 NAME Anna /Nowak/\n2 TYPE MAIDEN\n", "Anna", "Nowak", "Anna Nowak"},
        {"1 NAME Ewa Maria Zając\n2 TYPE married\n", "Ewa Maria", "Zając", "Zając"},
        // where the name lines give a name it stays, whatever the other NAME lines hold
        {"1 NAME Jan /Kowalski/\n1 NAME Janek /Kowal/\n2 TYPE aka\n", "Jan", "Kowalski", "Kowalski"},
        {"1 NAME Ewa /Lis/\n2 TYPE married\n1 NAME Ewa /Nowak/\n", "Ewa", "Nowak", "Nowak"},
        {"1 NAME Immigrant Name\n2 SURN Allen\n", "", "Allen", "Allen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        // The joined QByteArray is a temporary that lives to the end of this statement, so the
        // pointer stays valid while Read copies the text.
        Read(("0 HEAD\n0 @I1@ INDI\n" + QByteArray(c.record) + "0 TRLR\n").constData());
        // Must be an ASSERT: Person() below needs an entry at index 0. A failure here ends the
        // whole test, so later rows do not run.
        ASSERT_EQ(gGedcom->Persons.size(), 1u);
        EXPECT_EQ(Person().GivenNames, QString::fromUtf8(c.given));
        EXPECT_EQ(Person().Surname, QString::fromUtf8(c.surname));
        EXPECT_EQ(Person().MaidenName, QString::fromUtf8(c.maiden));
        // the conversion splits its copy again: nothing changes
        TGedcomOsoba copy = Person();
        // Splitting must be repeatable, because conversion does it once more on data that Parse
        // has already split.
        copy.SplitName(gGedcom->FromAgelongTree);
        EXPECT_EQ(copy.Surname, Person().Surname);
        EXPECT_EQ(copy.MaidenName, Person().MaidenName);
        // Conversion takes what the last Read left in gGedcom, so it has to follow it. One person
        // on every row also shows that the results do not pile up from row to row.
        ASSERT_TRUE(gGenealogyData->ConvertParsedGedcom());
        ASSERT_EQ(gGenealogyData->Persons.size(), 1u);
        EXPECT_EQ(gGenealogyData->Persons[0].Surname, QString::fromUtf8(c.surname));
        // Trimmed because joining a middle name to an empty given name leaves a leading blank: the
        // parser holds " Maria", the converted person "Maria".
        EXPECT_EQ(gGenealogyData->Persons[0].GivenNames, QString::fromUtf8(c.given).trimmed());
    }
    Read("0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n0 TRLR\n");
    // The full name keeps its slashes; only the split fields lose them.
    EXPECT_EQ(Person().Name, QStringLiteral("Jan /Kowalski/"));
}

// A HEAD whose SOUR is AgelongTree turns the usual priority round: the slash form beats GIVN and
// SURN, and a name in parentheses inside the slashes becomes the maiden name.
TEST_F(GedcomRecords, AgelongTreeNames)
{
    Read("0 HEAD\n1 SOUR AgelongTree\n"
         "0 @I1@ INDI\n1 NAME Anna /Kowalska (Nowak)/\n2 GIVN Ania\n2 SURN Kowal\n"
         "0 @I2@ INDI\n1 NAME Jan\n2 GIVN Jan\n2 SURN Lis\n"
         "0 @I3@ INDI\n1 NAME Ewa /Zając/\n"
         "0 @I4@ INDI\n1 NAME //\n2 GIVN Ola\n2 SURN Wrona\n0 TRLR\n");
    ASSERT_TRUE(gGedcom->FromAgelongTree);
    ASSERT_EQ(gGedcom->Persons.size(), 4u);
    // GIVN Ania and SURN Kowal lose to "Anna /Kowalska (Nowak)/".
    EXPECT_EQ(Person(0).GivenNames, QStringLiteral("Anna"));
    EXPECT_EQ(Person(0).Surname, QStringLiteral("Kowalska"));
    EXPECT_EQ(Person(0).MaidenName, QStringLiteral("Nowak"));
    // without the slash form the name lines stay
    EXPECT_EQ(Person(1).GivenNames, QStringLiteral("Jan"));
    EXPECT_EQ(Person(1).Surname, QStringLiteral("Lis"));
    EXPECT_EQ(Person(2).Surname, QStringLiteral("Zając"));
    // Without parentheses the maiden name stays empty here, whereas an ordinary file would repeat
    // the surname.
    EXPECT_EQ(Person(2).MaidenName, QString());
    // Empty slashes supply no name, so SURN is used as it is for the person without slashes.
    EXPECT_EQ(Person(3).Surname, QStringLiteral("Wrona"));
    // the next file is no AgelongTree file
    Read("0 HEAD\n0 @I1@ INDI\n1 NAME Anna /Kowalska (Nowak)/\n0 TRLR\n");
    // The flag belongs to one file and must not outlive Clear and the next load. The same NAME
    // line now keeps "(Nowak)" as part of the surname.
    EXPECT_FALSE(gGedcom->FromAgelongTree);
    EXPECT_EQ(Person().Surname, QStringLiteral("Kowalska (Nowak)"));
}

TEST_F(GedcomRecords, PersonEventsAndCitations)
{
    // One record mixes events, citations at two depths and continued texts, so that a value filed
    // under the wrong parent shows up in a neighbouring field.
    Read("0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 SEX M\n"
         "1 BIRT\n2 DATE 5 MAR 1918\n2 PLAC Kraków\n2 SOUR @S1@\n3 PAGE s. 4\n3 QUAY 3\n"
         "3 DATA\n4 DATE 1 JAN 1990\n4 TEXT Wypis\n5 CONT druga\n5 CONC  linia\n"
         "2 NOTE urodzony\n3 CONT w domu\n"
         "1 OCCU rolnik\n2 SOUR @S2@\n3 QUAY x\n"
         "1 CHR\n2 DATE ABT 1918\n2 _GODP Anna\n2 SOUR @S3@\n3 EVEN Chrzest w parafii\n"
         "1 DEAT\n2 PLAC Łódź\n2 CAUS tyfus\n2 SOUR @S5@\n3 DATA\n4 DATE 1 JAN 1990\n"
         "1 EVEN\n2 TYPE Chrzest\n2 DATE 1 MAY 1918\n"
         "1 CENS\n2 DATE 1921\n2 PLAC Kielce\n"
         "1 SOUR @S4@\n2 DATE 2 FEB 1950\n2 PAGE 7\n"
         "1 RESI\n2 ADDR ul. Długa 1\n2 PLAC Gniezno\n2 POST 62-200\n"
         "1 ADOPT\n2 FAMC @F9@\n"
         "1 OBJE\n2 FILE C:\\Zdjecia\\jan.jpg\n3 FORM jpg\n2 TITL Portret\n"
         "1 NOTE Zapiski\n2 CONC  dalsze\n0 TRLR\n");
    ASSERT_EQ(gGedcom->Persons.size(), 1u);
    const TGedcomOsoba &jan = Person();
    EXPECT_EQ(jan.Sex, QStringLiteral("M"));
    // Dates are held as display text, not as GEDCOM text: the day is padded and MAR becomes 03.
    EXPECT_EQ(jan.BirthDate, QStringLiteral("05-03-1918"));
    EXPECT_EQ(jan.BirthPlace, QStringLiteral("Kraków"));
    // CONT starts a new line with CR LF, whatever line ends the file has; CONC joins without
    // adding anything.
    EXPECT_EQ(jan.BirthNote, QStringLiteral("urodzony\r\nw domu"));
    EXPECT_EQ(jan.BaptismDate, GedcomDateToText(QStringLiteral("ABT 1918")));
    EXPECT_EQ(jan.Godparents, QStringLiteral("Anna"));
    // The DEAT line alone marks the person as dead; no date is needed.
    EXPECT_TRUE(jan.Deceased);
    // the citation's date below the death is no date of the death
    EXPECT_EQ(jan.DeathDate, QString());
    EXPECT_EQ(jan.DeathPlace, QStringLiteral("Łódź"));
    EXPECT_EQ(jan.DeathCause, QStringLiteral("tyfus"));
    EXPECT_EQ(jan.Occupation, QStringLiteral("rolnik"));
    EXPECT_EQ(jan.Residence.AddressLine, QStringLiteral("ul. Długa 1"));
    EXPECT_EQ(jan.Residence.City, QStringLiteral("Gniezno"));
    EXPECT_EQ(jan.Residence.PostalCode, QStringLiteral("62-200"));
    EXPECT_EQ(jan.AdoptionFamily, QStringLiteral("@F9@"));
    EXPECT_EQ(jan.Note, QStringLiteral("Zapiski dalsze")); // a CONC value keeps its leading blank
    ASSERT_EQ(jan.Multimedia.size(), 1u);
    // a FORM below FILE counts; a Windows path stays as written
    EXPECT_EQ(jan.Multimedia[0].Form, QStringLiteral("jpg"));
    EXPECT_EQ(jan.Multimedia[0].File, QStringLiteral("C:\\Zdjecia\\jan.jpg"));
    EXPECT_EQ(jan.Multimedia[0].Title, QStringLiteral("Portret"));

    // Citations are gathered in file order, whichever tag they stand under: birth @S1@, occupation
    // @S2@, baptism @S3@, death @S5@ and last the person's own @S4@.
    ASSERT_EQ(jan.Citations.size(), 5u);
    const TGedcomOdwolanie &birth = jan.Citations[0];
    EXPECT_EQ(birth.SourceXref, QStringLiteral("@S1@"));
    EXPECT_EQ(birth.Event, QStringLiteral("dot. urodzenia"));
    EXPECT_EQ(birth.Page, QStringLiteral("s. 4"));
    EXPECT_EQ(birth.Quality, 3);
    // The citation's date is the DATE below DATA, two levels under its SOUR line, and is turned
    // into display text like other dates.
    EXPECT_EQ(birth.Date, QStringLiteral("01-01-1990"));
    EXPECT_EQ(birth.Text, QStringLiteral("Wypis\r\ndruga linia"));
    EXPECT_EQ(jan.Citations[1].Event, QString()); // below OCCU: no label
    EXPECT_EQ(jan.Citations[1].Quality, 0);       // QUAY x
    // The citation's own EVEN text serves as its label.
    EXPECT_EQ(jan.Citations[2].Event, QStringLiteral("Chrzest w parafii"));
    EXPECT_EQ(jan.Citations[3].Event, QStringLiteral("dot. zgonu"));
    EXPECT_EQ(jan.Citations[3].Date, QStringLiteral("01-01-1990"));
    // a level-1 citation: a DATE at its own level + 1 is not its date
    EXPECT_EQ(jan.Citations[4].Date, QString());
    EXPECT_EQ(jan.Citations[4].Page, QStringLiteral("7"));
    EXPECT_EQ(jan.Citations[4].Event, QString());

    // Only EVEN and CENS land in the event list. The birth, baptism, death, occupation, residence
    // and adoption go to fields of their own.
    ASSERT_EQ(jan.Events.size(), 2u);
    // TYPE names the event. CENS has no TYPE here and takes its name from the event table.
    EXPECT_EQ(jan.Events[0].Name, QStringLiteral("Chrzest"));
    EXPECT_EQ(jan.Events[0].Tag, QStringLiteral("EVEN"));
    EXPECT_EQ(jan.Events[1].Name, QStringLiteral("Spis ludności"));
    EXPECT_EQ(jan.Events[1].Date, QStringLiteral("1921"));
    EXPECT_EQ(jan.Events[1].Place, QStringLiteral("Kielce"));
}

TEST_F(GedcomRecords, EventTable)
{
    // Nothing has been read at this point, so the tables must be filled by the start-up reset
    // alone.
    ASSERT_EQ(gGedcom->EventTags.Items.size(), 19u);
    EXPECT_EQ(gGedcom->EventName(u"EVEN"), QStringLiteral("Zadarzenie"));
    EXPECT_EQ(gGedcom->EventName(u"MARL"), QStringLiteral("MARR LICENSE"));
    EXPECT_EQ(gGedcom->EventName(u"MARS"), QStringLiteral("Intercyza"));
    // BIRT fills the person's birth fields and must not count as a general event too.
    EXPECT_FALSE(gGedcom->IsEventTag(u"BIRT"));
    EXPECT_EQ(gGedcom->CitationLabels.size(), 9);
}

TEST_F(GedcomRecords, Families)
{
    Read("0 HEAD\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I5@\n1 CHIL @I3@\n1 CHIL @I4@\n"
         "1 MARR\n2 DATE 3 JUN 1940\n2 PLAC Poznań\n2 SOUR @S1@\n"
         "1 DIV\n2 DATE 1950\n2 PLAC Gniezno\n"
         "0 @F2@ FAM\n1 MARR\n1 DIV\n2 DATE 1950\n1 ANUL\n2 DATE 1951\n2 PLAC Rzym\n"
         "0 @F3@ FAM\n1 ENGA\n2 DATE 1939\n1 MARB\n2 DATE 1938\n0 TRLR\n");
    ASSERT_EQ(gGedcom->Families.size(), 3u);
    const TGedcomFam &first = Family(0);
    EXPECT_EQ(first.Husband, QStringLiteral("@I1@"));
    EXPECT_EQ(first.Wife, QStringLiteral("@I2@"));
    // Children keep the order of their CHIL lines, @I5@ first, and are not sorted by reference.
    EXPECT_EQ(first.Children, (std::vector<QString>{"@I5@", "@I3@", "@I4@"}));
    EXPECT_EQ(first.Married, 1);
    EXPECT_EQ(first.MarriageDate, QStringLiteral("03-06-1940"));
    // EndType is 2 after a DIV and 1 after an ANUL.
    EXPECT_EQ(first.EndType, 2);
    EXPECT_EQ(first.EndPlace, QStringLiteral("Gniezno"));
    ASSERT_EQ(first.Citations.size(), 1u);
    EXPECT_EQ(first.Citations[0].Event, QStringLiteral("dot. małżeństwa"));
    // This family has a DIV of 1950 followed by an ANUL of 1951; the annulment supplies the type,
    // the date and the place.
    EXPECT_EQ(Family(1).EndType, 1);
    EXPECT_EQ(Family(1).EndDate, QStringLiteral("1951"));
    EXPECT_EQ(Family(1).EndPlace, QStringLiteral("Rzym"));
    // An engagement sets its own flag and leaves Married at 0. Of the two tags in this family only
    // MARB becomes an event.
    EXPECT_EQ(Family(2).Married, 0);
    EXPECT_EQ(Family(2).Engaged, 1);
    ASSERT_EQ(Family(2).Events.size(), 1u);
    EXPECT_EQ(Family(2).Events[0].Name, QStringLiteral("Zapowiedzi"));
    EXPECT_EQ(first.FirstLine, 2);
    EXPECT_EQ(first.LastLine, 13);
}

TEST_F(GedcomRecords, SourcesAndPictures)
{
    // The call number sits below REPO and the medium below CALN, so both have to be found at
    // deeper levels than the title.
    Read("0 HEAD\n0 @S1@ SOUR\n1 TITL Księga\n1 AUTH Parafia\n1 REPO @R1@\n2 CALN 12/3\n3 MEDI book\n"
         "1 TEXT pierwsza\n2 CONT druga\n2 CONC  trzecia\n1 PUBL 1900\n2 CONC nie tekst\n"
         "0 @P1@ Picture\n1 PATH a.jpg\n1 NAME Pierwsze\n1 DESCRIPTION Opis\n"
         "0 @P1@ Picture\n1 PATH b.jpg\n0 TRLR\n");
    ASSERT_EQ(gGedcom->Sources.size(), 1u);
    const TGedcomSource &source = gGedcom->Sources[0];
    EXPECT_EQ(source.Title, QStringLiteral("Księga"));
    EXPECT_EQ(source.CallNumber, QStringLiteral("12/3"));
    EXPECT_EQ(source.Medium, QStringLiteral("book"));
    EXPECT_EQ(source.Text, QStringLiteral("pierwsza\r\ndruga trzecia"));
    // The CONC below PUBL is dropped: it extends neither the publication nor the TEXT read before
    // it.
    EXPECT_EQ(source.Publication, QStringLiteral("1900"));
    // Both records with the reference @P1@ are kept, but a search returns the first, hence a.jpg
    // below.
    ASSERT_EQ(gGedcom->Pictures.size(), 2u);
    ASSERT_NE(gGedcom->FindPicture(QStringLiteral("@P1@")), nullptr);
    EXPECT_EQ(gGedcom->FindPicture(QStringLiteral("@P1@"))->Path, QStringLiteral("a.jpg"));
    EXPECT_EQ(gGedcom->FindPicture(QStringLiteral("@P1@"))->Description, QStringLiteral("Opis"));
    EXPECT_EQ(gGedcom->FindPicture(QStringLiteral("@P2@")), nullptr);
}

// Relative picture paths are resolved against the folder of the GEDCOM file, so this test needs
// real files and LoadFromFile instead of Read.
TEST_F(GedcomRecords, RelativeFileFoundBesideTheGedcomFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Foto"));
    QFile picture(dir.filePath(QStringLiteral("Foto/Anna.JPG")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("x");
    // Closing writes the buffered byte out and releases the file before the reader looks for it.
    picture.close();
    const QString path = dir.filePath(QStringLiteral("drzewo.ged"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n0 @I1@ INDI\n1 OBJE\n2 FILE Foto/Anna.JPG\n1 OBJE\n2 FILE foto\\anna.jpg\n"
               "1 OBJE\n2 FILE brak/nic.jpg\n0 TRLR\n");
    // The buffered text reaches the disk only with this close; loading earlier could see an empty
    // file.
    file.close();
    gGedcom->Clear();
    ASSERT_TRUE(gGedcom->LoadFromFile(path));
    gGedcom->Parse();
    ASSERT_EQ(Person().Multimedia.size(), 3u);
    // A reference that is found is replaced by the full path, spelled as on disk.
    EXPECT_EQ(Person().Multimedia[0].File, picture.fileName());
    // written on Windows: another letter case, backslashes
    EXPECT_EQ(Person().Multimedia[1].File, picture.fileName());
    // No such file exists, so the reference stays as written.
    EXPECT_EQ(Person().Multimedia[2].File, QStringLiteral("brak/nic.jpg"));
}

// A line without a level number is skipped and the rest of its record still read; the record is
// reported once, by name and line.
TEST_F(GedcomRecords, DamagedRecordsAreKeptAndReported)
{
    // a note wrapped without CONT, then a file that ends without its trailer
    Read("0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Kowalski/\n1 NOTE pierwsza część\nciąg dalszy notatki\n1 SEX M\n"
         "0 @F1@ FAM\n1 HUSB @I1@\nzawinięta linia\n"
         "0 @I2@ INDI\n1 NAME Ewa /Nowak/\n1 BIRT\n2 DATE 1900\n2 SOUR @S1@");
    ASSERT_EQ(gGedcom->Persons.size(), 2u);
    EXPECT_EQ(Person(0).Note, QStringLiteral("pierwsza część"));
    EXPECT_EQ(Person(0).Sex, QStringLiteral("M"));
    EXPECT_EQ(Person(1).BirthDate, QStringLiteral("1900"));
    ASSERT_EQ(Person(1).Citations.size(), 1u);
    ASSERT_EQ(gGedcom->Families.size(), 1u);
    EXPECT_EQ(Family().Husband, QStringLiteral("@I1@"));
    EXPECT_EQ(gGedcom->Errors, (QStringList{"Error GEDCOM! Jan /Kowalski/ line: 2",
                                            "Error GEDCOM! Ewa /Nowak/ line: 10", "Error GEDCOM!  line: 7"}));
}

TEST_F(GedcomRecords, OddLevels)
{
    struct Case {
        const char *line;
        const char *place; // the birth's PLAC, which comes after the line
        bool reported;
    };
    // Levels 99 and 100 pass as deeper lines, so the PLAC still belongs to BIRT. After -1 or 01
    // the birth is over and the PLAC is lost without a report, though SEX is still read. "x" and
    // 2147483648, one more than a 32-bit int can hold, are no levels: the line is skipped and
    // reported.
    const Case cases[] = {
        {"99 NOTE x", "Kraków", false},
        {"100 NOTE x", "Kraków", false},
        {"-1 NOTE x", "", false},
        {"01 NOTE x", "", false},
        {"x NOTE x", "Kraków", true},
        {"2147483648 NOTE x", "Kraków", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Read(("0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n1 BIRT\n" + QByteArray(c.line)
              + "\n2 PLAC Kraków\n1 SEX M\n0 @I2@ INDI\n1 NAME Ewa /Lis/\n0 TRLR\n")
                 .constData());
        ASSERT_EQ(gGedcom->Persons.size(), 2u);
        EXPECT_EQ(Person(0).BirthPlace, QString::fromUtf8(c.place));
        EXPECT_EQ(Person(0).Sex, QStringLiteral("M"));
        // The damage must not spill into the next record.
        EXPECT_EQ(Person(1).Surname, QStringLiteral("Lis"));
        EXPECT_EQ(gGedcom->Errors.size(), c.reported ? 1 : 0);
    }
}

TEST_F(GedcomRecords, ProgressCoversEveryStage)
{
    std::vector<int> stages;
    int lastPosition = -1;
    // The lambda refers to local variables while gGedcom is global, so it must be removed before
    // this test returns.
    gGedcom->OnProgress = [&](int stage, int position, int lineCount) {
        // Repeated calls within one stage count as one entry. The empty check comes first because
        // back() on an empty vector is undefined.
        if (stages.empty() || stages.back() != stage)
            stages.push_back(stage);
        lastPosition = position;
        EXPECT_EQ(lineCount, 4);
    };
    Read("0 HEAD\n0 @I1@ INDI\n1 NAME Jan /Lis/\n0 TRLR\n");
    gGedcom->OnProgress = nullptr;
    // Stages return during one run, so a progress display cannot expect the number only to rise.
    EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 1, 2, 4, 3}));
    EXPECT_EQ(lastPosition, 4);
}

} // namespace
