// The settings dialog "Ustawienia programu": what counts as a change, the margins, the data root,
// the closing question, mode 10, the frame preview, and what the main window does afterwards.
#include "CommandsFixture.h"

#include "editors/MonetyFormularz.h"
#include "platform/IniFile.h"
#include "shell/ProgramStartup.h"
#include "shell/UUstawieniaProgramu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Looks a control up by object name and type anywhere below the settings dialog. A failed lookup
// is recorded with EXPECT, since ASSERT cannot be used in a function that returns a value, so null
// still reaches the caller. The dialog must exist first, which means after startWithCatalogue().
template <typename T = QWidget>
T *control(const char *name)
{
    T *found = FormUstawieniaProgramu->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QPushButton *applyButton() { return control<QPushButton>("BitBtnZapisz"); }
QLineEdit *edit(const char *name) { return control<QLineEdit>(name); }
QTabWidget *pages() { return control<QTabWidget>("PageControl1"); }

// The names of the pages the tab bar offers, in order.
QStringList shownPages()
{
    QStringList names;
    // count() also includes tabs made invisible with setTabVisible(false), so the expected lists
    // below hold only if the dialog takes unwanted pages out of the tab widget.
    for (int i = 0; i < pages()->count(); ++i)
        names.append(pages()->widget(i)->objectName());
    return names;
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white;
// alpha is ignored. Black against pure blue gives 255, red against green 510, which puts the
// tolerances used below in scale.
int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

} // namespace

class SettingsDialogTest : public CommandsTest
{
protected:
    // The program started over the commands' catalogue and the dialog prepared and shown, without
    // a modal loop.
    // The settings read at the start are changed by settings() before the dialog is prepared.
    void openDialog(int mode = 1, const std::function<void()> &settings = {})
    {
        // A fatal failure in a helper leaves just that helper. The macro makes openDialog() return
        // as well, and the tests wrap openDialog() the same way so that they do not go on with a
        // dialog that was not prepared.
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
        ASSERT_NE(FormUstawieniaProgramu, nullptr);
        // Has to run between the start, which would overwrite the globals with what it reads, and
        // Prepare(), which loads the controls from them.
        if (settings)
            settings();
        FormUstawieniaProgramu->Prepare(mode);
        FormUstawieniaProgramu->show();
    }

    // The preview as the dialog paints it, for the frame style.
    static QImage preview(int style)
    {
        // Goes through the combo box as a user would, so the choice stays selected after the call
        // and the parameter panel has followed it when the caller looks at it.
        control<QComboBox>("AdvComboBoxKsztaltRamki")->setCurrentIndex(style);
        // grab() paints the widget at once, so no event loop is needed before the pixels are read.
        return control<QWidget>("PaintBoxPodglad")->grab().toImage();
    }
};

// Loading the controls must not be taken for a user's edit, although it sets the same widgets. The
// flag and the button are looked at after a first Prepare(), after a Prepare() over an unsaved
// click, and after real clicks.
TEST_F(SettingsDialogTest, OpeningNeverEnablesApplyAndAnyClickDoes)
{
    // A value other than the default false, so that loading has a tick to put into the box.
    ASSERT_NO_FATAL_FAILURE(openDialog(1, [] { gAllowEditID = true; }));
    EXPECT_FALSE(applyButton()->isEnabled());
    EXPECT_FALSE(FormUstawieniaProgramu->SettingsChanged);
    EXPECT_TRUE(control<QCheckBox>("CheckBoxEditID")->isChecked());
    // preparing again after a change starts afresh
    control<QCheckBox>("CheckBoxEditID")->click();
    // The unsaved click is dropped here: the controls are loaded from the globals again and the
    // change flag is cleared.
    FormUstawieniaProgramu->Prepare(1);
    EXPECT_FALSE(applyButton()->isEnabled());

    // Two clicks bring the box back to the value it was loaded with, yet the dialog counts as
    // changed: a change is noted when it happens and is not worked out by comparing with the
    // globals.
    control<QCheckBox>("CheckBoxEditID")->click();
    control<QCheckBox>("CheckBoxEditID")->click();
    EXPECT_TRUE(applyButton()->isEnabled());
    EXPECT_TRUE(FormUstawieniaProgramu->SettingsChanged);
    // Preparing over unsaved changes asks nothing; the question belongs to closing.
    EXPECT_TRUE(prompt_->texts().isEmpty());
}

// The lower limits are 10 for the bottom margin and 5 for the left and top ones; the right one is
// tried at 5, which is accepted. Both places where a typed value is corrected are driven: Apply()
// and leaving the box.
TEST_F(SettingsDialogTest, MarginsHaveTheirLeastValuesOnLeavingAndOnApplying)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    // Each row gives the box, the text typed, the text expected after leaving, and the global that
    // Apply() fills. An empty text counts as too small and becomes 5, while 200 passes unchanged.
    const struct {
        const char *edit;
        const char *typed;
        const char *shown;
        int *global;
    } cases[] = {
        {"EditMarginB", "3", "10", &gMarginB}, {"EditMarginB", "12", "12", &gMarginB}, {"EditMarginL", "0", "5", &gMarginL},
        {"EditMarginL", "", "5", &gMarginL},   {"EditMarginT", "200", "200", &gMarginT}, {"EditMarginT", "4", "5", &gMarginT},
        {"EditMarginR", "5", "5", &gMarginR},
    };
    for (const auto &c : cases) {
        // applied without leaving the box first
        edit(c.edit)->setText(QString::fromLatin1(c.typed));
        // The text is still as typed here, because setText() does not emit editingFinished.
        // Apply() must therefore raise the value itself: "3" in the bottom margin has to arrive in
        // gMarginB as 10.
        FormUstawieniaProgramu->Apply();
        EXPECT_EQ(*c.global, QString::fromLatin1(c.shown).toInt()) << c.edit << " " << c.typed;
        // left
        emit edit(c.edit)->editingFinished();
        // Reads the box after the signal was emitted by hand, which stands for the focus leaving
        // it.
        EXPECT_EQ(edit(c.edit)->text(), QString::fromLatin1(c.shown)) << c.edit << " " << c.typed;
    }
}

