// The catalogue, its object store and the objects.
#include "CoreFixture.h"

#include "core/Funkcjegeo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using ModelTest = CoreTest;

// Index 0 belongs to "ALL" from the start, so the first module a test adds gets index 1 and the
// first object gets ID 100001. The later tests build on both facts.
TEST_F(ModelTest, NewCatalogueHoldsOnlyTheAllModuleAndNumbersFrom100001)
{
    // ASSERT, because the lines below dereference module 0.
    ASSERT_EQ(gCatalogue->ModuleCount(), 1);
    const KWModulItem *all = gCatalogue->GetModule(0);
    EXPECT_EQ(all->Code, "ALL");
    EXPECT_EQ(all->Name, "Wszystkie");
    EXPECT_EQ(all->NameSingle, "");
    EXPECT_EQ(all->Active, 0);
    EXPECT_EQ(all->AttrCount(), 24); // the defaults and all four groups
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 0);
    EXPECT_FALSE(gCatalogue->Objects->Changed);
    EXPECT_EQ(gCatalogue->Objects->LastID, 100000);
    // NextID() raises LastID and returns the result: 100000 becomes 100001, then 100002. A number
    // is used up even when no object is added for it.
    EXPECT_EQ(gCatalogue->Objects->NextID(), 100001);
    EXPECT_EQ(gCatalogue->Objects->NextID(), 100002);
    EXPECT_EQ(gCatalogue->GroupCount(), 0);
    const TSortSpec &sort = gCatalogue->Objects->SortSpec;
    // Sorting starts enabled although all three columns are -1, so Enabled alone doesn't mean that
    // a sort column is set.
    EXPECT_TRUE(sort.Enabled);
    EXPECT_EQ(sort.Kol1, -1);
    EXPECT_EQ(sort.Kol2, -1);
    EXPECT_EQ(sort.Kol3, -1);
}

TEST_F(ModelTest, ModulesAreFoundByExactCode)
{
    AddModule("MON");
    // Codes that differ only in case are two modules, here at indexes 1 and 2.
    AddModule("mon");
    EXPECT_EQ(gCatalogue->IndexOfModule("MON"), 1);
    EXPECT_EQ(gCatalogue->IndexOfModule("mon"), 2);
    EXPECT_EQ(gCatalogue->IndexOfModule("MON name"), -1); // never by name
    EXPECT_EQ(gCatalogue->FindModule("Mon"), nullptr);
    EXPECT_EQ(gCatalogue->FindAttr("MON", 1)->Name, "Nazwa");
    EXPECT_EQ(gCatalogue->FindAttr("MON", 9), nullptr);
    // A missing attribute and a missing module both give null, so the caller can't tell which one
    // failed.
    EXPECT_EQ(gCatalogue->FindAttr("XYZ", 1), nullptr);
    gCatalogue->CurrentModuleCode = "mon";
    // CurrentModule() looks CurrentModuleCode up with the same exact match: "mon" leads to index
    // 2, not to "MON" at index 1.
    EXPECT_EQ(gCatalogue->CurrentModule(), gCatalogue->GetModule(2));
}

TEST_F(ModelTest, VisibleObjectsFollowTheFlagAndTheCurrentModule)
{
    AddModule("A");
    AddModule("B");
    TObiektSK *a1 = AddObject("A");
    TObiektSK *b1 = AddObject("B");
    TObiektSK *a2 = AddObject("A");
    TObiektySK &store = *gCatalogue->Objects;

    gCatalogue->CurrentModuleCode = "A";
    // With true, the store counts and indexes only visible objects. The order is a1, b1, a2, so
    // visible index 1 is a2, which sits at full index 2. An index taken in one mode must not be
    // used in the other.
    EXPECT_EQ(store.GetCount(true), 2);
    EXPECT_EQ(store.GetItem(0, true), a1);
    EXPECT_EQ(store.GetItem(1, true), a2);
    EXPECT_EQ(store.GetItem(2, true), nullptr);
    EXPECT_FALSE(b1->IsVisible(true));
    EXPECT_TRUE(b1->IsVisible(false));

    gCatalogue->CurrentModuleCode = "ALL";
    a1->SetVisible(0);
    // The count is still 2 but the objects differ: "ALL" lets b1 in while the flag takes a1 out.
    EXPECT_EQ(store.GetCount(true), 2);
    EXPECT_EQ(store.GetItem(0, true), b1);
    EXPECT_EQ(store.GetCount(false), 3);
    EXPECT_EQ(store.GetItem(0, false), a1);
    EXPECT_EQ(store.GetItem(3, false), nullptr);
    EXPECT_EQ(store.GetItem(-1, false), nullptr);

    for (TObiektSK *object : {a1, b1, a2})
        object->SetVisible(0);
    EXPECT_EQ(store.GetItem(0, true), nullptr);
    EXPECT_EQ(store.FindByID(a1->ID), a1); // hidden objects are still found

    // InModule() looks at the module alone; a1 is hidden by now and still belongs to "A" and to
    // "ALL".
    EXPECT_TRUE(a1->InModule("ALL"));
    EXPECT_TRUE(a1->InModule("A"));
    EXPECT_FALSE(a1->InModule("B"));
}

