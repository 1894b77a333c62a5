// The sums bar under the object list: counts and money totals of the selected objects, in the
// home currency.
#include "ObjectListFixture.h"

namespace {

// Selects the objects by ID (none: nothing selected) and returns what the bar says.
QString sumsOf(std::initializer_list<int> ids)
{
    QItemSelectionModel *selection = ObjectListTest::list()->selectionModel();
    selection->clear();
    QItemSelection rows;
    for (int id : ids) {
        const int row = ObjectListTest::model()->RowOfId(id);
        EXPECT_GE(row, 0) << id;
        rows.select(ObjectListTest::model()->index(row, 0), ObjectListTest::model()->index(row, 0));
    }
    selection->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return ObjectListTest::label("LabelSumator");
}

const QString kNoPrices = QStringLiteral("  |  [Wycena] Cena: 0,00  |  [Zakup] Cena: 0,00  |  [Sprzedaż] Cena: 0,00");

} // namespace

TEST_F(ObjectListTest, SumsBarTotalsTheSelectedObjectsInTheHomeCurrency)
{
    startWithCatalogue();
    gRateEUR = QStringLiteral("4,30");
    struct Case {
        const char *what;
        std::initializer_list<int> ids;
        QString caption;
    };
    const Case cases[] = {
        {"nothing selected", {}, QStringLiteral(" Zaznaczonych: 0 ( egz.: 0") + kNoPrices + QStringLiteral("  |  Wartość katalogowa: 0,00 )")},
        {"two bought and valued",
         {100001, 100002},
         QStringLiteral(" Zaznaczonych: 2 ( egz.: 2  |  kupno: 150,00  |  wartość: 180,00  |  stopa zysku: 20,0%"
                        "  |  [Wycena] Cena: 180,00  |  [Zakup] Cena: 150,00  |  [Sprzedaż] Cena: 0,00"
                        "  |  Wartość katalogowa: 1 234,50 )")},
        {"sold at a profit; prices are per piece, totals per quantity",
         {100005},
         QStringLiteral(" Zaznaczonych: 1 ( egz.: 2  |  kupno: 40,00  |  sprzedaż: 60,00  |  zysk: 20,00"
                        "  |  stopa zysku: 50,0%  |  [Wycena] Cena: 0,00  |  [Zakup] Cena: 20,00"
                        "  |  [Sprzedaż] Cena: 30,00  |  Wartość katalogowa: 0,00 )")},
        {"a price in EUR at the settings' rate; an empty quantity counts 0",
         {100003},
         QStringLiteral(" Zaznaczonych: 1 ( egz.: 0") + kNoPrices + QStringLiteral("  |  Wartość katalogowa: 43,00 )")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sumsOf(c.ids), c.caption) << c.what;

    // an EUR price without a rate set counts one to one
    gRateEUR.clear();
    EXPECT_EQ(sumsOf({100003}),
              QStringLiteral(" Zaznaczonych: 1 ( egz.: 0") + kNoPrices + QStringLiteral("  |  Wartość katalogowa: 10,00 )"));
}

TEST_F(ObjectListTest, SumsBarOfAModuleThatCountsNothing)
{
    startWithCatalogue(QStringLiteral("NOTE"));
    EXPECT_EQ(label("LabelSumator"), QStringLiteral(" Zaznaczonych: 1"));
    EXPECT_EQ(sumsOf({}), QStringLiteral(" Zaznaczonych: 0"));
}

TEST_F(ObjectListTest, SumsBarOfAllModulesListsPricesOfTheOneSelectedObjectsModule)
{
    startWithCatalogue(QStringLiteral("ALL"));
    gRateEUR = QStringLiteral("4,30");
    EXPECT_EQ(sumsOf({}), QStringLiteral(" Zaznaczonych: 0 ( egz.: 0 )"));
    EXPECT_EQ(sumsOf({100003}),
              QStringLiteral(" Zaznaczonych: 1 ( egz.: 0") + kNoPrices + QStringLiteral("  |  Wartość katalogowa: 43,00 )"));
    // the note's module counts nothing and has no prices
    EXPECT_EQ(sumsOf({100006}), QStringLiteral(" Zaznaczonych: 1"));
    // two objects: no prices, the quantity shown; the note counts as one piece
    EXPECT_EQ(sumsOf({100003, 100006}), QStringLiteral(" Zaznaczonych: 2 ( egz.: 1 )"));
    EXPECT_EQ(sumsOf({100001, 100005}),
              QStringLiteral(" Zaznaczonych: 2 ( egz.: 3  |  kupno: 140,00  |  sprzedaż: 60,00  |  zysk: 20,00"
                             "  |  wartość: 100,00  |  stopa zysku: 14,3% )"));
}

TEST_F(ObjectListTest, SelectAllSelectsEveryRowAndSumsThem)
{
    startWithCatalogue(QStringLiteral("ALL"));
    QApplication::setActiveWindow(FormSlownikDrzew);
    FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Zaznaczwszystkiepozycjenalicie1"))->trigger();
    EXPECT_EQ(label("LabelSumator").left(17), QStringLiteral(" Zaznaczonych: 6 "));
    EXPECT_EQ(FormSlownikDrzew->SelectedObjectIds(), (QList<int>{100001, 100002, 100003, 100004, 100005, 100006}));
    // the current row, and with it the details, stays where it was
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), 100001);
}
