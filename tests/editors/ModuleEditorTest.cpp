// The module editor: codes, copies, switches, attribute order and deletion, new modules and
// their discarding, module moves, the edition limits, templates, help and what reaches the file.
#include "ModuleEditorFixture.h"

#include "support/ModalScript.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QPushButton>
#include <QToolButton>

namespace {
// Compared whole with the text the prompt received, so a change of the editor's wording has to be
// made here as well.
const QString kNewModuleQuestion = QStringLiteral("Wstawiono nowy zbiór.\n\nCzy zapisać ten zbiór do bazy danych?");
} // namespace

// MakeModuleCode is static and is called here without opening the editor; the catalogue decides
// which codes are taken. The cases show the "c_" prefix, a slash and a colon each turned into an
// underscore, and a Polish letter kept as it is.
TEST_F(ModuleEditorTest, ModuleCodeIsTheNameFitForAFileAndUnique)
{
    // These two leave 3 as the first free number for the name "S": c_S is taken, c_S_2 is taken,
    // so c_S_3 is expected.
    AddModule(QStringLiteral("c_S"), QStringLiteral("S"));
    AddModule(QStringLiteral("c_S_2"), QStringLiteral("S 2"));
    const struct {
        QString name;
        QString code;
    } cases[] = {
        {QStringLiteral("Książki"), QStringLiteral("c_Książki")},
        {QStringLiteral("a/b:c"), QStringLiteral("c_a_b_c")},
        {QStringLiteral("S"), QStringLiteral("c_S_3")},
    };
    // The name is streamed into the message because the cases share one assertion, and a failure
    // has to tell which of them broke.
    for (const auto &c : cases)
        EXPECT_EQ(TEdytorObiektowForm::MakeModuleCode(c.name), c.code) << c.name.toStdString();
}

// Follows a new module from the insert button to saving. It enters the catalogue at once, not at
// the save, so the module count grows on the first click and must not grow on the second.
TEST_F(ModuleEditorTest, NewModuleSavedGetsItsCodeAndBecomesAnOrdinaryModule)
{
    Open();
    // Serves twice: as the count to compare with and, because a new module goes to the end, as its
    // index. With ALL, MON and INNY in the catalogue it is 3, and the new module is then
    // GetModule(3).
    const int before = gCatalogue->ModuleCount();
    Form().BitBtnInsert->click();
    ASSERT_EQ(gCatalogue->ModuleCount(), before + 1);
    EXPECT_TRUE(Editor->Modified);
    EXPECT_TRUE(Form().AdvEditNazwa->text().isEmpty());
    // a second "new" while the first is unsaved only reminds
    Form().BitBtnInsert->click();
    EXPECT_EQ(gCatalogue->ModuleCount(), before + 1);
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Nowy zbiór został już dodany.\n\nWprowadź zmiany i zapisz"));

    Form().AdvEditNazwa->setText(QStringLiteral("Znaczki"));
    Form().AdvEditNazwaSingle->setText(QStringLiteral("Znaczek"));
    Form().SpeedButtonSaveAtrybuty->click();
    // Taken by position, so the code is something the test checks and not something it relies on
    // to find the module.
    const KWModulItem *saved = gCatalogue->GetModule(before);
    EXPECT_EQ(saved->Code, QStringLiteral("c_Znaczki"));
    EXPECT_EQ(saved->Name, QStringLiteral("Znaczki"));
    EXPECT_EQ(saved->IsNew, 0);
    EXPECT_EQ(Form().AdvEditKod->text(), QStringLiteral("c_Znaczki"));
    EXPECT_TRUE(ButtonCaptions().contains(QStringLiteral("Znaczki")));
    EXPECT_FALSE(Editor->Modified);
    EXPECT_TRUE(Editor->CatalogueChanged);
}

