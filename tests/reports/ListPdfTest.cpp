// The PDF list and the picture-to-PDF, read back with poppler's tools.
#include "ReportFixture.h"

#include "bench/support/PhotoGenerator.h"
#include "platform/Prompt.h"
#include "reports/ListaPdf.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "widgets/PictureReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Coordinates are in points from the top left corner of the page, so YMin is the top edge of the
// word and a larger Y lies lower.
struct Word {
    QString Text;
    double XMin = 0, YMin = 0, XMax = 0, YMax = 0;
};

// The words of a page with their boxes (pdftotext -bbox).
QList<Word> PdfWords(const QString &pdf, int page)
{
    // The same number as first and last page limits the output to that page; "-" sends it to
    // standard output, which Run returns.
    const QString html = ReportFiles::Run(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                           QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression pattern(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but the first field. It is taken as it stands in the HTML,
        // so an escaped character such as &amp; stays escaped.
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

// The pages of a PDF as pictures (pdftoppm, 36 dots an inch), in order, drawn into the folder.
QList<QImage> PdfPictures(const QString &pdf, const QString &folder)
{
    // At 36 dots an inch a point is half a pixel, so a page of 595 x 842 points becomes a picture
    // of about 298 x 421.
    ReportFiles::Run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"), pdf,
                                                  folder + QStringLiteral("/strona")});
    QList<QImage> pages;
    // pdftoppm pads page numbers with zeros to one width, so the order of names is the order of
    // pages. Every matching picture in the folder is read, so each call needs a folder without
    // pictures from an earlier one.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("strona*.png")}, QDir::Files, QDir::Name))
        pages << QImage(folder + QLatin1Char('/') + name);
    return pages;
}

// The size in pixels of the first picture the PDF holds, as pdfimages lists it; invalid when it
// holds none.
QSize FirstImageSize(const QString &pdf)
{
    const QStringList images =
        ReportFiles::Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    const QStringList fields = images.value(2).simplified().split(QLatin1Char(' '));
    return fields.size() >= 5 ? QSize(fields[3].toInt(), fields[4].toInt()) : QSize();
}

// The page size in points as pdfinfo reads it.
QSizeF ExactPageSize(const QString &pdf)
{
    const QString info = ReportFiles::Run(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
    const auto m = size.match(info);
    // Decimals are kept, which a page grown to fit its columns needs. Output without a page size
    // gives an invalid size.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

} // namespace

// Tests describe a list with ListRequest, print it with Write and read the file back with the
// helpers above. Write returns the path worked out from the title, so two lists of the same title
// in one test go to the same file.
class ListPdfTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // With no catalogue title the pages carry no top line; a test that wants one sets the
        // title itself.
        gCatalogue->Title = QString();
    }

    // "LP" and the given attribute columns.
    static RaportStatystyka ListRequest(const QString &title, const std::vector<std::pair<int, int>> &columns)
    {
        RaportStatystyka request;
        request.Title = title;
        request.AddItem(QStringLiteral("LP"), -1, 40);
        // Each pair is an attribute's id and its column width in points. The number column adds
        // 40, which the expected page sizes and positions count in.
        for (const auto &[id, width] : columns) {
            // An id the catalogue doesn't know gives null here and the caption "Brak".
            const TOpisAtr *attribute = gCatalogue->FindAttr(QStringLiteral("MON"), id);
            request.AddItem(attribute ? attribute->DisplayName() : QStringLiteral("Brak"), id, width);
        }
        return request;
    }

    QString Write(const RaportStatystyka &request, const std::vector<std::vector<int>> &groupIds,
                  const QStringList &groupTexts = {}, bool grouped = false, bool portrait = true)
    {
        // The groups hold plain pointers to these rows, so the rows must outlive the call that
        // prints them. Held by unique_ptr, each row keeps its address while the vector grows.
        std::vector<std::unique_ptr<TObStat>> rows;
        TReportGroupList groups;
        for (size_t g = 0; g < groupIds.size(); ++g) {
            rows.push_back(std::make_unique<TObStat>());
            for (int id : groupIds[g])
                rows.back()->AddID(id);
            // value() gives an empty text for a group without one, so groupTexts may be shorter
            // than groupIds.
            groups.push_back({groupTexts.value(int(g)), rows.back().get()});
        }
        // An EXPECT, because gtest's ASSERT macros can't be used in a function that returns a
        // value. After a failure the path is still returned, though the file may not be there.
        EXPECT_TRUE(Builder().ListReportToPdf(request, groups, grouped, portrait));
        return gReportsFolder + SanitizeFileName(request.Title) + QStringLiteral(".pdf");
    }

    std::vector<int> AddObjects(int count, const QString &prefix)
    {
        std::vector<int> ids;
        // Names are numbered from 1 and the ids come back in the order the objects were added.
        for (int n = 1; n <= count; ++n)
            ids.push_back(AddObject(prefix + QString::number(n))->ID);
        return ids;
    }

    // Records the files the program asks to open; a test can compare the list with the PDF it
    // wrote.
    RecordingShell Shell;
};

