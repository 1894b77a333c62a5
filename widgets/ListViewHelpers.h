#pragma once

class QAbstractItemView;

// Gives the column header of a list view (a QTreeView or a QTableView) a raised dialog frame
// and has the view lay itself out again. Calling it twice leaves the same look.
void SetListViewHeaderFrame(QAbstractItemView *listView);
