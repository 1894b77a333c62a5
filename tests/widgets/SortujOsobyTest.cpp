/*
 * Drives the shared sort dialog through its combo boxes and checks both ways of its traffic:
 * SetSort turns a TSortSpec into shown texts and enabled states, GetSort writes the combos back
 * into a spec. The helpers find combos by object name and reduce one level to a comparable value,
 * so a test can state a whole level at once. The key lists depend on gCatalogue->CurrentModuleCode
 * and are refilled by SetSort, so a change of the module code has to come before the SetSort that
 * should show it.
 */
#include "support/ModalScript.h"
#include "support/SharedDialogsFixture.h"
#include "support/TestModule.h"

#include "widgets/USortujOsoby.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace {

QComboBox *combo(const QString &name)
{
    // The name must be that of an existing combo: EXPECT_NE only records the failure, and null
    // still goes back to the caller.
    auto *found = FormSortujOsoby->findChild<QComboBox *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// What one level shows: the key's text, the direction's text, whether it can be changed.
struct LevelLook {
    QString key;
    QString direction;
    bool enabled;
    bool operator==(const LevelLook &) const = default;
};

// gtest picks this up for failed comparisons, which then print as "Kraj / Malejąco on" rather than
// as raw bytes.
std::ostream &operator<<(std::ostream &os, const LevelLook &l)
{
    return os << l.key.toStdString() << " / " << l.direction.toStdString() << (l.enabled ? " on" : " off");
}

// The widget names are built from the level number: 2 gives ComboBoxS2 for the key and ComboBoxS2T
// for its direction.
LevelLook level(int n)
{
    QComboBox *key = combo(QStringLiteral("ComboBoxS%1").arg(n));
    QComboBox *direction = combo(QStringLiteral("ComboBoxS%1T").arg(n));
    // Both combos of a level open and close together, so the single flag returned below, taken
    // from the key, speaks for both.
    EXPECT_EQ(key->isEnabled(), direction->isEnabled()) << "level " << n;
    return {key->currentText(), direction->currentText(), key->isEnabled()};
}

const QString kNone = QStringLiteral("- niezdefiniowane -");
const QString kUp = QStringLiteral("Rosnąco");
const QString kDown = QStringLiteral("Malejąco");

// Key and direction for each of three levels: -1 is no key, direction 0 is ascending and 1
// descending. Enabled keeps TSortSpec's default, which is why the expected specs without a first
// key switch it off by hand.
TSortSpec sortSpec(int k1, int d1, int k2, int d2, int k3, int d3)
{
    TSortSpec s;
    s.Kol1 = k1, s.Kol1K = d1, s.Kol2 = k2, s.Kol2K = d2, s.Kol3 = k3, s.Kol3K = d3;
    return s;
}

// Enabled counts as well as the six numbers: a spec that lost its first key must also read as
// switched off.
bool sameSortKeys(const TSortSpec &a, const TSortSpec &b)
{
    return a.Enabled == b.Enabled && a.Kol1 == b.Kol1 && a.Kol1K == b.Kol1K && a.Kol2 == b.Kol2 &&
           a.Kol2K == b.Kol2K && a.Kol3 == b.Kol3 && a.Kol3K == b.Kol3K;
}

// Enabled comes first, then key/direction pairs, so a spec without keys and with descending
// directions prints as "0 -1/1 -1/1 -1/1".
std::string describe(const TSortSpec &s)
{
    return QStringLiteral("%1 %2/%3 %4/%5 %6/%7")
        .arg(s.Enabled)
        .arg(s.Kol1)
        .arg(s.Kol1K)
        .arg(s.Kol2)
        .arg(s.Kol2K)
        .arg(s.Kol3)
        .arg(s.Kol3K)
        .toStdString();
}

} // namespace

class SortujOsobyTest : public SharedDialogsTest
{
protected:
    // The keys named below, such as Kraj and Metal, belong to the test module, which joins the
    // catalogue once the base fixture is ready.
    void SetUp() override
    {
        SharedDialogsTest::SetUp();
        TestModule::AddToCatalogue();
    }
};

