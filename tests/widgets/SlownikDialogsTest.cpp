// The dictionary dialogs and the attached-document dialog, driven as a user drives them. Entries
// of megabytes (a foreign or hand-edited catalogue, a paste): the choice lists them by their
// beginnings and gives them whole, the editor shows them cut, keeps them whole and changes them
// only as a whole.
#include "support/ModalScript.h"
#include "support/ScriptedPrompt.h"
#include "support/SharedDialogsFixture.h"

#include "core/Bazaunit.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "widgets/FileNameEdit.h"
#include "widgets/UCalaWartosc.h"
#include "widgets/UEdycjaPliku.h"
#include "widgets/USlownikEdycja.h"
#include "widgets/USlownikWybor.h"
#include "widgets/UZestawyParametrow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <functional>

namespace {

// Finds a descendant by type and object name. A missing one is recorded as a failure, but the test
// runs on and null is returned, so a caller that uses the result at once would crash after the
// message.
template <class T>
T *Child(QWidget *dialog, const char *name)
{
    auto *found = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The click is handled before this returns. When the button opens a modal dialog, the call lasts
// until that dialog closes, so a ModalScript has to be set up beforehand.
void Click(QWidget *dialog, const char *name)
{
    QTest::mouseClick(Child<QPushButton>(dialog, name), Qt::LeftButton);
}

// Texts come in the order of the rows, not in the order of selecting, and as they are shown: a
// long entry would come cut.
QStringList Selected(QWidget *dialog)
{
    QStringList texts;
    auto *list = Child<QListWidget>(dialog, "ListBox1");
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            texts << list->item(i)->text();
    }
    return texts;
}

// About two megabytes of words, with no list separator in them, nor a blank at their ends.
QString LongEntry(const char *words)
{
    // The length is counted in QChar units after decoding, not in UTF-8 bytes. "Królestwo Obojga
    // Narodów " has 25, so 2097152 / 25 + 1 = 83887 repeats give 2097175 units, and trimming the
    // last blank leaves 2097174.
    const QString word = QString::fromUtf8(words);
    return word.repeated(2 * 1024 * 1024 / word.size() + 1).trimmed();
}

// A text shown for a value: its beginning, cut and marked.
void ExpectCutBeginning(const QString &shown, const QString &value, const char *what)
{
    // The mark counts towards the limit. Without its last character, the mark, the shown text must
    // be an exact prefix of the value.
    EXPECT_LE(shown.size(), kShownLineLimit) << what;
    EXPECT_TRUE(shown.endsWith(QChar(kShownTextCutMark))) << what;
    EXPECT_TRUE(value.startsWith(shown.chopped(1))) << what;
}

void Press(QWidget *widget, const char *keys)
{
    // QKeySequence turns a name such as "Ctrl+Backspace" into a key with its modifiers. Only the
    // first combination is used, so the name must be a valid one and stand for a single stroke.
    const QKeyCombination key = QKeySequence(QString::fromUtf8(keys))[0];
    QTest::keyClick(widget, key.key(), key.keyboardModifiers());
}

// The memo's cursor put at a position of a line (-1: its end), or a selection from one to the other.
void Put(TDictionaryMemo *memo, int line, int at, int toLine = -2, int toAt = 0)
{
    // Turns a line and an offset in it into a position in the document. A block's length includes
    // its separator: a line "Ag" has length 3, so its end is offset 2. For a cut entry the offsets
    // count in the shown text, not in the whole value.
    auto position = [memo](int number, int offset) {
        const QTextBlock block = memo->document()->findBlockByNumber(number);
        return block.position() + (offset < 0 ? block.length() - 1 : offset);
    };
    QTextCursor cursor(memo->document());
    cursor.setPosition(position(line, at));
    // -1 already means a line's end, so -2 is the value for "no selection". With a target line the
    // first position stays as the anchor and the cursor moves to the second.
    if (toLine > -2)
        cursor.setPosition(position(toLine, toAt), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
}

} // namespace

using SlownikDialogsTest = SharedDialogsTest;

// Prepare alone fills and selects the list, and GetChoice reads it back, so the dialog is never
// run here. In the first case "a,b" meets the dictionary A, c: "a" selects A, "b" is not there and
// is appended as the third row, and the choice comes back as "A, b", in the dictionary's spelling.
TEST_F(SlownikDialogsTest, ChoiceSelectsTheFieldsValuesAndGivesThemBack)
{
    gListSeparator = QStringLiteral(",");
    struct Case {
        const char *what;
        QStringList dictionary;
        QString field;
        bool multiLine;
        QStringList listed;
        QStringList selected;
        QString choice;
    };
    const Case cases[] = {
        {"single line, one found in other case, one appended", {"A", "c"}, "a,b", false, {"A", "c", "b"}, {"A", "b"}, "A, b"},
        {"blanks do not split", {"x y"}, " x y ", false, {"x y"}, {"x y"}, "x y"},
        {"an empty field selects nothing", {"A"}, "", false, {"A"}, {}, ""},
        {"multi-line keeps one value per line", {"Ag", "Au"}, "Au\r\nCu", true, {"Ag", "Au", "Cu"}, {"Au", "Cu"}, "Au\r\nCu"},
    };
    for (const Case &c : cases) {
        // Prepare takes a pointer to a list it could change, so each case hands over a copy and
        // compares it with the original afterwards. Values appended to the list box must not get
        // into it.
        QStringList dictionary = c.dictionary;
        ASSERT_TRUE(FormSlownikWybor->Prepare(QStringLiteral("Monety: Metal"), &dictionary, c.field, c.multiLine));
        auto *list = Child<QListWidget>(FormSlownikWybor, "ListBox1");
        QStringList listed;
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        EXPECT_EQ(listed, c.listed) << c.what;
        EXPECT_EQ(Selected(FormSlownikWybor), c.selected) << c.what;
        EXPECT_EQ(FormSlownikWybor->GetChoice(c.multiLine), c.choice) << c.what;
        EXPECT_EQ(dictionary, c.dictionary) << c.what << ": the dictionary itself is untouched";
    }
    EXPECT_EQ(Child<QLabel>(FormSlownikWybor, "LabelTytul")->text(), "Monety: Metal");
    EXPECT_EQ(FormSlownikWybor->windowTitle(), "Wybierz ze słownika");
}

TEST_F(SlownikDialogsTest, ChoiceIsChosenOnlyByWybierz)
{
    QStringList dictionary{QStringLiteral("A")};
    // Anuluj goes first, then Wybierz, on the same dialog object. The value is selected both
    // times, so only the button makes the difference in Chosen.
    for (const char *button : {"ButtonAnuluj", "ButtonWybierz"}) {
        FormSlownikWybor->Prepare(QString(), &dictionary, QStringLiteral("A"), false);
        // The script has to exist before exec(), which returns only when the dialog has been
        // closed from inside.
        ModalScript script([&](QDialog *dialog) { Click(dialog, button); });
        FormSlownikWybor->exec();
        EXPECT_EQ(FormSlownikWybor->Chosen, QLatin1String(button) == QLatin1String("ButtonWybierz")) << button;
    }
}

// Plays whole key sequences on one dialog object, used again for each case, so that anything left
// over from an earlier showing would spoil the next.
TEST_F(SlownikDialogsTest, ChoiceIsMadeByKeys)
{
    gListSeparator = QStringLiteral(",");
    // The order of the entries matters to the cases. P, P goes to Pt and then to Pd; "c", Up goes
    // to Cu and back to Pd; "-", Up goes to -brak- and back to Cu; and "A" pressed on Cu finds
    // nothing below and goes round to Ag.
    QStringList dictionary{QStringLiteral("Ag"), QStringLiteral("Au"), QStringLiteral("Pt"), QStringLiteral("Pd"),
                           QStringLiteral("Cu"), QStringLiteral("-brak-")};
    struct Case {
        const char *what;
        QString field;
        QStringList keys; // pressed on whatever has the keyboard
        bool chosen;
        QString choice;
    };
    // in order: a case ending on a button comes before one that must start in the list again
    const Case cases[] = {
        {"Down, Down, Enter takes the third", "", {"Down", "Down", "Return"}, true, "Pt"},
        {"Enter alone takes the first", "", {"Enter"}, true, "Ag"},
        {"Space selects several", "", {"Space", "Down", "Down", "Space", "Return"}, true, "Ag, Pt"},
        {"Up goes back", "", {"Down", "Down", "Up", "Space", "Return"}, true, "Au"},
        {"a letter goes to the next entry starting with it", "", {"P", "P", "Return"}, true, "Pd"},
        {"a small letter too, and it selects nothing", "", {"c", "Up", "Return"}, true, "Pd"},
        {"a sign as a letter", "", {"-", "Up", "Return"}, true, "Cu"},
        {"the keys start on the field's value", "Pt", {"Down", "Space", "Return"}, true, "Pt, Pd"},
        {"a letter goes round to the top", "Cu", {"A", "Space", "Return"}, true, "Ag, Cu"},
        {"the only value unselected empties the field", "Pt", {"Space", "Return"}, true, ""},
        {"Escape chooses nothing", "Pt", {"Down", "Space", "Escape"}, false, ""},
        {"Enter on a focused Wybierz", "", {"Down", "Space", "Tab", "Tab", "Return"}, true, "Au"},
        {"Enter on a focused Anuluj", "", {"Down", "Space", "Shift+Tab", "Return"}, false, ""},
        {"the next showing starts in the list", "", {"Down", "Return"}, true, "Au"},
    };
    // With an empty field and nothing selected, Enter takes the current row: Down, Down, Return
    // gives Pt. Once something is selected, Enter gives the selection instead, in row order:
    // Space, Down, Down, Space gives "Ag, Pt". A field's only value unselected by Space gives an
    // empty choice, not the row the keys stand on.
    for (const Case &c : cases) {
        FormSlownikWybor->Prepare(QStringLiteral("Monety: Metal"), &dictionary, c.field, false);
        bool stillOpen = false;
        ModalScript script([&](QDialog *dialog) {
            // Keys go to the widget with the focus, and there is one only when the window is
            // active. A failed ASSERT leaves just this lambda, not the test, which is why the test
            // asks script.ran() afterwards.
            ASSERT_TRUE(ModalScript::waitActive(dialog));
            for (const QString &name : c.keys) {
                const QKeyCombination key = QKeySequence(name)[0];
                // Looked up again for every key, because Tab and Shift+Tab move the focus from the
                // list to the buttons.
                QWidget *focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr) << c.what;
                QTest::keyClick(focus, key.key(), key.keyboardModifiers());
            }
            // The last key of every case should have closed the dialog. If it did not, the dialog
            // is rejected here so that exec() can return, and the flag makes the case fail instead
            // of hanging.
            stillOpen = dialog->isVisible();
            if (stillOpen)
                dialog->reject();
        });
        FormSlownikWybor->exec();
        EXPECT_TRUE(script.ran()) << c.what;
        EXPECT_FALSE(stillOpen) << c.what;
        EXPECT_EQ(FormSlownikWybor->Chosen, c.chosen) << c.what;
        // After a cancelled showing GetChoice is not compared, since only Chosen tells a caller
        // whether to use it.
        if (c.chosen) {
            EXPECT_EQ(FormSlownikWybor->GetChoice(false), c.choice) << c.what;
        }
    }
    EXPECT_EQ(dictionary.size(), 6);
}

