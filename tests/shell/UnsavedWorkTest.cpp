// Escape in every editor that holds unsaved work: each asks before its work would go, Escape on
// that question (Anuluj) keeps the editor open with the work, and NIE closes it.
#include "ObjectListFixture.h"

#include "support/ModalScript.h"

#include "core/Zmienneglobalne.h"
#include "editors/EdytorObiektowUnit.h"
#include "editors/MonetyFormularz.h"
#include "editors/UDostosujKolumny.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "shell/UUstawieniaProgramu.h"
#include "widgets/UZestawyParametrow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A missing child fails the test by name but does not stop it: EXPECT_NE lets the code go on, and
// the null pointer is returned. Names passed here have to match the object names in the dialog.
template <class T>
T *Child(QDialog *dialog, const char *name)
{
    auto *found = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// What Escape reaches: the focused control, which passes the key on to its dialog.
void PressEscape(QDialog *dialog)
{
    // With no focused child the key goes to the dialog itself.
    QWidget *focus = dialog->focusWidget();
    QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
}

// Counts top-level items only; nested ones are left out.
int RowCount(QDialog *dialog, const char *list)
{
    return Child<QTreeWidget>(dialog, list)->topLevelItemCount();
}

} // namespace

using UnsavedWorkTest = ObjectListTest;

