// The filter dialog "Wyszukiwanie" over the two-module catalogue of the tree tests: the enabling
// of its rows, what it reads into a filter, the saved filters it shows, saves and deletes, and
// "Zastosuj" on the main list while the dialog stays open.
#include "TreeWindowFixture.h"
#include "support/ScriptedPrompt.h"

#include "core/Filtry.h"
#include "platform/IniFile.h"
#include "shell/USzukajOsoby.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the dialog through its real widgets, looked up by object name under the global
// FormSzukajOsoby. Every test calls openDialog first, because these helpers dereference that form.
// Criteria set in the rows go one of two ways: through ReadFilter into a KWFiltr, or through
// saveAs into the filters file, which readBack loads again from disk. Rows depend on the ones
// above, so the tests fill them from the top down. prompt_ gathers the messages shown meanwhile,
// and several tests end by expecting none.
QComboBox *combo(const QString &name)
{
    auto *found = FormSzukajOsoby->findChild<QComboBox *>(name);
    // EXPECT and not ASSERT, since a function that returns a value cannot use gtest's fatal
    // macros. A wrong name is therefore reported here while null still goes back to the caller.
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}
QComboBox *pole(int k) { return combo(QStringLiteral("ComboBoxPole%1").arg(k)); }
QComboBox *war(int k) { return combo(QStringLiteral("ComboBoxWar%1").arg(k)); }
QLineEdit *edit(int k) { return FormSzukajOsoby->findChild<QLineEdit *>(QStringLiteral("EditWar%1").arg(k)); }
QPushButton *button(const char *name) { return FormSzukajOsoby->findChild<QPushButton *>(QLatin1String(name)); }

// The entry of the attribute in an attribute combo.
int attrEntry(int k, int attrId)
{
    // Found by the item's data and not by its position, so a test does not depend on the order of
    // the attributes. An id the combo lacks gives -1, which chooses nothing; the prompt is entry
    // 0.
    return pole(k)->findData(attrId);
}

// Rows 1 to 4 as "P" (attribute combo enabled) or "-", then "w" when its operator and value are
// enabled: "Pw Pw P- --".
QString enabling()
{
    // "w" needs both the operator and the value box, so a row with just one of them enabled also
    // reads "-". The prompt leaves a row at "P-"; a row still closed to the user reads "--".
    QStringList rows;
    for (int k = 1; k <= 4; ++k)
        rows.append(QString(pole(k)->isEnabled() ? u'P' : u'-') + (war(k)->isEnabled() && edit(k)->isEnabled() ? u'w' : u'-'));
    return rows.join(u' ');
}

} // namespace

class FilterDialogTest : public TreeWindowTest
{
protected:
    QString filtersFile() const { return documents() + QStringLiteral("/Trovanta/Ustawienia/all.filters"); }

    // The program started, the dialog prepared and shown as "Wyszukaj ..." does.
    void openDialog(const QByteArray &filters = QByteArray())
    {
        // Written before the program starts, so a test's saved filters are in place by the time
        // anything can read them. The default empty array writes nothing.
        if (!filters.isEmpty())
            WriteTextFile(filtersFile(), filters);
        // A fatal failure in a called function ends only that function. The macro ends openDialog
        // as well, and the tests wrap openDialog the same way, so that none goes on without a
        // form.
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue());
        ASSERT_NE(FormSzukajOsoby, nullptr);
        FormSlownikDrzew->BitBtnWyszukajOsobyClick();
        ASSERT_TRUE(FormSzukajOsoby->isVisible());
    }

    static void chooseModule(const QString &code)
    {
        // The entries follow the catalogue's module order, so the module's index serves for the
        // combo too. Choosing the module already shown changes no index, so Qt sends no change
        // signal and the rows are not cleared by it.
        combo(QStringLiteral("ComboBoxTypyObiektow"))->setCurrentIndex(gCatalogue->IndexOfModule(code));
    }
    static void chooseSaved(const QString &name)
    {
        QComboBox *list = combo(QStringLiteral("AdvComboBoxListaFiltrow"));
        list->showPopup(); // the names are listed when it drops down
        list->hidePopup();
        // findText matches the whole name and its letter case. A name not listed gives -1, which
        // leaves no filter chosen.
        list->setCurrentIndex(list->findText(name));
    }
    static void saveAs(const QString &name)
    {
        combo(QStringLiteral("AdvComboBoxZapisz"))->setEditText(name);
        button("Button1")->click();
    }

    // Saved filters as the program reads them back from the file.
    KWFiltry readBack() const
    {
        // A fresh object loaded from the path, so the expectations see what reached the disk and
        // not what gFilters holds in memory. The file name has to be set before Load.
        KWFiltry filters;
        filters.SetFileName(filtersFile());
        filters.Load();
        return filters;
    }

    ScriptedPrompt prompt_;
};

