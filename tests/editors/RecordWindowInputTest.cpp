// What a collector types into the record window's number, price and date fields: which characters
// the field takes, what it shows once left, what "Zapisz" stores and when it asks first.
#include "RecordWindowFixture.h"

#include "support/ModalScript.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// The position in this list is the key: entry i of every table in the test below is the result for
// kTyped[i]. A new text needs a new entry at the same place in all four tables.
const char *const kTyped[] = {"abc", "1 250,00", "-5", "15.03.2021", "1.3.2021", "15/03/2021", "32.13.2021", "", "2021"};

// Filled by position, so the order of the fields matters. Both texts are read as UTF-8.
struct Expected {
    const char *shown;  // in the field after leaving it
    const char *stored; // after "Zapisz" (answering "store as typed" where asked)
    bool asked;         // the save named the field first
};

} // namespace

// Opens one record, "Grosz", and drives its fields with real key, paste and focus events. Scripted
// prompts must be queued before the save or click that raises them, and the stored object is
// compared with the window to tell an edit from a save.
class RecordWindowInputTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        Object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Grosz")}});
        Open(Object);
        Form->activateWindow();
        // Focus is only given in an active window; without this wait the key and focus checks
        // could fail by timing alone.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    // Owned by the catalogue's store; AddObject hands back a plain pointer.
    TObiektSK *Object = nullptr;
};

TEST_F(RecordWindowInputTest, TypedShownStoredAndAskedPerType)
{
    // In the number fields the dots and slashes of a date are not taken and the digits stay:
    // "15.03.2021" becomes 15032021, shown as "15 032 021" and stored without spaces. The price
    // field keeps the same digits ungrouped. "1 250,00" is questioned in the LN field but passes
    // in LR. The date field turns "1.3.2021" into "01-03-2021", takes a bare year, and leaves
    // "32.13.2021" as typed but asks about it.
    const struct {
        int id;
        const char *type;
        // Sized by kTyped, so a table with too many entries does not compile, while one with too
        // few is filled up with null texts.
        Expected expected[std::size(kTyped)];
    } tables[] = {
        {Mix::Rok, "LN",
         {{"", "", false},
          {"1 250,00", "1250,00", true},
          {"-5", "-5", false},
          {"15 032 021", "15032021", false},
          {"132 021", "132021", false},
          {"15 032 021", "15032021", false},
          {"32 132 021", "32132021", false},
          {"", "", false},
          {"2 021", "2021", false}}},
        {Mix::Waga, "LR",
         {{"", "", false},
          {"1 250,00", "1250,00", false},
          {"-5", "-5", false},
          {"15 032 021", "15032021", false},
          {"132 021", "132021", false},
          {"15 032 021", "15032021", false},
          {"32 132 021", "32132021", false},
          {"", "", false},
          {"2 021", "2021", false}}},
        // a price is never negative: the minus is not taken; letters may name its currency
        {Mix::Wartosc, "PRICE",
         {{"abc", "abc", true},
          {"1 250,00", "1250,00", false},
          {"5", "5", false},
          {"15032021", "15032021", false},
          {"132021", "132021", false},
          {"15032021", "15032021", false},
          {"32132021", "32132021", false},
          {"", "", false},
          {"2021", "2021", false}}},
        {Mix::Zakupiona, "DATE",
         {{"abc", "abc", true},
          {"1 250,00", "1 250,00", true},
          {"-5", "-5", true},
          {"15-03-2021", "15-03-2021", false},
          {"01-03-2021", "01-03-2021", false},
          {"15-03-2021", "15-03-2021", false},
          {"32.13.2021", "32.13.2021", true},
          {"", "", false},
          {"2021", "2021", false}}},
    };
    for (const auto &table : tables) {
        auto *edit = Find<QLineEdit>(Attr(table.id));
        ASSERT_NE(edit, nullptr) << table.type;
        // The same field and record serve all the texts in turn, each saved over the last;
        // TypeAndLeave empties the field first.
        for (size_t i = 0; i < std::size(kTyped); ++i) {
            const Expected &want = table.expected[i];
            const QString typed = QString::fromUtf8(kTyped[i]);
            const std::string what = std::string(table.type) + " \"" + kTyped[i] + "\"";
            EXPECT_EQ(TypeAndLeave(edit, typed), QString::fromUtf8(want.shown)) << what;
            // Drops the prompts of the previous text so that the count below is for this save
            // alone.
            Prompts->clear();
            // No means "store as typed", so the save goes through; Yes would send the user back to
            // the field.
            if (want.asked)
                Prompts->answer(Prompt::No);
            EXPECT_TRUE(Form->ZapiszDane()) << what;
            EXPECT_EQ(Object->GetRawValue(table.id), QString::fromUtf8(want.stored)) << what;
            // Fatal because first() is read next and needs an entry.
            ASSERT_EQ(Prompts->shown().size(), want.asked ? 1 : 0) << what;
            if (want.asked) {
                const auto &box = Prompts->shown().first();
                EXPECT_TRUE(box.text.contains(gCatalogue->FindAttr("MIX", table.id)->DisplayName())) << what;
                // The question quotes what was typed, trimmed, within Polish quotation marks.
                EXPECT_TRUE(box.text.contains(QStringLiteral("„") + TrimText(typed) + QStringLiteral("”"))) << what;
                // The default is to go back and correct, so a hasty Enter does not store the
                // doubtful text.
                EXPECT_EQ(box.defaultButton, Prompt::Yes) << what;
                EXPECT_EQ(box.buttons, Prompt::Yes | Prompt::No) << what;
            }
            EXPECT_EQ(Prompts->unanswered(), 0) << what;
        }
    }
}

