// Loading, checking and saving in the record window: the id table, prices with currencies, the
// modification date, composites and captions, unique values, the save questions and moving on.
#include "RecordWindowFixture.h"

#include "core/DMModule.h"
#include "core/Wyszukiwanie.h"

#include <QDir>
#include <map>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Checks how values travel between a catalogue object and the editors of the record window, and
// when they may not. Most tests follow one path: add an object, open it, change editors found by
// name, call ZapiszDane or a closing or moving command, then read the object back. Typing alone
// leaves the object as it was; the values arrive there with a successful save. Answers to the save
// question are queued on Prompts before the command that asks it.
const TDaneAtr *Stored(const TObiektSK *object, int id)
{
    return object->FindValue(id);
}

QString StoredText(const TObiektSK *object, int id)
{
    const TDaneAtr *value = object->FindValue(id);
    return value ? value->Value : QStringLiteral("<none>");
}

} // namespace

TEST_F(RecordWindowTest, LoadsAndSavesByTheIdTable)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Złoty")},
                                                          {Mix::Rok, QStringLiteral("1923")},
                                                          {FixedAttr::Ocena, QStringLiteral("7")},
                                                          {FixedAttr::DataModyfikacji, QStringLiteral("01-01-2020")},
                                                          {32, QStringLiteral("12-03-2001")}});
    // The last argument is the currency, given as the row in the currency box, where row 0 is PLN.
    object->SetValue(31, QStringLiteral("1234,5"), true, 2);
    object->SetValue(Mix::Wartosc, QStringLiteral("99"), true, 1);
    Open(object);
    // The editor shows the price grouped and with two decimals, so the stored "1234,5" appears as
    // "1 234,50". The save below must not write this display form back.
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("ATR_31"))->text(), "1 234,50");
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("ATR_31_W"))->currentIndex(), 2);
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("ATR_31_W"))->itemText(0), "PLN");
    // Currency boxes follow two naming patterns: "ATR_31_W" for the fixed price and "ATR_W_" with
    // the id for the price attribute of the module.
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc))->currentIndex(), 1);
    EXPECT_EQ(Find<QLineEdit>(QStringLiteral("ATR_32"))->text(), "12-03-2001");
    EXPECT_EQ(Form->Rating, 7);
    EXPECT_FALSE(Form->IsChanged());
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("BitBtnZapisz"))->isEnabled());

    Find<QComboBox>(QStringLiteral("ATR_31_W"))->setCurrentIndex(3);
    Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc))->setCurrentIndex(4);
    // Typed with a blank between the thousands; it is stored as "2000", with currency 0 because
    // its box was left alone.
    Find<QLineEdit>(QStringLiteral("ATR_41"))->setText(QStringLiteral("2 000"));
    EXPECT_TRUE(Find<QPushButton>(QStringLiteral("BitBtnZapisz"))->isEnabled());
    ASSERT_TRUE(Form->ZapiszDane());

    // Only the currency of this price was changed, so the amount stays "1234,5" and does not
    // become "1 234,50".
    EXPECT_EQ(StoredText(object, 31), "1234,5");
    EXPECT_EQ(Stored(object, 31)->Currency, 3);
    EXPECT_EQ(StoredText(object, 41), "2000");
    EXPECT_EQ(Stored(object, 41)->Currency, 0);
    // the currency alone was changed: the amount keeps its text
    EXPECT_EQ(StoredText(object, Mix::Wartosc), "99");
    EXPECT_EQ(Stored(object, Mix::Wartosc)->Currency, 4);
    EXPECT_EQ(StoredText(object, Mix::Rok), "1923");
    // The save replaces the loaded date 01-01-2020 by the current date of the tests, which is
    // fixed at 17-05-2024.
    EXPECT_EQ(StoredText(object, FixedAttr::DataModyfikacji), "17-05-2024");
    EXPECT_EQ(StoredText(object, FixedAttr::Ocena), "7");
    EXPECT_EQ(StoredText(object, 32), "12-03-2001");
    // no editor, nothing stored: computed values and what the form does not show
    EXPECT_EQ(Stored(object, 6), nullptr);
    EXPECT_EQ(Stored(object, 8), nullptr);
    // a field nobody touched adds no value
    EXPECT_EQ(StoredText(object, Mix::Kraj), "<none>");
    EXPECT_EQ(StoredText(object, Mix::Obiegowa), "<none>");
    EXPECT_FALSE(Form->IsChanged());
    EXPECT_TRUE(Form->Saved);
    EXPECT_FALSE(Form->NewObjectSaved);
    EXPECT_TRUE(gCatalogue->IsModified());
    // One save makes exactly one request to update the caption.
    EXPECT_EQ(CaptionUpdates, 1);
    EXPECT_TRUE(object->SearchText.contains(FoldedUtf8(u"Złoty")));
}

