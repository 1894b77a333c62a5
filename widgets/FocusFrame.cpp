#include "widgets/FocusFrame.h"

#include <QAbstractScrollArea>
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
        // a text area or a list covers all but its own frame with its contents: the mark goes there
        const int inset = qobject_cast<QAbstractScrollArea *>(widget) ? 0 : 1;
        painter.drawRect(widget->rect().adjusted(inset, inset, -1 - inset, -1 - inset));
        return true;
    }
};

} // namespace

void ShowFocusFrame(QWidget *widget)
{
    if (widget && !widget->findChild<QObject *>(QStringLiteral("FocusFrame"), Qt::FindDirectChildrenOnly))
        new TFocusFrame(widget);
}
