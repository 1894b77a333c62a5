// The quick search while typing and the quick filters of the main window.
#include "TreeWindowFixture.h"
#include "support/ScriptedPrompt.h"

#include "core/Funkcjegeo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Drives the quick search through the window's own controls and compares the names listed after
// each step. Text in either box starts a timer that searches when it runs out, while Enter
// searches at once and stops it. A chosen filter, another module or the clear button empties the
// boxes, and the tests then wait longer than the timer to see that no late search changes the
// list. The mode last searched with is also read back from a global.
const QStringList kEverything{"Dukat", "Talar", "Grosz", "Denar", "Żeton", "Pan Tadeusz", "Lalka"};

// Lets the event loop run until the condition holds or the time is up.
bool waitFor(const std::function<bool()> &condition, int limitMs)
{
    // The wait runs the event loop in short slices, so timers can fire meanwhile. The condition is
    // asked once more at the end, so one that comes true during the last slice still counts.
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < limitMs)
        QTest::qWait(10);
    return condition();
}

} // namespace

class QuickSearchTest : public TreeWindowTest
{
protected:
    void startWithFilters()
    {
        // The file is in place before the catalogue is started. It names "Złote monety" first, so
        // a menu sorted by name can be told from one in file order.
        WriteTextFile(documents() + QStringLiteral("/Trovanta/Ustawienia/all.filters"),
                      "[Złote monety]\nModul=MON\nKol1=1002\nOper1=2\nWar1=złoto\n"
                      "[Lalka w książkach]\nModul=KS\nKol1=1\nOper1=5\nWar1=Lalka\n");
        startWithCatalogue();
    }

    QLineEdit *nameBox() { return control<QLineEdit>("ButtonedEditFiltrNazwa"); }
    QLineEdit *allFieldsBox() { return control<QLineEdit>("ButtonedEditFiltrOpis"); }
    QComboBox *modeBox() { return control<QComboBox>("ComboBoxWyszukajSposob"); }
    QTimer *timer() { return control<QTimer>("TimerStartFiltr"); }
};