TEST_F(RecordWindowTest, BoxesAModuleLacksKeepTheirValues)
{
    // "INNY" has no purchase (Buy 0) and no quantity (Countable 0)
    TObiektSK *object = AddObject(QStringLiteral("INNY"), {{30, QStringLiteral("Aukcja")},
                                                           {31, QStringLiteral("10")},
                                                           {FixedAttr::Ilosc, QStringLiteral("3")}});
    Open(object);
    // isHidden looks at the box's own state. isVisible would also be false for a box on a tab that
    // is not in front.
    EXPECT_TRUE(Find<QGroupBox>(QStringLiteral("AdvGroupBoxNabycie"))->isHidden());
    EXPECT_EQ(Find<QComboBox>(QStringLiteral("ATR_30"))->currentText(), "Aukcja");
    // The hidden box still has a filled editor. Its text is changed here to show that the save
    // passes over it.
    Find<QComboBox>(QStringLiteral("ATR_30"))->setEditText(QStringLiteral("Sklep"));
    // An edit in a field the module does have, so the save has something to write.
    Find<QLineEdit>(Attr(1001))->setText(QStringLiteral("uwaga"));
    ASSERT_TRUE(Form->ZapiszDane());
    // Still the old text although the editor now says "Sklep": values of a box the module lacks
    // are neither overwritten nor removed.
    EXPECT_EQ(StoredText(object, 30), "Aukcja");
    EXPECT_EQ(StoredText(object, 31), "10");
    EXPECT_EQ(StoredText(object, FixedAttr::Ilosc), "3");
    EXPECT_EQ(StoredText(object, 1001), "uwaga");
}

TEST_F(RecordWindowTest, CompositesTitleAndCaptionsFollowTheTyping)
{
    TObiektSK *object = AddObject(QStringLiteral("MIX"));
    // Two documents, one a web address and one a file, give the "(2)" in the tab caption.
    object->Documents.push_back({QStringLiteral("https://example.org"), QStringLiteral("Strona"), QString()});
    object->Documents.push_back({QStringLiteral("/tmp/opis.pdf"), QStringLiteral("Opis"), QStringLiteral("1")});
    Open(object);
    EXPECT_EQ(TabText("TabSheetDokumenty"), "Dokumenty/ Strony WWW (2)");
    EXPECT_EQ(TabText("TabSheetNabSprzWyc"), "Zakup /  Sprzedaż /  Wycena ");

    Find<QLineEdit>(Attr(FixedAttr::Nazwa))->setText(QStringLiteral("Złoty"));
    Find<QComboBox>(Attr(Mix::Kraj))->setEditText(QStringLiteral("Polska"));
    // The full name is put together from the name and the country while they are typed, before any
    // save.
    EXPECT_EQ(Find<QLineEdit>(Attr(Mix::Pelna))->text(), "Złoty Polska");
    EXPECT_EQ(Find<QLabel>(QStringLiteral("PanelTytul"))->text(), "Złoty");

    Find<QLineEdit>(QStringLiteral("ATR_31"))->setText(QStringLiteral("1 234,50"));
    // A sale field other than the price is filled.
    Find<QComboBox>(QStringLiteral("ATR_43"))->setEditText(QStringLiteral("Kraków"));
    // Three forms of caption: a price is shown in brackets, a part with data but no price gets
    // "(...)", and an empty part gets nothing. The blank at the end belongs to the caption.
    EXPECT_EQ(TabText("TabSheetNabSprzWyc"), "Zakup (1 234,50) /  Sprzedaż (...) /  Wycena ");
    EXPECT_TRUE(Form->IsChanged());
}