// Leads one unsaved module through the three answers in turn. Each step starts from the state the
// one before left, so the order matters: Cancel and the two refused saves must keep the module for
// the final No.
TEST_F(ModuleEditorTest, NewModuleQuestionOnSwitching)
{
    Open();
    const int before = gCatalogue->ModuleCount();
    Form().BitBtnInsert->click();
    // Kept to prove that a refused switch leaves the very same button current, not a rebuilt one
    // with the same caption.
    QAbstractButton *fresh = Editor->CurrentButton;

    // Cancel: the new module stays pressed with its edits
    Form().AdvEditNazwa->setText(QStringLiteral("Nowy"));
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    Prompts.answer(Prompt::Cancel);
    ButtonOf(QStringLiteral("INNY"))->click();
    EXPECT_EQ(Prompts.texts().last(), kNewModuleQuestion);
    EXPECT_EQ(Editor->CurrentButton, fresh);
    // The click went to another button, so the pressed state has to be back on the new module's
    // button as well as in CurrentButton.
    EXPECT_TRUE(fresh->isChecked());
    EXPECT_EQ(Form().AdvEditNazwa->text(), QStringLiteral("Nowy"));

    // Yes with a name missing: the message, and the switch does not go on
    Form().AdvEditNazwa->clear();
    Prompts.answer(Prompt::Yes);
    ButtonOf(QStringLiteral("INNY"))->click();
    // Yes leads into the save, which checks the names after the question; the last text is
    // therefore the complaint and no longer the question.
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Wypełnij pole [Nazwa zbioru]!"));
    EXPECT_EQ(Editor->CurrentButton, fresh);
    EXPECT_TRUE(Editor->Modified);
    Form().AdvEditNazwa->setText(QStringLiteral("Nowy"));
    Prompts.answer(Prompt::Yes);
    ButtonOf(QStringLiteral("INNY"))->click();
    // With the first name filled in, the save gets as far as the singular name, which is still
    // empty, and stops there. The module stays in the catalogue, still unsaved.
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Wypełnij pole [Nazwa zbioru (liczba pojedyncza)]!"));
    EXPECT_EQ(gCatalogue->ModuleCount(), before + 1);

    // No: the new module is gone and the clicked one is shown
    Prompts.answer(Prompt::No);
    ButtonOf(QStringLiteral("INNY"))->click();
    EXPECT_EQ(gCatalogue->ModuleCount(), before);
    EXPECT_EQ(Editor->WorkingModule->Code, QStringLiteral("INNY"));
    EXPECT_EQ(ButtonCaptions(), (QStringList{QStringLiteral("Monety"), QStringLiteral("Inne")}));
    EXPECT_FALSE(Editor->Modified);
}

// Discarding has to remove the module that was just inserted and no other. A removal that went by
// an empty code could take a loaded module, and its objects, in its place.
TEST_F(ModuleEditorTest, DiscardingANewModuleKeepsALoadedModuleWithoutCode)
{
    KWModulItem *noCode = AddModule(QString(), QStringLiteral("Bez kodu"));
    // The object carries the same empty code as its module, so it would show if the discard also
    // cleared objects by code.
    const TObiektSK *object = AddObject(QString(), FixedAttr::Nazwa, QStringLiteral("Stary wpis"));
    Open();
    Form().BitBtnInsert->click();
    Prompts.answer(Prompt::No);
    ButtonOf(QStringLiteral("MON"))->click();

    // The module without a code was the last one before the insert, so once the new one is gone it
    // must be last again. The pointer check below proves it is the same module and not a
    // lookalike.
    ASSERT_EQ(gCatalogue->IndexOfModule(QString()), gCatalogue->ModuleCount() - 1);
    EXPECT_EQ(gCatalogue->GetModule(gCatalogue->ModuleCount() - 1), noCode);
    EXPECT_EQ(gCatalogue->Objects->FindByID(object->ID), object);
    EXPECT_TRUE(ButtonCaptions().contains(QStringLiteral("Bez kodu")));
}

