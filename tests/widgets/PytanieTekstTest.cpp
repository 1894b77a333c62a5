/*
 * Drives two shared dialogs, a yes/no question and a one-line text prompt, as a user would, and
 * checks what their Ask calls give back. Ask returns only when the dialog has closed, so each test
 * sets up a ModalScript first; its callback gets the open dialog, may note focus, labels and
 * defaults, and then presses something that ends it. The form objects outlive a showing, which is
 * why several checks seed or reuse state left by the showing before.
 */
#include "support/ModalScript.h"
#include "support/SharedDialogsFixture.h"

#include "widgets/UPytanie.h"
#include "widgets/UTekst.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A wrong name is reported by that name, and the null still goes back to the caller, because
// ASSERT_NE cannot be used in a function that returns a value.
QPushButton *button(QDialog *dialog, const char *name)
{
    auto *found = dialog->findChild<QPushButton *>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// QTest hands the key straight to the widget it is given and does not look up the focus, so the
// focused widget is picked here; a button or a line edit then reacts as it would to a real Enter.
// With nothing focused the dialog itself gets the key.
void pressEnter(QDialog *dialog)
{
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace

using PytanieTest = SharedDialogsTest;

TEST_F(PytanieTest, OnlyTakAnswersYes)
{
    struct Case {
        const char *how;
        std::function<void(QDialog *)> act;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Enter right after opening", pressEnter, false},
        {"close box", [](QDialog *d) { d->close(); }, false},
        {"Escape", [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, false},
        {"NIE", [](QDialog *d) { QTest::mouseClick(button(d, "ButtonNie"), Qt::LeftButton); }, false},
        {"TAK", [](QDialog *d) { QTest::mouseClick(button(d, "ButtonTak"), Qt::LeftButton); }, true},
    };
    for (const Case &c : cases) {
        // a yes in the showing before must not leak into this one
        FormPytanie->Answer = true;
        QString focusName;
        QString shownText;
        ModalScript script([&](QDialog *dialog) {
            focusName = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            shownText = dialog->findChild<QLabel *>("LabelTekstPytania")->text();
            c.act(dialog);
        });
        const bool answer = FormPytanie->Ask(QStringLiteral("Czy usunąć zaznaczone pozycje?"));
        EXPECT_TRUE(script.ran()) << c.how;
        EXPECT_EQ(answer, c.expected) << c.how;
        EXPECT_EQ(FormPytanie->Answer, c.expected) << c.how;
        EXPECT_EQ(focusName, "ButtonNie") << c.how;
        EXPECT_EQ(shownText, QStringLiteral("Czy usunąć zaznaczone pozycje?")) << c.how;
    }
    EXPECT_EQ(FormPytanie->windowTitle(), QStringLiteral("Ostrzeżenie"));
}

TEST_F(PytanieTest, FocusReturnsToNieEvenAfterTakHadIt)
{
    ModalScript first([](QDialog *d) {
        button(d, "ButtonTak")->setFocus();
        QTest::mouseClick(button(d, "ButtonTak"), Qt::LeftButton);
    });
    // The second showing proves something only if the first really ended on TAK.
    ASSERT_TRUE(FormPytanie->Ask("a"));
    ModalScript second(pressEnter);
    EXPECT_FALSE(FormPytanie->Ask("b"));
}

TEST_F(PytanieTest, AQuestionAboutUnsavedWorkStartsOnTakAndTheNextOneOnNieAgain)
{
    QString focusName;
    // These start as the opposite of what is expected, so a script that did not run fails the
    // checks.
    bool takDefault = false, nieDefault = true;
    ModalScript save([&](QDialog *d) {
        focusName = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        takDefault = button(d, "ButtonTak")->isDefault();
        nieDefault = button(d, "ButtonNie")->isDefault();
        pressEnter(d);
    });
    EXPECT_TRUE(FormPytanie->Ask(QStringLiteral("Dane zostały zmienione! Czy zapisać dane?"), true));
    EXPECT_EQ(focusName, "ButtonTak");
    EXPECT_TRUE(takDefault);
    EXPECT_FALSE(nieDefault);

    ModalScript plain([&](QDialog *d) {
        focusName = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        pressEnter(d);
    });
    EXPECT_FALSE(FormPytanie->Ask(QStringLiteral("Czy usunąć zaznaczone pozycje?")));
    EXPECT_EQ(focusName, "ButtonNie");
}

// Tab walks the buttons as they stand, left to right, from wherever the question starts.
TEST_F(PytanieTest, TabWalksTheButtonsLeftToRight)
{
    QStringList walked;
    const auto walk = [&](QDialog *d) {
        // The name is recorded before Tab is pressed, so the first entry is where the question
        // starts; with three buttons the fourth entry shows the wrap to the first one.
        for (int step = 0; step < 4; ++step) {
            walked << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(d, Qt::Key_Escape);
    };
    {
        ModalScript script(walk);
        EXPECT_EQ(FormPytanie->AskWithCancel(QStringLiteral("Dane zostały zmienione! Czy zapisać dane?")),
                  TFormPytanie::Choice::Cancel);
        EXPECT_EQ(walked.join(" ").toStdString(), "ButtonTak ButtonNie ButtonAnuluj ButtonTak");
    }
    walked.clear();
    ModalScript script(walk);
    // With two buttons in the ring both directions look alike; what this shows is the start on NIE
    // and that ButtonAnuluj is not a stop here.
    EXPECT_FALSE(FormPytanie->Ask(QStringLiteral("Czy usunąć zaznaczone pozycje?")));
    EXPECT_EQ(walked.join(" ").toStdString(), "ButtonNie ButtonTak ButtonNie ButtonTak");
}

using TekstTest = SharedDialogsTest;

// The last argument of Ask is both read and written: it brings the first text and takes the edited
// one away even after Anuluj, Escape or the close box. A caller must go by the returned bool, not
// by whether the text changed.
TEST_F(TekstTest, EditedTextComesBackWhateverTheButton)
{
    struct Case {
        const char *how;
        std::function<void(QDialog *)> finish;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Anuluj", [](QDialog *d) { QTest::mouseClick(button(d, "ButtonAnuluj"), Qt::LeftButton); }, false},
        {"Escape", [](QDialog *d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }, false},
        {"close box", [](QDialog *d) { d->close(); }, false},
        {"Akceptuj", [](QDialog *d) { QTest::mouseClick(button(d, "ButtonAkceptuj"), Qt::LeftButton); }, true},
        {"Enter in the edit", pressEnter, true},
    };
    for (const Case &c : cases) {
        // Seeded with the wrong value so that an Answer left untouched is caught.
        FormTekst->Answer = !c.expected;
        QString focusName;
        QString label;
        ModalScript script([&](QDialog *dialog) {
            focusName = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
            label = dialog->findChild<QLabel *>("AdvEdit1Label")->text();
            auto *edit = dialog->findChild<QLineEdit *>("AdvEdit1");
            QTest::keyClick(edit, Qt::Key_End); // the text comes in selected
            QTest::keyClicks(edit, QStringLiteral(" nowy"));
            edit->insert(QStringLiteral(" łąka")); // QTest types ASCII only
            c.finish(dialog);
        });
        // Made anew in each round, otherwise the additions of the round before would pile up;
        // "Zestaw" plus " nowy" plus " łąka" gives the text expected below.
        QString text = QStringLiteral("Zestaw");
        const bool accepted = FormTekst->Ask(QStringLiteral("Nowy zestaw"),
                                             QStringLiteral("Podaj nazwę dla zestawu atrybutów"), text);
        EXPECT_TRUE(script.ran()) << c.how;
        EXPECT_EQ(accepted, c.expected) << c.how;
        EXPECT_EQ(FormTekst->Answer, c.expected) << c.how;
        EXPECT_EQ(text, QStringLiteral("Zestaw nowy łąka")) << c.how;
        EXPECT_EQ(focusName, "AdvEdit1") << c.how;
        EXPECT_EQ(label, QStringLiteral("Podaj nazwę dla zestawu atrybutów")) << c.how;
        EXPECT_EQ(FormTekst->windowTitle(), QStringLiteral("Nowy zestaw")) << c.how;
    }
}
