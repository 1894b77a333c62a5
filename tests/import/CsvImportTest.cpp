// The CSV import into the catalogue, without a window: its checks, its refusals, and the objects
// it builds.
#include "CsvImportFixture.h"

#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/StrictXml.h"
#include "core/Wyszukiwanie.h"
#include "core/XmlSupport.h"
#include "support/PictureFiles.h"
#include "support/TestEnv.h"

#include <QRegularExpression>

using CsvImport::TColumnLink;

namespace {
// The header row that the three-column tests hand to Request beside the file. It has to match the
// file's own first line, because an import whose given columns differ from the header in the file
// is refused.
const QStringList kThree{"Nazwa", "Kraj", "Rok"};
// A link pairs a zero-based column index with an attribute id. Three links are the fewest the
// import accepts, so this is the smallest valid set. The third one sends "Rok" to the Metal
// attribute, so a year such as 1923 ends up stored as the metal; the tests only need three
// distinct attributes.
const std::vector<TColumnLink> kThreeLinks{{0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {2, TestModule::Metal}};

// Adds the result of each comparison as 0 or 1. The tests use it to show that an attribute is
// stored exactly once, since a lookup returning a single value would not reveal a second entry
// with the same id.
int ValuesOf(const TObiektSK &object, int attrId)
{
    int count = 0;
    for (const TDaneAtr &value : object.Values)
        count += value.AttrId == attrId;
    return count;
}
} // namespace

// Each refusal names its real cause: a file that gave no columns, or one whose columns the
// separator did not split, is named as such.
TEST_F(CsvImportTest, PreconditionsInOrder)
{
    // A well-formed file whose header equals kThree, so the module and link cases built on it can
    // fail only for the reason they name.
    const QString file = Write(QStringLiteral("dane.csv"), "Nazwa;Kraj;Rok\nDukat;Polska;1923\n");
    // Builds a request that is valid as to file and header and then overwrites the module code,
    // which lets a case combine a bad module with good or absent links.
    const auto withModule = [&](const QString &code, const std::vector<TColumnLink> &links) {
        CsvImport::TRequest request = Request(file, kThree, links);
        request.ModuleCode = code;
        return request;
    };
    // Read with a semicolon, the tab-separated fixture comes back as one column whose title still
    // contains the tabs. The assertions stop the test here if that changes, because the two tab
    // cases below are built from these columns.
    const QString tabs = TestEnv::fixture(QStringLiteral("csv/unicode_text_tabs.txt"));
    QStringList tabColumns;
    ASSERT_EQ(CsvImport::ReadHeader(tabs, QLatin1Char(';'), tabColumns), CsvImport::THeader::Read);
    ASSERT_EQ(tabColumns, QStringList{QStringLiteral("Nazwa\tKraj\tRok")});
    // This request also has only two links, which alone would earn the message about linking three
    // columns. Expecting the tab message instead shows that the cause in the file is reported
    // before the shortage of links.
    CsvImport::TRequest tabsByCommas = Request(tabs, tabColumns, {{0, 1}, {0, 3}});
    tabsByCommas.Separator = QLatin1Char(',');
    const QString commas = Write(QStringLiteral("przecinki.csv"), "Nazwa,Kraj,Rok\nDukat,Polska,1923\n");
    // With two links this file is refused for having too few columns, while the three-column file
    // with two links is told to link more. The pair keeps those two messages apart.
    const QString two = Write(QStringLiteral("dwie.csv"), "Nazwa;Kraj\nDukat;Polska\n");
    // Several rows break more than one rule, and the expected message shows which check comes
    // first. The missing file also has no columns and no links, yet the answer is that it cannot
    // be opened; the empty module comes with no links, yet the module is named. An empty file
    // without columns is reported as holding no data, not as a header still to be read.
    const struct {
        const char *name;
        CsvImport::TRequest request;
        QString message;
    } cases[] = {
        {"no file name", Request(QString(), {}, {}), QStringLiteral("Wskaż plik z danymi!")},
        {"no such file", Request(Folder.filePath("brak.csv"), {}, {}),
         QStringLiteral("Nie można otworzyć pliku: ") + Folder.filePath("brak.csv")},
        {"a folder is no file", Request(Folder.path(), kThree, kThreeLinks),
         QStringLiteral("Nie można otworzyć pliku: ") + Folder.path()},
        {"no header read", Request(file, {}, {}), QStringLiteral("Wczytaj dane z pliku!")},
        {"no module", withModule(QString(), {}), QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!")},
        {"unknown module", withModule(QStringLiteral("XYZ"), kThreeLinks),
         QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!")},
        {"two columns linked", Request(file, kThree, {{0, 1}, {1, TestModule::Kraj}}),
         QStringLiteral("Połącz przynajmniej 3 kolumny z atrybutami!")},
        {"no header read of an empty file", Request(Write(QStringLiteral("pusty.csv"), ""), {}, {}),
         QStringLiteral("Plik nie zawiera żadnych danych!")},
        {"tabs", Request(tabs, tabColumns, {{0, 1}}), CsvImport::TabsMessage()},
        {"tabs, the other separator", tabsByCommas, CsvImport::TabsMessage()},
        {"commas read with a semicolon", Request(commas, {"Nazwa,Kraj,Rok"}, {{0, 1}}),
         QStringLiteral("Kolumny pliku są rozdzielone znakiem „,”, a wybrany separator to „;”. Wybierz separator „,” "
                        "i wczytaj dane z pliku ponownie.")},
        {"two columns", Request(two, {"Nazwa", "Kraj"}, {{0, 1}, {1, TestModule::Kraj}}),
         QStringLiteral("Plik ma za mało kolumn (2): do importu trzeba połączyć z atrybutami przynajmniej 3 kolumny.")},
    };
    // The cases share one catalogue that is not reset between them, so an object or number left
    // behind by one refusal would also fail the cases after it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, c.request);
        EXPECT_TRUE(result.Refused);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(ObjectCount(), 0);
        // The first object imported into this catalogue gets LastID + 1, that is 100001. LastID
        // still at 100000 therefore means that the refusal used up no number.
        EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
    }
    // The cases above compare with TabsMessage() itself and would accept any wording, so the text
    // is pinned once here.
    EXPECT_EQ(CsvImport::TabsMessage(),
              QStringLiteral("Kolumny tego pliku są rozdzielone tabulatorami. Zapisz arkusz jako plik CSV z separatorem "
                             "„;” lub „,” i wczytaj go ponownie."));
    // a file of two columns may still feed three attributes
    const CsvImport::TResult twice =
        CsvImport::Import(*gCatalogue, Request(two, {"Nazwa", "Kraj"}, {{0, 1}, {0, 3}, {1, TestModule::Kraj}}));
    // The minimum of three counts links, not columns: the same file was refused above with two
    // links and passes with three, because its first column is linked twice.
    EXPECT_FALSE(twice.Refused) << twice.Message.toStdString();
    EXPECT_EQ(twice.Inserted, 1);
}

// A refused file changes nothing: no object, no number drawn, no file copied.
TEST_F(CsvImportTest, RefusedFilesLeaveEverythingAsItWas)
{
    // A real picture, named by its full path in the first record, gives the import something it
    // could take before it meets a fault further down the file.
    const QString picture = PictureFiles::write(Folder.filePath("a.jpg"), 8, 8, Qt::red, "JPG");
    const QStringList columns{"Nazwa", "Kraj", "Rok", "Zdjęcie"};
    const std::vector<TColumnLink> links{
        {0, FixedAttr::Nazwa}, {1, TestModule::Kraj}, {2, TestModule::Metal}, {3, CsvImport::kPicture}};
    // A header and one complete record. It precedes the damaged line in the unclosed-quote file,
    // so that an import working record by record would already have inserted Dukat before it
    // reached the fault.
    const QByteArray good = "Nazwa;Kraj;Rok;Zdjęcie\nDukat;Polska;1923;" + picture.toUtf8() + "\n";
    const QString unclosed = Write("niezamkniety.csv", good + "Talar;\"Prusy;1790;\nGrosz;Polska;1949;\n");
    // The file itself is valid. Its refusals come from the request: once from a header that says
    // "Foto" where the file says "Zdjęcie", once from two links to one attribute.
    const QString changed = Write("zmieniony.csv", good);
    // Used with a full set of columns and links, as if the header had been read while the file
    // still had lines. The import reads the file again and does not rely on what the request says
    // about it.
    const QString empty = Write("pusty.csv", "");
    const struct {
        const char *name;
        CsvImport::TRequest request;
        QString message;
    } cases[] = {
        {"unclosed quote", Request(unclosed, columns, links),
         QStringLiteral("Cudzysłów otwarty w wierszu 3 nie został zamknięty: ") + unclosed
             + QStringLiteral(". Nie wstawiono żadnej pozycji.")},
        {"header changed since it was read", Request(changed, {"Nazwa", "Kraj", "Rok", "Foto"}, links),
         QStringLiteral("Nagłówek pliku różni się od wczytanego. Wczytaj dane z pliku!")},
        {"two columns feed one attribute",
         Request(changed, columns,
                 {{0, FixedAttr::Nazwa}, {1, TestModule::Metal}, {2, TestModule::Metal}, {3, CsvImport::kPicture}}),
         QStringLiteral("Kolumny „Kraj” i „Rok” połączono z tym samym atrybutem „[Stop] Metal”. "
                        "Połącz atrybut z jedną kolumną!")},
        {"lines lost since they were read", Request(empty, columns, links),
         QStringLiteral("Plik nie zawiera żadnych danych!")},
    };
    // The counters, the catalogue, the last number and the media folder are checked separately,
    // because a late refusal could undo one of them and forget another.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, c.request);
        EXPECT_TRUE(result.Refused);
        EXPECT_EQ(result.Message, c.message);
        EXPECT_EQ(result.Inserted, 0);
        EXPECT_EQ(ObjectCount(), 0);
        EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
        EXPECT_TRUE(MediaFiles().isEmpty());
    }
    // pictures may share their pseudo-attribute: each column is one more picture ("Polska" beside the file)
    PictureFiles::write(Folder.filePath("Polska"), 8, 8, Qt::blue, "PNG");
    // Only ordinary attributes are limited to one column. Here columns 1 and 3 both feed kPicture:
    // "Polska" is taken as a relative path and found in the CSV folder, the other is the full path
    // of a.jpg, and Kraj receives "1923". The catalogue is still empty after the refusals, so the
    // new object is number 0.
    const CsvImport::TResult shared = CsvImport::Import(
        *gCatalogue,
        Request(changed, columns, {{0, 1}, {1, CsvImport::kPicture}, {2, TestModule::Kraj}, {3, CsvImport::kPicture}}));
    EXPECT_FALSE(shared.Refused) << shared.Message.toStdString();
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->Pictures.size(), 2u);
}