TEST_F(RecordWindowTest, UniqueValuesAreChecked)
{
    // The flag is set on the shared module definition, before the window is opened.
    MixModule->FindAttr(Mix::Kraj)->Unique = 1;
    AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Pierwszy")}, {Mix::Kraj, QStringLiteral("Polska")}});
    // This object holds an empty country. It is there to show that two empty values do not count
    // as duplicates.
    AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Pusty")}, {Mix::Kraj, QString()}});
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Drugi")}});
    Open(object);
    auto *kraj = Find<QComboBox>(Attr(Mix::Kraj));

    kraj->setEditText(QStringLiteral("Polska"));
    EXPECT_FALSE(Form->ZapiszDane());
    EXPECT_EQ(Prompts->texts(), QStringList{QStringLiteral(
                                    "Atrybut [Kraj] ma ustawiony status [Unikatowe wartości].\r\n\r\nW bazie danych jest już "
                                    "obiekt o nazwie [Pierwszy], który ma taką wartość: Polska")});
    EXPECT_TRUE(Form->IsChanged());
    // A refused save leaves the object without the value, while the window keeps the text and its
    // changed state.
    EXPECT_EQ(StoredText(object, Mix::Kraj), "<none>");

    Prompts->clear();
    // "polska" differs from the stored "Polska" only in case and is accepted, so the comparison is
    // case-sensitive. The empty text is accepted although another object has it, and is then
    // stored as empty, not as missing.
    for (const QString &accepted : {QStringLiteral("polska"), QString()}) {
        kraj->setEditText(accepted);
        EXPECT_TRUE(Form->ZapiszDane()) << accepted.toStdString();
        EXPECT_EQ(StoredText(object, Mix::Kraj), accepted);
    }
    EXPECT_TRUE(Prompts->texts().isEmpty());
}

TEST_F(RecordWindowTest, CloseQuestion)
{
    MixModule->FindAttr(Mix::Kraj)->Unique = 1;
    AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Pierwszy")}, {Mix::Kraj, QStringLiteral("Polska")}});
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Drugi")}});
    struct Case {
        const char *what;
        QList<Prompt::Button> answers;
        QString kraj;
        bool staysOpen;
        QString stored;
    };
    const Case cases[] = {
        {"cancel stays", {Prompt::Cancel}, QStringLiteral("Czechy"), true, QStringLiteral("<none>")},
        {"no discards", {Prompt::No}, QStringLiteral("Czechy"), false, QStringLiteral("<none>")},
        {"a refused yes stays", {Prompt::Yes}, QStringLiteral("Polska"), true, QStringLiteral("<none>")},
        {"yes saves", {Prompt::Yes}, QStringLiteral("Niemcy"), false, QStringLiteral("Niemcy")},
    };
    for (const Case &c : cases) {
        // A row that stays open leaves the window showing an unsaved text, so it is hidden and
        // opened afresh.
        Form->hide();
        Open(object);
        EXPECT_FALSE(Form->IsChanged());
        Find<QComboBox>(Attr(Mix::Kraj))->setEditText(c.kraj);
        Prompts->clear();
        // The answers must be waiting before reject is called, since the question is asked inside
        // that call.
        for (Prompt::Button answer : c.answers)
            Prompts->answer(answer);
        Form->reject();
        EXPECT_EQ(Form->isVisible(), c.staysOpen) << c.what;
        // value(0) gives an empty string when nothing was asked, so a missing question fails the
        // check without an out-of-range access. The refused save brings a second message, which is
        // why only the first one is compared.
        EXPECT_EQ(Prompts->texts().value(0), "Czy zapisać dane?") << c.what;
        EXPECT_EQ(Prompts->captions().value(0), "Uwaga") << c.what;
        EXPECT_EQ(StoredText(object, Mix::Kraj), c.stored) << c.what;
    }
    // nothing changed: no question
    Form->hide();
    Open(object);
    Prompts->clear();
    Form->reject();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(Prompts->texts().isEmpty());
}

