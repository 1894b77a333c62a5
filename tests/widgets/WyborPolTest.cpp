/*
 * Plays a user's clicks in the field-picking dialog and checks ChosenIds, which lists the ids of
 * the selected rows as strings in the order they were selected, not in list order. AddField fills
 * the list beforehand, and its id -100 empties both the list and the choice. The clicks run from a
 * ModalScript while exec() blocks, and the choice remains readable after the dialog has closed.
 */
#include "support/ModalScript.h"
#include "support/SharedDialogsFixture.h"

#include "widgets/UWyborPol.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Clicks the row with the given caption as the user would, Ctrl held to add to the selection.
void clickRow(QDialog *dialog, const QString &caption, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    auto *list = dialog->findChild<QTreeWidget *>("ListViewAtr");
    const QList<QTreeWidgetItem *> items = list->findItems(caption, Qt::MatchExactly);
    // The caption must match exactly one row, since the first match is the one clicked. A failure
    // leaves only this function, and the calling script goes on.
    ASSERT_EQ(items.size(), 1) << caption.toStdString();
    const QRect rect = list->visualItemRect(items.first());
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // tree itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

void offerABC()
{
    FormWyborPol->SetTitle(QStringLiteral("Monety [Grupowanie]"));
    // The id -100 adds no row but clears what an earlier offer left, so it has to come first.
    FormWyborPol->AddField(-100, QString());
    FormWyborPol->AddField(1001, QStringLiteral("A"));
    FormWyborPol->AddField(1002, QStringLiteral("B"));
    FormWyborPol->AddField(1003, QStringLiteral("C"));
}

} // namespace

using WyborPolTest = SharedDialogsTest;

TEST_F(WyborPolTest, ChosenIdsFollowTheOrderOfSelection)
{
    offerABC();
    QStringList afterCAB, afterReselectingA, afterPlainClick;
    QString heading;
    bool hintVisible = true;
    ModalScript script([&](QDialog *dialog) {
        heading = dialog->findChild<QLabel *>("LabelTytul")->text();
        hintVisible = dialog->findChild<QLabel *>("LabelGrupowanie")->isVisible();
        // The first click is plain, so the selection starts with this row alone; the Ctrl clicks
        // then add to it.
        clickRow(dialog, "C", Qt::NoModifier);
        clickRow(dialog, "A");
        clickRow(dialog, "B");
        // A copy is taken at each stage, because the later clicks change ChosenIds.
        afterCAB = FormWyborPol->ChosenIds;
        clickRow(dialog, "A"); // deselects A
        clickRow(dialog, "A"); // and selects it again
        // Selecting A again puts it at the end: 1003, 1001, 1002 becomes 1003, 1002 and then 1003,
        // 1002, 1001.
        afterReselectingA = FormWyborPol->ChosenIds;
        clickRow(dialog, "B", Qt::NoModifier); // a plain click keeps only B
        afterPlainClick = FormWyborPol->ChosenIds;
        clickRow(dialog, "C");
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonWybierz"), Qt::LeftButton);
    });
    EXPECT_EQ(FormWyborPol->exec(), QDialog::Accepted);
    EXPECT_TRUE(script.ran());
    EXPECT_EQ(afterCAB, (QStringList{"1003", "1001", "1002"}));
    EXPECT_EQ(afterReselectingA, (QStringList{"1003", "1002", "1001"}));
    EXPECT_EQ(afterPlainClick, (QStringList{"1002"}));
    // After the plain click on B only C was added, and accepting the dialog keeps that order.
    EXPECT_EQ(FormWyborPol->ChosenIds, (QStringList{"1002", "1003"}));
    EXPECT_EQ(heading, QStringLiteral("Monety [Grupowanie]"));
    EXPECT_FALSE(hintVisible);
    EXPECT_EQ(FormWyborPol->windowTitle(), QStringLiteral("Wybór pól"));
}

TEST_F(WyborPolTest, EmptyingStartsAFreshChoiceAndZamknijCancels)
{
    offerABC();
    ModalScript pick([](QDialog *dialog) {
        clickRow(dialog, "B", Qt::NoModifier);
        QTest::mouseClick(dialog->findChild<QPushButton *>("ButtonZamknij"), Qt::LeftButton);
    });
    EXPECT_EQ(FormWyborPol->exec(), QDialog::Rejected);
    // Cancelling does not undo the clicks, so a caller must go by the result of exec() and not by
    // an empty list.
    EXPECT_EQ(FormWyborPol->ChosenIds, QStringList{"1002"});

    FormWyborPol->AddField(-100, QString());
    EXPECT_TRUE(FormWyborPol->ChosenIds.isEmpty());
    EXPECT_EQ(FormWyborPol->findChild<QTreeWidget *>("ListViewAtr")->topLevelItemCount(), 0);
}

TEST_F(WyborPolTest, GroupingHintCanBeShownAgainAfterTheTitle)
{
    offerABC();
    // The hint is hidden after offerABC, as the first test checks, so it is shown only afterwards
    // and must still be there once the dialog opens.
    FormWyborPol->LabelGrupowanie()->show();
    bool hintVisible = false;
    ModalScript script([&](QDialog *dialog) {
        hintVisible = dialog->findChild<QLabel *>("LabelGrupowanie")->isVisible();
        // Closes the dialog without any button, so that exec() returns.
        dialog->reject();
    });
    FormWyborPol->exec();
    EXPECT_TRUE(hintVisible);
    EXPECT_EQ(FormWyborPol->LabelGrupowanie()->text(),
              QStringLiteral("Podczas grupowania można wybrać maksymalnie 2 atrybuty."));
}