TEST_F(QuickSearchTest, TypingRunsOneSearch400msAfterTheLastKey)
{
    startWithCatalogue();
    select({"Monety [5]"});
    modeBox()->setCurrentIndex(0);
    // The limits below rest on this value: 5% less than 400 is 380, and the waits of 600 are
    // longer than one full interval.
    ASSERT_EQ(timer()->interval(), 400);
    ASSERT_FALSE(timer()->isActive());
    // for each search, the time since the key before it
    std::vector<qint64> sinceLastKey;
    QElapsedTimer lastKey;
    QObject::connect(timer(), &QTimer::timeout, [&] { sinceLastKey.push_back(lastKey.elapsed()); });

    qint64 longestPause = 0; // between two keys, as the machine really gave it
    for (const char key : {'T', 'a', 'l'}) {
        // The first key has no key before it, and elapsed() means nothing on a clock that was
        // never started.
        if (lastKey.isValid())
            longestPause = std::max(longestPause, lastKey.elapsed());
        QTest::keyClick(nameBox(), key);
        // Started only after the key was delivered, so the measured time may come out slightly
        // shorter than the timer's own.
        lastKey.start();
        QTest::qWait(60);
    }
    // On a slow machine a search may already have run here, and then the untouched list of five
    // could not be expected.
    if (sinceLastKey.empty()) {
        // nothing searched while typing
        EXPECT_TRUE(timer()->isActive());
        EXPECT_EQ(listed().size(), 5);
    }

    // Both parts are needed: a search has run, and none is pending from a later key.
    ASSERT_TRUE(waitFor([&] { return !sinceLastKey.empty() && !timer()->isActive(); }, 3000));
    // Longer than the interval, so a second search wrongly started would be counted below.
    QTest::qWait(600);
    // keys less than 400 ms apart make one search; a busy machine that held the typing up longer
    // may have made more, each still 400 ms after a key
    if (longestPause < 380) {
        EXPECT_EQ(sinceLastKey.size(), 1u);
    }
    for (const qint64 delay : sinceLastKey)
        EXPECT_GE(delay, 380); // a coarse timer may fire up to 5% early
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(listed(), QStringList{"Talar"});
    EXPECT_EQ(gDomyslnyTypWyszukiwania, 0);

    // Enter searches at once
    nameBox()->clear();
    QTest::keyClicks(nameBox(), QStringLiteral("Gr"));
    // The two keys have just started the timer. Enter must stop it as well as search, so the list
    // is read without any waiting.
    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList{"Grosz"});
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(QuickSearchTest, EachModeMatchesAsItSays)
{
    startWithCatalogue(); // every module: "Wszystkie"
    // Mode 0 compares the start of a value, mode 1 any part of it and mode 2 the whole. "al"
    // therefore finds nothing in mode 0, "Talar" and "Lalka" in mode 1. In the second box each
    // word may match a different value: for "zło gro", "Grosz" has "złoto" in one and its name in
    // another.
    const struct {
        const char *name;
        const char *allFields;
        int mode;
        QStringList listed;
    } cases[] = {
        {"Tal", "", 0, {"Talar"}},
        {"al", "", 0, {}},
        {"al", "", 1, {"Talar", "Lalka"}},
        {"talar", "", 2, {"Talar"}}, // whole value, ASCII letters in any case
        {"Tal", "", 2, {}},
        {"", "Duk", 0, {"Dukat"}},
        {"", "uka", 0, {}}, // mode 0 matches from the start of a value
        {"", "zło gro", 1, {"Grosz"}}, // every word must match
        {"", "złoto", 2, {"Dukat", "Grosz"}},
        {"", "Pan Tadeusz", 2, {}}, // two words, neither a whole value
        {"", "\"Pan Tadeusz\"", 2, {"Pan Tadeusz"}},
        {"", "  epopeja\t", 0, {"Pan Tadeusz"}}, // control characters are blanks
        {"", "\"\"", 0, kEverything},  // an empty word changes nothing
        {"", "\"\"", 2, kEverything},
        {"Ta", "duży", 1, {"Talar"}}, // both boxes narrow together
        {"", "", 1, kEverything},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.allFields + " / mode " + std::to_string(c.mode));
        // The boxes still hold the previous row's text here, so a search started by the new mode
        // is of no interest. Both boxes are then overwritten, and only the list after Enter is
        // compared.
        modeBox()->setCurrentIndex(c.mode);
        nameBox()->setText(QString::fromUtf8(c.name));
        allFieldsBox()->setText(QString::fromUtf8(c.allFields));
        // Enter is pressed in the second box for every row, so it must take the text of the first
        // one too.
        QTest::keyClick(allFieldsBox(), Qt::Key_Return);
        EXPECT_EQ(listed(), c.listed);
        EXPECT_EQ(gDomyslnyTypWyszukiwania, c.mode);
        EXPECT_FALSE(timer()->isActive());
    }
}

TEST_F(QuickSearchTest, ChangingTheModeSearchesAgain)
{
    startWithCatalogue();
    modeBox()->setCurrentIndex(0);
    nameBox()->setText(QStringLiteral("al"));
    QTest::keyClick(nameBox(), Qt::Key_Return);
    ASSERT_TRUE(listed().isEmpty());
    // Moves the mode from 0 to 1 by keyboard. The text "al" stays, and the list must change
    // without Enter and without waiting for the timer.
    QTest::keyClick(modeBox(), Qt::Key_Down);
    EXPECT_EQ(modeBox()->currentIndex(), 1);
    EXPECT_EQ(listed(), (QStringList{"Talar", "Lalka"}));
    EXPECT_EQ(gDomyslnyTypWyszukiwania, 1);
}