// A wrong number of fields costs only that record; the rest of the file is imported and the result
// is not a refusal. Exactly ten lines are skipped here, the longest list that is printed in full,
// without an ellipsis.
TEST_F(CsvImportTest, SkippedRecordsAreReportedWithTheirLines)
{
    const QString file = TestEnv::fixture(QStringLiteral("csv/pominiete.csv"));
    const CsvImport::TResult result = CsvImport::Import(*gCatalogue, Request(file, kThree, kThreeLinks));
    EXPECT_FALSE(result.Refused);
    EXPECT_EQ(result.Inserted, 5);
    EXPECT_EQ(result.Skipped, 10);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 5\nPominięto pozycji: 10 (liczba pól inna "
                                             "niż liczba kolumn: 3). Wiersze: 3, 4, 6, 7, 9, 10, 12, 13, 15, 16"));
    EXPECT_EQ(ObjectCount(), 5);
}

TEST_F(CsvImportTest, ManySkippedRecordsNameTheFirstTen)
{
    QByteArray text = "a;b;c\n";
    for (int i = 0; i < 12; ++i)
        text += "1;2\n";
    text += "\n1;2;3\n";
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(Write("d.csv", text), {"a", "b", "c"}, kThreeLinks));
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 1\nPominięto pozycji: 12 (liczba pól inna "
                                             "niż liczba kolumn: 3). Wiersze: 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, …"));
}

// A table without records is a valid import of nothing, unlike an empty file, which is refused.
// The header ends in CR LF, and the CR must not become part of the last title or the header
// comparison would fail.
TEST_F(CsvImportTest, OnlyAHeaderInsertsNothing)
{
    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(Write("d.csv", "Nazwa;Kraj;Rok\r\n"), kThree, kThreeLinks));
    EXPECT_FALSE(result.Refused);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 0"));
    EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
}

