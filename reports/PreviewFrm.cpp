/*
 * Runs the preview window around a print object and a document that the report builder owns.
 * SetRVPrint hands the pages to the view, which is made on first use, and showing the window
 * starts a delayed step that lays out whatever pages are still outstanding. The zoom box and the
 * view feed each other: typed or picked text goes through ApplyPreviewZoom to the view, and the
 * view's factor comes back as a percentage through rvppZoomChanged. Printing works on the attached
 * print object, whereas export starts from SourceDocument and picks its writer by the file name's
 * extension.
 */
#include "reports/PreviewFrm.h"

#include "ui_PreviewFrm.h"

#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "reports/ReportPreviewView.h"
#include "reports/ReportProgress.h"
#include "reports/RtfWriter.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/WaitCursor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>

TfrmPreview *frmPreview = nullptr;

std::function<QString(QWidget *)> TfrmPreview::SaveDialog1 = [](QWidget *parent) {
    QFileDialog dialog(parent, QStringLiteral("Eksport to pliku DOC lub PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("Pliki (*.pdf *.doc)"), QStringLiteral("Plik (*.doc)"),
                           QStringLiteral("Plik (*.pdf)")});
    // A name typed without an extension gets "pdf", so it takes the PDF branch of Button7Click
    // instead of being refused there.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setSizeGripEnabled(true);
    // Qt's own dialog, as everywhere in the program: the same under any desktop, by keys alone
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    FileDialogFolders::startAt(dialog, TFileKind::Export);
    // value(0) of an empty list is an empty string, which Button7Click takes as a cancelled
    // export.
    return FileDialogFolders::exec(dialog, TFileKind::Export).value(0);
};

QString NoPrinterMessage()
{
    return QStringLiteral("Nie znaleziono drukarki. Wybierz drukarkę przyciskiem „Drukarka” albo zapisz raport "
                          "przyciskiem „Eksportuj (DOC, PDF) ...”.");
}

QString ReportNotSavedMessage(const QString &fileName, const QString &cause)
{
    return WriteFailureMessage(QStringLiteral("Nie udało się zapisać raportu do pliku [") + fileName + QStringLiteral("]."),
                               cause);
}

// PDF output has no device behind it, so the chosen file name decides; for a real printer both a
// valid state and a name are needed.
bool CanPrintOn(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return printer.isValid() && !printer.printerName().isEmpty();
}