TEST_F(FilterDialogTest, RowsAreEnabledOneAfterAnotherAndClearedWhenTheRowAboveIsEmptied)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    chooseModule(QStringLiteral("MON"));
    // The steps build on each other: each expected string holds only after the steps before it, so
    // they cannot be reordered or run alone. Row 0 touches nothing and only checks the opening
    // state.
    const struct {
        const char *step;
        int row;
        int attrId; // -1: the prompt
        const char *expected;
    } steps[] = {
        {"at the start only row 1 can be chosen", 0, 0, "P- -- -- --"},
        {"row 1 chosen enables row 2", 1, 1002, "Pw P- -- --"},
        {"row 2 chosen enables row 3", 2, 1001, "Pw Pw P- --"},
        {"row 3 chosen enables row 4", 3, FixedAttr::Nazwa, "Pw Pw Pw P-"},
        {"row 2 back to the prompt disables 3 and 4", 2, -1, "Pw P- -- --"},
        {"row 2 again", 2, 1001, "Pw Pw P- --"},
        {"row 1 back to the prompt disables 2 to 4", 1, -1, "P- -- -- --"},
    };
    for (const auto &step : steps) {
        if (step.row > 0) {
            // Rows below the first get a value, so that the clearing checked at the end has
            // something to remove.
            if (step.row > 1)
                edit(step.row)->setText(QStringLiteral("x"));
            // Any operator but entry 0 would do: 0 is what a cleared row goes back to, so a row
            // left at 3 shows that it was not cleared.
            war(step.row)->setCurrentIndex(3);
            // -1 in the table stands for the prompt, which is entry 0 of the combo; other ids are
            // looked up. Emptying row 2 is thus setCurrentIndex(0), and "Pw Pw Pw P-" becomes "Pw
            // P- -- --".
            pole(step.row)->setCurrentIndex(step.attrId == -1 ? 0 : attrEntry(step.row, step.attrId));
        }
        EXPECT_EQ(enabling(), QString::fromLatin1(step.expected)) << step.step;
    }
    // the disabled rows were cleared: prompt, ">" and no value
    for (int k = 2; k <= 4; ++k) {
        // Row 3 got operator 3 and "x" and lost them when row 2 was emptied; row 2 lost its own
        // when row 1 was. Row 4 was enabled for a while but never filled.
        EXPECT_EQ(pole(k)->currentIndex(), 0) << k;
        EXPECT_EQ(war(k)->currentIndex(), 0) << k;
        EXPECT_TRUE(edit(k)->text().isEmpty()) << k;
    }
}

TEST_F(FilterDialogTest, EmptyAndNotEmptyHideTheValueWhichIsStillRead)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    chooseModule(QStringLiteral("MON"));
    pole(1)->setCurrentIndex(attrEntry(1, 1002));
    edit(1)->setText(QStringLiteral("złoto"));
    // Hidden and shown cases alternate at first, so the box has to come back after Empty and again
    // after NotEmpty, not just disappear once.
    const struct {
        int oper;
        bool shown;
    } cases[] = {{FilterOper::Empty, false}, {FilterOper::Contains, true}, {FilterOper::NotEmpty, false},
                 {FilterOper::NotContains, true}, {FilterOper::Equal, true}};
    for (const auto &c : cases) {
        war(1)->setCurrentIndex(c.oper);
        // isHidden tells whether the box itself was hidden, whatever the state of the windows
        // around it.
        EXPECT_EQ(!edit(1)->isHidden(), c.shown) << c.oper;
        KWFiltr read;
        FormSzukajOsoby->ReadFilter(read);
        EXPECT_EQ(read.Oper1, c.oper);
        // The value is only out of sight: ReadFilter still returns "złoto" under Empty and
        // NotEmpty, and the box has it again once the operator changes back.
        EXPECT_EQ(read.War1, QStringLiteral("złoto")) << c.oper;
    }
}

