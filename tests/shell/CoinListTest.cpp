// The collector-coin list: the dialog's filters and order, the choice, the coins added to the
// catalogue, and the list that comes with the program.
#include "HiddenCommandsFixture.h"

#include <QHeaderView>
#include <QSet>
#include <QTreeWidget>

namespace {

// Compared in full with the prompt's text, so a change of wording in the program has to be
// repeated here.
const QString kNoModule = QStringLiteral(
    "W bazie danych nie wczytano zbioru: Monety lub nie zaimportowano danych z programu Numivo. Dodaj ten zbiór do "
    "bazy danych lub wczytaj dane z programu Numivo i uruchom funkcję ponownie!");

// Splits at line feeds alone: one at the end of the fixture gives a last, empty entry, and a
// carriage return would stay on its line.
QStringList FixtureList()
{
    return QString::fromUtf8(ReadTextFile(TestEnv::fixture(QStringLiteral("shell/coins/monety.txt")))).split(u'\n');
}

} // namespace

class CoinListTest : public HiddenCommandsTest
{
protected:
    void SetUp() override
    {
        HiddenCommandsTest::SetUp();
        // A fatal failure inside a helper ends just that helper; the macro ends SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startWithCatalogue());
        // Set after the start, because the main window begins with the shipped list and the tests
        // need the few known coins of the fixture.
        FormSlownikDrzew->CoinList = FixtureList();
    }

    // Both kinds of module used here get the same names and differ in code alone, "coin" or
    // "im_coin". The catalogue takes ownership, so `module` is empty after the move.
    static void addModule(const char *code)
    {
        auto module = std::make_unique<KWModulItem>(QStringLiteral("Monety kolekcjonerskie"), QStringLiteral("Moneta"),
                                                    QString::fromLatin1(code));
        module->CreateDefaultAttributes(true);
        gCatalogue->AddModule(std::move(module));
    }

    static QTreeWidget *rows(QDialog *dialog) { return child<QTreeWidget>(dialog, "ListViewOsoby"); }

    // A column of the dialog's rows (0 year, 1 nominal, 2 name, 3 series, 4 number).
    static QStringList column(int index)
    {
        // Reads the texts through the form in their present order, so comparisons check the
        // sorting as well as the content. value() gives an empty string for a column that a row
        // lacks.
        QStringList texts;
        for (int row = 0; row < FormDodawanieMonet->RowCount(); ++row)
            texts.append(FormDodawanieMonet->RowTexts(row).value(index));
        return texts;
    }

    // Sets the state of each row both ways, so an earlier selection does not survive. It relies on
    // row n of the widget being row n of RowTexts; a number that is not listed is passed over
    // silently.
    static void selectNumbers(QDialog *dialog, const QSet<QString> &numbers)
    {
        QTreeWidget *list = rows(dialog);
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            list->topLevelItem(row)->setSelected(numbers.contains(FormDodawanieMonet->RowTexts(row).value(4)));
    }

    // The dialog opened by the hidden command, the given coins chosen and inserted.
    void addCoins(const QSet<QString> &numbers)
    {
        // The lambda works while the dialog is open: the selection has to be made before the
        // insert button is clicked, as an empty one is refused.
        runDialog("Dodajmonetyzlistymonetkolek1", [&](QDialog *dialog) {
            selectNumbers(dialog, numbers);
            click(dialog, "BitBtnZapisz");
        });
    }

    // Finds an object by the coin's list number, kept in KOD_I, and not by its ID. The catalogue
    // keeps ownership, and null means no such coin, so callers check before use.
    static TObiektSK *coin(const QString &number)
    {
        for (const auto &held : gCatalogue->Objects->Items) {
            if (held->KOD_I == number)
                return held.get();
        }
        return nullptr;
    }
};

TEST_F(CoinListTest, WithoutACoinModuleTheCommandOnlyTellsSo)
{
    // Triggered directly and not through runDialog, because without a coin module there is just a
    // prompt to expect.
    item("Dodajmonetyzlistymonetkolek1")->trigger();
    EXPECT_EQ(prompt_->texts(), QStringList{kNoModule});
    EXPECT_EQ(FormDodawanieMonet->RowCount(), 0);
}