TEST_F(RecordWindowTest, PreviousAndNext)
{
    TObiektSK *first = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("A")}});
    TObiektSK *middle = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("B")}});
    TObiektSK *last = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("C")}});
    Open(middle);
    // The neighbours follow the order in which the three objects were added.
    EXPECT_EQ(Form->PrevId, first->ID);
    EXPECT_EQ(Form->NextId, last->ID);
    auto *name = Find<QLineEdit>(Attr(FixedAttr::Nazwa));

    name->setText(QStringLiteral("B2"));
    // Cancel stops the move, and the edit stays in the window, so the next attempt asks again.
    Prompts->answer(Prompt::Cancel);
    Form->SpeedButtonNextClick();
    EXPECT_EQ(Form->CurrentObject, middle);
    EXPECT_TRUE(Form->IsChanged());

    // No moves on and drops the edit: the middle object still has "B", not "B2".
    Prompts->answer(Prompt::No);
    Form->SpeedButtonNextClick();
    EXPECT_EQ(Form->CurrentObject, last);
    EXPECT_EQ(StoredText(middle, FixedAttr::Nazwa), "B");
    // Only the completed move is listed; the cancelled one before it left no entry.
    EXPECT_EQ(ListedIds, std::vector<int>{last->ID});
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("SpeedButtonNext"))->isEnabled());
    EXPECT_FALSE(Form->IsChanged());

    // The editor found at the start is used again after the move, which relies on the window
    // keeping its widgets between objects of the same module.
    name->setText(QStringLiteral("C2"));
    // Yes saves the object being left before the move, so "C2" is stored in the last object while
    // the window already shows the middle one.
    Prompts->answer(Prompt::Yes);
    Form->SpeedButtonPrevClick();
    EXPECT_EQ(Form->CurrentObject, middle);
    EXPECT_EQ(StoredText(last, FixedAttr::Nazwa), "C2");
    EXPECT_TRUE(Form->Saved);
    // All three queued answers were used up, so each attempt to move did ask.
    EXPECT_EQ(Prompts->unanswered(), 0);
}

TEST_F(RecordWindowTest, NewObject)
{
    // The new object belongs to the test and is not put into the catalogue's list, although it
    // takes its id from there.
    auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
    object->KOD = QStringLiteral("MIX");
    object->SetID(gCatalogue->Objects->NextID(), true);
    object->SetValue(FixedAttr::DataWprowadzenia, TodayDateText(), true, 0);
    // Another object exists, so the missing neighbours checked below come from the entry being new
    // and not from an empty catalogue.
    AddObject(QStringLiteral("MIX"));
    // Makes the module use quantities, which is needed for the default of one piece.
    MixModule->Countable = 1;
    Open(object.get(), true);
    EXPECT_EQ(Form->windowTitle(), "Okaz - nowy wpis");
    EXPECT_EQ(Form->NextId, -1);
    EXPECT_EQ(Form->PrevId, -1);
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("SpeedButtonNext"))->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(QStringLiteral("SpeedButtonPrev"))->isEnabled());
    EXPECT_EQ(Value(FixedAttr::ID), QString::number(object->ID));
    EXPECT_EQ(Value(FixedAttr::DataWprowadzenia), "17-05-2024");
    // one piece unless the object says otherwise
    EXPECT_EQ(Value(FixedAttr::Ilosc), "1");
    Find<QLineEdit>(Attr(FixedAttr::Nazwa))->setText(QStringLiteral("Nowy"));
    ASSERT_TRUE(Form->ZapiszDane());
    EXPECT_TRUE(Form->NewObjectSaved);
    // Nobody typed the quantity; the default shown in the editor is stored with the save.
    EXPECT_EQ(StoredText(object.get(), FixedAttr::Ilosc), "1");
    EXPECT_EQ(StoredText(object.get(), FixedAttr::DataWprowadzenia), "17-05-2024");
    Form->hide();
    // The object is destroyed at the end of this test while the window lives on, so the window
    // must let go of it first.
    Form->CurrentObject = nullptr;
}

