/*
 * Turns a QTextDocument into pages and puts them on a painter, a printer or into a PDF file.
 * Layout comes first: FormatPages, or FormatFirstPage with CompletePages later, sets the page size
 * and counts the pages. Drawing then shifts the document up by whole page heights and clips it to
 * one page, so the same coordinates serve screen and paper, and PaintPages scales them to the
 * device. Documents whose root frame has no child frames are drawn through a cached block index,
 * the others by Qt's document layout. A stop by the user comes back as -1 from LayOutPages and as
 * false from the steps above it.
 */
#include "reports/ReportPages.h"

#include "platform/SafeFile.h"
#include "reports/ReportDocument.h"
#include "reports/ReportProgress.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// The blocks of a document without frames of its own (the list and statistics reports: their
// tables are page slices in blocks), by where they lie: a page is drawn from its first block
// without walking all the blocks above it, which for thousands of pages would cost more per page
// the further down the page is.
class BlockIndex {
public:
    // The stored bottoms hold only while all four values match. The page size is compared by
    // itself because changing it moves the blocks without being an edit of the text.
    bool Fits(const QTextDocument &document) const
    {
        return m_document == &document && m_revision == document.revision() && m_pageSize == document.pageSize()
               && m_blockCount == document.blockCount();
    }
    void Build(const QTextDocument &document)
    {
        m_document = &document;
        m_revision = document.revision();
        m_pageSize = document.pageSize();
        m_blockCount = document.blockCount();
        m_blocks.clear();
        m_bottoms.clear();
        // Tables are child frames, and cells of one row lie side by side, so block bottoms need
        // not rise in document order there. The binary search in Draw depends on that order.
        m_usable = document.rootFrame()->childFrames().isEmpty();
        if (!m_usable)
            return;
        const QAbstractTextDocumentLayout *layout = document.documentLayout();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            m_blocks.push_back(block);
            // Asking for a block's rectangle makes Qt lay out everything up to it, so building the
            // index finishes the layout of the whole document.
            m_bottoms.push_back(layout->blockBoundingRect(block).bottom());
        }
    }
    bool Usable() const { return m_usable; }
    // Draws the blocks that lie within the view (document coordinates).
    void Draw(QPainter &painter, const QRectF &view) const
    {
        const QAbstractTextDocumentLayout *layout = m_document->documentLayout();
        // Finds the first block that ends below the top of the view. With bottoms 400, 1000 and
        // 1300 and a view from 1000.5, drawing starts at the third block.
        auto first = std::upper_bound(m_bottoms.begin(), m_bottoms.end(), view.top());
        for (size_t k = size_t(first - m_bottoms.begin()); k < m_blocks.size(); ++k) {
            const QTextBlock &block = m_blocks[k];
            if (layout->blockBoundingRect(block).top() >= view.bottom())
                break;
            // A block's QTextLayout carries its own position in the document, so the offset is
            // zero. The view as clip leaves out lines of a long block that fall on neighbouring
            // pages.
            if (QTextLayout *lines = block.layout())
                lines->draw(&painter, QPointF(0, 0), {}, view);
        }
    }

private:
    // Becomes null when the document is destroyed, so a new document at the same address is not
    // taken for the indexed one.
    QPointer<const QTextDocument> m_document;
    int m_revision = -1;
    QSizeF m_pageSize;
    int m_blockCount = 0;
    bool m_usable = false;
    std::vector<QTextBlock> m_blocks;
    std::vector<qreal> m_bottoms;
};

} // namespace

void DrawDocumentPage(QPainter &painter, const QTextDocument &document, int pageIndex)
{
    const QSizeF page = document.pageSize();
    const QRectF view(0, pageIndex * page.height(), page.width(), page.height());
    // only what lies on the page: a line that starts where the page ends, or ends where it
    // starts, belongs to the page beside and is not put down here clipped away (a PDF would
    // keep its text)
    const QRectF within = view.adjusted(0, 0.5, 0, -0.5);
    painter.save();
    // Brings the page's stretch to the painter's origin: with a page height of 971, index 2 shows
    // document y 1942 to 2913.
    painter.translate(0, -view.top());
    painter.setClipRect(view, Qt::IntersectClip);
    painter.setPen(Qt::black);
    // Shared by all calls: paging through one document builds it once, while switching between two
    // documents rebuilds it at each switch.
    static BlockIndex index;
    if (!index.Fits(document))
        index.Build(document);
    if (index.Usable()) {
        index.Draw(painter, within);
    } else {
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = within;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
    }
    painter.restore();
}