// Looks at the painted pixels, because the mark of the current row is a matter of drawing: nothing
// is selected in the list, so its selection would tell nothing.
TEST_F(SlownikDialogsTest, ChoiceShowsWhereTheKeysStand)
{
    QStringList dictionary{QStringLiteral("Ag"), QStringLiteral("Au"), QStringLiteral("Pt")};
    FormSlownikWybor->Prepare(QString(), &dictionary, QString(), false);
    ModalScript script([&](QDialog *dialog) {
        ASSERT_TRUE(ModalScript::waitActive(dialog));
        auto *list = Child<QListWidget>(dialog, "ListBox1");
        // Moves from the first row to the second without selecting it, so the mark found there
        // can't be that of a selection.
        QTest::keyClick(list, Qt::Key_Down);
        // the current entry, not selected, is framed in the highlight colour all round
        const QRect row = list->visualItemRect(list->item(1));
        // The viewport is what visualItemRect measures in, so the rectangles of the rows fit the
        // picture without shifting.
        const QImage shot = list->viewport()->grab().toImage();
        const QRgb mark = list->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        // One point in the middle of each side, one pixel inside the row's edge.
        const QPoint edges[] = {{row.left() + 1, row.center().y()}, {row.right() - 1, row.center().y()},
                                {row.center().x(), row.top() + 1}, {row.center().x(), row.bottom() - 1}};
        // The picture is in device pixels and the rectangles in logical ones. At a ratio of 2 the
        // point (1, 10) is read at (2, 20).
        for (const QPoint &at : edges)
            EXPECT_EQ(shot.pixel(at * shot.devicePixelRatio()), mark) << at.x() << "," << at.y();
        // the entries around it carry no mark
        const QRect other = list->visualItemRect(list->item(2));
        EXPECT_NE(shot.pixel(QPoint(other.left() + 1, other.center().y()) * shot.devicePixelRatio()), mark);
        dialog->reject();
    });
    FormSlownikWybor->exec();
    EXPECT_TRUE(script.ran());
}

