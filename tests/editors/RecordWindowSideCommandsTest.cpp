// The record window's rating marks, person page and side commands ("Pomoc", "Drukuj",
// "Podgląd").
#include "RecordWindowFixture.h"

#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RaportListaObiektow.h"
#include "support/ModalScript.h"
#include "support/RecordingShell.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

// Drives the record window through a live form and checks both what the user would see and what
// lands in the object. SetUp adds the report dialogs, which are published through global pointers,
// and points the folder globals at their test locations. Dialogs that run modally are met by a
// ModalScript, which has to be armed before the call that opens them, because that call does not
// return until the dialog closes. Message boxes are recorded by Prompts, so an answer is queued
// before the action and the texts are read after it.
class RecordWindowSideCommandsTest : public RecordWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since Form is used at the end of this method.
        RecordWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The real data folder is needed because ClicksSetTheRating loads the mark images from it.
        // The folder globals end in a slash, as names are joined to them by plain concatenation.
        gProgramFolder = QStringLiteral(TROVANTA_SOURCE_DIR "/data/");
        gProductSiteUrl = QStringLiteral("https://www.trovanta.example/");
        gDataSettingsFolder = m_dir.path() + QStringLiteral("/Ustawienia/");
        gReportsFolder = m_dir.path() + QLatin1Char('/');
        // QTemporaryDir creates its own directory only, so the subfolder has to be made here.
        QDir().mkpath(gDataSettingsFolder);
        // The hook is static and outlives the fixture, so the previous function is kept for
        // TearDown; otherwise the stub would stay in place for later tests in the same process.
        m_choosePrinter = TFormCreateWydruk::ChooseInstalledPrinter;
        // Answers "nothing chosen" without touching the printer, which keeps the tests independent
        // of the printers on the machine.
        TFormCreateWydruk::ChooseInstalledPrinter = [](QPrinter &) { return false; };
        Builder = std::make_unique<TFormCreateWydruk>();
        FormCreateWydruk = Builder.get();
        Dialog = std::make_unique<TFormRaportListaObiektow>();
        FormRaportListaObiektow = Dialog.get();
        Editor = std::make_unique<TFormEdycjaZestawu>();
        FormEdycjaZestawu = Editor.get();
        // shown without a modal loop here: the dialogs it opens are the only modal ones
        Form->setWindowModality(Qt::NonModal);
    }
    // Undoes SetUp in reverse. Each global pointer is cleared before its owner deletes the form,
    // so no global is left pointing at a destroyed dialog, and the base fixture goes last.
    void TearDown() override
    {
        FormEdycjaZestawu = nullptr;
        Editor.reset();
        FormRaportListaObiektow = nullptr;
        Dialog.reset();
        FormCreateWydruk = nullptr;
        Builder.reset();
        TFormCreateWydruk::ChooseInstalledPrinter = m_choosePrinter;
        // Set by UnlinkingAPersonEmptiesItsTexts and reset here, so that the value cannot leak
        // into another test.
        gEditionCode.clear();
        RecordWindowTest::TearDown();
    }

    QLabel *RatingLabel() const { return Find<QLabel>(QStringLiteral("LabelOcenaText")); }
    QWidget *RatingBox() const { return Find<QWidget>(QStringLiteral("PaintBoxOcena")); }

    // These own the forms; the globals set in SetUp are plain pointers to the same objects.
    std::unique_ptr<TFormCreateWydruk> Builder;
    std::unique_ptr<TFormRaportListaObiektow> Dialog;
    std::unique_ptr<TFormEdycjaZestawu> Editor;
    RecordingShell Shell;

private:
    QTemporaryDir m_dir;
    std::function<bool(QPrinter &)> m_choosePrinter;
};

