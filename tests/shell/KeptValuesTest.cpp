// Values kept as they were written (text, a dot that may group thousands, more digits than a
// number holds) and amounts in currencies without a rate, as the main window shows and counts
// them: the list, the record window, the sums bar, and the list's CSV export read back by the
// import.
#include "ObjectListFixture.h"

#include "support/ModalScript.h"

#include "core/ShownText.h"
#include "core/Statystyka.h"
#include "import/CsvImport.h"
#include "reports/RaportListaObiektow.h"

#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kSrednica = 1001;   // LR
constexpr int kKatalogowa = 1002; // PRICE of the module's own

// The ids run on from 100001, so kMedal is 100002 and kZlotowka 100006. They must match the ids of
// the fixture's six objects, which every test looks up by these names.
enum : int { kMoneta = 100001, kMedal, kOrder, kDukat, kDolar, kZlotowka };

// Two million sevens, built at the first call and handed out by reference afterwards, so the
// start, the list check and the CSV check compare one and the same text without building it again.
const QString &Digits()
{
    static const QString digits(2000000, QLatin1Char('7'));
    return digits;
}

// The beginning of the sums bar's tooltip; a test adds the number of values left out, a full stop,
// a blank line and the caption.
const QString kLeftOut = QStringLiteral("Do sum nie wliczono wartości, których nie da się jednoznacznie odczytać jako "
                                        "liczby (pokazano je tak, jak je zapisano): ");
const QString kWhere = QStringLiteral(" („Ustawienia programu” → „Waluty”).");

// Starts the program over a catalogue file written beforehand, then drives the real main window.
// The tests name objects by id and turn them into rows with rowOf, so they don't depend on how the
// list is sorted.
class KeptValuesTest : public ObjectListTest
{
protected:
    // The program started over the fixture (tests/fixtures/shell/kept-values.xml), its module shown.
    void startWithKeptValues()
    {
        QByteArray xml = ReadTextFile(TestEnv::fixture(QStringLiteral("shell/kept-values.xml")));
        // The fixture holds a placeholder where the long number belongs, which keeps the file
        // small. It has to be filled in and written out before start(), or the program would open
        // without these objects. Latin-1 is enough for digits.
        xml.replace("@DIGITS@", Digits().toLatin1());
        WriteTextFile(documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml"), xml);
        start();
        FormSlownikDrzew->FormActivate();
        ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
        ASSERT_EQ(gCatalogue->Objects->GetCount(false), 6);
        showModule(QStringLiteral("KOL"));
    }

    static int rowOf(int id)
    {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A missing id is reported here, and the caller goes on with the negative
        // row.
        const int row = model()->RowOfId(id);
        EXPECT_GE(row, 0) << id;
        return row;
    }

    // Selects the objects; the sums bar's caption and tooltip.
    static std::pair<QString, QString> sumsOf(std::initializer_list<int> ids)
    {
        QItemSelectionModel *selection = list()->selectionModel();
        // Without this, the rows of an earlier call would stay selected and be added to the sums.
        // It also makes the bar count afresh when the same ids are selected again after a change
        // of rates.
        selection->clear();
        // The rows are gathered first and selected in one step, so the selection changes once and
        // not once for each id.
        QItemSelection rows;
        for (int id : ids) {
            const QModelIndex index = model()->index(rowOf(id), 0);
            rows.select(index, index);
        }
        // Each range holds just the cell in column 0; the Rows flag widens it to the whole row.
        // The label is read straight afterwards with no event loop between, so the bar has to be
        // updated while the selection changes.
        selection->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const auto *bar = FormSlownikDrzew->findChild<QLabel *>(QStringLiteral("LabelSumator"));
        return {bar->text(), bar->toolTip()};
    }
};

} // namespace