// The editor opens from the choice's own button and works on the same dictionary, after which the
// choice has to list it again without losing the selection.
TEST_F(SlownikDialogsTest, EditingTheDictionaryFromTheChoiceKeepsWhatWasChosen)
{
    QStringList dictionary{QStringLiteral("Ag"), QStringLiteral("Au")};
    FormSlownikWybor->Prepare(QStringLiteral("Monety: Metal"), &dictionary, QStringLiteral("Au"), false);
    // Preparing the test may have marked the catalogue, so the mark is cleared to make sure that
    // the later one comes from the edit.
    gCatalogue->Objects->SetModified(false);
    QString heading;
    // Answers the editor, which the click below opens. Its controls are looked up in the dialog
    // the script is given, not in the choice.
    ModalScript script([&](QDialog *dialog) {
        heading = Child<QLabel>(dialog, "LabelTytul")->text();
        Child<QPlainTextEdit>(dialog, "MemoLista")->setPlainText(QStringLiteral("Pt\nAg\nAu"));
        Click(dialog, "ButtonZapisz");
    });
    Click(FormSlownikWybor, "ButtonEdytujSlownik");
    EXPECT_TRUE(script.ran());
    EXPECT_EQ(heading, "Monety: Metal");
    EXPECT_EQ(dictionary, (QStringList{"Pt", "Ag", "Au"}));
    // Au has moved from the second row to the third, so the selection must follow the value and
    // not the row number.
    EXPECT_EQ(Selected(FormSlownikWybor), QStringList{"Au"});
    EXPECT_TRUE(gCatalogue->IsModified());

    // "Zapisz" with no edit stores nothing new and marks nothing
    gCatalogue->Objects->SetModified(false);
    ModalScript unchanged([&](QDialog *dialog) { Click(dialog, "ButtonZapisz"); });
    Click(FormSlownikWybor, "ButtonEdytujSlownik");
    // Zapisz was clicked, yet Saved stays false: it tells that something was stored, not which
    // button closed the editor.
    EXPECT_FALSE(FormSlownikEdycja->Saved);
    EXPECT_FALSE(gCatalogue->IsModified());
}