TEST_F(ListPdfTest, PageSizeFollowsTheColumns)
{
    REQUIRE_TOOL("pdfinfo");
    const std::vector<int> ids = AddObjects(2, QStringLiteral("Moneta "));
    struct Case {
        std::vector<std::pair<int, int>> Columns;
        bool Portrait;
        QSizeF Size;
    };
    // The page is as wide as the columns and two margins of 56 points, but no narrower than A4.
    // The first list needs 40 + 300 + 112 = 452 points and stays at 595. The second needs 40 + 760
    // + 112 = 912, and its height grows in proportion: 912 * 842 / 595 = 1290.6.
    const Case cases[] = {
        {{{1, 100}, {Kraj, 100}, {Uwagi, 100}}, true, QSizeF(595, 842)},
        {{{1, 300}, {Kraj, 300}, {Uwagi, 160}}, true, QSizeF(912, 1290.6)},
        {{{1, 100}, {Kraj, 100}, {Uwagi, 100}}, false, QSizeF(842, 595)},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString pdf = Write(ListRequest(QStringLiteral("Rozmiar %1").arg(++n), c.Columns), {ids}, {}, false,
                                  c.Portrait);
        const QSizeF size = ExactPageSize(pdf);
        // The tolerance takes up the rounding of the numbers pdfinfo prints.
        EXPECT_NEAR(size.width(), c.Size.width(), 0.02) << n;
        EXPECT_NEAR(size.height(), c.Size.height(), 0.02) << n;
        EXPECT_EQ(ReportFiles::PdfPages(pdf), 1) << n;
    }
    EXPECT_EQ(ListPdf::ListPageSize(800, true).Height, 912.0 * 842 / 595);
}

TEST_F(ListPdfTest, ManyObjectsRunOverPagesWithHeaderAndFooterOnEach)
{
    REQUIRE_TOOL("pdftotext");
    gCatalogue->Title = QStringLiteral("Kolekcja Jana");
    const std::vector<int> ids = AddObjects(60, QStringLiteral("Moneta nr "));
    // Two lines of notes make each row taller, so that 60 objects can't fit on one page.
    for (int id : ids)
        gCatalogue->Objects->FindByID(id)->SetValue(Uwagi, QStringLiteral("awers\nrewers"), true, 0);
    const QString pdf = Write(ListRequest(QStringLiteral("Lista obiektów: Monety"), {{1, 200}, {Kraj, 100}, {Uwagi, 100}}), {ids});
    // The colon of the title can't stand in a file name on every system and becomes an underscore.
    EXPECT_TRUE(QFileInfo(pdf).fileName() == QStringLiteral("Lista obiektów_ Monety.pdf"));
    const int pages = ReportFiles::PdfPages(pdf);
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = ReportFiles::PdfText(pdf, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Nazwa"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Kraj"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("-- Strona %1 z %2 --").arg(page).arg(pages))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("Wydruk z programu Kolekcja Jana | https://www.trovanta.example/")))
            << page;
    }
    const QString all = ReportFiles::PdfText(pdf);
    // The space after the 1 matters: without it "Moneta nr 10" would match as well.
    EXPECT_TRUE(all.contains(QStringLiteral("Moneta nr 1 ")));
    EXPECT_TRUE(all.contains(QStringLiteral("Moneta nr 60")));
    // the catalogue's title at the top right of the page
    const QList<Word> words = PdfWords(pdf, 2);
    bool titleFound = false;
    for (const Word &word : words) {
        // The footer holds the word "Jana" too; the limit of 40 points from the top picks out the
        // one in the top line. Its right end must meet the right margin, at 595 - 56 = 539.
        if (word.Text == QStringLiteral("Jana") && word.YMax < 40) {
            titleFound = true;
            EXPECT_NEAR(word.XMax, 595 - 56, 1.5);
        }
    }
    EXPECT_TRUE(titleFound);
}