TEST_F(CsvImportTest, ObjectsAreNumberedStampedAndSkipEmptyFields)
{
    // Starting from a number other than the fixture's shows that numbering continues from LastID:
    // the two objects get 100501 and 100502.
    gCatalogue->Objects->LastID = 100500;
    // Each record leaves a different linked field empty, Kraj in the first and Metal in the
    // second. Only the first gives an entry date, so the date checks below cover a filled and an
    // empty field.
    const QString file = Write("d.csv", "Nazwa;Kraj;Wpis;Metal\nDukat;;01-01-1999;srebro\nTalar;Prusy;;\n");
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Kraj", "Wpis", "Metal"},
                             {{0, 1}, {1, TestModule::Kraj}, {2, FixedAttr::DataWprowadzenia}, {3, TestModule::Metal}}));
    ASSERT_EQ(result.Inserted, 2);
    for (int i = 0; i < 2; ++i) {
        const TObiektSK *object = Object(i);
        EXPECT_EQ(object->ID, 100501 + i);
        // The number is kept twice, as the object's ID and as the text of its ID attribute, and
        // the two have to agree.
        EXPECT_EQ(object->GetRawValue(FixedAttr::ID), QString::number(100501 + i));
        EXPECT_EQ(object->KOD, QStringLiteral("MON"));
        // Both objects carry the same date, not the 01-01-1999 of the file. The count on the next
        // line makes sure that the file's date was not stored as a second value beside it.
        EXPECT_EQ(object->GetRawValue(FixedAttr::DataWprowadzenia), QStringLiteral("15-03-2024"));
        EXPECT_EQ(ValuesOf(*object, FixedAttr::DataWprowadzenia), 1);
        EXPECT_TRUE(object->KOD_I.isEmpty());
        // The search text is already filled when the import returns, in the folded form that
        // searches compare, so an imported object can be found without being edited or reloaded
        // first.
        EXPECT_TRUE(object->SearchText.contains(FoldedUtf8(object->GetRawValue(1))));
    }
    // An empty field creates no value at all. FindValue has to return null here; an entry with
    // empty text would be a different result.
    EXPECT_EQ(Object(0)->FindValue(TestModule::Kraj), nullptr);
    EXPECT_EQ(Object(1)->FindValue(TestModule::Metal), nullptr);
    EXPECT_EQ(Object(1)->GetRawValue(TestModule::Kraj), QStringLiteral("Prusy"));
    EXPECT_EQ(gCatalogue->Objects->LastID, 100502);
}

// Numbers, counts, the entry type, the entry date and composites are the program's own: their
// columns store nothing, whatever the file says, and the user is told which were not read.
TEST_F(CsvImportTest, ColumnsOfValuesTheProgramGivesStoreNothing)
{
    // The first object will be given 100501, the very number that the file claims for its second
    // record. If the ID column were read, the two objects would clash.
    gCatalogue->Objects->LastID = 100500;
    const QStringList columns{"ID", "Nazwa", "Liczba zdjęć", "Typ wpisu", "Data wprowadzenia", "Opis pełny"};
    const QString file = Write("d.csv", "ID;Nazwa;Liczba zdjęć;Typ wpisu;Data wprowadzenia;Opis pełny\n"
                                        "100001;Dukat;2;Moneta;01.01.2020;Polska\n"
                                        "100501;Talar;;;;\n");
    // Six columns are linked, but only Nazwa stores something. The other five still count towards
    // the three required links, so the import is not refused.
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, columns,
                             {{0, FixedAttr::ID}, {1, FixedAttr::Nazwa}, {2, FixedAttr::LiczbaZdjec},
                              {3, FixedAttr::TypWpisu}, {4, FixedAttr::DataWprowadzenia}, {5, TestModule::Opis}}));
    // The message names columns, not fields: each title appears once and in file order, although
    // the Talar record leaves most of those columns empty.
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 2\nNie wczytano kolumn, których wartości "
                                             "program nadaje lub wylicza sam: „ID”, „Liczba zdjęć”, „Typ wpisu”, "
                                             "„Data wprowadzenia”, „Opis pełny”."));
    ASSERT_EQ(ObjectCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TObiektSK &object = *Object(i);
        EXPECT_EQ(object.ID, 100501 + i);
        EXPECT_EQ(object.GetRawValue(FixedAttr::ID), QString::number(100501 + i));
        EXPECT_EQ(object.GetRawValue(FixedAttr::DataWprowadzenia), QStringLiteral("15-03-2024"));
        // A list of permitted ids also catches a value stored under an id that nobody thought to
        // test for; the offending id is printed on failure.
        for (const TDaneAtr &value : object.Values)
            EXPECT_TRUE(value.AttrId == FixedAttr::ID || value.AttrId == FixedAttr::Nazwa
                        || value.AttrId == FixedAttr::DataWprowadzenia)
                << value.AttrId;
        EXPECT_EQ(ValuesOf(object, FixedAttr::ID), 1);
        // "2" in the picture count column must not make the object believe it has pictures.
        EXPECT_TRUE(object.Pictures.empty());
    }
}