// The switch is thrown on, off and on again, and only the last state is saved. Coins points to the
// catalogue's own module while the rows come from the working copy, so comparing both shows where
// a change has landed.
TEST_F(ModuleEditorTest, QuantitySwitchAddsAndRemovesItsAttributeOnTheWorkingCopyOnly)
{
    // Set before the editor opens, so that it starts with the quantity off and choosing index 1 is
    // a real change; Qt sends no currentIndexChanged when the index stays the same.
    Coins->Countable = 0;
    const QList<int> stored = AttrIds(*Coins);
    Open();
    ASSERT_FALSE(RowIds().contains(FixedAttr::Ilosc));

    Form().AdvComboBoxPoliczalnosc->setCurrentIndex(1);
    EXPECT_EQ(RowIds().last(), FixedAttr::Ilosc);
    EXPECT_TRUE(Editor->Modified);
    EXPECT_EQ(AttrIds(*Coins), stored);
    EXPECT_EQ(Coins->Countable, 0);

    Form().AdvComboBoxPoliczalnosc->setCurrentIndex(0);
    EXPECT_FALSE(RowIds().contains(FixedAttr::Ilosc));
    EXPECT_EQ(AttrIds(*Coins), stored);

    Form().AdvComboBoxPoliczalnosc->setCurrentIndex(1);
    Form().SpeedButtonSaveAtrybuty->click();
    EXPECT_EQ(Coins->Countable, 1);
    EXPECT_EQ(AttrIds(*Coins).last(), FixedAttr::Ilosc);
}

// MoveSelectedRows takes the row to drop before, and null means the end of the table. The test
// calls it directly in place of a mouse drag.
TEST_F(ModuleEditorTest, DraggedRowsGoToTheEndInOrderAndSaveInThatOrder)
{
    Open();
    SelectRows({TestModule::Kraj, TestModule::Metal});
    Editor->MoveSelectedRows(nullptr);
    const QList<int> rows = RowIds();
    ASSERT_EQ(rows.mid(rows.size() - 2), (QList<int>{TestModule::Kraj, TestModule::Metal}));
    // Column 0 shows "+" on a row that has been moved.
    EXPECT_EQ(RowOf(TestModule::Kraj)->text(0), QStringLiteral("+"));
    EXPECT_EQ(RowOf(TestModule::Metal)->text(0), QStringLiteral("+"));
    EXPECT_TRUE(Editor->Modified);

    // before a row: the dragged rows stand right above it
    SelectRows({TestModule::Tytul});
    Editor->MoveSelectedRows(RowOf(FixedAttr::Nazwa));
    EXPECT_EQ(RowIds().indexOf(TestModule::Tytul) + 1, RowIds().indexOf(FixedAttr::Nazwa));

    // The expected order is read from the table before saving, so the test doesn't depend on where
    // the default attributes stand.
    const QList<int> order = RowIds();
    Form().SpeedButtonSaveAtrybuty->click();
    EXPECT_EQ(AttrIds(*Coins), order);
    // the working copy stands for what was saved: a switch change keeps the saved order
    Form().AdvComboBoxOcenialnosc->setCurrentIndex(0);
    // A switch change fills the table again from the working copy. Had the save written the order
    // only to the catalogue, the old order would come back here.
    EXPECT_EQ(RowIds(), order);
}

// The counterpart of the test above: here nothing is saved, so the moved row exists only in the
// table and the refill puts it back and clears its mark.
TEST_F(ModuleEditorTest, SwitchChangeRestoresTheOrderOfTheWorkingCopy)
{
    Open();
    const QList<int> before = RowIds();
    SelectRows({FixedAttr::Nazwa});
    Editor->MoveSelectedRows(nullptr);
    // Makes sure the move did change something; if Nazwa had been last already, the comparison
    // after the switch would prove nothing.
    ASSERT_NE(RowIds(), before);
    Form().AdvComboBoxOcenialnosc->setCurrentIndex(0);
    EXPECT_EQ(RowIds(), before);
    EXPECT_NE(RowOf(FixedAttr::Nazwa)->text(0), QStringLiteral("+"));
}