TEST_F(FilterDialogTest, ReadFilterTakesEveryControl)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const struct {
        const char *title;
        const char *module;
        std::vector<std::tuple<int, int, const char *>> rows; // attribute id, operator, value
        int pictures;
        int documents;
    } cases[] = {
        {"nothing chosen", "MON", {}, 0, 0},
        {"one condition and both choices", "MON", {{1002, FilterOper::Equal, "złoto"}}, 1, 2},
        {"four conditions", "MON",
         {{1002, FilterOper::Contains, "zł"}, {1001, FilterOper::NotEmpty, ""}, {FixedAttr::Nazwa, FilterOper::Greater, "D"},
          {FixedAttr::Opis, FilterOper::Empty, "kept"}},
         2, 1},
        {"another module", "KS", {{FixedAttr::Nazwa, FilterOper::LessOrEqual, "M"}}, 0, 1},
    };
    for (const auto &c : cases) {
        chooseModule(QString::fromLatin1(c.module));
        // The first three cases use the same module, so choosing it again clears nothing. The
        // reset gives each case blank rows whatever the last one left behind.
        FormSzukajOsoby->ResetControls();
        for (size_t k = 0; k < c.rows.size(); ++k) {
            const int row = int(k) + 1;
            pole(row)->setCurrentIndex(attrEntry(row, std::get<0>(c.rows[k])));
            war(row)->setCurrentIndex(std::get<1>(c.rows[k]));
            // The values hold Polish letters and are decoded as UTF-8; the module codes are plain
            // ASCII, for which Latin-1 is enough.
            edit(row)->setText(QString::fromUtf8(std::get<2>(c.rows[k])));
        }
        combo(QStringLiteral("ComboBoxZdjecia"))->setCurrentIndex(c.pictures);
        combo(QStringLiteral("ComboBoxDokumenty"))->setCurrentIndex(c.documents);

        KWFiltr read;
        // Set beforehand to show that ReadFilter fills in the criteria but leaves the name of the
        // filter it is given alone.
        read.Name = QStringLiteral("stays");
        FormSzukajOsoby->ReadFilter(read);
        const int kols[] = {read.Kol1, read.Kol2, read.Kol3, read.Kol4};
        const int opers[] = {read.Oper1, read.Oper2, read.Oper3, read.Oper4};
        const QString wars[] = {read.War1, read.War2, read.War3, read.War4};
        for (size_t k = 0; k < 4; ++k) {
            // Rows past the end of the case must read as unused: attribute -1, operator 0, no
            // value. With one condition the attributes are 1002, -1, -1, -1. QString() compares
            // equal to any empty string, so null or empty makes no difference here.
            const bool set = k < c.rows.size();
            EXPECT_EQ(kols[k], set ? std::get<0>(c.rows[k]) : -1) << c.title << " row " << k + 1;
            EXPECT_EQ(opers[k], set ? std::get<1>(c.rows[k]) : 0) << c.title << " row " << k + 1;
            EXPECT_EQ(wars[k], set ? QString::fromUtf8(std::get<2>(c.rows[k])) : QString()) << c.title << " row " << k + 1;
        }
        EXPECT_EQ(read.Modul, QString::fromLatin1(c.module)) << c.title;
        EXPECT_EQ(read.Zdjecia, c.pictures) << c.title;
        EXPECT_EQ(read.Dokumenty, c.documents) << c.title;
        EXPECT_EQ(read.Transakcje, 0) << c.title;
        // Active is expected even in the case with nothing chosen: reading the controls marks the
        // filter active whether or not it has a condition.
        EXPECT_TRUE(read.Active) << c.title;
        EXPECT_EQ(read.Name, QStringLiteral("stays")) << c.title;
    }
}

