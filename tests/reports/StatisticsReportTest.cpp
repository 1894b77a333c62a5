// The statistics and list reports read back from the builder's tables.
#include "ReportFixture.h"

#include "core/ShownText.h"

#include "reports/RtfWriter.h"
#include "support/RecordingShell.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QFontMetricsF>
#include <QRegularExpression>

namespace {

QStringList Row(const TRuledTable *table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->ColumnCount(); ++column)
        cells << ReportTest::CellTextOf(table, row, column);
    return cells;
}

} // namespace

class StatisticsReportTest : public ReportTest {
protected:
    // A request with the statistics columns LP, Nazwa and then the given kinds.
    static RaportStatystyka StatRequest(const std::vector<std::pair<QString, int>> &columns)
    {
        RaportStatystyka request;
        request.Title = QStringLiteral("Zestawienie");
        request.AddStatColumn(QStringLiteral("LP"), -1);
        request.AddStatColumn(QStringLiteral("Nazwa"), 1);
        for (const auto &[caption, kind] : columns)
            request.AddStatColumn(caption, kind);
        return request;
    }

    const TRuledTable *StatisticsTable()
    {
        const auto tables = RuledTables(QStringLiteral("statystyka"));
        return tables.size() == 1 ? tables[0] : nullptr;
    }
};

TEST_F(StatisticsReportTest, HeaderWidthsFollowTheColumnKinds)
{
    struct Case {
        std::vector<int> kinds;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {{-1, 1, 2, 3, 31, 4, 5}, {20, 310, 42, 42, 68, 68, 50}},
        // eight prices leave less than 100 for the name, which still gets 100
        {{-1, 1, 21, 31, 41, 1003, 1004, 1005, 1006, 1007}, {20, 100, 68, 68, 68, 68, 68, 68, 68, 68}},
        {{-1, 1}, {20, 580}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(StatisticsHeaderWidths(c.kinds), c.widths);
        RaportStatystyka request;
        for (int kind : c.kinds)
            request.AddStatColumn(QStringLiteral("x"), kind); // captions narrower than any column
        Builder().BuildStatisticsReport(request, {});
        const TRuledTable *table = StatisticsTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->Widths, c.widths);
        for (int column = 0; column < table->ColumnCount(); ++column) {
            EXPECT_EQ(table->CellAlignment(0, column), Qt::AlignHCenter);
            EXPECT_TRUE(table->CellFont(0, column).bold());
            EXPECT_EQ(table->CellFont(0, column).pointSizeF(), 10);
        }
    }
}

TEST_F(StatisticsReportTest, AColumnGrowsToItsLongestWordOrAmountAndTheNameColumnGives)
{
    TObStat rich;
    rich.ObjectCount = 1;
    rich.PurchaseValueSum = 123456789.5;
    RaportStatystyka request = StatRequest({{QStringLiteral("Liczba egzemplarzy"), 3}, {QStringLiteral("Kupno"), 31}});
    Builder().BuildStatisticsReport(request, {{QStringLiteral("A"), &rich}});
    const TRuledTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    const std::vector<int> widths = table->Widths;
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[2], 42);  // "egzemplarzy" whole
    EXPECT_GT(widths[3], 68);  // "123 456 789,50" on one line
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], 600);
    // the row of the amount is one line high, as the header of one-word captions
    const qreal line = QFontMetricsF(table->CellFont(1, 3), ReportLayoutDevice()).height();
    EXPECT_NEAR(table->RowHeight(1), table->SpaceBefore(1) + line, 0.5);
}

