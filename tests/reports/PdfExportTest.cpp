// The preview's PDF export: page size from the printer and the content's width, the window's
// own margins, the footer, the pictures.
#include "ReportFixture.h"
#include "support/RecordingShell.h"

#include <QRegularExpression>

class PdfExportTest : public ReportTest {
protected:
    // Builds a report of one object and hands it to the preview. The id is fixed, so a test that
    // calls this more than once has to reset the globals first to make the numbering start again.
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
        // With -bbox, pdftotext lists every word with its coordinates, and the last "-" sends the
        // list to standard output.
        const QString html = ReportFiles::Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>Wydruk</word>"));
        const auto m = word.match(html);
        // The -1 for a missing footer lies far from any margin tested, so the comparison fails
        // instead of passing by chance.
        return m.hasMatch() ? m.captured(1).toDouble() : -1;
    }
};

TEST_F(PdfExportTest, PageSizeFollowsThePrinterAndTheContentWidth)
{
    REQUIRE_TOOL("pdfinfo");
    struct Case {
        const char *name;
        bool landscape;
        int sideMargins; // mm the report was laid out for
        int contentWidth;
        const char *size;
    };
    // Sizes are in points: 595 x 842 is A4 upright and 1191 x 842 is A3 lying down. Side margins
    // of 100 mm leave only 10 mm of the 210 mm width, so the page is turned. Content 2000 wide
    // goes beyond A3 while the height stays at 842.
    const Case cases[] = {
        {"portrait, 20 mm", false, 20, 100, "595 x 842"},
        {"landscape printer", true, 20, 100, "842 x 595"},
        {"side margins 100 mm: turned", false, 100, 100, "842 x 595"},
        {"content 1000 wide: A3 across", false, 20, 1000, "1191 x 842"},
        {"wide content: wider still", false, 20, 2000, "1614 x 842"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The reset comes first, since the margins, the module and the object numbering are global
        // and would otherwise carry over from the case before.
        ResetCoreGlobals();
        gMarginL = gMarginR = c.sideMargins;
        gMarginT = gMarginB = 20;
        Module = AddModule(QStringLiteral("MON"));
        PrinterFile = Folder() + QStringLiteral("drukarka.pdf");
        Landscape = c.landscape;
        // Each case gets its own builder, created after the margins and the printer's orientation
        // are set, in place of the fixture's shared one.
        TFormCreateWydruk builder;
        TObiektSK *object = AddObject(QStringLiteral("Zażółć gęślą jaźń"));
        object->SetValue(Kraj, QStringLiteral("Łódź"), true, 0);
        // The report takes its objects from groups of ids; here there is one group without a name,
        // holding the single object. The group refers to the row by address, so the row must live
        // through the call.
        TObStat row;
        row.AddID(object->ID);
        builder.BuildDetailReport(nullptr, Request({Kraj}), {{QString(), &row}}, false);
        TfrmPreview &preview = *builder.Preview();
        preview.SourceDocument = builder.RichViewEdit1.get();
        preview.AttachPrint(&builder.RVPrint1);
        preview.ContentWidth = c.contentWidth;
        const QString pdf = Folder() + QStringLiteral("eksport.pdf");
        ASSERT_TRUE(preview.ExportPreviewToPdf(pdf, false));
        EXPECT_EQ(ReportFiles::PdfPageSize(pdf), QString::fromUtf8(c.size));
    }
}

TEST_F(PdfExportTest, TheExportKeepsTheMarginsTheReportWasLaidOutFor)
{
    REQUIRE_TOOL("pdftotext");
    const double mmToPt = 72 / 25.4;
    // the window's own print object has its 20 mm; the report was laid out for the settings'
    ASSERT_EQ(Builder().Preview()->RVPrint1.MarginL, 20);
    for (int margin : {5, 15, 30}) {
        SCOPED_TRACE(margin);
        // Prepared expects its object under id 100001 on every pass, so the numbering must start
        // afresh.
        ResetCoreGlobals();
        gMarginL = gMarginR = gMarginT = gMarginB = margin;
        Module = AddModule(QStringLiteral("MON"));
        TfrmPreview &preview = Prepared(100);
        const QString pdf = Folder() + QStringLiteral("okno.pdf");
        // Records the files the program asks to open, so nothing is really opened during the test.
        RecordingShell shell;
        ASSERT_TRUE(preview.ExportPreviewToPdf(pdf, true));
        EXPECT_EQ(shell.opened(), QStringList{pdf});
        // The margins come to 14.2, 42.5 and 85.0 pt. The window's own 20 mm would be 56.7 pt,
        // outside the tolerance for all three, so using it by mistake is caught.
        EXPECT_NEAR(FooterLeft(pdf), margin * mmToPt, 1.5);
        const QString text = ReportFiles::PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Zażółć gęślą jaźń"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Łódź")));
        EXPECT_TRUE(text.contains(QStringLiteral("-- Strona 1 z 1 --")));
        EXPECT_TRUE(text.contains(QStringLiteral("Wydruk z programu Trovanta QW ["))) << text.toStdString();
        // the builder's direct export the same
        shell.clear();
        const QString direct = Folder() + QStringLiteral("bezposrednio.pdf");
        // With false as the second argument the file is written but not opened.
        ASSERT_TRUE(Builder().ExportDetailReportToPdf(direct, false));
        EXPECT_TRUE(shell.opened().isEmpty());
        EXPECT_NEAR(FooterLeft(direct), margin * mmToPt, 1.5);
    }
}

