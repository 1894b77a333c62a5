// The preview's PDF export: page size from the printer and the content's width, the window's
// own margins, the footer, the pictures.
#include "ReportFixture.h"
#include "support/RecordingShell.h"

#include <QRegularExpression>

class PdfExportTest : public ReportTest {
protected:
    TfrmPreview &Prepared(int contentWidth)
    {
        TObiektSK *object = AddObject(QStringLiteral("Zażółć gęślą jaźń"));
        object->SetValue(Kraj, QStringLiteral("Łódź"), true, 0);
        Build(Request({Kraj}), {100001});
        TfrmPreview &preview = *Builder().Preview();
        preview.SourceDocument = Builder().RichViewEdit1.get();
        preview.AttachPrint(&Builder().RVPrint1);
        preview.ContentWidth = contentWidth;
        return preview;
    }

    // Where the footer's program line starts, in points from the page's left edge.
    static double FooterLeft(const QString &pdf)
    {
        const QString html = ReportFiles::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>Wydruk</word>"));
        const auto m = word.match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
};

TEST_F(PdfExportTest, PageSizeFollowsThePrinterAndTheContentWidth)
{
    REQUIRE_TOOL("pdfinfo");
    struct Case {
        const char *name;
        bool landscape;
        int sideMargins; // mm of the window's own print object
        int contentWidth;
        const char *size;
    };
    const Case cases[] = {
        {"portrait, 20 mm", false, 20, 100, "595 x 842"},
        {"landscape printer", true, 20, 100, "842 x 595"},
        {"side margins 100 mm: turned", false, 100, 100, "842 x 595"},
        {"side margins 150 mm: A3 across", false, 150, 100, "1191 x 842"},
        {"wide content: wider still", false, 20, 2000, "1614 x 842"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResetCoreGlobals();
        Module = AddModule(QStringLiteral("MON"));
        PrinterFile = Folder() + QStringLiteral("drukarka.pdf");
        Landscape = c.landscape;
        TFormCreateWydruk builder;
        TObiektSK *object = AddObject(QStringLiteral("Zażółć gęślą jaźń"));
        object->SetValue(Kraj, QStringLiteral("Łódź"), true, 0);
        TObStat row;
        row.AddID(object->ID);
        builder.BuildDetailReport(nullptr, Request({Kraj}), {{QString(), &row}}, false);
        TfrmPreview &preview = *builder.Preview();
        preview.SourceDocument = builder.RichViewEdit1.get();
        preview.AttachPrint(&builder.RVPrint1);
        preview.ContentWidth = c.contentWidth;
        preview.RVPrint1.SetMargins(c.sideMargins, c.sideMargins, 20, 20);
        const QString pdf = Folder() + QStringLiteral("eksport.pdf");
        ASSERT_TRUE(preview.ExportPreviewToPdf(pdf, false));
        EXPECT_EQ(ReportFiles::PdfPageSize(pdf), QString::fromUtf8(c.size));
    }
}

TEST_F(PdfExportTest, TheWindowsMarginsAre20MmUntilTheBuildersExportSetsThem)
{
    REQUIRE_TOOL("pdftotext");
    TfrmPreview &preview = Prepared(100);
    const QString pdf = Folder() + QStringLiteral("okno.pdf");
    RecordingShell shell;
    ASSERT_TRUE(preview.ExportPreviewToPdf(pdf, true));
    EXPECT_EQ(shell.opened(), QStringList{pdf});
    const double mmToPt = 72 / 25.4;
    EXPECT_NEAR(FooterLeft(pdf), 20 * mmToPt, 1.5);
    const QString text = ReportFiles::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Zażółć gęślą jaźń"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Łódź")));
    EXPECT_TRUE(text.contains(QStringLiteral("-- Strona 1 z 1 --")));
    EXPECT_TRUE(text.contains(QStringLiteral("Wydruk z programu Trovanta QW [https://www.trovanta.example/]")));

    // the builder's direct export takes the settings' margins, and they stay for the window
    gMarginL = gMarginR = 30;
    shell.clear();
    const QString direct = Folder() + QStringLiteral("bezposrednio.pdf");
    ASSERT_TRUE(Builder().ExportDetailReportToPdf(direct, false));
    EXPECT_TRUE(shell.opened().isEmpty());
    EXPECT_NEAR(FooterLeft(direct), 30 * mmToPt, 1.5);
    gMarginL = gMarginR = 15;
    ASSERT_TRUE(preview.ExportPreviewToPdf(pdf, false));
    EXPECT_NEAR(FooterLeft(pdf), 30 * mmToPt, 1.5);
}

TEST_F(PdfExportTest, TwoDifferentPicturesStayTwoImages)
{
    REQUIRE_TOOL("pdfimages");
    TObiektSK *object = AddObject(QStringLiteral("Para"));
    AddPicture(object, QStringLiteral("czerwony.png"), 120, 80, Qt::red);
    AddPicture(object, QStringLiteral("niebieski.png"), 90, 60, Qt::blue);
    RaportStatystyka request = Request({});
    request.ListPictures = true;
    Build(request, {100001});
    const QString pdf = Folder() + QStringLiteral("zdjecia.pdf");
    ASSERT_TRUE(Builder().ExportDetailReportToPdf(pdf, false));
    const QStringList lines = ReportFiles::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList sizes;
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        if (columns.size() > 4 && columns[2] == QStringLiteral("image"))
            sizes << columns[3] + QLatin1Char('x') + columns[4];
    }
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("120x80"), QStringLiteral("90x60")})) << lines.join('\n').toStdString();
}