TEST_F(ModelTest, SetValueAddsOrReplacesAndKeepsCurrencyOnlyOnFilledValues)
{
    TObiektSK object(gCatalogue->Objects.get());
    object.SetValue(5, "2", false, 0);
    // With false as the third argument SetValue appends, so attribute 5 now has two values, "2"
    // and "3", and GetRawValue returns the first.
    object.SetValue(5, "3", false, 0);
    EXPECT_EQ(object.ValueCount(), 2);
    EXPECT_EQ(object.GetRawValue(5), "2");
    // With true the first value of the attribute is overwritten and later ones stay: "2", "3"
    // becomes "4", "3". If the attribute has no value yet, one is added, as the loop below needs
    // for 31.
    object.SetValue(5, "4", true, 0);
    EXPECT_EQ(object.ValueCount(), 2);
    EXPECT_EQ(object.GetRawValue(5), "4");
    EXPECT_EQ(object.GetValue(1)->Value, "3");
    EXPECT_EQ(object.GetValue(2), nullptr);

    struct Case {
        QString text;
        int currency;
        int stored;
    };
    // A currency survives only with non-empty text and a number in range; 7 and -1 are stored as
    // 0. The last case follows a stored 2, which shows that replacing a value also resets its
    // currency.
    const Case cases[] = {{"", 2, 0}, {"10", 7, 0}, {"10", -1, 0}, {"10", 5, 5}, {"10", 2, 2}, {"10", 0, 0}};
    for (const Case &c : cases) {
        object.SetValue(31, c.text, true, c.currency);
        // Empty text is stored as a value too, so FindValue(31) is not null even in the first
        // case.
        EXPECT_EQ(object.FindValue(31)->Currency, c.stored) << c.text.toStdString() << " " << c.currency;
        EXPECT_EQ(object.FindValue(31)->HasCurrency(), c.stored > 0);
    }
    EXPECT_EQ(object.FindValue(99), nullptr);
    // An attribute without a value reads as empty text, the same as a stored empty one. Use
    // FindValue to tell them apart.
    EXPECT_EQ(object.GetRawValue(99), "");
    object.ClearValues();
    EXPECT_EQ(object.ValueCount(), 0);
}

TEST_F(ModelTest, RawValueOfComputedAttributesIsTheirText)
{
    AddModule("K", "Książka");
    TObiektSK *object = AddObject("K");
    object->Pictures.push_back({"#a.jpg", "a", "1"});
    object->Pictures.push_back({"/b.jpg", "b", ""});
    object->SetValue(6, "99", false, 0); // a stored value for a computed id is never read
    // Two pictures give "2"; the stored "99" would come out if the values were searched first.
    EXPECT_EQ(object->GetRawValue(6), "2");
    EXPECT_EQ(object->GetRawValue(7), "");
    // The object holds only the code "K", so this text has to come from its module.
    EXPECT_EQ(object->GetRawValue(8), "Książka");
}