namespace {
void LayOutLine(QTextLayout &layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A width of a million pixels keeps the text from wrapping, so the natural width of the first
    // line measures the whole text.
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
}
} // namespace

namespace {
// Lays the document out from the block on, a stretch at a time, so that a long one shows how far
// it got; false when the user stopped it.
bool LayOutFrom(QTextDocument &document, QTextBlock block)
{
    // A stretch ends after 200 blocks or 65536 characters, whichever comes first, so a few huge
    // paragraphs also let the progress move.
    constexpr int kBlocksPerStep = 200;
    constexpr int kCharactersPerStep = 1 << 16;
    TReportProgress progress(document.characterCount());
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    int blocks = 0;
    int stepped = block.isValid() ? block.position() : 0;
    for (; block.isValid(); block = block.next()) {
        if (++blocks < kBlocksPerStep && block.position() - stepped < kCharactersPerStep)
            continue;
        // The rectangle is not used; the request itself makes Qt lay out the document as far as
        // this block.
        layout->blockBoundingRect(block);
        blocks = 0;
        stepped = block.position();
        if (!progress.Step(stepped))
            return false;
    }
    // Blocks after the last full stretch are left over: of 450 short blocks the 200th and 400th
    // are asked for, and pageCount() in the callers lays out the last 50.
    return true;
}
} // namespace

int LayOutPages(QTextDocument &document, const QSizeF &page)
{
    document.setPageSize(page);
    if (!LayOutFrom(document, document.begin()))
        return -1;
    return document.pageCount();
}

qreal ReportTextWidth(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font, ReportLayoutDevice());
    LayOutLine(layout);
    return layout.lineCount() ? layout.lineAt(0).naturalTextWidth() : 0;
}

void DrawReportText(QPainter &painter, const QFont &font, const QString &text, const QPointF &topLeft)
{
    QTextLayout layout(text, font, ReportLayoutDevice());
    LayOutLine(layout);
    layout.draw(&painter, topLeft);
}

void TReportPrint::SetMargins(int left, int right, int top, int bottom)
{
    MarginL = left;
    MarginR = right;
    MarginT = top;
    MarginB = bottom;
}

QSizeF TReportPrint::PaperMm() const
{
    if (!m_printer)
        return QSizeF(210, 297);
    return m_printer->pageLayout().fullRect(QPageLayout::Millimeter).size();
}

QSizeF TReportPrint::PaperPx() const
{
    const QSizeF mm = PaperMm();
    return QSizeF(mm.width() * kReportDpi / 25.4, mm.height() * kReportDpi / 25.4);
}

int TReportPrint::PrintableWidth() const
{
    // Rounds once, after subtracting: A4 with 20 mm margins gives 170 * 96 / 25.4 = 642.5, so 643
    // pixels.
    return qRound((PaperMm().width() - MarginL - MarginR) * kReportDpi / 25.4);
}

QRectF TReportPrint::PrintArea() const
{
    const int height = qRound((PaperMm().height() - MarginT - MarginB) * kReportDpi / 25.4);
    // Margins that use up the paper still leave one pixel each way, so the page height that cuts
    // the document stays above zero.
    return QRectF(MmToReportPx(MarginL), MmToReportPx(MarginT), qMax(1, PrintableWidth()), qMax(1, height));
}

bool TReportPrint::FormatPages()
{
    // An empty document already fails in the first step, so CompletePages is not called for it.
    return FormatFirstPage() && CompletePages();
}