// The chosen path is normalised before the folder boxes are derived from it, and it becomes
// NewDataRoot on Apply, not at the moment of choosing.
TEST_F(SettingsDialogTest, ChosenRootEndsInOneSeparatorWithTheSixFoldersBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(openDialog(10));
    const struct {
        const char *chosen;
        const char *root;
    } cases[] = {{"/data/x", "/data/x/"}, {"/data/x/", "/data/x/"}, {"/data//x////", "/data/x/"}};
    // The third case has both kinds of surplus separators: the double one inside the path shrinks
    // to one, and the four at the end become the single closing one.
    for (const auto &c : cases) {
        // Replaces the folder picker, so no system dialog opens. Capturing c by reference is fine
        // because the click that calls the function comes within the same pass of the loop.
        FormUstawieniaProgramu->ChooseFolder = [&c](const QString &) { return QString::fromLatin1(c.chosen); };
        control<QToolButton>("AdvDirectoryFolderDaneButton")->click();
        const QString root = QString::fromLatin1(c.root);
        EXPECT_EQ(edit("AdvDirectoryFolderDane")->text(), root) << c.chosen;
        const QStringList derived{edit("EditFolderDane")->text(),       edit("EditFolderMultimedia")->text(),
                                  edit("EditFolderArchiwum")->text(),   edit("EditFolderMiniatury")->text(),
                                  edit("EditFolderUstawienia")->text(), edit("EditFolderRaporty")->text()};
        // Multimedia and Archiwum lie inside BazaDanych, the other three beside it. The extra
        // parentheses keep the commas of the braced list from splitting the macro's arguments.
        EXPECT_EQ(derived, (QStringList{root + "BazaDanych/", root + "BazaDanych/Multimedia/", root + "BazaDanych/Archiwum/",
                                        root + "Miniatury/", root + "Ustawienia/", root + "Raporty/"}))
            << c.chosen;
        EXPECT_TRUE(applyButton()->isEnabled());
    }
    // a cancelled choice changes nothing
    FormUstawieniaProgramu->ChooseFolder = [](const QString &) { return QString(); };
    // An empty string from ChooseFolder stands for a cancelled choice, so the box keeps the root
    // of the last case.
    control<QToolButton>("AdvDirectoryFolderDaneButton")->click();
    EXPECT_EQ(edit("AdvDirectoryFolderDane")->text(), QStringLiteral("/data/x/"));
    // Three folders have been chosen by now, but nothing was applied, so NewDataRoot still holds
    // the value given by Prepare().
    EXPECT_EQ(FormUstawieniaProgramu->NewDataRoot, gDataRoot);
    applyButton()->click();
    EXPECT_EQ(FormUstawieniaProgramu->NewDataRoot, QStringLiteral("/data/x/"));
}

