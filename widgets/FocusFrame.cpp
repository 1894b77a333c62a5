#include "widgets/FocusFrame.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace {

class TFocusFrame : public QObject
{
public:
    explicit TFocusFrame(QWidget *widget) : QObject(widget)
    {
        setObjectName(QStringLiteral("FocusFrame"));
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            widget->update();
        if (event->type() != QEvent::Paint || !widget->hasFocus())
            return false;
        // the widget paints itself first, the frame goes on top
        static_cast<QObject *>(widget)->event(event);
        QPainter painter(widget);
        painter.setPen(QPen(widget->palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(widget->rect().adjusted(1, 1, -2, -2));
        return true;
    }
};

} // namespace

void ShowFocusFrame(QWidget *widget)
{
    if (widget && !widget->findChild<QObject *>(QStringLiteral("FocusFrame"), Qt::FindDirectChildrenOnly))
        new TFocusFrame(widget);
}
