/*
 * Checks that SetListViewHeaderFrame gives the header of a tree or table view a raised panel frame
 * and leaves the view's own size alone.
 */
#include <gtest/gtest.h>

#include "widgets/ListViewHelpers.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

TEST(ListViewHelpers, HeaderGetsARaisedFrameAndTheViewKeepsItsSize)
{
    QStandardItemModel model(3, 2);
    QTreeView tree;
    QTableView table;
    const std::vector<std::pair<QAbstractItemView *, QHeaderView *>> views = {
        {&tree, tree.header()}, {&table, table.horizontalHeader()}};
    for (const auto &[view, header] : views) {
        view->setModel(&model);
        view->resize(300, 200);
        view->show();
        // The second call meets a header already framed, so growth that adds up over repeated
        // calls would show.
        for (int call = 0; call < 2; ++call) {
            SetListViewHeaderFrame(view);
            EXPECT_EQ(header->frameShape(), QFrame::Panel);
            EXPECT_EQ(header->frameShadow(), QFrame::Raised);
            EXPECT_EQ(view->size(), QSize(300, 200)) << "call " << call;
        }
    }
    // A null view must be accepted without a crash.
    SetListViewHeaderFrame(nullptr);
}
