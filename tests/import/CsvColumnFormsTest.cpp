// A whole column decides what its ambiguous values mean: a dot or comma before three digits by
// the decimal marks its other numbers show, a slash date by the order its other dates can only
// have; where the column cannot tell, the rest of the file decides. What nothing decides is kept
// as written and named in the message with its rows.
#include "CsvImportFixture.h"

#include "support/TestEnv.h"

using CsvImport::TColumnLink;

namespace {

constexpr int kWaga = 1101;   // LR
constexpr int kNaklad = 1102; // LN
constexpr int kData = 1103;   // DATE

class CsvColumnFormsTest : public CsvImportTest
{
protected:
    void SetUp() override
    {
        CsvImportTest::SetUp();
        gHomeCurrency = QStringLiteral("PLN");
        Module->SetBuiltInGroup(true, 2);
        Module->AddAttr(std::make_unique<TOpisAtr>(kWaga, "LR", "", QStringLiteral("Waga"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kNaklad, "LN", "", QStringLiteral("Nakład"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kData, "DATE", "", QStringLiteral("Data"), "", 1));
    }

    // Imports the file with the separator, its header as the column list.
    CsvImport::TResult Import(const QString &file, QChar separator, const std::vector<TColumnLink> &links)
    {
        QStringList lines;
        EXPECT_TRUE(CsvImport::ReadLines(file, lines));
        CsvImport::TRequest request = Request(file, CsvImport::HeaderColumns(lines.value(0), separator), links);
        request.Separator = separator;
        return CsvImport::Import(*gCatalogue, request);
    }

    // The stored texts of the attribute, object by object.
    static QStringList Stored(int attrId)
    {
        QStringList texts;
        for (int i = 0; i < ObjectCount(); ++i)
            texts.append(Object(i)->GetRawValue(attrId));
        return texts;
    }
    static std::vector<int> Currencies(int attrId)
    {
        std::vector<int> currencies;
        for (int i = 0; i < ObjectCount(); ++i)
            currencies.push_back(Object(i)->FindValue(attrId)->Currency);
        return currencies;
    }
};

} // namespace

// A Polish file as hand-typed prices and a spreadsheet's "1.250" give it: marked amounts are
// thousands, "Waga" shows decimal commas elsewhere and "Nakład" dots that can only group.
TEST_F(CsvColumnFormsTest, PolishFileWithDotsBetweenThousands)
{
    gRateEUR = QStringLiteral("4,30");
    const CsvImport::TResult result =
        Import(TestEnv::fixture(QStringLiteral("csv/dot_thousands_pl_cp1250.csv")), QLatin1Char(';'),
               {{0, FixedAttr::Nazwa}, {1, FixedAttr::ZakupCena}, {2, FixedAttr::WycenaCena}, {3, kWaga}, {4, kNaklad}});
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 4"));
    EXPECT_EQ(result.Unread + result.Undecided, 0);
    ASSERT_EQ(ObjectCount(), 4);
    EXPECT_EQ(Stored(FixedAttr::Nazwa), (QStringList{"Srebrna moneta", "Złota moneta", "Medal", "Żeton"}));
    EXPECT_EQ(Stored(FixedAttr::ZakupCena), (QStringList{"2500", "12000", "1250,50", "7000"}));
    EXPECT_EQ(Currencies(FixedAttr::ZakupCena), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Stored(FixedAttr::WycenaCena), (QStringList{"1200", "3500", "12,50", "4750"}));
    EXPECT_EQ(Currencies(FixedAttr::WycenaCena), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_EQ(Stored(kWaga), (QStringList{"2,5", "1250", "0,75", "3"}));
    EXPECT_EQ(Stored(kNaklad), (QStringList{"1962", "25000", "1962", "1000000"}));
    // the sums count them at their size
    EXPECT_DOUBLE_EQ(ConvertPrice(Object(1)->GetRawValue(FixedAttr::ZakupCena), 0, -1), 12000.0);
    EXPECT_DOUBLE_EQ(ConvertPrice(Object(3)->GetRawValue(FixedAttr::WycenaCena), 2, -1), 4750 * 4.3);
}

// A file from the United States: "3/15/2021" can only be month first, so every date of the column
// is; "2.5" shows the decimal point, so "1.250" is one and a quarter.
TEST_F(CsvColumnFormsTest, UsFileReadsMonthFirstWithDecimalPoints)
{
    const CsvImport::TResult result = Import(TestEnv::fixture(QStringLiteral("csv/us_month_first.csv")),
                                             QLatin1Char(','), {{0, FixedAttr::Nazwa}, {1, kData}, {2, kWaga}});
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 3\nDaty z ukośnikami odczytano jako "
                                             "miesiąc/dzień/rok, bo tak są zapisane (kolumny: „Bought”)."));
    EXPECT_EQ(result.Unread + result.Undecided, 0);
    EXPECT_EQ(Stored(kData), (QStringList{"04-07-1995", "15-03-2021", "25-12-2020"}));
    EXPECT_EQ(Stored(kWaga), (QStringList{"2,5", "1,250", "31,103"}));
}

// Columns of dates by their slash dates: what the column allows decides every date of it.
TEST_F(CsvColumnFormsTest, SlashDatesInTheirColumnsOrder)
{
    const QString mixed = TestEnv::fixture(QStringLiteral("csv/mixed_date_orders.csv"));
    const struct {
        const char *name;
        QByteArray dates;
        QStringList stored;
        int undecided;
        bool monthFirst;
    } cases[] = {
        // "13/02/2020" only day first, "02/13/2020" only month first: each as it can be read, the
        // one that reads both ways kept
        {"both orders", QByteArray(), {"13-02-2020", "13-02-2020", "05/06/2020"}, 1, false},
        {"only dates that read both ways: day first", "05/06/2020\n1/2/2021\n7/4/95\n",
         {"05-06-2020", "01-02-2021", "07-04-1995"}, 0, false},
        {"month first, two-digit years and other forms beside", "7/4/95\n12/31/2020\n15.03.2021\n2021-03-15\n",
         {"04-07-1995", "31-12-2020", "15-03-2021", "15-03-2021"}, 0, true},
        {"a day of both readings and no real day are no evidence", "05/05/2020\n31/02/2020\n3/4/2020\n",
         {"05-05-2020", "31/02/2020", "03-04-2020"}, 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        Module->AddAttr(std::make_unique<TOpisAtr>(kData, "DATE", "", QStringLiteral("Data"), "", 1));
        QString file = mixed;
        if (!c.dates.isEmpty()) {
            QByteArray text = "Nazwa;Data\n";
            for (const QByteArray &date : c.dates.split('\n'))
                if (!date.isEmpty())
                    text += "x;" + date + "\n";
            file = Write(QStringLiteral("daty.csv"), text);
        }
        const CsvImport::TResult result =
            Import(file, QLatin1Char(';'), {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {1, kData}});
        EXPECT_EQ(Stored(kData), c.stored);
        EXPECT_EQ(result.Undecided, c.undecided);
        EXPECT_EQ(result.Message.contains(QStringLiteral("Daty z ukośnikami, w których ani kolumna, ani reszta pliku "
                                                         "nie rozstrzyga")),
                  c.undecided > 0)
            << result.Message.toStdString();
        EXPECT_EQ(result.Message.contains(QStringLiteral("miesiąc/dzień/rok")), c.monthFirst)
            << result.Message.toStdString();
    }
    EXPECT_EQ(CsvImport::Import(*gCatalogue, Request(mixed, {"Nazwa", "Data"}, {{0, 1}, {0, 3}, {1, kData}})).Message,
              QStringLiteral("Wstawiono do bazy pozycji: 3\nDaty z ukośnikami, w których ani kolumna, ani reszta pliku "
                             "nie rozstrzyga, czy najpierw stoi dzień, czy miesiąc, zapisano tak, jak stoją w pliku: 1 "
                             "(kolumny: „Data”): „05/06/2020” (wiersz 4)."));
}

// Columns of numbers by their dots and commas, in every numeric type: the decimal mark that the
// other values show explains a dot or comma before three digits; without one, or with both, the
// value is kept as written and named.
TEST_F(CsvColumnFormsTest, DotsAndCommasInTheirColumnsReading)
{
    const struct {
        const char *name;
        int attrId;
        QStringList fields;
        QStringList stored;
        int undecided;
        int unread;
    } cases[] = {
        {"decimal commas beside", kWaga, {"1.500", "2,5", "1 250,75"}, {"1500", "2,5", "1250,75"}, 0, 0},
        {"dots that only group beside", kNaklad, {"25.000", "1.000.000"}, {"25000", "1000000"}, 0, 0},
        {"decimal points beside", kWaga, {"1.500", "4.45", "1,500"}, {"1,500", "4,45", "1500"}, 0, 0},
        {"English groups beside", FixedAttr::ZakupCena, {"1,500", "1,234.50"}, {"1500", "1234,50"}, 0, 0},
        {"a marked złoty amount beside", FixedAttr::ZakupCena, {"2.500", "1.500 zł"}, {"2500", "1500"}, 0, 0},
        {"a dollar amount written the English way beside", FixedAttr::ZakupCena, {"1.500", "$1,200"}, {"1,500", "1200"}, 0, 0},
        {"nothing beside", kWaga, {"1.500", "2000", "12.000"}, {"1.500", "2000", "12.000"}, 2, 0},
        {"both marks beside", kWaga, {"1.500", "2,5", "4.45", "1,500"}, {"1.500", "2,5", "4,45", "1,500"}, 2, 0},
        {"an integer column of decimal points", kNaklad, {"25.000", "2.5"}, {"25.000", "2.5"}, 0, 2},
        {"a comma before three digits alone is the program's own", kWaga, {"1,500", "3"}, {"1,500", "3"}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        Module->AddAttr(std::make_unique<TOpisAtr>(kWaga, "LR", "", QStringLiteral("Waga"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kNaklad, "LN", "", QStringLiteral("Nakład"), "", 1));
        QByteArray text = "Nazwa;Liczba\n";
        for (const QString &field : c.fields)
            text += "x;" + field.toUtf8() + "\n";
        const QString file = Write(QStringLiteral("liczby.csv"), text);
        const CsvImport::TResult result =
            CsvImport::Import(*gCatalogue, Request(file, {"Nazwa", "Liczba"}, {{0, 1}, {0, 3}, {1, c.attrId}}));
        EXPECT_EQ(Stored(c.attrId), c.stored);
        EXPECT_EQ(result.Undecided, c.undecided);
        EXPECT_EQ(result.Unread, c.unread);
        const QString told = QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a ani "
                                            "kolumna, ani reszta pliku nie rozstrzyga, czy oddziela tysiące, czy część "
                                            "dziesiętną, zapisano tak, jak stoją w pliku: %1 (kolumny: „Liczba”): "
                                            "„1.500” (wiersz 2), ")
                                 .arg(c.undecided);
        EXPECT_EQ(result.Message.contains(told), c.undecided > 0) << result.Message.toStdString();
    }
}

// Files from the United States and one that cannot tell: a comma before three digits groups
// thousands in a dollar amount and, in a ","-separated file whose other numbers have decimal
// points, in a column of no decimal mark of its own; a column of only dates that read both ways
// takes the order another date column proves. Without evidence the value is kept, and every
// message names what it decided, the kept values with their rows.
TEST_F(CsvColumnFormsTest, AmbiguousColumnsFollowTheRestOfTheFile)
{
    using FixedAttr::ZakupCena;
    using FixedAttr::ZakupData;
    const QString byFile = QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a kolumna "
                                          "tego nie rozstrzyga, odczytano tak, jak zapisuje liczby reszta pliku");
    const QString undecided = QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a ani "
                                             "kolumna, ani reszta pliku nie rozstrzyga, czy oddziela tysiące, czy część "
                                             "dziesiętną, zapisano tak, jak stoją w pliku");
    const struct {
        const char *fixture;
        char separator;
        std::vector<TColumnLink> links;
        std::vector<std::pair<int, QStringList>> stored;
        std::vector<int> currencies; // of the purchase price, when linked
        QString told;
    } cases[] = {
        {"csv/us_groups_only.csv",
         ',',
         {{0, FixedAttr::Nazwa}, {1, ZakupCena}, {2, kWaga}, {3, kData}, {4, ZakupData}},
         {{ZakupCena, {"1500", "12000", "26,73"}},
          {kWaga, {"12000", "415000", "1234,5"}},
          {kData, {"25-12-2020", "15-01-2021", "28-02-2021"}},
          {ZakupData, {"04-03-2021", "06-05-2021", "08-07-2021"}}},
         {1, 1, 1},
         QStringLiteral("Wstawiono do bazy pozycji: 3\n"
                        "Daty z ukośnikami odczytano jako miesiąc/dzień/rok, bo tak są zapisane (kolumny: „Added”).\n"
                        "Daty z ukośnikami, których kolejności kolumna nie rozstrzyga, odczytano jako miesiąc/dzień/rok, "
                        "bo tak zapisano daty w innych kolumnach pliku (kolumny: „Read”).")},
        {"csv/us_groups_column_alone.csv",
         ',',
         {{0, FixedAttr::Nazwa}, {1, ZakupCena}, {2, kNaklad}, {3, kWaga}},
         {{ZakupCena, {"1500", "12000"}}, {kNaklad, {"1500", "12000"}}, {kWaga, {"26,73", "31,1"}}},
         {1, 1},
         QStringLiteral("Wstawiono do bazy pozycji: 2\n") + byFile
             + QStringLiteral(": 2 (kolumny: „Mintage”): „1,500” jako 1500 (wiersz 2), „12,000” jako 12000 (wiersz 3).")},
        // the same column where nothing else in the file has a number
        {"csv/us_groups_column_alone.csv",
         ',',
         {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {2, kNaklad}},
         {{kNaklad, {"1,500", "12,000"}}},
         {},
         QStringLiteral("Wstawiono do bazy pozycji: 2\n") + undecided
             + QStringLiteral(": 2 (kolumny: „Mintage”): „1,500” (wiersz 2), „12,000” (wiersz 3).")},
        {"csv/undecided_dot.csv",
         ';',
         {{0, FixedAttr::Nazwa}, {0, FixedAttr::Opis}, {1, ZakupCena}},
         {{ZakupCena, {"1.500", "2.000"}}},
         {0, 0},
         QStringLiteral("Wstawiono do bazy pozycji: 2\n") + undecided
             + QStringLiteral(": 2 (kolumny: „Cena”): „1.500” (wiersz 2), „2.000” (wiersz 3).")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.links.size()));
        FreshCatalogue();
        Module->SetBuiltInGroup(true, 2);
        Module->AddAttr(std::make_unique<TOpisAtr>(kWaga, "LR", "", QStringLiteral("Waga"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kNaklad, "LN", "", QStringLiteral("Nakład"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kData, "DATE", "", QStringLiteral("Data"), "", 1));
        const CsvImport::TResult result =
            Import(TestEnv::fixture(QString::fromUtf8(c.fixture)), QLatin1Char(c.separator), c.links);
        EXPECT_EQ(result.Message, c.told);
        for (const auto &[attrId, texts] : c.stored) {
            EXPECT_EQ(Stored(attrId), texts) << attrId;
        }
        if (!c.currencies.empty()) {
            EXPECT_EQ(Currencies(ZakupCena), c.currencies);
        }
    }
}

// A column of only slash dates that read both ways takes the order the file's other date columns
// prove, else a ","-separated file's decimal points make it month first; with nothing to prove
// the order it is read day first and named, and where the other columns show both orders it is
// kept. A column of no decimal mark reads its dot before three digits by the other columns'.
TEST_F(CsvColumnFormsTest, TheFilesEvidenceDecidesWhatItsColumnCannot)
{
    const QString otherDates = QStringLiteral("Daty z ukośnikami, których kolejności kolumna nie rozstrzyga, odczytano "
                                              "jako miesiąc/dzień/rok, bo tak zapisano daty w innych kolumnach pliku "
                                              "(kolumny: „Data”).");
    const QString byNumbers = QStringLiteral("Daty z ukośnikami, których kolejności kolumna nie rozstrzyga, odczytano "
                                             "jako miesiąc/dzień/rok, bo plik rozdziela pola przecinkami, a liczby "
                                             "zapisuje z kropką dziesiętną (kolumny: „Data”).");
    const QString noProof = QStringLiteral("Daty z ukośnikami, których kolejności nic w pliku nie rozstrzyga, odczytano "
                                           "jako dzień/miesiąc/rok: %1 (kolumny: „Data”): %2.");
    const QString keptDates = QStringLiteral("Daty z ukośnikami, w których ani kolumna, ani reszta pliku nie "
                                             "rozstrzyga, czy najpierw stoi dzień, czy miesiąc, zapisano tak, jak stoją "
                                             "w pliku: 2 (kolumny: „Data”): „3/4/2021” (wiersz 2), „5/6/2021” (wiersz 3).");
    const QString byFile = QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a kolumna "
                                          "tego nie rozstrzyga, odczytano tak, jak zapisuje liczby reszta pliku: 1 "
                                          "(kolumny: „Liczba”): „1.500” jako %1 (wiersz 2).");
    const struct {
        const char *name;
        char separator;
        QByteArray records;
        QStringList dates;
        QStringList numbers;
        QStringList told; // after the count
    } cases[] = {
        {"another column proves month first", ';', "x;3/4/2021;12/25/2020;;\n", {"04-03-2021"}, {""},
         {QStringLiteral("Daty z ukośnikami odczytano jako miesiąc/dzień/rok, bo tak są zapisane (kolumny: „Inna”)."),
          otherDates}},
        {"another column proves day first", ';', "x;3/4/2021;25/12/2020;;\n", {"03-04-2021"}, {""}, {}},
        {"other columns show both orders", ';', "x;3/4/2021;25/12/2020;;\ny;5/6/2021;12/25/2020;;\n",
         {"3/4/2021", "5/6/2021"}, {"", ""}, {keptDates}},
        {"commas between fields and decimal points", ',', "x,3/4/2021,,2.5,\n", {"04-03-2021"}, {"2,5"}, {byNumbers}},
        {"decimal points between semicolons prove nothing", ';', "x;3/4/2021;;2.5;\ny;5/6/2021;;;\n",
         {"03-04-2021", "05-06-2021"}, {"2,5", ""},
         {noProof.arg(2).arg(QStringLiteral("„3/4/2021” (wiersz 2), „5/6/2021” (wiersz 3)"))}},
        {"decimal commas between commas prove nothing", ',', "x,3/4/2021,,\"2,5\",\n", {"03-04-2021"}, {"2,5"},
         {noProof.arg(1).arg(QStringLiteral("„3/4/2021” (wiersz 2)"))}},
        {"a dot beside decimal commas", ';', "x;;;1.500;2,50\n", {""}, {"1500"}, {byFile.arg(QStringLiteral("1500"))}},
        {"a dot beside decimal points", ';', "x;;;1.500;2.50\n", {""}, {"1,500"}, {byFile.arg(QStringLiteral("1,500"))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        Module->SetBuiltInGroup(true, 2);
        Module->AddAttr(std::make_unique<TOpisAtr>(kWaga, "LR", "", QStringLiteral("Waga"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kData, "DATE", "", QStringLiteral("Data"), "", 1));
        const char sep = c.separator;
        const QByteArray header = QByteArray("Nazwa;Data;Inna;Liczba;Cena\n").replace(';', sep);
        const QString file = Write(QStringLiteral("dowody.csv"), header + c.records);
        const CsvImport::TResult result =
            Import(file, QLatin1Char(sep),
                   {{0, FixedAttr::Nazwa}, {1, kData}, {2, FixedAttr::ZakupData}, {3, kWaga}, {4, FixedAttr::ZakupCena}});
        EXPECT_EQ(Stored(kData), c.dates);
        EXPECT_EQ(Stored(kWaga), c.numbers);
        EXPECT_EQ(result.Message, (QStringList{QStringLiteral("Wstawiono do bazy pozycji: %1").arg(c.dates.size())} + c.told)
                                      .join(QLatin1Char('\n')));
    }
}
