// Modules, attribute definitions, built-in groups and composite checks.
#include "CoreFixture.h"

using ModulesTest = CoreTest;

namespace {
// Builds a definition without import code or group. An ID of -1 asks AddAttr() to assign the next
// number after LastAttrId.
std::unique_ptr<TOpisAtr> Attr(int id, const QString &type, const QString &name = QString())
{
    return std::make_unique<TOpisAtr>(id, type, QString(), name, QString(), 0);
}
} // namespace

TEST_F(ModulesTest, DefaultAttributesInTheirOrderAndUserIdsFrom1001)
{
    KWModulItem module("Monety", "Moneta", "MON");
    EXPECT_EQ(module.Active, 1);
    EXPECT_EQ(module.Countable, 2);
    EXPECT_EQ(module.LastAttrId, 1);
    module.CreateDefaultAttributes(true);
    // The order is not that of the IDs: 2 precedes 1, and 5 follows 13. Passing true adds
    // attribute 5 and the groups 20-23, 30-33 and 40-43 to the eleven basic ones, 24 in all.
    EXPECT_EQ(Ids(&module), (std::vector<int>{2, 1, 3, 4, 6, 7, 8, 10, 11, 12, 13, 5, 20, 21, 22, 23, 30, 31,
                                               32, 33, 40, 41, 42, 43}));
    // Creating the defaults lifts the counter from 1 to 1000, which keeps IDs assigned later clear
    // of the built-in ones.
    EXPECT_EQ(module.LastAttrId, 1000);
    TOpisAtr *user = module.AddAttr(Attr(-1, "TEXT", "Kraj"));
    EXPECT_EQ(user->ID, 1001);
    EXPECT_EQ(module.AddAttr(Attr(-1, "LN"))->ID, 1002);

    KWModulItem plain("P", "", "P");
    plain.CreateDefaultAttributes(false);
    EXPECT_EQ(Ids(&plain), (std::vector<int>{2, 1, 3, 4, 6, 7, 8, 10, 11, 12, 13}));
    plain.LastAttrId = 1500; // read from a file: never lowered
    plain.CreateDefaultAttributes(false);
    // The second call finds all eleven attributes present and must not add them again.
    EXPECT_EQ(plain.AttrCount(), 11);
    EXPECT_EQ(plain.LastAttrId, 1500);
}

TEST_F(ModulesTest, FixedAttributesCarryTheirTableValues)
{
    KWModulItem module("M", "", "M");
    module.CreateDefaultAttributes(true);
    struct Case {
        int id;
        QString name, type, align, group;
        int width, onList, inRecordForm;
    };
    // The ID is what tells these rows apart: "Cena" is the name of 21, 31 and 41, which differ by
    // group. Of the group attributes listed, only 31 is shown on the list by default.
    const Case cases[] = {
        {1, "Nazwa", "TEXT", "L", "", 200, 1, 1},
        {2, "ID", "TEXT", "R", "", 100, 1, 1},
        {3, "Opis", "MEMO", "L", "", 200, 0, 1},
        {4, "Słowa kluczowe", "MEMO", "L", "", 200, 1, 1},
        {5, "Ilość", "LN", "R", "", 100, 1, 1},
        {6, "Liczba zdjęć", "LN", "R", "", 100, 1, 0},
        {7, "Liczba dokumentów", "LN", "R", "", 100, 1, 0},
        {8, "Typ wpisu", "TEXT", "L", "", 100, 1, 0},
        {10, "Data wprowadzenia", "DATE", "R", "", 100, 1, 1},
        {11, "Data modyfikacji", "DATE", "R", "", 100, 0, 1},
        {12, "Wyróżniony", "TN", "C", "", 100, 0, 1},
        {13, "Ocena", "LN", "R", "", 100, 0, 1},
        {20, "Sposób", "TEXT", "L", "Wycena", 150, 0, 1},
        {21, "Cena", "PRICE", "R", "Wycena", 150, 0, 1},
        {22, "Data", "DATE", "R", "Wycena", 150, 0, 1},
        {23, "Miejsce", "TEXT", "L", "Wycena", 150, 0, 1},
        {31, "Cena", "PRICE", "R", "Zakup", 150, 1, 1},
        {33, "Miejsce", "TEXT", "L", "Zakup", 150, 0, 1},
        {41, "Cena", "PRICE", "R", "Sprzedaż", 150, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const TOpisAtr *def = module.FindAttr(c.id);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->Name, c.name);
        EXPECT_EQ(def->Type, c.type);
        EXPECT_EQ(def->Align, c.align);
        EXPECT_EQ(def->Group, c.group);
        EXPECT_EQ(def->Width, c.width);
        EXPECT_EQ(def->OnList, c.onList);
        EXPECT_EQ(def->InRecordForm, c.inRecordForm);
        EXPECT_TRUE(def->Common);
        EXPECT_EQ(def->MemoNumLines, 3);
        EXPECT_EQ(def->Precision, 0);
        EXPECT_FALSE(def->IsComplex());
        // One sum checks three flags at once; it is 0 when all of them are off, provided none is
        // negative.
        EXPECT_EQ(def->Lookup + def->Dictionary + def->Unique, 0);
        EXPECT_FALSE(def->SubTitle);
    }
    EXPECT_EQ(module.FindAttr(9), nullptr);
}

