#pragma once
// A long ruled table laid out as one table per page. Qt's layout of a single table costs more
// per cell the more cells the table holds (every border looks its neighbours up by position),
// so a table of a hundred thousand rows takes minutes where a table per page takes seconds.
// Each page's table holds the rows that fit below the page's top (on the first page, below
// what the report put above it) and starts a new page; the paragraphs between the tables are
// joints: too low to show, and left out of the RTF, so that a word processor reads one table.

#include <QSizeF>
#include <QString>
#include <QTextTableFormat>

#include <functional>

class QTextTable;
class TReportCursor;
class TReportProgress;
class TReportStyles;

struct TPagedTable {
    int Rows = 0;
    int Columns = 0;
    QTextTableFormat Format;
    QString ItemName;
    int ParaNo = 0;
    // Fills the row of the table (counted in that table) with the whole table's row.
    std::function<void(QTextTable *table, int tableRow, int row)> FillRow;
    // Writes what precedes the table on its first page into a fresh document.
    std::function<void(TReportCursor &out)> Prelude;
};

// Appends the table at the cursor, cut into tables of the rows that fit a page of the given
// size (96-dpi pixels); every table holds one row at least. Steps the progress by rows.
void AddPagedTable(TReportCursor &out, const TReportStyles &styles, const QSizeF &page, const TPagedTable &table,
                   TReportProgress *progress = nullptr);