TEST_F(StatisticsReportTest, CellsAndTotalRowByKind)
{
    TObStat sold;
    sold.ObjectCount = 2;
    sold.QuantitySum = 5;
    sold.PurchaseValueSum = 100;
    sold.CurrentValueSum = 30;
    sold.SaleValueSum = 120;
    sold.ProfitSum = 20;
    sold.AddToSum(1003, 1234567.891);
    TObStat unpriced;
    unpriced.ObjectCount = 1;
    unpriced.QuantitySum = 1;
    unpriced.CurrentValueSum = 7.5;
    RaportStatystyka request = StatRequest({{QStringLiteral("Liczba wpisów"), 2},
                                            {QStringLiteral("Liczba egzemplarzy"), 3},
                                            {QStringLiteral("[Wycena] Cena"), 21},
                                            {QStringLiteral("[Zakup] Cena"), 31},
                                            {QStringLiteral("[Sprzedaż] Cena"), 41},
                                            {QStringLiteral("Cena"), 1003},
                                            {QStringLiteral("Zysk"), 4},
                                            {QStringLiteral("Stopa zysku"), 5}});
    Builder().BuildStatisticsReport(request, {{QStringLiteral("Polska"), &sold}, {QStringLiteral("Niemcy"), &unpriced}});
    EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|Zestawienie"));
    const TRuledTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 4);
    EXPECT_EQ(Row(table, 0), (QStringList{"LP", "Nazwa", "Liczba wpisów", "Liczba egzemplarzy", "[Wycena] Cena",
                                          "[Zakup] Cena", "[Sprzedaż] Cena", "Cena", "Zysk", "Stopa zysku"}));
    EXPECT_EQ(Row(table, 1), (QStringList{"1", "Polska", "2", "5", "30,00", "100,00", "120,00", "1 234 567,89",
                                          "20,00", "50,00"}));
    // no purchase: no rate
    EXPECT_EQ(Row(table, 2), (QStringList{"2", "Niemcy", "1", "1", "7,50", "0,00", "0,00", "0,00", "0,00", "n/d"}));
    // the rate of the sums: (120 + 37,5 - 100) / 100
    EXPECT_EQ(Row(table, 3), (QStringList{"", "Razem  ", "3", "6", "37,50", "100,00", "120,00", "1 234 567,89",
                                          "20,00", "57,50"}));
    // figures right, group names left, the total row right with "Razem" in bold 11 points
    EXPECT_EQ(table->CellAlignment(1, 0), Qt::AlignRight);
    EXPECT_EQ(table->CellAlignment(1, 1), Qt::AlignLeft);
    EXPECT_EQ(table->CellAlignment(1, 4), Qt::AlignRight);
    EXPECT_EQ(table->CellAlignment(3, 1), Qt::AlignRight);
    EXPECT_TRUE(table->CellFont(3, 1).bold());
    EXPECT_FALSE(table->CellFont(3, 2).bold());
    EXPECT_EQ(table->CellFont(3, 1).pointSizeF(), 11 * table->FontScale);
    EXPECT_EQ(table->SpaceBefore(1), 4);
    // columns 0 and 1 of the total row draw no border, the others do
    EXPECT_TRUE(table->Borderless(3, 0));
    EXPECT_TRUE(table->Borderless(3, 1));
    EXPECT_FALSE(table->Borderless(3, 2));
    EXPECT_FALSE(table->Borderless(2, 1));
}

TEST_F(StatisticsReportTest, NoPurchaseGivesNdInTheRowAndTheTotal)
{
    TObStat row;
    row.ObjectCount = 1;
    row.SaleValueSum = 50;
    RaportStatystyka request = StatRequest({{QStringLiteral("Stopa zysku"), 5}});
    Builder().BuildStatisticsReport(request, {{QStringLiteral("A"), &row}});
    const TRuledTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellTextOf(table, 1, 2), QStringLiteral("n/d"));
    EXPECT_EQ(CellTextOf(table, 2, 2), QStringLiteral("n/d"));
}

TEST_F(StatisticsReportTest, AnEmptyGroupListGivesTheHeaderAndTheTotalRow)
{
    RaportStatystyka request = StatRequest({{QStringLiteral("Liczba wpisów"), 2},
                                            {QStringLiteral("Liczba egzemplarzy"), 3},
                                            {QStringLiteral("[Zakup] Cena"), 31},
                                            {QStringLiteral("Cena"), 1003},
                                            {QStringLiteral("Stopa zysku"), 5}});
    Builder().BuildStatisticsReport(request, {});
    const TRuledTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->RowCount(), 2);
    EXPECT_EQ(Row(table, 1), (QStringList{"", "Razem  ", "0", "0", "0,00", "0,00", "n/d"}));
}