// Answering Yes to the question must stop the whole save, not just leave out the bad field, and
// bring the user back to that field.
TEST_F(RecordWindowInputTest, CorrectingKeepsTheWindowOnTheFieldAndStoresNothing)
{
    // the purchase date on its own page, typed and saved without leaving the field
    auto *date = Find<QLineEdit>(QStringLiteral("ATR_32"));
    auto *pages = Find<QTabWidget>(QStringLiteral("PageControl1"));
    // A field on a hidden page cannot take the focus, so its page comes first.
    pages->setCurrentWidget(Find<QWidget>(QStringLiteral("TabSheetNabSprzWyc")));
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("31.02.2021"));
    // A second, valid change: if the refused save stored anything, the name would show it.
    Set(FixedAttr::Nazwa, QStringLiteral("Dwa grosze"));
    // Leaves the date's page, so that finding it current again proves the window switched back.
    pages->setCurrentWidget(Find<QWidget>(QStringLiteral("TabSheetAtrList")));
    Prompts->answer(Prompt::Yes);
    EXPECT_FALSE(Form->ZapiszDane());
    ASSERT_EQ(Prompts->shown().size(), 1);
    EXPECT_TRUE(Prompts->shown().first().text.startsWith(QStringLiteral("Pole „[Zakup] Data” zawiera „31.02.2021”")))
        << Prompts->shown().first().text.toStdString();
    EXPECT_TRUE(Form->IsChanged());
    // The name was valid, yet it is not stored either.
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Nazwa), "Grosz");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheetNabSprzWyc");
    EXPECT_EQ(QApplication::focusWidget(), date);

    // a real day written with dots is taken at the save even when the field was never left
    date->setText(QStringLiteral("28.2.2021"));
    // setText sends no keys and the focus stays put, so the save itself must turn 28.2.2021 into
    // 28-02-2021.
    EXPECT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(Object->GetRawValue(32), "28-02-2021");
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Nazwa), "Dwa grosze");
}

TEST_F(RecordWindowInputTest, NumberFieldsRefusePastedLettersButLetAnOldTextBeEdited)
{
    auto *year = Find<QLineEdit>(Attr(Mix::Rok));
    year->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("12a"));
    year->paste();
    // The paste is refused whole, not cut down to "12".
    EXPECT_EQ(year->text(), "");
    QApplication::clipboard()->setText(QStringLiteral("-1 905"));
    year->paste();
    EXPECT_EQ(year->text(), "-1 905");
    // Only the first comma gets in: the minus is not at the start, x is no digit, and a second
    // comma is one too many.
    QTest::keyClicks(year, QStringLiteral("-,x,"));
    EXPECT_EQ(year->text(), "-1 905,");

    // a value stored before the fields checked their input is shown and can still be mended
    Set(Mix::Rok, QStringLiteral("ok. 1900"));
    year->setFocus();
    year->end(false);
    QTest::keyClick(year, Qt::Key_Backspace);
    EXPECT_EQ(year->text(), "ok. 190");
    year->home(false);
    // Four deletions take away "ok. " one character at a time; the texts in between are no numbers
    // either, yet the field must allow them.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(year, Qt::Key_Delete);
    EXPECT_EQ(year->text(), "190");
    // once it reads as a number the field is as strict as any
    QTest::keyClicks(year, QStringLiteral("x"));
    EXPECT_EQ(year->text(), "190");
}

