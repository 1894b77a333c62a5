// A save of the record window writes what the user changed and nothing else. Values from imports,
// foreign catalogues or a lowered precision carry more digits or other forms than the window shows
// ("3,14159" shown as "3,14"); left alone they stay byte for byte, changed they are stored in the
// program's form. Currencies: every price without a value starts at the home currency, and a
// currency typed with the amount sets its box or is told.
#include "RecordWindowFixture.h"

#include "core/DMModule.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

constexpr int kSrednica = 1010; // LR, two decimals
constexpr int kUwagi = 1011;    // TEXT: the field changed when another is to stay

// The first value of each attribute with its currency, as the catalogue file would write it.
using StoredValues = std::map<int, std::pair<QString, int>>;

StoredValues ValuesOf(const TObiektSK &object)
{
    StoredValues values;
    for (const TDaneAtr &value : object.Values)
        values.emplace(value.AttrId, std::make_pair(value.Value, value.Currency));
    return values;
}

std::string Describe(const StoredValues &values)
{
    std::string text;
    for (const auto &[id, value] : values)
        text += std::to_string(id) + "=\"" + value.first.toStdString() + "\"@" + std::to_string(value.second) + " ";
    return text;
}

// Every currency box of the window: the fixed page's three and the one of the price attribute.
const char *const kCurrencyBoxes[] = {"ATR_21_W", "ATR_31_W", "ATR_41_W", "ATR_W_1005"};

} // namespace

class RecordWindowChangesTest : public RecordWindowTest
{
protected:
    void SetUp() override
    {
        RecordWindowTest::SetUp();
        AddAttr(*MixModule, kSrednica, "LR", QStringLiteral("Średnica"), QString());
        MixModule->FindAttr(kSrednica)->Precision = 2;
        AddAttr(*MixModule, kUwagi, "TEXT", QStringLiteral("Uwagi"), QString());
    }

    // What a user does to a field: "#n" chooses currency n for the field's price, "Y", "N" or ""
    // set a check box, "*n" gives n marks of rating; any other text is typed over the field.
    void Change(int id, const QString &input)
    {
        if (id == FixedAttr::Ocena) {
            Form->SetRating(input.mid(1).toInt());
            return;
        }
        if (input.startsWith(QLatin1Char('#'))) {
            const QString box = id >= 20 && id < 50 ? Attr(id) + QStringLiteral("_W") : QStringLiteral("ATR_W_%1").arg(id);
            Find<QComboBox>(box)->setCurrentIndex(input.mid(1).toInt());
            return;
        }
        QWidget *editor = Find<QWidget>(Attr(id));
        if (auto *check = qobject_cast<QCheckBox *>(editor))
            check->setCheckState(input == "Y" ? Qt::Checked : input == "N" ? Qt::Unchecked : Qt::PartiallyChecked);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            memo->setPlainText(input);
        else if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setEditText(input);
        else
            qobject_cast<QLineEdit *>(editor)->setText(input);
    }

    void ExpectHomeCurrencyEverywhere(const std::string &what) const
    {
        for (const char *box : kCurrencyBoxes)
            EXPECT_EQ(Find<QComboBox>(QLatin1String(box))->currentIndex(), 0) << what << ": " << box;
    }
};