TEST_F(RecordWindowSideCommandsTest, ClicksSetTheRating)
{
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));
    // The click positions below and the pixels probed later are worked out for slots 23 pixels
    // wide.
    ASSERT_EQ(Form->SlotWidth, 23);
    struct Case {
        int X;
        int Before;
        int After;
    };
    // The mark is X / 23 + 1: 22 gives 1, 23 gives 2, 150 gives 6 + 1 = 7. The strip ends at 10 *
    // 23 = 230, which still counts as mark 10, while 231 is outside and changes nothing. Clicking
    // the first mark at rating 1 clears it to 0, but clicking mark 7 at rating 7 leaves 7.
    const Case cases[] = {
        {0, 0, 1},     {22, 0, 1},    {23, 0, 2},  {150, 0, 7},  {150, 7, 7}, {229, 0, 10},
        {230, 3, 10},  {231, 3, 3},   {400, 5, 5}, {5, 1, 0},    {30, 1, 2},
    };
    for (const Case &c : cases) {
        Form->Rating = c.Before;
        // Lowered before every click, so that a change reported by the previous case cannot
        // satisfy this one.
        Form->SetChanged(false);
        Form->PaintBoxOcenaMouseDown(c.X);
        EXPECT_EQ(Form->Rating, c.After) << c.X << " from " << c.Before;
        EXPECT_EQ(Form->IsChanged(), c.After != c.Before) << c.X;
        if (c.After != c.Before) {
            EXPECT_EQ(RatingLabel()->text(), QStringLiteral("(%1/10)").arg(c.After));
        }
    }
    // a click while the window loads changes no mark
    Form->Rating = 0;
    Form->SetChanged(false);
    Form->Loading = true;
    Form->PaintBoxOcenaMouseDown(100);
    Form->Loading = false;
    // 100 / 23 is 4, so the fifth mark: the rating itself does follow the click while Loading is
    // set, and only the change flag stays down.
    EXPECT_EQ(Form->Rating, 5);
    EXPECT_FALSE(Form->IsChanged());

    // the marks themselves: "on" up to the rating, "off" after it
    Form->Rating = 3;
    // grab() paints the widget into a pixmap, so the picture reflects the rating assigned just
    // above.
    const QImage marks = RatingBox()->grab().toImage();
    const QImage on(gProgramFolder + QStringLiteral("IMG/on.png"));
    const QImage off(gProgramFolder + QStringLiteral("IMG/off.png"));
    ASSERT_FALSE(on.isNull());
    ASSERT_FALSE(off.isNull());
    const QColor onCentre = on.pixelColor(on.width() / 2, on.height() / 2);
    const QColor offCentre = off.pixelColor(off.width() / 2, off.height() / 2);
    // If both images had the same centre colour, the two comparisons below could not tell a lit
    // mark from an unlit one.
    ASSERT_NE(onCentre, offCentre);
    const int centreY = 1 + (Form->MarkSize - 1) / 2;
    // Sums the differences of the three channels; a total below 60 leaves room for the blending
    // that scaling an image causes.
    auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    // 2 * 23 + 12 = 58 is the middle of the third slot (46 to 68), the last one lit at rating 3; 3
    // * 23 + 12 = 81 lies in the fourth (69 to 91).
    EXPECT_TRUE(near(marks.pixelColor(2 * 23 + 12, centreY), onCentre));
    EXPECT_TRUE(near(marks.pixelColor(3 * 23 + 12, centreY), offCentre));
    EXPECT_EQ(RatingLabel()->text(), QStringLiteral("(3/10)"));
}

// Opens a module with marking off and then one with it on in the same window, which shows that the
// widgets are brought back as well as hidden.
TEST_F(RecordWindowSideCommandsTest, ModulesThatAreNotMarkableHideTheMarks)
{
    OtherModule->Markable = 0;
    Open(AddObject(QStringLiteral("INNY")));
    EXPECT_FALSE(RatingBox()->isVisible());
    EXPECT_FALSE(RatingLabel()->isVisible());
    Form->hide();
    Open(AddObject(QStringLiteral("MIX")));
    EXPECT_TRUE(RatingBox()->isVisible());
    EXPECT_TRUE(RatingLabel()->isVisible());
}