TEST_F(RecordWindowInputTest, TheDictionaryOpensByKeyFromItsField)
{
    auto *metal = Find<QLineEdit>(Attr(Mix::Metal));
    ASSERT_NE(metal, nullptr);
    int shown = 0;
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_F4), QKeyCombination(Qt::AltModifier, Qt::Key_Down)}) {
        metal->setFocus();
        // Made anew for each key, so ran() tells whether this very key opened the dialog.
        ModalScript script([&](QDialog *dialog) {
            ++shown;
            auto *list = dialog->findChild<QListWidget *>();
            // Leaves only this lambda on failure, not the test.
            ASSERT_NE(list, nullptr);
            list->clearSelection();
            // The second of the fixture's two values, "Ag" and "Au".
            list->item(1)->setSelected(true);
            dialog->findChild<QPushButton *>(QStringLiteral("ButtonWybierz"))->click();
        });
        QTest::keyClick(metal, key.key(), key.keyboardModifiers());
        EXPECT_TRUE(script.ran());
    }
    EXPECT_EQ(shown, 2);
    // Chosen twice but present once: the second choice does not add to the first.
    EXPECT_EQ(metal->text(), "Au");
    EXPECT_TRUE(Form->IsChanged());
}

TEST_F(RecordWindowInputTest, TheRatingIsSetByKeysToo)
{
    QWidget *marks = Find<QWidget>(QStringLiteral("PaintBoxOcena"));
    ASSERT_TRUE(marks->isVisible());
    EXPECT_TRUE(marks->focusPolicy() & Qt::TabFocus);
    marks->setFocus();
    // Each step starts from the rating the one before it left. The ends hold: Right at 10 stays 10
    // and Left at 0 stays 0, so the final Plus gives 1.
    const struct {
        Qt::Key key;
        int rating;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_End, 10},
                 {Qt::Key_Right, 10}, {Qt::Key_Home, 0}, {Qt::Key_Left, 0}, {Qt::Key_Plus, 1}};
    for (const auto &step : steps) {
        QTest::keyClick(marks, step.key);
        EXPECT_EQ(Form->Rating, step.rating) << step.key;
    }
    EXPECT_EQ(Find<QLabel>(QStringLiteral("LabelOcenaText"))->text(), "(1/10)");
    EXPECT_TRUE(Form->IsChanged());
    EXPECT_TRUE(Form->ZapiszDane());
    // The keys change only Form->Rating until the save puts it into the object.
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Ocena), "1");
}

TEST_F(RecordWindowInputTest, EnterMovesOnFromAFieldAndPressesAFocusedButton)
{
    auto *name = Find<QLineEdit>(Attr(FixedAttr::Nazwa));
    ASSERT_NE(name, nullptr);
    // from a field Enter (main or keypad) moves on as Tab does and saves nothing
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter)}) {
        name->setFocus();
        // Puts the cursor behind the text so that x is appended; the two rounds turn "Grosz" into
        // "Groszxx".
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, QStringLiteral("x"));
        QTest::keyClick(name, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(name->hasFocus()) << key.key();
        EXPECT_TRUE(Form->isVisible());
    }
    EXPECT_EQ(name->text(), "Groszxx");
    // Leaving the field by Enter has not touched the stored object.
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Nazwa), "Grosz");
    // a memo keeps Enter for its lines
    auto *memo = Find<QPlainTextEdit>(Attr(Mix::Notatki));
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "\n");

    // Enter on a focused "Zapisz" saves
    auto *save = Find<QPushButton>(QStringLiteral("BitBtnZapisz"));
    ASSERT_TRUE(save->isEnabled());
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Nazwa), "Groszxx");
    EXPECT_FALSE(Form->IsChanged());
    EXPECT_TRUE(Form->isVisible());
    // Nothing has asked a question so far, neither moving on nor saving.
    EXPECT_TRUE(Prompts->texts().isEmpty());

    // Enter on a focused "Zamknij" closes, asking first when something changed: Escape's
    // answer, Cancel, keeps the window and the edit
    auto *close = Find<QPushButton>(QStringLiteral("BitBtn7"));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral("y"));
    close->setFocus();
    // Queued before Enter, since the question comes up while the key is being handled.
    Prompts->answer(Prompt::Cancel);
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_EQ(Prompts->texts(), QStringList{"Czy zapisać dane?"});
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(name->text(), "Groszxxy");
    // To this question No means closing without saving, unlike the field question, where No stores
    // the text as typed.
    Prompts->answer(Prompt::No);
    QTest::keyClick(close, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(Form->isVisible());
    // The y typed after the save is gone with the window; the stored name is still the saved one.
    EXPECT_EQ(Object->GetRawValue(FixedAttr::Nazwa), "Groszxx");
    EXPECT_EQ(Prompts->unanswered(), 0);
}
