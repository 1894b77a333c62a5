// The record window's editors as value holders: what a stored text shows, what is read back,
// grouping on leaving a number field, the memo's paste filter and the mouse wheel.
#include "RecordWindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QWheelEvent>

// Checks the editors through the fixture's Set and Value helpers and through real Qt events sent
// to the widgets. A stored text passes through its editor and comes back in two forms, the raw
// text shown and the value a save would write, and both are compared. The other tests cover the
// moments when an editor acts by itself: losing focus, receiving a paste or being under a turning
// wheel. The widgets are found by object names built from attribute ids.
TEST_F(RecordWindowTest, ValuesShowAndReadBackPerKind)
{
    Open(AddObject(QStringLiteral("MIX")));
    struct Case {
        int id;
        QString stored;
        QString shown;     // the raw text read back
        QString value;     // what a save stores
    };
    // Numbers are grouped for display and stored ungrouped: "1234567" shows as "1 234 567".
    // Wartosc also gets two decimals, so "1234,5" is stored as "1234,50", while Waga keeps
    // "1234,5". Text that is no number, such as "ok. 1900", passes unchanged, a check box takes
    // only Y, N or empty, and a bare line feed in the memo comes back as "\r\n".
    const Case cases[] = {
        {Mix::Rok, "1234567", "1 234 567", "1234567"},
        {Mix::Rok, "ok. 1900", "ok. 1900", "ok. 1900"},
        {Mix::Waga, "1234,5", "1 234,5", "1234,5"},
        {Mix::Waga, "  2,25 ", "2,25", "2,25"},
        {Mix::Wartosc, "1234,5", "1 234,50", "1234,50"},
        {Mix::Wartosc, "ok. 200", "ok. 200", "ok. 200"},
        {Mix::Wartosc, "", "", ""},
        {Mix::Obiegowa, "Y", "Y", "Y"},
        {Mix::Obiegowa, "N", "N", "N"},
        {Mix::Obiegowa, "", "", ""},
        {Mix::Obiegowa, "x", "", ""},
        {Mix::Notatki, "a\nb", "a\r\nb", "a\r\nb"},
        {Mix::Notatki, "a\r\nb", "a\r\nb", "a\r\nb"},
        {Mix::Kraj, "Polska", "Polska", "Polska"},
        {Mix::Zakupiona, "17-05-2024", "17-05-2024", "17-05-2024"},
        {FixedAttr::Nazwa, "Złoty ", "Złoty", "Złoty"},
    };
    for (const Case &c : cases) {
        Set(c.id, c.stored);
        EXPECT_EQ(Value(c.id, true), c.shown) << c.id << " " << c.stored.toStdString();
        EXPECT_EQ(Value(c.id, false), c.value) << c.id << " " << c.stored.toStdString();
    }
    Set(Mix::Notatki, QStringLiteral("a\nb"));
    EXPECT_EQ(Find<QPlainTextEdit>(Attr(Mix::Notatki))->document()->blockCount(), 2);
    Set(Mix::Obiegowa, QStringLiteral("Y"));
    EXPECT_EQ(Find<QCheckBox>(Attr(Mix::Obiegowa))->checkState(), Qt::Checked);
    // a name no editor has
    EXPECT_EQ(Form->GetEditorValue(nullptr, QStringLiteral("ATR_777"), false, nullptr), "");
    // Nothing is checked after this call: it has to return without harm when no editor bears the
    // name.
    Form->SetEditorValue(nullptr, nullptr, QStringLiteral("ATR_777"), QStringLiteral("x"));
}

TEST_F(RecordWindowTest, LeavingANumberFieldGroupsItsDigits)
{
    Open(AddObject(QStringLiteral("MIX")));
    for (int id : {Mix::Rok, Mix::Waga}) {
        auto *edit = Find<QLineEdit>(Attr(id));
        edit->setText(QStringLiteral("1234567"));
        // Emitted by hand, because setText() does not raise editingFinished and the grouping hangs
        // on that signal.
        emit edit->editingFinished();
        EXPECT_EQ(edit->text(), "1 234 567") << id;
    }
    EXPECT_TRUE(Form->IsChanged());
}

TEST_F(RecordWindowTest, PasteIntoAMemoCleansTheLinesAndKeepsTheClipboard)
{
    Open(AddObject(QStringLiteral("MIX")));
    QClipboard *clipboard = QApplication::clipboard();
    // Four lines when split: "  a  ", an empty one, " b" and an empty end. Trimming and dropping
    // the blank line leaves "a\r\nb\r\n", with the final break kept.
    const QString copied = QStringLiteral("  a  \r\n\r\n b\r\n");
    clipboard->setText(copied);
    auto *memo = Find<QPlainTextEdit>(Attr(Mix::Notatki));
    memo->paste();
    EXPECT_EQ(Value(Mix::Notatki), "a\r\nb\r\n");
    EXPECT_EQ(clipboard->text(), copied);
}

TEST_F(RecordWindowTest, WheelOverAnUnfocusedComboScrollsThePageNotTheValue)
{
    Open(AddObject(QStringLiteral("MIX")));
    auto *currency = Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc));
    auto *kraj = Find<QComboBox>(Attr(Mix::Kraj));
    kraj->addItems({QStringLiteral("Czechy"), QStringLiteral("Polska")});
    // Index 0 of at least two entries leaves room to move down; with nowhere to go the test would
    // pass without proving anything.
    kraj->setCurrentIndex(0);
    Form->SetChanged(false);
    // Puts the focus on another editor, so that both combo boxes are unfocused when the wheel
    // turns.
    Find<QWidget>(Attr(FixedAttr::Nazwa))->setFocus();
    for (QComboBox *combo : {currency, kraj}) {
        const int before = combo->currentIndex();
        const QPointF centre(combo->width() / 2.0, combo->height() / 2.0);
        QWheelEvent wheel(centre, combo->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        EXPECT_EQ(combo->currentIndex(), before) << combo->objectName().toStdString();
    }
    EXPECT_FALSE(Form->IsChanged());
}

TEST_F(RecordWindowTest, WheelOverTheEditorsScrollsByThirtyThreePixels)
{
    Open(AddObject(QStringLiteral("MIX")));
    auto *box = Find<QScrollArea>(QStringLiteral("ScrollBoxCont"));
    QScrollBar *bar = box->verticalScrollBar();
    // The bar has to have more than 33 pixels of travel, or its own maximum would decide the
    // result.
    ASSERT_GT(bar->maximum(), 33) << "the fixture's editors should overflow the page";
    const QPointF at(10, 10);
    QWheelEvent down(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &down);
    EXPECT_EQ(bar->value(), 33);
    // Two notches up would be 66 pixels from position 33, so the bar must stop at 0.
    QWheelEvent up(at, box->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(box->viewport(), &up);
    EXPECT_EQ(bar->value(), 0);
}