// The second object exists only to be left out: a single ID in SelectedIds then proves that the
// opened record was picked and not the whole list.
TEST_F(RecordWindowSideCommandsTest, PrintOpensTheDetailDialogOnThisObject)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Talar")}});
    Open(object);
    bool selectedOnly = false;
    QString caption;
    // The click below blocks until the dialog closes, so the script reads the controls from
    // inside, stores them in locals and rejects the dialog to let the click return.
    ModalScript look([&](QDialog *dialog) {
        caption = dialog->windowTitle();
        selectedOnly = dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonZaznaczone"))->isChecked()
                       && !dialog->findChild<QRadioButton *>(QStringLiteral("RadioButtonZbiorczyWszystko"))->isEnabled()
                       && !dialog->findChild<QCheckBox *>(QStringLiteral("CheckBoxDolaczNumer"))->isChecked();
        dialog->reject();
    });
    Find<QPushButton>(QStringLiteral("BitBtnDrukuj"))->click();
    ASSERT_TRUE(look.ran());
    EXPECT_EQ(caption, QStringLiteral("Raport szczegóły"));
    EXPECT_TRUE(selectedOnly);
    EXPECT_EQ(Dialog->SelectedIds, std::vector<int>{object->ID});
    EXPECT_TRUE(Prompts->texts().isEmpty());
}

// No and Cancel must both stop before the dialog; Yes must save first and print afterwards.
TEST_F(RecordWindowSideCommandsTest, PrintOnAChangedRecordAsksFirst)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    Open(object);
    const QString question = QStringLiteral("Aby skorzystać z tej funkcji należy zapisać dane. Czy zapisać dane?");
    for (Prompt::Button answer : {Prompt::No, Prompt::Cancel}) {
        Form->SetChanged(true);
        Prompts->clear();
        Prompts->answer(answer);
        // Armed although no dialog is expected: one that did open would be closed and show up in
        // ran() instead of blocking the test. The short limit suits a wait that should find
        // nothing.
        ModalScript none([](QDialog *dialog) { dialog->reject(); }, 300);
        Form->BitBtnDrukujClick();
        EXPECT_FALSE(none.ran());
        EXPECT_EQ(Prompts->texts(), QStringList{question});
        EXPECT_EQ(Prompts->captions(), QStringList{QStringLiteral("Uwaga")});
    }
    Form->SetChanged(true);
    Set(FixedAttr::Nazwa, QStringLiteral("Dukat koronny"));
    Prompts->clear();
    Prompts->answer(Prompt::Yes);
    ModalScript shown([](QDialog *dialog) { dialog->reject(); });
    Form->BitBtnDrukujClick();
    EXPECT_TRUE(shown.ran());
    // Read from the object and not from the editor, so it holds only if the answer Yes really
    // stored the edited name.
    EXPECT_EQ(object->GetValueText(FixedAttr::Nazwa, nullptr, 0), QStringLiteral("Dukat koronny"));
}

TEST_F(RecordWindowSideCommandsTest, PreviewWithoutItsSetOffersTheEditorThenPreviewsAgain)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    Open(object);
    Prompts->answer(Prompt::Yes);
    QStringList shown;
    // Appends the class name of each dialog it meets, so the list also proves the order in which
    // they opened.
    auto record = [&shown](QDialog *dialog) {
        shown << dialog->metaObject()->className();
        dialog->reject();
    };
    // one dialog after the other; the second may take a while to build on a busy machine
    ModalScript editor(record, 60000);
    ModalScript preview(record, 60000);
    Form->PodgladObiektu();
    EXPECT_EQ(Prompts->texts(), QStringList{QStringLiteral("Nie zdefiniowano zestawu atrybutów o nazwie [Podgląd].\r\n\r\n"
                                                           "Czy chcesz utworzyć taki zestaw?")});
    EXPECT_EQ(shown, (QStringList{"TFormEdycjaZestawu", "TfrmPreview"}));
    // The section is there even though the script rejected the editor.
    EXPECT_TRUE(TAttributeSetFile(QStringLiteral("MIX")).HasSection(QStringLiteral("Podgląd")));

    // No: nothing more
    TAttributeSetFile(QStringLiteral("MIX")).DeleteSet(QStringLiteral("Podgląd"), {});
    Prompts->clear();
    Prompts->answer(Prompt::No);
    ModalScript nothing([](QDialog *dialog) { dialog->reject(); }, 300);
    Form->PodgladObiektu();
    EXPECT_FALSE(nothing.ran());
}