TEST_F(RecordWindowChangesTest, AValueIsWrittenOnlyWhenItsFieldChanged)
{
    const struct {
        int id;
        const char *stored;
        int currency;
        const char *input;   // the change made to the field itself
        const char *changed; // what the save then stores
        int changedCurrency;
    } rows[] = {
        // TEXT, lookup and dictionary: shown trimmed, stored as typed
        {FixedAttr::Nazwa, " Złoty  dukat ", 0, "Dukat", "Dukat", 0},
        {Mix::Kraj, " Polska ", 0, "Czechy ", "Czechy ", 0},
        {Mix::Metal, "Ag ", 0, "Au", "Au", 0},
        // MEMO: shown by lines, stored with CR LF
        {Mix::Notatki, "linia 1\nlinia 2 ", 0, "a\nb", "a\r\nb", 0},
        {FixedAttr::SlowaKluczowe, "srebro\rmennica", 0, "srebro", "srebro", 0},
        // LN: grouped when shown, stored without the blanks
        {Mix::Rok, "1 923", 0, "1 924", "1924", 0},
        {Mix::Rok, "12345678901234567", 0, "1923", "1923", 0},
        {Mix::Rok, "ok. 1900", 0, "1 900", "1900", 0},
        {FixedAttr::Ilosc, "0003", 0, "4", "4", 0},
        // LR at precision 0 (15 digits shown) and 2 (two decimals shown)
        {Mix::Waga, "0,12345678901234567", 0, "0,5", "0,5", 0},
        {Mix::Waga, "3.14159", 0, "3 141,59", "3141,59", 0},
        {kSrednica, "3,14159", 0, "3,15", "3,15", 0},
        {kSrednica, "2,71828", 0, "2,7", "2,7", 0},
        {kSrednica, "12345678901234567,5", 0, "1 234,567", "1234,567", 0},
        // PRICE in each currency: two decimals shown
        {Mix::Wartosc, "0,125", 0, "0,5", "0,5", 0},
        {Mix::Wartosc, "1234,567", 1, "2 500", "2500", 1},
        {Mix::Wartosc, "99", 2, "99,5", "99,5", 2},
        {Mix::Wartosc, "1 234,5", 3, "1 234,55", "1234,55", 3},
        {Mix::Wartosc, "0,12345678901234567", 4, "7", "7", 4},
        {Mix::Wartosc, "12345678901234567,5", 5, "12", "12", 5},
        // the currency alone: the amount keeps its text
        {Mix::Wartosc, "99", 1, "#2", "99", 2},
        {Mix::Wartosc, "0,125", 2, "#0", "0,125", 0},
        // DATE in every stored form; a changed date is stored as "dd-mm-yyyy"
        {Mix::Zakupiona, "17-05-2024", 0, "1.2.2020", "01-02-2020", 0},
        {Mix::Zakupiona, "05-2024", 0, "18-05-2024", "18-05-2024", 0},
        {Mix::Zakupiona, "2024", 0, "2023", "2023", 0},
        {Mix::Zakupiona, "15.03.2021", 0, "16.03.2021", "16-03-2021", 0},
        {Mix::Zakupiona, " 1-3-2021", 0, "2/3/2021", "02-03-2021", 0},
        {Mix::Zakupiona, "15/03/2021", 0, "", "", 0},
        // TN: Y, N and forms the program does not write ("1" from a spreadsheet)
        {Mix::Obiegowa, "Y", 0, "N", "N", 0},
        {Mix::Obiegowa, "N", 0, "", "", 0},
        {Mix::Obiegowa, "1", 0, "Y", "Y", 0},
        {Mix::Obiegowa, "yes", 0, "N", "N", 0},
        {Mix::Obiegowa, "", 0, "Y", "Y", 0},
        {FixedAttr::Wyrozniony, "1", 0, "N", "N", 0},
        // the rating as stored elsewhere
        {FixedAttr::Ocena, "07", 0, "*8", "8", 0},
        // the fixed page: prices, dates, methods and places
        {FixedAttr::WycenaCena, "1234,567", 2, "2 000", "2000", 2},
        {FixedAttr::ZakupCena, "0,125", 1, "#4", "0,125", 4},
        {FixedAttr::SprzedazCena, "99", 0, "99,9", "99,9", 0},
        {FixedAttr::WycenaData, "15.03.2021", 0, "1.2.2020", "01-02-2020", 0},
        {FixedAttr::ZakupData, "2021", 0, "2022", "2022", 0},
        {FixedAttr::SprzedazData, " 05-2024 ", 0, "06-2024", "06-2024", 0},
        {FixedAttr::ZakupSposob, " Aukcja ", 0, "Sklep", "Sklep", 0},
        {FixedAttr::WycenaSposob, "Katalog ", 0, "Wycena", "Wycena", 0},
        {FixedAttr::SprzedazSposob, "\tAllegro", 0, "Giełda", "Giełda", 0},
        {FixedAttr::ZakupMiejsce, " Kraków  ", 0, "Gdańsk", "Gdańsk", 0},
        {FixedAttr::WycenaMiejsce, "Warszawa ", 0, "Łódź", "Łódź", 0},
        {FixedAttr::SprzedazMiejsce, " Poznań", 0, "Wrocław", "Wrocław", 0},
    };
    for (const auto &row : rows) {
        const std::string what = std::to_string(row.id) + " \"" + row.stored + "\"@" + std::to_string(row.currency);
        TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Okaz")},
                                                              {Mix::Pelna, QStringLiteral(" zapisana pełna ")},
                                                              {FixedAttr::DataWprowadzenia, QStringLiteral("1.3.2021")}});
        object->SetValue(row.id, QString::fromUtf8(row.stored), true, row.currency);
        object->PersonLink().Text = QStringLiteral(" Jan  Kowalski ");
        object->PersonLink().Id = QStringLiteral("@I12@");
        const StoredValues before = ValuesOf(*object);

        // another field changed: every value stays as it was stored
        Open(object);
        Find<QLineEdit>(Attr(kUwagi))->setText(QStringLiteral("uwaga"));
        ASSERT_TRUE(Form->ZapiszDane()) << what;
        StoredValues expected = before;
        expected[kUwagi] = {QStringLiteral("uwaga"), 0};
        expected[FixedAttr::DataModyfikacji] = {QStringLiteral("17-05-2024"), 0};
        EXPECT_EQ(ValuesOf(*object), expected) << what << "\n  got: " << Describe(ValuesOf(*object));
        EXPECT_EQ(object->Person->Text, " Jan  Kowalski ") << what;
        EXPECT_EQ(object->Person->Id, "@I12@") << what;
        Form->hide();

        // the field itself changed: it alone is stored, in the program's form
        Open(object);
        Change(row.id, QString::fromUtf8(row.input));
        Prompts->clear();
        ASSERT_TRUE(Form->ZapiszDane()) << what;
        EXPECT_TRUE(Prompts->texts().isEmpty()) << what << ": " << Prompts->texts().join(" | ").toStdString();
        expected[row.id] = {QString::fromUtf8(row.changed), row.changedCurrency};
        // the composite of name and country follows its parts
        if (row.id == FixedAttr::Nazwa)
            expected[Mix::Pelna] = {QStringLiteral("Dukat"), 0};
        if (row.id == Mix::Kraj)
            expected[Mix::Pelna] = {QStringLiteral("Okaz Czechy"), 0};
        EXPECT_EQ(ValuesOf(*object), expected) << what << "\n  got: " << Describe(ValuesOf(*object));
        Form->hide();
    }
}