// Deletion works in two stages: first on the table and the working copy, then at the save on the
// catalogue's module. Values held by objects are left alone in both.
TEST_F(ModuleEditorTest, DeletionNamesAndRemovesOnlyTheUsersAttributes)
{
    const TObiektSK *object = AddObject(QStringLiteral("MON"), TestModule::Kraj, QStringLiteral("Polska"));
    Open();
    SelectRows({FixedAttr::Nazwa, FixedAttr::Opis});
    // With only built-in attributes selected there is nothing to delete and the button is off. One
    // attribute of the user's own in the selection is enough to turn it on.
    EXPECT_FALSE(Form().SpeedButtonUsunAtr->isEnabled());

    SelectRows({FixedAttr::Nazwa, TestModule::Kraj, TestModule::Metal});
    ASSERT_TRUE(Form().SpeedButtonUsunAtr->isEnabled());
    // No changes nothing
    Prompts.answer(Prompt::No);
    Form().SpeedButtonUsunAtr->click();
    EXPECT_TRUE(RowOf(TestModule::Kraj));

    Prompts.answer(Prompt::Yes);
    Form().SpeedButtonUsunAtr->click();
    // Nazwa was selected too, but the question leaves it out, just as the deletion does.
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Czy chcesz usunąć atrybuty:  Kraj, [Stop] Metal?"));
    EXPECT_TRUE(RowOf(FixedAttr::Nazwa));
    EXPECT_FALSE(RowOf(TestModule::Kraj));
    EXPECT_FALSE(RowOf(TestModule::Metal));
    // the composite made of Kraj lost that component
    EXPECT_EQ(Editor->WorkingModule->FindAttr(TestModule::Opis)->ComplexAtr1, -1);
    // TestModule::Opis is the user's composite attribute, not the built-in FixedAttr::Opis used
    // above. Its ComplexAtr1 of -1 stands for no component, which column 8 shows as "-".
    EXPECT_EQ(RowOf(TestModule::Opis)->text(8), QStringLiteral("-"));
    EXPECT_TRUE(Coins->FindAttr(TestModule::Kraj)) << "the catalogue waits for Zapisz";

    Form().SpeedButtonSaveAtrybuty->click();
    EXPECT_FALSE(Coins->FindAttr(TestModule::Kraj));
    EXPECT_FALSE(Coins->FindAttr(TestModule::Metal));
    EXPECT_EQ(Coins->FindAttr(TestModule::Opis)->ComplexAtr1, -1);
    // The object keeps its stored value although its module no longer has the attribute.
    EXPECT_EQ(object->GetRawValue(TestModule::Kraj), QStringLiteral("Polska"));
}

TEST_F(ModuleEditorTest, MoveButtonsFollowThePlaceOfTheModuleAndEdits)
{
    // A third module gives INNY a neighbour on both sides. The catalogue order is now ALL, MON,
    // INNY, TRZ, at indexes 0 to 3.
    AddModule(QStringLiteral("TRZ"), QStringLiteral("Trzeci"));
    Open(QStringLiteral("MON"));
    EXPECT_FALSE(Form().SpeedButtonGora->isEnabled()) << "only ALL stands before the first module";
    EXPECT_TRUE(Form().SpeedButtonDol->isEnabled());
    ButtonOf(QStringLiteral("TRZ"))->click();
    EXPECT_TRUE(Form().SpeedButtonGora->isEnabled());
    EXPECT_FALSE(Form().SpeedButtonDol->isEnabled());
    ButtonOf(QStringLiteral("INNY"))->click();
    EXPECT_TRUE(Form().SpeedButtonGora->isEnabled());
    EXPECT_TRUE(Form().SpeedButtonDol->isEnabled());
    Form().AdvEditNazwa->setText(QStringLiteral("Inne rzeczy"));
    // QLineEdit sends textEdited only for typing, not for setText, so the test sends it itself to
    // have the change count as the user's edit.
    emit Form().AdvEditNazwa->textEdited(Form().AdvEditNazwa->text());
    EXPECT_FALSE(Form().SpeedButtonGora->isEnabled());
    EXPECT_FALSE(Form().SpeedButtonDol->isEnabled());
    // Saving has to come before the move: with unsaved edits both move buttons are off, and
    // click() on a disabled button does nothing.
    Form().SpeedButtonSaveAtrybuty->click();

    Form().SpeedButtonGora->click();
    // INNY went from index 2 to 1 and changed places with MON; ALL keeps index 0.
    EXPECT_EQ(gCatalogue->IndexOfModule(QStringLiteral("INNY")), 1);
    EXPECT_EQ(ButtonCaptions(), (QStringList{QStringLiteral("Inne rzeczy"), QStringLiteral("Monety"), QStringLiteral("Trzeci")}));
    EXPECT_EQ(Editor->WorkingModule->Code, QStringLiteral("INNY"));
    EXPECT_TRUE(Editor->CatalogueChanged);
}

