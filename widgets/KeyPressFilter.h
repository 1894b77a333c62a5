#pragma once
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <functional>

// Hands the key presses of the widgets it is installed on to a handler first; a press the
// handler takes (returns true) goes no further.
class TKeyPressFilter : public QObject
{
public:
    TKeyPressFilter(std::function<bool(const QKeyEvent &)> handler, QObject *parent)
        : QObject(parent), Handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && Handler(*static_cast<QKeyEvent *>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QKeyEvent &)> Handler;
};