// Long texts are read apart from the short ones; a long price keeps its currency all the same.
TEST_F(RecordWindowChangesTest, ALongPriceKeepsItsCurrencyThroughTheCatalogueFile)
{
    QTemporaryDir dir;
    TDM dataModule;
    DM = &dataModule;
    const QString longPrice = QStringLiteral("12345678901234567,5");
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Dukat")}});
    object->SetValue(Mix::Wartosc, longPrice, true, 5);
    object->SetValue(FixedAttr::ZakupCena, QStringLiteral("1 234 567 890,125"), true, 3);
    const int id = object->ID;
    gCatalogue->SetFileName(dir.filePath(QStringLiteral("baza.xml")));
    ASSERT_TRUE(gCatalogue->Save());
    gCatalogue->ClearObjects();
    ASSERT_TRUE(gCatalogue->Load(false));
    TObiektSK *loaded = gCatalogue->Objects->FindByID(id);
    ASSERT_NE(loaded, nullptr);
    const StoredValues stored = ValuesOf(*loaded);
    EXPECT_EQ(stored.at(Mix::Wartosc), std::make_pair(longPrice, 5));
    EXPECT_EQ(stored.at(FixedAttr::ZakupCena), std::make_pair(QStringLiteral("1 234 567 890,125"), 3));

    Open(loaded);
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc))->currentIndex(), 5);
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("ATR_31_W"))->currentIndex(), 3);
    Find<QLineEdit>(Attr(FixedAttr::Nazwa))->setText(QStringLiteral("Dukat 1923"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(ValuesOf(*loaded).at(Mix::Wartosc), std::make_pair(longPrice, 5));
    EXPECT_EQ(ValuesOf(*loaded).at(FixedAttr::ZakupCena), std::make_pair(QStringLiteral("1 234 567 890,125"), 3));
    Form->hide();
    Form->CurrentObject = nullptr;
    DM = nullptr;
}

TEST_F(RecordWindowChangesTest, AFieldChangedAndChangedBackIsNotWritten)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{kSrednica, QStringLiteral("3,14159")},
                                                          {Mix::Zakupiona, QStringLiteral("15.03.2021")}});
    object->SetValue(Mix::Wartosc, QStringLiteral("0,125"), true, 2);
    Open(object);
    auto *srednica = Find<QLineEdit>(Attr(kSrednica));
    EXPECT_EQ(srednica->text(), "3,14");
    srednica->setText(QStringLiteral("3"));
    srednica->setText(QStringLiteral("3,14"));
    // leaving the fields reformats nothing that was not changed
    emit Find<QLineEdit>(Attr(Mix::Zakupiona))->editingFinished();
    emit Find<QLineEdit>(Attr(Mix::Wartosc))->editingFinished();
    auto *currency = Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc));
    currency->setCurrentIndex(3);
    currency->setCurrentIndex(2);
    Find<QLineEdit>(Attr(FixedAttr::Nazwa))->setText(QStringLiteral("Grosz"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(object->GetRawValue(kSrednica), "3,14159");
    EXPECT_EQ(object->GetRawValue(Mix::Zakupiona), "15.03.2021");
    EXPECT_EQ(object->GetRawValue(Mix::Wartosc), "0,125");
    EXPECT_EQ(object->FindValue(Mix::Wartosc)->Currency, 2);

    // after a save, what it stored is the field's new starting point
    srednica->setText(QStringLiteral("2,5"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(object->GetRawValue(kSrednica), "2,5");
    Find<QLineEdit>(Attr(FixedAttr::Nazwa))->setText(QStringLiteral("Grosz 2"));
    object->SetValue(kSrednica, QStringLiteral("2,50000"), true, 0);
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(object->GetRawValue(kSrednica), "2,50000");
}

TEST_F(RecordWindowChangesTest, AnUntouchedValueIsNotQuestionedNorCheckedForDuplicates)
{
    MixModule->FindAttr(Mix::Kraj)->Unique = 1;
    AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Pierwszy")}, {Mix::Kraj, QStringLiteral("Polska")}});
    // a catalogue written elsewhere: a duplicate already there, and a year that is no number
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Drugi")},
                                                          {Mix::Kraj, QStringLiteral("Polska")},
                                                          {Mix::Rok, QStringLiteral("ok. 1900")}});
    Open(object);
    Find<QLineEdit>(Attr(FixedAttr::Nazwa))->setText(QStringLiteral("Drugi grosz"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_TRUE(Prompts->texts().isEmpty()) << Prompts->texts().join(" | ").toStdString();
    EXPECT_EQ(object->GetRawValue(FixedAttr::Nazwa), "Drugi grosz");
    EXPECT_EQ(object->GetRawValue(Mix::Rok), "ok. 1900");
}

TEST_F(RecordWindowChangesTest, EveryPriceWithoutAValueStartsAtTheHomeCurrency)
{
    for (const int foreign : {2, 1, 0}) {
        const std::string what = "after a price in currency " + std::to_string(foreign);
        // an object priced in that currency everywhere, between two without prices
        TObiektSK *before = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Bez ceny 1")}});
        TObiektSK *priced = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Z ceną")}});
        for (const int id : {FixedAttr::WycenaCena, FixedAttr::ZakupCena, FixedAttr::SprzedazCena, Mix::Wartosc})
            priced->SetValue(id, QStringLiteral("2500"), true, foreign);
        TObiektSK *after = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Bez ceny 2")}});
        // one that has its price, emptied
        TObiektSK *emptied = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Pusta cena")}});
        emptied->SetValue(Mix::Wartosc, QString(), true, 0);

        const auto openPriced = [&] {
            Form->hide();
            Open(priced);
            for (const char *box : kCurrencyBoxes)
                ASSERT_EQ(Find<QComboBox>(QLatin1String(box))->currentIndex(), foreign) << what << ": " << box;
        };

        // Insert: a new record, not in the catalogue yet
        openPriced();
        Form->hide();
        auto fresh = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        fresh->KOD = QStringLiteral("MIX");
        fresh->SetID(gCatalogue->Objects->NextID(), true);
        Open(fresh.get(), true);
        ExpectHomeCurrencyEverywhere(what + ", a new record");
        Find<QLineEdit>(Attr(Mix::Wartosc))->setText(QStringLiteral("2500"));
        ASSERT_TRUE(Form->ZapiszDane());
        EXPECT_EQ(fresh->FindValue(Mix::Wartosc)->Currency, 0) << what;
        Form->hide();
        Form->CurrentObject = nullptr;

        // the next and the previous object
        openPriced();
        Form->SpeedButtonNextClick();
        ASSERT_EQ(Form->CurrentObject, after);
        ExpectHomeCurrencyEverywhere(what + ", next");
        Form->SpeedButtonPrevClick();
        Form->SpeedButtonPrevClick();
        ASSERT_EQ(Form->CurrentObject, before);
        ExpectHomeCurrencyEverywhere(what + ", previous");

        // opened on its own, with no price or an empty one
        for (TObiektSK *object : {after, emptied}) {
            openPriced();
            Form->hide();
            Open(object);
            ExpectHomeCurrencyEverywhere(what + ", " + object->GetRawValue(FixedAttr::Nazwa).toStdString());
        }
        Form->hide();
        Form->CurrentObject = nullptr;
        EXPECT_EQ(Prompts->texts(), QStringList()) << what;
        for (TObiektSK *object : {before, priced, after, emptied})
            gCatalogue->Objects->Remove(object);
    }
}

class RecordWindowTypingTest : public RecordWindowChangesTest
{
protected:
    void SetUp() override
    {
        RecordWindowChangesTest::SetUp();
        Object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Grosz")}});
        Open(Object);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    TObiektSK *Object = nullptr;
};

TEST_F(RecordWindowTypingTest, ACurrencyTypedWithTheAmountSetsItsBox)
{
    const struct {
        const char *typed;
        const char *amount;
        int currency;
    } cases[] = {
        {"2 500 zł", "2 500", 0}, {"45 €", "45", 2},     {"45 EUR", "45", 2}, {"$12", "12", 1},
        {"12 USD", "12", 1},      {"CHF 5", "5", 4},     {"12 GBP", "12", 3}, {"500 JPY", "500", 5},
        {"£7,50", "7,50", 3},     {"1 200 PLN", "1 200", 0}, {"8 eur", "8", 2},
    };
    for (const auto &[price, box] : {std::pair{Mix::Wartosc, QStringLiteral("ATR_W_1005")},
                                     std::pair{FixedAttr::ZakupCena, QStringLiteral("ATR_31_W")}}) {
        auto *pages = Find<QTabWidget>(QStringLiteral("PageControl1"));
        pages->setCurrentIndex(pages->indexOf(Find<QWidget>(price == Mix::Wartosc ? "TabSheetAtrList" : "TabSheetNabSprzWyc")));
        auto *edit = Find<QLineEdit>(Attr(price));
        auto *currency = Find<QComboBox>(box);
        for (const auto &c : cases) {
            const std::string what = box.toStdString() + " \"" + c.typed + "\"";
            // the box stood at another currency before
            currency->setCurrentIndex((c.currency + 1) % 6);
            TypeAndLeave(edit, QString::fromUtf8(c.typed));
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.amount)) << what;
            EXPECT_EQ(currency->currentIndex(), c.currency) << what;
            Prompts->clear();
            ASSERT_TRUE(Form->ZapiszDane()) << what;
            EXPECT_TRUE(Prompts->texts().isEmpty()) << what;
            EXPECT_EQ(Object->GetRawValue(price), StoredNumberText(QString::fromUtf8(c.amount))) << what;
            EXPECT_EQ(Object->FindValue(price)->Currency, c.currency) << what;
        }
    }
    // saved without leaving the field, the mark is read all the same
    auto *edit = Find<QLineEdit>(Attr(Mix::Wartosc));
    edit->setFocus();
    edit->setText(QStringLiteral("70 CHF"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_EQ(Object->GetRawValue(Mix::Wartosc), "70");
    EXPECT_EQ(Object->FindValue(Mix::Wartosc)->Currency, 4);
}

TEST_F(RecordWindowTypingTest, ACurrencyTheProgramDoesNotHaveIsTold)
{
    auto *edit = Find<QLineEdit>(Attr(Mix::Wartosc));
    auto *currency = Find<QComboBox>(QStringLiteral("ATR_W_1005"));
    const struct {
        const char *typed;
        const char *mark;
    } cases[] = {{"45 SEK", "SEK"}, {"12 ¥", "¥"}, {"kr 5", "kr"}, {"3 000 Kč", "Kč"}};
    for (const auto &c : cases) {
        const std::string what = c.typed;
        const QString typed = QString::fromUtf8(c.typed);
        currency->setCurrentIndex(2);
        TypeAndLeave(edit, typed);
        // nothing typed is dropped, and the box stays as it was
        EXPECT_EQ(edit->text(), typed) << what;
        EXPECT_EQ(currency->currentIndex(), 2) << what;

        // correcting: nothing stored, the field has the keyboard
        Prompts->clear();
        Prompts->answer(Prompt::Yes);
        EXPECT_FALSE(Form->ZapiszDane()) << what;
        ASSERT_EQ(Prompts->shown().size(), 1) << what;
        EXPECT_EQ(Prompts->shown().first().text.toStdString(),
                  (QStringLiteral("Pole „[H] Wartość” zawiera „") + typed + QStringLiteral("”, a program nie zna waluty „")
                      + QString::fromUtf8(c.mark)
                      + QStringLiteral("” (zna: PLN, USD, EUR, GBP, CHF, JPY).\r\n\r\nCzy poprawić wartość?\r\n\r\n"
                                       "Tak – wróć do pola, nic nie zostanie zapisane.\r\nNie – zapisz tekst tak, jak "
                                       "został wpisany."))
                      .toStdString())
            << what;
        EXPECT_EQ(Object->FindValue(Mix::Wartosc), nullptr) << what;
        EXPECT_EQ(QApplication::focusWidget(), edit) << what;
        EXPECT_TRUE(Form->IsChanged()) << what;

        // storing it as typed keeps the text whole, mark and all
        Prompts->clear();
        Prompts->answer(Prompt::No);
        EXPECT_TRUE(Form->ZapiszDane()) << what;
        EXPECT_EQ(Object->GetRawValue(Mix::Wartosc), typed) << what;
        Object->ClearValues();
    }
    // a home currency that is not the złoty makes "zł" a currency the program does not have
    gHomeCurrency = QStringLiteral("EUR");
    TypeAndLeave(edit, QStringLiteral("12 zł"));
    Prompts->clear();
    Prompts->answer(Prompt::Yes);
    EXPECT_FALSE(Form->ZapiszDane());
    EXPECT_TRUE(Prompts->texts().value(0).contains(QStringLiteral("nie zna waluty „zł”"))) << Prompts->texts().value(0).toStdString();
}
