// Sorting the object list, the sort description and the sort keys kept per module.
#include "CoreFixture.h"

#include "core/Sortowanie.h"
#include "platform/Registry.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <algorithm>
#include <map>
#include <random>
#include <set>

namespace {

// Checks how the object list is ordered and how its sort keys are kept, mostly through the global
// catalogue. AddValued fills the list, SortBy puts up to three keys into the shared SortSpec and
// sorts, and Column or the object ids show the order that came out. Sorting also queues the keys
// for the current module; they reach the settings store when the event loop runs, when
// FlushSortKeys is called or when the object store is destroyed. SetUp empties the settings first,
// since they lie in a file that outlives a single test.
class SortTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ClearStore();
        // Tests about one module's stored keys put its code here instead, because a sort files its
        // keys under the current code.
        gCatalogue->CurrentModuleCode = "ALL";
    }

    static void ClearStore()
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VENDRIK", "Zbiorex");
        store.clear();
        store.sync();
    }

    // The module takes over the new attribute; the pointer handed back lets a test rename it, as
    // the description tests do. Without that, id 1001 is called A1001.
    static TOpisAtr *AddAttr(KWModulItem *module, int id, const QString &type)
    {
        return module->AddAttr(std::make_unique<TOpisAtr>(id, type, QString(), "A" + QString::number(id), QString(), 1));
    }

    // A null text leaves the object without the attribute, while "" stores an empty value; both
    // must sort as empty.
    static TObiektSK *AddValued(const QString &code, int attrId, const QString &value, int currency = 0)
    {
        TObiektSK *object = AddObject(code);
        if (!value.isNull())
            object->SetValue(attrId, value, true, currency);
        return object;
    }

    static QStringList Column(int attrId)
    {
        QStringList texts;
        for (const auto &object : gCatalogue->Objects->Items)
            texts.append(object->GetRawValue(attrId));
        return texts;
    }

    // Goes through Sort, so the keys are also queued for storing. Enabled stays as the test left
    // it, which lets the disabled sort use this helper too. The default -1 means no key.
    static void SortBy(int k1, int d1, int k2 = -1, int d2 = 0, int k3 = -1, int d3 = 0)
    {
        TSortSpec &sortSpec = gCatalogue->Objects->SortSpec;
        sortSpec.Kol1 = k1;
        sortSpec.Kol1K = d1;
        sortSpec.Kol2 = k2;
        sortSpec.Kol2K = d2;
        sortSpec.Kol3 = k3;
        sortSpec.Kol3K = d3;
        gCatalogue->Objects->Sort();
    }
};

} // namespace

TEST_F(SortTest, TypedKeysOrderEmptyThenUnreadableThenValues)
{
    struct Case {
        const char *type;
        QStringList given; // one object each, in this order; a null text: no value at all
        QStringList ascending;
    };
    // Unreadable covers more than letters: 31-02-2020 is no day of the calendar and stands before
    // the real dates. 1 1/2 counts as 1.5 and so comes before 2,5.
    const Case cases[] = {
        {"LR",
         {"5", "abc", "", "-1000000000", "2,5", "1 1/2"},
         {"", "abc", "-1000000000", "1 1/2", "2,5", "5"}},
        // a number kept as written sorts with the texts, never as 1,5
        {"LR", {"2", "1.500", "", "1,4"}, {"", "1.500", "1,4", "2"}},
        // a whole number with group blanks is a number
        {"LN", {"1 000", "20", "", "zz", "-3"}, {"", "zz", "-3", "20", "1 000"}},
        // yes/no: empty, then anything else, then "N", then "Y"
        {"TN", {"Y", "N", "", "?", "Y", "N"}, {"", "?", "N", "N", "Y", "Y"}},
        {"DATE", {"01-02-2020", "2019", "", "31-02-2020", "05-2020"}, {"", "31-02-2020", "2019", "01-02-2020", "05-2020"}},
        {"TEXT", {"b", "B", "a", "ą", "Ż", "z"}, {"a", "ą", "b", "B", "z", "Ż"}},
    };
    for (const Case &c : cases) {
        // Each case starts from fresh globals, otherwise its objects would join those of the case
        // before; the module code has to be set again after that.
        ResetCoreGlobals();
        gCatalogue->CurrentModuleCode = "ALL";
        AddAttr(AddModule("M"), 1001, c.type);
        for (const QString &value : c.given)
            AddValued("M", 1001, value);
        SortBy(1001, 0);
        EXPECT_EQ(Column(1001), c.ascending) << c.type;
        // Descending must be the exact mirror, empty values last. Reversing the texts is enough
        // although equal objects keep their order, because the equal ones here show the same text.
        SortBy(1001, 1);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(Column(1001), descending) << c.type << " descending";
    }
}