TfrmPreview::TfrmPreview(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmPreview>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPreview"));
    QFont panelFont(QStringLiteral("Tahoma"));
    panelFont.setPointSize(8);
    ui->Panel1->setFont(panelFont);
    ui->SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->LabelKom->hide();

    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(ui->Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ui->Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(ui->Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(ui->SpeedButton1, &QToolButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    // an item picked from the list applies at once; a typed one on Enter or on leaving the box
    connect(ui->cmb, &QComboBox::activated, this, [this](int index) {
        // cmbExit reads the box's text and not the index, so the picked item has to be in the edit
        // field first.
        ui->cmb->setEditText(ui->cmb->itemText(index));
        cmbExit();
    });
    ui->cmb->installEventFilter(this);
    ui->cmb->lineEdit()->installEventFilter(this);
    ui->cmb->setEditText(QStringLiteral("Cała strona"));
}

// Defined here, where ui_PreviewFrm.h makes Ui::TfrmPreview complete; unique_ptr cannot delete the
// type from the header's forward declaration.
TfrmPreview::~TfrmPreview() = default;

void TfrmPreview::MakePreviewControl()
{
    // Each report shown passes through here; the guard keeps one view and one signal connection
    // for the window's lifetime.
    if (rvpp)
        return;
    rvpp = new TReportPreviewView(this);
    rvpp->setObjectName(QStringLiteral("rvpp"));
    ui->mainLayout->addWidget(rvpp, 1);
    connect(rvpp, &TReportPreviewView::previewChanged, this, [this] { rvppZoomChanged(); });
    // the first showing shows whole pages; later ones keep the zoom the user chose
    rvpp->setZoomMode(TReportPreviewView::FitInView);
}

void TfrmPreview::SetRVPrint(TReportPrint *print)
{
    m_print = print;
    if (!print)
        return;
    // Must come before the use of rvpp below, which is null until the first report.
    MakePreviewControl();
    rvpp->SetPrint(print);
    rvpp->updatePreview();
}

int TfrmPreview::PageCount() const
{
    return m_print ? m_print->PageCount() : 0;
}

int TfrmPreview::CurrentPage() const
{
    return rvpp ? rvpp->currentPage() : 0;
}

QString TfrmPreview::PageLabel() const
{
    return ui->Label1->text();
}

// The page buttons pass their target unchecked and rely on the bounds here: "previous" on page 1
// asks for 0 and gets 1, "next" on page 10 of 10 asks for 11 and gets 10. The inner qMax keeps the
// upper bound at 1 or more when the view has no pages.
void TfrmPreview::GoToPage(int page)
{
    // the preview keeps the page within the report
    if (rvpp)
        rvpp->setCurrentPage(qBound(1, page, qMax(1, rvpp->pageCount())));
    UpdatePageLabel();
}

void TfrmPreview::UpdatePageLabel()
{
    // With no print object the total counts as final and reads 0; while pages are still being laid
    // out the label reads like "1 z …".
    const bool complete = !m_print || m_print->PagesComplete();
    ui->Label1->setText(QStringLiteral("%1 z %2").arg(CurrentPage()).arg(complete ? QString::number(PageCount()) : QStringLiteral("…")));
}

void TfrmPreview::CompleteShownPages()
{
    // This runs from a zero timer set in showEvent, so the window may already be closed again by
    // the time it starts.
    if (!m_print || m_print->PagesComplete() || !isVisible())
        return;
    // stopped by the user: no preview of half a report
    if (!m_print->CompletePages()) {
        reject();
        return;
    }
    if (rvpp)
        rvpp->updatePreview();
    UpdatePageLabel();
}

void TfrmPreview::Button1Click()
{
    GoToPage(1);
}

void TfrmPreview::Button2Click()
{
    GoToPage(CurrentPage() - 1);
}

void TfrmPreview::Button3Click()
{
    GoToPage(CurrentPage() + 1);
}

void TfrmPreview::Button4Click()
{
    GoToPage(PageCount());
}

void TfrmPreview::BitBtn1Click()
{
    // Set before accept() closes the window; it stays set until the next showing, so the code that
    // opened the window can read it afterwards.
    PrinterSetupRequested = true;
    accept();
}

void TfrmPreview::FormActivate()
{
    PrinterSetupRequested = false;
}

void TfrmPreview::showEvent(QShowEvent *event)
{
    // the window is activated by being shown; "Drukarka" closes it, so no later activation
    // could find the request set
    FormActivate();
    QDialog::showEvent(event);
    // the first page is in sight; the rest of a long report is paged under its progress
    if (m_print && !m_print->PagesComplete())
        QTimer::singleShot(0, this, &TfrmPreview::CompleteShownPages);
}

bool TfrmPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->cmb || watched == ui->cmb->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ApplyPreviewZoom();
                // Swallowed, because QDialog would otherwise answer Enter by pressing its default
                // button.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && watched == ui->cmb->lineEdit()) {
            cmbExit();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPreview::cmbExit()
{
    ApplyPreviewZoom();
}

void TfrmPreview::ApplyPreviewZoom()
{
    const QString text = ui->cmb->currentText().trimmed();
    if (text == QStringLiteral("Szerokość strony") || text == QStringLiteral("Cała strona")) {
        if (rvpp) {
            rvpp->setZoomMode(text == QStringLiteral("Cała strona") ? TReportPreviewView::FitInView
                                                                    : TReportPreviewView::FitToWidth);
            // No real factor equals -1, so the call below rewrites the box even when the fitted
            // zoom is the same as before; otherwise the words would stay there in place of the
            // percentage.
            m_lastZoom = -1;
            rvppZoomChanged();
        }
        return;
    }
    QString number = text;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    // only a plain integer counts; anything else is 0 and refused
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    // Nine digits at most always fit an int. "150%" has become "150" and gives 150, while "12.5"
    // or "150 %" (a blank is left after the cut) gives 0.
    const int percent = integer.match(number).hasMatch() ? number.toInt() : 0;
    if (percent < 10 || percent > 500) {
        Prompt::error(ui->LabelKom->text(), QStringLiteral("Skala"));
        return;
    }
    if (rvpp) {
        rvpp->setZoomFactor(percent / 100.0);
        // the control reports its fitted zooms only
        rvppZoomChanged();
    }
}

void TfrmPreview::rvppZoomChanged()
{
    // A signal that brings no new factor leaves the box alone, so text being typed is not
    // overwritten.
    if (!rvpp || qFuzzyCompare(rvpp->zoomFactor(), m_lastZoom))
        return;
    m_lastZoom = rvpp->zoomFactor();
    // Only the text is rounded: a factor of 0.4567 shows as "46%" while the view keeps 0.4567.
    ui->cmb->setEditText(QString::number(qRound(m_lastZoom * 100)) + QStringLiteral("%"));
}

void TfrmPreview::PrintPages(int from, int to)
{
    if (!m_print || PageCount() <= 0 || !m_print->CompletePages())
        return;
    QPrinter *printer = m_print->Printer();
    if (!printer || !CanPrintOn(*printer)) {
        Prompt::warning(NoPrinterMessage());
        return;
    }
    TWaitCursor wait;
    QString error;
    bool stopped = false;
    // A false result with stopped set means the user broke off the printing, which needs no
    // message.
    if (!m_print->Print(*printer, from, to, JobTitle, &error, &stopped) && !stopped)
        Prompt::error(QStringLiteral("Nie udało się wydrukować raportu."));
}

void TfrmPreview::Button5Click()
{
    // all pages: counted once they are all laid out
    if (m_print && !m_print->CompletePages())
        return;
    PrintPages(1, PageCount());
}

void TfrmPreview::Button6Click()
{
    PrintPages(CurrentPage(), CurrentPage());
}

// SourceDocument must be set; Button7Click checks it before coming here.
bool TfrmPreview::SaveRtf(const QString &fileName)
{
    TWaitCursor wait;
    const QByteArray rtf = RtfWriter::Write(*SourceDocument, m_print ? m_print : &RVPrint1);
    QString error;
    if (!SafeFile::WriteAll(fileName, rtf, &error)) {
        Prompt::error(ReportNotSavedMessage(fileName, error));
        return false;
    }
    return true;
}

void TfrmPreview::Button7Click()
{
    if (!SourceDocument)
        return;
    // Calling an empty std::function throws, so an unset SaveDialog1 counts as cancelled.
    const QString fileName = SaveDialog1 ? SaveDialog1(this) : QString();
    if (fileName.isEmpty())
        return;
    const QString suffix = QFileInfo(fileName).suffix();
    // "Raport.Doc" gives ".DOC"; a name without a suffix gives an empty string and ends at the
    // message below.
    const QString extension = fileName.contains(QLatin1Char('.')) && !suffix.isEmpty()
                                  ? QStringLiteral(".") + suffix.toUpper()
                                  : QString();
    if (extension == QLatin1String(".RTF") || extension == QLatin1String(".DOC")) {
        // a ".doc" file receives RTF
        if (SaveRtf(fileName))
            Shell::tellWrittenAndOpen(fileName);
    } else if (extension == QLatin1String(".PDF")) {
        // Only a starting width: ExportPreviewToPdf chooses the page again when the laid-out
        // document wants more.
        ContentWidth = 100;
        // Cuts the suffix but keeps the dot, so "Raport.PDF" is written as "Raport.pdf".
        ExportPreviewToPdf(fileName.left(fileName.size() - suffix.size()) + QStringLiteral("pdf"), true);
    } else {
        Prompt::information(QStringLiteral("Raport można zapisać tylko do formatu RTF, DOC lub PDF"));
    }
}
