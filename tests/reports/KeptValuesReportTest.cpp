// Values kept as they were written (text, a dot that may group thousands, more digits than a
// number holds) and amounts in currencies without a rate, in the reports: the detail and list
// reports show them as written, the statistics leave them out of their sums and say so once under
// the table, with the currencies they added at the rate 1.
#include "ReportFixture.h"

#include "core/ShownText.h"
#include "reports/StatisticsRows.h"

#include <QTextBlock>

namespace {

// The two million sevens are built once, on the first call, and handed out by reference, so each
// test's SetUp uses the same string instead of filling it again.
const QString &Digits()
{
    static const QString digits(2000000, QLatin1Char('7'));
    return digits;
}

// The text stops after its colon; a test appends the count of values left out and a full stop, so
// six such values end it with "6.".
const QString kLeftOut = QStringLiteral("Do sum nie wliczono wartości, których nie da się jednoznacznie odczytać jako "
                                        "liczby (pokazano je tak, jak je zapisano): ");
const QString kUsdAndEur = QStringLiteral("Kwoty w USD i EUR dodano po kursie 1, bo kursy tych walut nie są ustawione "
                                          "(„Ustawienia programu” → „Waluty”).");

} // namespace

// Six objects serve all the tests: three with a price kept as text and three with a price that is
// read, one for each currency number from 0 to 2. gtest makes a new fixture for each test, so
// SetUp adds them anew each time.
class KeptValuesReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Currency 0 is the home currency. The totals expected below work out with 1 as USD and 2
        // as EUR.
        gHomeCurrency = QStringLiteral("PLN");
        // kept as written, in the home currency
        Moneta = Priced(QStringLiteral("Moneta"), QStringLiteral("ok. 300 zł"), 0);
        // The dot may group thousands or mark decimals, giving 1500 or 1.5, so the value stays
        // text.
        Medal = Priced(QStringLiteral("Medal"), QStringLiteral("1.500"), 0);
        Order = Priced(QStringLiteral("Order"), Digits(), 0);
        // read, each in its currency
        Dukat = Priced(QStringLiteral("Dukat"), QStringLiteral("2500"), 2);
        Dolar = Priced(QStringLiteral("Dolar"), QStringLiteral("1234,56"), 1);
        Zlotowka = Priced(QStringLiteral("Złotówka"), QStringLiteral("41298,67"), 0);
    }

    // One piece bought at the price, which is also the object's own price.
    static int Priced(const QString &name, const QString &price, int currency)
    {
        // Both attributes get the same text and currency, so a price that can't be read is left
        // out twice when both columns are shown. With one piece, a row's sum equals its price.
        TObiektSK *object = AddObject(name);
        object->SetValue(FixedAttr::Ilosc, QStringLiteral("1"), true, 0);
        object->SetValue(FixedAttr::ZakupCena, price, true, currency);
        object->SetValue(Cena, price, true, currency);
        return object->ID;
    }

    // The paragraphs after the statistics table.
    QStringList TextUnderTheTable()
    {
        QStringList lines;
        bool afterTable = false;
        for (QTextBlock block = Document().begin(); block.isValid(); block = block.next()) {
            // The replacement character stands for an object embedded in the text, here the table.
            // Each one found empties the list again, so the result holds what follows the last of
            // them and the title above the table drops out.
            if (block.text().contains(QChar::ObjectReplacementCharacter)) {
                afterTable = true;
                lines.clear();
                continue;
            }
            if (afterTable && !block.text().isEmpty())
                lines << block.text();
        }
        return lines;
    }

    int Moneta = 0, Medal = 0, Order = 0, Dukat = 0, Dolar = 0, Zlotowka = 0;
};