// Each line of the memo is a value, and what is stored is the list after the rules are applied.
// "apple" repeats "Apple" and goes, the first spelling stays, while " Pear" and "Pear" are two
// values because the leading blank counts. A line of nothing but blanks is dropped like an empty
// one.
TEST_F(SlownikDialogsTest, DictionaryEditorStoresByTheLineRule)
{
    struct Case {
        const char *what;
        QString memo;
        bool sort;
        QStringList stored;
    };
    const Case cases[] = {
        {"a repeat in other case is dropped, blanks are kept", "Apple\napple\n Pear\nPear", false, {"Apple", " Pear", "Pear"}},
        {"empty lines hold no value", "a\n\n  \nb\n", false, {"a", "b"}},
        {"sorted by Polish collation, case ignored, repeats dropped", "żółw\nAla\nćma\nala\nbąk", true,
         {"Ala", "bąk", "ćma", "żółw"}},
    };
    for (const Case &c : cases) {
        // Starts from a value that no case stores, so every case is a real change and Saved must
        // be true.
        QStringList dictionary{QStringLiteral("stare")};
        FormSlownikEdycja->Prepare(QStringLiteral("Tytuł"), &dictionary);
        EXPECT_EQ(Child<QPlainTextEdit>(FormSlownikEdycja, "MemoLista")->toPlainText(), "stare");
        EXPECT_FALSE(FormSlownikEdycja->Changed);
        ModalScript script([&](QDialog *dialog) {
            Child<QPlainTextEdit>(dialog, "MemoLista")->setPlainText(c.memo);
            // Sorting works on the memo and comes before saving. Of "Ala" and "ala" only the first
            // is kept, and "ćma" comes between "bąk" and "żółw", where an order by character codes
            // would put it after "bąk" only by chance of its letter.
            if (c.sort)
                Click(dialog, "ButtonSortuj");
            Click(dialog, "ButtonZapisz");
        });
        FormSlownikEdycja->exec();
        EXPECT_EQ(dictionary, c.stored) << c.what;
        EXPECT_TRUE(FormSlownikEdycja->Saved) << c.what;
    }
    QStringList dictionary{QStringLiteral("x")};
    FormSlownikEdycja->Prepare(QString(), &dictionary);
    // Cancelling after an edit must leave the caller's list as it was and Saved false, though the
    // showing before it had set Saved to true.
    ModalScript cancel([&](QDialog *dialog) {
        Child<QPlainTextEdit>(dialog, "MemoLista")->setPlainText(QStringLiteral("y"));
        Click(dialog, "ButtonAnuluj");
    });
    FormSlownikEdycja->exec();
    EXPECT_EQ(dictionary, QStringList{"x"});
    EXPECT_FALSE(FormSlownikEdycja->Saved);
}