TEST_F(ListPdfTest, NoCatalogueTitleNoTopLine)
{
    REQUIRE_TOOL("pdftotext");
    const std::vector<int> ids = AddObjects(1, QStringLiteral("Moneta "));
    const QString pdf = Write(ListRequest(QStringLiteral("Bez tytułu"), {{1, 100}}), {ids});
    // The list's own title and all other words start lower than 30 points, where the catalogue's
    // title would otherwise stand.
    for (const Word &word : PdfWords(pdf, 1))
        EXPECT_GT(word.YMin, 30) << word.Text.toStdString();
}

TEST_F(ListPdfTest, GroupsNumberFromOneAndNameTheEmptyGroup)
{
    REQUIRE_TOOL("pdftotext");
    const std::vector<int> a = AddObjects(2, QStringLiteral("Pierwsza "));
    const std::vector<int> b = AddObjects(3, QStringLiteral("Druga "));
    // The first group has an empty text, which prints as "?"; the list is written as grouped, so
    // both headings appear.
    const QString grouped = Write(ListRequest(QStringLiteral("Grupy"), {{1, 150}}), {a, b},
                                  {QString(), QStringLiteral("Polska")}, true);
    const QStringList lines = ReportFiles::PdfText(grouped).split(QLatin1Char('\n'));
    QStringList numbered;
    for (const QString &line : lines) {
        // The columns are set apart by runs of spaces; simplified() makes each run one space, so a
        // row reads like "2 Druga 2".
        const QString simple = line.simplified();
        if (simple == QStringLiteral("?") || simple == QStringLiteral("Polska"))
            numbered << simple;
        // The first number is the one in the "LP" column and is captured; the last belongs to the
        // object's name. Headings and row numbers go into one list, so the comparison below checks
        // that each group's numbering starts again at 1.
        static const QRegularExpression row(QStringLiteral("^(\\d+) (Pierwsza|Druga) \\d+$"));
        const auto m = row.match(simple);
        if (m.hasMatch())
            numbered << m.captured(1);
    }
    EXPECT_EQ(numbered, (QStringList{"?", "1", "2", "Polska", "1", "2", "3"}));

    // A list that isn't grouped prints no heading, although its one group has an empty text as
    // well.
    const QString plain = Write(ListRequest(QStringLiteral("Bez grup"), {{1, 150}}), {a});
    EXPECT_FALSE(ReportFiles::PdfText(plain).contains(QLatin1Char('?')));
}