// The forms the program shows, and those a Polish spreadsheet writes, read as values of their
// attributes; what does not read is kept as it stands.
TEST_F(CsvImportTest, FieldsReadAsTheirAttributes)
{
    // Prices written in PLN or without a currency are expected to get currency 0 only because PLN
    // is the home currency, so it is set before the first price is read.
    gHomeCurrency = QStringLiteral("PLN");
    constexpr int kSrednica = 1101;
    // The module under test gets one more attribute, of type LR, to cover decimal numbers. It has
    // to be added before the loop, which dereferences the result of FindAttr for its id.
    Module->AddAttr(std::make_unique<TOpisAtr>(kSrednica, "LR", "", QStringLiteral("Średnica"), "", 1));
    // Read tells whether the field was understood. "1 234 567,89 PLN" loses its grouping spaces
    // and its currency but keeps the decimal comma; "1 1/2 GBP" must keep its space, or it would
    // turn into 11/2. "12,50 SEK" has a currency that is not recognised, so the whole field stays,
    // with currency 0 and Read false. The Kraj rows show that a text attribute takes a date or
    // price unchanged and counts it as read.
    const struct {
        int attrId;
        const char *field;
        const char *text;
        int currency;
        bool read;
    } cases[] = {
        {FixedAttr::ZakupCena, "1 234 567,89 PLN", "1234567,89", 0, true},
        {FixedAttr::ZakupCena, "1 250,00", "1250,00", 0, true},
        {FixedAttr::ZakupCena, "250,00 EUR", "250,00", 2, true},
        {FixedAttr::ZakupCena, "-12,50 eur", "-12,50", 2, true},
        {FixedAttr::ZakupCena, "7,5USD", "7,5", 1, true},
        {FixedAttr::ZakupCena, "1 1/2 GBP", "1 1/2", 3, true},
        {FixedAttr::ZakupCena, "3 CHF", "3", 4, true},
        {FixedAttr::ZakupCena, "100 JPY", "100", 5, true},
        {FixedAttr::ZakupCena, "12,50 SEK", "12,50 SEK", 0, false},
        {FixedAttr::ZakupCena, "EUR", "EUR", 0, false},
        {FixedAttr::ZakupCena, "abc", "abc", 0, false},
        {FixedAttr::ZakupData, "15.03.2021", "15-03-2021", 0, true},
        {FixedAttr::ZakupData, "15/03/2021", "15-03-2021", 0, true},
        {FixedAttr::ZakupData, "1.3.2021", "01-03-2021", 0, true},
        {FixedAttr::ZakupData, "15-03-2021", "15-03-2021", 0, true},
        {FixedAttr::ZakupData, "03-2021", "03-2021", 0, true},
        {FixedAttr::ZakupData, "2021", "2021", 0, true},
        {FixedAttr::ZakupData, "32.13.2021", "32.13.2021", 0, false},
        {FixedAttr::ZakupData, "wiosna 2021", "wiosna 2021", 0, false},
        {FixedAttr::Wyrozniony, "tak", "Y", 0, true},
        {FixedAttr::Wyrozniony, "Nie", "N", 0, true},
        {FixedAttr::Wyrozniony, "Y", "Y", 0, true},
        {FixedAttr::Wyrozniony, "x", "x", 0, false},
        {FixedAttr::Ilosc, "1 234 567", "1234567", 0, true},
        {FixedAttr::Ilosc, "-1 234", "-1234", 0, true},
        {FixedAttr::Ilosc, "12a", "12a", 0, false},
        {kSrednica, "1 234,50", "1234,50", 0, true},
        {kSrednica, "1,5E3", "1,5E3", 0, true},
        {kSrednica, "dwa", "dwa", 0, false},
        {TestModule::Kraj, "15.03.2021", "15.03.2021", 0, true},
        {TestModule::Kraj, "1 250,00 EUR", "1 250,00 EUR", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // The function is called directly, without a file or catalogue, so a failing row points at
        // the reading of one field and at nothing else.
        const CsvImport::TFieldValue value =
            CsvImport::ReadFieldValue(*Module->FindAttr(c.attrId), QString::fromUtf8(c.field));
        EXPECT_EQ(value.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(value.Currency, c.currency);
        EXPECT_EQ(value.Read, c.read);
    }
}

// A file as a Polish spreadsheet saves it: dotted dates and grouped prices become values the
// program sorts by; a value that does not read is kept and named in the message.
TEST_F(CsvImportTest, SpreadsheetDatesAndPricesSortAsValues)
{
    // The home currency and the euro rate are globals that price conversion depends on. They are
    // set here so that the sums and the order below do not rest on values left by something else.
    gHomeCurrency = QStringLiteral("PLN");
    gRateEUR = QStringLiteral("4,30");
    const QStringList columns{"Nazwa", "Data zakupu", "Cena zakupu"};
    // The values are chosen so that sorting them as text would give another order. As text,
    // 12000,00 comes before 1250,00 and 980,5 comes last; as text, 01-03-2021 comes before
    // 15-03-2020.
    const QString file = Write("arkusz.csv", "Nazwa;Data zakupu;Cena zakupu\n"
                                             "Dukat;15.03.2021;1 250,00\n"
                                             "Grosz;1.3.2021;980,5\n"
                                             "Talar;15/03/2020;12 000,00 EUR\n"
                                             "Szeląg;wiosną;ok. 5 zł\n");
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, columns, {{0, 1}, {1, FixedAttr::ZakupData}, {2, FixedAttr::ZakupCena}}));
    EXPECT_EQ(result.Unread, 2);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 4\nPola, których nie udało się odczytać "
                                             "jako liczby, ceny, daty ani „tak”/„nie”, zapisano tak, jak stoją w "
                                             "pliku: 2 (kolumny: „Data zakupu”, „Cena zakupu”): „wiosną” (wiersz 5), "
                                             "„ok. 5 zł” (wiersz 5)."));
    ASSERT_EQ(ObjectCount(), 4);
    // In file order. These checks by index have to come before the sorting below, which rearranges
    // the catalogue itself.
    const QString dates[] = {"15-03-2021", "01-03-2021", "15-03-2020", "wiosną"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Object(i)->GetRawValue(FixedAttr::ZakupData), dates[i]);
    // The grouping space must not cut the price short: "1 250,00" has to count as 1250, not as 1.
    EXPECT_DOUBLE_EQ(ConvertPrice(Object(0)->GetRawValue(FixedAttr::ZakupCena), 0, -1), 1250.0);
    EXPECT_EQ(Object(2)->FindValue(FixedAttr::ZakupCena)->Currency, 2);
    EXPECT_EQ(Object(3)->GetRawValue(FixedAttr::ZakupCena), QStringLiteral("ok. 5 zł"));

    // Sorts the shared catalogue in place and returns the names in the new order. The
    // specification is replaced by a default one each time, so the second call does not inherit
    // settings from the first, and only Kol1 decides.
    const auto sortedBy = [](int attrId) {
        gCatalogue->Objects->SortSpec = TSortSpec();
        gCatalogue->Objects->SortSpec.Kol1 = attrId;
        gCatalogue->Objects->Sort();
        QStringList names;
        for (int i = 0; i < ObjectCount(); ++i)
            names.append(Object(i)->GetRawValue(FixedAttr::Nazwa));
        return names;
    };
    // an unreadable value sorts before the numbers and dates, an empty one before that
    EXPECT_EQ(sortedBy(FixedAttr::ZakupCena), (QStringList{"Szeląg", "Grosz", "Dukat", "Talar"}));
    // By date, Talar (15-03-2020) precedes Grosz (01-03-2021) and Dukat (15-03-2021); "wiosną",
    // which is no date, comes before them.
    EXPECT_EQ(sortedBy(FixedAttr::ZakupData), (QStringList{"Szeląg", "Talar", "Grosz", "Dukat"}));
}