TEST_F(KeptValuesReportTest, StatisticsLeaveThemOutAndSaySoUnderTheTable)
{
    const std::vector<std::pair<QString, int>> money{{QStringLiteral("[Zakup] Cena"), FixedAttr::ZakupCena},
                                                     {QStringLiteral("Cena"), Cena}};
    // Without rates the three read prices add up as 2500 + 1234,56 + 41298,67 = 45 033,23. With
    // USD at 4 and EUR at 4,30 they give 4938,24 + 10 750 + 41298,67 = 56 986,91. The three kept
    // values add nothing, so selecting them or not leaves the total as it is.
    const struct {
        const char *what;
        std::vector<int> selected; // none: every object
        // Rates are text with a decimal comma; an empty one means the rate is not set.
        QString usd, eur;
        std::vector<std::pair<QString, int>> columns;
        QString total;
        // The whole text under the table, in order. The count in the first note is 6 because three
        // objects are left out of two columns each.
        QStringList notes;
    } cases[] = {
        {"every object, no rates", {}, "", "", money, "45 033,23", {kLeftOut + "6.", kUsdAndEur}},
        {"every object, rates set", {}, "4", "4,30", money, "56 986,91", {kLeftOut + "6."}},
        {"read prices, no rates", {Dukat, Dolar, Zlotowka}, "", "", money, "45 033,23", {kUsdAndEur}},
        {"read prices, rates set", {Dukat, Dolar, Zlotowka}, "4", "4,30", money, "56 986,91", {}},
        {"no sums shown, nothing to tell", {}, "", "", {{QStringLiteral("Liczba wpisów"), 2}}, "6", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The rates are globals, so every case sets both, the empty ones too; otherwise a case
        // would count with the rates of the one before.
        gRateUSD = c.usd;
        gRateEUR = c.eur;
        // The query keeps a pointer to this local, so it has to live until the rows are collected.
        TSelectedIds selected(c.selected);
        TStatisticsQuery query;
        query.ModuleCode = QStringLiteral("MON");
        query.Scope = c.selected.empty() ? TStatisticsScope::All : TStatisticsScope::Selected;
        query.Selected = &selected;
        RaportStatystyka request;
        request.Title = QStringLiteral("Zestawienie");
        request.AddStatColumn(QStringLiteral("LP"), -1);
        request.AddStatColumn(QStringLiteral("Nazwa"), 1);
        for (const auto &[caption, kind] : c.columns) {
            request.AddStatColumn(caption, kind);
            // Here a kind from 1000 up is a price attribute's id, which the query needs as well.
            // The entry count, kind 2, stays out of the query.
            if (kind >= 1000)
                query.PriceKinds.push_back(kind);
        }
        TStatisticsRows rows;
        ASSERT_TRUE(CollectStatisticsRows(query, rows));
        Builder().BuildStatisticsReport(request, rows.Ordered());

        const auto tables = RuledTables(QStringLiteral("statystyka"));
        ASSERT_EQ(tables.size(), 1);
        const TRuledTable *table = tables[0];
        // Row 0 is the header and the last row holds the totals. Columns 0 and 1 are the number
        // and the name, so the sums start at column 2.
        const int last = table->RowCount() - 1;
        for (int column = 2; column < table->ColumnCount(); ++column)
            EXPECT_EQ(CellTextOf(table, last, column), c.total) << column;
        // a row of a value kept as written sums nothing
        for (int row = 1; row < last && c.columns.size() == 2; ++row) {
            const QString name = CellTextOf(table, row, 1);
            if (name == QLatin1String("Moneta") || name == QLatin1String("Medal") || name == QLatin1String("Order")) {
                EXPECT_EQ(CellTextOf(table, row, 2), QStringLiteral("0,00")) << name.toStdString();
            }
        }
        EXPECT_EQ(TextUnderTheTable(), c.notes);
    }
}

// Grouped by the price, each value kept as written is its own group, named as written (a long
// one as much as a page holds of it).
TEST_F(KeptValuesReportTest, StatisticsGroupByTheValuesAsWritten)
{
    TStatisticsQuery query;
    query.ModuleCode = QStringLiteral("MON");
    query.GroupAttributeId = Cena;
    TStatisticsRows rows;
    ASSERT_TRUE(CollectStatisticsRows(query, rows));
    RaportStatystyka request;
    request.AddStatColumn(QStringLiteral("LP"), -1);
    request.AddStatColumn(QStringLiteral("Nazwa"), 1);
    Builder().BuildStatisticsReport(request, rows.Ordered());
    const auto tables = RuledTables(QStringLiteral("statystyka"));
    ASSERT_EQ(tables.size(), 1);
    QStringList groups;
    // The header and the totals row are skipped, which leaves one row for each group: six
    // different prices make six groups.
    for (int row = 1; row + 1 < tables[0]->RowCount(); ++row)
        groups << CellTextOf(tables[0], row, 1);
    ASSERT_EQ(groups.size(), 6);
    EXPECT_TRUE(groups.contains(QStringLiteral("ok. 300 zł")));
    EXPECT_TRUE(groups.contains(QStringLiteral("1.500")));
    EXPECT_TRUE(groups.contains(QStringLiteral("2 500,00 EUR")));
    // Of the six prices only the long one begins with a 7, so this finds its group. The name must
    // end with the cut mark and stay far below the 2,000,000 characters stored.
    const auto cut = std::find_if(groups.begin(), groups.end(), [](const QString &g) { return g.startsWith(u'7'); });
    ASSERT_NE(cut, groups.end());
    EXPECT_TRUE(cut->endsWith(kShownTextCutMark));
    EXPECT_LT(cut->size(), 100000);
}

TEST_F(KeptValuesReportTest, DetailAndListReportsShowThemAsWritten)
{
    // Two attributes make two rows in each object's detail table, with the value in column 1; both
    // hold the same price.
    RaportStatystyka request = Request({FixedAttr::ZakupCena, Cena});
    Build(request, {Moneta, Medal, Order, Dukat});
    const auto tables = Tables(QStringLiteral("ss"));
    ASSERT_EQ(tables.size(), 4);
    // The empty third entry only keeps the indexes in step with the objects; the long value is
    // checked by its beginning and its end instead.
    const QString shown[] = {QStringLiteral("ok. 300 zł"), QStringLiteral("1.500"), QString(),
                             QStringLiteral("2 500,00 EUR")};
    for (int k = 0; k < 4; ++k) {
        for (int row = 0; row < 2; ++row) {
            const QString cell = CellText(tables[k], row, 1);
            if (k == 2) {
                // as much as a page holds
                EXPECT_TRUE(cell.startsWith(QStringLiteral("7777"))) << row;
                EXPECT_TRUE(cell.endsWith(kShownTextCutMark)) << row;
                EXPECT_LT(cell.size(), 100000) << row;
            } else {
                EXPECT_EQ(cell, shown[k]) << k << " " << row;
            }
        }
    }

    TObStat all;
    for (int id : {Moneta, Medal, Order, Dukat})
        all.AddID(id);
    Builder().BuildListReport(request, {{QString(), &all}});
    const auto lists = RuledTables(QStringLiteral("lista"));
    ASSERT_EQ(lists.size(), 1);
    for (int k = 0; k < 4; ++k) {
        for (int column = 0; column < 2; ++column) {
            // In the list, objects are rows, after a header row, and attributes are columns. Line
            // feeds are removed first, so that where a cell breaks its text makes no difference.
            const QString cell = CellTextOf(lists[0], k + 1, column).remove(u'\n');
            if (k == 2) {
                EXPECT_TRUE(cell.startsWith(QStringLiteral("7777"))) << column;
                EXPECT_TRUE(cell.endsWith(kShownTextCutMark)) << column;
            } else {
                EXPECT_EQ(cell, shown[k]) << k << " " << column;
            }
        }
    }
}