TEST_F(FilterDialogTest, SavedFilterOfADeletedModuleShowsOnTheFirstModuleWithUnknownIdsOnThePrompt)
{
    // The module code of "Stary" is not in the catalogue and its second attribute id is unknown,
    // while its first row is valid. "Złote" is sound and belongs to MON, for the switch between
    // filters further down.
    ASSERT_NO_FATAL_FAILURE(openDialog("[Stary]\nModul=USUNIETY\nKol1=1\nOper1=5\nWar1=Dukat\nKol2=9999\nOper2=2\nWar2=x\n"
                                       "Zdjecia=2\nDokumenty=1\n"
                                       "[Złote]\nModul=MON\nKol1=1002\nOper1=2\nWar1=złoto\n"));
    chooseSaved(QStringLiteral("Stary"));
    EXPECT_TRUE(button("ButtonUsun")->isEnabled());
    // With no such module the dialog falls back to the first entry, not to an empty choice, and
    // the valid row is still filled in: Kol1=1 shows as FixedAttr::Nazwa and Oper1=5 as
    // FilterOper::Contains.
    EXPECT_EQ(combo(QStringLiteral("ComboBoxTypyObiektow"))->currentIndex(), 0);
    EXPECT_EQ(pole(1)->currentData().toInt(), FixedAttr::Nazwa);
    EXPECT_EQ(war(1)->currentIndex(), FilterOper::Contains);
    EXPECT_EQ(edit(1)->text(), QStringLiteral("Dukat"));
    EXPECT_EQ(pole(2)->currentIndex(), 0); // 9999 is no attribute
    // The unknown id leaves row 2 on the prompt, so it counts as empty: its operator and value
    // stay disabled and row 3 is not opened.
    EXPECT_EQ(enabling(), QStringLiteral("Pw P- -- --"));
    EXPECT_EQ(combo(QStringLiteral("ComboBoxZdjecia"))->currentIndex(), 2);
    EXPECT_EQ(combo(QStringLiteral("ComboBoxDokumenty"))->currentIndex(), 1);

    // a filter of another module: the module follows, the filter stays chosen
    chooseSaved(QStringLiteral("Złote"));
    // A change of module empties the rows and both choices, so the filter's criteria must be in
    // place after the switch. The switch must not drop the chosen name from the list either, or
    // the delete button would go dead.
    EXPECT_EQ(combo(QStringLiteral("ComboBoxTypyObiektow"))->currentIndex(), gCatalogue->IndexOfModule(QStringLiteral("MON")));
    EXPECT_EQ(pole(1)->currentData().toInt(), 1002);
    EXPECT_EQ(edit(1)->text(), QStringLiteral("złoto"));
    EXPECT_EQ(combo(QStringLiteral("AdvComboBoxListaFiltrow"))->currentText(), QStringLiteral("Złote"));
    EXPECT_TRUE(button("ButtonUsun")->isEnabled());
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_F(FilterDialogTest, SaveReplaceInPlaceAndDeleteReachTheFile)
{
    // The stages share one file and run in order: two filters, then "Złote" added, then "Brąz"
    // replaced, then "Lalka" deleted. The section lists expected below follow that order.
    ASSERT_NO_FATAL_FAILURE(openDialog("[Brąz]\nModul=MON\nKol1=1002\nOper1=2\nWar1=brąz\n"
                                       "[Lalka]\nModul=KS\nKol1=1\nOper1=2\nWar1=Lalka\n"));
    // a new name is appended
    chooseModule(QStringLiteral("MON"));
    pole(1)->setCurrentIndex(attrEntry(1, 1002));
    war(1)->setCurrentIndex(FilterOper::Equal);
    edit(1)->setText(QStringLiteral("złoto"));
    saveAs(QStringLiteral("Złote"));
    // Read straight from the file and compared with its order, so a new filter has to come after
    // the ones already there.
    EXPECT_EQ(IniFile(filtersFile()).ReadSections(), (QStringList{"Brąz", "Lalka", "Złote"}));
    {
        KWFiltry filters = readBack();
        const KWFiltr *saved = filters.FindByName(QStringLiteral("Złote"));
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->Modul, QStringLiteral("MON"));
        EXPECT_EQ(saved->Kol1, 1002);
        EXPECT_EQ(saved->Oper1, FilterOper::Equal);
        EXPECT_EQ(saved->War1, QStringLiteral("złoto"));
        // The second row was left on the prompt, and it comes back from the file as -1, the mark
        // of an unused row.
        EXPECT_EQ(saved->Kol2, -1);
    }
    // the quick-filter menu lists it
    QStringList menu;
    // The menu is read without being opened, so saving has to update it at once.
    for (const QAction *item : FormSlownikDrzew->PopupMenuFiltry->actions())
        menu.append(item->text());
    EXPECT_TRUE(menu.contains(QStringLiteral("Złote")));

    // the name of a saved filter: replaced where it stands, without a question
    edit(1)->setText(QStringLiteral("brąz lub miedź"));
    war(1)->setCurrentIndex(FilterOper::Contains);
    saveAs(QStringLiteral("Brąz"));
    // The same three names in the same places. Deleting the old "Brąz" and appending the new one
    // would give Lalka, Złote, Brąz.
    EXPECT_EQ(IniFile(filtersFile()).ReadSections(), (QStringList{"Brąz", "Lalka", "Złote"}));
    {
        KWFiltry filters = readBack();
        ASSERT_EQ(filters.Count(), 3);
        const KWFiltr *replaced = filters.FindByName(QStringLiteral("Brąz"));
        ASSERT_NE(replaced, nullptr);
        EXPECT_EQ(replaced->Oper1, FilterOper::Contains);
        EXPECT_EQ(replaced->War1, QStringLiteral("brąz lub miedź"));
    }

    // deleting the chosen one, without a question; the criteria stay in the controls
    chooseSaved(QStringLiteral("Lalka"));
    // click() does nothing on a disabled button, so this stops the test here and not at a puzzling
    // difference in the file.
    ASSERT_TRUE(button("ButtonUsun")->isEnabled());
    button("ButtonUsun")->click();
    EXPECT_EQ(IniFile(filtersFile()).ReadSections(), (QStringList{"Brąz", "Złote"}));
    EXPECT_EQ(readBack().Count(), 2);
    EXPECT_FALSE(button("ButtonUsun")->isEnabled());
    // Deleting leaves no filter chosen, hence the disabled button. The name must also be gone from
    // the list without the list being dropped down again.
    EXPECT_EQ(combo(QStringLiteral("AdvComboBoxListaFiltrow"))->currentIndex(), -1);
    EXPECT_EQ(combo(QStringLiteral("AdvComboBoxListaFiltrow"))->findText(QStringLiteral("Lalka")), -1);
    // Choosing "Lalka" put its value in the box; deletion removes the saved filter only, so the
    // user can still apply or save the same criteria.
    EXPECT_EQ(edit(1)->text(), QStringLiteral("Lalka"));
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_F(FilterDialogTest, ANameIsRequiredToSave)
{
    ASSERT_NO_FATAL_FAILURE(openDialog("[Lalka]\nModul=KS\nKol1=1\nOper1=2\nWar1=Lalka\n"));
    // The bytes are kept, not just the count, so that a refused save which rewrote the file in any
    // way would show.
    const QByteArray before = ReadTextFile(filtersFile());
    // blanks alone would be no section of the file, so they are no name either
    for (const QString &name : {QString(), QStringLiteral("   ")}) {
        prompt_.clear();
        saveAs(name);
        EXPECT_EQ(prompt_.texts(), QStringList{QStringLiteral("Nazwa filtru nie może być pusta!")});
        // Memory and file are checked apart: a refused name must not linger in gFilters either,
        // from where a later save could write it.
        EXPECT_EQ(gFilters->Count(), 1);
        EXPECT_EQ(ReadTextFile(filtersFile()), before);
    }
    // a name that differs from a saved one only in letter case would overwrite it in the file
    prompt_.clear();
    saveAs(QStringLiteral("LALKA"));
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(prompt_.texts().size(), 1);
    EXPECT_TRUE(prompt_.texts().front().contains(QStringLiteral("wielkością liter")));
    EXPECT_EQ(ReadTextFile(filtersFile()), before);
    // blanks around a name are the user's
    prompt_.clear();
    saveAs(QStringLiteral(" Lalka 2"));
    EXPECT_TRUE(prompt_.texts().isEmpty());
    // "Lalka" and the new filter: the leading blank does not make the name invalid.
    EXPECT_EQ(readBack().Count(), 2);
}

TEST_F(FilterDialogTest, CriteriaStayForTheSameModuleAndGoWithAnother)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    chooseModule(QStringLiteral("MON"));
    pole(1)->setCurrentIndex(attrEntry(1, 1002));
    edit(1)->setText(QStringLiteral("złoto"));
    combo(QStringLiteral("ComboBoxZdjecia"))->setCurrentIndex(1);
    combo(QStringLiteral("AdvComboBoxZapisz"))->setEditText(QStringLiteral("nazwa"));
    FormSzukajOsoby->hide();

    // Reopened through the main window's command, as a user would. It keeps the criteria but
    // empties the box for the name to save under.
    FormSlownikDrzew->BitBtnWyszukajOsobyClick();
    EXPECT_EQ(pole(1)->currentData().toInt(), 1002);
    EXPECT_EQ(edit(1)->text(), QStringLiteral("złoto"));
    EXPECT_EQ(combo(QStringLiteral("ComboBoxZdjecia"))->currentIndex(), 1);
    EXPECT_TRUE(combo(QStringLiteral("AdvComboBoxZapisz"))->currentText().isEmpty());

    chooseModule(QStringLiteral("KS"));
    // The rows offer the attributes of the chosen module, so criteria set for MON are dropped when
    // KS is chosen, and the picture choice goes with them.
    EXPECT_EQ(pole(1)->currentIndex(), 0);
    EXPECT_TRUE(edit(1)->text().isEmpty());
    EXPECT_EQ(combo(QStringLiteral("ComboBoxZdjecia"))->currentIndex(), 0);
    EXPECT_EQ(enabling(), QStringLiteral("P- -- -- --"));
}

