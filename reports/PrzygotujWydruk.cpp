#include "reports/PrzygotujWydruk.h"

#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Zmienneglobalne.h"
#include "reports/PreviewFrm.h"
#include "reports/ReportProgress.h"
#include "widgets/WaitCursor.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

TFormCreateWydruk *FormCreateWydruk = nullptr;

std::function<bool(QPrinter &)> TFormCreateWydruk::ChooseInstalledPrinter = [](QPrinter &printer) {
    const QStringList installed = QPrinterInfo::availablePrinterNames();
    if (installed.isEmpty())
        return false;
    const QPrinterInfo preferred = QPrinterInfo::defaultPrinter();
    printer.setPrinterName(preferred.isNull() ? installed.constFirst() : preferred.printerName());
    return true;
};

std::function<bool(QPrinter &)> TFormCreateWydruk::PrinterSetupDialog1 = [](QPrinter &printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
};

TFormCreateWydruk::TFormCreateWydruk() : RichViewEdit1(std::make_unique<QTextDocument>())
{
    PrepareReportDocument(*RichViewEdit1);
    RVPrint1.SetSource(RichViewEdit1.get());
    RVPrint1.PagePrepaint = [this](QPainter &painter, int page, int count, const QRectF &area) {
        RVPrint1PagePrepaint(painter, page, count, area);
    };
    // the preview window is made with the builder at start-up; a program without widgets (the
    // benchmarks, the file exports) has none
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_preview = std::make_unique<TfrmPreview>();
        if (!frmPreview)
            frmPreview = m_preview.get();
    }
}

TFormCreateWydruk::~TFormCreateWydruk()
{
    if (frmPreview == m_preview.get())
        frmPreview = nullptr;
}

QPrinter &TFormCreateWydruk::Printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setFullPage(true);
        if (!ChooseInstalledPrinter || !ChooseInstalledPrinter(*m_printer)) {
            // nothing to print on: a PDF printer without a file, used for measuring only
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(QString());
            m_printer->setPageSize(QPageSize(QPageSize::A4));
            m_printer->setPageOrientation(QPageLayout::Portrait);
        }
        m_printer->setFullPage(true);
        RVPrint1.SetPrinter(m_printer.get());
    }
    return *m_printer;
}

void TFormCreateWydruk::ClearDocument()
{
    // a page turned for one report's wide tables does not carry over to the next report
    if (m_turnedForTables && m_printer)
        m_printer->setPageOrientation(QPageLayout::Portrait);
    m_turnedForTables = false;
    RichViewEdit1->clear();
    // a null page size while a report is built: the document is laid out once, when it is paged
    RichViewEdit1->setPageSize(QSizeF(0, 0));
    PrepareReportDocument(*RichViewEdit1);
    // the wrapping every report starts from; the ruled tables keep words whole
    QTextOption wrapping = RichViewEdit1->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    RichViewEdit1->setDefaultTextOption(wrapping);
}

void TFormCreateWydruk::ApplyMargins()
{
    Printer();
    RVPrint1.SetMargins(gMarginL, gMarginR, gMarginT, gMarginB);
}

int TFormCreateWydruk::PrintableWidth()
{
    Printer();
    return RVPrint1.PrintableWidth();
}

void TFormCreateWydruk::ShowPreview(int contentWidth)
{
    RebuildRequested = false;
    if (!m_preview)
        return;
    m_preview->ContentWidth = contentWidth;
    Printer();
    {
        // the window shows with the first page; the rest of a long report is paged in it
        TWaitCursor wait;
        if (!RVPrint1.FormatFirstPage())
            return;
    }
    m_preview->SourceDocument = RichViewEdit1.get();
    m_preview->SetRVPrint(&RVPrint1);
    m_preview->Button1Click();
    m_preview->JobTitle = ShownText(ReportTitle);
    m_preview->exec();
    if (m_preview->PrinterSetupRequested) {
        if (PrinterSetupDialog1)
            PrinterSetupDialog1(Printer());
        RebuildRequested = true;
    }
}

bool TFormCreateWydruk::ExportDetailReportToPdf(const QString &fileName, bool openAfter)
{
    Printer();
    TfrmPreview *preview = m_preview.get();
    // no preview, or a build the user stopped
    if (!preview || RichViewEdit1->isEmpty())
        return false;
    preview->ContentWidth = 100;
    preview->SourceDocument = RichViewEdit1.get();
    preview->AttachPrint(&RVPrint1);
    preview->JobTitle = ShownText(ReportTitle);
    preview->RVPrint1.SetMargins(gMarginL, gMarginR, gMarginT, gMarginB);
    return preview->ExportPreviewToPdf(fileName, openAfter);
}

void TFormCreateWydruk::SetPreviewProgramName()
{
    if (m_preview)
        m_preview->ProgramName = gEditionTitle;
}

void TFormCreateWydruk::RVPrint1PagePrepaint(QPainter &painter, int page, int pageCount, const QRectF &printArea)
{
    const QFont font = RVStyle1.Font(0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // the count of a report still being paged is not known yet
    const QString count = pageCount < 0 ? QStringLiteral("…") : QString::number(pageCount);
    const QString pageText = QStringLiteral("-- Strona %1 z %2 --").arg(page).arg(count);
    DrawReportText(painter, font, pageText,
                   QPointF(printArea.right() - ReportTextWidth(font, pageText), printArea.bottom()));
    const QString programText = QStringLiteral("Wydruk z programu ") + gEditionTitle + QStringLiteral(" [")
                                + gProductSiteUrl + QStringLiteral("]");
    DrawReportText(painter, font, programText, QPointF(printArea.left(), printArea.bottom()));
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.drawLine(QPointF(printArea.left(), printArea.bottom()), QPointF(printArea.right(), printArea.bottom()));
}