TEST_F(QuickSearchTest, QuickFilterOfAnotherModuleSurvivesTheEmptiedBoxes)
{
    startWithFilters();
    // Coins are shown first, so the book filter has to switch the module before it can list
    // anything.
    select({"Monety [5]"});
    auto *menu = control<QMenu>("PopupMenuFiltry");
    EXPECT_EQ(control<QToolButton>("AdvToolButton1")->menu(), menu);
    EXPECT_EQ(menuTexts(menu), (QStringList{"Lalka w książkach", "Złote monety", "-", "Edytuj filtry..."}));

    // a search is still waiting when the filter is chosen
    nameBox()->setText(QStringLiteral("Tal"));
    // setText() alone starts the timer, with no key pressed.
    ASSERT_TRUE(timer()->isActive());
    menuItem(menu, QStringLiteral("Lalka w książkach"))->trigger();
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("KS"));
    EXPECT_EQ(listed(), QStringList{"Lalka"});
    EXPECT_TRUE(nameBox()->text().isEmpty());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(gCatalogue->Objects->Filter.Name, QStringLiteral("Lalka w książkach"));
    EXPECT_TRUE(gCatalogue->Objects->Filter.Active);
    // Outlasts the timer: a search left waiting would run with empty boxes and replace the
    // filter's single book.
    QTest::qWait(600);
    EXPECT_EQ(listed(), QStringList{"Lalka"});

    // the same with a search that already ran
    nameBox()->setText(QStringLiteral("Pan"));
    QTest::keyClick(nameBox(), Qt::Key_Return);
    ASSERT_EQ(listed(), QStringList{"Pan Tadeusz"});
    menuItem(menu, QStringLiteral("Złote monety"))->trigger();
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MON"));
    // This time the box held text already searched for. Emptying it must not bring a search that
    // widens the two coins to all five.
    QTest::qWait(600);
    EXPECT_EQ(listed(), (QStringList{"Dukat", "Grosz"}));

    // typing afterwards replaces the filter's result
    nameBox()->setText(QStringLiteral("Tal"));
    QTest::keyClick(nameBox(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList{"Talar"});

    // an item whose filter is gone does nothing
    QAction stale;
    stale.setData(99);
    FormSlownikDrzew->WykonajSzybkiFiltr(&stale);
    EXPECT_EQ(listed(), QStringList{"Talar"});
}

TEST_F(QuickSearchTest, FilterFromTheDialogAppliesOnlyWhenActive)
{
    startWithCatalogue();
    select({"Monety [5]"});
    // Active is not set for the first call, and the initial value counts as not active.
    KWFiltr filter;
    filter.Name = QStringLiteral("książki z opisem");
    filter.Modul = QStringLiteral("KS");
    filter.Kol1 = FixedAttr::Opis;
    filter.Oper1 = FilterOper::NotEmpty;
    FormSlownikDrzew->ApplySearchFilter(filter);
    EXPECT_EQ(gCatalogue->Objects->Filter.Name, filter.Name); // copied all the same
    // Neither the module nor the list may follow the copied filter: still coins, still all five.
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MON"));
    EXPECT_EQ(listed().size(), 5);

    filter.Active = true;
    FormSlownikDrzew->ApplySearchFilter(filter);
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("KS"));
    // Of the two books only this one has a description, so the result shows that the condition was
    // applied and not just the module.
    EXPECT_EQ(listed(), QStringList{"Pan Tadeusz"});
}

TEST_F(QuickSearchTest, ASearchTypedInOneModuleDoesNotNarrowItWhenShownAgain)
{
    startWithCatalogue();
    select({"Monety [5]"});
    nameBox()->setText(QStringLiteral("Tal"));
    QTest::keyClick(nameBox(), Qt::Key_Return);
    ASSERT_EQ(listed(), QStringList{"Talar"});

    // through the module menu, which keeps the visibility as it is
    FormSlownikDrzew->ShowModuleMenu(false);
    auto *menu = control<QMenu>("PopupMenuTypyObiektow");
    menu->hide();
    menuItem(menu, QStringLiteral("Książki [2]"))->trigger();
    // Changing the module has to empty the box and stop the timer, or "Tal" would go on narrowing
    // the next module.
    EXPECT_TRUE(nameBox()->text().isEmpty());
    EXPECT_FALSE(timer()->isActive());
    FormSlownikDrzew->ShowModuleMenu(false);
    menu->hide();
    menuItem(menu, QStringLiteral("Monety [5]"))->trigger();
    // Five coins and not just "Talar": the earlier search is forgotten when its module comes back.
    EXPECT_EQ(listed().size(), 5);
}

