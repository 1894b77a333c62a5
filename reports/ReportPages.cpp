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

void DrawDocumentPage(QPainter &painter, const QTextDocument &document, int pageIndex)
{
    const QSizeF page = document.pageSize();
    const QRectF view(0, pageIndex * page.height(), page.width(), page.height());
    painter.save();
    painter.translate(0, -view.top());
    painter.setClipRect(view, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    painter.restore();
}

namespace {
void LayOutLine(QTextLayout &layout)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e6);
    layout.endLayout();
}
} // namespace

int LayOutPages(QTextDocument &document, const QSizeF &page)
{
    document.setPageSize(page);
    // laid out a stretch at a time, so a long report shows how far it got
    constexpr int kBlocksPerStep = 200;
    TReportProgress progress(document.blockCount());
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockNumber() % kBlocksPerStep == kBlocksPerStep - 1) {
            layout->blockBoundingRect(block);
            progress.Step(block.blockNumber());
        }
    }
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
    return qRound((PaperMm().width() - MarginL - MarginR) * kReportDpi / 25.4);
}

QRectF TReportPrint::PrintArea() const
{
    const int height = qRound((PaperMm().height() - MarginT - MarginB) * kReportDpi / 25.4);
    return QRectF(MmToReportPx(MarginL), MmToReportPx(MarginT), qMax(1, PrintableWidth()), qMax(1, height));
}

bool TReportPrint::FormatPages()
{
    m_pageCount = 0;
    if (!m_source)
        return false;
    m_pageCount = LayOutPages(*m_source, PrintArea().size());
    // a document always counts one page, an empty one too
    return !m_source->isEmpty();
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
    if (PagePrepaint) {
        painter.save();
        PagePrepaint(painter, page, m_pageCount, area);
        painter.restore();
    }
}

void TReportPrint::PaintPages(QPainter &painter, QPagedPaintDevice &device, int from, int to,
                              TReportProgress *progress) const
{
    const qreal scale = qreal(device.logicalDpiX()) / kReportDpi;
    for (int page = from; page <= to; ++page) {
        if (page != from)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        DrawPage(painter, page);
        painter.restore();
        if (progress)
            progress->Step(page - from + 1);
    }
}

bool TReportPrint::Print(QPrinter &printer, int from, int to, const QString &jobTitle, QString *error) const
{
    from = qBound(1, from, qMax(1, m_pageCount));
    to = qBound(from, to, qMax(1, m_pageCount));
    TReportProgress progress(to - from + 1);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setTitle(jobTitle);
            writer.setResolution(printer.resolution());
            QPageLayout layout = printer.pageLayout();
            layout.setMinimumMargins(QMarginsF());
            layout.setMargins(QMarginsF());
            writer.setPageLayout(layout);
            QPainter painter(&writer);
            if (!painter.isActive()) {
                if (error)
                    *error = QString();
                return false;
            }
            PaintPages(painter, writer, from, to, &progress);
        }
        return SafeFile::WriteAll(printer.outputFileName(), bytes, error);
    }
    printer.setDocName(jobTitle);
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QString();
        return false;
    }
    PaintPages(painter, printer, from, to, &progress);
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}