// Goes through one window from start to end, so the steps depend on each other: what is stored at
// one step is what the next ones compare with.
TEST_F(SlownikDialogsTest, DictionariesEditorListsEditsAndAsksOnLeaving)
{
    // Builds a module with two attributes, of which only the first has a dictionary. The module is
    // handed over to the catalogue, and the returned pointer is used later to read what was stored
    // in it.
    auto addModule = [](const QString &name, const QString &code, QStringList values) {
        auto module = std::make_unique<KWModulItem>(name, name, code);
        auto attr = std::make_unique<TOpisAtr>(1001, QStringLiteral("TEXT"), QString(), QStringLiteral("Metal"), QString(), 1);
        attr->Dictionary = 1;
        attr->DictionaryValue = values;
        module->AddAttr(std::move(attr));
        module->AddAttr(std::make_unique<TOpisAtr>(1002, QStringLiteral("TEXT"), QString(), QStringLiteral("Bez"), QString(), 1));
        return gCatalogue->AddModule(std::move(module));
    };
    // Żetony is added first but must be listed second, so the list is sorted by name and not kept
    // in the order of adding.
    KWModulItem *zeta = addModule(QStringLiteral("Żetony"), QStringLiteral("Z"), {QStringLiteral("Mosiądz")});
    KWModulItem *monety = addModule(QStringLiteral("Monety"), QStringLiteral("M"), {QStringLiteral("Ag")});
    FormZestawyParametrow->FillDictionaries();
    FormZestawyParametrow->show();
    auto *list = Child<QTreeWidget>(FormZestawyParametrow, "ListViewSlowniki");
    // Two rows for four attributes: those without a dictionary are left out.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "Monety");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "Żetony");
    EXPECT_EQ(Child<QGroupBox>(FormZestawyParametrow, "PanelSlownikEdycja")->title(), "Wybierz słownik z listy");
    // With no dictionary chosen there is nothing to edit, so the memo stays hidden and the group
    // box asks for a choice.
    EXPECT_TRUE(Child<QPlainTextEdit>(FormZestawyParametrow, "MemoSlownikWartosci")->isHidden());

    // Answers are given before the action that asks, because the question is put and answered
    // inside that action.
    ScriptedPrompt prompt;
    auto *memo = Child<QPlainTextEdit>(FormZestawyParametrow, "MemoSlownikWartosci");
    auto *save = Child<QPushButton>(FormZestawyParametrow, "ButtonZapisz");
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(Child<QLabel>(FormZestawyParametrow, "LabelTytul")->text(), "Monety: Metal");
    EXPECT_EQ(memo->toPlainText(), "Ag");
    // Filling the memo on a change of dictionary must not count as an edit; only the change of
    // text that follows enables the button.
    EXPECT_FALSE(save->isEnabled());
    memo->setPlainText(QStringLiteral("Ag\nAu"));
    EXPECT_TRUE(save->isEnabled());
    // leaving with Yes stores into the dictionary left
    prompt.answer(Prompt::Yes);
    // The question comes while the current row is already changing. The edits must go to Monety,
    // the row being left, and not to Żetony, the row being entered.
    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_EQ(monety->FindAttr(1001)->DictionaryValue, (QStringList{"Ag", "Au"}));
    EXPECT_EQ(memo->toPlainText(), "Mosiądz");
    // leaving with No drops the edits
    memo->setPlainText(QStringLiteral("Cu"));
    prompt.answer(Prompt::No);
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_EQ(zeta->FindAttr(1001)->DictionaryValue, QStringList{"Mosiądz"});
    // leaving with Anuluj (Escape) stays on the dictionary, its edits still in the memo
    memo->setPlainText(QStringLiteral("Ag\nPd"));
    prompt.answer(Prompt::Cancel);
    list->setCurrentItem(list->topLevelItem(1));
    // Lets queued events run, so that a return to the old row put off until after the change of
    // row is done before the checks.
    QApplication::processEvents();
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    // The current row and the selected row are separate things in a tree widget, and both have to
    // be back on the first one.
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_EQ(memo->toPlainText(), "Ag\nPd");
    EXPECT_EQ(Child<QLabel>(FormZestawyParametrow, "LabelTytul")->text(), "Monety: Metal");
    EXPECT_TRUE(save->isEnabled());
    // Still the values stored by the first Yes: cancelling neither saves the new edits nor takes
    // back the old ones.
    EXPECT_EQ(monety->FindAttr(1001)->DictionaryValue, (QStringList{"Ag", "Au"}));
    // closing asks too, and Anuluj keeps the window
    prompt.answer(Prompt::Cancel);
    FormZestawyParametrow->close();
    // A refused close leaves the window open with its edits, so the next close has to ask once
    // more.
    EXPECT_TRUE(FormZestawyParametrow->isVisible());
    memo->setPlainText(QStringLiteral("Pt"));
    prompt.answer(Prompt::Yes);
    FormZestawyParametrow->close();
    EXPECT_EQ(monety->FindAttr(1001)->DictionaryValue, QStringList{"Pt"});
    EXPECT_FALSE(FormZestawyParametrow->isVisible());
    // One question for each attempt to leave with edits: Yes, No and Cancel on changing rows, then
    // Cancel and Yes on closing. Any further question, such as one asked again while the row is
    // being put back, would make the list longer.
    EXPECT_EQ(prompt.texts(), QStringList(5, QStringLiteral("Słownik został zmieniony! Czy zapisać zmiany?")));
    EXPECT_EQ(prompt.captions().value(0), "Uwaga");
    EXPECT_TRUE(gCatalogue->IsModified());
}

// Tries the two refusals and then a save on the same dialog object. The old name and path are
// replaced in the fields before saving, so the results must come from the fields and not from
// SetData.
TEST_F(SlownikDialogsTest, DocumentDialogNeedsANameAndAPath)
{
    struct Case {
        const char *what;
        QString name;
        QString path;
        QString message;
        bool saved;
    };
    const Case cases[] = {
        {"no name", "", "/tmp/a.pdf", "Podaj nazwę!", false},
        {"no path", "Opis", "", "Podaj nazwę progrmu lub strony WWW!", false},
        {"both", "Opis", "https://example.org", "", true},
    };
    for (const Case &c : cases) {
        // New for each case, so its first text belongs to this case. value(0) gives an empty
        // string when nothing was asked, which is what the good case expects.
        ScriptedPrompt prompt;
        FormEdycjaPliku->SetData(QStringLiteral("stara"), QStringLiteral("stary"), QStringLiteral("1"), QString());
        ModalScript script([&](QDialog *dialog) {
            // The "1" given to SetData must show as a ticked box. Unticked below, it must come
            // back as an empty PrintFlag.
            EXPECT_TRUE(Child<QCheckBox>(dialog, "CheckBoxWydruk")->isChecked());
            Child<QLineEdit>(dialog, "AdvEditNazwa")->setText(c.name);
            Child<TFileNameEdit>(dialog, "AdvFileNameEditProgram")->setText(c.path);
            Child<QCheckBox>(dialog, "CheckBoxWydruk")->setChecked(false);
            Click(dialog, "ButtonZapisz");
            // A refused save leaves the dialog open, and without a second click exec() would not
            // return. After a good save the dialog is already hidden and must not be clicked
            // again.
            if (dialog->isVisible())
                Click(dialog, "ButtonZamknij");
        });
        FormEdycjaPliku->exec();
        EXPECT_EQ(FormEdycjaPliku->Saved, c.saved) << c.what;
        EXPECT_EQ(prompt.texts().value(0), c.message) << c.what;
        if (c.saved) {
            EXPECT_EQ(FormEdycjaPliku->DocName, c.name);
            EXPECT_EQ(FormEdycjaPliku->DocPath, c.path);
            EXPECT_EQ(FormEdycjaPliku->PrintFlag, "");
        }
    }
    // a saved showing closed afterwards by its close box reports nothing saved
    FormEdycjaPliku->SetData(QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("L"));
    ModalScript closed([&](QDialog *dialog) {
        EXPECT_TRUE(Child<TFileNameEdit>(dialog, "AdvFileNameEditProgram")->lineEdit()->isReadOnly());
        dialog->close();
    });
    FormEdycjaPliku->exec();
    EXPECT_FALSE(FormEdycjaPliku->Saved);
    EXPECT_EQ(FormEdycjaPliku->windowTitle(), "Dokumenty / Strony WWW");
}

