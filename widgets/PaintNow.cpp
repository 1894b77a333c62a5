#include "widgets/PaintNow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

void PaintPending()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void PaintNow(QWidget *window, int waitMs)
{
    if (!window || !window->isVisible())
        return;
    QElapsedTimer waited;
    waited.start();
    // the window system maps the window and asks for its first paint through the event queue
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < waitMs) {
        PaintPending();
        QThread::msleep(5);
    }
    PaintPending();
    window->repaint();
}

void KeepPaintedEvery(int intervalMs)
{
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < intervalMs)
        return;
    since.start();
    PaintPending();
}
