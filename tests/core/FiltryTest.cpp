// Applying a filter, comparing values with a condition, and the saved filters file.
#include "CoreFixture.h"

#include "core/Filtry.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTemporaryDir>


namespace {

// Applies conditions to a small in-memory catalogue and checks which objects stay visible, then
// checks how the list of saved filters is loaded, extended and written back. The matching tests go
// through the global catalogue: With() and AddObject() put objects in, Condition() builds a
// filter, and Kept() installs it, runs it and collects the IDs left visible. The file tests work
// on KWFiltry instead and write only inside the temporary folder owned by the fixture, so one
// test's all.filters is never seen by another.
class FilterTest : public CoreTest {
protected:
    void SetUp() override
    {
        // The base set-up comes before gCatalogue is touched. A failed ASSERT here keeps the test
        // body from running, so no test works with a folder that could not be created.
        CoreTest::SetUp();
        gCatalogue->CurrentModuleCode = "ALL";
        ASSERT_TRUE(dir.isValid());
    }

    static TObiektSK *With(const QString &code, int attrId, const QString &value)
    {
        TObiektSK *object = AddObject(code);
        object->SetValue(attrId, value, true, 0);
        return object;
    }

    // The IDs of the objects the filter leaves visible.
    static std::vector<int> Kept(const KWFiltr &filter)
    {
        // The cases run one after another on the same objects, so ApplyFilter() has to set Visible
        // afresh for each filter: p50 is hidden by "price > 100" and expected back by "price <=
        // 50".
        gCatalogue->Objects->Filter = filter;
        gCatalogue->Objects->ApplyFilter();
        // IDs come out in the order of Items, and the vectors are compared element by element, so
        // expected lists must follow the order in which the objects were added.
        std::vector<int> ids;
        for (const auto &object : gCatalogue->Objects->Items) {
            if (object->Visible)
                ids.push_back(object->ID);
        }
        return ids;
    }

    // Fills only the first of the four conditions. The others keep the defaults of KWFiltr, which
    // must not restrict anything.
    static KWFiltr Condition(const QString &module, int attrId, int oper, const QString &value)
    {
        KWFiltr filter;
        filter.Modul = module;
        filter.Kol1 = attrId;
        filter.Oper1 = oper;
        filter.War1 = value;
        return filter;
    }

