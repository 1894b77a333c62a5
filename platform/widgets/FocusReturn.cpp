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

// The window a window was opened over: its parent's window, or the window it stands on for the
// window manager.
QWidget *OwnerOf(const QWidget *window)
{
    if (const QWidget *parent = window->parentWidget())
        return parent->window();
    if (const QWindow *handle = window->windowHandle(); handle && handle->transientParent()) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == handle->transientParent())
                return top;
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
                ReturnLater(OwnerOf(dialog));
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
            QWidget *target = WindowToTakeTheKeyboardBack(guarded);
            if (target && target->isVisible())
                target->activateWindow();
        });
    }
};

} // namespace

QWidget *WindowToTakeTheKeyboardBack(QWidget *opener)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!opener || !opener->isVisible())
        return modal;
    if (!modal)
        return opener;
    // a window opened over the modal one, however many windows deep, is not blocked by it
    constexpr int kDeepest = 64;
    int depth = 0;
    for (const QWidget *window = opener; window && depth < kDeepest; window = OwnerOf(window), ++depth)
        if (window == modal)
            return opener;
    return modal;
}

void ReturnFocusAfterDialogs(QApplication &app)
{
    app.installEventFilter(new FocusReturner(&app));
}