// A column linked twice gives both attributes its text.
TEST_F(CsvImportTest, OneColumnFeedsTwoAttributes)
{
    const QString file = Write("d.csv", "Nazwa;Kraj;Rok\nDukat;Polska;1923\n");
    // Three links make the request valid although only two columns are used. "Rok" is linked to
    // nothing, so 1923 is dropped, but the column still counts towards the width that a record
    // must have.
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, kThree, {{0, 1}, {0, TestModule::Metal}, {1, TestModule::Kraj}}));
    ASSERT_EQ(result.Inserted, 1) << result.Message.toStdString();
    EXPECT_EQ(Object(0)->GetRawValue(1), QStringLiteral("Dukat"));
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Metal), QStringLiteral("Dukat"));
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Kraj), QStringLiteral("Polska"));
}

// Quantity and totals are fields of the object derived from its values, and the import has to
// compute them itself: 2 pieces at 10 make 20. No current price is given in the file, and the
// current value then equals the purchase value.
TEST_F(CsvImportTest, MoneyTotalsAreComputed)
{
    const QString file = Write("d.csv", "Nazwa;Ilość;Cena\nDukat;2;10\n");
    CsvImport::Import(*gCatalogue, Request(file, {"Nazwa", "Ilość", "Cena"},
                                           {{0, 1}, {1, FixedAttr::Ilosc}, {2, FixedAttr::ZakupCena}}));
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->Quantity, 2);
    EXPECT_DOUBLE_EQ(Object(0)->PurchaseValue, 20.0);
    EXPECT_DOUBLE_EQ(Object(0)->CurrentValue, 20.0);
}

TEST_F(CsvImportTest, PicturesDocumentsAndWebPages)
{
    // The two dots in the name show that only the last extension is removed for the entry's name:
    // a.b.jpg becomes "a.b", not "a".
    const QString absolute = PictureFiles::write(Folder.filePath("foto/a.b.jpg"), 8, 8, Qt::red, "JPG");
    PictureFiles::write(Folder.filePath("wzgledne/c.jpg"), 8, 8, Qt::blue, "JPG");
    const QString missing = Folder.filePath("brak/x.jpg");
    const QString resolvedRelative = Folder.filePath("wzgledne/c.jpg");
    // A marker rather than a real path. The name of a copy is generated and cannot be known
    // beforehand, so the checks below test its form when they see this value.
    const QString copied = QStringLiteral("#"); // a new name in the media folder
    const QString none; // not linked: named in the message
    // The copy flag varies along with the kind of column. A web address in a document column and a
    // web page entry are expected unchanged even with copying on, while a web address in a picture
    // column counts as a missing file. The names differ too: a document is named after the file,
    // "a.b", and a web page after its whole address.
    const struct {
        const char *name;
        int attrId;
        QString field;
        bool copy;
        QString wantPath;
        QString wantName;
    } cases[] = {
        {"picture copied", CsvImport::kPicture, absolute, true, copied, "a.b"},
        {"picture not copied", CsvImport::kPicture, absolute, false, absolute, "a.b"},
        {"document copied", CsvImport::kDocument, absolute, true, copied, "a.b"},
        {"document not copied", CsvImport::kDocument, absolute, false, absolute, "a.b"},
        {"missing picture", CsvImport::kPicture, missing, true, none, ""},
        {"missing document", CsvImport::kDocument, missing, false, none, ""},
        {"relative picture from the CSV folder", CsvImport::kPicture, "wzgledne/c.jpg", true, copied, "c"},
        {"relative document from the CSV folder", CsvImport::kDocument, "wzgledne/c.jpg", false, resolvedRelative, "c"},
        {"relative path climbing back", CsvImport::kDocument, "wzgledne/../foto/a.b.jpg", false, absolute, "a.b"},
        {"a Windows drive path with no file beside the CSV", CsvImport::kDocument, "C:\\brak\\x.jpg", true, none, ""},
        {"nor a Windows share path", CsvImport::kPicture, "\\\\serwer\\brak\\x.jpg", false, none, ""},
        {"a web address is no picture file", CsvImport::kPicture, "https://example.org/a.b.jpg", false, none, ""},
        {"web address in a document column as written", CsvImport::kDocument, "https://example.org/a.b.pdf", true,
         "https://example.org/a.b.pdf", "a.b"},
        {"web page as written", CsvImport::kWebPage, "https://example.org/a.b.html", true,
         "https://example.org/a.b.html", "https://example.org/a.b.html"},
        {"web page never taken against the folder", CsvImport::kWebPage, "strona/x.html", false, "strona/x.html",
         "strona/x.html"},
    };
    // Each case starts with an empty catalogue and an empty media folder. Otherwise Object(0)
    // would be the object of an earlier case and MediaFiles() would list earlier copies.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        EmptyMediaFolder();
        gAutoCopyMultimedia = c.copy;
        const QString file = Write("d.csv", ("Nazwa;Kraj;Metal;Plik\nDukat;Polska;srebro;" + c.field + "\n").toUtf8());
        const CsvImport::TResult result = CsvImport::Import(
            *gCatalogue, Request(file, {"Nazwa", "Kraj", "Metal", "Plik"},
                                 {{0, 1}, {1, TestModule::Kraj}, {2, TestModule::Metal}, {3, c.attrId}}));
        ASSERT_EQ(result.Inserted, 1) << result.Message.toStdString();
        const TObiektSK *object = Object(0);
        // Web pages have no list of their own and are expected among the documents. The other list
        // must stay empty, so that an entry is not added to both.
        const bool picture = c.attrId == CsvImport::kPicture;
        const std::vector<TPlikM> &entries = picture ? object->Pictures : object->Documents;
        EXPECT_TRUE((picture ? object->Documents : object->Pictures).empty());
        // A file that is not found costs only its entry; the object is still inserted. The message
        // repeats the field as it is written in the CSV, not the path it was resolved to.
        if (c.wantPath.isEmpty()) {
            EXPECT_TRUE(entries.empty());
            EXPECT_EQ(result.MissingFiles, 1);
            EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 1\nNie znaleziono zdjęć i dokumentów, "
                                                     "nie dołączono ich: 1 (")
                                          + c.field + QLatin1Char(')'));
            EXPECT_TRUE(MediaFiles().isEmpty());
            continue;
        }
        EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 1"));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Name, c.wantName);
        EXPECT_TRUE(entries[0].PrintFlag.isEmpty());
        if (c.wantPath == copied) {
            // The stored path of a copy is "#", a generated identifier in braces and the extension
            // of the source, here .jpg. A generated name keeps two sources with the same file name
            // from overwriting each other.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^#\\{[0-9A-F-]{36}\\}\\.jpg$")).match(entries[0].Path).hasMatch())
                << entries[0].Path.toStdString();
            // Without its leading "#" the stored path is the file's name in the media folder, and
            // it must be the only file there.
            EXPECT_EQ(MediaFiles(), QStringList{entries[0].Path.mid(1)});
        } else {
            EXPECT_EQ(entries[0].Path, c.wantPath);
            EXPECT_TRUE(MediaFiles().isEmpty());
        }
    }
}

