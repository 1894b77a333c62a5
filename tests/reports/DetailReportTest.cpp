// The detail report read back through its item names: one case per rule of the layout.
#include "ReportFixture.h"

#include "bench/support/PhotoGenerator.h"

#include <QTextBlock>

namespace {

// Builds detail reports from small catalogues and reads the resulting text document back: tables
// are found by their names (ss, podtabela, tabZdj, tabAtr), then their cells, column widths and
// pictures are compared with worked-out numbers. The large test is a table of cases, each with a
// function that fills catalogue and request, one that names the objects and one that checks the
// document; its loop resets the global state before each case. Three further tests cover the
// landscape page, the pictures kept in the document's resources, and photos with an orientation
// tag. Widths derive from the printable width, of which the tables take 95 percent.
QStringList Column(QTextTable *table, int column, const std::function<QString(QTextTable *, int, int)> &text)
{
    QStringList cells;
    for (int row = 0; row < table->rows(); ++row)
        cells << text(table, row, column);
    return cells;
}

// Compares tables by where they start in the text, so a smaller number stands earlier in the
// report; a null table gives -1, before any real one.
int DocumentOrder(QTextTable *table)
{
    return table ? table->firstPosition() : -1;
}

} // namespace

TEST_F(ReportTest, DetailReportLaysOutEachRule)
{
    struct Case {
        const char *name;
        // Runs after the globals are reset and before the build, and fills the request through the
        // reference.
        std::function<void(RaportStatystyka &)> prepare; // catalogue and request
        // Called after prepare, so the objects exist by then. The first object added to the fresh
        // catalogue has the ID 100001, the next 100002.
        std::function<std::vector<int>()> ids;
        // A failed ASSERT in here leaves only this function; the loop goes on with the next case.
        std::function<void()> check;
    };
    auto cell = [](QTextTable *table, int row, int column) { return CellText(table, row, column); };
    // The table width: 95 percent of the 680 pixels of an A4 portrait page with 15 mm side
    // margins, 646 in whole numbers.
    const int T = 680 * 95 / 100;
    // Shared by the cases through their reference captures. Each case that uses it assigns it
    // first in its own prepare, as the catalogue is a new one every time.
    TObiektSK *object = nullptr;

    const Case cases[] = {
        {"zero-like values: empty, 0 and 0,00 skipped; 0,0 and 0,00 PLN printed",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Grosz"));
             // The rule goes by the trimmed text, not by the numeric value: " 0 " and " 0,00 " are
             // skipped in spite of their spaces, while "0,0" is printed although it is zero too.
             const std::pair<int, const char *> values[] = {{4, ""}, {23, " 0 "}, {33, "0,00"}, {43, " 0,00 "},
                                                            {Kraj, "0,0"}, {Uwagi, "0,00 PLN"}};
             std::vector<int> ids;
             for (const auto &[id, text] : values) {
                 object->SetValue(id, QString::fromUtf8(text), true, 0);
                 ids.push_back(id);
             }
             r = Request(ids);
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const auto tables = Tables(QStringLiteral("ss"));
             ASSERT_EQ(tables.size(), 1);
             EXPECT_EQ(Column(tables[0], 0, cell), (QStringList{QStringLiteral("Kraj:"), QStringLiteral("Uwagi:")}));
             EXPECT_EQ(Column(tables[0], 1, cell), (QStringList{QStringLiteral("0,0"), QStringLiteral("0,00 PLN")}));
             const auto widths = tables[0]->format().columnWidthConstraints();
             // 646 * 0.4 = 258.4 gives 258 and 646 * 0.6 = 387.6 gives 387; each is cut
             // separately, so together they are one pixel short of the table.
             EXPECT_EQ(widths.value(0).rawValue(), int(T * 0.4));
             EXPECT_EQ(widths.value(1).rawValue(), int(T * 0.6));
             EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|Grosz"));
         }},
        {"two columns fill left then right, skipped values leave no gap",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Talar"));
             object->SetValue(4, QStringLiteral("A"), true, 0);
             // The empty value must not take up a place: C moves up beside A, and D and E share
             // the second row.
             object->SetValue(23, QString(), true, 0);
             object->SetValue(33, QStringLiteral("C"), true, 0);
             object->SetValue(43, QStringLiteral("D"), true, 0);
             object->SetValue(Kraj, QStringLiteral("E\nE2"), true, 0);
             r = Request({4, 23, 33, 43, Kraj});
             r.TwoColumns = true;
             r.TableBorders = true;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const auto tables = Tables(QStringLiteral("ss"));
             ASSERT_EQ(tables.size(), 1);
             QTextTable *t = tables[0];
             // Two pairs of label and value side by side, so values stand in columns 1 and 3.
             ASSERT_EQ(t->columns(), 4);
             ASSERT_EQ(t->rows(), 2);
             EXPECT_EQ(cell(t, 0, 1), QStringLiteral("A"));
             EXPECT_EQ(cell(t, 0, 3), QStringLiteral("C"));
             EXPECT_EQ(cell(t, 1, 1), QStringLiteral("D"));
             EXPECT_EQ(cell(t, 1, 3), QStringLiteral("E\nE2")); // one paragraph per line
             EXPECT_EQ(cell(t, 1, 2), QStringLiteral("Kraj:"));
             EXPECT_EQ(t->format().border(), 1);
             EXPECT_EQ(t->format().borderBrush().color(), QColor(192, 192, 192));
             // Each pair gets half the table, split 35 to 65: 646 * 0.35 * 0.5 = 113.05 gives 113,
             // and 646 * 0.65 * 0.5 = 209.95 gives 209.
             EXPECT_EQ(t->format().columnWidthConstraints().value(0).rawValue(), int(T * 0.35 * 0.5));
             EXPECT_EQ(t->format().columnWidthConstraints().value(1).rawValue(), int(T * 0.65 * 0.5));
             const QTextBlock label = t->cellAt(0, 0).firstCursorPosition().block();
             // Style 14 is "TableRight", so the labels stand against their values.
             EXPECT_EQ(label.blockFormat().property(ReportProperty::ParaStyle).toInt(), 14);
             EXPECT_EQ(label.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
         }},
        {"layout 1: one pair per row, podtabela in cell (0, 1) of ss",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Denar"));
             object->SetValue(Kraj, QStringLiteral("Polska"), true, 0);
             object->SetValue(Uwagi, QStringLiteral("rzadki"), true, 0);
             AddPicture(object, QStringLiteral("a.png"), 1000, 500, Qt::red);
             r = Request({Kraj, Uwagi});
             r.MainPictureLayout = 1;
             r.TwoColumns = true; // never two columns beside the pictures
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const auto outer = Tables(QStringLiteral("ss"));
             const auto inner = Tables(QStringLiteral("podtabela"));
             ASSERT_EQ(outer.size(), 1);
             ASSERT_EQ(inner.size(), 1);
             EXPECT_EQ(outer[0]->format().columnWidthConstraints().value(0).rawValue(), 150);
             // The picture column takes 150 of the 646 pixels, which leaves 496 for the cell with
             // the attributes.
             EXPECT_EQ(outer[0]->format().columnWidthConstraints().value(1).rawValue(), T - 150);
             EXPECT_EQ(inner[0]->columns(), 2);
             EXPECT_EQ(inner[0]->rows(), 2);
             // The label column of the inner table takes 150 as well: 496 - 150 = 346 for the
             // values.
             EXPECT_EQ(inner[0]->format().columnWidthConstraints().value(1).rawValue(), T - 150 - 150);
             // Looking up the cell that holds the inner table's first position proves that it is
             // nested in the second column and not merely placed after the outer table.
             EXPECT_EQ(outer[0]->cellAt(inner[0]->firstPosition()).column(), 1);
             EXPECT_EQ(outer[0]->cellAt(0, 1).format().verticalAlignment(), QTextCharFormat::AlignTop);
             // The picture is fitted to the column less 5 pixels: 150 - 5 = 145 wide, and 145 *
             // 500 / 1000 = 72.5 is cut to 72.
             EXPECT_EQ(CellPictures(outer[0], 0, 0), (QList<QSize>{{145, 72}}));
             EXPECT_EQ(outer[0]->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignTop);
         }},
        {"layout 2: tabZdj above tabAtr; two main pictures side by side",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Szeląg"));
             object->SetValue(Kraj, QStringLiteral("Litwa"), true, 0);
             AddPicture(object, QStringLiteral("a.png"), 1000, 500, Qt::red);
             AddPicture(object, QStringLiteral("b.png"), 100, 50, Qt::blue);
             r = Request({Kraj});
             r.MainPictureLayout = 2;
             r.TwoMainPictures = true;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const auto pictures = Tables(QStringLiteral("tabZdj"));
             const auto attributes = Tables(QStringLiteral("tabAtr"));
             ASSERT_EQ(pictures.size(), 1);
             ASSERT_EQ(attributes.size(), 1);
             EXPECT_LT(DocumentOrder(pictures[0]), DocumentOrder(attributes[0]));
             ASSERT_EQ(pictures[0]->columns(), 2);
             EXPECT_EQ(pictures[0]->format().columnWidthConstraints().value(0).rawValue(), T / 2);
             // Half of 646 is 323, less 5 is 318, and the 2:1 picture is then 159 high.
             EXPECT_EQ(CellPictures(pictures[0], 0, 0), (QList<QSize>{{T / 2 - 5, (T / 2 - 5) / 2}}));
             // A picture smaller than its column keeps its own size and is not enlarged.
             EXPECT_EQ(CellPictures(pictures[0], 0, 1), (QList<QSize>{{100, 50}}));
             // In this layout the attributes go to tabAtr, so no ss table may appear.
             EXPECT_TRUE(Tables(QStringLiteral("ss")).isEmpty());
         }},
        {"numbering runs over the objects found",
         [&](RaportStatystyka &r) {
             AddObject(QStringLiteral("Pierwszy"));
             AddObject(QStringLiteral("Trzeci"));
             r = Request({});
             r.NumberInTitle = true;
         },
         [] { return std::vector<int>{100001, 99, 100002}; },
         [&] {
             const QStringList paragraphs = Paragraphs();
             EXPECT_TRUE(paragraphs.contains(QStringLiteral("2|1) Pierwszy"))) << paragraphs.join(QLatin1Char(';')).toStdString();
             // The prefix differs from the first title's: 9 for a later title, 2 for the one that
             // opens the report.
             EXPECT_TRUE(paragraphs.contains(QStringLiteral("9|2) Trzeci"))) << paragraphs.join(QLatin1Char(';')).toStdString();
         }},
        {"no number for a single object",
         [&](RaportStatystyka &r) {
             AddObject(QStringLiteral("Jedyny"));
             r = Request({});
             r.NumberInTitle = true;
         },
         [] { return std::vector<int>{100001}; }, [&] { EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|Jedyny")); }},
        {"five pictures without the list: main pictures only",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Album"));
             for (int k = 0; k < 5; ++k)
                 AddPicture(object, QStringLiteral("p%1.png").arg(k), 100, 100, QColor::fromHsv(k * 60, 200, 200));
             r = Request({});
             r.MainPictureLayout = 1;
             r.TwoMainPictures = true;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const auto outer = Tables(QStringLiteral("ss"));
             ASSERT_EQ(outer.size(), 1);
             // Two of the five pictures are printed; the other three are dropped, since the list
             // that would hold them was not asked for.
             EXPECT_EQ(CellPictures(outer[0], 0, 0).size(), 2);
             EXPECT_FALSE(Paragraphs().join(QLatin1Char(';')).contains(QStringLiteral("Zdjęcia:")));
         }},
        {"five pictures listed in layout 0: rows of three and two",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Album"));
             for (int k = 0; k < 5; ++k)
                 AddPicture(object, QStringLiteral("p%1.png").arg(k), 400, 100, QColor::fromHsv(k * 60, 200, 200));
             r = Request({});
             r.ListPictures = true;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             EXPECT_TRUE(Paragraphs().contains(QStringLiteral("6|Zdjęcia:")));
             const auto tables = Tables(QStringLiteral("ss"));
             // The attribute table is there even though the request names no attributes, so the
             // pictures start at index 1.
             ASSERT_EQ(tables.size(), 3); // the attributes, then two rows of pictures
             int pictures[2] = {0, 0};
             for (int t = 0; t < 2; ++t) {
                 // The second row keeps its three columns with only two pictures to fill them; the
                 // last cell stays empty.
                 EXPECT_EQ(tables[t + 1]->columns(), 3);
                 EXPECT_EQ(tables[t + 1]->format().columnWidthConstraints().value(2).rawValue(), 200);
                 for (int k = 0; k < 3; ++k)
                     pictures[t] += int(CellPictures(tables[t + 1], 0, k).size());
             }
             EXPECT_EQ(pictures[0], 3);
             EXPECT_EQ(pictures[1], 2);
             // Pictures in the list are 150 wide at most in their columns of 200: 400 by 100
             // becomes 150 by 37.5, cut to 37.
             EXPECT_EQ(CellPictures(tables[1], 0, 0), (QList<QSize>{{150, 37}}));
         }},
        {"page per object: later titles start a page, one page per short object",
         [&](RaportStatystyka &r) {
             AddObject(QStringLiteral("Pierwszy"));
             AddObject(QStringLiteral("Drugi"));
             AddObject(QStringLiteral("Trzeci"));
             r = Request({});
             r.PagePerObject = true;
         },
         [] { return std::vector<int>{100001, 100002, 100003}; },
         [&] {
             int breaks = 0;
             for (QTextBlock block = Document().begin(); block.isValid(); block = block.next())
                 breaks += bool(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
             // Three objects give two breaks, because the first title starts on the page that is
             // already there.
             EXPECT_EQ(breaks, 2);
             // The pages have to be laid out before they can be counted.
             EXPECT_TRUE(Builder().RVPrint1.FormatPages());
             EXPECT_EQ(Builder().RVPrint1.PageCount(), 3);
         }},
        {"subtitle: subtitle attributes of the module, rating only when markable, left out of the table",
         [&](RaportStatystyka &r) {
             Module->FindAttr(Kraj)->SubTitle = true;
             Module->FindAttr(13)->SubTitle = true;
             // Attribute 1 is marked as well, yet nothing appears for it in the subtitle expected
             // below.
             Module->FindAttr(1)->SubTitle = true;
             Module->Markable = 1;
             AddObject(QStringLiteral("Orzeł"))->SetValue(Kraj, QStringLiteral(" Polska "), true, 0);
             // Attribute 13 is not part of the request: the subtitle follows the marks in the
             // module and not the list of requested attributes.
             gCatalogue->Objects->FindByID(100001)->SetValue(13, QStringLiteral("5"), true, 0);
             gCatalogue->Objects->FindByID(100001)->SetValue(Uwagi, QStringLiteral("ładny"), true, 0);
             r = Request({Kraj, Uwagi});
             r.AutoSubtitle = true;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const QStringList paragraphs = Paragraphs();
             // The value " Polska " is trimmed, and the parts are joined with a bar.
             EXPECT_EQ(paragraphs.value(1), QStringLiteral("2|5 | Polska")); // module order
             const auto tables = Tables(QStringLiteral("ss"));
             ASSERT_EQ(tables.size(), 1);
             // Kraj was requested too, but it already stands in the subtitle and must not be
             // printed twice.
             EXPECT_EQ(Column(tables[0], 0, cell), QStringList{QStringLiteral("Uwagi:")});
             // not markable: no rating in the subtitle
             Module->Markable = 0;
             // A second report from the same catalogue. It needs a request of its own, because
             // check does not receive the one the loop built.
             RaportStatystyka again = Request({Kraj, Uwagi});
             again.AutoSubtitle = true;
             Build(again, {100001});
             EXPECT_EQ(Paragraphs().value(1), QStringLiteral("2|Polska"));
         }},
        {"documents: numbered, the # path resolved in the media folder",
         [&](RaportStatystyka &r) {
             object = AddObject(QStringLiteral("Akt"));
             object->Documents.push_back(TPlikM{QStringLiteral("#umowa.pdf"), QStringLiteral("Umowa"), QString()});
             object->Documents.push_back(TPlikM{QStringLiteral("/inne/list.txt"), QStringLiteral("List"), QString()});
             r = Request({});
             r.ListDocuments = true;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             const QStringList paragraphs = Paragraphs();
             EXPECT_TRUE(paragraphs.contains(QStringLiteral("6|Dokumenty:")));
             // The # is replaced by the media folder, which ends in a slash. The second document
             // has no # and its path is printed as it stands.
             EXPECT_TRUE(paragraphs.contains(QStringLiteral("2|1) Umowa  [") + gMultimediaFolder + QStringLiteral("umowa.pdf]")));
             EXPECT_TRUE(paragraphs.contains(QStringLiteral("2|2) List  [/inne/list.txt]")));
         }},
        {"an object of an unknown module prints title, pictures, documents and the request's lines",
         [&](RaportStatystyka &r) {
             // The loop registers only the module MON, so nothing describes the attributes of XXX.
             object = AddObject(QStringLiteral("Zagubiony"), QStringLiteral("XXX"));
             object->SetValue(Kraj, QStringLiteral("Węgry"), true, 0);
             object->Documents.push_back(TPlikM{QStringLiteral("#a.pdf"), QStringLiteral("Opis"), QString()});
             AddPicture(object, QStringLiteral("u.png"), 100, 100, Qt::green);
             r = Request({Kraj});
             // Without a module there is no list of all attributes to take, so the report falls
             // back on the ones the request names: only Kraj is expected.
             r.AllAttributes = true;
             r.AutoSubtitle = true;
             r.ListDocuments = true;
             r.MainPictureLayout = 2;
         },
         [] { return std::vector<int>{100001}; },
         [&] {
             EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|Zagubiony"));
             const auto attributes = Tables(QStringLiteral("tabAtr"));
             ASSERT_EQ(attributes.size(), 1);
             EXPECT_EQ(cell(attributes[0], 0, 1), QStringLiteral("Węgry"));
             ASSERT_EQ(Tables(QStringLiteral("tabZdj")).size(), 1);
             EXPECT_EQ(CellPictures(Tables(QStringLiteral("tabZdj"))[0], 0, 0).size(), 1);
             EXPECT_TRUE(Paragraphs().contains(QStringLiteral("6|Dokumenty:")));
         }},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the reset comes first, then folders, margins and module are set anew,
        // and only then may prepare add objects that rely on them.
        ResetCoreGlobals();
        // Ends in a slash because paths are made by simply appending the file name.
        gMultimediaFolder = Folder() + QStringLiteral("media/");
        gReportsFolder = Folder();
        // These side margins give the 680 pixels on which all expected widths rest.
        gMarginL = gMarginR = 15;
        gMarginT = gMarginB = 20;
        Module = AddModule(QStringLiteral("MON"));
        RaportStatystyka request;
        c.prepare(request);
        Build(request, c.ids());
        c.check();
    }
}