TEST_F(StatisticsReportTest, MoneyFormat)
{
    const std::pair<double, const char *> cases[] = {
        {0, "0,00"},           {1234567.891, "1 234 567,89"}, {1000, "1 000,00"}, {-12.5, "-12,50"},
        {-0.001, "0,00"},      {999.999, "1 000,00"},         {-1234.5, "-1 234,50"}, {0.5, "0,50"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(StatisticsMoneyText(value), QString::fromUtf8(text)) << value;
}

TEST_F(StatisticsReportTest, ThePrinterStaysPortraitAfterAStatisticsReport)
{
    PrinterFile = Folder() + QStringLiteral("druk.pdf");
    Landscape = true;
    ASSERT_EQ(Builder().Printer().pageLayout().orientation(), QPageLayout::Landscape);
    Builder().BuildStatisticsReport(StatRequest({}), {});
    EXPECT_EQ(Builder().Printer().pageLayout().orientation(), QPageLayout::Portrait);
    // a detail report printed afterwards keeps it
    AddObject(QStringLiteral("Talar"));
    Build(Request({1}), {100001});
    EXPECT_EQ(Builder().Printer().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_LT(Builder().RVPrint1.PaperPx().width(), Builder().RVPrint1.PaperPx().height());
}

TEST_F(StatisticsReportTest, APageTurnedForWideTablesDoesNotCarryOverToTheNextReport)
{
    PrinterFile = Folder() + QStringLiteral("druk.pdf");
    gMarginL = gMarginR = gMarginT = gMarginB = 25;
    TObStat row;
    row.ObjectCount = 1234;
    row.CurrentValueSum = row.PurchaseValueSum = row.SaleValueSum = 123456789.5;
    for (int id : {1003, 1004, 1005})
        row.AddToSum(id, 987654321.25);
    Builder().BuildStatisticsReport(
        StatRequest({{QStringLiteral("Liczba wpisów"), 2}, {QStringLiteral("Liczba egzemplarzy"), 3},
                     {QStringLiteral("[Wycena] Cena"), 21}, {QStringLiteral("[Zakup] Cena"), 31},
                     {QStringLiteral("[Sprzedaż] Cena"), 41}, {QStringLiteral("Cena katalogowa"), 1003},
                     {QStringLiteral("Cena aukcyjna"), 1004}, {QStringLiteral("Cena sklepowa"), 1005},
                     {QStringLiteral("Zysk"), 4}, {QStringLiteral("Stopa zysku"), 5}}),
        {{QStringLiteral("Łódź"), &row}});
    ASSERT_EQ(Builder().Printer().pageLayout().orientation(), QPageLayout::Landscape);
    AddObject(QStringLiteral("Talar"));
    Build(Request({1}), {100001});
    EXPECT_EQ(Builder().Printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(StatisticsReportTest, ALongReportIsASlicePerPageWithEveryRowWhole)
{
    // 150 groups, every seventh with a name that wraps onto several lines
    std::vector<std::unique_ptr<TObStat>> rows;
    TReportGroupList groups;
    for (int g = 1; g <= 150; ++g) {
        rows.push_back(std::make_unique<TObStat>());
        rows.back()->ObjectCount = g;
        const QString name = g % 7 == 0 ? QStringLiteral("Grupa %1 o nazwie tak długiej, że zajmuje w kolumnie kilka "
                                                         "wierszy tekstu, jeden pod drugim")
                                                  .arg(g)
                                        : QStringLiteral("Grupa %1").arg(g);
        groups.push_back({name, rows.back().get()});
    }
    Builder().BuildStatisticsReport(StatRequest({{QStringLiteral("Liczba wpisów"), 2}}), groups);
    ASSERT_TRUE(Builder().RVPrint1.FormatPages());
    const int pages = Builder().RVPrint1.PageCount();
    const TRuledTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    ASSERT_GT(pages, 2);
    ASSERT_EQ(table->RowCount(), 152);
    EXPECT_EQ(CellTextOf(table, 151, 2), QString::number(150 * 151 / 2));

    // a slice a page: read in order the slices hold every row once and whole
    const QAbstractTextDocumentLayout *layout = Document().documentLayout();
    const qreal pageHeight = Document().pageSize().height();
    int next = 0;
    int slices = 0;
    for (QTextBlock block = Document().begin(); block.isValid(); block = block.next()) {
        if (block.begin().atEnd() || block.begin().fragment().charFormat().objectType() != kRuledSliceObject)
            continue;
        const TRuledSlice slice = RuledSliceOf(block.begin().fragment().charFormat());
        EXPECT_EQ(slice.FirstRow, next);
        EXPECT_EQ(slice.FirstOffset, 0);
        EXPECT_NEAR(slice.LastEnd, table->RowHeight(slice.LastRow), 1e-6);
        next = slice.LastRow + 1;
        const QRectF rect = layout->blockBoundingRect(block);
        EXPECT_EQ(int(rect.top() / pageHeight), slices) << slices;
        EXPECT_EQ(int((rect.bottom() - 0.01) / pageHeight), slices) << slices;
        ++slices;
    }
    EXPECT_EQ(next, 152);
    EXPECT_EQ(slices, pages);

    // the RTF reads one table: the rows follow each other without a paragraph between them
    const QByteArray rtf = RtfWriter::Write(Document(), &Builder().RVPrint1);
    EXPECT_EQ(rtf.count("\\row"), 152);
    const qsizetype firstRowEnd = rtf.indexOf("\\row");
    const qsizetype lastRowEnd = rtf.lastIndexOf("\\row");
    EXPECT_EQ(rtf.mid(firstRowEnd, lastRowEnd - firstRowEnd).count("\\par\n"), 0);
    // the total row's first two cells have no borders there either
    const QByteArray totalRow = rtf.mid(rtf.lastIndexOf("\\trowd"));
    EXPECT_EQ(totalRow.count("\\clbrdrt"), 1);
}

TEST_F(StatisticsReportTest, ARowTallerThanAPageIsCutBetweenItsLines)
{
    REQUIRE_TOOL("pdftotext");
    PrinterFile = Folder() + QStringLiteral("dluga.pdf");
    QStringList words;
    for (int k = 0; k < 900; ++k)
        words << QStringLiteral("słowo%1").arg(k);
    TObStat row;
    row.ObjectCount = 7;
    Builder().BuildStatisticsReport(StatRequest({{QStringLiteral("Liczba wpisów"), 2}}),
                                    {{words.join(QLatin1Char(' ')), &row}, {QStringLiteral("Krótka"), &row}});
    ASSERT_TRUE(Builder().RVPrint1.FormatPages());
    ASSERT_GE(Builder().RVPrint1.PageCount(), 2);
    QString error;
    ASSERT_TRUE(Builder().RVPrint1.Print(Builder().Printer(), 1, Builder().RVPrint1.PageCount(), QStringLiteral("x"), &error));
    // every word once, none cut at a page's edge
    const QString text = ReportFiles::PdfText(PrinterFile);
    for (int k = 0; k < 900; k += 37)
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bsłowo%1\\b").arg(k))), 1) << k;
    const double bottom = (297 - 20) * 72 / 25.4;
    for (const ReportFiles::Word &w : ReportFiles::PdfWords(PrinterFile))
        if (w.text.startsWith(QStringLiteral("słowo"))) {
            EXPECT_LE(w.yMax, bottom + 0.5) << w.text.toStdString();
        }
}

// ---------------------------------------------------------------------------------------------
// The list report

class ListReportTest : public ReportTest {
protected:
    QList<const TRuledTable *> ListTables() { return RuledTables(QStringLiteral("lista")); }

    // Headings are the paragraphs in style 9.
    QStringList Headings()
    {
        QStringList headings;
        for (const QString &line : Paragraphs())
            if (line.startsWith(QLatin1String("9|")))
                headings << line.mid(2);
        return headings;
    }
};

TEST_F(ListReportTest, NumbersRestartInEveryGroupUnderItsHeading)
{
    for (const char *name : {"A", "B", "C"})
        AddObject(QString::fromUtf8(name));
    TObStat first;
    first.AddID(100001);
    first.AddID(100002);
    TObStat second;
    second.AddID(100003);
    RaportStatystyka request = Request({1});
    request.Title = QStringLiteral("Lista");
    request.Items.insert(request.Items.begin(), StatystykaItem{QStringLiteral("LP"), -1, 30});
    Builder().BuildListReport(request, {{QString(), &first}, {QStringLiteral("Polska"), &second}});
    EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|Lista"));
    EXPECT_EQ(Headings(), (QStringList{"[?]", "Polska"}));
    const auto tables = ListTables();
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(Row(tables[0], 0), (QStringList{"LP", "Nazwa"}));
    EXPECT_EQ(Row(tables[0], 1), (QStringList{"1", "A"}));
    EXPECT_EQ(Row(tables[0], 2), (QStringList{"2", "B"}));
    EXPECT_EQ(Row(tables[1], 1), (QStringList{"1", "C"}));
    EXPECT_EQ(tables[0]->Widths, (std::vector<int>{30, 100}));
    EXPECT_EQ(tables[0]->CellAlignment(0, 0), Qt::AlignHCenter);
    EXPECT_EQ(tables[0]->CellAlignment(1, 0), Qt::AlignRight);
    EXPECT_TRUE(tables[0]->CellFont(0, 0).bold());
    EXPECT_EQ(tables[0]->CellFont(0, 0).pointSizeF(), 11);
}

TEST_F(ListReportTest, ASingleGroupWithoutTextHasNoHeading)
{
    AddObject(QStringLiteral("A"));
    TObStat all;
    all.AddID(100001);
    Builder().BuildListReport(Request({1}), {{QString(), &all}});
    EXPECT_TRUE(Headings().isEmpty());
    Builder().BuildListReport(Request({1}), {{QStringLiteral("Polska"), &all}});
    EXPECT_EQ(Headings(), QStringList{"Polska"});
}

TEST_F(ListReportTest, OnlyRightAlignedAttributesPrintRight)
{
    TObiektSK *object = AddObject(QStringLiteral("Talar\nkoronny "));
    object->SetValue(Kraj, QStringLiteral("  Polska "), true, 0);
    object->SetValue(Uwagi, QStringLiteral("x"), true, 0);
    object->SetValue(Cena, QStringLiteral("12"), true, 0);
    Module->FindAttr(Kraj)->Align = QStringLiteral("C");
    Module->FindAttr(Uwagi)->Align = QStringLiteral("L");
    Module->FindAttr(Cena)->Align = QStringLiteral("R");
    TObStat all;
    all.AddID(100001);
    Builder().BuildListReport(Request({1, Kraj, Uwagi, Cena}), {{QString(), &all}});
    const auto tables = ListTables();
    ASSERT_EQ(tables.size(), 1);
    // values trimmed, a line each
    EXPECT_EQ(CellTextOf(tables[0], 1, 0), QStringLiteral("Talar\nkoronny"));
    EXPECT_EQ(CellTextOf(tables[0], 1, 1), QStringLiteral("Polska"));
    EXPECT_EQ(tables[0]->CellAlignment(1, 1), Qt::AlignLeft);
    EXPECT_EQ(tables[0]->CellAlignment(1, 2), Qt::AlignLeft);
    EXPECT_EQ(tables[0]->CellAlignment(1, 3), Qt::AlignRight);
}

// A cell prints at most a page of a value: the beginning of one of megabytes, marked as cut.
TEST_F(ListReportTest, AHugeValuePrintsAPageOfItInItsCell)
{
    QString huge;
    while (huge.size() < 10 * 1024 * 1024)
        huge += QStringLiteral("złota moneta z żubrem ");
    TObiektSK *object = AddObject(QStringLiteral("Talar"));
    object->SetValue(Uwagi, huge, true, 0);
    TObStat all;
    all.AddID(object->ID);
    Builder().BuildListReport(Request({1, Uwagi}), {{QString(), &all}});
    const auto tables = ListTables();
    ASSERT_EQ(tables.size(), 1);
    const QString cell = CellTextOf(tables[0], 1, 1);
    EXPECT_GT(cell.size(), 2000);
    EXPECT_LT(cell.size(), 100000);
    EXPECT_TRUE(cell.endsWith(QChar(kShownTextCutMark)));
    EXPECT_TRUE(huge.startsWith(cell.chopped(1)));
}

TEST_F(ListReportTest, AColumnTheObjectsModuleLacksStaysEmpty)
{
    auto other = std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BAN"));
    other->CreateDefaultAttributes(true);
    gCatalogue->AddModule(std::move(other));
    TObiektSK *coin = AddObject(QStringLiteral("Talar"));
    coin->SetValue(Kraj, QStringLiteral("Polska"), true, 0);
    TObiektSK *note = AddObject(QStringLiteral("Banknot"), QStringLiteral("BAN"));
    note->SetValue(Kraj, QStringLiteral("kept value"), true, 0);
    Module->FindAttr(Kraj)->Align = QStringLiteral("R");
    TObStat all;
    all.AddID(coin->ID);
    all.AddID(note->ID);
    all.AddID(999999); // no such object
    Builder().BuildListReport(Request({1, Kraj}), {{QString(), &all}});
    const auto tables = ListTables();
    ASSERT_EQ(tables.size(), 1);
    ASSERT_EQ(tables[0]->RowCount(), 4);
    EXPECT_EQ(Row(tables[0], 1), (QStringList{"Talar", "Polska"}));
    EXPECT_EQ(tables[0]->CellAlignment(1, 1), Qt::AlignRight);
    EXPECT_EQ(Row(tables[0], 2), (QStringList{"Banknot", ""}));
    EXPECT_EQ(Row(tables[0], 3), (QStringList{"", ""}));
}

// ---------------------------------------------------------------------------------------------
// The statistics table printed whole: whatever columns are ticked, however large the sums and
// narrow the page, every caption and amount reaches the print, the preview's PDF export and the
// RTF, inside the print area; the page turns when portrait has no room even at the smallest font.

namespace {

struct OutputCase {
    const char *name;
    int columns; // 0 the default ticks, 1 with "Zysk" and "Stopa zysku", 2 also three own prices
    bool large;
    int margin;
};

QString CaseFile(const QString &folder, const OutputCase &c, const char *extension)
{
    return folder + QStringLiteral("%1-%2-%3.%4").arg(c.columns).arg(c.large ? "duze" : "male").arg(c.margin).arg(
                        QString::fromUtf8(extension));
}

// Every caption word and amount of the table in the text, every word inside the print area.
void ExpectWholeTable(const QString &pdf, const TRuledTable &table, int margin, bool landscape)
{
    SCOPED_TRACE(pdf.toStdString());
    EXPECT_EQ(ReportFiles::PdfPageSize(pdf), landscape ? QStringLiteral("842 x 595") : QStringLiteral("595 x 842"));
    const QString text = ReportFiles::PdfText(pdf);
    for (int column = 0; column < table.ColumnCount(); ++column) {
        for (const QString &word : table.Cell(0, column).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word)) << word.toStdString();
        for (int row = 1; column >= 2 && row < table.RowCount(); ++row)
            EXPECT_TRUE(text.contains(table.Cell(row, column))) << table.Cell(row, column).toStdString();
    }
    const double mm = 72 / 25.4;
    const double width = landscape ? 842 : 595;
    const double height = landscape ? 595 : 842;
    const double left = margin * mm, right = width - margin * mm, top = margin * mm, bottom = height - margin * mm;
    // (a point of tolerance: the export's footer stands on margins rounded to whole pixels)
    for (const ReportFiles::Word &w : ReportFiles::PdfWords(pdf)) {
        EXPECT_GE(w.xMin, left - 1) << w.text.toStdString();
        EXPECT_LE(w.xMax, right + 1) << w.text.toStdString();
        // the page footer stands under the print area, as it should
        if (w.yMin >= bottom - 1)
            continue;
        EXPECT_GE(w.yMin, top - 0.5) << w.text.toStdString();
        EXPECT_LE(w.yMax, bottom + 0.5) << w.text.toStdString();
    }
}

} // namespace

TEST_F(StatisticsReportTest, EveryColumnAndAmountIsPrintedExportedAndWrittenWithinThePrintArea)
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("soffice");
    const std::vector<std::pair<QString, int>> columnSets[] = {
        {{QStringLiteral("Liczba wpisów"), 2}, {QStringLiteral("Liczba egzemplarzy"), 3}, {QStringLiteral("[Wycena] Cena"), 21},
         {QStringLiteral("[Zakup] Cena"), 31}, {QStringLiteral("[Sprzedaż] Cena"), 41}},
        {{QStringLiteral("Liczba wpisów"), 2}, {QStringLiteral("Liczba egzemplarzy"), 3}, {QStringLiteral("[Wycena] Cena"), 21},
         {QStringLiteral("[Zakup] Cena"), 31}, {QStringLiteral("[Sprzedaż] Cena"), 41}, {QStringLiteral("Zysk"), 4},
         {QStringLiteral("Stopa zysku"), 5}},
        {{QStringLiteral("Liczba wpisów"), 2}, {QStringLiteral("Liczba egzemplarzy"), 3}, {QStringLiteral("[Wycena] Cena"), 21},
         {QStringLiteral("[Zakup] Cena"), 31}, {QStringLiteral("[Sprzedaż] Cena"), 41}, {QStringLiteral("Cena katalogowa"), 1003},
         {QStringLiteral("Cena aukcyjna"), 1004}, {QStringLiteral("Cena sklepowa"), 1005}, {QStringLiteral("Zysk"), 4},
         {QStringLiteral("Stopa zysku"), 5}},
    };
    std::vector<OutputCase> cases;
    for (int columns : {0, 1, 2})
        for (bool large : {false, true})
            for (int margin : {5, 15, 25})
                cases.push_back({"", columns, large, margin});

    PrinterFile = Folder() + QStringLiteral("druk.pdf");
    RecordingShell shell;
    QStringList rtfs;
    std::vector<std::vector<QString>> expected; // per case: captions and amounts
    int portraits = 0, landscapes = 0;
    for (const OutputCase &c : cases) {
        const QString name = QStringLiteral("%1 columns, %2 sums, %3 mm").arg(c.columns).arg(c.large ? "large" : "small").arg(c.margin);
        SCOPED_TRACE(name.toStdString());
        gMarginL = gMarginR = gMarginT = gMarginB = c.margin;
        const double amount = c.large ? 123456789.5 : 12.5;
        TObStat first, second, third;
        for (TObStat *row : {&first, &second, &third}) {
            row->ObjectCount = 1234;
            row->QuantitySum = 56789;
            row->CurrentValueSum = amount;
            row->PurchaseValueSum = amount * 0.75;
            row->SaleValueSum = amount * 1.5;
            row->ProfitSum = -amount / 3;
            for (int id : {1003, 1004, 1005})
                row->AddToSum(id, amount + id);
        }
        Builder().BuildStatisticsReport(StatRequest(columnSets[c.columns]),
                                        {{QStringLiteral("Zażółć gęślą jaźń — grupa o nazwie dłuższej niż jej kolumna"), &first},
                                         {QStringLiteral("Łódź"), &second},
                                         {QStringLiteral("Gdańsk"), &third}});
        const TRuledTable *table = StatisticsTable();
        ASSERT_NE(table, nullptr);
        const bool landscape = Builder().Printer().pageLayout().orientation() == QPageLayout::Landscape;
        (landscape ? landscapes : portraits)++;
        // fitted to the page it is laid out for
        EXPECT_LE(table->Width(), Builder().RVPrint1.PrintableWidth());
        if (c.columns == 0 && !c.large && c.margin == 15) {
            EXPECT_FALSE(landscape);
            EXPECT_EQ(table->FontScale, 1);
        }
        if (c.columns == 2 && c.large && c.margin == 25) {
            EXPECT_TRUE(landscape);
        }

        // printed
        ASSERT_TRUE(Builder().RVPrint1.FormatPages());
        QString error;
        ASSERT_TRUE(Builder().RVPrint1.Print(Builder().Printer(), 1, Builder().RVPrint1.PageCount(), QStringLiteral("x"), &error));
        ExpectWholeTable(PrinterFile, *table, c.margin, landscape);
        // exported from the preview
        TfrmPreview &preview = *Builder().Preview();
        preview.SourceDocument = Builder().RichViewEdit1.get();
        preview.SetRVPrint(&Builder().RVPrint1);
        const QString pdf = CaseFile(Folder(), c, "pdf");
        TfrmPreview::SaveDialog1 = [&](QWidget *) { return pdf; };
        preview.Button7Click();
        ExpectWholeTable(pdf, *table, c.margin, landscape);
        // written as RTF, read back below
        const QString rtf = CaseFile(Folder(), c, "rtf");
        QFile file(rtf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(RtfWriter::Write(Document(), &Builder().RVPrint1));
        file.close();
        rtfs << rtf;
        std::vector<QString> texts;
        for (int column = 0; column < table->ColumnCount(); ++column) {
            for (const QString &word : table->Cell(0, column).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                texts.push_back(word);
            for (int row = 1; column >= 2 && row < table->RowCount(); ++row)
                texts.push_back(table->Cell(row, column));
        }
        expected.push_back(texts);
    }
    EXPECT_GT(portraits, 0);
    EXPECT_GT(landscapes, 0);

    // the RTF files read by LibreOffice, all in one run
    const QString out = Folder() + QStringLiteral("txt");
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(Folder() + QStringLiteral("profil")).toString(),
                             QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), out}
                     + rtfs);
    ASSERT_TRUE(office.waitForFinished(280000));
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(rtfs[int(k)].toStdString());
        QFile txt(out + QLatin1Char('/') + QFileInfo(rtfs[int(k)]).completeBaseName() + QStringLiteral(".txt"));
        ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(txt.readAll());
        for (const QString &piece : expected[k])
            EXPECT_TRUE(text.contains(piece)) << piece.toStdString();
    }
}