TEST_F(SortTest, PricesSortInTheHomeCurrency)
{
    // At a rate of 4 the 10 in currency 1 goes behind the 30 in home currency; sorting the bare
    // numbers would swap them.
    gRateUSD = "4";
    AddModule("M");
    AddValued("M", FixedAttr::ZakupCena, "10", 1); // 40 at home
    AddValued("M", FixedAttr::ZakupCena, "30", 0);
    AddValued("M", FixedAttr::ZakupCena, "", 0);
    AddValued("M", FixedAttr::ZakupCena, QString(), 0);
    AddValued("M", FixedAttr::ZakupCena, "brak", 2);
    AddValued("M", FixedAttr::ZakupCena, "1.500", 0);
    SortBy(FixedAttr::ZakupCena, 0);
    // brak and 1.500 do not read as amounts and count as equal, so they stay in the order they
    // were added; compared as texts, 1.500 would come first.
    EXPECT_EQ(Column(FixedAttr::ZakupCena), QStringList({"", "", "brak", "1.500", "30", "10"}));
    EXPECT_EQ(gCatalogue->Objects->Items.back()->FindValue(FixedAttr::ZakupCena)->Currency, 1);
}

TEST_F(SortTest, LaterKeysBreakTiesAndEqualObjectsKeepTheirOrder)
{
    KWModulItem *module = AddModule("M");
    AddAttr(module, 1001, "LN");
    const struct {
        const char *name;
        const char *number;
    } rows[] = {{"b", "2"}, {"a", "2"}, {"c", "1"}, {"a", "1"}, {"b", "2"}, {"a", "2"}};
    std::vector<int> ids;
    for (const auto &row : rows) {
        TObiektSK *object = AddValued("M", FixedAttr::Nazwa, row.name);
        object->SetValue(1001, row.number, true, 0);
        ids.push_back(object->ID);
    }
    SortBy(1001, 1, FixedAttr::Nazwa, 0);
    std::vector<int> sorted;
    for (const auto &object : gCatalogue->Objects->Items)
        sorted.push_back(object->ID);
    // Number 2 comes first with rows 0, 1, 4 and 5; the names put a (1, 5) before b (0, 4), and
    // each pair stays in its old order. Number 1 follows with a (3) before c (2).
    EXPECT_EQ(sorted, (std::vector<int>{ids[1], ids[5], ids[0], ids[4], ids[3], ids[2]}));

    // a second key of -1 ends the keys: the third is not used
    SortBy(1001, 0, -1, 0, FixedAttr::Nazwa, 1);
    sorted.clear();
    for (const auto &object : gCatalogue->Objects->Items)
        sorted.push_back(object->ID);
    // Rows 3 and 2 tie on 1 and stay as the sort before left them. Had the descending name been
    // used, c in row 2 would stand first.
    EXPECT_EQ(sorted, (std::vector<int>{ids[3], ids[2], ids[1], ids[5], ids[0], ids[4]}));
}

