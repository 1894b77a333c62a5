// The reader of the coin files and home-library files, without a window.
#include "CsvImportFixture.h"

#include "core/DMModule.h"
#include "core/StrictXml.h"
#include "import/ImportDM.h"
#include "import/ImportModules.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

namespace {

// Expected in attribute 10 whenever a file gives no entry date. It holds only while the date the
// reader takes as today is pinned to 15 March 2024, so a change to the pinned date has to be made
// here too.
const QString kToday = QStringLiteral("15-03-2024");

// Each helper ends in ReadFile, which reads into the global catalogue. The tests then look at the
// catalogue's objects and at the counters ImportDM keeps from the read. Cases that run in a loop
// call FreshCatalogue first, so that index 0 is again the first object of the current case.
class SiblingReaderTest : public CsvImportTest
{
protected:
    // Tests call this directly when they want to alter the module before the read. ModuleOf then
    // finds that module by its code and does not build another.
    KWModulItem *AddModule(bool coins)
    {
        return gCatalogue->AddModule(coins ? ImportModules::BuildCoinModule() : ImportModules::BuildBookModule());
    }

    // The module of the kind, built on first use.
    KWModulItem *ModuleOf(bool coins)
    {
        // The lookup goes by code, so a module that a test has already added and edited is the one
        // the reader gets. Building a new one each time would hide the edits.
        KWModulItem *module = gCatalogue->FindModule(coins ? QStringLiteral("im_coin") : QStringLiteral("im_book"));
        return module ? module : AddModule(coins);
    }

    // The flag picks the module, the name the reader expects in the root element (Monety goes with
    // BazaMonety) and the kind of record in step with each other. The mode decides the quantity,
    // and for a coin without transactions also whether it is kept. False means the file was
    // refused.
    bool ReadFile(const QString &path, bool coins, int mode)
    {
        return ImportDM::ImportBazaFile(ModuleOf(coins), path, coins ? QStringLiteral("Monety") : QStringLiteral("Ksiazki"),
                                        coins, mode, gCatalogue->Objects.get());
    }

    // Obiekt elements of a coin file.
    bool ReadCoins(const QByteArray &records, int mode)
    {
        return ReadFile(Write("m.nv", "<?xml version=\"1.0\"?><BazaMonety><Obiekty>" + records + "</Obiekty></BazaMonety>"),
                        true, mode);
    }

    // The book twin of ReadCoins: the records go inside BazaKsiazki/Obiekty, so a test writes only
    // the Obiekt elements it is about.
    bool ReadBooks(const QByteArray &records, int mode)
    {
        return ReadFile(Write("k.lb", "<?xml version=\"1.0\"?><BazaKsiazki><Obiekty>" + records + "</Obiekty></BazaKsiazki>"),
                        false, mode);
    }