TEST_F(KeptValuesTest, TheListShowsThemAsWritten)
{
    startWithKeptValues();
    struct Case {
        int id;
        int attrId;
        QString shown;
    };
    // A text such as "ok. 300 zł" is no number, and "1.500" may mean 1500 or one and a half, so
    // both are expected untouched. The last two read as amounts and are expected formatted:
    // grouped thousands, two decimals and the currency code.
    const Case cases[] = {
        {kMoneta, FixedAttr::ZakupCena, QStringLiteral("ok. 300 zł")},
        {kMoneta, kKatalogowa, QStringLiteral("ok. 300 zł")},
        {kMedal, FixedAttr::ZakupCena, QStringLiteral("1.500")},
        {kMedal, kSrednica, QStringLiteral("1.500")},
        // as much as a list cell holds
        {kOrder, FixedAttr::ZakupCena, ShownText(Digits())},
        {kDukat, FixedAttr::ZakupCena, QStringLiteral("2 500,00 EUR")},
        {kZlotowka, FixedAttr::ZakupCena, QStringLiteral("41 298,67 PLN")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cell(rowOf(c.id), c.attrId), c.shown) << c.id << " " << c.attrId;
}

TEST_F(KeptValuesTest, TheRecordWindowShowsThemAsWritten)
{
    startWithKeptValues();
    // Setting the focus takes effect only in an active window, and the Return key below is meant
    // for a focused list.
    ASSERT_NO_FATAL_FAILURE(ActivateWindow(FormSlownikDrzew));
    const struct {
        int id;
        QString price;
        QString diameter;
    } cases[] = {
        {kMoneta, QStringLiteral("ok. 300 zł"), QString()},
        {kMedal, QStringLiteral("1.500"), QStringLiteral("1.500")},
    };
    for (const auto &c : cases) {
        // A marker that no field holds: it tells a field that was not found from one that is
        // empty, which is just what kMoneta's diameter should be.
        QString price = QStringLiteral("<not shown>");
        QString diameter = price;
        // Set up before the key is pressed, since the record window is modal: the key press
        // returns only when the window has closed, and it is this script that closes it. Rejecting
        // it leaves the object as it was for the next case.
        ModalScript script([&](QDialog *dialog) {
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("ATR_31")))
                price = edit->text();
            if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("ATR_1001")))
                diameter = edit->text();
            dialog->reject();
        });
        selectRows({rowOf(c.id)});
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        ASSERT_TRUE(script.ran()) << c.id;
        EXPECT_EQ(price, c.price) << c.id;
        EXPECT_EQ(diameter, c.diameter) << c.id;
    }
}

TEST_F(KeptValuesTest, TheSumsBarLeavesThemOutAndSaysHowMany)
{
    startWithKeptValues();
    gHomeCurrency = QStringLiteral("PLN");
    // three purchase prices and three of the module's own prices kept as written, beside a złoty price
    const auto [caption, tip] = sumsOf({kMoneta, kMedal, kOrder, kZlotowka});
    // The count covers all four objects, yet the 41 298,67 comes from kZlotowka alone.
    EXPECT_EQ(caption, QStringLiteral(" Zaznaczonych: 4 ( egz.: 4  |  kupno: 41 298,67  |  wartość: 41 298,67  |  "
                                      "stopa zysku: 0,0%  |  [Wycena] Cena: 0,00  |  [Zakup] Cena: 41 298,67  |  "
                                      "[Sprzedaż] Cena: 0,00  |  Wartość katalogowa: 0,00 )"));
    // Six values, not three objects: each of the three has two prices that can't be read. The
    // diameter "1.500" of kMedal is not a price and isn't counted. The caption starts with a
    // blank, which the tooltip drops.
    EXPECT_EQ(tip, kLeftOut + QStringLiteral("6.\n\n") + caption.trimmed());

    // With nothing left out there is no tooltip at all.
    EXPECT_EQ(sumsOf({kZlotowka}).second, QString());
}

TEST_F(KeptValuesTest, TheSumsBarNamesTheCurrenciesAddedWithoutARate)
{
    startWithKeptValues();
    // The three purchases are 2500 EUR, 1234,56 USD and 41 298,67 PLN. One to one they make 45
    // 033,23. With the euro at 4,30 they make 10 750 + 1234,56 + 41 298,67 = 53 283,23, and with
    // the dollar at 4 as well, 10 750 + 4938,24 + 41 298,67 = 56 986,91. A rate that is no number,
    // as "cztery", counts as not set.
    const struct {
        const char *what;
        QString usd, eur;
        QString purchase;
        QString tip;
    } cases[] = {
        {"no rates: one to one", "", "", "45 033,23",
         "Kwoty w USD i EUR dodano po kursie 1, bo kursy tych walut nie są ustawione" + kWhere},
        {"the dollar's rate unreadable", "cztery", "4,30", "53 283,23",
         "Kwoty w USD dodano po kursie 1, bo kurs tej waluty nie jest ustawiony" + kWhere},
        {"both rates set", "4", "4,30", "56 986,91", ""},
    };
    for (const auto &c : cases) {
        // The rates are set before the rows are selected, because the sums are worked out when the
        // selection changes.
        gRateUSD = c.usd;
        gRateEUR = c.eur;
        const auto [caption, tip] = sumsOf({kDukat, kDolar, kZlotowka});
        EXPECT_TRUE(caption.contains(QStringLiteral("kupno: ") + c.purchase + QStringLiteral("  |"))) << c.what << " " << caption.toStdString();
        EXPECT_EQ(tip, c.tip.isEmpty() ? QString() : c.tip + QStringLiteral("\n\n") + caption.trimmed()) << c.what;
    }
}

