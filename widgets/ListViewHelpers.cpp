#include "widgets/ListViewHelpers.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

void SetListViewHeaderFrame(QAbstractItemView *listView)
{
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(listView))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(listView))
        header = table->horizontalHeader();
    if (!header)
        return;
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    header->setLineWidth(2);
    // a one-pixel nudge makes the view place its header again; the size is given back so that
    // repeated calls do not widen the view
    const QSize size = listView->size();
    listView->resize(size.width() + 1, size.height());
    listView->resize(size);
}