TEST_F(CoinListTest, FiltersNarrowTheListAsTheyAreTyped)
{
    addModule("coin");
    struct Case {
        const char *year, *nominal, *name, *series;
        QStringList numbers;
    };
    // Expected numbers stand in list order. Year "20" finds nothing although 2004 and 2010 begin
    // with it, and nominal "2" finds coin 205 but not 101, whose nominal is 20. Names and series
    // match on a part, whatever the case, Polish letters included: "zwierz" finds "Zwierzęta
    // świata". In "?ubr" the question mark stands for the Ż of "Żubr".
    const Case cases[] = {
        {"", "", "", "", {"42", "205", "310", "101"}},
        {"20", "", "", "", {}},
        {"2004", "", "", "", {"205", "310"}},
        {"", "2", "", "", {"205"}},
        {"", "20", "", "", {"101"}},
        {"", "", "?ubr", "", {"205"}},
        {"", "", "zamek;", "", {"310"}},
        {"", "", "ŁÓDŹ", "", {"42"}},
        {"", "", "", "zwierz", {"205", "101"}},
        {"2004", "", "", "zamki", {"310"}},
    };
    runDialog("Dodajmonetyzlistymonetkolek1", [&](QDialog *dialog) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.year) + "|" + c.nominal + "|" + c.name + "|" + c.series);
            // All four fields are set for each case, so no filter is left over from the one
            // before. setText() emits textChanged but not textEdited, so the list has to follow
            // the former.
            child<QLineEdit>(dialog, "AdvEditRok")->setText(QString::fromUtf8(c.year));
            child<QLineEdit>(dialog, "AdvEditNominal")->setText(QString::fromUtf8(c.nominal));
            child<QLineEdit>(dialog, "AdvEditNazwa")->setText(QString::fromUtf8(c.name));
            child<QLineEdit>(dialog, "AdvEditSeria")->setText(QString::fromUtf8(c.series));
            EXPECT_EQ(column(4), c.numbers);
            // The second number counts the rows left by the filters, not the whole list: year 2004
            // gives "Wybrano 0 z 2".
            EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(),
                      QStringLiteral("Wybrano 0 z ") + QString::number(c.numbers.size()));
        }
    });
}

TEST_F(CoinListTest, TheListOpensNewestFirstAndHeaderClicksToggleTheOrder)
{
    addModule("coin");
    runDialog("Dodajmonetyzlistymonetkolek1", [&](QDialog *dialog) {
        QHeaderView *header = rows(dialog)->header();
        const auto clickHeader = [header](int section) {
            // Header clicks are received by the viewport. Ten pixels in from the section's left
            // edge keeps clear of the border, where a press would resize the column.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
        };
        EXPECT_EQ(column(0), (QStringList{"2010", "2004", "2004", "1995"}));
        // Header sections are numbered one higher than the indexes of column(): section 1 is the
        // year, which column(0) reads.
        EXPECT_EQ(header->sortIndicatorSection(), 1);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
        keepScreenshot(dialog, QStringLiteral("UDodawanieMonet"));

        // The list is already sorted by this section, so the click reverses it. A click on another
        // section starts in ascending order.
        clickHeader(1);
        EXPECT_EQ(column(0), (QStringList{"1995", "2004", "2004", "2010"}));
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeader(2);
        // Nominals are ordered as numbers; as text, "10" and "100" would come before "2".
        EXPECT_EQ(column(1), (QStringList{"2", "10", "20", "100"}));
        clickHeader(2);
        EXPECT_EQ(column(1), (QStringList{"100", "20", "10", "2"}));
        clickHeader(3);
        // The order is that of the Polish alphabet. By character code Ł would come after Z, and
        // "Łódź" would not be first.
        EXPECT_EQ(column(2), (QStringList{"Łódź", "Orzeł bielik", "Zamek; w Malborku", "Żubr"}));
        EXPECT_EQ(header->sortIndicatorSection(), 3);
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        clickHeader(4);
        // Coin 42 has no series, and the empty text sorts before the others.
        EXPECT_EQ(column(3), (QStringList{"", "Zamki", "Zwierzęta świata", "Zwierzęta świata"}));
    });
}