    // An absent value and an empty one both compare equal to QString() here, because QString
    // treats null and empty as equal. Where the difference matters, a test has to ask Has as well.
    static QString Raw(int index, int attrId) { return Object(index)->GetRawValue(attrId); }
    static bool Has(int index, int attrId) { return Object(index)->FindValue(attrId) != nullptr; }
};

// The file's coin has three transactions, two of them accepted. Each accepted one becomes an
// object that repeats the coin's own values and adds its own quantity, prices, dates and grade.
// The third only raises the skipped count.
TEST_F(SiblingReaderTest, ExampleCoinFileGivesOneObjectPerAcceptedTransaction)
{
    ScriptedPrompt prompt;
    const int before = gCatalogue->Objects->LastID;
    ASSERT_TRUE(ReadFile(TestEnv::fixture("nv/przyklad.nv"), true, 0));
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(ImportDM::ImportedCount, 2);
    ASSERT_EQ(ObjectCount(), 2);
    // The coin draws a number before its transactions do, though no object carries it. With LastID
    // at n the coin takes n+1 and the two objects n+2 and n+3. The skipped transaction draws none,
    // so LastID ends at n+3.
    const int coin = before + 1;
    EXPECT_EQ(Object(0)->ID, coin + 1);
    EXPECT_EQ(Object(1)->ID, coin + 2);
    EXPECT_EQ(gCatalogue->Objects->LastID, coin + 2);
    // These values belong to the coin and must be the same on both objects, down to the picture
    // list.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const TObiektSK *object = Object(i);
        EXPECT_EQ(object->KOD, QStringLiteral("im_coin"));
        EXPECT_EQ(object->KOD_I, QStringLiteral("17"));
        EXPECT_EQ(Raw(i, 2), QStringLiteral("PL-1"));
        EXPECT_EQ(Raw(i, 1), QStringLiteral("1 grosz"));
        EXPECT_EQ(Raw(i, 1008), QStringLiteral("1/4"));
        EXPECT_EQ(Raw(i, 1004), QStringLiteral("19,99"));
        EXPECT_EQ(Raw(i, 1001), QStringLiteral("1923"));
        EXPECT_EQ(Raw(i, 1011), QStringLiteral("22,5"));
        // A diameter that reads as a number goes to 1011 and leaves 1012 without a value;
        // NominalAndDimensionRules shows the other case.
        EXPECT_FALSE(Has(i, 1012));
        EXPECT_EQ(Raw(i, 10), kToday);
        // An assert, not an expectation, because the next lines index the first picture and would
        // run past the end of an empty list.
        ASSERT_EQ(object->Pictures.size(), 1u);
        EXPECT_EQ(object->Pictures[0].Path, QStringLiteral("#a1.jpg"));
        EXPECT_EQ(object->Pictures[0].Name, QStringLiteral("awers"));
        EXPECT_EQ(object->Pictures[0].PrintFlag, QStringLiteral("1"));
        EXPECT_TRUE(gCatalogue->Objects->Items[size_t(i)].get() == object);
    }
    // From here on the values differ by transaction. The valuation in 21 follows the grade in
    // 1019, so the same coin is worth 120,00 as V and 5,00 as I.
    EXPECT_EQ(Raw(0, 5), QStringLiteral("2"));
    EXPECT_EQ(Raw(0, 31), QStringLiteral("12,50"));
    EXPECT_EQ(Raw(0, 32), QStringLiteral("05-03-2001"));
    EXPECT_EQ(Raw(0, 33), QStringLiteral("Giełda"));
    EXPECT_EQ(Raw(0, 21), QStringLiteral("120,00"));
    EXPECT_EQ(Raw(0, 1019), QStringLiteral("V"));
    EXPECT_FALSE(Has(0, 41));
    EXPECT_EQ(Raw(1, 5), QStringLiteral("1"));
    EXPECT_EQ(Raw(1, 31), QStringLiteral("10,00"));
    EXPECT_EQ(Raw(1, 41), QStringLiteral("30,00"));
    EXPECT_EQ(Raw(1, 42), QStringLiteral("01-01-2010"));
    EXPECT_EQ(Raw(1, 21), QStringLiteral("5,00"));
    EXPECT_EQ(Raw(1, 1019), QStringLiteral("I"));
    // totals computed once the transaction's prices were in
    EXPECT_EQ(Object(0)->Quantity, 2);
    EXPECT_DOUBLE_EQ(Object(0)->PurchaseValue, 25.0);
    EXPECT_DOUBLE_EQ(Object(1)->SaleValue, 30.0);
    EXPECT_EQ(ImportDM::SkippedReport(),
              QStringList{QStringLiteral("Pominięto transakcji bez statusu lub ze statusem -1 albo 4: 1")});
}

