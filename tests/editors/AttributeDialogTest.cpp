// The attribute definition dialog: the rules "Zapisz" applies, which controls each kind of
// attribute may change, the composite choices, the dictionary and a refused line count.
#include "ModuleEditorFixture.h"

#include "support/ModalScript.h"

#include "widgets/USlownikEdycja.h"

#include "ui_USlownikEdycja.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

using AttributeDialogTest = ModuleEditorTest;

// Gives the tests the generated controls of the one global form, so they can set widgets and read
// their state directly.
Ui::TFormAtrybutEdycja &Dialog()
{
    return *FormAtrybutEdycja->Form();
}

// The dialog prepared for the attribute and shown, its controls loaded.
void ShowFor(const TOpisAtr &attr, KWModulItem *module)
{
    FormAtrybutEdycja->Prepare(attr, module);
    FormAtrybutEdycja->show();
}

// Finds the type by its code in the item data, not by its caption. An unknown code gives index -1,
// which leaves nothing selected.
void SelectType(const QString &code)
{
    QComboBox *types = Dialog().AdvComboBoxZestawy;
    types->setCurrentIndex(types->findData(code));
}

// The name "Pole" matters beyond this helper: the refused save further down checks that the
// working attribute still has it.
TOpisAtr UserAttr(const QString &type)
{
    TOpisAtr attr(1500, type, QString(), QStringLiteral("Pole"), QString(), 1);
    return attr;
}

// Returns the ids in the order shown, the placeholder's -1 included.
QList<int> ComboIds(const QComboBox *combo)
{
    QList<int> ids;
    for (int i = 0; i < combo->count(); ++i)
        ids.append(combo->itemData(i).toInt());
    return ids;
}

} // namespace