TEST_F(CoinListTest, InsertingWithNothingSelectedIsRefused)
{
    addModule("coin");
    // Noted inside the lambda, while the dialog is still running; once runDialog returns, it is
    // too late to see whether the refusal kept it open.
    bool open = false;
    runDialog("Dodajmonetyzlistymonetkolek1", [&](QDialog *dialog) {
        click(dialog, "BitBtnZapisz");
        open = dialog->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Nie wybrano monet do dodania do bazy danych!")});
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 7);
}

TEST_F(CoinListTest, ChosenCoinsBecomeObjectsOfTheImportedCoinModule)
{
    addModule("coin");
    addModule("im_coin");
    // Taken before the insertion, as the new IDs are expected to continue from it without a gap.
    const int lastId = gCatalogue->Objects->LastID;
    addCoins({"205", "310"});

    EXPECT_EQ(prompt_->texts(), QStringList{QStringLiteral("Dodano do bazy nowe monety : 2")});
    EXPECT_EQ(FormDodawanieMonet->ChosenCoins, (QList<int>{205, 310}));
    TObiektSK *zamek = coin(QStringLiteral("310"));
    TObiektSK *zubr = coin(QStringLiteral("205"));
    ASSERT_TRUE(zamek && zubr);
    // With both modules present the coins go to im_coin, although coin was added first; the object
    // counts further down confirm it.
    EXPECT_EQ(zamek->KOD, QStringLiteral("im_coin"));
    // in list order: 205 comes first
    EXPECT_EQ(zubr->ID, lastId + 1);
    EXPECT_EQ(zamek->ID, lastId + 2);
    // The ID is held twice, as a member and as the text of an attribute, and the two have to
    // agree.
    EXPECT_EQ(zamek->GetRawValue(FixedAttr::ID), QString::number(zamek->ID));
    // Attribute numbers with the texts expected for coin 310. Attribute 3 is empty but must still
    // exist, which is why the loop checks FindValue besides the text.
    const std::pair<int, const char *> values[] = {
        {1005, "RP po denominacji"}, {1, "Zamek; w Malborku"}, {1006, "Zamki"}, {1008, "10"}, {1009, "PLN"},
        {1016, "Ag"}, {1017, "925"}, {3, ""}, {1012, "40x28 (prostokąt)"}, {1010, "14,14"}, {1002, "50000"},
        {1001, "01-09-2004"}, {1013, "lustrzany"}, {1004, "55"}};
    for (const auto &[attr, text] : values) {
        EXPECT_EQ(zamek->GetRawValue(attr), QString::fromUtf8(text)) << attr;
        EXPECT_NE(zamek->FindValue(attr), nullptr) << attr;
    }
    // A coin gets one of two size attributes: the rectangular 310 has 1012 with "40x28
    // (prostokąt)" and no 1011, while 205 has 1011 with "27" and no 1012.
    EXPECT_EQ(zamek->FindValue(1011), nullptr);
    EXPECT_EQ(zubr->GetRawValue(1011), QStringLiteral("27"));
    EXPECT_EQ(zubr->FindValue(1012), nullptr);
    // Joins each document into name=path|flag, so one comparison covers order, links and print
    // flag; nothing after the bar means an empty flag.
    const auto documents = [](const TObiektSK *held) {
        QStringList texts;
        for (const TPlikM &document : held->Documents)
            texts.append(document.Name + u'=' + document.Path + u'|' + document.PrintFlag);
        return texts;
    };
    EXPECT_EQ(documents(zamek), (QStringList{"Opis monety ze strony NBP=https://example.org/310.pdf|",
                                             "Rewers=https://example.org/310r.jpg|",
                                             "Awers=https://example.org/310a.jpg|"}));
    // Coin 205 has no description document, and no empty entry is made in its place.
    EXPECT_EQ(documents(zubr),
              (QStringList{"Rewers=https://example.org/205r.jpg|", "Awers=https://example.org/205a.jpg|"}));
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("im_coin"))->ObjectCount, 2);
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("coin"))->ObjectCount, 0);
    EXPECT_TRUE(gCatalogue->IsModified());

    // found by the search over all fields at once
    gCatalogue->Objects->QuickSearch(-100, QStringLiteral("malborku"), true, false, 1);
    // "malborku" matches "Zamek; w Malborku" despite the capital, and the coin that does not match
    // is hidden, not removed.
    EXPECT_EQ(zamek->Visible, 1);
    EXPECT_EQ(zubr->Visible, 0);

    // a second run offers only the rest
    prompt_->clear();
    QStringList offered;
    // Looks at the rows without inserting. Coins 205 and 310 are now in the catalogue, and the
    // other two keep their order.
    runDialog("Dodajmonetyzlistymonetkolek1", [&](QDialog *) { offered = column(4); });
    EXPECT_EQ(offered, (QStringList{"42", "101"}));
}

