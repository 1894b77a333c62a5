#include "widgets/DialogKeys.h"

#include "widgets/FocusFrame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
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

// A focused button that Qt leaves the dialog's default mark elsewhere for, although Enter presses
// it: a tool button, or a push button that is no default of its own.
bool KeepsTheMarkAway(QObject *object)
{
    QAbstractButton *button = DialogButtonOf(object);
    auto *push = qobject_cast<QPushButton *>(button);
    return button && !(push && push->autoDefault());
}

const char *const kMarkHidden = "defaultMarkHiddenByFocus";

// The default button's mark is taken away while such a button has the keyboard, so that the one
// marked is always the one Enter presses, and given back when the keyboard leaves it.
void HideDefaultMark(QWidget *focused)
{
    for (QPushButton *push : focused->window()->findChildren<QPushButton *>()) {
        if (push->window() == focused->window() && push->isDefault()) {
            push->setProperty(kMarkHidden, true);
            push->setDefault(false);
        }
    }
}

void GiveBackDefaultMark(QWidget *window)
{
    const QList<QPushButton *> pushes = window->findChildren<QPushButton *>();
    QPushButton *hidden = nullptr;
    bool marked = false;
    for (QPushButton *push : pushes) {
        if (push->window() != window)
            continue;
        if (push->property(kMarkHidden).toBool()) {
            push->setProperty(kMarkHidden, QVariant());
            hidden = push;
        }
        marked = marked || push->isDefault();
    }
    if (hidden && !marked)
        hidden->setDefault(true);
}

class TDialogKeys : public QObject
{
public:
    explicit TDialogKeys(QObject *parent) : QObject(parent)
    {
        setObjectName(kDialogKeysName);
        // the focus as the user sees it move; a dialog sends its focused control a focus event of
        // its own when it opens, before the keyboard is there
        connect(qApp, &QApplication::focusChanged, this, [](QWidget *old, QWidget *now) {
            if (old && old->window() != (now ? now->window() : nullptr)) {
                // the keyboard also leaves a window that is being destroyed: its mark is given
                // back once that is over, and only if the window is still there
                const QPointer<QWidget> left = old->window();
                QMetaObject::invokeMethod(
                    qApp, [left] {
                        if (left)
                            GiveBackDefaultMark(left);
                    },
                    Qt::QueuedConnection);
            }
            if (now && KeepsTheMarkAway(now))
                HideDefaultMark(now);
            else if (now)
                GiveBackDefaultMark(now->window());
        });
    }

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
        case QEvent::Hide:
            if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow())
                GiveBackDefaultMark(dialog);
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