TEST_F(ListPdfTest, LineFeedsAndRightAlignedWrapping)
{
    REQUIRE_TOOL("pdftotext");
    TObiektSK *object = AddObject(QStringLiteral("Moneta"));
    object->SetValue(Kraj, QStringLiteral("alfa\nbeta"), true, 0);
    // The alignment belongs to the attribute in the catalogue, so it has to be changed before the
    // list is written.
    gCatalogue->FindAttr(QStringLiteral("MON"), Uwagi)->Align = QStringLiteral("R");
    object->SetValue(Uwagi, QStringLiteral("raz dwa trzy cztery pięć sześć siedem osiem dziewięć"), true, 0);
    const QString pdf = Write(ListRequest(QStringLiteral("Zawijanie"), {{Kraj, 100}, {Uwagi, 100}}), {{object->ID}});
    const QList<Word> words = PdfWords(pdf, 1);
    double alfaY = -1, betaY = -1;
    QMap<double, double> lineEnds; // line top -> rightmost word end of the Uwagi column
    // The left margin, the number column and both attribute columns end at 56 + 40 + 100 + 100 =
    // 296 points; the text stops short of that by half of ListPdf::k.
    const double columnRight = 56 + 40 + 100 + 100 - 0.5 * ListPdf::k;
    for (const Word &word : words) {
        if (word.Text == QStringLiteral("alfa"))
            alfaY = word.YMin;
        if (word.Text == QStringLiteral("beta"))
            betaY = word.YMin;
        // Words right of 56 + 140 = 196 points are in the Uwagi column. The limits on Y leave out
        // the title above the table and the footer below it.
        if (word.XMin > 56 + 140 && word.YMin > 60 && word.YMax < 700)
            lineEnds[std::round(word.YMin)] = std::max(lineEnds.value(std::round(word.YMin)), word.XMax);
    }
    EXPECT_GT(betaY, alfaY + 5);
    ASSERT_GE(lineEnds.size(), 3); // the header row, and the value wrapped at least twice
    lineEnds.remove(lineEnds.firstKey()); // the caption "Uwagi" is centred
    for (double end : lineEnds)
        EXPECT_NEAR(end, columnRight, 1.0);
}

TEST_F(ListPdfTest, CjkTextUsesACjkFont)
{
    REQUIRE_TOOL("pdffonts");
    TObiektSK *object = AddObject(QStringLiteral("硬币 一元"));
    const QString pdf = Write(ListRequest(QStringLiteral("CJK"), {{1, 150}}), {{object->ID}});
    EXPECT_TRUE(ReportFiles::PdfText(pdf).contains(QStringLiteral("硬币")));
    // Which font stands in for the Chinese characters depends on the machine, so part of the name
    // of a known CJK font is enough. The text check above shows that the characters can also be
    // read back.
    const QString fonts = ReportFiles::Run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("WenQuanYi"), Qt::CaseInsensitive)
                || fonts.contains(QStringLiteral("CJK"), Qt::CaseInsensitive)
                || fonts.contains(QStringLiteral("Hei"), Qt::CaseInsensitive))
        << fonts.toStdString();
}

TEST_F(ListPdfTest, ARowTallerThanAPageEndsAndTheNextStartsANewPage)
{
    REQUIRE_TOOL("pdftotext");
    TObiektSK *memo = AddObject(QStringLiteral("Długa"));
    QStringList lines;
    // Three hundred lines are more than a page of 842 points can hold, so the row can't fit whole
    // wherever it starts.
    for (int n = 1; n <= 300; ++n)
        lines << QStringLiteral("wiersz %1").arg(n);
    memo->SetValue(Uwagi, lines.join(QLatin1Char('\n')), true, 0);
    TObiektSK *next = AddObject(QStringLiteral("Następna"));
    const QString pdf = Write(ListRequest(QStringLiteral("Długi opis"), {{1, 100}, {Uwagi, 150}}),
                              {{memo->ID, next->ID}});
    const int pages = ReportFiles::PdfPages(pdf);
    ASSERT_GE(pages, 2);
    // The next object is on the last page and not on the one before, so it was neither lost nor
    // printed twice over the page break.
    EXPECT_TRUE(ReportFiles::PdfText(pdf, pages).contains(QStringLiteral("Następna")));
    EXPECT_FALSE(ReportFiles::PdfText(pdf, pages - 1).contains(QStringLiteral("Następna")));
}

