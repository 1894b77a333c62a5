/*
 * Cuts texts that do not fit their place and offers the whole text as a tooltip, for labels,
 * header captions and the items of views. The label and the header are subclasses that shorten
 * only what is painted, so their stored texts stay whole for the tooltips. Views are equipped from
 * outside instead: an event filter on the viewport answers tooltip requests, and a delegate passes
 * item texts through ShownText. Both helpers are children of their view and go with it.
 */
#include "widgets/ElidedTexts.h"

#include "core/ShownText.h"
#include "widgets/PlainText.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QToolTip>

// ---------------------------------------------------------------------------------------------
// TElidedLabel

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    // however long the text, the label asks for no more room than a few letters
    setMinimumWidth(0);
}

QString TElidedLabel::shownText() const
{
    // The margin is taken off on both sides: contents 100 wide with margin 2 and indent 4 leave
    // 92. A label narrower than that would give a negative width, hence the qMax with 0.
    const int width = contentsRect().width() - 2 * margin() - indent();
    return fontMetrics().elidedText(ShownText(text()), Qt::ElideRight, qMax(0, width));
}

// Replaces QLabel's own painting, so the frame, the mirrored alignment of right-to-left layouts
// and the disabled look have to be seen to here. text() is never changed.
void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

bool TElidedLabel::event(QEvent *event)
{
    // A tooltip set on the label goes first and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), PlainToolTip(text()), this);
        else
            QToolTip::hideText();
        // Handled even when nothing is shown; otherwise the request would pass on to the parent,
        // whose tooltip would appear over the label.
        return true;
    }
    return QLabel::event(event);
}

// ---------------------------------------------------------------------------------------------
// TCaptionHeader

TCaptionHeader::TCaptionHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    setTextElideMode(Qt::ElideRight);
}

QSize TCaptionHeader::sizeHint() const
{
    // the frame is drawn inside the header: the captions need their full height within it
    QSize size = QHeaderView::sizeHint();
    // The frame takes its width on both sides, so a frame of 1 adds 2 to the height of a
    // horizontal header, or to the width of a vertical one.
    const int frame = 2 * frameWidth();
    if (orientation() == Qt::Horizontal)
        size.rheight() += frame;
    else
        size.rwidth() += frame;
    return size;
}

// Fills the option by the same steps as painting does, so the result is the caption as drawn, with
// its ellipsis and any gap included.
QString TCaptionHeader::shownCaption(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    return option.text;
}

// QHeaderView calls this for each section it paints, so changing the text here cuts the drawn
// caption and leaves the model's untouched.
void TCaptionHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (orientation() != Qt::Horizontal || option->text.isEmpty())
        return;
    // the room the style leaves the caption: the section less its margins and its picture
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    // For a section of 100 with margin 4 this leaves 90; a picture of 16 takes another 20 with its
    // margin, down to 70.
    int room = sectionSize(logicalIndex) - 2 * margin - 2;
    if (!option->icon.isNull())
        room -= style()->pixelMetric(QStyle::PM_SmallIconSize, option, this) + margin;
    // a right-aligned caption keeps a blank's width from its neighbour, which starts at its left
    const bool right = option->textAlignment & Qt::AlignRight;
    // The gap is an en space. Its width comes off the room first and it is added after the cut, so
    // the ellipsis cannot swallow it. For other alignments it is empty and takes no room.
    const QString gap = right ? QString(QChar(0x2002)) : QString();
    room -= option->fontMetrics.horizontalAdvance(gap);
    // cut at its end, so a right-aligned caption keeps its beginning
    option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, qMax(0, room)) + gap;
}

bool TCaptionHeader::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && model()) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int logicalIndex = logicalIndexAt(help->pos());
        // logicalIndexAt gives a negative number past the last section; both texts then stay empty
        // and any tooltip still open is hidden. Otherwise the model's own tooltip wins over the
        // caption, which is shown whether cut or not.
        const QString tip = logicalIndex < 0 ? QString() : model()->headerData(logicalIndex, orientation(), Qt::ToolTipRole).toString();
        const QString caption = logicalIndex < 0 ? QString() : model()->headerData(logicalIndex, orientation()).toString();
        if (!tip.isEmpty() || !caption.isEmpty())
            QToolTip::showText(help->globalPos(), PlainToolTip(tip.isEmpty() ? caption : tip), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QHeaderView::viewportEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Tooltips of cut items

namespace {

class TCutItemToolTips : public QObject
{
public:
    explicit TCutItemToolTips(QAbstractItemView *view) : QObject(view), View(view)
    {
        // ShowCutItemTextsAsToolTips looks for this name to see whether a view already has its
        // filter.
        setObjectName(QStringLiteral("CutItemToolTips"));
        // Tooltip requests for items arrive at the viewport, not at the view, and their positions
        // are in its coordinates, as indexAt expects.
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || watched != View->viewport())
            return QObject::eventFilter(watched, event);
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = View->indexAt(help->pos());
        // a tooltip of the model's own goes first
        if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
            return false;
        // Taken from the model, so the tooltip has the full text even where the delegate draws a
        // shortened one.
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = View->visualRect(index);
        if (!text.isEmpty() && IsCut(index, rect))
            QToolTip::showText(help->globalPos(), PlainToolTip(text), View->viewport(), rect);
        else
            QToolTip::hideText();
        return true;
    }

private:
    bool IsCut(const QModelIndex &index, const QRect &rect) const
    {
        // An item partly scrolled out counts as cut, however short its text. right() is the last
        // pixel inside, so in a viewport 200 wide 199 still fits and 200 does not.
        if (rect.left() < 0 || rect.right() >= View->viewport()->width())
            return true;
        // The delegate's size hint tells how much room the item wants, so the option gets the
        // view's font and icon size. An item that wants 120 in a cell of 100 is cut.
        QStyleOptionViewItem option;
        option.initFrom(View);
        option.font = View->font();
        option.fontMetrics = View->fontMetrics();
        option.features = QStyleOptionViewItem::HasDisplay;
        if (index.data(Qt::DecorationRole).isValid())
            option.features |= QStyleOptionViewItem::HasDecoration;
        const QSize iconSize = View->iconSize();
        const int small = View->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, View);
        // Without an icon size set on the view, the style's small icon size stands in.
        option.decorationSize = iconSize.isValid() ? iconSize : QSize(small, small);
        QAbstractItemDelegate *delegate = View->itemDelegateForIndex(index);
        return delegate && delegate->sizeHint(option, index).width() > rect.width();
    }

    QAbstractItemView *View;
};

} // namespace

void ShowCutItemTextsAsToolTips(QAbstractItemView *view)
{
    // A second call for the same view does nothing, so its requests are not answered twice; a null
    // view is ignored.
    if (view && !view->findChild<QObject *>(QStringLiteral("CutItemToolTips"), Qt::FindDirectChildrenOnly))
        new TCutItemToolTips(view);
}

// ---------------------------------------------------------------------------------------------
// Items cut to a line

namespace {

class TShownTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The delegate's painting and size hint both start from this option, so they agree on the
    // shortened text, while the model's data stays whole.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->features & QStyleOptionViewItem::HasDisplay)
            option->text = ShownText(option->text);
    }
};

} // namespace

void ShowItemTextsCut(QAbstractItemView *view)
{
    // The view does not take ownership of a delegate, so it is made the parent to have it deleted
    // in time.
    if (view)
        view->setItemDelegate(new TShownTextDelegate(view));
}