TEST_F(ReportTest, LandscapeWidensThePictureColumn)
{
    PrinterFile = Folder() + QStringLiteral("drukarka.pdf");
    Landscape = true;
    TObiektSK *object = AddObject(QStringLiteral("Panorama"));
    AddPicture(object, QStringLiteral("a.png"), 1000, 500, Qt::red);
    RaportStatystyka request = Request({Kraj});
    request.MainPictureLayout = 1;
    Build(request, {100001});
    const auto outer = Tables(QStringLiteral("ss"));
    ASSERT_EQ(outer.size(), 1);
    // 95 percent of the 1009 pixels of the landscape page, 958 in whole numbers.
    const int T = 1009 * 95 / 100;
    // Twice the 150 of a portrait page. The picture follows: 300 - 5 = 295 wide and 147.5 high,
    // cut to 147.
    EXPECT_EQ(outer[0]->format().columnWidthConstraints().value(0).rawValue(), 300);
    EXPECT_EQ(outer[0]->format().columnWidthConstraints().value(1).rawValue(), T - 300);
    EXPECT_EQ(CellPictures(outer[0], 0, 0), (QList<QSize>{{295, 147}}));
}

TEST_F(ReportTest, PicturesKeepTheirOwnNamesAndAnUnwritableReportsFolderDropsNone)
{
    TObiektSK *object = AddObject(QStringLiteral("Para"));
    AddPicture(object, QStringLiteral("czerwony.png"), 300, 300, Qt::red);
    AddPicture(object, QStringLiteral("niebieski.png"), 300, 300, Qt::blue);
    // A folder that does not exist. It is set before the build, so pictures must reach the
    // document without any help from files there.
    gReportsFolder = Folder() + QStringLiteral("nie ma/takiego/");
    RaportStatystyka request = Request({});
    request.ListPictures = true;
    Build(request, {100001});
    const auto tables = Tables(QStringLiteral("ss"));
    // The attribute table and one row of pictures, which holds both.
    ASSERT_EQ(tables.size(), 2);
    QStringList names;
    QList<QColor> colours;
    for (int k = 0; k < 2; ++k) {
        const QTextTableCell cell = tables[1]->cellAt(0, k);
        for (auto fragment = cell.firstCursorPosition().block().begin(); !fragment.atEnd(); ++fragment) {
            // A picture is a fragment with an image format; other fragments in the cell are passed
            // over.
            if (fragment.fragment().charFormat().isImageFormat()) {
                const QString name = fragment.fragment().charFormat().toImageFormat().name();
                names << name;
                // The image is fetched from the document's own resources by the name in the text,
                // so it must have been stored there.
                const QImage image = Document().resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
                colours << image.pixelColor(image.width() / 2, image.height() / 2);
                EXPECT_FALSE(ReportPictureJpeg(Document(), name).isEmpty());
            }
        }
    }
    ASSERT_EQ(names.size(), 2);
    // A document keeps one resource per name. With equal names the second picture would replace
    // the first and both places would show the same colour.
    EXPECT_NE(names[0], names[1]);
    // A threshold instead of the exact colour, which scaling and lossy coding can shift a little.
    EXPECT_GT(colours[0].red(), 200);
    EXPECT_GT(colours[1].blue(), 200);
}