bool TReportPrint::FormatFirstPage()
{
    // Reset before anything can fail, so that no count or resume point of an earlier run survives.
    m_pageCount = 0;
    m_complete = false;
    m_next = QTextBlock();
    if (!m_source)
        return false;
    const QSizeF page = PrintArea().size();
    // page slices are drawn from an index of every block, which wants them all laid out
    if (m_source->rootFrame()->childFrames().isEmpty()) {
        m_pageCount = LayOutPages(*m_source, page);
        if (m_pageCount < 0) { // stopped by the user
            m_pageCount = 0;
            return false;
        }
        m_complete = true;
        // a document always counts one page, an empty one too
        return !m_source->isEmpty();
    }
    m_source->setPageSize(page);
    QAbstractTextDocumentLayout *layout = m_source->documentLayout();
    for (QTextBlock block = m_source->begin(); block.isValid(); block = block.next()) {
        // A block reaching the page height fills the first page, and its successor is where
        // CompletePages resumes. If it has no successor, the loop runs out and the full count is
        // taken below.
        if (layout->blockBoundingRect(block).bottom() >= page.height() && block.next().isValid()) {
            m_next = block.next();
            m_pageCount = 1;
            return true;
        }
    }
    m_pageCount = m_source->pageCount();
    m_complete = true;
    return !m_source->isEmpty();
}

bool TReportPrint::CompletePages()
{
    if (m_complete)
        return true;
    // A stop leaves m_next and the page count as they were, so a later call starts again from the
    // same block.
    if (!m_source || !LayOutFrom(*m_source, m_next))
        return false;
    m_next = QTextBlock();
    m_pageCount = m_source->pageCount();
    m_complete = true;
    return true;
}

void TReportPrint::DrawPage(QPainter &painter, int page) const
{
    if (!m_source)
        return;
    const QRectF area = PrintArea();
    painter.save();
    painter.translate(area.topLeft());
    DrawDocumentPage(painter, *m_source, page - 1);
    painter.restore();
    // The shift to the print area is undone before this, since the footer works in paper
    // coordinates. Its own save and restore keep its pen and transform from leaking into the next
    // page.
    if (PagePrepaint) {
        painter.save();
        PagePrepaint(painter, page, m_complete ? m_pageCount : -1, area);
        painter.restore();
    }
}

bool TReportPrint::PaintPages(QPainter &painter, QPagedPaintDevice &device, int from, int to,
                              TReportProgress *progress) const
{
    // On a 600-dpi device one report pixel becomes 600 / 96 = 6.25 device pixels.
    const qreal scale = qreal(device.logicalDpiX()) / kReportDpi;
    for (int page = from; page <= to; ++page) {
        // The device already stands on a page when painting begins, so a new one is started only
        // between two pages.
        if (page != from)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        DrawPage(painter, page);
        painter.restore();
        // Progress counts the pages of this run, not their numbers: pages 5 to 7 report 1, 2 and
        // 3.
        if (progress && !progress->Step(page - from + 1))
            return false;
    }
    return true;
}

bool TReportPrint::Print(QPrinter &printer, int from, int to, const QString &jobTitle, QString *error,
                         bool *stopped) const
{
    if (stopped)
        *stopped = false;
    // Forces the range into the pages there are: of 10 pages, 0 to 99 becomes 1 to 10, and 8 to 3
    // becomes page 8 alone.
    from = qBound(1, from, qMax(1, m_pageCount));
    to = qBound(from, to, qMax(1, m_pageCount));
    TReportProgress progress(to - from + 1);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The PDF is built in memory, so a stop while drawing leaves the target file untouched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setTitle(jobTitle);
            writer.setResolution(printer.resolution());
            QPageLayout layout = printer.pageLayout();
            // The minimum goes first, because QPageLayout refuses margins below it. With no
            // margins the painter starts at the paper's corner, as DrawPage expects.
            layout.setMinimumMargins(QMarginsF());
            layout.setMargins(QMarginsF());
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            if (!painter.isActive()) {
                if (error)
                    *error = QString();
                return false;
            }
            if (!PaintPages(painter, writer, from, to, &progress)) {
                if (stopped)
                    *stopped = true;
                return false;
            }
        }
        // The block above has destroyed the painter and then the writer, which completes the PDF;
        // only now are the bytes whole.
        return SafeFile::WriteAll(printer.outputFileName(), bytes, error);
    }
    printer.setDocName(jobTitle);
    // Overrides the copy count the printer carries, so one call gives one copy of the range.
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    // Puts the origin at the paper's corner instead of the printable area, to match the margins
    // DrawPage adds itself.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QString();
        return false;
    }
    if (!PaintPages(painter, printer, from, to, &progress)) {
        // The abort has to come before end(), which would otherwise finish the job and let it
        // print.
        printer.abort();
        painter.end();
        if (stopped)
            *stopped = true;
        return false;
    }
    // Ended by hand so that the printer's state is read after the job is closed.
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}