TEST_F(ModulesTest, SwitchingABuiltInGroupRemovesOrAppendsItAtOnce)
{
    KWModulItem module("M", "", "M");
    module.CreateDefaultAttributes(true);
    // A width other than the default, so that 150 after switching off and on shows that the
    // definition was created anew and not merely hidden.
    module.FindAttr(31)->Width = 77;
    module.SetBuiltInGroup(false, 3);
    for (int id : {30, 31, 32, 33})
        EXPECT_EQ(module.FindAttr(id), nullptr) << id;
    // 24 attributes less the four of group 3.
    EXPECT_EQ(module.AttrCount(), 20);
    module.SetBuiltInGroup(true, 3);
    const std::vector<int> ids = Ids(&module);
    // The group returns at the end, not in its former place between 23 and 40.
    EXPECT_EQ(std::vector<int>(ids.end() - 4, ids.end()), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_EQ(module.FindAttr(31)->Width, 150); // back with its defaults

    // switching on leaves existing definitions alone; any marked definition goes with the purge
    module.FindAttr(5)->Name = "Sztuk";
    module.FindAttr(13)->Deleted = 1;
    // The result is a position, not an ID: attribute 13 stands eleventh, at index 10. When nothing
    // is marked, the result is -1.
    EXPECT_EQ(module.FindDeletedAttr(), 10);
    module.SetBuiltInGroup(true, 1);
    EXPECT_EQ(module.FindAttr(5)->Name, "Sztuk");
    EXPECT_EQ(module.FindAttr(13), nullptr);
    EXPECT_EQ(module.FindDeletedAttr(), -1);
    module.SetBuiltInGroup(false, 1);
    EXPECT_EQ(module.FindAttr(5), nullptr);
}

TEST_F(ModulesTest, AddAttrWithAnExistingIdOnlyUpdatesTheImportFields)
{
    KWModulItem module("M", "", "M");
    module.CreateDefaultAttributes(false);
    module.AddAttr(Attr(1005, "TEXT", "Kraj"));
    // Differs from the existing 1005 in every field set here, so the checks below show which ones
    // are taken over: the import code and import price, but not name or type. The object passed in
    // is not added; the caller gets the existing definition back and must go on with that pointer.
    auto again = std::make_unique<TOpisAtr>(1005, "LN", "COUNTRY", "Inny", "G", 1);
    again->ImportPrice = "1";
    TOpisAtr *kept = module.AddAttr(std::move(again));
    // Eleven defaults plus "Kraj"; the repeated ID adds nothing.
    EXPECT_EQ(module.AttrCount(), 12);
    EXPECT_EQ(kept, module.FindAttr(1005));
    EXPECT_EQ(kept->ImportCode, "COUNTRY");
    EXPECT_EQ(kept->ImportPrice, "1");
    EXPECT_EQ(kept->Name, "Kraj");
    EXPECT_EQ(kept->Type, "TEXT");

    module.AddAttr(Attr(1006, "TEXT"), 0);
    module.AddAttr(Attr(1007, "TEXT"), 999); // past the end: appended
    EXPECT_EQ(module.GetAttr(0)->ID, 1006);
    EXPECT_EQ(module.GetAttr(module.AttrCount() - 1)->ID, 1007);
}

TEST_F(ModulesTest, ConstructorsDisplayNamesTypesAndAlignment)
{
    const TOpisAtr imported(-1, "PRICE", "CENA", "Cena", "Zakup", 1);
    // The width depends on the constructor: 120 here, 100 for the one without arguments, and the
    // given value for the one taking ID, name and width.
    EXPECT_EQ(imported.Width, 120);
    EXPECT_EQ(imported.Align, "R");
    EXPECT_EQ(imported.InRecordForm, 1);
    EXPECT_EQ(imported.DisplayName(), "[Zakup] Cena");
    const TOpisAtr plain;
    EXPECT_EQ(plain.Type, "TEXT");
    EXPECT_EQ(plain.Width, 100);
    EXPECT_EQ(plain.Align, "");
    // With no alignment set, the code is that of left alignment.
    EXPECT_EQ(plain.AlignmentCode(), 1);
    TOpisAtr named(1, "Cena", 100);
    EXPECT_EQ(named.DisplayName(), "Cena");

    struct Case {
        QString type;
        QString align;
        int alignCode;
        bool numeric;
    };
    // Type codes respect case: "price" is not recognised and falls back to left-aligned and not
    // numeric. DATE is aligned right like a number yet does not count as one.
    const Case cases[] = {{"TEXT", "L", 1, false}, {"MEMO", "L", 1, false}, {"LN", "R", 3, true},
                          {"LR", "R", 3, true},    {"TN", "C", 2, false},   {"PRICE", "R", 3, true},
                          {"DATE", "R", 3, false}, {"price", "L", 1, false}};
    for (const Case &c : cases) {
        named.Type = c.type;
        named.SetDefaultAlign();
        EXPECT_EQ(named.Align, c.align) << c.type.toStdString();
        EXPECT_EQ(named.AlignmentCode(), c.alignCode);
        EXPECT_EQ(named.IsNumeric(), c.numeric) << c.type.toStdString();
    }

    TOpisAtr price(21, "Cena", 150);
    price.Type = "TEXT";
    EXPECT_TRUE(price.IsMoney()); // the valuation price stays money whatever its type
    // The type is still TEXT, so losing the money status here shows that it came from ID 21 alone.
    price.ID = 1001;
    EXPECT_FALSE(price.IsMoney());
    price.Type = "PRICE";
    EXPECT_TRUE(price.IsMoney());
}

TEST_F(ModulesTest, CanUseAsComponentRefusesCyclesAndRepeats)
{
    KWModulItem module("M", "", "M");
    module.CreateDefaultAttributes(false);
    for (int id : {1001, 1002, 1003, 1004})
        module.AddAttr(Attr(id, "TEXT"));
    TOpisAtr *a = module.FindAttr(1001);
    TOpisAtr *b = module.FindAttr(1002);
    TOpisAtr *c = module.FindAttr(1003);
    a->ComplexAtr1 = 1002; // A = (B)
    b->ComplexAtr1 = 1003; // B = (C)

    struct Case {
        int composite, candidate;
        bool allowed;
    };
    // With A holding B and B holding C, a candidate is refused if it contains the composite at any
    // depth, or if it already sits deeper inside it. A direct component stays allowed, so an
    // existing choice can be kept, and -1 means no component.
    const Case cases[] = {
        {1002, 1001, false}, // A holds B: B may not take A
        {1003, 1001, false}, // nor may C, reached through B
        {1001, 1003, false}, // C already sits inside A through B
        {1001, 1002, true},  // already a component
        {1001, 1004, true},
        {1001, -1, true},
        {4444, 1001, true}, // no such composite
    };
    for (const Case &k : cases)
        EXPECT_EQ(module.CanUseAsComponent(k.composite, k.candidate), k.allowed) << k.composite << " " << k.candidate;

    // a cycle carried in by a file (A -> B -> C -> A) still gives an answer
    c->ComplexAtr2 = 1001;
    // The search has to remember where it has been, or it would circle through A, B and C without
    // end. Attribute 1004 lies outside the cycle, so it may take A and A may take it; C may not
    // take B, because B holds C.
    EXPECT_TRUE(module.CanUseAsComponent(1004, 1001));
    EXPECT_TRUE(module.CanUseAsComponent(1001, 1004));
    EXPECT_FALSE(module.CanUseAsComponent(1003, 1002));

    module.ClearAttributeReferences(1003);
    // Only references to 1003 itself are cleared: B loses its component, while A keeps pointing to
    // B.
    EXPECT_EQ(b->ComplexAtr1, -1);
    EXPECT_EQ(a->ComplexAtr1, 1002);
}

TEST_F(ModulesTest, CloneIsADeepCopy)
{
    KWModulItem module("Monety", "Moneta", "MON");
    module.CreateDefaultAttributes(true);
    module.Countable = 1;
    module.Sell = 0;
    module.ObjectCount = 7;
    TOpisAtr *dict = module.AddAttr(Attr(-1, "TEXT", "Kraj"));
    dict->DictionaryValue = QStringList{"Polska", "Czechy"};
    dict->ComplexAtr2 = 1;

    std::unique_ptr<KWModulItem> copy = module.Clone();
    EXPECT_EQ(copy->Name, "Monety");
    EXPECT_EQ(copy->NameSingle, "Moneta");
    EXPECT_EQ(copy->Code, "MON");
    EXPECT_EQ(copy->Countable, 1);
    EXPECT_EQ(copy->Sell, 0);
    // The counter is copied along with the attributes, so the next ID assigned in the copy does
    // not collide with 1001.
    EXPECT_EQ(copy->LastAttrId, 1001);
    EXPECT_EQ(copy->ObjectCount, 7);
    EXPECT_EQ(Ids(copy.get()), Ids(&module));
    TOpisAtr *copied = copy->FindAttr(1001);
    // Equal IDs but different objects. The changes made to the copy below must not reach the
    // original, neither in the name nor in the dictionary list.
    ASSERT_NE(copied, dict);
    EXPECT_EQ(copied->DictionaryValue, (QStringList{"Polska", "Czechy"}));
    EXPECT_EQ(copied->ComplexAtr2, 1);
    copied->DictionaryValue.append("Węgry");
    copied->Name = "Państwo";
    EXPECT_EQ(dict->DictionaryValue.size(), 2);
    EXPECT_EQ(dict->Name, "Kraj");

    dict->Assign(*dict); // to itself: nothing changes
    EXPECT_EQ(dict->Name, "Kraj");
}

TEST_F(ModulesTest, GroupNamesAndAttributeRows)
{
    KWModulItem module("M", "", "M");
    module.AddAttr(std::make_unique<TOpisAtr>(1001, "TEXT", "", "a", "zakup", 0));
    module.AddAttr(std::make_unique<TOpisAtr>(1002, "TEXT", "", "b", "Emisja", 0));
    module.AddAttr(std::make_unique<TOpisAtr>(1003, "TEXT", "", "c", "", 0));
    module.AddAttr(std::make_unique<TOpisAtr>(1004, "TEXT", "", "d", "Zakup", 0));
    module.AddAttr(std::make_unique<TOpisAtr>(1005, "TEXT", "", "e", "Żeton", 0));
    QStringList names{"stale"};
    module.GetGroupNames(names);
    // "zakup" and "Zakup" count as one group, kept in the spelling met first. The order ignores
    // case, attributes without a group give an empty name at the front, and "stale" is gone
    // because the list is cleared before it is filled.
    EXPECT_EQ(names, (QStringList{"", "Emisja", "zakup", "Żeton"}));

    QList<QStringList> rows{{"old"}};
    module.FillAttributeListView(rows, false);
    // Five attributes and one extra row in front, which is why attribute 1001 is found at index 1.
    // Passing true leaves that row out, so index 2 is then the third attribute. The first three
    // columns are display name, width and ID.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[1], (QStringList{"[zakup] a", "120", "1001", "1"}));
    module.FillAttributeListView(rows, true);
    EXPECT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2], (QStringList{"c", "120", "1003", "1"}));
}

TEST_F(ModulesTest, AttributeTypeTable)
{
    ASSERT_NE(gAttributeTypes, nullptr);
    const std::vector<std::pair<QString, QString>> expected{
        {"TEXT", "Tekst"}, {"MEMO", "Opis"}, {"LN", "L. całkowita"}, {"LR", "L. rzeczywista"},
        {"TN", "Tak/Nie"}, {"PRICE", "Cena"}, {"DATE", "Data"}};
    // Checked before the loop, which would otherwise index past the end of a shorter table.
    ASSERT_EQ(gAttributeTypes->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Index must equal the position in the table, so reordering the types means renumbering
        // them too.
        EXPECT_EQ((*gAttributeTypes)[i].Index, int(i));
        EXPECT_EQ((*gAttributeTypes)[i].Code, expected[i].first);
        EXPECT_EQ((*gAttributeTypes)[i].TypeName, expected[i].second);
    }
}