TEST_F(KeptValuesTest, TheCsvExportWritesThemAsWrittenAndTheImportKeepsThem)
{
    startWithKeptValues();
    // One list serves both ways: it gives the order of the exported fields and, further down, the
    // attribute each file column is linked to.
    const std::vector<TCsvColumn> columns{{QStringLiteral("Nazwa"), FixedAttr::Nazwa},
                                          {QStringLiteral("Cena zakupu"), FixedAttr::ZakupCena},
                                          {QStringLiteral("Średnica"), kSrednica},
                                          {QStringLiteral("Wartość katalogowa"), kKatalogowa}};
    // A value to compare after the import: the object it was exported from and the attribute.
    struct Kept {
        int source;
        int attrId;
    };
    const struct {
        const char *what;
        std::vector<int> exported;
        std::vector<Kept> kept;
    } cases[] = {
        {"the values kept as written alone",
         {kMoneta, kMedal, kOrder},
         {{kMoneta, FixedAttr::ZakupCena},
          {kMoneta, kKatalogowa},
          {kMedal, FixedAttr::ZakupCena},
          {kMedal, kSrednica},
          {kMedal, kKatalogowa},
          {kOrder, FixedAttr::ZakupCena},
          {kOrder, kKatalogowa}}},
        // the file's decimal commas tell the import how to read "1.500" there
        {"beside prices that read",
         {kMoneta, kMedal, kOrder, kDukat, kDolar, kZlotowka},
         {{kMoneta, FixedAttr::ZakupCena},
          {kMoneta, kKatalogowa},
          {kOrder, FixedAttr::ZakupCena},
          {kOrder, kKatalogowa}}},
    };
    // Numbers the files, so each case writes and reads one of its own.
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TObiektSK *> source;
        for (int id : c.exported)
            source.push_back(gCatalogue->Objects->FindByID(id));
        const QByteArray csv = BuildCsv(columns, source, TCsvOptions());
        const QString text = QString::fromUtf8(csv);
        // The fields follow the order of the columns, each in quotes, and a missing diameter is
        // written as an empty pair of quotes and not skipped, or the price after it would move
        // into the wrong column.
        for (const QString &record : {QStringLiteral("\"Moneta\";\"ok. 300 zł\";\"\";\"ok. 300 zł\"\r\n"),
                                      QStringLiteral("\"Medal\";\"1.500\";\"1.500\";\"1.500\"\r\n"),
                                      QStringLiteral("\"Order\";\"") + Digits() + QStringLiteral("\";\"\";\"")
                                          + Digits() + QStringLiteral("\"\r\n")})
            EXPECT_TRUE(text.contains(record)) << record.left(40).toStdString();

        const QString file = path(QStringLiteral("eksport%1.csv").arg(++run));
        WriteTextFile(file, csv);
        CsvImport::TRequest request;
        request.FileName = file;
        request.ModuleCode = QStringLiteral("KOL");
        // Fills in the separator and the columns of the request, which the import below is given.
        ASSERT_EQ(CsvImport::ReadHeader(file, request.Separator, request.Columns), CsvImport::THeader::Read);
        for (int column = 0; column < int(columns.size()); ++column)
            request.Links.push_back({column, columns[size_t(column)].AttributeId});
        // Both cases import into the same catalogue: the first takes it from 6 objects to 9, the
        // second from 9 to 15. So the count and the known ids are taken anew before each import.
        const int before = gCatalogue->Objects->GetCount(false);
        std::vector<int> known;
        for (const auto &object : gCatalogue->Objects->Items)
            known.push_back(object->ID);
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, request);
        ASSERT_EQ(result.Inserted, int(c.exported.size())) << result.Message.toStdString();
        ASSERT_EQ(gCatalogue->Objects->GetCount(false), before + int(c.exported.size()));

        // the import keeps each as the same text, or reads it again as a value kept as written
        const auto &items = gCatalogue->Objects->Items;
        for (const Kept &k : c.kept) {
            const TObiektSK *original = gCatalogue->Objects->FindByID(k.source);
            // The copy has the name of its original, and so do copies from an earlier case; an id
            // that wasn't known before this import singles out the right one.
            const auto copy = std::find_if(items.begin(), items.end(), [&](const auto &object) {
                return std::find(known.begin(), known.end(), object->ID) == known.end()
                       && object->GetRawValue(FixedAttr::Nazwa) == original->GetRawValue(FixedAttr::Nazwa);
            });
            ASSERT_NE(copy, items.end()) << k.source;
            EXPECT_EQ((*copy)->GetRawValue(k.attrId), original->GetRawValue(k.attrId)) << k.source << " " << k.attrId;
            // The shown text is compared too, as equal raw texts alone would not tell whether both
            // objects present the value alike.
            EXPECT_EQ((*copy)->GetValueText(k.attrId, nullptr, 0), original->GetValueText(k.attrId, nullptr, 0));
        }
    }
}