// A tall first row: one that a page under its headers can hold moves there whole, leaving the
// title's page; one that no page can hold is cut where it stands, under the title, rather than
// leave a page of headers alone. Never both moved and cut.
TEST_F(ListPdfTest, AFirstRowIsCutOnlyWhereNoPageCouldHoldIt)
{
    REQUIRE_TOOL("pdftotext");
    TObiektSK *memo = AddObject(QStringLiteral("Długa"));
    bool moved = false;
    bool cut = false;
    // The row grows by one line at a time through the height at which moving it stops helping, so
    // both outcomes come up without the test knowing the exact limit.
    for (int count = 65; count <= 90; ++count) {
        SCOPED_TRACE(count);
        QStringList lines;
        // Each line is a single word with its number inside, such as "w65x", so the first and the
        // last line can be found by comparing whole words.
        for (int n = 1; n <= count; ++n)
            lines << QStringLiteral("w%1x").arg(n);
        memo->SetValue(Uwagi, lines.join(QLatin1Char('\n')), true, 0);
        const QString pdf = Write(ListRequest(QStringLiteral("Wysoki wiersz"), {{1, 100}, {Uwagi, 150}}), {{memo->ID}});
        const int pages = ReportFiles::PdfPages(pdf);
        // a cut line may still be in the file, below the bottom margin, where no one sees it
        const double bottom = ExactPageSize(pdf).height() - ListPdf::M;
        bool whole = false;
        bool onFirstPage = false;
        for (int page = 1; page <= pages; ++page) {
            for (const Word &word : PdfWords(pdf, page)) {
                // The row is whole when its last line ends above the bottom margin on some page.
                // Where its first line stands tells whether it stayed under the title.
                whole = whole || (word.Text == QStringLiteral("w%1x").arg(count) && word.YMax <= bottom);
                onFirstPage = onFirstPage || (page == 1 && word.Text == QStringLiteral("w1x"));
            }
        }
        // A row that left the first page must be whole. One that stayed leaves a single page; one
        // that moved makes two, the title's page and its own.
        EXPECT_TRUE(whole || onFirstPage);
        EXPECT_EQ(pages, onFirstPage ? 1 : 2);
        moved = moved || !onFirstPage;
        cut = cut || !whole;
    }
    // the lines counted run from a row the first page holds past one no page holds
    EXPECT_TRUE(moved);
    EXPECT_TRUE(cut);
}