// Goes through the three answers in turn, then the close without changes. The order matters:
// Cancel leaves the edits in place, so the following No has something to throw away, and No leaves
// gAllowEditID false for the Yes part.
TEST_F(SettingsDialogTest, ClosingWithChangesAsks)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    // The checks below tell applied from not applied by this flag turning true, so it must start
    // as false.
    ASSERT_FALSE(gAllowEditID);
    control<QCheckBox>("CheckBoxEditID")->click();
    edit("AdvEditWalutaLocal")->setText(QStringLiteral("EUR"));

    // Cancel keeps the dialog and every control as it was
    prompt_->answer(Prompt::Cancel);
    // reject() is called directly, the function that QDialog also uses for Escape. It would
    // normally hide the dialog, so a Cancel has to stop it before that.
    FormUstawieniaProgramu->reject();
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Zapisać zmiany?")});
    EXPECT_EQ(prompt_->captions(), QStringList{QStringLiteral("Uwaga")});
    EXPECT_TRUE(FormUstawieniaProgramu->isVisible());
    EXPECT_TRUE(control<QCheckBox>("CheckBoxEditID")->isChecked());
    EXPECT_EQ(edit("AdvEditWalutaLocal")->text(), QStringLiteral("EUR"));
    EXPECT_FALSE(gAllowEditID);

    // No closes and leaves the globals
    prompt_->answer(Prompt::No);
    // The edits kept by Cancel are still pending, so the question comes again and this time gets a
    // No.
    FormUstawieniaProgramu->reject();
    EXPECT_FALSE(FormUstawieniaProgramu->isVisible());
    EXPECT_FALSE(gAllowEditID);
    EXPECT_EQ(gHomeCurrency, QStringLiteral("PLN"));

    // Yes applies; Escape asks the same
    FormUstawieniaProgramu->Prepare(1);
    FormUstawieniaProgramu->show();
    // Prepare() has reloaded the box from the untouched global, so this click ticks it again and
    // Yes has a true to store.
    control<QCheckBox>("CheckBoxEditID")->click();
    // Drops the texts of the two earlier questions; the comparison after Escape expects exactly
    // one.
    prompt_->clear();
    prompt_->answer(Prompt::Yes);
    QTest::keyClick(FormUstawieniaProgramu, Qt::Key_Escape);
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Zapisać zmiany?")});
    EXPECT_FALSE(FormUstawieniaProgramu->isVisible());
    EXPECT_TRUE(gAllowEditID);

    // without changes nothing is asked
    FormUstawieniaProgramu->Prepare(1);
    FormUstawieniaProgramu->show();
    prompt_->clear();
    // QDialog passes a close request on to reject(), so this takes the same way out as Escape, now
    // with the change flag down.
    FormUstawieniaProgramu->close();
    EXPECT_TRUE(prompt_->texts().isEmpty());
    EXPECT_FALSE(FormUstawieniaProgramu->isVisible());
}

// In mode 10 the general pages are taken off the tab bar, but their controls are still loaded by
// Prepare() and stored by Apply(). If Prepare() skipped them, applying a new folder would
// overwrite the general settings with whatever the controls held before.
TEST_F(SettingsDialogTest, ModeTenShowsTheDataPageAloneAndWritesBackTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(openDialog(10, [] {
        gMarginB = 33;
        gHomeCurrency = QStringLiteral("CHF");
        gAllowEditDataMod = true;
    }));
    EXPECT_EQ(shownPages(), QStringList{QStringLiteral("TabSheetDane")});
    EXPECT_EQ(pages()->currentWidget()->objectName(), QStringLiteral("TabSheetDane"));
    EXPECT_EQ(FormUstawieniaProgramu->NewDataRoot, gDataRoot);
    // what the hidden pages were loaded with is written back
    gMarginB = 50;
    // Changing the globals after Prepare() makes the write-back visible: Apply stores what the
    // controls hold, so the margin goes from 50 back to 33 and the currency from USD back to CHF.
    gHomeCurrency = QStringLiteral("USD");
    gAllowEditDataMod = false;
    FormUstawieniaProgramu->ChooseFolder = [](const QString &) { return QStringLiteral("/data/nowe"); };
    control<QToolButton>("AdvDirectoryFolderDaneButton")->click();
    applyButton()->click();
    EXPECT_EQ(gMarginB, 33);
    EXPECT_EQ(gHomeCurrency, QStringLiteral("CHF"));
    EXPECT_TRUE(gAllowEditDataMod);
    EXPECT_EQ(FormUstawieniaProgramu->NewDataRoot, QStringLiteral("/data/nowe/"));

    // mode 1 again: the general pages, the first of them shown
    FormUstawieniaProgramu->Prepare(1);
    FormUstawieniaProgramu->show();
    // The data page is gone again, and the genealogy page is absent because the edition in use
    // here is not the gated one.
    EXPECT_EQ(shownPages(), (QStringList{"TabSheetOgolne", "TabSheetWaluty", "TabSheetUstawienia"}));
    EXPECT_EQ(pages()->currentWidget()->objectName(), QStringLiteral("TabSheetOgolne"));
}