// With no transactions, the mode alone decides. Mode 0 drops the coin, mode 1 keeps it with
// quantity 0, and mode 2 keeps it with quantity 1. Mode 3 does as mode 2 and also takes the issue
// price and date as the purchase, so 250 becomes 2,50. The unlisted mode 7 acts like mode 2.
TEST_F(SiblingReaderTest, CoinWithoutTransactionsFollowsTheQuantityMode)
{
    const QByteArray coin = R"(<Obiekt Nazwa="5 zł" emisja_cena="250" emisja_data="1932"/>)";
    // A nullptr means the attribute must have no value. It turns into a null QString, which equals
    // what Raw gives for a missing value.
    const struct {
        int mode;
        int objects;
        const char *quantity;
        const char *price;
        const char *date;
    } cases[] = {
        {0, 0, nullptr, nullptr, nullptr},
        {1, 1, "0", nullptr, nullptr},
        {2, 1, "1", nullptr, nullptr},
        {3, 1, "1", "2,50", "1932"},
        {7, 1, "1", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        FreshCatalogue();
        const int before = gCatalogue->Objects->LastID;
        ASSERT_TRUE(ReadCoins(coin, c.mode));
        EXPECT_EQ(ImportDM::ImportedCount, c.objects);
        ASSERT_EQ(ObjectCount(), c.objects);
        // the coin drew its number even when it was dropped
        EXPECT_EQ(gCatalogue->Objects->LastID, before + 1);
        // A dropped coin leaves no object, so the checks below would have nothing to index. Its
        // only traces are the report line and the number it drew.
        if (c.objects == 0) {
            EXPECT_EQ(ImportDM::SkippedReport(), QStringList{QStringLiteral("Pominięto monet bez transakcji: 1")});
            continue;
        }
        EXPECT_EQ(Raw(0, 5), QString::fromLatin1(c.quantity));
        EXPECT_EQ(Has(0, 31), c.price != nullptr);
        EXPECT_EQ(Raw(0, 31), QString::fromLatin1(c.price));
        EXPECT_EQ(Raw(0, 32), QString::fromLatin1(c.date));
        EXPECT_EQ(Raw(0, 1019), QStringLiteral("I"));
        // The record has no UID, so attribute 2 falls back to the number the coin drew.
        EXPECT_EQ(Raw(0, 2), QString::number(before + 1));
        EXPECT_TRUE(ImportDM::SkippedReport().isEmpty());
    }
}

TEST_F(SiblingReaderTest, TransactionsByStatusAndGrade)
{
    const struct {
        const char *transaction;
        int objects;
        const char *sale;     // 41
        const char *lent;     // 1020
        const char *grade;    // 1019
        const char *valuation; // 21
    } cases[] = {
        {R"(<Z LiczbaSztuk="3"/>)", 0, nullptr, nullptr, nullptr, nullptr},
        {R"(<Z Status="-1"/>)", 0, nullptr, nullptr, nullptr, nullptr},
        {R"(<Z Status="4" SprzedazCena="100"/>)", 0, nullptr, nullptr, nullptr, nullptr},
        {R"(<Z Status="1" SprzedazCena="100"/>)", 1, nullptr, nullptr, "I", "1,00"},
        {R"(<Z Status="2" SprzedazCena="100" SprzedazMiejsce="Allegro"/>)", 1, "1,00", nullptr, "I", "1,00"},
        {R"(<Z Status="3"/>)", 1, nullptr, "Y", "I", "1,00"},
        {R"(<Z Status="1" Stan="4"/>)", 1, nullptr, nullptr, "V", "5,00"},
        {R"(<Z Status="1" Stan="2"/>)", 1, nullptr, nullptr, "III", nullptr},
        {R"(<Z Status="1" Stan="3"/>)", 1, nullptr, nullptr, "IV", nullptr},
        {R"(<Z Status="1" Stan="7"/>)", 1, nullptr, nullptr, "I", "1,00"},
        {R"(<Z Status="1" Stan="-3"/>)", 1, nullptr, nullptr, "I", "1,00"},
        {R"(<Z Status="1" Stan="x"/>)", 1, nullptr, nullptr, "I", "1,00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.transaction);
        FreshCatalogue();
        // grade 2 ("III") is worth "0" and grade 3 ("IV") is no number: no valuation
        ASSERT_TRUE(ReadCoins(QByteArray(R"(<Obiekt Nazwa="x" W_Stan1="100" W_Stan3="0" W_Stan4="abc" W_Stan5="500"><Zdarzenia>)")
                                  + c.transaction + "</Zdarzenia></Obiekt>",
                              0));
        ASSERT_EQ(ObjectCount(), c.objects);
        if (c.objects == 0) {
            // Both counters move: the transaction is refused for its status, and the coin, left
            // with no accepted transaction, is then dropped by mode 0.
            EXPECT_EQ(ImportDM::Skipped.Transactions, 1);
            EXPECT_EQ(ImportDM::Skipped.Coins, 1);
            continue;
        }
        EXPECT_EQ(Raw(0, 41), QString::fromLatin1(c.sale));
        // Attribute 43 comes and goes with the sale price: the status 1 row has a price too, yet
        // neither may appear there.
        EXPECT_EQ(Has(0, 43), c.sale != nullptr);
        EXPECT_EQ(Raw(0, 1020), QString::fromLatin1(c.lent));
        EXPECT_EQ(Raw(0, 1019), QString::fromLatin1(c.grade));
        EXPECT_EQ(Has(0, 21), c.valuation != nullptr);
        EXPECT_EQ(Raw(0, 21), QString::fromLatin1(c.valuation));
    }
}

// Only the exact texts 25, 50 and 75 become fractions. With a leading space 25 is read as
// hundredths and gives 0,25, and a nominal of 0 gives no value at all. Dimensions go to 1011 when
// they read as a number or a fraction, with the spaces of 1 000 taken out. Other text, such as 20
// x 30, goes to 1012 unchanged.
TEST_F(SiblingReaderTest, NominalAndDimensionRules)
{
    const struct {
        const char *attribute;
        const char *value;
        int attrId;
        const char *want;
        const char *dimensions; // 1012
    } cases[] = {
        {"Nominal_F", "25", 1008, "1/4", nullptr},
        {"Nominal_F", "50", 1008, "1/2", nullptr},
        {"Nominal_F", "75", 1008, "3/4", nullptr},
        {"Nominal_F", "100", 1008, "1,00", nullptr},
        {"Nominal_F", "0", 1008, nullptr, nullptr},
        {"Nominal_F", " 25", 1008, "0,25", nullptr},
        {"Wymiary", "22,5", 1011, "22,5", nullptr},
        {"Wymiary", "20 x 30", 1011, nullptr, "20 x 30"},
        {"Wymiary", "22 1/2", 1011, "22 1/2", nullptr},
        {"Wymiary", " 1 000 ", 1011, "1000", nullptr},
        {"Srednica", "21,5", 1011, "21,5", nullptr},
        {"Waga", "1234567", 1010, "12345,67", nullptr},
        {"Proba", "abc", 1017, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        FreshCatalogue();
        // Mode 2 is needed because these coins have no transactions, and mode 0 would drop them
        // before any value could be checked.
        ASSERT_TRUE(ReadCoins(QByteArray("<Obiekt ") + c.attribute + "=\"" + c.value + "\"/>", 2));
        ASSERT_EQ(ObjectCount(), 1);
        EXPECT_EQ(Has(0, c.attrId), c.want != nullptr);
        EXPECT_EQ(Raw(0, c.attrId), QString::fromUtf8(c.want));
        // Checked in each row, so a number that also leaked into 1012 would be caught.
        EXPECT_EQ(Raw(0, 1012), QString::fromUtf8(c.dimensions));
    }
}

TEST_F(SiblingReaderTest, PriceFromHundredthsAndGradeToRoman)
{
    // Spaces inside the number are dropped, so 1 999 gives 19,99. A fraction of a hundredth is cut
    // to two places: 12,25 is 0.1225 and gives 0,12. A lone 0 gives an empty text while 00 gives
    // 0,00. Text that is no number, or is too large for a double such as 1e400, gives an empty
    // text.
    const struct {
        const char *text;
        const char *want;
    } prices[] = {
        {"123456", "1234,56"}, {"5", "0,05"},     {"00", "0,00"},    {"0", ""},
        {"1234567", "12345,67"}, {"abc", ""},     {"", ""},          {"-250", "-2,50"},
        {"1 999", "19,99"},    {"12,25", "0,12"}, {"1e400", ""},
    };
    for (const auto &c : prices)
        EXPECT_EQ(ImportDM::PriceFromHundredths(QString::fromUtf8(c.text)), QString::fromUtf8(c.want)) << c.text;
    const char *const romans[] = {"I", "II", "III", "IV", "V"};
    for (int grade = 0; grade < 5; ++grade)
        EXPECT_EQ(KWBaza::GradeToRoman(grade), QString::fromLatin1(romans[grade]));
    for (int grade : {-1, 5, 100})
        EXPECT_EQ(KWBaza::GradeToRoman(grade), QString()) << grade;
}

// In mode 0 the quantity is 1 whatever the file says, and nastanie is copied to 1036. In mode 1
// nothing goes to 1036, and the quantity is 1 whenever nastanie is present, even when it is 0 or
// empty. Without the attribute there is no quantity.
TEST_F(SiblingReaderTest, BookQuantityFollowsModeAndInStock)
{
    const struct {
        int mode;
        const char *attributes;
        const char *quantity; // 5, nullptr = no value
        const char *inStock;  // 1036
    } cases[] = {
        {0, R"(nastanie="0")", "1", "0"},
        {0, R"(nastanie="1")", "1", "1"},
        {0, "", "1", nullptr},
        {1, R"(nastanie="0")", "1", nullptr},
        {1, R"(nastanie="")", "1", nullptr},
        {1, "", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.attributes);
        FreshCatalogue();
        ASSERT_TRUE(ReadBooks(QByteArray(R"(<Obiekt Tytul="Lalka" )") + c.attributes + "/>", c.mode));
        // A book has no transactions to wait for, so it becomes an object in both modes, where a
        // coin without them is dropped in mode 0.
        ASSERT_EQ(ObjectCount(), 1);
        EXPECT_EQ(Has(0, 5), c.quantity != nullptr);
        EXPECT_EQ(Raw(0, 5), QString::fromLatin1(c.quantity));
        EXPECT_EQ(Has(0, 1036), c.inStock != nullptr);
        EXPECT_EQ(Raw(0, 1036), QString::fromLatin1(c.inStock));
    }
}

TEST_F(SiblingReaderTest, BookFixtureValuesAndEntryDates)
{
    ASSERT_TRUE(ReadFile(TestEnv::fixture("lb/ksiazki.lb"), false, 0));
    ASSERT_EQ(ObjectCount(), 3);
    EXPECT_EQ(Raw(0, 2), QStringLiteral("K-1"));
    EXPECT_EQ(Raw(0, 1), QStringLiteral("Lalka"));
    EXPECT_EQ(Raw(0, 1004), QStringLiteral("Bolesław Prus"));
    EXPECT_EQ(Raw(0, 1012), QStringLiteral("Warszawa"));
    EXPECT_EQ(Raw(0, 31), QStringLiteral("25,00"));
    EXPECT_EQ(Raw(0, 21), QStringLiteral("40,00"));
    EXPECT_EQ(Raw(0, 41), QStringLiteral("1999"));
    EXPECT_EQ(Raw(0, 1031), QStringLiteral("N"));
    ASSERT_EQ(Object(0)->Documents.size(), 1u);
    EXPECT_EQ(Object(0)->Documents[0].Path, QStringLiteral("#r1.pdf"));
    EXPECT_EQ(Raw(1, 1040), QStringLiteral("mapa"));
    // The second book brings no number of its own, so attribute 2 takes the object's ID.
    EXPECT_EQ(Raw(1, 2), QString::number(Object(1)->ID));
    // present, empty and absent entry dates
    EXPECT_EQ(Raw(0, 10), QStringLiteral("02-02-2002"));
    // An entry date that is present but empty stays an empty value, and only an absent one is
    // replaced by today. Raw alone could not show that the empty value exists.
    EXPECT_TRUE(Has(2, 10));
    EXPECT_EQ(Raw(2, 10), QString());
    EXPECT_EQ(Raw(1, 10), kToday);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Raw(i, 5), QStringLiteral("1"));
}

// Element names are matched with their letter case, so obiekt is skipped just like Uwaga, and both
// are counted. The loose text between the elements is not. The two books take consecutive numbers,
// with no gap for what was skipped.
TEST_F(SiblingReaderTest, OtherChildrenDrawNoNumber)
{
    const int before = gCatalogue->Objects->LastID;
    ASSERT_TRUE(ReadBooks(R"(<Uwaga Tytul="x"/><Obiekt Tytul="a"/>tekst<obiekt Tytul="b"/><Obiekt Tytul="c"/>)", 0));
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(Object(0)->ID, before + 1);
    EXPECT_EQ(Object(1)->ID, before + 2);
    EXPECT_EQ(ImportDM::SkippedReport(), QStringList{QStringLiteral("Pominięto elementów innych niż Obiekt: 2")});
    // a file without records reads, with nothing added
    FreshCatalogue();
    ASSERT_TRUE(ReadFile(Write("p.lb", "<BazaKsiazki><Inne/></BazaKsiazki>"), false, 0));
    EXPECT_EQ(ImportDM::ImportedCount, 0);
}

// The letters ą, ś and ź have different codes in cp1250 and ISO 8859-2, so taking one encoding for
// the other would show up in the title.
TEST_F(SiblingReaderTest, EveryEncodingGivesTheSameValues)
{
    for (const char *name : {"lb/polskie-utf8-bom.lb", "lb/polskie-utf16le.lb", "lb/polskie-cp1250.lb",
                             "lb/polskie-iso8859-2.lb"}) {
        SCOPED_TRACE(name);
        FreshCatalogue();
        ASSERT_TRUE(ReadFile(TestEnv::fixture(QString::fromLatin1(name)), false, 0));
        ASSERT_EQ(ObjectCount(), 1);
        EXPECT_EQ(Raw(0, 1), QStringLiteral("Zażółć gęślą jaźń"));
        EXPECT_EQ(Raw(0, 1004), QStringLiteral("Łukasz Śliwa"));
        EXPECT_EQ(Raw(0, 1010), QStringLiteral("Świat Książki"));
        EXPECT_EQ(Raw(0, 3), QStringLiteral("Źródło: ŻÓŁW"));
    }
}

// A module the user changed steers the reader as it now stands; the ids written by number are
// written all the same.
TEST_F(SiblingReaderTest, ChangedModuleFillsOnlyWhatItNames)
{
    // Added before the read, so that ReadFile finds this edited module under its code.
    KWModulItem *module = AddModule(true);
    module->FindAttr(1)->ImportCode.clear();
    // The position depends on the order in which the builder adds the attributes. The assert below
    // stops the test if the third one is no longer 1008.
    module->Attributes.erase(module->Attributes.begin() + 2); // "Nominał"
    ASSERT_EQ(module->FindAttr(1008), nullptr);
    ASSERT_TRUE(ReadFile(TestEnv::fixture("nv/przyklad.nv"), true, 0));
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_FALSE(Has(0, 1));
    EXPECT_FALSE(Has(0, 1008));
    EXPECT_EQ(Raw(0, 1004), QStringLiteral("19,99"));
    EXPECT_EQ(Raw(0, 31), QStringLiteral("12,50"));
    EXPECT_EQ(Raw(0, 1019), QStringLiteral("V"));
    EXPECT_EQ(Raw(0, 21), QStringLiteral("120,00"));
    EXPECT_EQ(Raw(0, 10), kToday);
}

// A refusal is all or nothing: no object is stored, LastID does not move, and one message is
// shown. Records are counted from 1 in the detail, and in the last row two good coins come before
// the bad third one, so anything stored along the way would be seen. A declared count of
// 1000000000 ends at the first missing entry.
TEST_F(SiblingReaderTest, RefusedFilesChangeNothing)
{
    const QString good = R"(<Obiekt Nazwa="a"/>)";
    const struct {
        const char *name;
        QByteArray bytes; // empty with noFile: the path names nothing
        bool noFile;
        const char *detail;
    } cases[] = {
        {"brak.nv", "", true, nullptr},
        {"zle.nv", "<BazaMonety><Obiekty><Obiekt></BazaMonety>", false, nullptr},
        {"pusty.nv", "", false, nullptr},
        {"ksiazki.nv", "<BazaKsiazki><Obiekty/></BazaKsiazki>", false, "Oczekiwano elementu BazaMonety."},
        {"zdj.nv", "<BazaMonety><Obiekty>" + good.toUtf8() + R"(<Obiekt ZDJ="2" ZDJN_1="a" ZDJP_1="a.jpg"/></Obiekty></BazaMonety>)",
         false, "Obiekt nr 2: brak atrybutu ZDJN_2."},
        {"zdjx.nv", R"(<BazaMonety><Obiekty><Obiekt ZDJ="x"/></Obiekty></BazaMonety>)", false,
         "Obiekt nr 1: atrybut ZDJ nie jest liczbą całkowitą."},
        {"dok.nv", R"(<BazaMonety><Obiekty><Obiekt DOK="1000000000" DOKN_1="a"/></Obiekty></BazaMonety>)", false,
         "Obiekt nr 1: brak atrybutu DOKP_1."},
        {"status.nv",
         "<BazaMonety><Obiekty>" + good.toUtf8() + good.toUtf8()
             + R"(<Obiekt><Zdarzenia><Z Status="1"/><Z Status="x"/></Zdarzenia></Obiekt></Obiekty></BazaMonety>)",
         false, "Obiekt nr 3: atrybut Status nie jest liczbą całkowitą."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshCatalogue();
        // Built before LastID is noted, so that the read is the only thing that happens between
        // the two looks at the store.
        AddModule(true);
        TObiektySK &store = *gCatalogue->Objects;
        const int lastId = store.LastID;
        const QString path = c.noFile ? Folder.filePath(QString::fromLatin1(c.name))
                                      : Write(QString::fromLatin1(c.name), c.bytes);
        ScriptedPrompt prompt;
        // In mode 2 the good coins would be stored although they have no transactions. Mode 0
        // would drop them anyway, and the empty store would then prove nothing.
        EXPECT_FALSE(ReadFile(path, true, 2));
        QString want = QStringLiteral("Błędna struktura pliku XML [") + path + QLatin1Char(']');
        if (c.detail)
            want += QLatin1Char('\n') + QString::fromUtf8(c.detail);
        EXPECT_EQ(prompt.texts(), QStringList{want});
        EXPECT_EQ(store.GetCount(false), 0);
        EXPECT_EQ(store.LastID, lastId);
        EXPECT_EQ(ImportDM::ImportedCount, 0);
    }
}

// Long lists are read through an index of the element's attributes: the same entries, in order,
// and the same refusal at the first gap.
TEST_F(SiblingReaderTest, LongPictureListsReadInOrder)
{
    // A short and a long list have to give the same result, whichever way the reader looks the
    // attributes up.
    for (const int count : {3, 40}) {
        SCOPED_TRACE(count);
        FreshCatalogue();
        QByteArray entries;
        // written in reverse: the order of the attributes does not count
        for (int j = count; j >= 1; --j) {
            const QByteArray n = QByteArray::number(j);
            entries += " ZDJN_" + n + "=\"z" + n + "\" ZDJP_" + n + "=\"#" + n + ".jpg\"";
            // Only even entries get a print flag, so a flag that slipped to a neighbouring picture
            // would be noticed.
            if (j % 2 == 0)
                entries += " ZDJS_" + n + "=\"1\"";
        }
        const QByteArray declared = QByteArray::number(count);
        ASSERT_TRUE(ReadBooks("<Obiekt ZDJ=\"" + declared + "\"" + entries + "/>", 0));
        const std::vector<TPlikM> &pictures = Object(0)->Pictures;
        ASSERT_EQ(int(pictures.size()), count);
        for (int j = 1; j <= count; ++j) {
            EXPECT_EQ(pictures[size_t(j - 1)].Name, QStringLiteral("z%1").arg(j));
            EXPECT_EQ(pictures[size_t(j - 1)].PrintFlag, j % 2 == 0 ? QStringLiteral("1") : QString());
        }
        ScriptedPrompt prompt;
        // One more picture is declared than written: with 40 entries the count says 41, and the
        // refusal has to name ZDJN_41.
        EXPECT_FALSE(ReadBooks("<Obiekt ZDJ=\"" + QByteArray::number(count + 1) + "\"" + entries + "/>", 0));
        // value(0) gives an empty text when no message was shown, so the check fails instead of
        // reading past the end of the list.
        EXPECT_TRUE(prompt.texts().value(0).endsWith(QStringLiteral("Obiekt nr 1: brak atrybutu ZDJN_%1.").arg(count + 1)));
    }
}

TEST_F(SiblingReaderTest, ImportedCoinsSurviveSaveAndLoad)
{
    ASSERT_TRUE(ReadFile(TestEnv::fixture("nv/przyklad.nv"), true, 0));
    // The values are copied out as pairs of id and text, because the objects compared after the
    // load are not the ones read here.
    std::vector<std::vector<std::pair<int, QString>>> before;
    for (int i = 0; i < ObjectCount(); ++i) {
        std::vector<std::pair<int, QString>> values;
        for (const TDaneAtr &value : Object(i)->Values)
            values.emplace_back(value.AttrId, value.Value);
        // Sorted on both sides, so that only the content counts and not the order in which the
        // values are stored.
        std::sort(values.begin(), values.end());
        before.push_back(values);
    }
    const QString saved = Folder.filePath("baza.xml");
    TDM dataModule;
    ASSERT_EQ(dataModule.SaveDatabase(saved, *gCatalogue->Objects), 1);
    EXPECT_TRUE(IsStrictXml(saved));

    // The globals are emptied first. What is found after the load, the module included, can then
    // only have come from the saved file.
    ResetCoreGlobals();
    ASSERT_EQ(dataModule.LoadDatabase(saved, *gCatalogue->Objects, false), 1);
    const KWModulItem *module = gCatalogue->FindModule(QStringLiteral("im_coin"));
    ASSERT_NE(module, nullptr);
    // The import settings of the module have to come back as well, since the reader picks the
    // source attributes by them.
    EXPECT_EQ(module->FindAttr(1008)->ImportCode, QStringLiteral("Nominal_F"));
    EXPECT_EQ(module->FindAttr(1008)->ImportPrice, QStringLiteral("TAK"));
    EXPECT_EQ(module->FindAttr(2)->ImportCode, QStringLiteral("UID"));
    EXPECT_EQ(module->FindAttr(1005)->DictionaryValue.size(), 7);
    ASSERT_EQ(ObjectCount(), 2);
    for (int i = 0; i < ObjectCount(); ++i) {
        std::vector<std::pair<int, QString>> values;
        for (const TDaneAtr &value : Object(i)->Values)
            values.emplace_back(value.AttrId, value.Value);
        std::sort(values.begin(), values.end());
        EXPECT_EQ(values, before[size_t(i)]) << i;
        EXPECT_EQ(Object(i)->KOD_I, QStringLiteral("17"));
        EXPECT_EQ(Object(i)->Pictures.size(), 1u);
    }
}

} // namespace
