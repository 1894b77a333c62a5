// The statistics and list reports read back from the builder's tables.
#include "ReportFixture.h"

#include "reports/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Paragraph style of the first block of a cell.
int CellParagraphStyle(QTextTable *table, int row, int column)
{
    return table->cellAt(row, column).firstCursorPosition().block().blockFormat().property(ReportProperty::ParaStyle).toInt();
}

QStringList Row(QTextTable *table, int row)
{
    QStringList cells;
    for (int column = 0; column < table->columns(); ++column)
        cells << ReportTest::CellTextOf(table, row, column);
    return cells;
}

std::vector<int> ColumnWidths(QTextTable *table)
{
    std::vector<int> widths;
    for (const QTextLength &length : table->format().columnWidthConstraints())
        widths.push_back(qRound(length.rawValue()));
    return widths;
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

    QTextTable *StatisticsTable()
    {
        const auto tables = Tables(QStringLiteral("statystyka"));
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
        QTextTable *table = StatisticsTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(ColumnWidths(table), c.widths);
        for (int column = 0; column < table->columns(); ++column) {
            EXPECT_EQ(CellParagraphStyle(table, 0, column), 1);
            const QTextCharFormat format = table->cellAt(0, column).firstCursorPosition().block().charFormat();
            EXPECT_EQ(format.property(ReportProperty::TextStyle).toInt(), 10);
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
    QTextTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    const std::vector<int> widths = ColumnWidths(table);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[2], 42);  // "egzemplarzy" whole
    EXPECT_GT(widths[3], 68);  // "123 456 789,50" on one line
    EXPECT_EQ(widths[0] + widths[1] + widths[2] + widths[3], 600);
    // laid out, the amount takes one line
    Builder().RVPrint1.FormatPages();
    const QTextBlock amount = table->cellAt(1, 3).firstCursorPosition().block();
    ASSERT_TRUE(amount.layout());
    EXPECT_EQ(amount.layout()->lineCount(), 1);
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
    QTextTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 4);
    EXPECT_EQ(Row(table, 0), (QStringList{"LP", "Nazwa", "Liczba wpisów", "Liczba egzemplarzy", "[Wycena] Cena",
                                          "[Zakup] Cena", "[Sprzedaż] Cena", "Cena", "Zysk", "Stopa zysku"}));
    EXPECT_EQ(Row(table, 1), (QStringList{"1", "Polska", "2", "5", "30,00", "100,00", "120,00", "1 234 567,89",
                                          "20,00", "50,00"}));
    // no purchase: no rate
    EXPECT_EQ(Row(table, 2), (QStringList{"2", "Niemcy", "1", "1", "7,50", "0,00", "0,00", "0,00", "0,00", "n/d"}));
    // the rate of the sums: (120 + 37,5 - 100) / 100
    EXPECT_EQ(Row(table, 3), (QStringList{"", "Razem  ", "3", "6", "37,50", "100,00", "120,00", "1 234 567,89",
                                          "20,00", "57,50"}));
    EXPECT_EQ(CellParagraphStyle(table, 1, 0), 3);
    EXPECT_EQ(CellParagraphStyle(table, 1, 1), 2);
    EXPECT_EQ(CellParagraphStyle(table, 1, 4), 3);
    EXPECT_EQ(CellParagraphStyle(table, 3, 1), 3);
    EXPECT_EQ(table->cellAt(3, 1).firstCursorPosition().block().charFormat().property(ReportProperty::TextStyle).toInt(), 4);
    // columns 0 and 1 of the total row draw no border, the others do
    for (int column : {0, 1}) {
        const QTextTableCellFormat format = table->cellAt(3, column).format().toTableCellFormat();
        for (int side : {QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellTopBorderStyle,
                         QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellBottomBorderStyle}) {
            EXPECT_TRUE(format.hasProperty(side)) << column;
            EXPECT_EQ(format.intProperty(side), int(QTextFrameFormat::BorderStyle_None)) << column;
        }
    }
    // the others keep the table's
    EXPECT_FALSE(table->cellAt(3, 2).format().hasProperty(QTextFormat::TableCellLeftBorderStyle));
    EXPECT_FALSE(table->cellAt(2, 1).format().hasProperty(QTextFormat::TableCellLeftBorderStyle));
    EXPECT_TRUE(table->format().borderCollapse());
    EXPECT_EQ(table->format().borderBrush().color(), QColor(Qt::black));
}

TEST_F(StatisticsReportTest, NoPurchaseGivesNdInTheRowAndTheTotal)
{
    TObStat row;
    row.ObjectCount = 1;
    row.SaleValueSum = 50;
    RaportStatystyka request = StatRequest({{QStringLiteral("Stopa zysku"), 5}});
    Builder().BuildStatisticsReport(request, {{QStringLiteral("A"), &row}});
    QTextTable *table = StatisticsTable();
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
    QTextTable *table = StatisticsTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 2);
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

