// Enter in a dialog as a desktop user presses it: on a focused push or tool button that button,
// elsewhere the dialog's default button; and the focused control is always seen.
#include <gtest/gtest.h>

#include "widgets/DialogKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// A dialog as the forms make them: a field, a check box, a default button, a push button that is
// no default and tool buttons, one of them flat.
class SampleDialog : public QDialog
{
public:
    SampleDialog()
    {
        setObjectName(QStringLiteral("SampleDialog"));
        auto *layout = new QHBoxLayout(this);
        field = add<QLineEdit>("field");
        check = add<QCheckBox>("check");
        check->setText(QStringLiteral("Do wydruku"));
        save = add<QPushButton>("save");
        save->setText(QStringLiteral("Zapisz"));
        save->setDefault(true);
        close = add<QPushButton>("close");
        close->setText(QStringLiteral("Anuluj"));
        close->setAutoDefault(false);
        tool = add<QToolButton>("tool");
        tool->setText(QStringLiteral("..."));
        flat = add<QToolButton>("flat");
        flat->setText(QStringLiteral("Drukarka"));
        flat->setAutoRaise(true);
        memo = add<QPlainTextEdit>("memo");
        for (QWidget *widget : {static_cast<QWidget *>(field), static_cast<QWidget *>(check), static_cast<QWidget *>(save),
                                static_cast<QWidget *>(close), static_cast<QWidget *>(tool), static_cast<QWidget *>(flat),
                                static_cast<QWidget *>(memo)})
            layout->addWidget(widget);
        for (QAbstractButton *button : findChildren<QAbstractButton *>())
            connect(button, &QAbstractButton::clicked, this, [this, button] { ++clicks[button->objectName()]; });
    }

    template <class T>
    T *add(const char *name)
    {
        auto *widget = new T(this);
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    QLineEdit *field;
    QCheckBox *check;
    QPushButton *save;
    QPushButton *close;
    QToolButton *tool;
    QToolButton *flat;
    QPlainTextEdit *memo;
    QMap<QString, int> clicks;
};

// The control's picture with its inside blanked: a mark of the focus goes round the edge (a
// text's caret does not count).
QImage Rim(QImage image)
{
    constexpr int kRim = 3;
    QPainter painter(&image);
    painter.fillRect(image.rect().adjusted(kRim, kRim, -kRim, -kRim), Qt::black);
    painter.end();
    return image;
}

class DialogKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallDialogKeys();
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    SampleDialog dialog;
};

} // namespace

TEST_F(DialogKeysTest, EnterPressesTheFocusedButtonElseTheDefault)
{
    const struct {
        const char *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *pressed; // "" for none
    } cases[] = {
        {"tool", Qt::Key_Return, Qt::NoModifier, "tool"},
        {"tool", Qt::Key_Enter, Qt::KeypadModifier, "tool"},
        {"flat", Qt::Key_Return, Qt::NoModifier, "flat"},
        // a push button that is no default: left to Qt, Enter would have pressed "Zapisz"
        {"close", Qt::Key_Return, Qt::NoModifier, "close"},
        {"close", Qt::Key_Enter, Qt::KeypadModifier, "close"},
        {"save", Qt::Key_Return, Qt::NoModifier, "save"},
        {"field", Qt::Key_Return, Qt::NoModifier, "save"},
        {"field", Qt::Key_Enter, Qt::KeypadModifier, "save"},
        {"check", Qt::Key_Return, Qt::NoModifier, "save"},
        // with a modifier Enter is no press
        {"tool", Qt::Key_Return, Qt::ControlModifier, ""},
        {"close", Qt::Key_Return, Qt::ShiftModifier, ""},
        // Space stays the button's own key
        {"tool", Qt::Key_Space, Qt::NoModifier, "tool"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " " + QKeySequence(c.key | c.modifiers).toString().toStdString());
        dialog.clicks.clear();
        if (!dialog.isVisible()) {
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        }
        auto *focus = dialog.findChild<QWidget *>(QLatin1String(c.focus));
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        QTest::keyClick(focus, c.key, c.modifiers);
        QMap<QString, int> expected;
        if (*c.pressed)
            expected[QLatin1String(c.pressed)] = 1;
        EXPECT_EQ(dialog.clicks, expected);
    }
}

TEST_F(DialogKeysTest, HeldEnterPressesOnce)
{
    // a second press would act on what the first one opened
    dialog.tool->setFocus();
    QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(dialog.tool, &first);
    QApplication::sendEvent(dialog.tool, &repeated);
    QApplication::sendEvent(dialog.tool, &repeated);
    EXPECT_EQ(dialog.clicks, (QMap<QString, int>{{QStringLiteral("tool"), 1}}));
}

TEST_F(DialogKeysTest, TheFocusedControlLooksFocusedFromTheStart)
{
    // no Tab pressed yet: the dialog was opened and its focus set by the program
    for (QWidget *control : {static_cast<QWidget *>(dialog.close), static_cast<QWidget *>(dialog.tool),
                             static_cast<QWidget *>(dialog.flat), static_cast<QWidget *>(dialog.memo),
                             static_cast<QWidget *>(dialog.field)}) {
        SCOPED_TRACE(control->objectName().toStdString());
        dialog.check->setFocus();
        const QImage unfocused = Rim(control->grab().toImage());
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        EXPECT_NE(Rim(control->grab().toImage()), unfocused);
    }
}

TEST_F(DialogKeysTest, TheMarkedButtonIsTheOneEnterPresses)
{
    const auto marked = [this] {
        QStringList names;
        for (QPushButton *push : dialog.findChildren<QPushButton *>()) {
            if (push->isDefault())
                names.append(push->objectName());
        }
        return names.join(u',').toStdString();
    };
    // walked there and back: the mark leaves for the focused button Enter presses, and returns
    const struct {
        const char *focus;
        const char *marked;
    } walk[] = {
        {"field", "save"}, {"tool", ""}, {"flat", ""}, {"close", ""}, {"check", "save"},
        {"tool", ""},      {"save", "save"}, {"close", ""}, {"memo", "save"}, {"tool", ""},
    };
    for (const auto &step : walk) {
        SCOPED_TRACE(step.focus);
        auto *focus = dialog.findChild<QWidget *>(QLatin1String(step.focus));
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focus->hasFocus());
        EXPECT_EQ(marked(), step.marked);
    }
    // closed with a tool button focused and opened again in a field: the mark and its Enter are back
    dialog.hide();
    EXPECT_EQ(marked(), "save");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.field->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(marked(), "save");
    dialog.clicks.clear();
    QTest::keyClick(dialog.field, Qt::Key_Return);
    EXPECT_EQ(dialog.clicks, (QMap<QString, int>{{QStringLiteral("save"), 1}}));
}

TEST_F(DialogKeysTest, ADialogDestroyedWithTheKeyboardInItTakesItsMarkAlong)
{
    // a dialog run modally over another, the keyboard put on a field, a text area or a button as
    // it opens, closed at once and destroyed: its children go one by one, the focused one among them
    for (const char *focused : {"field", "memo", "tool", "save"}) {
        SCOPED_TRACE(focused);
        auto *doomed = new SampleDialog;
        doomed->setParent(&dialog, Qt::Dialog);
        QTimer::singleShot(0, doomed, [doomed, focused] {
            doomed->findChild<QWidget *>(QLatin1String(focused))->setFocus(Qt::TabFocusReason);
            doomed->reject();
        });
        doomed->exec();
        delete doomed;
        QCoreApplication::processEvents();
    }
    // the dialog the keyboard goes back to has its own mark
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.field->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(dialog.save->isDefault());
}