TEST_F(FilterDialogTest, ApplyNarrowsTheListWhileTheDialogStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    // Ctrl+F in the main window opens it, above the main window and without a modal loop
    FormSzukajOsoby->hide();
    // A window's shortcut fires only while that window is active, so the main window is activated
    // before the key is sent.
    ActivateWindow(FormSlownikDrzew);
    QTest::keyClick(FormSlownikDrzew->findChild<QWidget *>(QStringLiteral("ListViewOsoby")), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(FormSzukajOsoby->isVisible());
    EXPECT_TRUE(FormSzukajOsoby->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(FormSzukajOsoby->parentWidget(), FormSlownikDrzew);
    // A modal dialog would block the main window, and the steps below that apply a filter and then
    // type there depend on it staying usable.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    chooseModule(QStringLiteral("MON"));
    pole(1)->setCurrentIndex(attrEntry(1, 1002));
    war(1)->setCurrentIndex(FilterOper::Equal);
    edit(1)->setText(QStringLiteral("złoto"));
    button("BitBtn1")->click();
    // The criteria travel in two stages: from the controls into DialogFilter, then into the filter
    // of the catalogue's objects, which decides what the list shows.
    EXPECT_TRUE(FormSzukajOsoby->DialogFilter.Active);
    EXPECT_TRUE(gCatalogue->Objects->Filter.Active);
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MON"));
    EXPECT_EQ(listed(), (QStringList{"Dukat", "Grosz"}));
    EXPECT_TRUE(FormSzukajOsoby->isVisible());

    // the main window still takes the keyboard: a quick search typed there runs
    ActivateWindow(FormSlownikDrzew);
    auto *search = FormSlownikDrzew->findChild<QLineEdit *>(QStringLiteral("ButtonedEditFiltrNazwa"));
    // Focus takes effect only in the active window, hence the activation just before.
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("Ta"));
    EXPECT_EQ(search->text(), QStringLiteral("Ta"));
    EXPECT_TRUE(FormSzukajOsoby->isVisible());

    // "Zamknij" hides it
    button("BitBtn2")->click();
    EXPECT_FALSE(FormSzukajOsoby->isVisible());
    EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_F(FilterDialogTest, ADateValueWrittenThePolishWayIsReadInTheProgramsForm)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    chooseModule(QStringLiteral("MON"));
    FormSzukajOsoby->ResetControls();
    const struct {
        int attrId;
        const char *typed;
        const char *read;
    } cases[] = {
        {FixedAttr::DataWprowadzenia, "15.03.2021", "15-03-2021"},
        {FixedAttr::DataWprowadzenia, "1/3/2021", "01-03-2021"},
        {FixedAttr::DataWprowadzenia, "32.13.2021", "32.13.2021"},
        // only a date attribute's value is a date
        {FixedAttr::Nazwa, "15.03.2021", "15.03.2021"},
    };
    for (const auto &c : cases) {
        pole(1)->setCurrentIndex(attrEntry(1, c.attrId));
        war(1)->setCurrentIndex(FilterOper::Less);
        edit(1)->setText(QString::fromLatin1(c.typed));
        KWFiltr read;
        // Read before the box is left, so the conversion cannot rely on editingFinished having
        // been sent.
        FormSzukajOsoby->ReadFilter(read);
        EXPECT_EQ(read.War1, QString::fromLatin1(c.read)) << c.typed;
        // leaving the box shows what the filter compares
        emit edit(1)->editingFinished();
        EXPECT_EQ(edit(1)->text(), QString::fromLatin1(c.read)) << c.typed;
    }
}