// Each case opens its editor, makes one edit and presses Escape twice, answering the question
// first with Cancel and then with No. The editors are modal, so everything between opening and
// closing happens in the ModalScript action while open() has not returned yet.
TEST_F(UnsavedWorkTest, EscapeInAnEditorWithUnsavedWorkAsksAndAnulujKeepsIt)
{
    startWithCatalogue();
    FormSlownikDrzew->show();
    TOpisAtr *stan = gCatalogue->FindAttr(QStringLiteral("KOL"), 1003);
    // A dictionary of one known word gives the Słowniki case an exact text to compare with.
    stan->Dictionary = 1;
    stan->DictionaryValue = QStringList{QStringLiteral("dobry")};
    // Shared by the two list editors: edit stores the count and editKept compares with it, so edit
    // has to run first.
    int rowsBefore = 0;

    // What differs between the editors: how to open it, one edit that makes it dirty, the exact
    // question expected, and a check on the widgets that the edit is still there.
    struct Case {
        const char *editor;
        std::function<void()> open;
        std::function<void(QDialog *)> edit;
        QString question;
        std::function<bool(QDialog *)> editKept;
    };
    const std::vector<Case> cases = {
        {"record window", [] { FormSlownikDrzew->BitBtnEdytujDaneOsobyClick(); },
         [](QDialog *dialog) {
             auto *name = Child<QLineEdit>(dialog, "ATR_1");
             name->setFocus();
             QTest::keyClicks(name, QStringLiteral(" koronny"));
         },
         QStringLiteral("Czy zapisać dane?"),
         [](QDialog *dialog) { return Child<QLineEdit>(dialog, "ATR_1")->text().endsWith(QStringLiteral(" koronny")); }},
        {"module editor", [] { FormSlownikDrzew->Edytujtypyobiektw1Click(); },
         [](QDialog *dialog) {
             auto *name = Child<QLineEdit>(dialog, "AdvEditNazwa");
             name->setFocus();
             QTest::keyClicks(name, QStringLiteral(" stara"));
         },
         QStringLiteral("Zmieniono definicję zbioru.\n\nCzy zapisać zmiany?"),
         [](QDialog *dialog) { return Child<QLineEdit>(dialog, "AdvEditNazwa")->text().endsWith(QStringLiteral(" stara")); }},
        {"column-set editor",
         [] {
             // Nothing pops the menu up here, so it is filled by a direct call first; its last
             // action opens the editor.
             auto *sets = FormSlownikDrzew->findChild<QMenu *>(QStringLiteral("Dostosujkolumny1"));
             FormSlownikDrzew->BuildColumnSetMenu(sets);
             sets->actions().last()->trigger();
         },
         [&rowsBefore](QDialog *dialog) {
             auto *rows = Child<QTreeWidget>(dialog, "ListViewPola");
             rowsBefore = rows->topLevelItemCount();
             // A failed ASSERT leaves only this lambda; the ASSERT_NO_FATAL_FAILURE around c.edit
             // then ends the script as well.
             ASSERT_GT(rowsBefore, 0);
             rows->setCurrentItem(rows->topLevelItem(0));
             Child<QPushButton>(dialog, "SpeedButton5")->click();
         },
         QStringLiteral("Zestaw kolumn został zmieniony! Czy zapisać zmiany?"),
         [&rowsBefore](QDialog *dialog) { return RowCount(dialog, "ListViewPola") == rowsBefore - 1; }},
        {"attribute-set editor",
         [] {
             // The command is given with the first row selected.
             selectRows({0});
             FormSlownikDrzew->EdytujszablonPodgld1Click();
         },
         [&rowsBefore](QDialog *dialog) {
             auto *available = Child<QTreeWidget>(dialog, "ListViewPolaAll");
             ASSERT_GT(available->topLevelItemCount(), 0);
             // Counted before the click, so a list of 3 attributes has to show 4 while the edit is
             // kept.
             rowsBefore = RowCount(dialog, "ListViewPola");
             available->setCurrentItem(available->topLevelItem(0));
             Child<QToolButton>(dialog, "SpeedButton3")->click();
         },
         QStringLiteral("Zestaw atrybutów został zmieniony! Czy zapisać zmiany?"),
         [&rowsBefore](QDialog *dialog) { return RowCount(dialog, "ListViewPola") == rowsBefore + 1; }},
        {"settings dialog", [] { FormSlownikDrzew->Opcjeprogramu1Click(); },
         [](QDialog *dialog) { Child<QCheckBox>(dialog, "CheckBoxEditID")->click(); },
         QStringLiteral("Zapisać zmiany?"),
         [](QDialog *dialog) { return Child<QCheckBox>(dialog, "CheckBoxEditID")->isChecked() != gAllowEditID; }},
        {"Słowniki", [] { FormSlownikDrzew->MenuItem("Usugi1")->trigger(); },
         [](QDialog *dialog) {
             auto *list = Child<QTreeWidget>(dialog, "ListViewSlowniki");
             // The entry is selected before typing, so that the memo holds its values. The keys go
             // in front of them: "bardzo " before "dobry" reads "bardzo dobry".
             list->setCurrentItem(list->topLevelItem(0));
             auto *memo = Child<QPlainTextEdit>(dialog, "MemoSlownikWartosci");
             memo->setFocus();
             QTest::keyClicks(memo, QStringLiteral("bardzo "));
         },
         QStringLiteral("Słownik został zmieniony! Czy zapisać zmiany?"),
         [](QDialog *dialog) {
             return Child<QPlainTextEdit>(dialog, "MemoSlownikWartosci")->toPlainText() == QStringLiteral("bardzo dobry");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.editor);
        ASSERT_NO_FATAL_FAILURE(ActivateWindow(FormSlownikDrzew));
        // Drops the questions of the case before, so the count below covers this editor alone.
        prompt_->clear();
        bool openAfterAnuluj = false;
        bool keptAfterAnuluj = false;
        bool closedAfterNie = false;
        // Has to exist before c.open(), which does not return until the dialog closes; the
        // script's timer then fires inside the dialog's event loop.
        ModalScript script([&](QDialog *dialog) {
            // If the edit fails, the three flags stay false and ModalScript rejects the dialog
            // when its 5000 ms are up.
            ASSERT_NO_FATAL_FAILURE(c.edit(dialog));
            // The answer is set before the key, since the question comes up while the key press is
            // still being handled.
            prompt_->answer(Prompt::Cancel);
            PressEscape(dialog);
            openAfterAnuluj = dialog->isVisible();
            keptAfterAnuluj = c.editKept(dialog);
            // The second Escape has to ask again, which it does only if the first one left the
            // work unsaved and in place.
            prompt_->answer(Prompt::No);
            PressEscape(dialog);
            closedAfterNie = !dialog->isVisible();
        });
        c.open();
        ASSERT_TRUE(script.ran());
        EXPECT_TRUE(openAfterAnuluj);
        EXPECT_TRUE(keptAfterAnuluj);
        EXPECT_TRUE(closedAfterNie);
        // Exactly two questions with the same text, one for each Escape; a missing or an extra one
        // fails.
        EXPECT_EQ(prompt_->texts(), QStringList(2, c.question));
        EXPECT_EQ(prompt_->unanswered(), 0);
    }
    // NIE dropped every edit
    EXPECT_EQ(stan->DictionaryValue, QStringList{QStringLiteral("dobry")});
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("KOL"))->Name, QStringLiteral("Kolekcja"));
    EXPECT_FALSE(gAllowEditID);
}