TEST_F(SettingsDialogTest, GenealogyPageOnlyForTheGatedEdition)
{
    // openDialog() is not used, since the edition code has to be set anew before each Prepare().
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    // Gated comes first, so the second pass also proves that a page once added is taken off again.
    for (const bool gated : {true, false}) {
        gEditionCode = gated ? GenealogyEditionCode() : QStringLiteral("QV");
        FormUstawieniaProgramu->Prepare(1);
        FormUstawieniaProgramu->show();
        EXPECT_EQ(shownPages().contains(QStringLiteral("TabSheetDaneKW")), gated);
        // hide() does not pass through reject(), so the closing question cannot come up between
        // the passes.
        FormUstawieniaProgramu->hide();
    }
}

// Style 0 needs a picture from the program's IMG folder. The picture is missed when the settings
// page is turned to; the dialog then says so and selects entry 3, which needs no file.
TEST_F(SettingsDialogTest, MissingFramePictureIsSaidAndTheRectangularFrameTakesItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(openDialog(1, [] { gFrameStyle = 0; }));
    // Guards the precondition: with the picture in place there would be no message and no change
    // of style.
    ASSERT_FALSE(QFileInfo::exists(program() + QStringLiteral("/IMG/bottom_1.png")));
    pages()->setCurrentWidget(control<QWidget>("TabSheetUstawienia"));
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Brak pliku: ") + program() + QStringLiteral("/IMG/bottom_1.jpg")});
    EXPECT_EQ(control<QComboBox>("AdvComboBoxKsztaltRamki")->currentIndex(), 3);
    EXPECT_EQ(control<QComboBox>("AdvComboBoxKsztaltRamki")->currentText(), QStringLiteral("Ramka prostokątna"));
    // Unlike the loading of stored values, this replacement counts as a change, so the user can
    // save it.
    EXPECT_TRUE(FormUstawieniaProgramu->SettingsChanged);
    EXPECT_TRUE(applyButton()->isEnabled());
    // isVisibleTo() asks whether the panel would show once the dialog does. The panel goes with
    // the drawn frames; the preview test finds it hidden for style 0.
    EXPECT_TRUE(control<QWidget>("PanelRamkaParam")->isVisibleTo(FormUstawieniaProgramu));
}