// A value of megabytes prints what its cell shows of it, as its beginning prints: words fill the
// first page under its title, cut at the bottom margin, with no page of headers alone before
// them; one long word runs on to the page's edge.
TEST_F(ListPdfTest, AHugeValuePrintsWhatItsCellShows)
{
    REQUIRE_TOOL("pdftoppm");
    QString words;
    // Counted in characters, not bytes: over ten million, and twice that in bytes in a QString.
    while (words.size() < 10 * 1024 * 1024)
        words += QStringLiteral("złota moneta z żubrem ");
    const QString word(10 * 1024 * 1024, QLatin1Char('x'));
    TObiektSK *first = AddObject(QStringLiteral("Pierwsza"));
    TObiektSK *next = AddObject(QStringLiteral("Następna"));
    const struct {
        const char *what;
        const QString &value;
        // With words, the first row takes up page 1 and the next object goes to page 2. The single
        // long word leaves room, so both objects share one page.
        int pages;
    } cases[] = {{"words", words, 2}, {"one word", word, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString pdf;
        // Sets the value, prints the list and returns its pages as pictures. Both calls in a case
        // use the same title, so the second PDF replaces the first.
        const auto print = [&](const QString &value, const QString &folder) {
            first->SetValue(Uwagi, value, true, 0);
            pdf = Write(ListRequest(QStringLiteral("Długa wartość"), {{1, 100}, {Uwagi, 150}}), {{first->ID, next->ID}});
            return PdfPictures(pdf, folder);
        };
        // Each print gets its own folder, as PdfPictures would otherwise also pick up the pages of
        // the other one.
        QTemporaryDir whole;
        QTemporaryDir beginning;
        const QList<QImage> huge = print(c.value, whole.path());
        // These read the PDF of the whole value, so they must come before the second print, which
        // overwrites it.
        EXPECT_TRUE(ReportFiles::PdfText(pdf, 1).contains(QStringLiteral("Pierwsza")));
        EXPECT_TRUE(ReportFiles::PdfText(pdf, c.pages).contains(QStringLiteral("Następna")));
        // The first 6000 characters are more than the cell shows, so the pages must match the
        // whole value's pages pixel for pixel.
        const QList<QImage> start = print(c.value.left(6000), beginning.path());
        // The counts are asserted first because the loop below indexes both lists.
        ASSERT_EQ(huge.size(), c.pages);
        ASSERT_EQ(start.size(), c.pages);
        for (int page = 0; page < c.pages; ++page)
            EXPECT_TRUE(huge[page] == start[page]) << "page " << page + 1;
    }
}

TEST_F(ListPdfTest, EmptyTitleAndUnwritableFolder)
{
    REQUIRE_TOOL("pdfinfo");
    const std::vector<int> ids = AddObjects(1, QStringLiteral("Moneta "));
    const QString pdf = Write(ListRequest(QString(), {{1, 100}}), {ids});
    // An empty title leaves just the extension as the file's name.
    EXPECT_EQ(QFileInfo(pdf).fileName(), QStringLiteral(".pdf"));
    EXPECT_EQ(ReportFiles::PdfPages(pdf), 1);
    EXPECT_EQ(Shell.opened(), QStringList{pdf});

    // The PDF written above is taken off the record, so the empty list expected below speaks for
    // the failed one alone.
    Shell.clear();
    ScriptedPrompt prompt;
    // This folder is not created. The name ends with a slash because paths are made by joining it
    // directly with the file name.
    gReportsFolder = Folder() + QStringLiteral("brak/");
    RaportStatystyka request = ListRequest(QStringLiteral("Nigdzie"), {{1, 100}});
    TObStat row;
    row.AddID(ids[0]);
    // The builder is called directly here, since Write expects success.
    EXPECT_FALSE(Builder().ListReportToPdf(request, {{QString(), &row}}, false, true));
    EXPECT_FALSE(QFileInfo::exists(gReportsFolder + QStringLiteral("Nigdzie.pdf")));
    EXPECT_TRUE(Shell.opened().isEmpty());
    // Asserted before the first message is read: one failure gives one message, which names the
    // target file both in its own sentence and in the cause.
    ASSERT_EQ(prompt.shown().size(), 1);
    const QString target = gReportsFolder + QStringLiteral("Nigdzie.pdf");
    EXPECT_EQ(prompt.shown()[0].text, QStringLiteral("Nie udało się zapisać pliku [") + target
                                          + QStringLiteral("].\n\nNie można zapisać pliku [") + target
                                          + QStringLiteral("]: Folder nie istnieje"));
}

TEST_F(ListPdfTest, PictureToPdf)
{
    REQUIRE_TOOL("pdfimages");
    struct Case {
        int Width, Height;
        QString Size;
    };
    // A picture wider than high gets a landscape page, a higher one a portrait page, and a square
    // one counts as landscape.
    const Case cases[] = {{800, 600, QStringLiteral("842 x 595")},
                          {600, 800, QStringLiteral("595 x 842")},
                          {500, 500, QStringLiteral("842 x 595")}};
    for (const Case &c : cases) {
        const QString picture = PictureFiles::write(Folder() + QStringLiteral("skan.png"), c.Width, c.Height, Qt::red);
        const QString pdf = Folder() + QStringLiteral("skan.pdf");
        ASSERT_TRUE(ImageFileToPdf(picture, pdf, 0, c.Width, c.Height));
        EXPECT_EQ(ReportFiles::PdfPages(pdf), 1);
        EXPECT_EQ(ReportFiles::PdfPageSize(pdf), c.Size);
        // The picture is embedded with its own pixel count; fitting it to the page doesn't
        // resample it.
        EXPECT_EQ(FirstImageSize(pdf), QSize(c.Width, c.Height));
    }
    // Unlike a list, a converted picture is not opened once it is written.
    EXPECT_TRUE(Shell.opened().isEmpty());

    const QString broken = Folder() + QStringLiteral("zepsuty.png");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text under a picture's name: the conversion must fail and leave no PDF behind.
    file.write("nie obraz");
    file.close();
    EXPECT_FALSE(ImageFileToPdf(broken, Folder() + QStringLiteral("a.pdf"), 0, 10, 10));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("a.pdf")));
    const QString picture = PictureFiles::write(Folder() + QStringLiteral("dobry.png"), 20, 10, Qt::blue);
    // Now the picture is good and the target's folder is missing; the result must be the same.
    EXPECT_FALSE(ImageFileToPdf(picture, Folder() + QStringLiteral("brak/a.pdf"), 0, 20, 10));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("brak/a.pdf")));
}

