// The PDF export of the preview: the source document laid out anew on A4 pages (turned or
// widened when the content does not fit), each page with its rule and footer.
#include "reports/PreviewFrm.h"

#include "core/Funkcjegeo.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/ReportProgress.h"
#include "reports/RuledTable.h"
#include "widgets/WaitCursor.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include <cmath>

namespace {

// The PDF is drawn in pixels of this many per inch.
constexpr int P = 96;

// Multiply first, divide last, nearest whole number (the arguments are never negative).
int MulDiv(qint64 value, qint64 multiplier, qint64 divisor)
{
    return int((value * multiplier * 2 + divisor) / (divisor * 2));
}

int MmToPx(int mm)
{
    return MulDiv(mm, P * 5, 127);
}

int MmToPt(int mm)
{
    return MulDiv(mm, 360, 127);
}

int PtToPx(int points)
{
    return MulDiv(points, P, 72);
}

} // namespace

bool TfrmPreview::ExportPreviewToPdf(const QString &fileName, bool openAfter)
{
    if (!SourceDocument)
        return false;
    TWaitCursor wait;

    // 1. a copy of the report, pictures included; the source stays as it is
    std::unique_ptr<QTextDocument> copy(SourceDocument->clone());
    PrepareReportDocument(*copy);

    // 2. margins and the content's width: the margins the report was laid out for (its tables
    // and pictures are as wide as those leave room for), the window's own only without a report
    const TReportPrint &margins = m_print ? *m_print : RVPrint1;
    const int Lp = MmToPx(margins.MarginL), Tp = MmToPx(margins.MarginT);
    const int Rp = MmToPx(margins.MarginR), Bp = MmToPx(margins.MarginB);
    const int Lpt = MmToPt(margins.MarginL), Rpt = MmToPt(margins.MarginR);

    // 3. A4 in the orientation of the program's printer
    const QPrinter *printer = m_print ? m_print->Printer() : nullptr;
    const bool printerLandscape = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
    int pageWidthPt = 0;
    int pageHeightPt = 0;
    int w = 0;
    int h = 0;
    auto choosePage = [&](int contentWidth) {
        pageWidthPt = printerLandscape ? 842 : 595;
        pageHeightPt = printerLandscape ? 595 : 842;
        // 4. room for the content between the margins: turned, else a larger page
        const int Wmm = int(contentWidth * 25.4 / 96);
        const int Wpt = MmToPt(Wmm);
        const int needed = contentWidth + Lp + Rp;
        if (PtToPx(pageWidthPt) < needed) {
            if (PtToPx(pageHeightPt) >= needed) {
                pageWidthPt = 842;
                pageHeightPt = 595;
            } else {
                pageWidthPt = qMax(1191, Lpt + Wpt + Rpt);
                pageHeightPt = 842;
            }
        }
        // 5. the printable area in pixels
        w = qMax(1, PtToPx(pageWidthPt) - Lp - Rp);
        h = qMax(1, PtToPx(pageHeightPt) - Tp - Bp);
    };

    // 6. the pages; tables cut for other pages are cut again for these. Laid out, the report's
    // tables and pictures of fixed width may want more than the width it was given: then the
    // page is chosen again for them, so that nothing is cut off at the right.
    choosePage(qMax(0, ContentWidth));
    ResliceRuledTables(*copy, QSizeF(w, h));
    int n = LayOutPages(*copy, QSizeF(w, h));
    // (a pixel over counts for nothing: the layout adds one for its cursor)
    const int wanted = int(std::ceil(copy->idealWidth() - 0.01));
    if (n >= 0 && wanted > w + 1) {
        choosePage(qMax(qMax(0, ContentWidth), wanted));
        ResliceRuledTables(*copy, QSizeF(w, h));
        n = LayOutPages(*copy, QSizeF(w, h));
    }
    if (n < 0) // stopped by the user
        return false;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    bool stopped = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(P);
        writer.setTitle(JobTitle);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidthPt, pageHeightPt), QPageSize::Point, QString(),
                                                   QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        if (painter.isActive()) {
            painted = true;
            QFont footerFont;
            footerFont.setPointSize(8);
            footerFont.setBold(false);
            footerFont.setItalic(false);
            footerFont.setUnderline(false);
            const QString programText = QStringLiteral("Wydruk z programu ") + ProgramName + QStringLiteral(" [")
                                        + gProductSiteUrl + QStringLiteral("]");
            TReportProgress progress(n);
            for (int i = 1; i <= n; ++i) {
                if (i > 1)
                    writer.newPage();
                painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
                painter.drawLine(QPointF(Lp, Tp + h + 5), QPointF(Lp + w, Tp + h + 5));
                painter.save();
                painter.translate(Lp, Tp);
                DrawDocumentPage(painter, *copy, i - 1);
                painter.restore();
                painter.setPen(Qt::black);
                const QString pageText = QStringLiteral("-- Strona %1 z %2 --").arg(i).arg(n);
                // on the page however narrow its bottom margin
                const qreal top = qMin<qreal>(Tp + h + 7, PtToPx(pageHeightPt) - QFontMetricsF(footerFont, ReportLayoutDevice()).height() - 1);
                DrawReportText(painter, footerFont, pageText, QPointF(Lp + w - ReportTextWidth(footerFont, pageText), top));
                DrawReportText(painter, footerFont, programText, QPointF(Lp, top));
                if (!progress.Step(i)) {
                    stopped = true;
                    break;
                }
            }
        }
    }

    // stopped by the user: no file, nothing to tell
    if (stopped)
        return false;
    // 8. the file, only when all of it was written
    QString error;
    if (!painted || !SafeFile::WriteAll(fileName, bytes, &error)) {
        Prompt::error(ReportNotSavedMessage(fileName, error));
        return false;
    }
    // the report is there whatever the opener makes of it
    if (openAfter)
        Shell::tellWrittenAndOpen(fileName);
    return true;
}
