/*
 * Takes only drags that start in this table; the same target test runs during the drag and again
 * at the drop, before OnDropRows gets the target row.
 */
#include "editors/ListaAtrybutow.h"

#include <QDragMoveEvent>
#include <QDropEvent>

TListaAtrybutow::TListaAtrybutow(QWidget *parent)
    : QTreeWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setRootIsDecorated(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAutoScroll(true);
}

bool TListaAtrybutow::AcceptsDropAt(const QPoint &position) const
{
    const QTreeWidgetItem *target = itemAt(position);
    // A selected row is part of what is being dragged, so it cannot also be the target.
    return !target || !target->isSelected();
}

void TListaAtrybutow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TListaAtrybutow::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this || !AcceptsDropAt(event->position().toPoint())) {
        event->ignore();
        return;
    }
    // The base handler, which would start auto-scrolling, is not called, so a half-hidden target
    // row is brought into view here.
    if (QTreeWidgetItem *target = itemAt(event->position().toPoint()))
        scrollToItem(target);
    event->acceptProposedAction();
}

void TListaAtrybutow::dropEvent(QDropEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->source() != this || !AcceptsDropAt(position)) {
        event->ignore();
        return;
    }
    // the editor moves the rows; the view must not move them again
    event->setDropAction(Qt::CopyAction);
    // Plain accept() keeps the copy action; acceptProposedAction() would restore the proposed
    // move, after which the view removes the dragged rows.
    event->accept();
    if (OnDropRows)
        OnDropRows(itemAt(position));
}
