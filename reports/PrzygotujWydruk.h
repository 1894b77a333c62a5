#pragma once
// The report builder: a plain object, never shown, that lays reports out into its rich-text
// document, pages them for its printer and hands them to the print preview.
//
// Calling protocol of a report dialog: set ReportTitle and fill the request; set
// RebuildRequested; while it is set, call a build operation and then ShowPreview.

#include "reports/RaportStatystyka.h"
#include "reports/ReportDocument.h"
#include "reports/ReportPages.h"

#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QTextDocument;
class QTextTable;
class TObiektSK;
class TfrmPreview;
class TRuledTable;

class TFormCreateWydruk {
public:
    TFormCreateWydruk();
    ~TFormCreateWydruk();
    TFormCreateWydruk(const TFormCreateWydruk &) = delete;
    TFormCreateWydruk &operator=(const TFormCreateWydruk &) = delete;

    std::unique_ptr<QTextDocument> RichViewEdit1;
    TReportStyles RVStyle1;
    TReportPrint RVPrint1;
    bool RebuildRequested = false;
    int PictureMaxHeight = 0;
    QString ReportTitle;

    // The installed printers, asked when the program's printer is made: chooses one on the
    // printer and says whether there was any. Tests put a PDF file or "none" here, so they never
    // reach a real printer.
    static std::function<bool(QPrinter &)> ChooseInstalledPrinter;
    // PrinterSetupDialog1: the print dialog on the program's printer; true when confirmed,
    // though the builder rebuilds either way.
    static std::function<bool(QPrinter &)> PrinterSetupDialog1;

    // The program's printer, made at the first report (start-up never waits on the print
    // system); without an installed printer an A4 portrait PDF printer that only measures.
    QPrinter &Printer();
    // The preview window this builder shows its reports in.
    TfrmPreview *Preview() const { return m_preview.get(); }

    void ApplyMargins();
    int PrintableWidth();
    void ShowPreview(int contentWidth);
    bool ExportDetailReportToPdf(const QString &fileName, bool openAfter);
    void SetPreviewProgramName();
    void RVPrint1PagePrepaint(QPainter &painter, int page, int pageCount, const QRectF &printArea);

    void BuildDetailReport(TObiektSK *fallback, const RaportStatystyka &request, const TReportGroupList &groups,
                           bool singleObject);
    // The list report: per group a heading and a ruled table of the request's items, a row per
    // object id.
    void BuildListReport(const RaportStatystyka &request, const TReportGroupList &groups);
    // The list report drawn straight into the PDF file gReportsFolder + the title made safe +
    // ".pdf", a row per object id of each group (under the group's name when grouped), the
    // header row again on every page, which is A4-shaped and wider for wide lists; the file is
    // opened afterwards. False, after telling the user, when it could not be written, and
    // quietly when the user stopped it (an older file stays).
    bool ListReportToPdf(const RaportStatystyka &request, const TReportGroupList &groups, bool grouped, bool portrait);
    // One row of the PDF list at (x, y) with the cell inset p; index counts the group's rows from
    // 0. Draws only when asked; returns the lowest bottom of its cells (at least y).
    double PdfObjectRow(QPainter &painter, const RaportStatystyka &request, const TObiektSK &object, double y,
                        double x, double p, int index, bool draw);
    // The statistics report: one ruled table of the request's statistics columns, a row per
    // group in the given order and the total row; turns the printer to portrait for good.
    void BuildStatisticsReport(const RaportStatystyka &request, const TReportGroupList &groups);
    // A scaled picture into a table cell, or at the end of the document without a table.
    void InsertPicture(const QString &picturePath, int paraNo, int maxWidth, QTextTable *table, int row, int column);
    QString FitPictureFile(const QString &picturePath, int maxWidth, int maxHeight);
    // Scales a picture to at most maxWidth pixels wide (never enlarged) and saves it as JPEG at
    // targetPath (gReportsFolder + "tempfile.jpg" when empty). The path written, or "" on failure.
    QString MakeScaledJpeg(const QString &picturePath, int maxWidth, const QString &targetPath);

private:
    void ClearDocument();
    // The tables of a report fitted to the printer's page: in the orientation the printer has,
    // else turned to landscape, else at a font below its floor.
    void FitTables(const std::vector<TRuledTable *> &tables);
    // The fitted report's pages given to its document, the title and an empty line under it;
    // the cursor at the end.
    std::unique_ptr<TReportCursor> BeginRuledReport(const QString &title);
    void WriteLastPicture();

    std::unique_ptr<QPrinter> m_printer;
    // the page was turned only because the last report's tables needed it
    bool m_turnedForTables = false;
    std::unique_ptr<TfrmPreview> m_preview;
    std::unique_ptr<TReportCursor> m_cursor; // the end of the document while a build runs
    int m_pictureSerial = 0;
    QByteArray m_lastPictureJpeg;
};

// Created at start-up; not owned here.
extern TFormCreateWydruk *FormCreateWydruk;

// An amount of the statistics report: two decimals after ",", digits grouped in threes by a
// blank, no currency symbol ("1 234 567,89", "-12,50").
QString StatisticsMoneyText(double value);
// The header widths of the statistics table for its column kinds, the group name column (the
// second) taking what is left of 600 pixels, at least 100.
std::vector<int> StatisticsHeaderWidths(const std::vector<int> &kinds);

// The picture as a one-page A4 PDF (portrait when taller than wide, else landscape), drawn from
// the top left corner as large as the page allows with its proportions kept; not opened. The
// kind is not looked at; the size in pixels chooses the orientation (the picture's own when 0).
// False, with no file left, when the picture cannot be read or the file cannot be written.
bool ImageFileToPdf(const QString &picturePath, const QString &pdfPath, int kind, int width, int height);

// A picture scaled into at most maxWidth x maxHeight (0 or less: no height limit), never
// enlarged, JPEG-encoded in memory. Null for a picture that cannot be read or a width of 0.
TReportPicture FitPictureInMemory(const QString &picturePath, int maxWidth, int maxHeight);
// The same, written as "tempfile.jpg" in gReportsFolder; its path, or "" on failure.
QString FitPictureToJpeg(const QString &picturePath, int maxWidth, int maxHeight);
// A copy at most maxWidth wide (height in proportion, at least one row) saved as a JPEG at the
// target (gReportsFolder + "tempfile.jpg" when empty); the path written or "".
QString ScalePictureToJpeg(const QString &picturePath, int maxWidth, const QString &targetPath);