TEST_F(SortujOsobyTest, SetSortShowsTheOrderAndGetSortReadsItBack)
{
    using namespace TestModule;
    struct Case {
        const char *what;
        TSortSpec given;
        LevelLook l1, l2, l3;
        TSortSpec read; // GetSort into a sortSpec that held 'given'
    };
    // A level is enabled when the level before it shows a key. In "one key" the second level is
    // therefore open but empty, and the third is closed. An empty level given as -1 shows Rosnąco
    // whatever its direction, while an unknown key on an open level shows none but keeps its
    // direction: 5555 with 1 appears as no key, Malejąco.
    const std::vector<Case> cases = {
        {"three keys", sortSpec(Kraj, 1, 1, 0, 2, 1), {"Kraj", kDown, true}, {"Nazwa", kUp, true}, {"ID", kDown, true},
         sortSpec(Kraj, 1, 1, 0, 2, 1)},
        {"one key", sortSpec(Metal, 0, -1, 1, -1, 1), {"[Stop] Metal", kUp, true}, {kNone, kUp, true}, {kNone, kUp, false},
         sortSpec(Metal, 0, -1, 1, -1, 1)},
        // no first key: the other two are neither shown nor stored, their directions kept
        {"no first key", sortSpec(-1, 1, 1, 1, 2, 1), {kNone, kUp, true}, {kNone, kUp, false}, {kNone, kUp, false},
         [] { TSortSpec s = sortSpec(-1, 1, -1, 1, -1, 1); s.Enabled = false; return s; }()},
        // a key the module does not have reads as no key
        {"unknown first key", sortSpec(5555, 0, 1, 0, -1, 0), {kNone, kUp, true}, {kNone, kUp, false}, {kNone, kUp, false},
         [] { TSortSpec s = sortSpec(-1, 0, -1, 0, -1, 0); s.Enabled = false; return s; }()},
        {"unknown second key", sortSpec(1, 0, 5555, 1, 2, 1), {"Nazwa", kUp, true}, {kNone, kDown, true}, {kNone, kUp, false},
         sortSpec(1, 0, -1, 1, -1, 1)},
    };
    for (const Case &c : cases) {
        // The cases share one dialog, so each SetSort must also replace what the case before left
        // in the combos.
        FormSortujOsoby->SetSort(c.given);
        EXPECT_EQ(level(1), c.l1) << c.what;
        EXPECT_EQ(level(2), c.l2) << c.what;
        EXPECT_EQ(level(3), c.l3) << c.what;
        // GetSort leaves the direction of an empty level as it finds it, so the target starts as a
        // copy of the given spec. In "one key" the second level shows Rosnąco, yet its stored
        // direction 1 comes back as 1.
        TSortSpec read = c.given;
        FormSortujOsoby->GetSort(read);
        EXPECT_TRUE(sameSortKeys(read, c.read)) << c.what << ": " << describe(read);
    }
}

TEST_F(SortujOsobyTest, KeyListsHoldTheCurrentModulesAttributes)
{
    FormSortujOsoby->SetSort(TSortSpec{});
    QComboBox *key = combo("ComboBoxS2");
    // Entry 0 is the empty choice, so 16 entries stand for 15 attributes.
    ASSERT_EQ(key->count(), 16);
    EXPECT_EQ(key->itemText(0), kNone);
    EXPECT_EQ(key->itemText(12), QStringLiteral("Kraj"));
    // The attribute's number travels as item data; the position in the list is not the key.
    EXPECT_EQ(key->itemData(12).toInt(), TestModule::Kraj);
    EXPECT_EQ(key->maxVisibleItems(), 25);

    // "ALL" lists the pseudo-module's attributes, built-in groups included
    gCatalogue->CurrentModuleCode = QStringLiteral("ALL");
    FormSortujOsoby->SetSort(sortSpec(21, 1, -1, 0, -1, 0));
    EXPECT_EQ(level(1), (LevelLook{QStringLiteral("[Wycena] Cena"), kDown, true}));
    // Kraj belongs to the test module alone, so finding it here would mean that the old list was
    // kept.
    EXPECT_EQ(combo("ComboBoxS1")->findText("Kraj"), -1);

    // refilled, not appended to, on every call
    FormSortujOsoby->SetSort(sortSpec(21, 1, -1, 0, -1, 0));
    EXPECT_EQ(combo("ComboBoxS1")->findText(kNone, Qt::MatchExactly), 0);
    // The count is what reveals appended entries, since findText stops at the first match. The
    // extra 1 is the empty choice.
    EXPECT_EQ(combo("ComboBoxS1")->count(), 1 + gCatalogue->FindModule("ALL")->AttrCount());
}

TEST_F(SortujOsobyTest, LevelsOpenOneAfterAnotherAndCloseBehind)
{
    FormSortujOsoby->SetSort(TSortSpec{});
    EXPECT_FALSE(level(2).enabled);
    EXPECT_FALSE(level(3).enabled);

    // Changing the index fires the same change signals as a user's pick; any entry but 0 counts as
    // a key.
    combo("ComboBoxS1")->setCurrentIndex(2);
    EXPECT_TRUE(level(2).enabled);
    EXPECT_FALSE(level(3).enabled);
    combo("ComboBoxS2")->setCurrentIndex(3);
    combo("ComboBoxS2T")->setCurrentIndex(1);
    EXPECT_TRUE(level(3).enabled);
    // The third level gets both a key and Malejąco, so that its later return to no key and Rosnąco
    // shows up in both combos.
    combo("ComboBoxS3")->setCurrentIndex(4);
    combo("ComboBoxS3T")->setCurrentIndex(1);

    // taking away the second key closes the third
    combo("ComboBoxS2")->setCurrentIndex(0);
    // The second level is still open under the first key and keeps its direction; only the closed
    // third level is reset.
    EXPECT_EQ(level(2), (LevelLook{kNone, kDown, true}));
    EXPECT_EQ(level(3), (LevelLook{kNone, kUp, false}));

    // taking away the first closes both and resets their directions
    combo("ComboBoxS2")->setCurrentIndex(3);
    // The second key has just been put back, so removing the first one has an open, descending
    // level to close and reset.
    combo("ComboBoxS1")->setCurrentIndex(0);
    EXPECT_EQ(level(2), (LevelLook{kNone, kUp, false}));
    EXPECT_EQ(level(3), (LevelLook{kNone, kUp, false}));
}