// Built on HiddenCommandsTest, because the SetUp of CoinListTest would put the fixture's coins in
// place of the shipped list.
TEST_F(HiddenCommandsTest, TheShippedCoinListHoldsWellFormedLines)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue());
    const QStringList lines = ShippedCoinList();
    // the main window holds the shipped list until a test replaces it
    EXPECT_EQ(FormSlownikDrzew->CoinList, lines);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_LT(SplitCoinLine(lines.first()).size(), kCoinLineMinFields) << "the first line names the list's source";
    static const QRegularExpression date(QStringLiteral("^\\d{2}-\\d{2}-\\d{4}$"));
    static const QRegularExpression link(QStringLiteral("^https?://\\S+$"));
    QSet<int> numbers;
    int coins = 0;
    for (const QString &line : lines) {
        const QStringList fields = SplitCoinLine(line);
        // Lines with too few fields, such as the first, are not coins; they are skipped without
        // being counted.
        if (fields.size() < kCoinLineMinFields)
            continue;
        SCOPED_TRACE(line.toStdString());
        ++coins;
        // Must be fatal: the checks below index fields up to 16.
        ASSERT_EQ(fields.size(), 17);
        bool ok = false;
        const int number = fields[0].toInt(&ok);
        EXPECT_TRUE(ok);
        // Numbers have to be unique, since a coin is chosen and looked up by its number.
        EXPECT_FALSE(numbers.contains(number));
        numbers.insert(number);
        EXPECT_TRUE(date.match(fields[11]).hasMatch());
        fields[3].toInt(&ok);
        EXPECT_TRUE(ok);
        fields[13].toInt(&ok);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(link.match(fields[14]).hasMatch());
        EXPECT_TRUE(link.match(fields[15]).hasMatch());
        // The last link may be missing, and then the field holds a question mark; the two before
        // it are required.
        EXPECT_TRUE(fields[16] == QLatin1String("?") || link.match(fields[16]).hasMatch());
    }
    // Guards against a list whose lines were all skipped, for which the loop would have checked
    // nothing.
    EXPECT_GT(coins, 0);
}

TEST(CoinLineTest, SplitsAtSemicolonsOutsideQuotesAndTrims)
{
    // The semicolon inside the quotes does not split, the quotes themselves are dropped, and the
    // one at the end adds an empty fourth field. Names such as "Zamek; w Malborku" depend on this.
    EXPECT_EQ(SplitCoinLine(QStringLiteral(" 1 ;\"a; b\" ; c;")), (QStringList{"1", "a; b", "c", ""}));
    // An empty line gives one empty field and not an empty list, so first() on the result is
    // valid.
    EXPECT_EQ(SplitCoinLine(QString()), QStringList{QString()});
}