TEST_F(SortTest, DisabledSortKeepsTheOrderButStoresTheKeys)
{
    gCatalogue->CurrentModuleCode = "M";
    AddModule("M");
    AddValued("M", FixedAttr::Nazwa, "b");
    AddValued("M", FixedAttr::Nazwa, "a");
    gCatalogue->Objects->SortSpec.Enabled = false;
    SortBy(FixedAttr::Nazwa, 1, 5, 0, 13, 1);
    EXPECT_EQ(Column(FixedAttr::Nazwa), QStringList({"b", "a"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol1"), FixedAttr::Nazwa);
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol1K"), 1);
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol3"), 13);
}

// With "ALL" an attribute id can mean another type in every module, some values do not read and
// some objects belong to no module the catalogue knows: the order must still be one order.
TEST_F(SortTest, AllModulesSortOfMixedTypesIsAStablePermutation)
{
    const char *types1001[] = {"LR", "TEXT", "LN", "DATE"};
    const char *types1002[] = {"PRICE", "TN", "LR", "MEMO"};
    const QString codes[] = {"A", "B", "C", "D"};
    for (int m = 0; m < 4; ++m) {
        KWModulItem *module = AddModule(codes[m]);
        AddAttr(module, 1001, types1001[m]);
        AddAttr(module, 1002, types1002[m]);
    }
    std::mt19937 random(7);
    const QString samples[] = {"", "12", "3,5", "x", "1 000", "-7", "15-03-2021", "2020", "Y", "N", "abc", "Żaba", "1/0"};
    std::vector<int> original;
    for (int i = 0; i < 5000; ++i) {
        // Indexes 0, 97 and so on up to 4947 give 52 objects of a module that was not added, so
        // their attributes have no definition to go by.
        const QString code = i % 97 == 0 ? QStringLiteral("UNKNOWN") : codes[random() % 4];
        TObiektSK *object = AddObject(code);
        object->SetValue(1001, samples[random() % std::size(samples)], true, 0);
        if (random() % 5 != 0)
            object->SetValue(1002, samples[random() % std::size(samples)], true, int(random() % 3));
        object->SetValue(FixedAttr::Nazwa, samples[random() % std::size(samples)], true, 0);
        original.push_back(object->ID);
    }
    // no pattern in the list order
    std::shuffle(gCatalogue->Objects->Items.begin(), gCatalogue->Objects->Items.end(), random);
    // Taken after the shuffle, because stability is measured against the order the sort finds, not
    // the order of creation.
    std::vector<int> before;
    for (const auto &object : gCatalogue->Objects->Items)
        before.push_back(object->ID);

    SortBy(1001, 0, 1002, 1, FixedAttr::Nazwa, 0);

    const auto &items = gCatalogue->Objects->Items;
    ASSERT_EQ(items.size(), 5000u);
    std::vector<int> after;
    for (const auto &object : items)
        after.push_back(object->ID);
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), original.begin()));
    std::map<int, size_t> positionBefore;
    for (size_t i = 0; i < before.size(); ++i)
        positionBefore[before[i]] = i;
    for (size_t i = 1; i < items.size(); ++i) {
        // Takes no keys as arguments and goes by those of the last sort, so neighbours are judged
        // by the same keys. A result of 0 is a tie, where the earlier position must still come
        // first.
        const int r = CompareObjectsBySortKeys(*items[i - 1], *items[i]);
        ASSERT_LE(r, 0) << "at " << i;
        if (r == 0) {
            ASSERT_LT(positionBefore[items[i - 1]->ID], positionBefore[items[i]->ID]) << "at " << i;
        }
        // Swapping the two must turn the sign round; without that the comparison would give a sort
        // no dependable order.
        EXPECT_EQ(CompareObjectsBySortKeys(*items[i], *items[i - 1]), -r);
    }
    // a second sort changes nothing
    SortBy(1001, 0, 1002, 1, FixedAttr::Nazwa, 0);
    for (size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i]->ID, after[i]);
}

TEST_F(SortTest, CompareByAttributeMatchesTheSort)
{
    gRateUSD = "4";
    KWModulItem *module = AddModule("M");
    AddAttr(module, 1001, "LR");
    TObiektSK *empty = AddValued("M", 1001, "");
    TObiektSK *bad = AddValued("M", 1001, "abc");
    TObiektSK *two = AddValued("M", 1001, "2");
    // The three kinds of key rank as empty, unreadable, number, here asked of single pairs without
    // a sort.
    EXPECT_EQ(empty->CompareByAttribute(*bad, 1001, false), -1);
    EXPECT_EQ(bad->CompareByAttribute(*two, 1001, false), -1);
    EXPECT_EQ(two->CompareByAttribute(*empty, 1001, false), 1);
    EXPECT_EQ(two->CompareByAttribute(*empty, 1001, true), -1);
    EXPECT_EQ(two->CompareByAttribute(*two, 1001, true), 0);
    // an attribute neither module has compares equal
    EXPECT_EQ(two->CompareByAttribute(*empty, 4711, false), 0);
}