// The rules of a list whose cells wrap onto several lines, at 300 dpi: no rule pixel lies on a
// glyph. The rules are found as the long dark runs that a render without vector graphics lacks;
// under each, that render must be blank (descenders, ogonki and accents stay clear of them).
TEST_F(ListPdfTest, RulesCrossNoGlyph)
{
    REQUIRE_TOOL("gs");
    std::vector<int> ids;
    // The texts are full of ogonki, accents and descenders, the parts of letters that reach
    // nearest to the rules above and below a line.
    const char *values[] = {"Zażółć gęślą jaźń, pęk ąę ogonków — głąb", "Gąszcz pojęć, jęczmień, gęś i ślęczący żyjący",
                            "Ćma, źdźbło, ŻÓŁW, Łęg; grypa pyjp gjqy"};
    for (int k = 0; k < 12; ++k) {
        TObiektSK *object = AddObject(QString::fromUtf8(values[k % 3]) + QStringLiteral(" %1").arg(k));
        object->SetValue(Kraj, QStringLiteral("Polska gęś"), true, 0);
        // Shifted by one, so that the name and the notes in a row are different texts and wrap
        // differently.
        object->SetValue(Uwagi, QString::fromUtf8(values[(k + 1) % 3]), true, 0);
        ids.push_back(object->ID);
    }
    const QString pdf = Write(ListRequest(QStringLiteral("Reguły"), {{1, 90}, {Kraj, 70}, {Uwagi, 110}}), {ids});
    // Draws page 1 in grey at 300 dpi and succeeds when Ghostscript ends within a minute with exit
    // code 0. Without vectors, -dFILTERVECTOR drops the drawn rules and keeps the text.
    auto render = [&](const QString &png, bool vectors) {
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                              QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r300"), QStringLiteral("-dFirstPage=1"),
                              QStringLiteral("-dLastPage=1"), QStringLiteral("-sOutputFile=") + png};
        if (!vectors)
            arguments << QStringLiteral("-dFILTERVECTOR");
        arguments << pdf;
        QProcess gs;
        gs.start(QStringLiteral("gs"), arguments);
        return gs.waitForFinished(60000) && gs.exitCode() == 0;
    };
    const QString with = Folder() + QStringLiteral("z_regulami.png");
    const QString without = Folder() + QStringLiteral("bez_regul.png");
    ASSERT_TRUE(render(with, true));
    ASSERT_TRUE(render(without, false));
    const QImage ruled(with);
    const QImage plain(without);
    // The pictures are compared pixel by pixel at the same coordinates, so their sizes must agree.
    ASSERT_EQ(ruled.size(), plain.size());
    // Grey runs from 0 for black to 255 for white, so a higher level also counts paler pixels as
    // dark.
    auto dark = [](const QImage &image, int x, int y, int level) { return qGray(image.pixel(x, y)) < level; };
    // the rows of horizontal rules: long runs dark in the ruled render only
    int ruleRows = 0;
    int crossings = 0;
    for (int y = 0; y < ruled.height(); ++y) {
        int count = 0, from = ruled.width(), to = -1;
        for (int x = 0; x < ruled.width(); ++x) {
            // A rule pixel is clearly dark with the rules and nearly white without them. A pixel
            // that a letter covers is dark in both and isn't counted, but it still lies between
            // from and to.
            if (dark(ruled, x, y, 160) && !dark(plain, x, y, 250)) {
                ++count;
                from = std::min(from, x);
                to = std::max(to, x);
            }
        }
        // The columns are 40 + 90 + 70 + 110 = 310 points wide, about 1290 pixels at 300 dpi, so a
        // rule stays above 600 even if letters hide part of it.
        if (count < 600) // a table row is over 1000 pixels wide; a letter's stroke far less
            continue;
        ++ruleRows;
        // Goes over the whole span of the rule, including the pixels left out of the count above,
        // as those are where a letter would touch it.
        for (int x = from; x <= to; ++x)
            if (dark(plain, x, y, 200))
                ++crossings;
    }
    EXPECT_GE(ruleRows, 12); // the header's and a row's each, a pixel or more thick
    EXPECT_EQ(crossings, 0);
}

