/*
 * Checks which attributes FillAttributeCombo lists, in what order, and which index it returns.
 * Both kinds of widget are read back into Entry lists, so one set of expectations serves the combo
 * box and the list widget. The attributes come from the module that TestModule adds to the
 * catalogue, which the fixture makes anew for each test.
 */
#include "support/SharedDialogsFixture.h"
#include "support/TestModule.h"

#include "widgets/FillAttributeCombo.h"

#include <QComboBox>
#include <QListWidget>

namespace {

// The defaulted comparison covers text and id, so whole lists can be compared with one EXPECT_EQ.
struct Entry {
    QString text;
    int id;
    bool operator==(const Entry &) const = default;
};

std::vector<Entry> entriesOf(const QComboBox &combo)
{
    std::vector<Entry> entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.push_back({combo.itemText(i), combo.itemData(i).toInt()});
    return entries;
}

// Reads Qt::UserRole, the role itemData() uses by default for a combo box, so both overloads look
// at the same data.
std::vector<Entry> entriesOf(const QListWidget &list)
{
    std::vector<Entry> entries;
    for (int i = 0; i < list.count(); ++i)
        entries.push_back({list.item(i)->text(), list.item(i)->data(Qt::UserRole).toInt()});
    return entries;
}

std::vector<int> idsOf(const std::vector<Entry> &entries)
{
    std::vector<int> ids;
    for (const Entry &e : entries)
        ids.push_back(e.id);
    return ids;
}

// Ids of the default attributes in the order they are listed, which is not numeric: 2 stands
// before 1, and 5 and 9 do not occur.
const std::vector<int> kDefaults = {2, 1, 3, 4, 6, 7, 8, 10, 11, 12, 13};

std::vector<int> concat(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

using FillAttributeComboTest = SharedDialogsTest;

TEST_F(FillAttributeComboTest, SwitchesChooseTheEntriesAndTheResult)
{
    using namespace TestModule;
    KWModulItem *module = AddToCatalogue();
    // The user's attributes follow the defaults in the order they were added to the module.
    const std::vector<int> all = concat(kDefaults, {Kraj, Metal, Opis, Tytul});
    struct Case {
        const char *what;
        bool listAll, addPrompt;
        int excludedId, findId;
        bool onlyComponents;
        int expectedResult;
        std::vector<int> expectedIds;
    };
    // The expected result is the index of findId. With the prompt at 0, the eleven defaults take 1
    // to 11 and Kraj 12, so Metal gives 13. An id that is not listed gives 0 with the prompt and
    // -1 without it. An excludedId of -1 leaves nothing out, not even the prompt, whose own id is
    // -1.
    const std::vector<Case> cases = {
        {"prompt, id found", true, true, -1, Metal, false, 13, concat({-1}, all)},
        {"prompt, id nowhere", true, true, -1, 9999, false, 0, concat({-1}, all)},
        {"no prompt, id nowhere", true, false, -1, 9999, false, -1, all},
        {"no prompt, id found", true, false, -1, 2, false, 0, all},
        {"built-in only", false, false, -1, Kraj, false, -1, kDefaults},
        {"excluded id", true, false, 1, 1, false, -1, concat({2, 3, 4, 6, 7, 8, 10, 11, 12, 13}, {Kraj, Metal, Opis, Tytul})},
        // Tytuł is made of Opis pełny: Opis pełny may not take Tytuł (a cycle) nor itself
        {"components of Opis pełny", true, false, Opis, Kraj, true, 11, concat(kDefaults, {Kraj, Metal})},
        // Kraj is already inside Tytuł through Opis pełny, so only a direct component stays
        {"components of Tytuł", true, false, Tytul, Opis, true, 12, concat(kDefaults, {Metal, Opis})},
    };
    for (const Case &c : cases) {
        QComboBox combo;
        QListWidget list;
        // The stale item must vanish, as the calls below ask for clearing; if it stayed, its id of
        // 0 would break the id comparison.
        combo.addItem("stare");
        list.addItem("stare");
        const int comboResult = FillAttributeCombo(module, &combo, true, c.listAll, c.addPrompt, c.excludedId,
                                                   c.findId, c.onlyComponents);
        const int listResult = FillAttributeCombo(module, &list, true, c.listAll, c.addPrompt, c.excludedId,
                                                  c.findId, c.onlyComponents);
        EXPECT_EQ(comboResult, c.expectedResult) << c.what;
        EXPECT_EQ(listResult, c.expectedResult) << c.what;
        EXPECT_EQ(idsOf(entriesOf(combo)), c.expectedIds) << c.what;
        EXPECT_EQ(entriesOf(list), entriesOf(combo)) << c.what;
    }
}

TEST_F(FillAttributeComboTest, TextsAreDisplayNamesAndThePromptComesFirst)
{
    KWModulItem *module = TestModule::AddToCatalogue();
    QComboBox combo;
    FillAttributeCombo(module, &combo, true, true, true, -1, -1, false);
    const std::vector<Entry> entries = entriesOf(combo);
    // One prompt, eleven defaults and four attributes of the user.
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0], (Entry{QStringLiteral("Wybierz atrybut ->"), -1}));
    EXPECT_EQ(entries[1], (Entry{QStringLiteral("ID"), 2}));
    EXPECT_EQ(entries[4], (Entry{QStringLiteral("Słowa kluczowe"), 4}));
    EXPECT_EQ(entries[13], (Entry{QStringLiteral("[Stop] Metal"), TestModule::Metal}));
}

TEST_F(FillAttributeComboTest, WithoutClearingIndexesCountEarlierItems)
{
    KWModulItem *module = TestModule::AddToCatalogue();
    QComboBox combo;
    combo.addItem(QStringLiteral("- niezdefiniowane -"), -1);
    // The earlier item holds index 0, so id 2 lands at 1 and the wanted id 1 at 2.
    EXPECT_EQ(FillAttributeCombo(module, &combo, false, true, false, -1, 1, false), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("- niezdefiniowane -"));
    // the prompt's result stays 0 even when it is not the first item
    EXPECT_EQ(FillAttributeCombo(module, &combo, false, true, true, -1, 9999, false), 0);
}

// The second call finds the prompt of the first one in the list, so its count of 0 shows that
// clearing happens without a module too.
TEST_F(FillAttributeComboTest, NoModuleGivesOnlyThePrompt)
{
    QListWidget list;
    EXPECT_EQ(FillAttributeCombo(nullptr, &list, true, true, true, -1, 1, false), 0);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(FillAttributeCombo(nullptr, &list, true, true, false, -1, 1, false), -1);
    EXPECT_EQ(list.count(), 0);
}
