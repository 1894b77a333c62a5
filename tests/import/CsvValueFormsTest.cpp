// Values as spreadsheets write them into CSV files: prices with currency symbols and codes on
// either side, yes/no words, ISO dates and dates with a two-digit year, read into the program's
// own forms; what still does not read is kept as it stands and counted.
#include "CsvImportFixture.h"

#include "core/Funkcjegeo.h"
#include "support/TestEnv.h"

namespace {

// The attributes of the module that a LibreOffice sheet is imported into, beside the test
// module's own.
constexpr int kDataKrotka = 1101;
constexpr int kCenaEur = 1102;
constexpr int kWaga = 1103;
constexpr int kObiegowa = 1104;
constexpr int kUwagi = 1105;

const QString kNbsp(QChar(0x00A0));
const QString kNarrowNbsp(QChar(0x202F));

class CsvValueFormsTest : public CsvImportTest
{
protected:
    void SetUp() override
    {
        CsvImportTest::SetUp();
        gHomeCurrency = QStringLiteral("PLN");
        Module->AddAttr(std::make_unique<TOpisAtr>(kDataKrotka, "DATE", "", QStringLiteral("Data krótka"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kCenaEur, "PRICE", "", QStringLiteral("Cena EUR"), "", 1));
        auto waga = std::make_unique<TOpisAtr>(kWaga, "LR", "", QStringLiteral("Waga"), "", 1);
        waga->Precision = 2;
        Module->AddAttr(std::move(waga));
        Module->AddAttr(std::make_unique<TOpisAtr>(kObiegowa, "TN", "", QStringLiteral("Obiegowa"), "", 1));
        Module->AddAttr(std::make_unique<TOpisAtr>(kUwagi, "MEMO", "", QStringLiteral("Uwagi"), "", 1));
    }

    CsvImport::TFieldValue Read(int attrId, const QString &field) const
    {
        return CsvImport::ReadFieldValue(*Module->FindAttr(attrId), field);
    }
};

struct TCase {
    int attrId;
    QString field;
    QString text;
    int currency;
    bool read;
};

void ExpectReadAs(const CsvImport::TFieldValue &value, const TCase &c)
{
    EXPECT_EQ(value.Text, c.text);
    EXPECT_EQ(value.Currency, c.currency);
    EXPECT_EQ(value.Read, c.read);
}

} // namespace

TEST_F(CsvValueFormsTest, SpreadsheetFormsReadAsTheirAttributes)
{
    using FixedAttr::Ilosc;
    using FixedAttr::Wyrozniony;
    using FixedAttr::ZakupCena;
    using FixedAttr::ZakupData;
    const TCase cases[] = {
        // grouped by no-break or narrow no-break spaces, a comma for decimals; the mark after
        {ZakupCena, "1" + kNbsp + "234" + kNbsp + "567,89 zł", "1234567,89", 0, true},
        {ZakupCena, "1" + kNarrowNbsp + "000,00" + kNbsp + "€", "1000,00", 2, true},
        {ZakupCena, "12,50 €", "12,50", 2, true},
        {ZakupCena, "-0,50 zł", "-0,50", 0, true},
        {ZakupCena, "12,50 ZŁ", "12,50", 0, true},
        {ZakupCena, "3,20£", "3,20", 3, true},
        {ZakupCena, "7 $", "7", 1, true},
        // the mark before: a point for decimals, commas for groups of three
        {ZakupCena, "PLN 12,50", "12,50", 0, true},
        {ZakupCena, "$12.50", "12,50", 1, true},
        {ZakupCena, "$1,234.56", "1234,56", 1, true},
        {ZakupCena, "$1,234", "1234", 1, true},
        {ZakupCena, "-$1,234.50", "-1234,50", 1, true},
        {ZakupCena, "€ 12,50", "12,50", 2, true},
        {ZakupCena, "£1" + kNbsp + "250,5", "1250,5", 3, true},
        {ZakupCena, "EUR 1 000", "1000", 2, true},
        {ZakupCena, "USD1,000,000.00", "1000000,00", 1, true},
        // no mark: in the record window's form
        {ZakupCena, "1" + kNbsp + "250,00", "1250,00", 0, true},
        {ZakupCena, "12.50", "12,50", 0, true},
        // what still does not read stays as written
        {ZakupCena, "$1,23.45", "$1,23.45", 0, false},
        {ZakupCena, "$", "$", 0, false},
        {ZakupCena, "zł zł", "zł zł", 0, false},
        {ZakupCena, "-$-5", "-$-5", 0, false},
        {ZakupCena, "12,50 ¥", "12,50 ¥", 0, false},
        {ZakupCena, "ok. 5 zł", "ok. 5 zł", 0, false},
        {ZakupCena, "12,50 SEK", "12,50 SEK", 0, false},
        // yes/no as spreadsheets write it, in any letter case
        {Wyrozniony, "PRAWDA", "Y", 0, true},
        {Wyrozniony, "FAŁSZ", "N", 0, true},
        {Wyrozniony, "fałsz", "N", 0, true},
        {Wyrozniony, "True", "Y", 0, true},
        {Wyrozniony, "FALSE", "N", 0, true},
        {Wyrozniony, "prawdziwy", "prawdziwy", 0, false},
        {Wyrozniony, "1", "1", 0, false},
        // ISO dates and two-digit years as spreadsheets read them
        {ZakupData, "2021-03-15", "15-03-2021", 0, true},
        {ZakupData, "2024-2-9", "09-02-2024", 0, true},
        {ZakupData, "4.07.95", "04-07-1995", 0, true},
        {ZakupData, "29.02.24", "29-02-2024", 0, true},
        {ZakupData, "1.1.00", "01-01-2000", 0, true},
        {ZakupData, "31/12/29", "31-12-2029", 0, true},
        {ZakupData, "1-1-30", "01-01-1930", 0, true},
        {ZakupData, "29.02.23", "29.02.23", 0, false},
        {ZakupData, "2021-02-30", "2021-02-30", 0, false},
        {ZakupData, "4.07.995", "4.07.995", 0, false},
        {ZakupData, "4.07/95", "4.07/95", 0, false},
        {ZakupData, "07.95", "07.95", 0, false},
        // grouped numbers lose their grouping, as the record window stores them
        {Ilosc, "1" + kNbsp + "500", "1500", 0, true},
        {kWaga, "1" + kNarrowNbsp + "234,56", "1234,56", 0, true},
        {kWaga, "1" + kNbsp + "234,5x", "1" + kNbsp + "234,5x", 0, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        ExpectReadAs(Read(c.attrId, c.field), c);
    }
}

// Forms of banks, accountants and spreadsheets in other languages that mean one thing each:
// Swiss apostrophes between thousands, an accountant's brackets and a trailing minus for a
// negative amount, a month's English name, the year first with slashes, a time after the date
// (the date kept), yes and no in the words of seven languages. What only looks like them stays
// as written.
TEST_F(CsvValueFormsTest, FormsThatMeanOneThingAreRead)
{
    using FixedAttr::Ilosc;
    using FixedAttr::Wyrozniony;
    using FixedAttr::ZakupCena;
    using FixedAttr::ZakupData;
    const TCase cases[] = {
        {kWaga, "1'234.50", "1234,50", 0, true},
        {kWaga, "1'234'567,5", "1234567,5", 0, true},
        {kWaga, "1’234.5", "1234,5", 0, true},
        {Ilosc, "12'000", "12000", 0, true},
        {ZakupCena, "CHF 1'234.50", "1234,50", 4, true},
        {ZakupCena, "1'234.50 CHF", "1234,50", 4, true},
        {ZakupCena, "(1,500.00)", "-1500,00", 0, true},
        {ZakupCena, "($1,500.00)", "-1500,00", 1, true},
        {ZakupCena, "(1,500.00) USD", "-1500,00", 1, true},
        {ZakupCena, "(12,50 zł)", "-12,50", 0, true},
        {Ilosc, "(1 500)", "-1500", 0, true},
        {ZakupCena, "1.500,00-", "-1500,00", 0, true},
        {ZakupCena, "1.500,00- zł", "-1500,00", 0, true},
        {kWaga, "12,5-", "-12,5", 0, true},
        // the dollar, the pound, the franc and the yen group thousands with commas
        {ZakupCena, "1,500 USD", "1500", 1, true},
        {ZakupCena, "GBP 12,000", "12000", 3, true},
        {ZakupCena, "1,500 JPY", "1500", 5, true},
        {ZakupCena, "CHF 2,000", "2000", 4, true},
        {ZakupData, "12-Mar-2001", "12-03-2001", 0, true},
        {ZakupData, "12-mar-01", "12-03-2001", 0, true},
        {ZakupData, "March 12, 2001", "12-03-2001", 0, true},
        {ZakupData, "Sept 3 1999", "03-09-1999", 0, true},
        {ZakupData, "1 December 2020", "01-12-2020", 0, true},
        {ZakupData, "2001/03/12", "12-03-2001", 0, true},
        {ZakupData, "2012/3/22", "22-03-2012", 0, true},
        {ZakupData, "2021-02-03 13:12", "03-02-2021", 0, true},
        {ZakupData, "28.06.2013 00:00:31", "28-06-2013", 0, true},
        {ZakupData, "2021-03-15T10:00:00.250", "15-03-2021", 0, true},
        {ZakupData, "15-03-2021 8:05 PM", "15-03-2021", 0, true},
        {ZakupData, "3/15/2021 13:12", "15-03-2021", 0, true},
        {Wyrozniony, "Yes", "Y", 0, true},
        {Wyrozniony, "no", "N", 0, true},
        {Wyrozniony, "VRAI", "Y", 0, true},
        {Wyrozniony, "FAUX", "N", 0, true},
        {Wyrozniony, "WAHR", "Y", 0, true},
        {Wyrozniony, "Falsch", "N", 0, true},
        {Wyrozniony, "VERDADERO", "Y", 0, true},
        {Wyrozniony, "FALSO", "N", 0, true},
        {Wyrozniony, "SAND", "Y", 0, true},
        {Wyrozniony, "FALSK", "N", 0, true},
        {Wyrozniony, "PRAVDA", "Y", 0, true},
        {Wyrozniony, "NEPRAVDA", "N", 0, true},
        // what only looks like them
        {kWaga, "1'23.5", "1'23.5", 0, false},
        {kWaga, "12'5", "12'5", 0, false},
        {kWaga, "(-5)", "(-5)", 0, false},
        {kWaga, "-5-", "-5-", 0, false},
        {kWaga, "()", "()", 0, false},
        {ZakupData, "12-Foo-2001", "12-Foo-2001", 0, false},
        {ZakupData, "31-Feb-2001", "31-Feb-2001", 0, false},
        {ZakupData, "2001/13/12", "2001/13/12", 0, false},
        {ZakupData, "2021-02-03 25:99", "2021-02-03 25:99", 0, false},
        {ZakupData, "2021-02-03 po południu", "2021-02-03 po południu", 0, false},
        {Wyrozniony, "oui", "oui", 0, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        ExpectReadAs(Read(c.attrId, c.field), c);
    }
}

// A dot before three digits groups thousands in an amount of złoty or euro, wherever the mark
// stands; read alone, any other such number is kept as written and counted as undecided. Each
// case: the text stored, its currency and the number the catalogue reads from it.
TEST_F(CsvValueFormsTest, DotBeforeThreeDigitsInAmounts)
{
    using FixedAttr::ZakupCena;
    const struct {
        QString field;
        QString text;
        int currency;
        double number;
        bool undecided;
    } cases[] = {
        {"1.500 zł", "1500", 0, 1500, false},
        {"15.000 zł", "15000", 0, 15000, false},
        {"2.000 zł", "2000", 0, 2000, false},
        {"PLN 1.500", "1500", 0, 1500, false},
        {"zł 1.500", "1500", 0, 1500, false},
        {"1.500 PLN", "1500", 0, 1500, false},
        {"-1.500 zł", "-1500", 0, -1500, false},
        {"12.500 €", "12500", 2, 12500, false},
        {"1.500 EUR", "1500", 2, 1500, false},
        {"EUR 1.500", "1500", 2, 1500, false},
        {"€1.500", "1500", 2, 1500, false},
        {"1.234.567 zł", "1234567", 0, 1234567, false},
        {"1.500,50 zł", "1500,50", 0, 1500.5, false},
        {"€1.234,50", "1234,50", 2, 1234.5, false},
        {"1" + kNbsp + "500,50 zł", "1500,50", 0, 1500.5, false},
        // a dot before other than three digits is a decimal point, made the program's comma
        {"12.50 zł", "12,50", 0, 12.5, false},
        {"1.5000 €", "1,5000", 2, 1.5, false},
        {"0.500 zł", "0,500", 0, 0.5, false},
        {"1234.500 zł", "1234,500", 0, 1234.5, false},
        // dots that can only group thousands, with any mark or none
        {"$1.234,56", "1234,56", 1, 1234.56, false},
        {"1.234.567", "1234567", 0, 1234567, false},
        {"1.500,50", "1500,50", 0, 1500.5, false},
        // other marks and none: alone, the field cannot tell
        {"$1.500", "1.500", 1, 1.5, true},
        {"1.500 USD", "1.500", 1, 1.5, true},
        {"GBP 12.500", "12.500", 3, 12.5, true},
        {"1.500", "1.500", 0, 1.5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        const CsvImport::TFieldValue value = Read(ZakupCena, c.field);
        EXPECT_EQ(value.Text, c.text);
        EXPECT_EQ(value.Currency, c.currency);
        EXPECT_DOUBLE_EQ(ConvertPrice(value.Text, 0, -1), c.number);
        EXPECT_EQ(value.Undecided, c.undecided);
        EXPECT_EQ(value.Read, !c.undecided);
    }
    // a number that only a column can explain is undecided alone, whatever its type
    for (const int attrId : {FixedAttr::Ilosc, kWaga}) {
        SCOPED_TRACE(attrId);
        const CsvImport::TFieldValue value = Read(attrId, QStringLiteral("25.000"));
        EXPECT_EQ(value.Text, QStringLiteral("25.000"));
        EXPECT_TRUE(value.Undecided);
        EXPECT_FALSE(value.Read);
    }
}

// The home currency decides what "zł" and the symbols mean: a symbol names the home currency
// when it is that currency, and "zł" means nothing when the home currency is another.
TEST_F(CsvValueFormsTest, CurrencyMarksFollowTheHomeCurrency)
{
    const struct {
        const char *home;
        TCase price;
    } cases[] = {
        {"zł", {FixedAttr::ZakupCena, "12 PLN", "12", 0, true}},
        {"zł", {FixedAttr::ZakupCena, "12 zł", "12", 0, true}},
        {"", {FixedAttr::ZakupCena, "12 zł", "12", 0, true}},
        {"EUR", {FixedAttr::ZakupCena, "12 €", "12", 0, true}},
        {"EUR", {FixedAttr::ZakupCena, "$12.50", "12,50", 1, true}},
        {"EUR", {FixedAttr::ZakupCena, "12 zł", "12 zł", 0, false}},
        {"EUR", {FixedAttr::ZakupCena, "PLN 12", "PLN 12", 0, false}},
        {"CZK", {FixedAttr::ZakupCena, "12 Kč", "12 Kč", 0, false}},
        {"CZK", {FixedAttr::ZakupCena, "12 CZK", "12", 0, true}},
        // the home currency's own name groups thousands with dots when it is the złoty
        {"zł", {FixedAttr::ZakupCena, "1.500 zł", "1500", 0, true}},
        {"EUR", {FixedAttr::ZakupCena, "1.500 €", "1500", 0, true}},
        {"CZK", {FixedAttr::ZakupCena, "1.500 CZK", "1.500", 0, false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.home) + " / " + c.price.field.toStdString());
        gHomeCurrency = QString::fromUtf8(c.home);
        ExpectReadAs(Read(c.price.attrId, c.price.field), c.price);
    }
}

// A file as LibreOffice Calc in Polish saves a sheet "as shown": every field of both records lands
// in its attribute's own form, and nothing is left unread.
TEST_F(CsvValueFormsTest, LibreOfficeSheetLandsInTheProgramsForms)
{
    gRateEUR = QStringLiteral("4,30");
    const QString file = TestEnv::fixture(QStringLiteral("csv-arkusz/libreoffice-pl.csv"));
    QStringList lines;
    ASSERT_TRUE(CsvImport::ReadLines(file, lines));
    const QStringList columns = CsvImport::HeaderColumns(lines.value(0), QLatin1Char(';'));
    ASSERT_EQ(columns, (QStringList{"Nazwa", "Data zakupu", "Data krótka", "Cena", "Cena EUR", "Ilość", "Waga",
                                    "Obiegowa", "Uwagi"}));
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, columns,
                             {{0, FixedAttr::Nazwa}, {1, FixedAttr::ZakupData}, {2, kDataKrotka}, {3, FixedAttr::ZakupCena},
                              {4, kCenaEur}, {5, FixedAttr::Ilosc}, {6, kWaga}, {7, kObiegowa}, {8, kUwagi}}));
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 2"));
    EXPECT_EQ(result.Unread, 0);
    ASSERT_EQ(ObjectCount(), 2);

    const struct {
        int attrId;
        const char *stored[2];
        const char *shown[2];
    } fields[] = {
        {FixedAttr::Nazwa,
         {"Złoty „orzeł”; \"duży\", gęś", "Źdźbło żółci"},
         {"Złoty „orzeł”; \"duży\", gęś", "Źdźbło żółci"}},
        {FixedAttr::ZakupData, {"15-03-2021", "31-12-1999"}, {"15-03-2021", "31-12-1999"}},
        {kDataKrotka, {"04-07-1995", "29-02-2024"}, {"04-07-1995", "29-02-2024"}},
        {FixedAttr::ZakupCena, {"1234567,89", "-0,50"}, {"1 234 567,89 PLN", "-0,50 PLN"}},
        {kCenaEur, {"12,50", "1000,00"}, {"12,50 EUR", "1 000,00 EUR"}},
        {FixedAttr::Ilosc, {"1500", "-3"}, {"1 500", "-3"}},
        {kWaga, {"2,50", "1234,56"}, {"2,50", "1 234,56"}},
        {kObiegowa, {"Y", "N"}, {"tak", "nie"}},
        {kUwagi, {"Pierwsza linia\r\nDruga; \"cytat\"", "bez uwag"}, {"Pierwsza linia\r\nDruga; \"cytat\"", "bez uwag"}},
    };
    for (int i = 0; i < 2; ++i) {
        const TObiektSK &object = *Object(i);
        for (const auto &f : fields) {
            SCOPED_TRACE(testing::Message() << "record " << i + 1 << ", attribute " << f.attrId);
            EXPECT_EQ(object.GetRawValue(f.attrId), QString::fromUtf8(f.stored[i]));
            EXPECT_EQ(object.GetValueText(f.attrId, Module->FindAttr(f.attrId), 0), QString::fromUtf8(f.shown[i]));
        }
    }
    EXPECT_EQ(Object(0)->FindValue(kCenaEur)->Currency, 2);
    EXPECT_EQ(Object(0)->FindValue(FixedAttr::ZakupCena)->Currency, 0);
    // the prices count in the sums, the euro at its rate
    EXPECT_DOUBLE_EQ(ConvertPrice(Object(0)->GetRawValue(FixedAttr::ZakupCena), 0, -1), 1234567.89);
    EXPECT_DOUBLE_EQ(ConvertPrice(Object(1)->GetRawValue(kCenaEur), 2, -1), 4300.0);
    EXPECT_DOUBLE_EQ(Object(0)->PurchaseValue, 1500 * 1234567.89);
}

// Values that still do not read are kept as written, counted and their columns named.
TEST_F(CsvValueFormsTest, UnreadSpreadsheetValuesAreKeptAndCounted)
{
    const QStringList columns{"Nazwa", "Cena", "Data", "Obiegowa"};
    const QString file = Write("arkusz.csv", "Nazwa;Cena;Data;Obiegowa\n"
                                             "Dukat;12,50 ¥;31.02.95;PRAWDA\n"
                                             "Talar;$12.50;2021-03-15;może\n");
    const CsvImport::TResult result = CsvImport::Import(
        *gCatalogue, Request(file, columns,
                             {{0, FixedAttr::Nazwa}, {1, FixedAttr::ZakupCena}, {2, FixedAttr::ZakupData}, {3, kObiegowa}}));
    EXPECT_EQ(result.Unread, 3);
    EXPECT_EQ(result.Message, QStringLiteral("Wstawiono do bazy pozycji: 2\nPola, których nie udało się odczytać "
                                             "jako liczby, ceny, daty ani „tak”/„nie”, zapisano tak, jak stoją w "
                                             "pliku: 3 (kolumny: „Cena”, „Data”, „Obiegowa”): „12,50 ¥” (wiersz 2), "
                                             "„31.02.95” (wiersz 2), „może” (wiersz 3)."));
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(Object(0)->GetRawValue(FixedAttr::ZakupCena), QStringLiteral("12,50 ¥"));
    EXPECT_EQ(Object(0)->GetRawValue(FixedAttr::ZakupData), QStringLiteral("31.02.95"));
    EXPECT_EQ(Object(0)->GetRawValue(kObiegowa), QStringLiteral("Y"));
    EXPECT_EQ(Object(1)->GetRawValue(FixedAttr::ZakupCena), QStringLiteral("12,50"));
    EXPECT_EQ(Object(1)->FindValue(FixedAttr::ZakupCena)->Currency, 1);
    EXPECT_EQ(Object(1)->GetRawValue(FixedAttr::ZakupData), QStringLiteral("15-03-2021"));
    EXPECT_EQ(Object(1)->GetRawValue(kObiegowa), QStringLiteral("może"));
}
