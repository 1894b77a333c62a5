/*
 * Works the shared column-editing dialog through its widgets and checks what it hands back in its
 * public fields. Most runs go through applyWidth, which fills ColumnName and ColumnWidth, calls
 * LoadField and then enters exec(), while a ModalScript types and clicks inside the modal loop. A
 * refusal is read from the texts ScriptedPrompt collects, from the focused widget and from Result,
 * which is -1 until a width is accepted and 1 afterwards. The tests share one dialog object, so
 * LoadField comes before each showing to clear what the previous one left.
 */
#include "support/ModalScript.h"
#include "support/SharedDialogsFixture.h"
#include "support/ScriptedPrompt.h"

#include "widgets/UFormularzEdycjaPolaRaportu.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// State taken right after the click on "Zastosuj", while the dialog may still be open; once exec()
// has returned, neither value could be read from it.
struct Attempt {
    bool stillOpen = false;
    QString focus;
};

// Shows the dialog for the column, types the width, presses "Zastosuj" once and closes what is
// left open with "Zamknij".
Attempt applyWidth(const QString &name, const QString &width, int *execResult)
{
    FormFormularzEdycjaPolaRaportu->ColumnName = name;
    // 150 differs from every width typed in these tests, so an untouched ColumnWidth can be told
    // from one that was taken.
    FormFormularzEdycjaPolaRaportu->ColumnWidth = 150;
    FormFormularzEdycjaPolaRaportu->LoadField();
    Attempt attempt;
    // The script must exist before exec(), which blocks until the dialog closes. It writes to the
    // locals by reference, and they outlive that call.
    ModalScript script([&](QDialog *dialog) {
        dialog->findChild<QLineEdit *>("LabeledEditSzerokosc")->setText(width);
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZastosuj"), Qt::LeftButton);
        attempt.stillOpen = dialog->isVisible();
        attempt.focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        // An accepted width has already closed the dialog. After a refusal this click is what lets
        // exec() return.
        if (attempt.stillOpen)
            QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZamknij"), Qt::LeftButton);
    });
    *execResult = FormFormularzEdycjaPolaRaportu->exec();
    // Had the script not run, the untouched Attempt would look like an accepted width, with
    // stillOpen false.
    EXPECT_TRUE(script.ran());
    return attempt;
}

} // namespace

using FormularzEdycjaPolaRaportuTest = SharedDialogsTest;

TEST_F(FormularzEdycjaPolaRaportuTest, WidthAboveTenIsTakenAnythingElseRefused)
{
    const QString tooNarrow = QStringLiteral("Szerokość pola musi być większa od 10!");
    const QString notInteger = QStringLiteral("Popraw wartość w tym polu!");
    struct Case {
        QString width;
        QString message; // empty: accepted
        int takenWidth;
    };
    // 10 and 11 sit on either side of the limit. "-20" is a whole number, so it gets the range
    // message, while "99999999999" does not fit a 32-bit int and counts as no integer. "011" is
    // read as decimal 11, not octal 9, and the spaces around 300 are ignored.
    const std::vector<Case> cases = {
        {"11", "", 11},       {"10", tooNarrow, 0},     {"-20", tooNarrow, 0},   {"abc", notInteger, 0},
        {"", notInteger, 0},  {"12,5", notInteger, 0},  {"0x20", notInteger, 0}, {"99999999999", notInteger, 0},
        {"011", "", 11},      {" 300 ", "", 300},
    };
    for (const Case &c : cases) {
        ScriptedPrompt prompt;
        // -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so a value never written
        // fails both branches.
        int execResult = -1;
        const Attempt attempt = applyWidth(QStringLiteral("Średnica"), c.width, &execResult);
        const std::string what = "width '" + c.width.toStdString() + "'";
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompt.texts().isEmpty()) << what;
            EXPECT_FALSE(attempt.stillOpen) << what;
            EXPECT_EQ(execResult, QDialog::Accepted) << what;
            EXPECT_EQ(FormFormularzEdycjaPolaRaportu->Result, 1) << what;
            EXPECT_EQ(FormFormularzEdycjaPolaRaportu->ColumnWidth, c.takenWidth) << what;
            EXPECT_EQ(FormFormularzEdycjaPolaRaportu->ColumnName, QStringLiteral("Średnica")) << what;
        } else {
            EXPECT_EQ(prompt.texts(), QStringList{c.message}) << what;
            EXPECT_TRUE(attempt.stillOpen) << what;
            EXPECT_EQ(attempt.focus, "LabeledEditSzerokosc") << what;
            EXPECT_EQ(execResult, QDialog::Rejected) << what;
            EXPECT_EQ(FormFormularzEdycjaPolaRaportu->Result, -1) << what;
            // A refused width leaves the field as it was before the dialog was shown.
            EXPECT_EQ(FormFormularzEdycjaPolaRaportu->ColumnWidth, 150) << what;
        }
    }
}

TEST_F(FormularzEdycjaPolaRaportuTest, EmptyNameIsRefusedFirst)
{
    ScriptedPrompt prompt;
    int execResult = -1;
    // Both the name and the width are wrong here. The single expected message shows that the name
    // is checked first and that the width is then not reported.
    const Attempt attempt = applyWidth(QString(), QStringLiteral("abc"), &execResult);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Wartość pola nie może być pusta!")});
    EXPECT_TRUE(attempt.stillOpen);
    EXPECT_EQ(attempt.focus, "LabeledEditOpis");
    EXPECT_EQ(FormFormularzEdycjaPolaRaportu->Result, -1);
}

TEST_F(FormularzEdycjaPolaRaportuTest, LoadFieldShowsTheColumnAndForgetsTheLastResult)
{
    ScriptedPrompt prompt;
    int execResult = -1;
    // An accepted run leaves Result at 1, so the -1 expected further down can only come from
    // LoadField.
    applyWidth(QStringLiteral("Nazwa"), QStringLiteral("200"), &execResult);
    ASSERT_EQ(FormFormularzEdycjaPolaRaportu->Result, 1);

    FormFormularzEdycjaPolaRaportu->ColumnName = QStringLiteral("Słowa kluczowe");
    FormFormularzEdycjaPolaRaportu->ColumnWidth = 75;
    FormFormularzEdycjaPolaRaportu->LoadField();
    EXPECT_EQ(FormFormularzEdycjaPolaRaportu->Result, -1);
    auto *name = FormFormularzEdycjaPolaRaportu->findChild<QLineEdit *>("LabeledEditOpis");
    EXPECT_EQ(name->text(), QStringLiteral("Słowa kluczowe"));
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_EQ(FormFormularzEdycjaPolaRaportu->findChild<QLineEdit *>("LabeledEditSzerokosc")->text(), "75");

    QString focus;
    ModalScript script([&](QDialog *dialog) {
        focus = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZamknij"), Qt::LeftButton);
    });
    EXPECT_EQ(FormFormularzEdycjaPolaRaportu->exec(), QDialog::Rejected);
    EXPECT_EQ(focus, "LabeledEditOpis");
    EXPECT_EQ(FormFormularzEdycjaPolaRaportu->Result, -1);
    EXPECT_EQ(FormFormularzEdycjaPolaRaportu->windowTitle(), QStringLiteral("Edycja wpisu"));
}