// With copying on, only ordinary files go into the media folder. A device, a kernel file and a
// folder named as pictures or documents are left out of their objects and counted in the message;
// the objects themselves are imported.
TEST_F(CsvImportTest, OnlyOrdinaryFilesAreCopied)
{
    const QString ordinary = PictureFiles::write(Folder.filePath("foto/awers.jpg"), 8, 8, Qt::red, "JPG");
    const QString folder = Folder.filePath("foto");
    const QString missing = Folder.filePath("brak/x.jpg");
    // Six fields name files: four are not ordinary, one is missing and one can be copied. Reading
    // /dev/zero never reaches an end, so copying it would not finish. /proc/self/environ presents
    // itself as a regular file of size 0 on Linux, so the file type alone does not rule it out.
    const QString csv = QStringLiteral("Nazwa;Zdjecie;Dokument\n"
                                       "Dukat;/dev/zero;/proc/self/environ\n"
                                       "Talar;%1;%2\n"
                                       "Grosz;%3;%4\n")
                            .arg(ordinary, folder, missing, QStringLiteral("/dev/null"));
    const QString file = Write("d.csv", csv.toUtf8());
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Zdjecie", "Dokument"},
                             {{0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kDocument}}));
    ASSERT_EQ(result.Inserted, 3) << result.Message.toStdString();
    // A file that exists but is not ordinary and a file that does not exist are counted apart and
    // reported in separate lines of the message.
    EXPECT_EQ(result.SkippedFiles, 4);
    EXPECT_EQ(result.MissingFiles, 1);
    // At most three of the paths left out are named, in the order they are met in the file. The
    // fourth, /dev/null, is present only in the count and the ellipsis.
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 3\nNie znaleziono zdjęć i dokumentów, nie "
                                             "dołączono ich: 1 (")
                                  + missing
                                  + QStringLiteral(")\nPominięto zdjęć i dokumentów, które nie są "
                                                   "zwykłymi plikami: 4 (/dev/zero, /proc/self/environ, ")
                                  + folder + QStringLiteral(", …)"));
    const auto paths = [](const std::vector<TPlikM> &entries) {
        QStringList list;
        for (const TPlikM &entry : entries)
            list.append(entry.Path);
        return list;
    };
    EXPECT_TRUE(Object(0)->Pictures.empty());
    EXPECT_TRUE(Object(0)->Documents.empty());
    ASSERT_EQ(Object(1)->Pictures.size(), 1u);
    EXPECT_TRUE(Object(1)->Documents.empty());
    EXPECT_TRUE(Object(2)->Documents.empty());
    EXPECT_TRUE(Object(2)->Pictures.empty());
    // the one ordinary file is the one copy, whole
    EXPECT_EQ(MediaFiles(), QStringList{Object(1)->Pictures[0].Path.mid(1)});
    // value(0) gives an empty string when the folder is empty, so a failed copy shows as a failed
    // comparison here and not as a crash.
    EXPECT_EQ(QFileInfo(gMultimediaFolder + MediaFiles().value(0)).size(), QFileInfo(ordinary).size());

    // with copying off nothing is copied, and a folder stays a link to it
    FreshCatalogue();
    EmptyMediaFolder();
    // The same CSV is imported again with only this switch changed, so the differences in the
    // results below come from it alone.
    gAutoCopyMultimedia = false;
    const CsvImport::TResult linked = CsvImport::Import(
        *gCatalogue, Request(file, {"Nazwa", "Zdjecie", "Dokument"},
                             {{0, FixedAttr::Nazwa}, {1, CsvImport::kPicture}, {2, CsvImport::kDocument}}));
    // With links instead of copies, the kind of file no longer matters and nothing is left out. A
    // missing file is still missing, and its object still gets no picture.
    EXPECT_EQ(linked.SkippedFiles, 0);
    EXPECT_EQ(linked.MissingFiles, 1);
    EXPECT_EQ(paths(Object(1)->Documents), QStringList{folder});
    EXPECT_TRUE(Object(2)->Pictures.empty());
    EXPECT_TRUE(MediaFiles().isEmpty());
}

