/*
 * Makes the opener's top-level window the transient parent before showing the window.
 */
#include "widgets/OwnedWindow.h"

#include <QWidget>
#include <QWindow>

void ShowAsWindowOf(QWidget *window, QWidget *opener)
{
    // Forces the native window into being, since windowHandle is null without one.
    window->winId();
    QWidget *owner = opener ? opener->window() : nullptr;
    if (owner && owner != window) {
        owner->winId();
        window->windowHandle()->setTransientParent(owner->windowHandle());
    }
    window->show();
    window->raise();
    window->activateWindow();
}