// Each case loads an attribute, changes it through the controls, saves, and checks the working
// copy. Numbers out of range are not refused but brought to the nearest limit: a width of 20
// becomes 40 and 500 becomes 200, 1 line becomes 2 and 30 become 20.
TEST_F(AttributeDialogTest, SaveRules)
{
    // attr is the state before the dialog opens, edit runs once the controls are loaded, and check
    // sees the attribute after saving. An empty edit tests what a plain save does to the loaded
    // values.
    const struct Case {
        const char *what;
        TOpisAtr attr;
        std::function<void()> edit;
        std::function<void(const TOpisAtr &)> check;
    } cases[] = {
        {"width below the least", UserAttr("TEXT"), [] { Dialog().AdvEditSzerokosc->setText("20"); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.Width, 40); }},
        {"width above the most", UserAttr("TEXT"), [] { Dialog().AdvEditSzerokosc->setText("500"); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.Width, 200); }},
        {"one line", UserAttr("MEMO"), [] { Dialog().AdvEditMemNumRows->setText("1"); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.MemoNumLines, 2); }},
        {"thirty lines", UserAttr("MEMO"), [] { Dialog().AdvEditMemNumRows->setText("30"); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.MemoNumLines, 20); }},
        {"nine places on a real number", UserAttr("LR"), [] { Dialog().AdvEditDokladnosc->setText("9"); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.Precision, 5); }},
        {"places on a whole number", UserAttr("LN"), [] { Dialog().AdvEditDokladnosc->setText("3"); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.Precision, 0); }},
        {"negative places", [] { TOpisAtr a = UserAttr("LR"); a.Precision = -1; return a; }(), [] {},
         [](const TOpisAtr &a) { EXPECT_EQ(a.Precision, 0); }},
        {"lookup with a component",
         [] {
             // Lookup, dictionary and a value are all filled in beforehand, so the check shows
             // that choosing a component clears them and not that they were empty anyway.
             TOpisAtr a = UserAttr("TEXT");
             a.Lookup = 1;
             a.Dictionary = 1;
             a.DictionaryValue = QStringList{"x"};
             return a;
         }(),
         [] { Dialog().AdvComboBoxAtr1->setCurrentIndex(Dialog().AdvComboBoxAtr1->findData(TestModule::Kraj)); },
         [](const TOpisAtr &a) {
             // Becoming composite does not change the type; the component's id in ComplexAtr1 is
             // what marks it.
             EXPECT_EQ(a.Type, QStringLiteral("TEXT"));
             EXPECT_EQ(a.ComplexAtr1, TestModule::Kraj);
             EXPECT_EQ(a.Lookup, 0);
             EXPECT_EQ(a.Dictionary, 0);
             EXPECT_TRUE(a.DictionaryValue.isEmpty());
         }},
        {"date with a dictionary made yes/no",
         [] {
             // A date may have both a lookup list and a dictionary, a yes/no attribute neither, so
             // changing the type has to drop what the old one left behind.
             TOpisAtr a = UserAttr("DATE");
             a.Dictionary = 1;
             a.Lookup = 1;
             a.DictionaryValue = QStringList{"2020"};
             return a;
         }(),
         [] { SelectType("TN"); },
         [](const TOpisAtr &a) {
             EXPECT_EQ(a.Type, QStringLiteral("TN"));
             EXPECT_EQ(a.Dictionary, 0);
             EXPECT_EQ(a.Lookup, 0);
             EXPECT_TRUE(a.DictionaryValue.isEmpty());
         }},
        {"the name never a subtitle",
         [] {
             // The flag is set in the attribute and the box is ticked as well, yet saving still
             // clears it for the name.
             TOpisAtr a(FixedAttr::Nazwa, QStringLiteral("Nazwa"), 200);
             a.Common = true;
             a.SubTitle = true;
             return a;
         }(),
         [] { Dialog().CheckBoxPodtutul->setChecked(true); },
         [](const TOpisAtr &a) { EXPECT_FALSE(a.SubTitle); }},
        {"a built-in attribute keeps a type the table lacks",
         [] {
             // The type list has no entry for this code, so the combo cannot give it back; saving
             // has to keep the attribute's own type.
             TOpisAtr a(FixedAttr::LiczbaZdjec, QStringLiteral("Zdjęcia"), 60);
             a.Common = true;
             a.Type = QStringLiteral("PICS");
             return a;
         }(),
         [] {}, [](const TOpisAtr &a) { EXPECT_EQ(a.Type, QStringLiteral("PICS")); }},
        {"an unknown alignment stays", [] { TOpisAtr a = UserAttr("TEXT"); a.Align = QStringLiteral("J"); return a; }(),
         [] {}, [](const TOpisAtr &a) { EXPECT_EQ(a.Align, QStringLiteral("J")); }},
        {"no alignment yet reads as left", TOpisAtr(), [] {}, [](const TOpisAtr &a) { EXPECT_EQ(a.Align, QStringLiteral("L")); }},
        {"an alignment picked", UserAttr("TEXT"), [] { Dialog().AdvComboBoxWyrownanie->setCurrentIndex(2); },
         [](const TOpisAtr &a) { EXPECT_EQ(a.Align, QStringLiteral("C")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The form is shared by all cases, so each one loads its own attribute afresh.
        ShowFor(c.attr, Coins);
        c.edit();
        FormAtrybutEdycja->BitBtn1Click();
        // A corrected value still counts as a successful save, so the dialog closes in each of
        // these cases.
        EXPECT_TRUE(FormAtrybutEdycja->Saved);
        EXPECT_FALSE(FormAtrybutEdycja->isVisible());
        // The result is read after the form has closed: WorkAttr outlives the closing and is where
        // a caller finds the saved attribute.
        c.check(*FormAtrybutEdycja->WorkAttr);
    }
}

// Expects the enabled state of six controls straight after loading. Built-in attributes have their
// type locked, and among the user's own types only the real number has decimal places.
TEST_F(AttributeDialogTest, ControlsEachKindOfAttributeMayChange)
{
    // This constructor takes an id, a name and a width, so the type has to be set afterwards.
    const auto builtIn = [](int id, const char *type) {
        TOpisAtr a(id, QStringLiteral("Wbudowany"), 100);
        a.Type = QString::fromLatin1(type);
        a.Common = true;
        return a;
    };
    const struct Case {
        const char *what;
        TOpisAtr attr;
        // type, places, lookup list, dictionary, unique, lines
        bool type, places, lookup, dictionary, unique, lines;
    } cases[] = {
        {"kind of entry (8)", builtIn(FixedAttr::TypWpisu, "TEXT"), false, false, false, false, false, false},
        {"name (1)", builtIn(FixedAttr::Nazwa, "TEXT"), false, false, true, true, true, false},
        {"id (2)", builtIn(FixedAttr::ID, "TEXT"), false, false, true, true, true, false},
        {"keywords (4)", builtIn(FixedAttr::SlowaKluczowe, "TEXT"), false, false, true, true, false, false},
        {"description (3)", builtIn(FixedAttr::Opis, "MEMO"), false, false, false, true, false, true},
        {"text", UserAttr("TEXT"), true, false, true, true, true, false},
        {"memo", UserAttr("MEMO"), true, false, false, true, false, true},
        {"whole number", UserAttr("LN"), true, false, false, true, false, false},
        {"real number", UserAttr("LR"), true, true, false, true, false, false},
        {"yes/no", UserAttr("TN"), true, false, false, false, false, false},
        {"price", UserAttr("PRICE"), true, false, false, true, false, false},
        {"date", UserAttr("DATE"), true, false, true, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ShowFor(c.attr, Coins);
        EXPECT_EQ(Dialog().AdvComboBoxZestawy->isEnabled(), c.type);
        EXPECT_EQ(Dialog().AdvEditDokladnosc->isEnabled(), c.places);
        EXPECT_EQ(Dialog().AdvComboBoxListaPodpowiedzi->isEnabled(), c.lookup);
        EXPECT_EQ(Dialog().AdvComboBoxSlownikWartosci->isEnabled(), c.dictionary);
        EXPECT_EQ(Dialog().AdvComboBoxUnique->isEnabled(), c.unique);
        EXPECT_EQ(Dialog().AdvEditMemNumRows->isEnabled(), c.lines);
        // "..." only with a dictionary switched on
        Dialog().AdvComboBoxSlownikWartosci->setCurrentIndex(1);
        // The combo is set to index 1 from code even where it is disabled. For yes/no the button
        // must therefore stay off although the combo says the dictionary is on.
        EXPECT_EQ(Dialog().SpeedButtonSlownik->isEnabled(), c.dictionary);
        Dialog().AdvComboBoxSlownikWartosci->setCurrentIndex(0);
        EXPECT_FALSE(Dialog().SpeedButtonSlownik->isEnabled());
        // isHidden asks whether the box itself was hidden, whatever the state of its parents; only
        // the name attribute hides it.
        EXPECT_EQ(Dialog().CheckBoxPodtutul->isHidden(), c.attr.ID == FixedAttr::Nazwa);
        // Leaves without saving, so the next case starts from a closed dialog.
        FormAtrybutEdycja->BitBtn3Click();
    }
}

// A default-constructed attribute gets the caption for a new one, an attribute taken from the
// module the caption for editing. The heading puts the group in brackets before the name.
TEST_F(AttributeDialogTest, CaptionAndHeadingTellNewFromEdited)
{
    TOpisAtr fresh;
    ShowFor(fresh, Coins);
    EXPECT_EQ(FormAtrybutEdycja->windowTitle(), QStringLiteral("Nowy atrybut"));
    FormAtrybutEdycja->BitBtn3Click();
    ShowFor(*Coins->FindAttr(TestModule::Metal), Coins);
    EXPECT_EQ(FormAtrybutEdycja->windowTitle(), QStringLiteral("Edycja atrybutu"));
    EXPECT_EQ(Dialog().LabelTytul->text(), QStringLiteral("Atrybut: [Stop] Metal"));
    EXPECT_EQ(Dialog().AdvComboBoxGrupa->currentText(), QStringLiteral("Stop"));
}

// Offering an attribute itself, or one built from it, would let it contain itself. The exclusion
// follows the chain: Kraj is in Opis pełny, which is in Tytuł, so editing Kraj rules out all
// three.
TEST_F(AttributeDialogTest, CompositeChoicesLeaveOutTheAttributeAndWhatContainsIt)
{
    // Opis pełny is made of Kraj, Tytuł of Opis pełny
    ShowFor(*Coins->FindAttr(TestModule::Kraj), Coins);
    for (QComboBox *combo : {Dialog().AdvComboBoxAtr1, Dialog().AdvComboBoxAtr2, Dialog().AdvComboBoxAtr3}) {
        const QList<int> ids = ComboIds(combo);
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Wybierz atrybut ->"));
        // The placeholder carries -1, an id that stands for no component.
        EXPECT_EQ(ids.first(), -1);
        EXPECT_FALSE(ids.contains(TestModule::Kraj));
        EXPECT_FALSE(ids.contains(TestModule::Opis));
        EXPECT_FALSE(ids.contains(TestModule::Tytul));
        // Metal is outside the chain; its presence shows that the list is filtered and not merely
        // empty.
        EXPECT_TRUE(ids.contains(TestModule::Metal));
        EXPECT_EQ(combo->currentIndex(), 0);
    }
    FormAtrybutEdycja->BitBtn3Click();
    // the current component is the one selected
    ShowFor(*Coins->FindAttr(TestModule::Opis), Coins);
    EXPECT_EQ(Dialog().AdvComboBoxAtr1->currentData().toInt(), TestModule::Kraj);
    // Tytuł contains the attribute being edited here, so it is left out, while Kraj, the
    // component, stays available.
    EXPECT_FALSE(ComboIds(Dialog().AdvComboBoxAtr1).contains(TestModule::Tytul));
}

TEST_F(AttributeDialogTest, DictionaryEditedThenCancelledLeavesTheCallerUnchanged)
{
    // This points at the module's own attribute, so any change that leaked out of the dialog would
    // show in the last two checks.
    TOpisAtr *metal = Coins->FindAttr(TestModule::Metal);
    metal->Dictionary = 1;
    metal->DictionaryValue = QStringList{QStringLiteral("Ag")};
    ShowFor(*metal, Coins);
    Dialog().AdvEditNazwa->setText(QStringLiteral("Stop metali"));
    // The script is made before the click because the dictionary dialog is modal and the click
    // does not return until that dialog is closed.
    ModalScript script([](QDialog *) {
        FormSlownikEdycja->findChild<QPlainTextEdit *>(QStringLiteral("MemoLista"))->setPlainText(QStringLiteral("Ag\nAu"));
        FormSlownikEdycja->ButtonZapiszClick();
    });
    Dialog().SpeedButtonSlownik->click();
    ASSERT_TRUE(script.ran());
    // The accepted dictionary goes into the working copy at once, before the attribute itself is
    // saved.
    EXPECT_EQ(FormAtrybutEdycja->WorkAttr->DictionaryValue, (QStringList{QStringLiteral("Ag"), QStringLiteral("Au")}));
    // the controls are not loaded again on coming back
    EXPECT_EQ(Dialog().AdvEditNazwa->text(), QStringLiteral("Stop metali"));
    FormAtrybutEdycja->BitBtn3Click();
    EXPECT_FALSE(FormAtrybutEdycja->Saved);
    // Cancelling drops both the new dictionary and the typed name, because neither had gone
    // further than the working copy and the controls.
    EXPECT_EQ(metal->DictionaryValue, QStringList{QStringLiteral("Ag")});
    EXPECT_EQ(metal->Name, QStringLiteral("Metal"));
}

// An empty count has no number to bring into range, so unlike 1 or 30 it is refused. The check has
// to come before any field is copied, or a refused save would leave the attribute half changed.
TEST_F(AttributeDialogTest, EmptyLineCountIsRefusedBeforeAnythingChanges)
{
    ShowFor(UserAttr("MEMO"), Coins);
    Dialog().AdvEditNazwa->setText(QStringLiteral("Inna"));
    Dialog().AdvEditMemNumRows->clear();
    FormAtrybutEdycja->BitBtn1Click();
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Popraw wartość w tym polu!"));
    EXPECT_TRUE(FormAtrybutEdycja->isVisible());
    EXPECT_FALSE(FormAtrybutEdycja->Saved);
    // The name box already says "Inna", but the working copy must still hold the old name.
    EXPECT_EQ(FormAtrybutEdycja->WorkAttr->Name, QStringLiteral("Pole"));
    // The form's focusWidget is its last focused child, so the check holds even when the window is
    // not the active one.
    EXPECT_EQ(FormAtrybutEdycja->focusWidget(), Dialog().AdvEditMemNumRows);
    FormAtrybutEdycja->BitBtn3Click();
}

// The whole list is compared, so the click must open this document and nothing else.
TEST_F(AttributeDialogTest, HelpOpensTheAttributeDocument)
{
    ShowFor(UserAttr("TEXT"), Coins);
    Dialog().SpeedButtonHELP->click();
    EXPECT_EQ(Shell.opened(), QStringList{QStringLiteral("https://trovanta.example/help_editor_item.pdf")});
    FormAtrybutEdycja->BitBtn3Click();
}