// The bar is hidden only while there is nothing to choose from. With a second module it returns,
// but without the buttons that add modules: new and from template.
TEST_F(ModuleEditorTest, SingleModuleEditionWithOneModuleHidesTheModuleBar)
{
    gSingleModuleEdition = true;
    gCatalogue->DeleteModule(gCatalogue->IndexOfModule(QStringLiteral("INNY")), false);
    // ALL is a catalogue entry too, so it has to go as well for MON to be the only module left.
    gCatalogue->DeleteModule(gCatalogue->IndexOfModule(QString(kAllModulesCode)), false);
    Open();
    // isHidden() tells about the panel's own hiding, whereas isVisible() would also be false
    // whenever a parent is not shown.
    EXPECT_TRUE(Form().PanelEdycjaZbiorami->isHidden());
    EXPECT_TRUE(Form().PanelLabelZbiory->isHidden());
    EXPECT_EQ(Editor->WorkingModule->Code, QStringLiteral("MON"));
    // The editor is closed before the catalogue changes, and Open() then makes it build its
    // buttons again with the added module.
    Editor->reject();

    AddModule(QStringLiteral("DWA"), QStringLiteral("Drugi"));
    Open();
    EXPECT_FALSE(Form().PanelEdycjaZbiorami->isHidden());
    EXPECT_TRUE(Form().BitBtnInsert->isHidden());
    EXPECT_TRUE(Form().BitBtn4->isHidden());
    EXPECT_FALSE(Form().BitBtnUsun->isHidden());
}

// The number goes into both code and name: MON_2 is taken, so the copy becomes MON_3 and "Monety
// 3".
TEST_F(ModuleEditorTest, CopyTakesTheFirstFreeNumber)
{
    AddModule(QStringLiteral("MON_2"), QStringLiteral("Monety 2"));
    AddObject(QStringLiteral("MON"), FixedAttr::Nazwa, QStringLiteral("Grosz"));
    // Set to 1 so that the copy's 0 shows the count was not carried over from the original.
    Coins->ObjectCount = 1;
    Open();
    const int before = gCatalogue->ModuleCount();
    Prompts.answer(Prompt::Yes);
    Form().BitBtnKopia->click();
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Czy chcesz wstawić kopię wybranego zbioru [Monety]?"));
    ASSERT_EQ(gCatalogue->ModuleCount(), before + 1);
    const KWModulItem *copy = gCatalogue->FindModule(QStringLiteral("MON_3"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Name, QStringLiteral("Monety 3"));
    EXPECT_EQ(AttrIds(*copy), AttrIds(*Coins));
    EXPECT_EQ(copy->ObjectCount, 0);
    // The tree node belongs to the original module, so the copy must start without one.
    EXPECT_EQ(copy->TreeNode, nullptr);
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1) << "no object is copied";
    EXPECT_EQ(Editor->WorkingModule->Code, QStringLiteral("MON_3"));
    EXPECT_TRUE(Editor->CatalogueChanged);
}

TEST_F(ModuleEditorTest, CopyRefusedWhenEveryNumberIsTaken)
{
    // Takes MON_2 to MON_100, 99 codes in all. The search for a free number goes no further than
    // 100, otherwise MON_101 would be made here.
    for (int i = 2; i <= 100; ++i)
        AddModule(QStringLiteral("MON_%1").arg(i), QStringLiteral("Monety %1").arg(i));
    Open();
    const int before = gCatalogue->ModuleCount();
    Prompts.answer(Prompt::Yes);
    Form().BitBtnKopia->click();
    // The question comes first and the search after it, so the refusal is seen only when the
    // answer is Yes.
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Zbyt wiele zbiorów typu [Monety] jest już w bazie danych"));
    EXPECT_EQ(gCatalogue->ModuleCount(), before);
    // No changes nothing either
    Prompts.answer(Prompt::No);
    Form().BitBtnKopia->click();
    EXPECT_EQ(gCatalogue->ModuleCount(), before);
}