TEST_F(ModelTest, CloneNumbersTheCopyFromTheCatalogueStore)
{
    AddModule("A");
    TObiektSK *source = AddObject("A"); // 100001
    source->KOD_I = "imp-7";
    // The person link, the record number and the cleared Visible flag are what a copy must not
    // take over. The import key, values, pictures and documents must be carried across.
    source->PersonLink().Text = "Jan";
    source->SourceRecordNo = 12;
    source->Visible = 0;
    source->SetValue(1, "Moneta", false, 0);
    source->SetValue(31, "10", false, 1);
    source->Pictures.push_back({"#p.jpg", "p", "1"});
    source->Documents.push_back({"http://x", "x", ""});
    // Moves the counter away from the source's own ID, so a copy numbered 100051 can only have got
    // it from the store and not from 100001 + 1.
    gCatalogue->Objects->LastID = 100050;

    struct Case {
        bool renumber;
        int expectedId;
        QString attr2;
    };
    // The copy gets a fresh ID either way. The flag only decides whether attribute 2 follows it
    // ("100051") or keeps the source's text ("100001"). The second ID is 100052 because the first
    // copy used up a number.
    const Case cases[] = {{true, 100051, "100051"}, {false, 100052, "100001"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.renumber);
        std::unique_ptr<TObiektSK> copy = source->Clone(c.renumber);
        EXPECT_EQ(copy->ID, c.expectedId);
        EXPECT_EQ(copy->GetRawValue(2), c.attr2);
        int attr2Values = 0;
        // Counts the entries because GetRawValue shows only the first one; a renumbering that
        // appended instead of replacing would go unnoticed.
        for (int i = 0; i < copy->ValueCount(); ++i)
            attr2Values += copy->GetValue(i)->AttrId == 2;
        EXPECT_EQ(attr2Values, 1);
        EXPECT_EQ(copy->Visible, 1);
        EXPECT_EQ(copy->KOD, "A");
        EXPECT_EQ(copy->KOD_I, "imp-7");
        EXPECT_FALSE(copy->Person);
        EXPECT_EQ(copy->SourceRecordNo, 0);
        // Owner is set although the store doesn't hold the copy yet; the caller keeps it in the
        // unique_ptr until it is passed to Add.
        EXPECT_EQ(copy->Owner, gCatalogue->Objects.get());
        EXPECT_EQ(copy->GetRawValue(1), "Moneta");
        EXPECT_EQ(copy->FindValue(31)->Currency, 1);
        ASSERT_EQ(copy->Pictures.size(), 1u);
        EXPECT_EQ(copy->Pictures[0].Path, "#p.jpg");
        EXPECT_EQ(copy->Documents.size(), 1u);
        EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1); // not added by Clone
    }
}

TEST_F(ModelTest, AddRemoveClearAndImportKeys)
{
    TObiektySK &store = *gCatalogue->Objects;
    auto first = std::make_unique<TObiektSK>(nullptr);
    first->KOD_I = "k1";
    // Taken before the move, which leaves first empty. The pointer must not be followed once
    // Remove(firstRaw) has run.
    TObiektSK *firstRaw = first.get();
    // Add returns the object's index and sets Owner, which was null here.
    EXPECT_EQ(store.Add(std::move(first)), 0);
    EXPECT_EQ(firstRaw->Owner, &store);
    EXPECT_EQ(store.Add(std::make_unique<TObiektSK>(&store)), 1);
    EXPECT_TRUE(store.ContainsImportKey("k1"));
    EXPECT_FALSE(store.ContainsImportKey("K1"));

    TObiektSK outside(&store);
    store.Remove(&outside); // not held: left to its owner
    EXPECT_EQ(store.GetCount(false), 2);
    store.Remove(firstRaw);
    EXPECT_EQ(store.GetCount(false), 1);
    EXPECT_FALSE(store.ContainsImportKey("k1"));
    gCatalogue->ClearObjects();
    EXPECT_EQ(store.GetCount(false), 0);
    // Clearing must leave room for at least 10000 objects, so refilling the store up to that size
    // needs no reallocation.
    EXPECT_GE(store.Items.capacity(), 10000u);
}

TEST_F(ModelTest, PictureAndDocumentInfo)
{
    gMultimediaFolder = "/data/BazaDanych/Multimedia/";
    TObiektSK object(gCatalogue->Objects.get());
    object.Pictures.push_back({"#x.png", "Awers", "1"});
    object.Documents.push_back({"/home/u/a.pdf", "Certyfikat", ""});
    struct Case {
        bool picture;
        int index;
        int kind;
        QString expected;
    };
    // Kind 1 gives the title, kind 2 the path, and other kinds or a bad index give empty text. A
    // leading "#" stands for the multimedia folder, so "#x.png" becomes
    // "/data/BazaDanych/Multimedia/x.png", while a path without it is returned unchanged.
    const Case cases[] = {
        {true, 0, 1, "Awers"},
        {true, 0, 2, "/data/BazaDanych/Multimedia/x.png"},
        {true, 0, 3, ""},
        {true, 1, 1, ""},
        {true, -1, 1, ""},
        {false, 0, 1, "Certyfikat"},
        {false, 0, 2, "/home/u/a.pdf"},
        {false, 0, 0, ""},
    };
    for (const Case &c : cases) {
        const QString got = c.picture ? object.GetPictureInfo(c.index, c.kind) : object.GetDocumentInfo(c.index, c.kind);
        EXPECT_EQ(got, c.expected) << c.picture << " " << c.index << " " << c.kind;
    }
}

class DeleteModuleTest : public CoreTest {
protected:
    QTemporaryDir settings;

    // Build is separate from SetUp so that a test can restore the starting state halfway through.
    void SetUp() override { Build(); }