TEST_F(SortTest, SortDescriptionNamesTheCurrentModulesKeys)
{
    KWModulItem *module = AddModule("M");
    AddAttr(module, 1001, "PRICE")->Name = "Cena";
    gCatalogue->SortDirectionNames[0] = "Rosnąco";
    gCatalogue->SortDirectionNames[1] = "Malejąco";
    TSortSpec &sortSpec = gCatalogue->Objects->SortSpec;

    gCatalogue->CurrentModuleCode = "M";
    EXPECT_EQ(gCatalogue->GetSortDescription(), "");
    sortSpec.Kol1 = FixedAttr::Nazwa;
    sortSpec.Kol2 = 4711; // not in the module
    sortSpec.Kol3 = 1001;
    sortSpec.Kol3K = 1;
    // An id the module does not have is passed over and does not end the description, unlike -1 as
    // a key of the sort.
    EXPECT_EQ(gCatalogue->GetSortDescription(), "Nazwa [Rosnąco], Cena [Malejąco]");
    gCatalogue->CurrentModuleCode = "NONE";
    EXPECT_EQ(gCatalogue->GetSortDescription(), "NONE");
}

// Decision: a stored direction other than 0 and 1 (a registry carried over, a hand edit) is read
// the way a flag is, as descending, by the sort, its description and the sort dialog alike.
TEST_F(SortTest, AnyStoredDirectionOtherThanZeroIsDescending)
{
    KWModulItem *module = AddModule("M");
    AddAttr(module, 1001, "LN")->Name = "Rok";
    gCatalogue->SortDirectionNames[0] = "Rosnąco";
    gCatalogue->SortDirectionNames[1] = "Malejąco";
    gCatalogue->CurrentModuleCode = "M";
    for (const char *year : {"1990", "2020", "1805"})
        AddValued("M", 1001, year);
    // LoadSortKeys gives up at the first missing value, so all six must be there for the test:
    // keys get -1 for none, while the names ending in K are directions and get 0.
    for (const char *name : {"Kol2", "Kol3", "Kol2K", "Kol3K"})
        ASSERT_TRUE(Registry::writeInteger("sort_M", name, QByteArray(name).endsWith('K') ? 0 : -1));
    ASSERT_TRUE(Registry::writeInteger("sort_M", "Kol1", 1001));
    for (const int stored : {1, 2, -1}) {
        ASSERT_TRUE(Registry::writeInteger("sort_M", "Kol1K", stored));
        gCatalogue->Objects->LoadSortKeys("M");
        gCatalogue->Objects->Sort();
        EXPECT_EQ(Column(1001), QStringList({"2020", "1990", "1805"})) << stored;
        EXPECT_EQ(gCatalogue->GetSortDescription(), "Rok [Malejąco]") << stored;
        // the sort's keys are written (as when the program is idle) before the next hand edit
        ASSERT_TRUE(gCatalogue->Objects->FlushSortKeys());
    }
    ASSERT_TRUE(Registry::writeInteger("sort_M", "Kol1K", 0));
    gCatalogue->Objects->LoadSortKeys("M");
    gCatalogue->Objects->Sort();
    EXPECT_EQ(Column(1001), QStringList({"1805", "1990", "2020"}));
    EXPECT_EQ(gCatalogue->GetSortDescription(), "Rok [Rosnąco]");
}

