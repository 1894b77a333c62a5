#include "platform/widgets/FocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// Longer than the window manager takes to give the focus to another window if it does so at all,
// and than Qt waits after a window loses the focus before it counts the program as without one.
constexpr int SettleMs = 500;

// A window of the program that shows and has the keyboard; a dialog hidden after use may still be
// named the focus window for a moment.
bool ProgramHasTheKeyboard()
{
    const QWindow *focus = QGuiApplication::focusWindow();
    return focus && focus->isVisible();
}

QWidget *OpenerOf(const QWidget *dialog)
{
    if (const QWidget *parent = dialog->parentWidget())
        return parent->window();
    if (const QWindow *handle = dialog->windowHandle(); handle && handle->transientParent()) {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->windowHandle() == handle->transientParent())
                return window;
    }
    return nullptr;
}

class FocusReturner : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->isWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive)
                ReturnLater(OpenerOf(dialog));
        }
        return false;
    }

private:
    void ReturnLater(QWidget *opener)
    {
        QPointer<QWidget> guarded(opener);
        QTimer::singleShot(SettleMs, this, [guarded] {
            if (ProgramHasTheKeyboard())
                return;
            QWidget *target = QApplication::activeModalWidget();
            if (!target)
                target = guarded;
            if (target && target->isVisible())
                target->activateWindow();
        });
    }
};

} // namespace

void ReturnFocusAfterDialogs(QApplication &app)
{
    app.installEventFilter(new FocusReturner(&app));
}