TEST_F(CsvImportTest, ImportedObjectsSurviveSaveAndLoad)
{
    // One record that spans two physical lines. The name contains the separator and doubled
    // quotes, the country a line break, and there are Polish letters throughout; these are the
    // characters that the CSV reader and the XML writer could each damage.
    const QString file = Write("d.csv", "Nazwa;Kraj;Rok\n\"Żubr; \"\"duży\"\"\";\"Łódź\nBałuty\";złoto\n");
    ASSERT_EQ(CsvImport::Import(*gCatalogue, Request(file, kThree, kThreeLinks)).Inserted, 1);
    const QString saved = Folder.filePath("baza.xml");
    TDM dataModule;
    ASSERT_EQ(dataModule.SaveDatabase(saved, *gCatalogue->Objects), 1);
    EXPECT_TRUE(IsStrictXml(saved));

    // Standing between save and load, the reset makes sure that the checks below see what came out
    // of the file and not what the import left in memory.
    ResetCoreGlobals();
    ASSERT_EQ(dataModule.LoadDatabase(saved, *gCatalogue->Objects, false), 1);
    ASSERT_EQ(ObjectCount(), 1);
    EXPECT_EQ(Object(0)->GetRawValue(1), QStringLiteral("Żubr; \"duży\""));
    // The CSV has a bare line feed inside the quotes, while the stored value has CR LF: lines of a
    // quoted value are joined that way, whatever ended them in the file. The pair has to survive
    // the XML as well.
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Kraj), QStringLiteral("Łódź\r\nBałuty"));
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Metal), QStringLiteral("złoto"));
    EXPECT_EQ(Object(0)->KOD, QStringLiteral("MON"));
}

// A file of several pieces decoded apart (a piece ends at a line feed, here inside a quoted value
// that runs over many lines) gives the records of the whole file. Each of those lines begins with
// a byte-order mark, which stays a character of the value wherever a piece begins.
TEST_F(CsvImportTest, LargeFileReadInPiecesGivesTheWholeFilesRecords)
{
    // The first byte-order mark belongs to the file and must not become part of the title "Nazwa",
    // or the header would not match kThree. The quote opened before Łódź stays open across the
    // whole filler below.
    QByteArray text = "\xEF\xBB\xBFNazwa;Kraj;Rok\r\nDukat;\"Łódź, żółć; \"\"gęś\"\" i jaźń\n";
    const QByteArray line = "\xEF\xBB\xBF\n";
    // Each filler line has 4 bytes, three for the mark and one for the line feed. The filler is
    // thus longer than two pieces by about 4096 bytes, which forces at least three pieces and puts
    // the breaks between them inside the quoted value.
    const int lines = int((XmlSupport::kScanPieceBytes * 2 + 4096) / size_t(line.size()));
    for (int i = 0; i < lines; ++i)
        text += line;
    // The record endings are mixed on purpose: CR LF, a lone CR, and nothing at all after the last
    // record.
    text += "\";1923\r\nTalar;Prusy;1790\rGrosz;;1949";
    const QString file = Write("duzy.csv", text);

    QStringList fileLines;
    ASSERT_TRUE(CsvImport::ReadLines(file, fileLines));
    // The second argument starts the scan after the header line, and the last is the number of
    // fields expected in a record. These records serve as the reference for the import below.
    const std::vector<QStringList> records = CsvImport::ScanRecords(fileLines, 1, QLatin1Char(';'), 3).Records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0][1].startsWith(QStringLiteral("Łódź, żółć; \"gęś\" i jaźń\r\n\uFEFF\r\n\uFEFF")));
    // If a mark were removed wherever a piece begins, the count would fall short by one for each
    // such piece. The start of the value, checked above, would not show that.
    EXPECT_EQ(records[0][1].count(QChar(0xFEFF)), lines);

    const CsvImport::TResult result =
        CsvImport::Import(*gCatalogue, Request(file, kThree, {{0, 1}, {1, TestModule::Kraj}, {2, TestModule::Metal}}));
    ASSERT_EQ(result.Inserted, 3) << result.Message.toStdString();
    for (int i = 0; i < 3; ++i) {
        // The import must store exactly what the scan returned. For Grosz the country is empty; no
        // value is stored for it, and the raw value then reads as an empty string.
        EXPECT_EQ(Object(i)->GetRawValue(1), records[size_t(i)][0]);
        EXPECT_EQ(Object(i)->GetRawValue(TestModule::Kraj), records[size_t(i)][1]);
        EXPECT_EQ(Object(i)->GetRawValue(TestModule::Metal), records[size_t(i)][2]);
    }
}