TEST_F(SettingsDialogTest, PreviewDrawsThePictureOrTheFrameAndTheWord)
{
    // The picture must be there before the settings page is turned to, or style 0 would be
    // replaced by 3 as in the test above. Plain red makes it easy to tell from the blue frame.
    PictureFiles::write(program() + QStringLiteral("/IMG/bottom_1.png"), 50, 10, QColor(255, 0, 0));
    ASSERT_NO_FATAL_FAILURE(openDialog(1, [] {
        gFrameStyle = 0;
        // TColor keeps blue in the high byte and red in the low one, so 0x00FF0000 is blue. Both
        // ends of the frame's fill are equal, which rules out a gradient in the pixel checks.
        gFrameColorBack = 0x00FF0000; // blue
        gFrameColorBackTo = 0x00FF0000;
        gFrameColorLine = 0x00000000; // black
        gFrameTextColor = 0x0000FF00; // green
    }));
    pages()->setCurrentWidget(control<QWidget>("TabSheetUstawienia"));
    ASSERT_TRUE(prompt_->texts().isEmpty());
    // The colour expected outside a drawn frame, taken from the palette so that it does not depend
    // on the desktop style.
    const QRgb bottom = control<QWidget>("PanelBottom")->palette().color(QPalette::Window).rgb();

    const QImage picture = preview(0);
    ASSERT_FALSE(picture.isNull());
    const int w = picture.width();
    const int h = picture.height();
    // The file is just 50 by 10 pixels, so red near two opposite corners shows that the picture
    // covers the whole box.
    EXPECT_EQ(picture.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(w - 2, h - 2), qRgb(255, 0, 0));
    EXPECT_FALSE(control<QWidget>("PanelRamkaParam")->isVisibleTo(FormUstawieniaProgramu));

    // Indexed by the style number, hence five places although just 3 and 4 are filled.
    QRgb corners[5] = {};
    for (const int style : {3, 4}) {
        const QImage frame = preview(style);
        corners[style] = frame.pixel(2, 2);
        // the box's own colour outside the frame, the outline 2 pixels in, blue inside
        EXPECT_EQ(frame.pixel(0, h / 2), bottom) << style;
        // Sampled at half height, away from the corners, so one check serves the square and the
        // rounded frame. The tolerance of 60 allows for a softened line; pure blue would be 255
        // away.
        EXPECT_LT(distance(frame.pixel(2, h / 2), qRgb(0, 0, 0)), 60) << style;
        EXPECT_LT(distance(frame.pixel(8, h / 2), qRgb(0, 0, 255)), 120) << style;
        EXPECT_GT(qBlue(frame.pixel(8, h / 2)), 150) << style;
        EXPECT_TRUE(control<QWidget>("PanelRamkaParam")->isVisibleTo(FormUstawieniaProgramu));
    }
    // square corners reach the corner pixel, rounded ones leave it lighter
    EXPECT_LT(distance(corners[3], qRgb(0, 0, 0)) + 100, distance(corners[4], qRgb(0, 0, 0)));
    // "Podgląd" in the text colour about the middle
    for (const int style : {0, 3, 4}) {
        // Counts nearly pure green pixels in the middle half of the box each way. Neither
        // background can be mistaken for text, as red and blue are both 510 away from green, and
        // softened letter edges simply do not count.
        const QImage shown = preview(style);
        int green = 0;
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = w / 4; x < w * 3 / 4; ++x)
                green += distance(shown.pixel(x, y), qRgb(0, 255, 0)) < 40;
        EXPECT_GT(green, 10) << style;
    }
}

// A stored font that is installed is selected; otherwise Tahoma is, if installed. With neither,
// nothing is selected and Apply() must leave the stored name alone instead of writing an empty
// one.
TEST_F(SettingsDialogTest, FontNameFollowsTheChoiceAndStaysWhenNoneIsInstalled)
{
    ASSERT_NO_FATAL_FAILURE(openDialog());
    const struct {
        QStringList installed;
        const char *stored;
        const char *selected;
        const char *afterApply;
    } cases[] = {
        {{"DejaVu Sans", "Liberation Serif"}, "Liberation Serif", "Liberation Serif", "Liberation Serif"},
        {{"DejaVu Sans", "Tahoma"}, "Nieznana", "Tahoma", "Tahoma"},
        {{"DejaVu Sans", "Liberation Serif"}, "Nieznana", "", "Nieznana"},
    };
    for (const auto &c : cases) {
        // A fixed list makes the outcome independent of the fonts on the machine. It has to be
        // filled before Prepare(), which looks the stored name up in it.
        FormUstawieniaProgramu->FillFonts(c.installed);
        gListFontName = QString::fromLatin1(c.stored);
        FormUstawieniaProgramu->Prepare(1);
        EXPECT_EQ(control<QComboBox>("Ustawienia_ListyCzcionka")->currentText(), QString::fromLatin1(c.selected)) << c.stored;
        FormUstawieniaProgramu->Apply();
        EXPECT_EQ(gListFontName, QString::fromLatin1(c.afterApply)) << c.stored;
    }
}