TEST_F(QuickSearchTest, ClearingListsTheModuleWholeAndLeavesTheTreeOnIt)
{
    startWithCatalogue();
    select({"Monety [5]", "Kraj"});
    select({"Monety [5]", "Kraj", "a (2)"});
    allFieldsBox()->setText(QStringLiteral("duży"));
    QTest::keyClick(allFieldsBox(), Qt::Key_Return);
    ASSERT_EQ(listed(), QStringList{"Talar"});

    // The tree stands on a branch below "Kraj" at this point. Clearing must move it up to the
    // module's node, since the list no longer matches that branch.
    QTest::mouseClick(control<QToolButton>("SpeedButtonUsunFiltr"), Qt::LeftButton);
    EXPECT_EQ(listed().size(), 5);
    EXPECT_TRUE(allFieldsBox()->text().isEmpty());
    EXPECT_EQ(tree()->currentItem(), node({"Monety [5]"}));
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MON"));
    // the search the emptied box started finds both boxes empty
    ASSERT_TRUE(waitFor([&] { return !timer()->isActive(); }, 3000));
    // The late search with nothing to look for must leave the whole module listed.
    EXPECT_EQ(listed().size(), 5);
}

TEST_F(QuickSearchTest, HiddenAttributeRowFollowsTheShownModule)
{
    startWithCatalogue();
    select({"Monety [5]"});
    // isHidden() is true only for a widget hidden itself; isVisible() would also be false when
    // just a parent is not shown.
    EXPECT_TRUE(control<QWidget>("PanelFiltr")->isHidden());
    EXPECT_EQ(control<QLabel>("LabelFiltr1")->text(), QStringLiteral("Nazwa"));
    EXPECT_EQ(control<QLabel>("LabelFiltr2")->text(), QStringLiteral("Opis"));
    auto *names = control<QComboBox>("ComboBoxFiltr1");
    EXPECT_EQ(names->property("Tag").toInt(), FixedAttr::Nazwa);
    EXPECT_EQ(control<QComboBox>("ComboBoxFiltr2")->property("Tag").toInt(), FixedAttr::Opis);
    // Only the combo box is passed, with the attribute's number in its "Tag" property checked
    // above.
    FormSlownikDrzew->FillFilterValues(names);
    QStringList values;
    for (int i = 0; i < names->count(); ++i)
        values.append(names->itemText(i));
    // Makes the check independent of the order the values were filled in. This sort goes by
    // character code, which puts "Ż" after "T".
    values.sort();
    EXPECT_EQ(values, (QStringList{"Denar", "Dukat", "Grosz", "Talar", "Żeton"}));
}

TEST_F(QuickSearchTest, SavedFiltersThatCannotBeWrittenStayInTheMenu)
{
    startWithFilters();
    KWFiltr added;
    added.Name = QStringLiteral("Nowy");
    added.Modul = QStringLiteral("ALL");
    ASSERT_TRUE(gFilters->Add(added));

    // a folder where the file should be: the write fails
    const QString file = gDataSettingsFolder + QStringLiteral("all.filters");
    ASSERT_TRUE(QFile::remove(file));
    // A folder under the file's own name blocks the write without relying on permissions.
    ASSERT_TRUE(QDir().mkpath(file));
    {
        ScriptedPrompt prompt;
        FormSlownikDrzew->RefreshFilterMenus();
        EXPECT_EQ(prompt.shown().size(), 1);
        // The new filter is already offered although it was not saved, but it stands last; the
        // sorted order appears only after the save that succeeds below.
        EXPECT_EQ(menuTexts(control<QMenu>("PopupMenuFiltry")),
                  (QStringList{"Lalka w książkach", "Złote monety", "Nowy", "-", "Edytuj filtry..."}));
    }

    ASSERT_TRUE(QDir(file).removeRecursively());
    // Set by hand so that the next refresh tries to save again, whatever the failed attempt left
    // in the flag.
    gFilters->Changed = true;
    FormSlownikDrzew->RefreshFilterMenus();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(menuTexts(control<QMenu>("PopupMenuFiltry")),
              (QStringList{"Lalka w książkach", "Nowy", "Złote monety", "-", "Edytuj filtry..."}));
}