// Long imports, whose files are read on several cores: the objects come in file order with
// consecutive numbers, and the loading window hears of at most 100 steps.
TEST_F(CsvImportTest, LongImportsShowAtMostOneHundredSteps)
{
    // The first two counts lie on either side of the limit above which progress is shown. The
    // other two do not divide by 100, so equal strides would not land on the last record by
    // themselves.
    for (const int records : {CsvImport::kProgressAbove, CsvImport::kProgressAbove + 1, 12345, 25001}) {
        SCOPED_TRACE(records);
        FreshCatalogue();
        QByteArray text = "a;b;c\n";
        // The name carries the record's index and the quantity its remainder by 7, so a record
        // that is out of place or mixed with another shows in the checks below.
        for (int i = 0; i < records; ++i)
            text += "n" + QByteArray::number(i) + ";y;" + QByteArray::number(i % 7) + "\n";
        int starts = 0;
        int ends = 0;
        QList<int> steps;
        // The callbacks only count and collect. They hold references to the locals above, which
        // have to outlive the call to Import.
        TLoadProgress progress;
        progress.Start = [&] { ++starts; };
        progress.Step = [&](int position, int total) {
            EXPECT_EQ(total, records);
            steps.append(position);
        };
        progress.End = [&] { ++ends; };
        const CsvImport::TResult result = CsvImport::Import(
            *gCatalogue, Request(Write("d.csv", text), {"a", "b", "c"}, {{0, 1}, {1, TestModule::Kraj}, {2, FixedAttr::Ilosc}}),
            &progress);
        EXPECT_EQ(result.Inserted, records);
        ASSERT_EQ(ObjectCount(), records);
        // ASSERT rather than EXPECT: one shifted record would otherwise report a failure for
        // thousands of objects after it. Name, number and quantity are tied to the same index,
        // which shows both the order and that no record was split wrongly.
        for (int i = 0; i < records; ++i) {
            const TObiektSK &object = *Object(i);
            ASSERT_EQ(object.ID, 100001 + i);
            ASSERT_EQ(object.GetRawValue(FixedAttr::ID), QString::number(100001 + i));
            ASSERT_EQ(object.GetRawValue(1), QStringLiteral("n") + QString::number(i));
            ASSERT_EQ(object.Quantity, i % 7);
        }
        EXPECT_EQ(gCatalogue->Objects->LastID, 100000 + records);
        // At the limit itself not one of the three callbacks may be called; the sum is zero only
        // if each part is.
        if (records <= CsvImport::kProgressAbove) {
            EXPECT_EQ(starts + ends + steps.size(), 0);
            continue;
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(ends, 1);
        // The lower bound keeps the steps from becoming too few to be of use. The last step must
        // equal the total, so that the progress ends full.
        EXPECT_LE(steps.size(), 100);
        EXPECT_GE(steps.size(), 99);
        EXPECT_EQ(steps.last(), records);
    }
}

// What spreadsheets and banks write before or around the table: a first line "sep=;" names the
// separator, whatever the one chosen; blank lines before the header are passed over; a header
// that ends in the separator takes records one field short. Each reads as the file means it, the
// records' lines counted from the file's first.
TEST_F(CsvImportTest, TablesAfterSeparatorAndBlankLinesAndRecordsOneFieldShort)
{
    // The separator chosen for the first fixture is deliberately not the one its "sep=;" line
    // names. Each row has only two useful columns, so the first of them is linked twice, to Nazwa
    // and Opis, to reach three links. The third fixture's header ends in its separator, which
    // yields a fourth column with an empty title.
    const struct {
        const char *fixture;
        char chosen;
        QStringList columns;
        std::vector<TColumnLink> links;
        QStringList names;
        QStringList prices;
    } cases[] = {
        {"csv/excel_sep_line.csv", ',', {"Nazwa", "Cena"}, {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {1, FixedAttr::ZakupCena}},
         {"Moneta", "Medal"}, {"1500,00", "12,50"}},
        {"csv/blank_lines_first.csv", ';', {"Nazwa", "Cena"}, {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {1, FixedAttr::ZakupCena}},
         {"Moneta"}, {"1500,00"}},
        {"csv/header_ends_with_separator.csv", ',', {"Date", "Description", "Amount", ""},
         {{1, FixedAttr::Nazwa}, {1, FixedAttr::Opis}, {2, FixedAttr::ZakupCena}}, {"Moneta", "Medal"}, {"12,50", "3,00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fixture);
        FreshCatalogue();
        const QString file = TestEnv::fixture(QString::fromUtf8(c.fixture));
        QStringList columns;
        ASSERT_EQ(CsvImport::ReadHeader(file, QLatin1Char(c.chosen), columns), CsvImport::THeader::Read);
        EXPECT_EQ(columns, c.columns);
        CsvImport::TRequest request = Request(file, columns, c.links);
        // The request keeps the separator the user chose, even where the file names another. The
        // import has to settle the question for itself, just as ReadHeader did.
        request.Separator = QLatin1Char(c.chosen);
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, request);
        // The whole message is compared, so a record skipped or a field not read would show here
        // as additional text.
        EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: %1").arg(c.names.size()));
        ASSERT_EQ(ObjectCount(), int(c.names.size()));
        for (int i = 0; i < ObjectCount(); ++i) {
            EXPECT_EQ(Object(i)->GetRawValue(FixedAttr::Nazwa), c.names[i]);
            EXPECT_EQ(Object(i)->GetRawValue(FixedAttr::ZakupCena), c.prices[i]);
        }
    }
    // one field short of a header that does not end in the separator is one too few; a record of
    // the header's whole width is taken too, and lines are the file's own
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(Write("d.csv", "\n\nNazwa;Kraj;Rok;\n1;2;3\n4;5\n6;7;8;\n9;10;11;12\n"),
                             {"Nazwa", "Kraj", "Rok", ""}, kThreeLinks));
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 3\nPominięto pozycji: 1 (liczba pól inna niż "
                                             "liczba kolumn: 4). Wiersze: 5"));
}

// Lines before the table: a refusal for too few columns, or an import that took no record,
// says which line looks like the table's header.
TEST_F(CsvImportTest, LinesBeforeTheTableNameTheLineThatLooksLikeItsHeader)
{
    const QString narrow = Write("wyciag.csv", "Wyciąg z rachunku\nKlient: Jan Nowak\n\nData;Opis;Kwota\n"
                                               "01.02.2021;Moneta;12,50\n02.02.2021;Medal;3,00\n");
    const CsvImport::TResult refused =
        CsvImport::Import(*gCatalogue, Request(narrow, {"Wyciąg z rachunku"}, {{0, FixedAttr::Nazwa}}));
    EXPECT_TRUE(refused.Refused);
    EXPECT_EQ(refused.Message, QStringLiteral("Plik ma za mało kolumn (1): do importu trzeba połączyć z atrybutami "
                                              "przynajmniej 3 kolumny. Nagłówek tabeli wygląda na wiersz 4. Usuń z "
                                              "pliku wiersze przed nim i wczytaj go ponownie."));

    // The first line has three fields and passes as a header, so the links are valid. The table
    // below has four fields a line, and its header and both records are skipped for their width.
    const QString wide = Write("konto.csv", "Konto;12 3456;PLN\nData;Opis;Kwota;Saldo\n01.02.2021;Moneta;12,50;100\n"
                                            "02.02.2021;Medal;3,00;97\n");
    const CsvImport::TResult none =
        CsvImport::Import(*gCatalogue, Request(wide, {"Konto", "12 3456", "PLN"}, kThreeLinks));
    // Enough columns and links were given, so this is an import that took nothing and not a
    // refusal. The hint about the header is added after the list of skipped lines.
    EXPECT_FALSE(none.Refused);
    EXPECT_EQ(none.Message, QStringLiteral("Wstawiono do bazy pozycji: 0\nPominięto pozycji: 3 (liczba pól inna niż "
                                           "liczba kolumn: 3). Wiersze: 2, 3, 4\nNagłówek tabeli wygląda na wiersz 2. "
                                           "Usuń z pliku wiersze przed nim i wczytaj go ponownie."));
    // a file whose records were taken says nothing of it
    const CsvImport::TResult some = CsvImport::Import(
        *gCatalogue, Request(Write("d.csv", "Konto;1;PLN\nData;Opis;Kwota;Saldo\n1;2;3;4\n5;6;7;8\na;b;c\n"),
                             {"Konto", "1", "PLN"}, kThreeLinks));
    EXPECT_EQ(some.Inserted, 1);
    EXPECT_FALSE(some.Message.contains(QStringLiteral("Nagłówek tabeli"))) << some.Message.toStdString();
}
