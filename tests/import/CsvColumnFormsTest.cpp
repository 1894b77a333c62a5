// A whole column decides what its ambiguous values mean: a dot or comma before three digits by
// the decimal marks its other numbers show, a slash date by the order its other dates can only
// have. What no column decides is kept as written and named in the message.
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
        EXPECT_EQ(result.Message.contains(QStringLiteral("Daty z ukośnikami, w których kolumna nie rozstrzyga")),
                  c.undecided > 0)
            << result.Message.toStdString();
        EXPECT_EQ(result.Message.contains(QStringLiteral("miesiąc/dzień/rok")), c.monthFirst)
            << result.Message.toStdString();
    }
    EXPECT_EQ(CsvImport::Import(*gCatalogue, Request(mixed, {"Nazwa", "Data"}, {{0, 1}, {0, 3}, {1, kData}})).Message,
              QStringLiteral("Wstawiono do bazy pozycji: 3\nDaty z ukośnikami, w których kolumna nie rozstrzyga, czy "
                             "najpierw stoi dzień, czy miesiąc (jak „05/06/2020”), zapisano tak, jak stoją w pliku: 1 "
                             "(kolumny: „Data”)."));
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
        const QString told = QStringLiteral("Liczby, w których kropka lub przecinek stoi przed trzema cyframi, a "
                                            "kolumna nie rozstrzyga, czy oddziela tysiące, czy część dziesiętną (jak "
                                            "„1.500”), zapisano tak, jak stoją w pliku: %1 (kolumny: „Liczba”).")
                                 .arg(c.undecided);
        EXPECT_EQ(result.Message.endsWith(told), c.undecided > 0) << result.Message.toStdString();
    }
}
