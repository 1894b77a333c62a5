#include "platform/widgets/FocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// long enough for the window manager to have given the focus to a window if it does so at all
constexpr int SettleMs = 300;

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
            if (QGuiApplication::focusWindow())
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