// One object in each module shows that the deletion takes those of the deleted module and no
// others.
TEST_F(ModuleEditorTest, DeletingAModuleTakesItsObjectsAndShowsTheFirst)
{
    AddObject(QStringLiteral("INNY"), FixedAttr::Nazwa, QStringLiteral("Coś"));
    const TObiektSK *kept = AddObject(QStringLiteral("MON"), FixedAttr::Nazwa, QStringLiteral("Grosz"));
    Open(QStringLiteral("INNY"));
    Prompts.answer(Prompt::Cancel);
    Form().BitBtnUsun->click();
    EXPECT_TRUE(gCatalogue->FindModule(QStringLiteral("INNY")));
    Prompts.answer(Prompt::Yes);
    Form().BitBtnUsun->click();
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Jeżeli usuniesz ten zbiór to wszystkie wpisy do tego zbioru "
                                                     "zostaną usunięte!\n\nCzy chcesz usunąć ten zbiór?"));
    EXPECT_FALSE(gCatalogue->FindModule(QStringLiteral("INNY")));
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 1);
    EXPECT_EQ(gCatalogue->Objects->GetItem(0, false), kept);
    // The first module shown is MON, although ALL stands before it in the catalogue.
    EXPECT_EQ(Editor->WorkingModule->Code, QStringLiteral("MON"));
    EXPECT_TRUE(Editor->CatalogueChanged);
}

TEST_F(ModuleEditorTest, AttributeAddedAfterTheSelectedRowWithAFreshId)
{
    Coins->LastAttrId = 1002; // as a hand-edited file may leave it: 1003 and 1004 are taken
    Open();
    SelectRows({TestModule::Kraj});
    // The script must exist before the click, because the dialog is opened and answered within it
    // and the rows are read as soon as it returns.
    ModalScript script([](QDialog *) {
        FormAtrybutEdycja->Form()->AdvEditNazwa->setText(QStringLiteral("Rok"));
        FormAtrybutEdycja->BitBtn1Click();
    });
    Form().SpeedButtonDodajAtr->click();
    ASSERT_TRUE(script.ran());
    const QList<int> rows = RowIds();
    // The new row is expected right below Kraj. Counting on from 1002, ids 1003 and 1004 are in
    // use, so 1005 is the first free one.
    const int added = rows.at(rows.indexOf(TestModule::Kraj) + 1);
    EXPECT_EQ(added, 1005);
    EXPECT_EQ(Editor->WorkingModule->FindAttr(added)->Name, QStringLiteral("Rok"));
    EXPECT_TRUE(RowOf(added)->isSelected());
    EXPECT_TRUE(Editor->Modified);

    // "Anuluj" adds nothing
    ModalScript cancel([](QDialog *) { FormAtrybutEdycja->BitBtn3Click(); });
    Form().SpeedButtonDodajAtr->click();
    // rows is a copy taken after the first addition, so this compares with the table as it stood
    // before the cancelled dialog.
    EXPECT_EQ(RowIds(), rows);

    // editing keeps the id
    SelectRows({added});
    ModalScript edit([](QDialog *) {
        FormAtrybutEdycja->Form()->AdvEditNazwa->setText(QStringLiteral("Rok wydania"));
        FormAtrybutEdycja->BitBtn1Click();
    });
    Form().SpeedButtonEdytujAtr->click();
    EXPECT_EQ(RowOf(added)->text(1), QStringLiteral("Rok wydania"));
    EXPECT_EQ(Editor->WorkingModule->FindAttr(added)->Name, QStringLiteral("Rok wydania"));
}