TEST_F(RecordWindowSideCommandsTest, UnlinkingAPersonEmptiesItsTexts)
{
    // Set before Open, because the person page is expected to be visible as soon as the window is
    // open.
    gEditionCode = QStringLiteral("GNlinia");
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    // The third value is the one the ID field shows; the second does not appear in the two fields
    // checked here.
    object->PersonLink() = {QStringLiteral("Jan Kowalski ur. 1900"), QStringLiteral("12"), QStringLiteral("I12")};
    Open(object);
    auto *pages = Find<QTabWidget>(QStringLiteral("PageControl1"));
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(Find<QWidget>(QStringLiteral("TabSheetPamiatki")))));
    auto *button = Find<QPushButton>(QStringLiteral("ButtonWybierzUsun"));
    EXPECT_EQ(button->text(), QStringLiteral("Usuń powiązanie"));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("AdvEditKWDaneOsoby"))->text(), QStringLiteral("Jan Kowalski ur. 1900"));
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("AdvEditKWDaneOsobyID"))->text(), QStringLiteral("I12"));

    // The same button works both ways: with a person linked it unlinks, and with none it starts
    // the choice of one.
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("Wybierz osobę z programu KW"));
    EXPECT_TRUE(Find<QLineEdit>(QStringLiteral("AdvEditKWDaneOsoby"))->text().isEmpty());
    EXPECT_TRUE(Form->IsChanged());
    ASSERT_TRUE(Form->ZapiszDane());
    // Saving keeps the link entry and empties its three texts; it does not remove the entry.
    ASSERT_TRUE(object->Person);
    EXPECT_TRUE(object->Person->Text.isEmpty());
    EXPECT_TRUE(object->Person->Id.isEmpty());
    EXPECT_TRUE(object->Person->Extra.isEmpty());

    // no one chosen in the picker: nothing linked
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("Wybierz osobę z programu KW"));
    EXPECT_TRUE(Form->PersonId.isEmpty());
}

TEST_F(RecordWindowSideCommandsTest, HelpOpensTheHelpDocument)
{
    Open(AddObject(QStringLiteral("MIX")));
    Find<QPushButton>(QStringLiteral("SpeedButton1"))->click();
    // The expected address is gProductSiteUrl from SetUp with the document's name appended.
    EXPECT_EQ(Shell.opened(), QStringList{QStringLiteral("https://www.trovanta.example/help_item.pdf")});
}

// The clipboard's text in an information box, as it is: line breaks and Polish letters kept, an
// empty clipboard giving an empty box; the record stays unchanged.
TEST_F(RecordWindowSideCommandsTest, ClipboardTextIsShownAsItIs)
{
    Open(AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}}));
    const QString texts[] = {QStringLiteral("Dukat 1923\nzłoty, żółć"), QString()};
    for (const QString &text : texts) {
        Prompts->clear();
        QGuiApplication::clipboard()->setText(text);
        Form->ShowClipboardText();
        // Fatal on purpose, since first() below must not be called on an empty list.
        ASSERT_EQ(Prompts->shown().size(), 1) << text.toStdString();
        const ScriptedPrompt::Shown &box = Prompts->shown().first();
        EXPECT_EQ(box.icon, Prompt::Icon::Information);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.buttons, Prompt::Buttons(Prompt::Ok));
        EXPECT_FALSE(Form->IsChanged());
    }
}
