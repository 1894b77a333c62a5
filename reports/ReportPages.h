#pragma once
// Pages of a report document: one renderer shared by the preview, the printer and the PDF
// files. A page is the print area in 96-dpi pixels; page i shows the document from i page
// heights down, scaled to whatever device it is drawn on.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextBlock>

#include <functional>

class QFont;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTextDocument;
class TReportProgress;

// Draws page (0-based) of a paginated document with its top-left at the painter's origin, in
// 96-dpi pixels.
void DrawDocumentPage(QPainter &painter, const QTextDocument &document, int pageIndex);
// Lays the document out on pages of the given size (96-dpi pixels), showing the progress of a
// long one; its page count, or -1 when the user stopped it.
int LayOutPages(QTextDocument &document, const QSizeF &page);
// A line of text laid out at 96 dpi (fonts sized in points), whatever the painter's device.
// Returns its width.
qreal ReportTextWidth(const QFont &font, const QString &text);
void DrawReportText(QPainter &painter, const QFont &font, const QString &text, const QPointF &topLeft);

// The print object of the builder: margins in millimetres, the paper of the program's printer,
// the document it pages and the page footer drawn on every page.
class TReportPrint {
public:
    int MarginL = 20;
    int MarginR = 20;
    int MarginT = 20;
    int MarginB = 20;
    // The footer: the painter in 96-dpi paper coordinates, page from 1, page count, print area.
    std::function<void(QPainter &, int, int, const QRectF &)> PagePrepaint;

    void SetMargins(int left, int right, int top, int bottom);
    // Whose paper and orientation count (A4 portrait without one); not owned.
    void SetPrinter(QPrinter *printer) { m_printer = printer; }
    QPrinter *Printer() const { return m_printer; }
    void SetSource(QTextDocument *document) { m_source = document; }
    QTextDocument *Source() const { return m_source; }

    // Paper in 96-dpi pixels and millimetres, orientation applied.
    QSizeF PaperMm() const;
    QSizeF PaperPx() const;
    // Paper less the margins, in 96-dpi pixels.
    int PrintableWidth() const;
    QRectF PrintArea() const;

    // Cuts the document into pages of the print area; false when it has nothing to show or the
    // user stopped it.
    bool FormatPages();
    // The same as far as the first page: a report with tables of its own is laid out as its
    // pages are wanted, so its first page shows before the rest is laid out by CompletePages.
    // Reports of page slices are laid out whole here.
    bool FormatFirstPage();
    // Lays out what FormatFirstPage left, showing the progress of a long report; false when the
    // user stopped it.
    bool CompletePages();
    bool PagesComplete() const { return m_complete; }
    // The pages laid out so far: all of them once complete.
    int PageCount() const { return m_pageCount; }

    // Page (from 1) with its footer; the painter in 96-dpi paper coordinates. Before the pages are
    // complete the footer is given no page count (-1).
    void DrawPage(QPainter &painter, int page) const;
    // Pages from .. to (from 1) on a paged device whose painter starts at the paper's corner;
    // false when the user stopped it.
    bool PaintPages(QPainter &painter, QPagedPaintDevice &device, int from, int to,
                    TReportProgress *progress = nullptr) const;
    // The pages to a printer: a PDF-file printer writes its file through the program's one
    // safe way of writing; a real one gets the job. False with a reason when nothing came out,
    // or with stopped set when the user stopped it (the job is then cancelled, no file written).
    bool Print(QPrinter &printer, int from, int to, const QString &jobTitle, QString *error,
               bool *stopped = nullptr) const;

private:
    QPrinter *m_printer = nullptr;
    QTextDocument *m_source = nullptr;
    int m_pageCount = 0;
    bool m_complete = false;
    QTextBlock m_next; // the first block not laid out yet
};