TEST_F(RecordWindowTest, MissingModuleDoesNotOpen)
{
    // No module has this code. The refusal has to be a false result with a message, not an empty
    // window.
    TObiektSK *object = AddObject(QStringLiteral("BRAK"));
    EXPECT_FALSE(Form->EditObject(object, false, true));
    EXPECT_EQ(Prompts->texts(), QStringList{"Brak definicji modułu!"});
}

TEST_F(RecordWindowTest, SavedObjectSurvivesTheCatalogueFile)
{
    QTemporaryDir dir;
    TDM dataModule;
    // The global points at a local object, so it is cleared again below before that object goes
    // out of scope.
    DM = &dataModule;
    TObiektSK *object = AddObject(QStringLiteral("MIX"), {{FixedAttr::Nazwa, QStringLiteral("Złoty")}});
    // The id is kept because the object pointer is not to be used once the catalogue has been
    // cleared.
    const int id = object->ID;
    Open(object);
    Find<QLineEdit>(Attr(Mix::Rok))->setText(QStringLiteral("1 923"));
    Find<QPlainTextEdit>(Attr(Mix::Notatki))->setPlainText(QStringLiteral("linia 1\nlinia 2"));
    Find<QCheckBox>(Attr(Mix::Obiegowa))->setCheckState(Qt::Checked);
    Find<QLineEdit>(Attr(Mix::Wartosc))->setText(QStringLiteral("12,5"));
    Find<QComboBox>(QStringLiteral("ATR_W_%1").arg(Mix::Wartosc))->setCurrentIndex(2);
    ASSERT_TRUE(Form->ZapiszDane());
    Form->hide();
    // The window is detached from the object before ClearObjects empties the catalogue.
    Form->CurrentObject = nullptr;

    gCatalogue->SetFileName(dir.filePath(QStringLiteral("baza.xml")));
    ASSERT_TRUE(gCatalogue->Save());
    // With the objects cleared, whatever is found by id afterwards can only have come from the
    // file.
    gCatalogue->ClearObjects();
    ASSERT_TRUE(gCatalogue->Load(false));
    DM = nullptr;
    const TObiektSK *loaded = gCatalogue->Objects->FindByID(id);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StoredText(loaded, Mix::Rok), "1923");
    // The line break of the editor is stored as a carriage return and line feed, and the file must
    // bring both back.
    EXPECT_EQ(StoredText(loaded, Mix::Notatki), "linia 1\r\nlinia 2");
    EXPECT_EQ(StoredText(loaded, Mix::Obiegowa), "Y");
    EXPECT_EQ(StoredText(loaded, Mix::Wartosc), "12,5");
    EXPECT_EQ(loaded->FindValue(Mix::Wartosc)->Currency, 2);
    EXPECT_EQ(StoredText(loaded, FixedAttr::DataModyfikacji), "17-05-2024");

    // opened and saved again without an edit: no value changes, the price keeping its one decimal
    TObiektSK *again = gCatalogue->Objects->FindByID(id);
    // Empty values are left out, so a value stored as empty counts the same as no value. The map
    // sorts by id, which makes the order of the values irrelevant.
    const auto values = [again] {
        std::map<int, QString> held;
        for (const TDaneAtr &value : again->Values) {
            if (!value.Value.isEmpty())
                held[value.AttrId] = value.Value;
        }
        return held;
    };
    const std::map<int, QString> before = values();
    Open(again);
    ASSERT_TRUE(Form->ZapiszDane());
    // The modification date is compared as well; it stays equal because the tests' current date is
    // fixed.
    EXPECT_EQ(values(), before);
}