TEST_F(SlownikDialogsTest, EnterInTheDocumentDialogSavesFromEitherField)
{
    // "path" is not an object name but stands for the line edit inside the file name field, which
    // has to be reached through its owner.
    for (const char *field : {"AdvEditNazwa", "path"}) {
        FormEdycjaPliku->SetData(QStringLiteral("Umowa"), QStringLiteral("/tmp/umowa.pdf"), QString(), QString());
        ModalScript script([&](QDialog *dialog) {
            // Wrapped in a QByteArray to compare the characters; two plain pointers would compare
            // addresses. The cast gives both branches of the choice a common type.
            QWidget *target = QByteArray(field) == "path"
                                  ? static_cast<QWidget *>(Child<TFileNameEdit>(dialog, "AdvFileNameEditProgram")->lineEdit())
                                  : Child<QLineEdit>(dialog, field);
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            // If Enter did nothing, the dialog is closed here, so that the checks on Saved fail
            // instead of exec() waiting on.
            if (dialog->isVisible())
                dialog->reject();
        });
        FormEdycjaPliku->exec();
        EXPECT_TRUE(FormEdycjaPliku->Saved) << field;
        EXPECT_EQ(FormEdycjaPliku->DocName, "Umowa") << field;
    }
}

// Two different texts far over the limit of a shown line: Entry lies in the dictionaries, Other
// comes from outside them. Every test gets its own fixture object, so both are built anew for
// each.
class SlownikLongEntriesTest : public SharedDialogsTest
{
protected:
    const QString Entry = LongEntry("Królestwo Obojga Narodów ");
    const QString Other = LongEntry("Rzeczpospolita Polska ");
};

// The list must show a long value cut but work with the whole of it, both when comparing it with
// the field and when giving the choice back.
TEST_F(SlownikLongEntriesTest, TheChoiceListsALongEntryByItsBeginningAndGivesItWhole)
{
    gListSeparator = QStringLiteral(",");
    struct Case {
        const char *what;
        QString field;
        int longRow; // the row of the long entry chosen
        QString longValue;
        QString choice;
    };
    // The first case gives the value in capitals and must get back the dictionary's own spelling.
    // In the second the dictionary fills rows 0 to 2, so the value it lacks is appended as row 3,
    // while Ag in row 0 is selected too and comes first in the choice.
    const Case cases[] = {
        {"the field's value, in other letter case, selects the entry", Entry.toUpper(), 1, Entry, Entry},
        {"a long value the dictionary lacks is listed by its beginning", QStringLiteral("Ag,") + Other, 3, Other,
         QStringLiteral("Ag, ") + Other},
    };
    for (const Case &c : cases) {
        QStringList dictionary{QStringLiteral("Ag"), Entry, QStringLiteral("Au")};
        ASSERT_TRUE(FormSlownikWybor->Prepare(QStringLiteral("Monety: Kraj"), &dictionary, c.field, false));
        auto *list = Child<QListWidget>(FormSlownikWybor, "ListBox1");
        // Guards the item taken next: if the value was not appended, item() would give null.
        ASSERT_GT(list->count(), c.longRow) << c.what;
        QListWidgetItem *item = list->item(c.longRow);
        ExpectCutBeginning(item->text(), c.longValue, c.what);
        EXPECT_TRUE(item->isSelected()) << c.what;
        // The cut text can't show how long the value is, so the tooltip has to tell the number of
        // characters of the whole.
        EXPECT_TRUE(item->toolTip().contains(CharacterCountText(c.longValue.size()))) << c.what;
        // Compared inside EXPECT_TRUE, not with EXPECT_EQ, which would print both values,
        // megabytes each, when they differ.
        EXPECT_TRUE(FormSlownikWybor->GetChoice(false) == c.choice) << c.what;
        EXPECT_TRUE(dictionary == (QStringList{QStringLiteral("Ag"), Entry, QStringLiteral("Au")})) << c.what;
    }

    // chosen by the keys: its first letter, Space, Enter
    QStringList dictionary{QStringLiteral("Ag"), Entry, QStringLiteral("Au")};
    FormSlownikWybor->Prepare(QStringLiteral("Monety: Kraj"), &dictionary, QString(), false);
    ModalScript script([](QDialog *dialog) {
        ASSERT_TRUE(ModalScript::waitActive(dialog));
        // K leaves Ag for the entry starting with "Królestwo", Space selects it and Return closes
        // the dialog. The focus is asked for again before each key.
        for (const char *key : {"K", "Space", "Return"})
            Press(QApplication::focusWidget(), key);
    });
    FormSlownikWybor->exec();
    EXPECT_TRUE(FormSlownikWybor->Chosen);
    EXPECT_TRUE(FormSlownikWybor->GetChoice(false) == Entry);
}