    // Modules A and B, objects A B A B B A (100001..100006) and a column-set file for each.
    void Build()
    {
        // Running this again must give a fresh catalogue, or the IDs would not start at 100001 on
        // a second Build.
        CoreTest::SetUp();
        ASSERT_TRUE(settings.isValid());
        gDataSettingsFolder = settings.path() + '/';
        AddModule("A");
        AddModule("B");
        for (const char *code : {"A", "B", "A", "B", "B", "A"})
            AddObject(code);
        for (const char *code : {"A", "B"}) {
            // Opening for writing is enough to create the empty file, and the destructor closes it
            // at the end of each pass.
            QFile file(gDataSettingsFolder + code + ".columns");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    static std::vector<int> ObjectIds()
    {
        std::vector<int> ids;
        for (const auto &object : gCatalogue->Objects->Items)
            ids.push_back(object->ID);
        return ids;
    }
};

TEST_F(DeleteModuleTest, RemovesTheModuleAndItsObjectsAndKeepsTheOthersInOrder)
{
    for (bool deleteFile : {false, true}) {
        SCOPED_TRACE(deleteFile);
        // The first pass has already deleted module A, so the second needs everything built anew.
        if (deleteFile)
            Build();
        gCatalogue->CurrentModuleCode = "A";
        gCatalogue->DeleteModule(gCatalogue->IndexOfModule("A"), deleteFile);
        EXPECT_EQ(gCatalogue->ModuleCount(), 2);
        EXPECT_EQ(gCatalogue->FindModule("A"), nullptr);
        // No other module takes over when the current one is deleted; callers must expect null
        // here until they set a new code.
        EXPECT_EQ(gCatalogue->CurrentModule(), nullptr);
        // A's objects are 100001, 100003 and 100006, so the removal covers the first, a middle and
        // the last position.
        EXPECT_EQ(ObjectIds(), (std::vector<int>{100002, 100004, 100005}));
        EXPECT_EQ(QFile::exists(gDataSettingsFolder + "A.columns"), !deleteFile);
        EXPECT_TRUE(QFile::exists(gDataSettingsFolder + "B.columns"));
        EXPECT_FALSE(gCatalogue->Objects->Changed);
    }
}

TEST_F(DeleteModuleTest, AllModuleAndOutOfRangeIndexes)
{
    gCatalogue->DeleteModule(0, true); // single-module editions drop "ALL" at start-up
    EXPECT_EQ(gCatalogue->IndexOfModule("ALL"), -1);
    // Each object counts as being in "ALL" for InModule(), yet deleting that module must not take
    // them along: only objects carrying the deleted code go.
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 6);
    gCatalogue->DeleteModule(5, true);
    gCatalogue->DeleteModule(-1, true);
    EXPECT_EQ(gCatalogue->ModuleCount(), 2);
}

TEST_F(DeleteModuleTest, ACodeFromAFileCannotDeleteOutsideTheSettingsFolder)
{
    QDir(settings.path()).mkdir("sub");
    // Joined as it stands, the code "../x" would lead from sub/ up to the x.columns file created
    // below. The sub folder has to exist for such a path to resolve.
    gDataSettingsFolder = settings.path() + "/sub/";
    QFile outside(settings.path() + "/x.columns");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    auto module = std::make_unique<KWModulItem>("Zły", "", "../x");
    gCatalogue->AddModule(std::move(module));
    gCatalogue->DeleteModule(gCatalogue->IndexOfModule("../x"), true);
    EXPECT_TRUE(QFile::exists(settings.path() + "/x.columns"));
}

TEST_F(ModelTest, GroupsAreOwnedInCreationOrder)
{
    auto group = std::make_unique<GroupItem>();
    EXPECT_EQ(group->Atr_1, -1);
    EXPECT_EQ(group->Atr_2, -1);
    group->Modul = "A";
    group->Atr_1 = 1001;
    // The catalogue takes ownership, so group is empty from here on.
    gCatalogue->AddGroup(std::move(group));
    gCatalogue->AddGroup(std::make_unique<GroupItem>());
    ASSERT_EQ(gCatalogue->GroupCount(), 2);
    EXPECT_EQ(gCatalogue->GetGroup(0)->Atr_1, 1001);
    EXPECT_EQ(gCatalogue->GetGroup(1)->Modul, "");
    EXPECT_EQ(gCatalogue->GetGroup(2), nullptr);
    EXPECT_EQ(gCatalogue->GetModule(1), nullptr);
    EXPECT_EQ(gCatalogue->GetModule(-1), nullptr);
    // The 24 attributes have indexes 0 to 23, so 24 is the first one past the end.
    EXPECT_EQ(gCatalogue->GetModule(0)->GetAttr(24), nullptr);
}
