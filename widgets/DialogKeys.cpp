#include "widgets/DialogKeys.h"

#include "widgets/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kDialogKeysName = QStringLiteral("DialogKeys");

bool InDialog(const QWidget *widget)
{
    return qobject_cast<QDialog *>(widget->window());
}

// A push or tool button of a dialog; check boxes and radio buttons leave Enter to the dialog.
QAbstractButton *DialogButtonOf(QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    if (!button || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
        return nullptr;
    return InDialog(button) ? button : nullptr;
}

// A control of a dialog that the style leaves unmarked while it has the keyboard, or marks too
// faintly: a button, a text area or a list (whose frame the style draws the same either way).
QWidget *UnmarkedControlOf(QObject *object)
{
    if (QAbstractButton *button = DialogButtonOf(object))
        return button;
    auto *area = qobject_cast<QAbstractScrollArea *>(object);
    return area && InDialog(area) ? area : nullptr;
}

class TDialogKeys : public QObject
{
public:
    explicit TDialogKeys(QObject *parent) : QObject(parent) { setObjectName(kDialogKeysName); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return PressFocusedButton(watched, *static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            if (QWidget *control = UnmarkedControlOf(watched))
                ShowFocusFrame(control);
            break;
        case QEvent::Show:
            // the style frames the focused control only once the keyboard has moved the focus;
            // in a dialog the user starts on the keyboard
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                dialog->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool PressFocusedButton(QObject *watched, const QKeyEvent &key)
    {
        if (!IsEnterKey(key))
            return false;
        QAbstractButton *button = DialogButtonOf(watched);
        if (!button || !button->hasFocus())
            return false;
        // a held key presses once: a second press would act on what the first one opened
        if (!key.isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void InstallDialogKeys()
{
    if (!qApp || qApp->findChild<TDialogKeys *>(kDialogKeysName, Qt::FindDirectChildrenOnly))
        return;
    qApp->installEventFilter(new TDialogKeys(qApp));
}

bool IsEnterKey(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
           && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