TEST_F(SortujOsobyTest, ResetujClearsWithoutApplyingAndZastosujAppliesAndStaysOpen)
{
    int applied = 0;
    TSortSpec seenAtApply;
    // The spec is read inside the callback, while the keys are still set; the script presses
    // Resetuj afterwards, and that would leave nothing to compare.
    FormSortujOsoby->OnZastosuj = [&] {
        ++applied;
        FormSortujOsoby->GetSort(seenAtApply);
    };
    FormSortujOsoby->SetSort(sortSpec(1, 1, 2, 1, 3, 1));

    bool openAfterApply = false;
    LevelLook afterReset1, afterReset2, afterReset3;
    // exec() blocks until the dialog closes, so the clicks are prepared beforehand and end with
    // the one on ButtonZamknij.
    ModalScript script([&](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZastosuj"), Qt::LeftButton);
        openAfterApply = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonResetuj"), Qt::LeftButton);
        afterReset1 = level(1);
        afterReset2 = level(2);
        afterReset3 = level(3);
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZamknij"), Qt::LeftButton);
    });
    FormSortujOsoby->exec();
    EXPECT_TRUE(script.ran());
    // Exactly one call: neither Resetuj nor Zamknij may apply the order.
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(openAfterApply);
    EXPECT_TRUE(sameSortKeys(seenAtApply, sortSpec(1, 1, 2, 1, 3, 1))) << describe(seenAtApply);
    // The first level stays enabled when empty, as it is where a new order begins.
    EXPECT_EQ(afterReset1, (LevelLook{kNone, kUp, true}));
    EXPECT_EQ(afterReset2, (LevelLook{kNone, kUp, false}));
    EXPECT_EQ(afterReset3, (LevelLook{kNone, kUp, false}));
}

TEST_F(SortujOsobyTest, FormLooksAsTheProgramExpects)
{
    EXPECT_EQ(FormSortujOsoby->windowTitle(), QStringLiteral("Sortowanie danych"));
    EXPECT_TRUE(FormSortujOsoby->windowFlags() & Qt::WindowStaysOnTopHint);
    // the catalogue takes its direction names from here
    ASSERT_EQ(FormSortujOsoby->ComboBoxS1T()->count(), 2);
    // The positions double as the direction numbers of TSortSpec, 0 ascending and 1 descending, so
    // their order matters as much as their texts.
    EXPECT_EQ(FormSortujOsoby->ComboBoxS1T()->itemText(0), kUp);
    EXPECT_EQ(FormSortujOsoby->ComboBoxS1T()->itemText(1), kDown);

    auto *transparent = FormSortujOsoby->findChild<QCheckBox *>("CheckBoxPrzezroczyste");
    ASSERT_NE(transparent, nullptr);
    // isHidden tells that the box itself was hidden; isVisible would be false for any child of a
    // dialog not on screen.
    EXPECT_TRUE(transparent->isHidden());
    transparent->setChecked(true);
    // About 0.502. The tolerance spans more than two steps of 1/255, so an opacity rounded to a
    // byte still passes.
    EXPECT_NEAR(FormSortujOsoby->windowOpacity(), 128 / 255.0, 0.01);
    transparent->setChecked(false);
    EXPECT_DOUBLE_EQ(FormSortujOsoby->windowOpacity(), 1.0);
}

TEST_F(SortujOsobyTest, UnknownCurrentModuleOffersNoKeys)
{
    gCatalogue->CurrentModuleCode = QStringLiteral("XYZ");
    // Key 1 would be valid in the test module, but here the list holds only the empty choice, so
    // it reads back as -1.
    FormSortujOsoby->SetSort(sortSpec(1, 0, -1, 0, -1, 0));
    EXPECT_EQ(combo("ComboBoxS1")->count(), 1);
    TSortSpec read;
    FormSortujOsoby->GetSort(read);
    EXPECT_EQ(read.Kol1, -1);
    EXPECT_FALSE(read.Enabled);
}
