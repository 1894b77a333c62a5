#pragma once
// The print preview: pages through a report the builder laid out, zooms, prints all pages or
// the current one, asks for printer set-up, and exports to RTF, DOC or PDF. It holds no
// document of its own: the builder's document and print object are only shown here.

#include "reports/ReportPages.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class TReportPreviewView;
class QPrinter;
class QTextDocument;
namespace Ui {
class TfrmPreview;
}

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreview(QWidget *parent = nullptr);
    ~TfrmPreview() override;

    QString JobTitle;
    QTextDocument *SourceDocument = nullptr; // the builder's, not owned
    int ContentWidth = 0;                    // 96-dpi pixels the PDF export must find room for
    QString ProgramName;                     // the edition title in the PDF footers
    bool PrinterSetupRequested = false;
    // The window's own print object: only its margins count, for the PDF export.
    TReportPrint RVPrint1;
    // rvpp: the pages of the attached print object, each drawn when it comes into view; made
    // with the first report shown.
    TReportPreviewView *rvpp = nullptr;

    // SaveDialog1: asks for the export file; "" when cancelled. Tests replace it.
    static std::function<QString(QWidget *)> SaveDialog1;

    // The builder's print object, shown by rvpp from now on.
    void SetRVPrint(TReportPrint *print);
    // The same without showing anything (the builder's direct PDF export).
    void AttachPrint(TReportPrint *print) { m_print = print; }
    int CurrentPage() const;
    int PageCount() const;
    QString PageLabel() const;

    void Button1Click(); // "<": first page
    void Button2Click(); // "<<": previous page
    void Button3Click(); // ">>": next page
    void Button4Click(); // ">": last page
    void Button5Click(); // "Drukuj"
    void Button6Click(); // "Drukuj bieżącą"
    void BitBtn1Click(); // "Drukarka"
    void Button7Click(); // "Eksportuj (DOC, PDF) ..."
    void FormActivate();
    void cmbExit();
    void ApplyPreviewZoom();
    void rvppZoomChanged();

    // Lays the source document out anew on PDF pages with their footers and writes the file;
    // opens it afterwards when asked. False, with the message shown, when it was not written.
    bool ExportPreviewToPdf(const QString &fileName, bool openAfter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void MakePreviewControl();
    // Pages the rest of a report shown by its first page; closes the window when stopped.
    void CompleteShownPages();
    void GoToPage(int page);
    void UpdatePageLabel();
    void PrintPages(int from, int to);
    bool SaveRtf(const QString &fileName);

    std::unique_ptr<Ui::TfrmPreview> ui;
    TReportPrint *m_print = nullptr; // the builder's
    qreal m_lastZoom = -1;
};

// Created at start-up with the report builder; not owned here.
extern TfrmPreview *frmPreview;

// The print commands' message when there is no printer to print on.
QString NoPrinterMessage();
// The message of a report file that could not be written, ending with the cause.
QString ReportNotSavedMessage(const QString &fileName, const QString &cause);
// A printer the print commands can use: an installed one, or a PDF file chosen for it.
bool CanPrintOn(const QPrinter &printer);