// Three templates are chosen at once, the first of them unreadable. The failure is reported and
// the other two are still added, each with its own message.
TEST_F(ModuleEditorTest, TemplatesAddCopiesAndReportEachFile)
{
    const QString monety = TemplatePath(QStringLiteral("pl_monety.xml"));
    QString code;
    QString name;
    // Loading the coin template beforehand takes the code "coin", so adding it again through the
    // dialog has to give coin_2 and "Monety 2".
    ASSERT_EQ(Dm.LoadTemplate(monety, code, name, false), 1);
    const QString broken = Dir.path() + QStringLiteral("/pl_zepsuty.xml");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The XML breaks off inside the tag, so it cannot be parsed. The block around it closes
        // the file, and so writes it out, before the editor reads it.
        file.write("<Template Code=");
    }
    // The order matters: tiles are numbered from 1, and the messages checked below follow the
    // order of this list.
    gTemplateFiles = {broken, monety, TemplatePath(QStringLiteral("pl_ksiazki.xml"))};
    Open();
    ModalScript choose([](QDialog *) {
        for (int i = 1; i <= 3; ++i)
            FormListaModulow->Tile(i)->SetSelected(true);
        FormListaModulow->SpeedButtonDodajAtrClick();
    });
    Form().BitBtn4->click();
    ASSERT_TRUE(choose.ran());
    const QStringList texts = Prompts.texts();
    // Has to stop the test when messages are missing, since the index size() - 2 below would
    // otherwise fall outside the list.
    ASSERT_GE(texts.size(), 3);
    EXPECT_TRUE(texts.contains(QStringLiteral("Wystąpł błąd podczas wczytywania danych z pliku: ") + broken));
    EXPECT_EQ(texts.at(texts.size() - 2), QStringLiteral("Dodano do bazy danych zbiór „Monety 2”"));
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Dodano do bazy danych zbiór „")));
    ASSERT_TRUE(gCatalogue->FindModule(QStringLiteral("coin_2")));
    EXPECT_EQ(gCatalogue->FindModule(QStringLiteral("coin_2"))->Name, QStringLiteral("Monety 2"));
    EXPECT_EQ(Editor->WorkingModule->Code, gCatalogue->GetModule(gCatalogue->ModuleCount() - 1)->Code)
        << "the last module added is shown";
    EXPECT_TRUE(Editor->CatalogueChanged);
}

// "coin" itself and coin_2 to coin_100 are all taken, 100 modules in all, so the template has no
// code left and the catalogue must stay as it was.
TEST_F(ModuleEditorTest, TemplateWithEveryCopyNumberTakenIsRefused)
{
    const QString monety = TemplatePath(QStringLiteral("pl_monety.xml"));
    AddModule(QStringLiteral("coin"), QStringLiteral("Monety"));
    for (int i = 2; i <= 100; ++i)
        AddModule(QStringLiteral("coin_%1").arg(i), QStringLiteral("Monety %1").arg(i));
    const int before = gCatalogue->ModuleCount();
    gTemplateFiles = {monety};
    Open();
    ModalScript choose([](QDialog *) {
        FormListaModulow->Tile(1)->SetSelected(true);
        FormListaModulow->SpeedButtonDodajAtrClick();
    });
    Form().BitBtn4->click();
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Zbyt wiele zbiorów typu [Monety] jest już w bazie danych"));
    EXPECT_EQ(gCatalogue->ModuleCount(), before);
    // A refused template must not count as a change of the catalogue.
    EXPECT_FALSE(Editor->CatalogueChanged);
}

TEST_F(ModuleEditorTest, HelpOpensTheEditorsDocument)
{
    Open();
    Form().SpeedButtonHELP->click();
    // The whole list is compared, so a second document opened by the same click would fail the
    // test too.
    EXPECT_EQ(Shell.opened(), QStringList{QStringLiteral("https://trovanta.example/help_editor.pdf")});
}

