// "Zestawienia ilościowe" driven through its controls: the lists per module, the grouping keys,
// the sums, the sort, the scopes and the title, read back from the report it builds.
#include "ReportFixture.h"
#include "support/ModalScript.h"

#include "reports/RaportMonetyStatystyka.h"
#include "reports/StatisticsRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

class StatisticsDialogTest : public ReportTest {
protected:
    static constexpr int Emisja = 1004; // DATE

    void SetUp() override
    {
        ReportTest::SetUp();
        Module->AddAttr(std::make_unique<TOpisAtr>(Emisja, "DATE", "", QStringLiteral("Emisja"), "", 1));
        auto notes = std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BAN"));
        notes->CreateDefaultAttributes(true);
        notes->Countable = 0;
        notes->Sell = 0;
        Notes = gCatalogue->AddModule(std::move(notes));
        gCatalogue->CurrentModuleCode = QStringLiteral("MON");
        gRateEUR = QStringLiteral("4,5");
        FormCreateWydruk = &Builder();
        Dialog = std::make_unique<TFormRaportStatystykaMonety>();
        m_savedKind = gStatisticsSortKind;
        m_savedDirection = gStatisticsSortDirection;
    }

    void TearDown() override
    {
        Dialog.reset();
        FormCreateWydruk = nullptr;
        gStatisticsSortKind = m_savedKind;
        gStatisticsSortDirection = m_savedDirection;
        ReportTest::TearDown();
    }

    template <class T> T *Control(const char *name) { return Dialog->findChild<T *>(QString::fromUtf8(name)); }

    QStringList ComboTexts(const char *name)
    {
        QStringList texts;
        auto *combo = Control<QComboBox>(name);
        for (int k = 0; k < combo->count(); ++k)
            texts << combo->itemText(k);
        return texts;
    }

    // "caption" for a ticked entry, "(caption)" for one left unticked.
    QStringList CheckList()
    {
        QStringList texts;
        auto *list = Control<QListWidget>("CheckListBoxPola");
        for (int k = 0; k < list->count(); ++k) {
            const QListWidgetItem *item = list->item(k);
            texts << (item->checkState() == Qt::Checked ? item->text() : QLatin1Char('(') + item->text() + QLatin1Char(')'));
        }
        return texts;
    }

