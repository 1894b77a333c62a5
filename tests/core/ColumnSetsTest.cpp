// Column sets: the ".columns" files of the modules and the store of current set names.
#include "CoreFixture.h"

#include "core/Funkcjegeo.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// A plain copy of one column, so that whole layouts can be compared with EXPECT_EQ.
struct Column {
    int id;
    QString caption;
    int width;
    bool operator==(const Column &other) const
    {
        return id == other.id && caption == other.caption && width == other.width;
    }
    // GoogleTest uses this to print the columns when a comparison fails.
    friend std::ostream &operator<<(std::ostream &out, const Column &c)
    {
        return out << c.id << " " << c.caption.toStdString() << " " << c.width;
    }
};

// Returns a snapshot of the global column list; call it again after each LoadSet or change.
std::vector<Column> Columns()
{
    std::vector<Column> columns;
    const KWColumnItemList &list = gColumnSettings->Columns;
    for (int i = 0; i < list.Count(); ++i) {
        const KWColumnItem item = list.Item(i);
        columns.push_back({item.AttrId, item.Caption, item.Width});
    }
    return columns;
}

} // namespace

class ColumnSetsTest : public CoreTest {
protected:
    void SetUp() override
    {
        // Must come first, since AddModule needs the catalogue that the base class sets up.
        CoreTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        gDataSettingsFolder = Dir.path() + "/";
        Module = AddModule("MON");
        auto def = std::make_unique<TOpisAtr>(1003, "TEXT", QString(), "Kraj", QString(), 0);
        // This width differs from the 80 in a file below, so a test can tell which of the two was
        // used.
        def->Width = 130;
        Module->AddAttr(std::move(def));
    }