// Every picture of a detail report is printed upright, as its orientation tag says, decoded at
// the size it is printed at: also a phone photo of 108 megapixels, beyond Qt's allocation limit.
TEST_F(ReportTest, PhotosArePrintedUprightAtTheirPrintedSize)
{
    TObiektSK *object = AddObject(QStringLiteral("Zdjęcia z telefonu"));
    const QString huge = PhotoGenerator::CachedPhoto(
        QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"), QSize(12000, 9000));
    // An empty path means that no photo could be provided, and the rest of the test would have
    // nothing to measure.
    ASSERT_FALSE(huge.isEmpty());
    object->Pictures.push_back(TPlikM{huge, QStringLiteral("duże"), QStringLiteral("1")});
    // Both tags turn the picture by a quarter, in opposite directions, so width and height change
    // places between the stored and the upright picture.
    for (int orientation : {6, 8}) {
        const QString name = QStringLiteral("portret%1.jpg").arg(orientation);
        // The size given is the upright one: 300 by 400 is expected to print as 150 by 200. With
        // the tag ignored, the picture would come out wider than high.
        ASSERT_TRUE(PhotoGenerator::WritePhoto(gMultimediaFolder + name, QSize(300, 400), orientation));
        object->Pictures.push_back(TPlikM{QStringLiteral("#") + name, name, QStringLiteral("1")});
    }
    RaportStatystyka request = Request({Kraj});
    // In this layout the first picture goes into the column beside the attributes; the list then
    // takes the remaining two.
    request.MainPictureLayout = 1;
    request.ListPictures = true;
    Build(request, {100001});

    QList<QImage> printed;
    // Walking the blocks also visits those inside table cells, where the pictures stand, and
    // yields them in document order.
    for (QTextBlock block = Document().begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat())
                printed << Document()
                               .resource(QTextDocument::ImageResource,
                                         QUrl(fragment.fragment().charFormat().toImageFormat().name()))
                               .value<QImage>();
    // The column gives the huge photo 145 pixels of width, and 145 * 9000 / 12000 = 108.75 is cut
    // to 108.
    ASSERT_EQ(printed.size(), 3);
    // the main picture in its column, the others in the list beneath
    EXPECT_EQ(printed[0].size(), QSize(145, 108));
    EXPECT_EQ(printed[1].size(), QSize(150, 200));
    EXPECT_EQ(printed[2].size(), QSize(150, 200));
    // The sizes alone cannot tell a quarter turn to the left from one to the right, so the
    // contents are checked as well.
    for (const QImage &picture : printed)
        EXPECT_TRUE(PhotoGenerator::LooksUpright(picture));
}