// The memo holds only the cut beginning of the long entry, so a save that simply read its text
// would shorten the entry. Each case edits around or on that line, saves, and compares the stored
// list with the whole value.
TEST_F(SlownikLongEntriesTest, TheEditorKeepsALongEntryWholeWhateverIsEditedAroundIt)
{
    const QString ag = QStringLiteral("Ag");
    const QString au = QStringLiteral("Au");
    const QString cu = QStringLiteral("Cu");
    struct Case {
        const char *what;
        std::function<void(TDictionaryMemo *)> edit; // the long entry is line 1 of Ag, it, Au
        QStringList stored;
        bool saved; // anything was edited
    };
    // The last member tells whether anything was edited, not whether the result differs. Enter and
    // then Backspace give back the same three entries but count as an edit, while keys that the
    // memo refuses leave Saved false.
    const Case cases[] = {
        {"nothing edited", [](TDictionaryMemo *) {}, {ag, Entry, au}, false},
        {"another line typed in",
         [](TDictionaryMemo *memo) {
             Put(memo, 0, -1);
             QTest::keyClicks(memo, QStringLiteral("x"));
         },
         {QStringLiteral("Agx"), Entry, au}, true},
        {"Enter on it starts a line after it",
         [](TDictionaryMemo *memo) {
             // The cursor is inside the shown beginning, where an ordinary memo would split the
             // line in two. Here the new line must come after the entry, which stays in one piece.
             Put(memo, 1, 5);
             Press(memo, "Return");
             QTest::keyClicks(memo, QStringLiteral("Cu"));
         },
         {ag, Entry, cu, au}, true},
        {"Enter at its start starts a line before it",
         [](TDictionaryMemo *memo) {
             // At offset 0 the new line comes before the entry, and the text typed next must land
             // in that line and not in the entry.
             Put(memo, 1, 0);
             Press(memo, "Return");
             QTest::keyClicks(memo, QStringLiteral("Cu"));
         },
         {ag, cu, Entry, au}, true},
        {"Backspace after it joins no line to it",
         [](TDictionaryMemo *memo) {
             // At the start of Au, Backspace would join it to the long line above. Both forms of
             // the key are tried, since Ctrl+Backspace deletes a whole word and is a separate
             // command.
             Put(memo, 2, 0);
             Press(memo, "Backspace");
             Press(memo, "Ctrl+Backspace");
         },
         {ag, Entry, au}, false},
        {"Delete before it joins it to no line",
         [](TDictionaryMemo *memo) {
             // The same join from the other side: Delete at the end of Ag would pull the long line
             // up to it.
             Put(memo, 0, -1);
             Press(memo, "Delete");
         },
         {ag, Entry, au}, false},
        {"an empty line after it goes by Backspace",
         [](TDictionaryMemo *memo) {
             // The line after the entry is empty here, so removing it joins no text to the entry
             // and is allowed.
             Put(memo, 1, -1);
             Press(memo, "Return");
             Press(memo, "Backspace");
         },
         {ag, Entry, au}, true},
        {"a selection of part of it deletes nothing",
         [](TDictionaryMemo *memo) {
             // The selection runs from inside the long entry to after the "A" of Au. It touches
             // the entry without covering it, so neither deleting nor cutting may change anything,
             // not even the part in Au.
             Put(memo, 1, 10, 2, 1);
             Press(memo, "Delete");
             Press(memo, "Ctrl+X");
         },
         {ag, Entry, au}, false},
        {"a selection of all of it deletes it",
         [](TDictionaryMemo *memo) {
             // From the start of the entry to the start of Au, so the line break goes with it and
             // no empty line is left.
             Put(memo, 1, 0, 2, 0);
             Press(memo, "Delete");
         },
         {ag, au}, true},
        {"a long paste is held whole",
         [this](TDictionaryMemo *memo) {
             // The leading line break ends the line Au, so the long text becomes a line of its own
             // and Pt another. The paste must be held whole although the memo shows it cut.
             QApplication::clipboard()->setText(QStringLiteral("\n") + Other + QStringLiteral("\nPt"));
             Put(memo, 2, -1);
             Press(memo, "Ctrl+V");
         },
         {ag, Entry, au, Other, QStringLiteral("Pt")}, true},
        {"Sortuj sorts the whole entries",
         [](TDictionaryMemo *memo) {
             // The button belongs to the dialog, which is reached as the memo's window. The long
             // entry moves from the second place to the third, and its whole value has to move
             // with its shown line.
             QTest::mouseClick(Child<QPushButton>(memo->window(), "ButtonSortuj"), Qt::LeftButton);
         },
         {ag, au, Entry}, true},
    };
    for (const Case &c : cases) {
        QStringList dictionary{ag, Entry, au};
        FormSlownikEdycja->Prepare(QStringLiteral("Monety: Kraj"), &dictionary);
        auto *memo = Child<TDictionaryMemo>(FormSlownikEdycja, "MemoLista");
        ModalScript script([&](QDialog *dialog) {
            ASSERT_TRUE(ModalScript::waitActive(dialog));
            // Read before the edit: three lines, the middle one cut. Without the check on their
            // number, shown[1] could lie outside the list.
            const QStringList shown = memo->toPlainText().split(QLatin1Char('\n'));
            ASSERT_EQ(shown.size(), 3) << c.what;
            ExpectCutBeginning(shown[1], Entry, c.what);
            c.edit(memo);
            QTest::mouseClick(Child<QPushButton>(dialog, "ButtonZapisz"), Qt::LeftButton);
        });
        FormSlownikEdycja->exec();
        EXPECT_TRUE(script.ran()) << c.what;
        // Prints only the number of entries on failure, for the values themselves are too long to
        // read.
        EXPECT_TRUE(dictionary == c.stored) << c.what << ": " << dictionary.size() << " entries";
        EXPECT_EQ(FormSlownikEdycja->Saved, c.saved) << c.what;
    }

    // a selection of all of it copies it whole
    QStringList dictionary{ag, Entry, au};
    FormSlownikEdycja->Prepare(QString(), &dictionary);
    auto *memo = Child<TDictionaryMemo>(FormSlownikEdycja, "MemoLista");
    // Selects from the start of Ag to the end of the shown beginning of the entry. That covers the
    // whole line, so the clipboard must get the whole value and not the cut text with its mark.
    Put(memo, 0, 0, 1, -1);
    memo->copy();
    EXPECT_TRUE(QApplication::clipboard()->text() == ag + QStringLiteral("\n") + Entry);
}