// Three rounds through the main window's settings command, each changing one thing, to show that
// the main window refreshes what that change concerns.
TEST_F(SettingsDialogTest, MainWindowFollowsColoursFontAndPermissions)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON"), true));
    gFrameStyle = 3; // the frame pictures are not in the test's program folder
    // Replaces the colour picker: the choice goes back through the reference and true means
    // accepted.
    FormUstawieniaProgramu->ChooseColor = [](TColor &colour) {
        colour = 0x000000FF; // red
        return true;
    };
    // Serves as a marker: the record window's editors are due for rebuilding when this code has
    // been emptied, so it must be non-empty beforehand.
    FormDMonety->EditorsModuleCode = QStringLiteral("MON");
    {
        // a new tile background only
        ModalScript script([](QDialog *dialog) {
            dialog->findChild<QPushButton *>(QStringLiteral("Ustawienia_BackColor"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz"))->click();
        });
        FormSlownikDrzew->Opcjeprogramu1Click();
        ASSERT_TRUE(script.ran());
    }
    EXPECT_TRUE(FormUstawieniaProgramu->ColorsChanged);
    EXPECT_EQ(gBackColor, 0x000000FF);
    EXPECT_EQ(tiles()->palette().color(QPalette::Base), QColor(255, 0, 0));
    // A colour does not touch the editors, so the marker is still in place.
    EXPECT_EQ(FormDMonety->EditorsModuleCode, QStringLiteral("MON"));

    {
        // a permission: the record window builds its editors anew
        ModalScript script([](QDialog *dialog) {
            dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxEdycjaDataWpr"))->click();
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz"))->click();
        });
        FormSlownikDrzew->Opcjeprogramu1Click();
        ASSERT_TRUE(script.ran());
    }
    // The flag tells of the latest opening: the colour chosen in the first round must not be
    // reported again.
    EXPECT_FALSE(FormUstawieniaProgramu->ColorsChanged);
    EXPECT_TRUE(gAllowEditDatWpr);
    EXPECT_TRUE(FormDMonety->EditorsModuleCode.isEmpty());

    {
        // a font
        FormUstawieniaProgramu->FillFonts({QStringLiteral("Tahoma"), QStringLiteral("Inna")});
        // The list was filled by hand above, and Tahoma, the default, is its first entry. Index 1
        // is therefore a real change, to "Inna".
        ModalScript script([](QDialog *dialog) {
            dialog->findChild<QComboBox *>(QStringLiteral("Ustawienia_ListyCzcionka"))->setCurrentIndex(1);
            dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz"))->click();
        });
        FormSlownikDrzew->Opcjeprogramu1Click();
        ASSERT_TRUE(script.ran());
    }
    EXPECT_EQ(gListFontName, QStringLiteral("Inna"));
    EXPECT_EQ(list()->font().family(), QStringLiteral("Inna"));
    EXPECT_EQ(prompt_->texts(), QStringList());
}

// The way from the menu command to the ini file: the dialog opens in mode 10, a confirmation
// follows, and the new root is noted in the file for a later start.
TEST_F(SettingsDialogTest, DataFolderCommandPicksTheRootInModeTen)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QStringLiteral("MON")));
    // Given without a closing separator; the stored value below has one.
    const QString newRoot = path(QStringLiteral("Kolekcja"));
    QDir().mkpath(newRoot);
    QString offered;
    FormUstawieniaProgramu->ChooseFolder = [&](const QString &current) {
        offered = current;
        return newRoot;
    };
    QStringList shown;
    QString question;
    prompt_->answer(Prompt::Cancel); // the restart question
    {
        // Two modal dialogs follow each other within one trigger(), so the steps must be lined up
        // before it. The pages are read inside the first step, while the settings dialog is open.
        DialogSequence dialogs({[&shown](QDialog *dialog) {
                                    shown = shownPages();
                                    dialog->findChild<QToolButton *>(QStringLiteral("AdvDirectoryFolderDaneButton"))->click();
                                    dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZapisz"))->click();
                                },
                                press("ButtonTak", &question)});
        FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Zmiefolder1"))->trigger();
        EXPECT_EQ(dialogs.handled(), 2u);
    }
    EXPECT_EQ(shown, QStringList{QStringLiteral("TabSheetDane")});
    // The picker is handed the root in use as its starting folder.
    EXPECT_EQ(offered, gDataRoot);
    EXPECT_EQ(question, QStringLiteral("Wybrano nowy folder na dane.\n\nCzy na pewno chcesz zmienić folder?"));
    // The choice goes under ProgramDataRoot_New, the key that the next start reads and then
    // empties.
    EXPECT_EQ(IniFile(configIni()).ReadString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot_New")), newRoot + u'/');

    // closed without a choice: nothing changes
    prompt_->clear();
    {
        ModalScript script([](QDialog *dialog) { dialog->findChild<QPushButton *>(QStringLiteral("BitBtnZamknij"))->click(); });
        FormSlownikDrzew->Zmiefolder1Click();
    }
    // Neither the restart question nor any other is asked when the dialog is closed untouched.
    EXPECT_TRUE(prompt_->texts().isEmpty());
}