// A photo becomes a one-page PDF upright, as its orientation tag says, and decoded at most at the
// size the page prints at (300 dpi), also one beyond Qt's allocation limit.
TEST_F(ListPdfTest, PhotoToPdfUprightAtThePrintedSize)
{
    REQUIRE_TOOL("pdfimages");
    REQUIRE_TOOL("pdftoppm");
    struct Case {
        QString Photo;
        QString Size;
        QSize Embedded;
    };
    const QString six = Folder() + QStringLiteral("portret6.jpg");
    const QString eight = Folder() + QStringLiteral("portret8.jpg");
    // The last argument is the orientation tag: 6 and 8 are the two quarter turns. Both photos
    // must come out upright, 300 pixels wide and 400 high.
    ASSERT_TRUE(PhotoGenerator::WritePhoto(six, QSize(300, 400), 6));
    ASSERT_TRUE(PhotoGenerator::WritePhoto(eight, QSize(300, 400), 8));
    // At four bytes a pixel this photo would take 432 MB decoded in full.
    const QString huge = PhotoGenerator::CachedPhoto(
        QStringLiteral(TROVANTA_BINARY_DIR "/test-photos/huge-12000x9000.jpg"), QSize(12000, 9000));
    ASSERT_FALSE(huge.isEmpty());
    // The small photos are below the printed size and keep their pixels. The huge one is limited
    // by the page's height: 595 points at 300 dpi are about 2480 pixels, and the 4:3 shape makes
    // the width 3306.
    const Case cases[] = {{six, QStringLiteral("595 x 842"), {300, 400}},
                          {eight, QStringLiteral("595 x 842"), {300, 400}},
                          {huge, QStringLiteral("842 x 595"), {3306, 2480}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Photo.toStdString());
        const QString pdf = Folder() + QStringLiteral("zdjecie.pdf");
        // the size the caller knows is not known here: the picture's own, upright, decides
        ASSERT_TRUE(ImageFileToPdf(c.Photo, pdf, 0, 0, 0));
        EXPECT_EQ(ReportFiles::PdfPageSize(pdf), c.Size);
        EXPECT_EQ(FirstImageSize(pdf), c.Embedded);
        QTemporaryDir pages;
        const QList<QImage> shown = PdfPictures(pdf, pages.path());
        ASSERT_EQ(shown.size(), 1);
        // the picture fills the page from its top left corner, as wide as the page
        const QSize drawn = FitPictureSize(c.Embedded.scaled(shown[0].size(), Qt::KeepAspectRatio), shown[0].size());
        // The part of the page beside or below the picture is cut off first, so that the blank
        // paper doesn't count in the check.
        EXPECT_TRUE(PhotoGenerator::LooksUpright(shown[0].copy(QRect(QPoint(0, 0), drawn))));
        // Each case writes to the same path; removing the file keeps a later case from reading
        // this one's PDF.
        QFile::remove(pdf);
    }
}