    // A file that cannot be opened reads as empty, the same as an empty file. Opened without text
    // mode, so line ends are compared as they are stored.
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString Path(const QString &name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(FilterTest, ConditionsCompareByTheAttributesType)
{
    KWModulItem *module = AddModule("M");
    // The two definitions differ in type, so the same operators have to compare whole numbers for
    // 1001 and dates for 1002.
    module->AddAttr(std::make_unique<TOpisAtr>(1001, "LN", QString(), "Nakład", QString(), 1));
    module->AddAttr(std::make_unique<TOpisAtr>(1002, "DATE", QString(), "Emisja", QString(), 1));
    const int p150 = With("M", FixedAttr::ZakupCena, "150")->ID;
    const int p50 = With("M", FixedAttr::ZakupCena, "50")->ID;
    // Has no value at all. A missing price counts as 0: it passes "<= 50" but not "> abc", because
    // 0 is not greater than 0.
    const int pEmpty = AddObject("M")->ID;
    const int yes = With("M", FixedAttr::Wyrozniony, "Y")->ID;
    const int no = With("M", FixedAttr::Wyrozniony, "N")->ID;
    const int old = With("M", FixedAttr::Nazwa, "Stara Moneta")->ID;
    // The space groups digits and must be ignored: read as 1000, it passes ">= 1000" while 999
    // does not. Compared as text, "999" would sort after "1000" and the result would differ.
    const int thousand = With("M", 1001, "1 000")->ID;
    const int few = With("M", 1001, "999")->ID;
    const int may = With("M", 1002, "15-05-2020")->ID;
    // A year alone is a valid date value and counts as earlier than 01-01-2020. Objects without a
    // date pass that condition too.
    const int year = With("M", 1002, "2019")->ID;
    const std::vector<int> everyone = {p150, p50, pEmpty, yes, no, old, thousand, few, may, year};
    const std::vector<int> none;

    struct Case {
        const char *what;
        KWFiltr filter;
        std::vector<int> kept;
    };
    std::vector<int> notOld = everyone;
    notOld.erase(std::find(notOld.begin(), notOld.end(), old));
    // A yes/no value is stored as Y or N but compared as the word "tak", so "Y" finds nothing.
    // Contains ignores case and takes wildcards: "mo*ta" matches "Moneta" inside "Stara Moneta",
    // and "?tara" needs one character before "tara". An operator or attribute that is not known
    // lets everything through, whereas a module without objects hides everything.
    const Case cases[] = {
        {"price > 100", Condition("M", FixedAttr::ZakupCena, FilterOper::Greater, "100"), {p150}},
        {"price > abc reads 0", Condition("M", FixedAttr::ZakupCena, FilterOper::Greater, "abc"), {p150, p50}},
        {"price <= 50", Condition("M", FixedAttr::ZakupCena, FilterOper::LessOrEqual, "50"),
         {p50, pEmpty, yes, no, old, thousand, few, may, year}},
        {"yes = tak", Condition("M", FixedAttr::Wyrozniony, FilterOper::Equal, "tak"), {yes}},
        {"yes = Y", Condition("M", FixedAttr::Wyrozniony, FilterOper::Equal, "Y"), none},
        {"contains moneta", Condition("M", FixedAttr::Nazwa, FilterOper::Contains, "moneta"), {old}},
        {"contains mo*ta", Condition("M", FixedAttr::Nazwa, FilterOper::Contains, "mo*ta"), {old}},
        {"contains ?tara", Condition("M", FixedAttr::Nazwa, FilterOper::Contains, "?tara"), {old}},
        {"does not contain", Condition("M", FixedAttr::Nazwa, FilterOper::NotContains, "moneta"), notOld},
        {"empty", Condition("M", FixedAttr::Wyrozniony, FilterOper::Empty, ""),
         {p150, p50, pEmpty, old, thousand, few, may, year}},
        {"not empty", Condition("M", FixedAttr::Wyrozniony, FilterOper::NotEmpty, ""), {yes, no}},
        {"grouped whole number", Condition("M", 1001, FilterOper::GreaterOrEqual, "1000"), {thousand}},
        {"date <", Condition("M", 1002, FilterOper::Less, "01-01-2020"),
         {p150, p50, pEmpty, yes, no, old, thousand, few, year}},
        {"unknown operator", Condition("M", FixedAttr::Nazwa, -1, "x"), everyone},
        {"no such attribute compares equal", Condition("M", 4711, FilterOper::Equal, "x"), everyone},
        {"other module", Condition("N", -1, 0, ""), none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Kept(c.filter), c.kept) << c.what;

    // every condition must hold
    KWFiltr both = Condition("M", FixedAttr::ZakupCena, FilterOper::Greater, "10");
    // The second condition goes into the fourth place, leaving the second and third unused, so a
    // gap must not end the evaluation. Of the prices, 150 passes "> 10" but fails "< 100", a
    // missing one fails "> 10", and only 50 passes both.
    both.Kol4 = FixedAttr::ZakupCena;
    both.Oper4 = FilterOper::Less;
    both.War4 = "100";
    EXPECT_EQ(Kept(both), std::vector<int>({p50}));
}

TEST_F(FilterTest, PicturesAndDocumentsAcrossAllModules)
{
    AddModule("A");
    AddModule("B");
    TObiektSK *aWith = AddObject("A");
    aWith->Pictures.push_back({"#a.jpg", "a", "1"});
    TObiektSK *aWithout = AddObject("A");
    TObiektSK *bWithout = AddObject("B");
    bWithout->Documents.push_back({"http://x", "x", ""});
    // The current module is narrowed to A on purpose: the object from B is still expected below,
    // so the module named in the filter decides, not the current one.
    gCatalogue->CurrentModuleCode = "A";

    KWFiltr filter;
    filter.Modul = "ALL";
    // For pictures and documents alike, 0 sets no condition, 1 keeps objects that have some and 2
    // keeps those that have none.
    filter.Zdjecia = 2;
    EXPECT_EQ(Kept(filter), std::vector<int>({aWithout->ID, bWithout->ID}));
    filter.Zdjecia = 1;
    EXPECT_EQ(Kept(filter), std::vector<int>({aWith->ID}));
    filter.Zdjecia = 0;
    filter.Dokumenty = 1;
    EXPECT_EQ(Kept(filter), std::vector<int>({bWithout->ID}));
    filter.Dokumenty = 2;
    filter.Modul = "A";
    filter.Transakcje = 5; // never evaluated
    EXPECT_EQ(Kept(filter), std::vector<int>({aWith->ID, aWithout->ID}));
}

TEST_F(FilterTest, ClearKeepsNameAndModule)
{
    KWFiltr filter = Condition("M", 1, 5, "x");
    filter.Name = "Mój";
    filter.Zdjecia = 1;
    filter.Active = true;
    filter.Clear();
    EXPECT_EQ(filter.Name, "Mój");
    EXPECT_EQ(filter.Modul, "M");
    // A cleared condition has Kol1 -1 and Oper1 0, while the loaded filter "A" in the next test
    // has -1 in both. Kol1 is the field that reads the same in the two cases.
    EXPECT_EQ(filter.Kol1, -1);
    EXPECT_EQ(filter.Oper1, 0);
    EXPECT_EQ(filter.War1, "");
    EXPECT_EQ(filter.Zdjecia, 0);
    EXPECT_FALSE(filter.Active);
}

// The file may come from Windows in any of its encodings.
TEST_F(FilterTest, SavedFiltersLoadSortedFromEveryEncoding)
{
    for (const char *name : {"all-utf8.filters", "all-utf16le.filters", "all-cp1250.filters"}) {
        KWFiltry filters;
        filters.SetFileName(TestEnv::fixture(QStringLiteral("filters/") + name));
        filters.Load();
        // A missing file also gives four filters, so the count alone does not prove that the file
        // was read; the names below do.
        ASSERT_EQ(filters.Count(), 4) << name;
        EXPECT_FALSE(filters.Changed);
        QStringList names;
        for (int i = 0; i < filters.Count(); ++i)
            names.append(filters.GetFilter(i).Name);
        // The order ignores case: by character code "Zdjęcia - Tak" would come before "b", since
        // capital letters precede small ones.
        EXPECT_EQ(names, QStringList({"A", "b", "c", "Zdjęcia - Tak"})) << name;

        const KWFiltr a = filters.GetFilter(0);
        EXPECT_EQ(a.Modul, "ALL"); // an empty module means all
        EXPECT_EQ(a.Kol1, -1);
        EXPECT_EQ(a.Oper1, -1);
        EXPECT_EQ(a.Zdjecia, 0);
        const KWFiltr b = filters.GetFilter(1);
        EXPECT_EQ(b.Modul, "MON");
        EXPECT_EQ(b.Kol1, 31);
        EXPECT_EQ(b.Oper1, 0);
        EXPECT_EQ(b.War1, "100");
        EXPECT_EQ(b.Kol2, -1);
        const KWFiltr *c = filters.FindByName("c");
        ASSERT_NE(c, nullptr);
        // Polish letters in a value come out right only if the encoding was recognised, which the
        // plain ASCII checks above would not show.
        EXPECT_EQ(c->War1, "Żółw*ta") << name;
        EXPECT_EQ(c->Kol2, 12);
        EXPECT_EQ(c->War2, "tak");
        EXPECT_EQ(c->Dokumenty, 2);
        EXPECT_EQ(c->Transakcje, 3);
        EXPECT_EQ(filters.FindByName("Zdjęcia - Tak")->Zdjecia, 1);
        // Lookup respects case, unlike Add(), which refuses a name differing from an existing one
        // only in case.
        EXPECT_EQ(filters.FindByName("C"), nullptr);
    }
}

TEST_F(FilterTest, NoFileGivesTheFourDefaults)
{
    KWFiltry filters;
    filters.SetFileName(Path("brak.filters"));
    filters.Load();
    ASSERT_EQ(filters.Count(), 4);
    EXPECT_FALSE(filters.Changed);
    // The defaults stay in this order and are not sorted as loaded filters are: Zdjęcia comes
    // before Dokumenty.
    const struct {
        const char *name;
        int pictures;
        int documents;
    } expected[] = {{"Zdjęcia - Tak", 1, 0}, {"Zdjęcia - Nie", 2, 0}, {"Dokumenty - Tak", 0, 1}, {"Dokumenty - Nie", 0, 2}};
    for (int i = 0; i < 4; ++i) {
        const KWFiltr filter = filters.GetFilter(i);
        EXPECT_EQ(filter.Name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(filter.Modul, "ALL");
        EXPECT_EQ(filter.Zdjecia, expected[i].pictures);
        EXPECT_EQ(filter.Dokumenty, expected[i].documents);
        EXPECT_EQ(filter.Kol1, -1);
    }
    EXPECT_FALSE(QFile::exists(Path("brak.filters"))); // written only once the list changes
    // Index 4 is one past the end. Item() answers a bad index with null, GetFilter() with a filter
    // whose name is empty.
    EXPECT_EQ(filters.Item(4), nullptr);
    EXPECT_EQ(filters.GetFilter(-1).Name, "");
}

TEST_F(FilterTest, SavedValuesSurviveARoundTrip)
{
    // Each value holds something a key=value file could lose or misread: outer spaces, quotes
    // around the text, a leading semicolon, an equals sign, a lone quote, nothing at all.
    const QString values[] = {
        "  Stara; \"moneta\"  ",
        "\"w cudzysłowie\"",
        ";od średnika",
        "a = b",
        "\"",
        "",
    };
    KWFiltry filters;
    filters.SetFileName(Path("all.filters"));
    KWFiltr filter;
    filter.Name = "Zażółć";
    filter.Modul = "MON";
    filter.Kol1 = 1;
    filter.Oper1 = FilterOper::Contains;
    filter.War1 = values[0];
    filter.Kol2 = 3;
    filter.War2 = values[1];
    filter.Kol3 = 4;
    filter.War3 = values[2];
    filter.Kol4 = 1001;
    filter.Oper4 = FilterOper::NotEmpty;
    filter.War4 = values[3];
    filter.Zdjecia = 2;
    filter.Dokumenty = 1;
    filter.Transakcje = 7;
    ASSERT_TRUE(filters.Add(filter));
    KWFiltr second;
    second.Name = "Drugi";
    second.Modul = "ALL";
    second.War1 = values[4];
    second.War2 = values[5];
    ASSERT_TRUE(filters.Add(second));
    EXPECT_TRUE(filters.Changed);
    ASSERT_TRUE(filters.Save()) << filters.LastError().toStdString();

    // A second list is loaded, so the values compared below come from the file and not from
    // memory.
    KWFiltry read;
    read.SetFileName(Path("all.filters"));
    read.Load();
    ASSERT_EQ(read.Count(), 2);
    const KWFiltr *back = read.FindByName("Zażółć");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Modul, "MON");
    EXPECT_EQ(back->War1, values[0]);
    EXPECT_EQ(back->War2, values[1]);
    EXPECT_EQ(back->War3, values[2]);
    EXPECT_EQ(back->War4, values[3]);
    EXPECT_EQ(back->Kol4, 1001);
    EXPECT_EQ(back->Oper1, FilterOper::Contains);
    EXPECT_EQ(back->Oper4, FilterOper::NotEmpty);
    EXPECT_EQ(back->Zdjecia, 2);
    EXPECT_EQ(back->Dokumenty, 1);
    EXPECT_EQ(back->Transakcje, 7);
    EXPECT_EQ(read.FindByName("Drugi")->War1, values[4]);
    EXPECT_EQ(read.FindByName("Drugi")->War2, values[5]);

    // sections in list order, keys in their fixed order, UTF-8
    const QString text = QString::fromUtf8(Bytes(Path("all.filters")));
    EXPECT_LT(text.indexOf("[Zażółć]"), text.indexOf("[Drugi]"));
    // Operators are stored as numbers, and FilterOper::Contains is written as 5. Renumbering the
    // operators would change the meaning of files already saved. The check stops after "War1=",
    // leaving open how that value is quoted.
    EXPECT_TRUE(text.contains("Modul=MON\nKol1=1\nOper1=5\nWar1=")) << text.toStdString();
    EXPECT_TRUE(text.contains("War4=a = b\nZdjecia=2\nDokumenty=1\nTransakcje=7\n")) << text.toStdString();

    // saving again replaces every section, those the list no longer has too
    read.Items.erase(read.Items.begin());
    // Loading sorted "Drugi" to the front, so the erased entry is that one and "Zażółć" is left. A
    // save that merged into the old file would bring back two filters.
    ASSERT_TRUE(read.Save());
    KWFiltry again;
    again.SetFileName(Path("all.filters"));
    again.Load();
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.GetFilter(0).Name, "Zażółć");
}

TEST_F(FilterTest, NamesDifferingOnlyInCaseAreRefused)
{
    const QString file = Path("all.filters");
    KWFiltry filters;
    filters.SetFileName(file);
    KWFiltr filter;
    filter.Name = "Monety";
    ASSERT_TRUE(filters.Add(filter));
    ASSERT_TRUE(filters.Save());
    // The reference for every refused save below: each must leave exactly these bytes.
    const QByteArray saved = Bytes(file);

    // Reset by hand, because the successful Add() set it; otherwise the check that a refused Add()
    // leaves it alone would prove nothing.
    filters.Changed = false;
    filter.Name = "MONETY";
    EXPECT_FALSE(filters.Add(filter));
    EXPECT_FALSE(filters.Changed);
    EXPECT_EQ(filters.Count(), 1);

    // renamed in place: the save refuses and the file stays
    KWFiltr other;
    other.Name = "Inne";
    ASSERT_TRUE(filters.Add(other));
    // Item() gives access to the entry in the list itself, so a rename bypasses the check in
    // Add(). Save() therefore has to check the names again.
    filters.Item(1)->Name = "monety";
    EXPECT_FALSE(filters.Save());
    EXPECT_TRUE(filters.LastError().contains("wielkością liter")) << filters.LastError().toStdString();
    EXPECT_EQ(Bytes(file), saved);

    // a name the file cannot hold
    filters.Item(1)->Name = "a]b";
    EXPECT_FALSE(filters.Save());
    EXPECT_FALSE(filters.LastError().isEmpty());
    EXPECT_EQ(Bytes(file), saved);
    filters.Item(1)->Name = " ";
    EXPECT_FALSE(filters.Save());
    EXPECT_EQ(Bytes(file), saved);
}

// The disk fills up while the file is written: reported, and the old file stays byte for byte.
TEST_F(FilterTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    const QString file = Path("all.filters");
    // The old file is in CP1250 while Save() writes UTF-8, so even rewriting the same filters
    // would change its bytes and be noticed.
    QFile::copy(TestEnv::fixture("filters/all-cp1250.filters"), file);
    const QByteArray old = Bytes(file);
    KWFiltry filters;
    filters.SetFileName(file);
    filters.Load();
    for (int i = 0; i < 100; ++i) {
        KWFiltr filter;
        filter.Name = QStringLiteral("Filtr %1").arg(i);
        // Each "ż" takes two bytes in UTF-8, so the hundred values alone need 100 * 100 * 2 =
        // 20000 bytes, well past the 4096 allowed below.
        filter.War1 = QString(100, u'ż');
        ASSERT_TRUE(filters.Add(filter));
    }

    // Only Save() runs under the limit; its result is passed out and checked afterwards.
    const bool written = TestEnv::writeWithFileSizeLimit(4096, [&] { return filters.Save(); });

    EXPECT_FALSE(written);
    EXPECT_TRUE(filters.LastError().contains("all.filters")) << filters.LastError().toStdString();
    EXPECT_EQ(Bytes(file), old);

    // a folder where the file should be
    KWFiltry onFolder;
    // The path names an existing folder. Loading falls back to the four defaults as for a missing
    // file, but saving must fail and say why.
    onFolder.SetFileName(dir.path());
    onFolder.Load();
    EXPECT_EQ(onFolder.Count(), 4);
    EXPECT_FALSE(onFolder.Save());
    EXPECT_FALSE(onFolder.LastError().isEmpty());
}