    void WriteFile(const QString &code, const QByteArray &text)
    {
        // Opening for writing truncates, so each call replaces the module's whole file. The data
        // is flushed when file goes out of scope, before the test loads it.
        QFile file(ColumnsFilePath(code));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // "LP" and the module's attributes shown in the list, in the module's order
    std::vector<Column> DefaultLayout() const
    {
        // "LP" is the running number: it has the ID -1, matches no attribute and heads each
        // layout.
        std::vector<Column> columns{{-1, "LP", 50}};
        for (int i = 0; i < Module->AttrCount(); ++i) {
            const TOpisAtr *def = Module->GetAttr(i);
            if (def->OnList)
                columns.push_back({def->ID, def->Name, def->Width});
        }
        return columns;
    }

    QTemporaryDir Dir;
    // Not owned; the catalogue holds the module.
    KWModulItem *Module = nullptr;
};

TEST_F(ColumnSetsTest, ModuleWithoutAFileShowsTheDefaultLayout)
{
    EXPECT_EQ(ColumnsFilePath("MON"), Dir.path() + "/MON.columns");
    gColumnSettings->LoadSet("MON", "*", true);
    EXPECT_EQ(Columns(), DefaultLayout());
    // Guards against the comparison above passing on two nearly empty layouts.
    EXPECT_GT(Columns().size(), 5u);
    EXPECT_EQ(gColumnSettings->GetSetName("MON"), "*");
    gColumnSettings->LoadSetNames("MON");
    EXPECT_EQ(gColumnSettings->SetNames, QStringList({"*"}));

    // a code that names no module: only the running number
    gColumnSettings->LoadSet("NIE", "*", false);
    EXPECT_EQ(Columns(), (std::vector<Column>{{-1, "LP", 50}}));
}

TEST_F(ColumnSetsTest, KeysGiveColumnsAndAnEmptyCaptionTakesTheAttributesOwn)
{
    // Each key is an attribute ID and each value is "width,caption". Lines that don't fit are
    // skipped one by one and don't spoil the rest of the set.
    WriteFile("MON", "[*]\n"
                     "1=200,Nazwa\n"
                     "1003=80,\n"
                     "tytul=90,Nie liczba\n"   // not a number: left out
                     "5=75,Cena, netto (zł)\n" // the caption is all after the first comma
                     "4=szeroka,Słowa\n"       // width not a number: left out
                     "7\n"                     // no value at all
                     "9999=60,Stara kolumna\n" // an id the module lacks: kept as the file says
                     "[Default]\nSetName=*\n");
    gColumnSettings->LoadSet("MON", "*", true);
    // The columns keep the file's order, after an "LP" that the file doesn't contain. For 1003 the
    // empty caption brings in the attribute's name and its width as well: 130, not the 80 in the
    // file.
    EXPECT_EQ(Columns(), (std::vector<Column>{{-1, "LP", 50},
                                              {1, "Nazwa", 200},
                                              {1003, "Kraj", 130},
                                              {5, "Cena, netto (zł)", 75},
                                              {9999, "Stara kolumna", 60}}));
}

TEST_F(ColumnSetsTest, SavedSetLoadsAgainAndBecomesTheDefault)
{
    KWColumnItemList &columns = gColumnSettings->Columns;
    columns.Clear();
    columns.Add("LP", -1, 50);
    columns.Add("Nazwa", 1, 210);
    columns.Add("Ilość, szt.", 5, 60);
    ASSERT_TRUE(gColumnSettings->SaveSet("MON", "Wąski"));

    const IniFile file(ColumnsFilePath("MON"));
    // "LP" was in the list but isn't written, because loading puts it back.
    EXPECT_EQ(file.ReadSection("Wąski"), QStringList({"1", "5"}));
    // The width comes first, so the caption may contain commas: only the first one separates.
    EXPECT_EQ(file.ReadString("Wąski", "5"), "60,Ilość, szt.");
    EXPECT_EQ(file.ReadString("Default", "SetName"), "Wąski");

    // With no name given and the flag set, the name comes from the file's [Default] section, which
    // SaveSet has just updated.
    gColumnSettings->LoadSet("MON", QString(), true);
    EXPECT_EQ(gColumnSettings->GetSetName("MON"), "Wąski");
    EXPECT_EQ(Columns(), (std::vector<Column>{{-1, "LP", 50}, {1, "Nazwa", 210}, {5, "Ilość, szt.", 60}}));

    // saving the set again replaces its keys
    columns.Clear();
    columns.Add("LP", -1, 50);
    columns.Add("Kraj", 1003, 99);
    ASSERT_TRUE(gColumnSettings->SaveSet("MON", "Wąski"));
    // Keys 1 and 5 from the first save must be gone; merging would bring dropped columns back. A
    // new IniFile reads the file again, as the one above was built before this save.
    EXPECT_EQ(IniFile(ColumnsFilePath("MON")).ReadSection("Wąski"), QStringList({"1003"}));
}

TEST_F(ColumnSetsTest, AnyNumberOfColumns)
{
    // Together with "LP" and the module's own listed attributes, these 149 take the default layout
    // past 150 columns.
    for (int i = 0; i < 149; ++i) {
        auto def = std::make_unique<TOpisAtr>(-1, "TEXT", QString(), "A" + QString::number(i), QString(), 1);
        Module->AddAttr(std::move(def));
    }
    KWColumnItemList &columns = gColumnSettings->Columns;
    columns.Clear();
    columns.Add("LP", -1, 50);
    for (int i = 0; i < 150; ++i)
        columns.Add("Kolumna " + QString::number(i), 2000 + i, 10 + i);
    ASSERT_TRUE(gColumnSettings->SaveSet("MON", "Szeroki"));
    gColumnSettings->LoadSet("MON", "Szeroki", false);
    // "LP" plus the 150 added columns. ASSERT, because the next line reads index 150, whose column
    // was added with i = 149: ID 2149, width 159.
    ASSERT_EQ(gColumnSettings->Columns.Count(), 151);
    EXPECT_EQ(Columns()[150], (Column{2149, "Kolumna 149", 159}));

    // and the default layout of a module with more than a hundred listed attributes
    gColumnSettings->LoadSet("MON", "brak", false);
    EXPECT_EQ(Columns(), DefaultLayout());
    EXPECT_GT(Columns().size(), 150u);

    KWZestawItem &entry = gColumnSettings->FindOrAddEntry("MON");
    entry.ColumnAttr.assign(151, 7);
    // FindOrAddEntry returns a reference to the stored entry, so the change made through it is
    // seen by the next call.
    EXPECT_EQ(gColumnSettings->FindOrAddEntry("MON").ColumnAttr.size(), 151u);
}

TEST_F(ColumnSetsTest, StoredDefaultThatTheFileLacksFallsBackToTheDefaultSet)
{
    WriteFile("MON", "[*]\n1=100,N\n[Default]\nSetName=Zniknął\n");
    // Neither the name remembered here nor the one in the file's [Default] has a section, so "*"
    // is the only set left to load.
    gColumnSettings->SetSetName("MON", "Inny");
    gColumnSettings->LoadSet("MON", QString(), true);
    EXPECT_EQ(gColumnSettings->GetSetName("MON"), "*");
    // The columns come from the file's [*] section, not from the module's default layout.
    EXPECT_EQ(Columns(), (std::vector<Column>{{-1, "LP", 50}, {1, "N", 100}}));

    // without the flag a set that is not there reads as "*" as well
    gColumnSettings->LoadSet("MON", "Brak", false);
    EXPECT_EQ(gColumnSettings->GetSetName("MON"), "*");
    // an empty section stands for the default layout
    WriteFile("MON", "[Pusty]\n[Default]\nSetName=Pusty\n");
    gColumnSettings->LoadSet("MON", QString(), true);
    // An empty section still counts as an existing set: its name is kept, and only the columns
    // fall back.
    EXPECT_EQ(gColumnSettings->GetSetName("MON"), "Pusty");
    EXPECT_EQ(Columns(), DefaultLayout());
}

TEST_F(ColumnSetsTest, SetNamesAreSortedWithoutTheDefaultSection)
{
    WriteFile("MON", "[Default]\nSetName=B\n[B]\n1=1,x\n[*]\n[A]\n[ąb]\n[b]\n");
    gColumnSettings->LoadSetNames("MON");
    // "*" comes first and the rest sort by language and without regard to case, which puts "ąb"
    // between "A" and "B"; by character code it would come last. [b] counts as the same section as
    // [B], so it isn't listed again.
    EXPECT_EQ(gColumnSettings->SetNames, QStringList({"*", "A", "ąb", "B"}));
}

TEST_F(ColumnSetsTest, EveryModuleKeepsItsOwnSetName)
{
    gColumnSettings->SetSetName("MON", "Wąski");
    gColumnSettings->SetSetName("KS", "Pełny");
    EXPECT_EQ(gColumnSettings->GetSetName("MON"), "Wąski");
    EXPECT_EQ(gColumnSettings->GetSetName("KS"), "Pełny");
    EXPECT_EQ(gColumnSettings->GetSetName("mon"), "*"); // codes compare exactly
    // Asking for "mon" has added an entry of its own, after the two that were set.
    ASSERT_EQ(gColumnSettings->Entries.size(), 3u);
    EXPECT_EQ(gColumnSettings->Entries[2].Code, "mon");
    // an entry stays where it is while others are added
    KWZestawItem *first = &gColumnSettings->FindOrAddEntry("MON");
    // Callers may hold on to an entry's address, so growing the list must not move the entries
    // already in it.
    for (int i = 0; i < 100; ++i)
        gColumnSettings->FindOrAddEntry("M" + QString::number(i));
    EXPECT_EQ(first, &gColumnSettings->FindOrAddEntry("MON"));
}

TEST_F(ColumnSetsTest, FileNameComesFromTheCodeSafely)
{
    // Slashes become underscores while dots stay, so the result is a single file name inside the
    // settings folder.
    EXPECT_EQ(ColumnsFilePath("../a/b"), Dir.path() + "/.._a_b.columns");
    gColumnSettings->Columns.Clear();
    gColumnSettings->Columns.Add("x", 1, 5);
    // SaveSet works from the code alone; no module "../a/b" was added.
    ASSERT_TRUE(gColumnSettings->SaveSet("../a/b", "*"));
    EXPECT_TRUE(QFile::exists(Dir.path() + "/.._a_b.columns"));
    // a caption with a line break stays one line
    gColumnSettings->Columns.Add("dwie\nlinie", 3, 5);
    ASSERT_TRUE(gColumnSettings->SaveSet("MON", "*"));
    gColumnSettings->LoadSet("MON", "*", false);
    // A raw line break would end the value after "dwie", since the file holds one key per line. It
    // is saved as a space instead.
    EXPECT_EQ(Columns().back(), (Column{3, "dwie linie", 5}));
}