// The original is taken out of the catalogue before loading, so the template gets its own code
// back and not a numbered one as a copy would.
TEST_F(ModuleEditorTest, SavedTemplateLoadsBackEqual)
{
    Open();
    Editor->ZapiszModul();
    const QString path = gTemplateFolder + QStringLiteral("MON.xml");
    ASSERT_TRUE(QFile::exists(path));
    // Coins must not be used once its module is deleted, so the comparison needs a copy of its own
    // made beforehand.
    const std::unique_ptr<KWModulItem> original = Coins->Clone();
    Editor->reject();
    gCatalogue->DeleteModule(gCatalogue->IndexOfModule(QStringLiteral("MON")), false);
    QString code;
    QString name;
    ASSERT_EQ(Dm.LoadTemplate(path, code, name, false), 1);
    const KWModulItem *loaded = gCatalogue->FindModule(QStringLiteral("MON"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name, original->Name);
    EXPECT_EQ(loaded->NameSingle, original->NameSingle);
    EXPECT_EQ(loaded->Countable, original->Countable);
    EXPECT_EQ(AttrIds(*loaded), AttrIds(*original));
    for (int i = 0; i < original->AttrCount(); ++i) {
        EXPECT_EQ(loaded->GetAttr(i)->DisplayName(), original->GetAttr(i)->DisplayName());
        EXPECT_EQ(loaded->GetAttr(i)->ComplexAtr1, original->GetAttr(i)->ComplexAtr1);
    }
}

TEST_F(ModuleEditorTest, SavedEditsReachTheCatalogueFileInTheirOrder)
{
    Open();
    SelectRows({TestModule::Metal});
    // Moves an attribute of the user's own above a built-in one, so the saved order differs from
    // the one the module started with.
    Editor->MoveSelectedRows(RowOf(FixedAttr::Nazwa));
    Form().AdvEditNazwa->setText(QStringLiteral("Monety świata"));
    Form().SpeedButtonSaveAtrybuty->click();
    ASSERT_FALSE(Editor->Modified);
    // Orders are kept as plain lists of ids and codes because the modules they come from don't
    // outlive the reset below.
    const QList<int> order = AttrIds(*Coins);
    const QStringList modules = [] {
        QStringList codes;
        for (const auto &module : gCatalogue->Modules)
            codes.append(module->Code);
        return codes;
    }();
    Editor->reject();

    const QString path = Dir.path() + QStringLiteral("/baza.xml");
    ASSERT_EQ(Dm.SaveDatabase(path, *gCatalogue->Objects), 1);
    // Empties the catalogue between saving and loading, so whatever is found afterwards can only
    // come from the file.
    ResetCoreGlobals();
    ASSERT_EQ(Dm.LoadDatabase(path, *gCatalogue->Objects, false), 1);
    const KWModulItem *loaded = gCatalogue->FindModule(QStringLiteral("MON"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Name, QStringLiteral("Monety świata"));
    EXPECT_EQ(AttrIds(*loaded), order);
    QStringList codes;
    for (const auto &module : gCatalogue->Modules)
        codes.append(module->Code);
    EXPECT_EQ(codes, modules);
}

// The window is closed in two ways, by reject() and by its close button, and both have to pass
// through the question about unsaved edits.
TEST_F(ModuleEditorTest, ClosingWithUnsavedEditsAsksAndCancelKeepsTheWindow)
{
    Open();
    Form().AdvEditNazwa->setText(QStringLiteral("Inna nazwa"));
    emit Form().AdvEditNazwa->textEdited(Form().AdvEditNazwa->text());
    Prompts.answer(Prompt::Cancel);
    Editor->reject();
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Zmieniono definicję zbioru.\n\nCzy zapisać zmiany?"));
    EXPECT_TRUE(Editor->isVisible());
    Prompts.answer(Prompt::No);
    Form().SpeedButtonZamknij->click();
    EXPECT_FALSE(Editor->isVisible());
    // The edit was made only in the window, so after No the catalogue's module still has its old
    // name.
    EXPECT_EQ(Coins->Name, QStringLiteral("Monety"));
    EXPECT_TRUE(Editor->NeedsRebuild);
}

TEST_F(ModuleEditorTest, EveryAttributeColumnIsInViewAtTheDialogsSize)
{
    Open();
    // Lets the pending layout and resize events run first; sizes read before that would not be the
    // final ones.
    QCoreApplication::processEvents();
    QTreeWidget *table = Table();
    QHeaderView *header = table->header();
    ASSERT_GT(table->topLevelItemCount(), 0);
    for (int column = 0; column < header->count(); ++column) {
        // The right edge in viewport coordinates: a column starting at 100 and 50 wide ends at
        // 150, which must not exceed the viewport's width.
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        EXPECT_LE(right, table->viewport()->width()) << table->headerItem()->text(column).toStdString();
        // wide enough for its caption and the "T"/"-" marks
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column) - 1) << column;
    }
    // A scroll range ending at 0 means there is nothing to scroll sideways.
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    // the program's code cannot be typed over, and it looks that way
    EXPECT_TRUE(Form().AdvEditKod->isReadOnly());
    // The base colour is the field's background, so the read-only code has to stand out from the
    // name, which can be edited.
    EXPECT_NE(Form().AdvEditKod->palette().color(QPalette::Base), Form().AdvEditNazwa->palette().color(QPalette::Base));
}
