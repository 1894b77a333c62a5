#include "reports/PagedTable.h"

#include "reports/ReportDocument.h"
#include "reports/ReportProgress.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace {

// Room left under a page's last row: its bottom border and the joint below the table, with
// pixels to spare, so that the joint never reaches the next page (the table after it would
// then start one page further on).
constexpr qreal kPageBottomReserve = 12;
// Rows tried on the first page before anything is known of their height.
constexpr int kFirstGuess = 80;

QTextTable *AddRows(TReportCursor &out, const TPagedTable &paged, int first, int count, bool newPage)
{
    QTextTableFormat format = paged.Format;
    if (newPage)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    QTextTable *table = out.AddTable(count, paged.Columns, format, paged.ItemName, paged.ParaNo);
    for (int r = 0; r < count; ++r)
        paged.FillRow(table, r, first + r);
    return table;
}

// The lowest line of a row of a laid-out table.
qreal RowBottom(QTextTable *table, int row)
{
    const QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    qreal bottom = 0;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextBlock last = table->cellAt(row, column).lastCursorPosition().block();
        bottom = std::max(bottom, layout->blockBoundingRect(last).bottom());
    }
    return bottom;
}

// How many rows from a given one fit on a page, found by laying them out in a document of
// their own, the page's size, with what precedes them on that page.
class TPageFitter {
public:
    TPageFitter(const QTextDocument &report, const TReportStyles &styles, const QSizeF &page, const TPagedTable &paged)
        : m_report(report), m_styles(styles), m_page(page), m_paged(paged)
    {
    }

    // At least one row; `guess` rows are tried first, more while they all fit.
    int Fit(int first, bool firstPage, int guess)
    {
        const int left = m_paged.Rows - first;
        int count = std::clamp(guess, 1, left);
        for (;;) {
            QTextDocument document;
            PrepareReportDocument(document);
            document.setDefaultTextOption(m_report.defaultTextOption());
            // laid out once, when the edit block closes
            document.setPageSize(m_page);
            TReportCursor out(document, m_styles);
            QTextCursor editBlock(&document);
            editBlock.beginEditBlock();
            if (firstPage && m_paged.Prelude)
                m_paged.Prelude(out);
            else
                out.MarkTableJoint(); // a later page's table follows a joint
            QTextTable *table = AddRows(out, m_paged, first, count, false);
            editBlock.endEditBlock();
            for (int r = 0; r < count; ++r) {
                if (RowBottom(table, r) + kPageBottomReserve > m_page.height())
                    return std::max(1, r);
            }
            if (count == left)
                return count;
            count = std::min(left, count * 2);
        }
    }

private:
    const QTextDocument &m_report;
    const TReportStyles &m_styles;
    QSizeF m_page;
    const TPagedTable &m_paged;
};

} // namespace

void AddPagedTable(TReportCursor &out, const TReportStyles &styles, const QSizeF &page, const TPagedTable &table,
                   TReportProgress *progress)
{
    if (table.Rows <= 0 || table.Columns <= 0)
        return;
    TPageFitter fitter(*out.Document(), styles, page, table);
    int next = 0;
    int guess = kFirstGuess;
    while (next < table.Rows) {
        const bool firstPage = next == 0;
        const int count = fitter.Fit(next, firstPage, guess);
        if (!firstPage)
            out.MarkTableJoint();
        AddRows(out, table, next, count, !firstPage);
        next += count;
        // the next page holds about as many rows; a few more make sure one of them overflows
        guess = count + 4;
        if (progress)
            progress->Step(next);
    }
}
