// Pages on a printer: the shared renderer, the footer below the print area, the page count
// that the preview shows too.
#include "ReportFixture.h"
#include "support/ScriptedPrompt.h"

#include <QFile>
#include "reports/ReportPreviewView.h"
#include <QRegularExpression>

using ReportFiles::Word;

namespace {
QList<Word> PageWords(const QString &pdf, int page)
{
    return ReportFiles::PdfWords(pdf, page);
}
} // namespace

class PagesTest : public ReportTest {
protected:
    // One page per object.
    void BuildThreePages()
    {
        for (int k = 1; k <= 3; ++k) {
            TObiektSK *object = AddObject(QStringLiteral("Obiekt %1").arg(k));
            QStringList lines;
            for (int line = 0; line < 10; ++line)
                lines << QStringLiteral("wiersz %1 obiektu %2").arg(line).arg(k);
            // Ten lines of text per object, few enough for each object to fit on one page.
            object->SetValue(Uwagi, lines.join(QLatin1Char('\n')), true, 0);
        }
        RaportStatystyka request = Request({Uwagi});
        request.PagePerObject = true;
        // Objects added to a fresh fixture are numbered from 100001 in the order they were added.
        Build(request, {100001, 100002, 100003});
        // The pages must be formatted before PageCount or Print is used.
        ASSERT_TRUE(Builder().RVPrint1.FormatPages());
    }
};

TEST_F(PagesTest, EveryPrintedPageCarriesItsFooterBelowThePrintArea)
{
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftotext");
    // With PrinterFile set the fixture's printer writes its output to this PDF; with no
    // PrinterFile the print commands report that there is no printer.
    PrinterFile = Folder() + QStringLiteral("wydruk.pdf");
    BuildThreePages();
    TReportPrint &print = Builder().RVPrint1;
    ASSERT_EQ(print.PageCount(), 3);
    QString error;
    ASSERT_TRUE(print.Print(Builder().Printer(), 1, 3, QStringLiteral("Raport"), &error)) << error.toStdString();

    EXPECT_EQ(ReportFiles::PdfPages(PrinterFile), 3);
    EXPECT_EQ(ReportFiles::PdfPageSize(PrinterFile), QStringLiteral("595 x 842"));
    // print area in points: margins 15 mm at the sides, 20 mm at top and bottom
    const double mmToPt = 72 / 25.4;
    // On A4 this gives 195 mm = 552.8 pt for the right edge and 277 mm = 785.2 pt for the bottom,
    // measured from the top left corner as pdftotext does.
    const double right = (210 - 15) * mmToPt;
    const double bottom = (297 - 20) * mmToPt;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const QString text = ReportFiles::PdfText(PrinterFile, page);
        EXPECT_TRUE(text.contains(QStringLiteral("-- Strona %1 z 3 --").arg(page))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Wydruk z programu Trovanta QW [https://www.trovanta.example/]")));
        EXPECT_TRUE(text.contains(QStringLiteral("Obiekt %1").arg(page)));
        const QList<Word> words = PageWords(PrinterFile, page);
        double pageTextRight = 0;
        double lowestContent = 0;
        for (const Word &w : words) {
            // The page text has a "--" at both ends. Taking the largest xMax in the right half of
            // the page finds the closing one, which must end at the right margin.
            if (w.text == QStringLiteral("--") && w.xMin > right / 2)
                pageTextRight = qMax(pageTextRight, w.xMax);
            if (w.text == QStringLiteral("Wydruk") || w.text == QStringLiteral("Strona")) {
                // Footer words have to start below the print area; one point is left for rounding.
                EXPECT_GE(w.yMin, bottom - 1) << w.text.toStdString();
            } else if (w.yMax < bottom) {
                lowestContent = qMax(lowestContent, w.yMax);
            }
        }
        EXPECT_NEAR(pageTextRight, right, 2.0);
        // Stays 0 if no report text was found above the footer, so a page with a footer alone
        // fails.
        EXPECT_GT(lowestContent, 0);
    }
}

TEST_F(PagesTest, TheCurrentPageAloneAndNoPrinterAtAll)
{
    REQUIRE_TOOL("pdftotext");
    PrinterFile = Folder() + QStringLiteral("strona.pdf");
    BuildThreePages();
    TfrmPreview &preview = *Builder().Preview();
    preview.SourceDocument = Builder().RichViewEdit1.get();
    preview.SetRVPrint(&Builder().RVPrint1);
    // Goes to the first page, so that the single step below lands on page 2.
    preview.Button1Click();
    EXPECT_EQ(preview.rvpp->pageCount(), 3); // the preview counts the printer's pages
    preview.Button3Click();
    preview.Button6Click(); // "Drukuj bieżącą"
    EXPECT_EQ(ReportFiles::PdfPages(PrinterFile), 1);
    // The page printed alone keeps its number and the total of the whole report.
    EXPECT_TRUE(ReportFiles::PdfText(PrinterFile).contains(QStringLiteral("-- Strona 2 z 3 --")));
    preview.Button5Click(); // "Drukuj"
    // The second print replaces the first one in the same file, hence three pages and not four.
    EXPECT_EQ(ReportFiles::PdfPages(PrinterFile), 3);
}

TEST_F(PagesTest, WithoutAPrinterThePrintCommandsOnlySaySo)
{
    BuildThreePages();
    TfrmPreview &preview = *Builder().Preview();
    preview.SourceDocument = Builder().RichViewEdit1.get();
    preview.SetRVPrint(&Builder().RVPrint1);
    preview.Button1Click();
    ScriptedPrompt prompt;
    preview.Button5Click();
    preview.Button6Click();
    // The list holds one message for each of the two print buttons.
    EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("Nie znaleziono drukarki. Wybierz drukarkę przyciskiem "
                                                            "„Drukarka” albo zapisz raport przyciskiem „Eksportuj (DOC, "
                                                            "PDF) ...”.")));
    // Neither button may leave a file behind after its message.
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("*.pdf")}).isEmpty());
}