TEST_F(SortTest, SortKeysGoToTheUserStoreAndComeBackPerModule)
{
    TObiektySK &store = *gCatalogue->Objects;
    store.SortSpec = TSortSpec{true, 1, 1, 1001, 0, 31, 1};
    ASSERT_TRUE(store.SaveSortKeys("A"));
    store.SortSpec = TSortSpec{true, 5, 0, -1, 0, -1, 0};
    ASSERT_TRUE(store.SaveSortKeys("b/c\\d"));

    // the file lies under the temporary XDG_CONFIG_HOME, one group per module
    const QString file = TestEnv::home() + "/.config/VENDRIK/Zbiorex.conf";
    ASSERT_TRUE(QFile::exists(file));
    // Opened as a plain INI file and not through Registry, so names and layout are checked apart
    // from the code that wrote them.
    QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.value("sort_A/Kol2").toInt(), 1001);
    EXPECT_EQ(written.value("sort_A/Kol3K").toInt(), 1);
    // A slash would split the group name in QSettings, so the module code is stored with %2F and
    // %5C in place of its two slashes.
    EXPECT_EQ(written.value("sort_b%2Fc%5Cd/Kol1").toInt(), 5);

    store.LoadSortKeys("A");
    EXPECT_EQ(store.SortSpec.Kol1, 1);
    EXPECT_EQ(store.SortSpec.Kol1K, 1);
    EXPECT_EQ(store.SortSpec.Kol2, 1001);
    EXPECT_EQ(store.SortSpec.Kol3, 31);
    EXPECT_EQ(store.SortSpec.Kol3K, 1);
    store.LoadSortKeys("b/c\\d");
    EXPECT_EQ(store.SortSpec.Kol1, 5);
    EXPECT_EQ(store.SortSpec.Kol2, -1);

    // a module never sorted keeps what was current
    store.LoadSortKeys("never");
    EXPECT_EQ(store.SortSpec.Kol1, 5);

    // reading stops at the first value that is missing or no whole number
    ASSERT_TRUE(Registry::writeInteger("sort_P", "Kol1", 7));
    ASSERT_TRUE(Registry::writeInteger("sort_P", "Kol2", 8));
    ASSERT_TRUE(Registry::writeInteger("sort_P", "Kol1K", 1));
    // The three columns are read before the directions: Kol1 and Kol2 come in as 7 and 8, the
    // missing Kol3 ends the reading, and Kol1K stays 0 although a 1 is stored.
    store.SortSpec = TSortSpec{true, 1, 0, 2, 0, 3, 0};
    store.LoadSortKeys("P");
    EXPECT_EQ(store.SortSpec.Kol1, 7);
    EXPECT_EQ(store.SortSpec.Kol2, 8);
    EXPECT_EQ(store.SortSpec.Kol3, 3);
    EXPECT_EQ(store.SortSpec.Kol1K, 0);

    ASSERT_TRUE(Registry::writeString("sort_T", "Kol1", "abc"));
    ASSERT_TRUE(Registry::writeInteger("sort_T", "Kol2", 9));
    // abc is met first, so nothing is taken over: 7 and 8 are still those of module P, and the
    // stored 9 is not reached.
    store.LoadSortKeys("T");
    EXPECT_EQ(store.SortSpec.Kol1, 7);
    EXPECT_EQ(store.SortSpec.Kol2, 8);
}

TEST_F(SortTest, SortingAModuleAndComingBackRestoresItsKeys)
{
    AddModule("A");
    AddModule("B");
    TObiektySK &store = *gCatalogue->Objects;
    gCatalogue->CurrentModuleCode = "A";
    SortBy(FixedAttr::Nazwa, 1);
    // Blank keys make sure that what comes back for A was loaded and not left over.
    store.SortSpec = TSortSpec{};
    store.LoadSortKeys("B");
    EXPECT_EQ(store.SortSpec.Kol1, -1);
    // The test has not run the event loop since the sort, so the keys must come back even if their
    // writing is still waiting.
    store.LoadSortKeys("A");
    EXPECT_EQ(store.SortSpec.Kol1, FixedAttr::Nazwa);
    EXPECT_EQ(store.SortSpec.Kol1K, 1);
}

// A header click sorts at once but leaves the writing of its keys to the next idle moment, and
// what still waits is written when the store goes (the program's close).
TEST_F(SortTest, SortKeysAreWrittenWhenIdleAndAtTheEndNotDuringTheSort)
{
    gCatalogue->CurrentModuleCode = "M";
    AddModule("M");
    AddValued("M", FixedAttr::Nazwa, "b");
    AddValued("M", FixedAttr::Nazwa, "a");
    SortBy(FixedAttr::Nazwa, 1);
    EXPECT_FALSE(Registry::valueExists("sort_M", "Kol1"));
    EXPECT_TRUE(gCatalogue->Objects->HasQueuedSortKeys());
    QCoreApplication::processEvents();
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol1"), FixedAttr::Nazwa);
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol1K"), 1);
    EXPECT_FALSE(gCatalogue->Objects->HasQueuedSortKeys());

    // two clicks before the loop runs: the last one's keys are written, once
    SortBy(FixedAttr::Nazwa, 0);
    SortBy(FixedAttr::Nazwa, 1, 1001, 0);
    // a store that goes (the program closing) writes what still waited
    {
        auto store = std::make_unique<TObiektySK>();
        store->SortSpec.Kol1 = 7;
        store->QueueSortKeys("Z");
        EXPECT_FALSE(Registry::valueExists("sort_Z", "Kol1"));
    }
    EXPECT_EQ(Registry::readInteger("sort_Z", "Kol1"), 7);
    // The destroyed store wrote its own keys only; those of M still wait in the catalogue's store,
    // and -1 is from the first idle write.
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol2"), -1);
    ASSERT_TRUE(gCatalogue->Objects->FlushSortKeys());
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol2"), 1001);
    EXPECT_EQ(Registry::readInteger("sort_M", "Kol1K"), 1);
}