TEST_F(StatisticsReportTest, ALongReportIsATablePerPageWithEveryRowWhole)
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
    const auto tables = Tables(QStringLiteral("statystyka"));
    ASSERT_GT(pages, 2);
    ASSERT_EQ(tables.size(), pages);

    // read in order, the tables hold the header, every group once and the total row
    QStringList numbers;
    QStringList counts;
    for (QTextTable *table : tables) {
        for (int row = 0; row < table->rows(); ++row) {
            numbers << CellTextOf(table, row, 0);
            counts << CellTextOf(table, row, 2);
        }
    }
    ASSERT_EQ(numbers.size(), 152);
    EXPECT_EQ(numbers.first(), QStringLiteral("LP"));
    for (int g = 1; g <= 150; ++g) {
        EXPECT_EQ(numbers[g], QString::number(g));
        EXPECT_EQ(counts[g], QString::number(g));
    }
    EXPECT_EQ(counts.last(), QString::number(150 * 151 / 2));
    QTextTable *lastTable = tables.last();
    EXPECT_EQ(CellTextOf(lastTable, lastTable->rows() - 1, 1), QStringLiteral("Razem  "));
    EXPECT_EQ(lastTable->cellAt(lastTable->rows() - 1, 0).format().intProperty(QTextFormat::TableCellTopBorderStyle),
              int(QTextFrameFormat::BorderStyle_None));

    // table i fills page i from its top, no row crossing into the next page
    const QAbstractTextDocumentLayout *layout = Document().documentLayout();
    const qreal pageHeight = Document().pageSize().height();
    auto pageOf = [&](qreal y) { return int(y / pageHeight); };
    for (int i = 0; i < tables.size(); ++i) {
        QTextTable *table = tables[i];
        EXPECT_EQ(table->format().columnWidthConstraints(), tables[0]->format().columnWidthConstraints());
        EXPECT_TRUE(table->format().borderCollapse());
        const qreal top = layout->blockBoundingRect(table->cellAt(0, 0).firstCursorPosition().block()).top();
        qreal bottom = 0;
        for (int column = 0; column < table->columns(); ++column)
            bottom = std::max(bottom, layout->blockBoundingRect(
                                              table->cellAt(table->rows() - 1, column).lastCursorPosition().block())
                                          .bottom());
        EXPECT_EQ(pageOf(top), i);
        EXPECT_EQ(pageOf(bottom), i);
        if (i > 0) {
            EXPECT_LT(top - i * pageHeight, 10) << i;
        }
    }
    // between two tables only a joint a pixel or two high
    for (auto it = Document().rootFrame()->begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        if (it.currentFrame() || !block.isValid() || !block.next().isValid() || block.blockNumber() < 2)
            continue;
        if (block == Document().lastBlock())
            continue;
        EXPECT_TRUE(block.blockFormat().boolProperty(ReportProperty::TableJoint)) << block.blockNumber();
        EXPECT_LE(layout->blockBoundingRect(block).height(), 2);
    }

    // the RTF reads one table: the rows follow each other without a paragraph between them
    const QByteArray rtf = RtfWriter::Write(Document(), &Builder().RVPrint1);
    EXPECT_EQ(rtf.count("\\row"), 152);
    const qsizetype firstRowEnd = rtf.indexOf("\\row");
    const qsizetype lastRowEnd = rtf.lastIndexOf("\\row");
    EXPECT_EQ(rtf.mid(firstRowEnd, lastRowEnd - firstRowEnd).count("\\par\n"), 0);
}

// ---------------------------------------------------------------------------------------------
// The list report

class ListReportTest : public ReportTest {
protected:
    QList<QTextTable *> ListTables() { return Tables(QStringLiteral("lista")); }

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
    EXPECT_EQ(ColumnWidths(tables[0]), (std::vector<int>{30, 100}));
    EXPECT_EQ(CellParagraphStyle(tables[0], 0, 0), 1);
    EXPECT_EQ(CellParagraphStyle(tables[0], 1, 0), 8);
    EXPECT_EQ(tables[0]->cellAt(0, 0).firstCursorPosition().block().charFormat().property(ReportProperty::TextStyle).toInt(), 4);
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
    EXPECT_EQ(CellParagraphStyle(tables[0], 1, 1), 7);
    EXPECT_EQ(CellParagraphStyle(tables[0], 1, 2), 7);
    EXPECT_EQ(CellParagraphStyle(tables[0], 1, 3), 8);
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
    ASSERT_EQ(tables[0]->rows(), 4);
    EXPECT_EQ(Row(tables[0], 1), (QStringList{"Talar", "Polska"}));
    EXPECT_EQ(CellParagraphStyle(tables[0], 1, 1), 8);
    EXPECT_EQ(Row(tables[0], 2), (QStringList{"Banknot", ""}));
    EXPECT_EQ(CellParagraphStyle(tables[0], 2, 1), 7);
    EXPECT_EQ(Row(tables[0], 3), (QStringList{"", ""}));
}