// Three ways of asking for the whole entry, each of which opens a second window over the editor.
// What that window shows must be the full value, and only its OK may change the entry.
TEST_F(SlownikLongEntriesTest, TheLongEntryOpensWholeToBeChanged)
{
    struct Case {
        const char *what;
        std::function<void(TDictionaryMemo *)> ask;
        bool change; // OK with a word added, else Anuluj
    };
    const Case cases[] = {
        {"F2", [](TDictionaryMemo *memo) { Press(memo, "F2"); }, true},
        {"typing", [](TDictionaryMemo *memo) { QTest::keyClicks(memo, QStringLiteral("x")); }, true},
        {"a double click",
         [](TDictionaryMemo *memo) {
             // The cursor was put on the long line just before, so its rectangle gives a point on
             // that line. It is measured in the viewport, which is why the click goes there and
             // not to the memo.
             const QRect line = memo->cursorRect(memo->textCursor());
             QTest::mouseDClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
         },
         false},
    };
    for (const Case &c : cases) {
        QStringList dictionary{QStringLiteral("Ag"), Entry};
        FormSlownikEdycja->Prepare(QStringLiteral("Monety: Kraj"), &dictionary);
        auto *memo = Child<TDictionaryMemo>(FormSlownikEdycja, "MemoLista");
        QString opened;
        // The outer script drives the dictionary editor, and the inner one the window opened from
        // it.
        ModalScript script(
            [&](QDialog *dialog) {
                ASSERT_TRUE(ModalScript::waitActive(dialog));
                Put(memo, 1, 3);
                // Set up before the entry is asked for, because that call does not return until
                // the inner window has been closed.
                ModalScript whole([&](QDialog *window) {
                    auto *editor = window->findChild<TWholeTextEdit *>(QStringLiteral("MemoWartosc"));
                    ASSERT_NE(editor, nullptr);
                    // Read before any typing. In the "typing" case the "x" serves only to open the
                    // window, so it must not appear here nor in the stored value.
                    opened = editor->Value(QStringLiteral("\n"));
                    if (!c.change) {
                        window->reject();
                        return;
                    }
                    // Moves to the end first, so that the added word follows the whole entry and
                    // the expected value is simply Entry with " nowy" after it.
                    editor->moveCursor(QTextCursor::End);
                    QTest::keyClicks(editor, QStringLiteral(" nowy"));
                    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("ButtonOK")), Qt::LeftButton);
                });
                c.ask(memo);
                EXPECT_TRUE(whole.ran()) << c.what;
                // OK in the inner window changes only the line in the memo; the dictionary gets it
                // when the editor itself saves.
                QTest::mouseClick(Child<QPushButton>(dialog, "ButtonZapisz"), Qt::LeftButton);
            },
            60000);
        FormSlownikEdycja->exec();
        EXPECT_TRUE(opened == Entry) << c.what;
        const QString stored = c.change ? Entry + QStringLiteral(" nowy") : Entry;
        EXPECT_TRUE(dictionary == (QStringList{QStringLiteral("Ag"), stored})) << c.what;
        // After Anuluj in the inner window Zapisz is clicked all the same, but nothing was
        // changed, so Saved must be false.
        EXPECT_EQ(FormSlownikEdycja->Saved, c.change) << c.what;
    }
}