    // Chooses an entry as the user would, so that the change handlers run.
    void Choose(const char *comboName, const QString &text)
    {
        auto *combo = Control<QComboBox>(comboName);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    void Tick(const QString &caption, bool on)
    {
        auto *list = Control<QListWidget>("CheckListBoxPola");
        const auto items = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << caption.toStdString();
        items[0]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // "Generuj raport" with the preview closed as soon as it shows; the table of the report.
    const TRuledTable *Generate()
    {
        ModalScript closePreview([](QDialog *preview) { preview->reject(); });
        Dialog->BitBtn2Click();
        const auto tables = RuledTables(QStringLiteral("statystyka"));
        return tables.size() == 1 ? tables[0] : nullptr;
    }

    // The group column of the report's rows (without header and total row).
    QStringList GroupColumn(const TRuledTable *table, int column = 1)
    {
        QStringList texts;
        for (int row = 1; table && row + 1 < table->RowCount(); ++row)
            texts << CellTextOf(table, row, column);
        return texts;
    }

    // The column of the given header caption, -1 without one.
    static int ColumnOf(const TRuledTable *table, const QString &caption)
    {
        for (int column = 0; column < table->ColumnCount(); ++column)
            if (CellTextOf(table, 0, column) == caption)
                return column;
        return -1;
    }

    TObiektSK *Dated(const QString &name, const QString &date)
    {
        TObiektSK *object = AddObject(name);
        object->SetValue(Emisja, date, true, 0);
        return object;
    }

    KWModulItem *Notes = nullptr;
    std::unique_ptr<TFormRaportStatystykaMonety> Dialog;

private:
    int m_savedKind = 1;
    int m_savedDirection = 0;
};

TEST_F(StatisticsDialogTest, ControlsAndDefaults)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Zestawienia ilościowe"));
    EXPECT_EQ(Control<QLineEdit>("LabeledEditRaportName")->text(), QStringLiteral("Nazwa raportu"));
    EXPECT_TRUE(Control<QCheckBox>("CheckBoxTytul")->isChecked());
    EXPECT_EQ(Control<QCheckBox>("CheckBoxTytul")->text(), QStringLiteral("Twórz tytuł raportu automatycznie"));
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonZbiorczeFiltr")->isChecked());
    EXPECT_EQ(Control<QRadioButton>("RadioButtonZaznaczone")->text(), QStringLiteral("Zaznaczone pozycje"));
    EXPECT_EQ(Control<QRadioButton>("RadioButtonZbiorczeFiltr")->text(), QStringLiteral("Pozycje spełniające warunki filtru"));
    EXPECT_EQ(Control<QRadioButton>("RadioButtonZbiorczyWszystko")->text(), QStringLiteral("Wszystkie pozycje"));
    EXPECT_FALSE(Control<QCheckBox>("CheckBoxTylkoRok")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>("CheckBoxTylkoRokMiesiac")->isEnabled());
    EXPECT_EQ(Control<QCheckBox>("CheckBoxTylkoRokMiesiac")->text(), QStringLiteral("Miesiąc"));
    EXPECT_EQ(ComboTexts("AdvComboBoxKierunek"), (QStringList{"Rosnąco", "Malejąco"}));
    EXPECT_EQ(Control<QComboBox>("AdvComboBoxKierunek")->currentIndex(), 0);
    auto *generate = Control<QPushButton>("BitBtn2");
    EXPECT_EQ(generate->text(), QStringLiteral("Generuj raport"));
    EXPECT_TRUE(generate->isDefault());
    EXPECT_EQ(Control<QPushButton>("BitBtn3")->text(), QStringLiteral("Zamknij"));
    for (const char *name : {"ComboBoxTypyObiektow", "ComboBoxPole", "AdvComboBoxNazwa"})
        EXPECT_EQ(Control<QComboBox>(name)->maxVisibleItems(), 25) << name;
}

TEST_F(StatisticsDialogTest, PrepareListsTheModulesAndTheirColumns)
{
    Dialog->Prepare(true);
    EXPECT_EQ(ComboTexts("ComboBoxTypyObiektow"), (QStringList{"Wszystkie", "Monety", "Banknoty"}));
    EXPECT_EQ(Control<QComboBox>("ComboBoxTypyObiektow")->currentText(), QStringLiteral("Monety"));
    EXPECT_EQ(Control<QComboBox>("ComboBoxPole")->currentText(), QStringLiteral("Nazwa"));
    EXPECT_EQ(Control<QComboBox>("ComboBoxPole")->currentData().toInt(), 1);
    // countable, with purchase and sale
    EXPECT_EQ(ComboTexts("AdvComboBoxNazwa"), (QStringList{"Nazwa", "Liczba wpisów", "Liczba egzemplarzy", "[Wycena] Cena",
                                                          "[Zakup] Cena", "[Sprzedaż] Cena", "Cena", "Zysk", "Stopa zysku"}));
    EXPECT_EQ(Control<QComboBox>("AdvComboBoxNazwa")->currentIndex(), 0);
    EXPECT_EQ(CheckList(), (QStringList{"Liczba wpisów", "Liczba egzemplarzy", "[Wycena] Cena", "[Zakup] Cena",
                                       "[Sprzedaż] Cena", "Cena", "(Zysk)", "(Stopa zysku)"}));
    // not countable, no sale
    Choose("ComboBoxTypyObiektow", QStringLiteral("Banknoty"));
    EXPECT_EQ(ComboTexts("AdvComboBoxNazwa"), (QStringList{"Nazwa", "Liczba wpisów", "[Wycena] Cena", "[Zakup] Cena", "[Sprzedaż] Cena"}));
    EXPECT_EQ(CheckList(), (QStringList{"Liczba wpisów", "[Wycena] Cena", "[Zakup] Cena", "[Sprzedaż] Cena"}));
    // the current module "ALL"
    gCatalogue->CurrentModuleCode = QStringLiteral("ALL");
    Dialog->Prepare(true);
    EXPECT_EQ(Control<QComboBox>("ComboBoxTypyObiektow")->currentText(), QStringLiteral("Wszystkie"));
}

TEST_F(StatisticsDialogTest, DatesGroupByYearAndMonth)
{
    struct Case {
        const char *name;
        bool year;
        bool month;
        QStringList groups; // under "Nazwa" ascending
        QStringList counts;
    };
    const Case cases[] = {
        {"year and month", true, true, {"2019 marzec", "2019 listopad", "2020 styczeń", "2020 marzec"}, {"2", "1", "1", "1"}},
        {"month alone", false, true, {"styczeń", "marzec", "listopad"}, {"1", "3", "1"}},
        {"year alone", true, false, {"2019", "2020"}, {"3", "2"}},
        {"neither", false, false, {"01-11-2019", "05-03-2019", "15-01-2020", "20-03-2019", "20-03-2020"}, {"1", "1", "1", "1", "1"}},
    };
    Dated(QStringLiteral("a"), QStringLiteral("15-01-2020"));
    Dated(QStringLiteral("b"), QStringLiteral("01-11-2019"));
    Dated(QStringLiteral("c"), QStringLiteral("05-03-2019"));
    Dated(QStringLiteral("d"), QStringLiteral("20-03-2020"));
    Dated(QStringLiteral("e"), QStringLiteral("20-03-2019"));
    Dialog->Prepare(true);
    Choose("ComboBoxPole", QStringLiteral("Emisja"));
    Control<QRadioButton>("RadioButtonZbiorczyWszystko")->setChecked(true);
    ASSERT_TRUE(Control<QCheckBox>("CheckBoxTylkoRok")->isEnabled());
    ASSERT_TRUE(Control<QCheckBox>("CheckBoxTylkoRokMiesiac")->isEnabled());
    for (const Case &c : cases) {
        Control<QCheckBox>("CheckBoxTylkoRok")->setChecked(c.year);
        Control<QCheckBox>("CheckBoxTylkoRokMiesiac")->setChecked(c.month);
        const TRuledTable *table = Generate();
        ASSERT_NE(table, nullptr) << c.name;
        EXPECT_EQ(GroupColumn(table), c.groups) << c.name;
        EXPECT_EQ(GroupColumn(table, 2), c.counts) << c.name;
    }
}

TEST_F(StatisticsDialogTest, EmptyDatesFormOneRowThatSortsFirst)
{
    Dated(QStringLiteral("a"), QStringLiteral("15-01-2020"));
    Dated(QStringLiteral("b"), QString());
    AddObject(QStringLiteral("c"));
    Dated(QStringLiteral("d"), QStringLiteral("nieznana"));
    Dialog->Prepare(true);
    Choose("ComboBoxPole", QStringLiteral("Emisja"));
    Control<QCheckBox>("CheckBoxTylkoRok")->setChecked(true);
    const TRuledTable *table = Generate();
    ASSERT_NE(table, nullptr);
    // an unreadable date groups under its own text
    EXPECT_EQ(GroupColumn(table), (QStringList{"", "2020", "nieznana"}));
    EXPECT_EQ(GroupColumn(table, 2), (QStringList{"2", "1", "1"}));
}

TEST_F(StatisticsDialogTest, EqualValuesSortByNameAscendingWhateverTheDirection)
{
    for (const char *country : {"Czechy", "Austria", "Polska", "Austria", "Belgia", "Czechy"})
        AddObject(QString::fromUtf8(country))->SetValue(Kraj, QString::fromUtf8(country), true, 0);
    AddObject(QStringLiteral("x"))->SetValue(Kraj, QStringLiteral("Łotwa"), true, 0);
    AddObject(QStringLiteral("y"))->SetValue(Kraj, QStringLiteral("Litwa"), true, 0);
    Dialog->Prepare(true);
    Choose("ComboBoxPole", QStringLiteral("Kraj"));
    Choose("AdvComboBoxNazwa", QStringLiteral("Liczba wpisów"));
    Choose("AdvComboBoxKierunek", QStringLiteral("Malejąco"));
    EXPECT_EQ(GroupColumn(Generate()), (QStringList{"Austria", "Czechy", "Belgia", "Litwa", "Łotwa", "Polska"}));
    Choose("AdvComboBoxKierunek", QStringLiteral("Rosnąco"));
    EXPECT_EQ(GroupColumn(Generate()), (QStringList{"Belgia", "Litwa", "Łotwa", "Polska", "Austria", "Czechy"}));
    // by name descending, in Polish order ("Ł" after "L")
    Choose("AdvComboBoxNazwa", QStringLiteral("Nazwa"));
    Choose("AdvComboBoxKierunek", QStringLiteral("Malejąco"));
    EXPECT_EQ(GroupColumn(Generate()), (QStringList{"Polska", "Łotwa", "Litwa", "Czechy", "Belgia", "Austria"}));
}

TEST_F(StatisticsDialogTest, SumsCountTheQuantityButUserPricesOnce)
{
    for (const char *name : {"a", "b"}) {
        TObiektSK *object = AddObject(QString::fromUtf8(name));
        object->SetValue(Kraj, QStringLiteral("Polska"), true, 0);
        object->SetValue(5, QStringLiteral("3"), true, 0);
        object->SetValue(31, QStringLiteral("10"), true, 0);
        object->SetValue(Cena, QStringLiteral("10"), true, 0);
    }
    // in euro at 4,5; no quantity: counts nothing in the money totals but its user price
    TObiektSK *euro = AddObject(QStringLiteral("c"));
    euro->SetValue(Kraj, QStringLiteral("Niemcy"), true, 0);
    euro->SetValue(Cena, QStringLiteral("10"), true, 2);
    euro->SetValue(31, QStringLiteral("10"), true, 2);
    Dialog->Prepare(true);
    Choose("ComboBoxPole", QStringLiteral("Kraj"));
    const TRuledTable *table = Generate();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(GroupColumn(table), (QStringList{"Niemcy", "Polska"}));
    const int quantity = ColumnOf(table, QStringLiteral("Liczba egzemplarzy"));
    const int purchase = ColumnOf(table, QStringLiteral("[Zakup] Cena"));
    const int price = ColumnOf(table, QStringLiteral("Cena"));
    ASSERT_GT(quantity, 0);
    ASSERT_GT(purchase, 0);
    ASSERT_GT(price, 0);
    EXPECT_EQ(GroupColumn(table, quantity), (QStringList{"0", "6"}));
    EXPECT_EQ(GroupColumn(table, purchase), (QStringList{"0,00", "60,00"}));
    EXPECT_EQ(GroupColumn(table, price), (QStringList{"45,00", "20,00"}));
    EXPECT_EQ(CellTextOf(table, 3, price), QStringLiteral("65,00"));

    // the same through the rows themselves
    TStatisticsQuery query;
    query.ModuleCode = QStringLiteral("MON");
    query.GroupAttributeId = Kraj;
    query.PriceKinds = {Cena};
    TStatisticsRows rows;
    CollectStatisticsRows(query, rows);
    const TReportGroupList groups = rows.Ordered();
    ASSERT_EQ(groups.size(), 2u);
    const TObStat &poland = *groups[1].Row;
    EXPECT_EQ(poland.ObjectCount, 2);
    EXPECT_EQ(poland.QuantitySum, 6);
    EXPECT_DOUBLE_EQ(poland.PurchaseValueSum, 60);
    EXPECT_DOUBLE_EQ(poland.SumFor(Cena), 20);
    EXPECT_DOUBLE_EQ(groups[0].Row->SumFor(Cena), 45);
}

TEST_F(StatisticsDialogTest, ProfitRateOfAGroup)
{
    // purchase 100, current value 30 (an unsold one), sale 120
    TObiektSK *sold = AddObject(QStringLiteral("a"));
    sold->SetValue(5, QStringLiteral("1"), true, 0);
    sold->SetValue(31, QStringLiteral("70"), true, 0);
    sold->SetValue(41, QStringLiteral("120"), true, 0);
    TObiektSK *kept = AddObject(QStringLiteral("a"));
    kept->SetValue(5, QStringLiteral("1"), true, 0);
    kept->SetValue(31, QStringLiteral("30"), true, 0);
    Dialog->Prepare(true);
    Tick(QStringLiteral("Zysk"), true);
    Tick(QStringLiteral("Stopa zysku"), true);
    const TRuledTable *table = Generate();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(GroupColumn(table, ColumnOf(table, QStringLiteral("Stopa zysku"))), QStringList{"50,00"});
    EXPECT_EQ(GroupColumn(table, ColumnOf(table, QStringLiteral("Zysk"))), QStringList{"50,00"});
    EXPECT_EQ(GroupColumn(table, ColumnOf(table, QStringLiteral("[Wycena] Cena"))), QStringList{"30,00"});
}

TEST_F(StatisticsDialogTest, AModuleChangeDisablesTheDateBoxesOfTheLastGrouping)
{
    Dated(QStringLiteral("a"), QStringLiteral("05-03-2019"));
    AddObject(QStringLiteral("1999"), QStringLiteral("BAN"));
    AddObject(QStringLiteral("03-2001"), QStringLiteral("BAN"));
    Dialog->Prepare(true);
    Choose("ComboBoxPole", QStringLiteral("Emisja"));
    Control<QCheckBox>("CheckBoxTylkoRok")->setChecked(true);
    Choose("ComboBoxTypyObiektow", QStringLiteral("Banknoty"));
    EXPECT_EQ(Control<QComboBox>("ComboBoxPole")->currentText(), QStringLiteral("Nazwa"));
    EXPECT_FALSE(Control<QCheckBox>("CheckBoxTylkoRok")->isEnabled());
    EXPECT_EQ(GroupColumn(Generate()), (QStringList{"03-2001", "1999"}));
    // Prepare again the same way
    Choose("ComboBoxTypyObiektow", QStringLiteral("Monety"));
    Choose("ComboBoxPole", QStringLiteral("Emisja"));
    EXPECT_TRUE(Control<QCheckBox>("CheckBoxTylkoRok")->isEnabled());
    gCatalogue->CurrentModuleCode = QStringLiteral("BAN");
    Dialog->Prepare(true);
    EXPECT_FALSE(Control<QCheckBox>("CheckBoxTylkoRok")->isEnabled());
}

TEST_F(StatisticsDialogTest, ScopesTakeSelectedFilteredOrAllObjectsOfTheModule)
{
    AddObject(QStringLiteral("a"));
    AddObject(QStringLiteral("b"))->SetVisible(0);
    AddObject(QStringLiteral("c"));
    AddObject(QStringLiteral("d"), QStringLiteral("BAN"));
    Dialog->SelectedIds = {100002, 100003, 100004};
    Dialog->Prepare(true);
    struct Case {
        const char *radio;
        QStringList groups;
    };
    const Case cases[] = {
        {"RadioButtonZaznaczone", {"b", "c"}},
        {"RadioButtonZbiorczeFiltr", {"a", "c"}},
        {"RadioButtonZbiorczyWszystko", {"a", "b", "c"}},
    };
    for (const Case &c : cases) {
        Control<QRadioButton>(c.radio)->setChecked(true);
        EXPECT_EQ(GroupColumn(Generate()), c.groups) << c.radio;
    }
    // every module
    Choose("ComboBoxTypyObiektow", QStringLiteral("Wszystkie"));
    EXPECT_EQ(GroupColumn(Generate()), (QStringList{"a", "b", "c", "d"}));
}

TEST_F(StatisticsDialogTest, TheTitleIsMadeAutomaticallyOrKept)
{
    AddObject(QStringLiteral("a"))->SetValue(Kraj, QStringLiteral("Polska"), true, 0);
    Dialog->Prepare(true);
    Choose("ComboBoxPole", QStringLiteral("Kraj"));
    ASSERT_NE(Generate(), nullptr);
    const QString automatic = QStringLiteral("Zestawienie ilościowe według pola: [Kraj]");
    EXPECT_EQ(Control<QLineEdit>("LabeledEditRaportName")->text(), automatic);
    EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|") + automatic);
    EXPECT_EQ(Builder().ReportTitle, automatic);
    EXPECT_EQ(Dialog->Request.Title, automatic);

    Control<QCheckBox>("CheckBoxTytul")->setChecked(false);
    Control<QLineEdit>("LabeledEditRaportName")->setText(QStringLiteral("Moje monety"));
    ASSERT_NE(Generate(), nullptr);
    EXPECT_EQ(Paragraphs().value(0), QStringLiteral("2|Moje monety"));
    // the columns: LP, Nazwa, then the ticked ones
    const TRuledTable *table = RuledTables(QStringLiteral("statystyka")).value(0);
    EXPECT_EQ(CellTextOf(table, 0, 0), QStringLiteral("LP"));
    EXPECT_EQ(CellTextOf(table, 0, 1), QStringLiteral("Nazwa"));
    EXPECT_EQ(CellTextOf(table, 0, 2), QStringLiteral("Liczba wpisów"));
}

TEST_F(StatisticsDialogTest, AnEmptyScopeStillShowsTheTotalRow)
{
    Dialog->Prepare(true);
    const TRuledTable *table = Generate();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(CellTextOf(table, 1, 1), QStringLiteral("Razem  "));
}

TEST(StatisticsRowsTest, CompareStatisticsRowsByKindAndDirection)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TObStat a;
    a.Label = QStringLiteral("a");
    a.ObjectCount = 2;
    TObStat b;
    b.Label = QStringLiteral("b");
    b.ObjectCount = 2;
    b.AddToSum(1005, 3);
    const int savedKind = gStatisticsSortKind;
    const int savedDirection = gStatisticsSortDirection;
    struct Case {
        int kind;
        int direction;
        int expected;
    };
    const Case cases[] = {
        {1, 0, -1}, {1, 1, 1}, {2, 0, -1}, {2, 1, -1}, {1005, 0, -1}, {1005, 1, 1}, {0, 0, 0}, {0, 1, 0}, {77, 1, -1},
    };
    for (const Case &c : cases) {
        gStatisticsSortKind = c.kind;
        gStatisticsSortDirection = c.direction;
        EXPECT_EQ(CompareStatisticsRows(a, b), c.expected) << c.kind << "/" << c.direction;
    }
    gStatisticsSortKind = savedKind;
    gStatisticsSortDirection = savedDirection;
}