TEST_F(PdfExportTest, TwoDifferentPicturesStayTwoImages)
{
    REQUIRE_TOOL("pdfimages");
    TObiektSK *object = AddObject(QStringLiteral("Para"));
    // The two pictures differ in size as well as colour, so each can be recognised by its size in
    // the list of images.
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
    // The first two lines of the pdfimages list are the column names and a rule.
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // Columns 2, 3 and 4 are type, width and height. Rows of other types, such as the soft
        // masks of transparent images, are not counted.
        if (columns.size() > 4 && columns[2] == QStringLiteral("image"))
            sizes << columns[3] + QLatin1Char('x') + columns[4];
    }
    // The order of images in the file does not matter. The sort is by text, which puts "120x80"
    // before "90x60".
    sizes.sort();
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("120x80"), QStringLiteral("90x60")})) << lines.join('\n').toStdString();
}

// A long detail report with pictures, exported from the preview at narrow and usual margins:
// every value is in the file, and each object's title only on the pages of that object (no page
// carries the next one's title clipped away at its bottom).
TEST_F(PdfExportTest, ADetailReportOfManyObjectsKeepsEveryValueAndEachTitleOnItsOwnPages)
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdfinfo");
    constexpr int kObjects = 45;
    // Two digits and a closing x make titles such as "Tytuł07x", none of which is part of another.
    auto title = [](int k) { return QStringLiteral("Tytuł%1x").arg(k, 2, 10, QLatin1Char('0')); };
    // The values begin and end with plain ASCII characters, which the \b in the searches below
    // relies on: without the Unicode option it does not count Polish letters as word characters.
    auto words = [](int k) {
        QStringList list;
        for (const char *part : {"a", "b", "c", "d"})
            list << QStringLiteral("wartość%1%2").arg(k).arg(QLatin1String(part));
        return list;
    };
    std::vector<int> ids;
    for (int k = 1; k <= kObjects; ++k) {
        TObiektSK *object = AddObject(title(k));
        object->SetValue(Kraj, QStringLiteral("Kraj%1").arg(k), true, 0);
        object->SetValue(Uwagi, words(k).join(QLatin1Char(' ')), true, 0);
        // Every seventh object has one picture and the others two, so the objects differ in height
        // and page breaks fall at varying places; 45 objects give 84 pictures.
        for (int p = 0; p < (k % 7 == 0 ? 1 : 2); ++p)
            AddPicture(object, QStringLiteral("z%1_%2.png").arg(k).arg(p), 600, 420, QColor::fromHsv((k * 37) % 360, 120, 220));
        ids.push_back(object->ID);
    }
    RaportStatystyka request = Request({Kraj, Uwagi});
    request.MainPictureLayout = 2;
    request.ListPictures = true;
    request.NumberInTitle = true;

    for (int margin : {5, 15}) {
        SCOPED_TRACE(margin);
        // The objects are added once and serve both passes, so only the margins change here and
        // the report is built again from the same ids.
        gMarginL = gMarginR = gMarginT = gMarginB = margin;
        Build(request, ids);
        TfrmPreview &preview = *Builder().Preview();
        preview.SourceDocument = Builder().RichViewEdit1.get();
        preview.SetRVPrint(&Builder().RVPrint1);
        const QString pdf = Folder() + QStringLiteral("szczegoly%1.pdf").arg(margin);
        TfrmPreview::SaveDialog1 = [&](QWidget *) { return pdf; };
        RecordingShell shell;
        preview.Button7Click();
        ASSERT_EQ(shell.opened(), QStringList{pdf});
        const int pages = ReportFiles::PdfPages(pdf);
        // A report on a handful of pages would have too few breaks between objects to prove
        // anything.
        ASSERT_GT(pages, 5);

        // Objects and pages are both counted from 1, so slot 0 of each vector stays unused.
        std::vector<std::vector<int>> titlePages(kObjects + 1);
        std::vector<QString> pageTexts(size_t(pages) + 1);
        for (int page = 1; page <= pages; ++page) {
            pageTexts[size_t(page)] = ReportFiles::PdfText(pdf, page);
            for (int k = 1; k <= kObjects; ++k)
                if (pageTexts[size_t(page)].contains(QRegularExpression(QStringLiteral("\\b") + title(k) + QStringLiteral("\\b"))))
                    titlePages[size_t(k)].push_back(page);
        }
        int previous = 0;
        for (int k = 1; k <= kObjects; ++k) {
            SCOPED_TRACE(title(k).toStdString());
            // Exactly one page per title: a second would be a title repeated or clipped at a page
            // end. The assertion also protects the [0] below from an empty list.
            ASSERT_EQ(titlePages[size_t(k)].size(), 1u);
            const int first = titlePages[size_t(k)][0];
            // Equal pages are allowed, as a short object may start on the page where the one
            // before it did.
            EXPECT_GE(first, previous);
            previous = first;
        }
        // the values of an object between its title's page and the next title's
        for (int k = 1; k <= kObjects; ++k) {
            const int from = titlePages[size_t(k)][0];
            // The next title's page is included, because an object can end at the top of the page
            // on which the next begins. The last object runs to the end of the report.
            const int to = k < kObjects ? titlePages[size_t(k + 1)][0] : pages;
            QString text;
            for (int page = from; page <= to; ++page)
                text += pageTexts[size_t(page)];
            QStringList expected = words(k);
            expected << QStringLiteral("Kraj%1").arg(k);
            // The word boundaries keep "Kraj1" from being found inside "Kraj10".
            for (const QString &word : expected)
                EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b") + word + QStringLiteral("\\b"))))
                    << word.toStdString();
        }
        // nothing of the report outside the print area
        const double mm = 72 / 25.4;
        for (const ReportFiles::Word &w : ReportFiles::PdfWords(pdf)) {
            EXPECT_GE(w.xMin, margin * mm - 0.5) << w.text.toStdString();
            // 595 is the width of upright A4. At 15 mm a word must lie between 42.0 and 553.0 pt,
            // half a point of rounding included.
            EXPECT_LE(w.xMax, 595 - margin * mm + 0.5) << w.text.toStdString();
        }
    }
}
