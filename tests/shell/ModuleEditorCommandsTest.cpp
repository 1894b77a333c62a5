// The main window's commands of the module editor and the column-set editor: what the list, the
// tree and the record window show after them.
#include "ObjectListFixture.h"

#include "support/ModalScript.h"

#include "editors/EdytorObiektowUnit.h"
#include "editors/MonetyFormularz.h"
#include "editors/UAtrybutEdycja.h"
#include "editors/UDostosujKolumny.h"

#include "ui_EdytorObiektowUnit.h"
#include "ui_UAtrybutEdycja.h"
#include "ui_UDostosujKolumny.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

using ModuleEditorCommandsTest = ObjectListTest;

TEST_F(ModuleEditorCommandsTest, RecordWindowIsBuiltAgainWithTheNewAttribute)
{
    startWithCatalogue();
    // Stands for a record window whose fields were already built for KOL. Closing the module
    // editor must empty this code, which is checked below, so that the next opening builds the
    // fields again.
    FormDMonety->EditorsModuleCode = QStringLiteral("KOL");
    int added = -1;
    // Each script is set up before the call that opens its dialog, because that call does not
    // return until the dialog closes. The attribute dialog opens from within the editor, so its
    // script is created inside the editor's.
    ModalScript editor([&added](QDialog *) {
        ModalScript attribute([](QDialog *) {
            FormAtrybutEdycja->Form()->AdvEditNazwa->setText(QStringLiteral("Mennica"));
            FormAtrybutEdycja->BitBtn1Click();
        });
        EdytorObiektowForm->Form()->SpeedButtonDodajAtr->click();
        // The click above returns once the attribute dialog has closed, so the new attribute is
        // the last of the working module. Its ID names the field looked for later, "ATR_" followed
        // by the number.
        added = EdytorObiektowForm->WorkingModule->GetAttr(EdytorObiektowForm->WorkingModule->AttrCount() - 1)->ID;
        EdytorObiektowForm->Form()->SpeedButtonSaveAtrybuty->click();
        EdytorObiektowForm->Form()->SpeedButtonZamknij->click();
    });
    FormSlownikDrzew->Edytujtypyobiektw1Click();
    ASSERT_TRUE(editor.ran());
    // Since added starts at -1, this also fails when the script stopped before reading the ID.
    ASSERT_GT(added, 1000);
    EXPECT_TRUE(FormDMonety->EditorsModuleCode.isEmpty());
    EXPECT_TRUE(gCatalogue->IsModified());

    ModalScript record([added](QDialog *dialog) {
        EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("ATR_%1").arg(added)));
        dialog->reject();
    });
    // a new object is made only from the active main window
    ASSERT_NO_FATAL_FAILURE(ActivateWindow(FormSlownikDrzew));
    FormSlownikDrzew->BitBtnNowaOsobaClick(gCatalogue->IndexOfModule(QStringLiteral("KOL")));
    EXPECT_TRUE(record.ran());
}

TEST_F(ModuleEditorCommandsTest, DeletingTheShownModuleShowsAll)
{
    startWithCatalogue(QStringLiteral("NOTE"));
    ModalScript editor([this](QDialog *) {
        ASSERT_EQ(EdytorObiektowForm->WorkingModule->Code, QStringLiteral("NOTE"));
        // The answer is put in place before the click, which asks for confirmation before it
        // deletes the module.
        prompt_->answer(Prompt::Yes);
        EdytorObiektowForm->Form()->BitBtnUsun->click();
        EdytorObiektowForm->Form()->SpeedButtonZamknij->click();
    });
    FormSlownikDrzew->Edytujtypyobiektw1Click();
    ASSERT_TRUE(editor.ran());
    EXPECT_FALSE(gCatalogue->FindModule(QStringLiteral("NOTE")));
    EXPECT_EQ(FormSlownikDrzew->GetModuleCode(), QString(kAllModulesCode));
    // The catalogue and the list must agree: five objects are left, and with all modules shown
    // each has its row.
    EXPECT_EQ(gCatalogue->Objects->GetCount(false), 5);
    EXPECT_EQ(model()->rowCount(), 5);
}

TEST_F(ModuleEditorCommandsTest, ListColumnsFollowTheSetChosenInTheColumnSetEditor)
{
    startWithCatalogue();
    // The section is the set's name and its line one column, 150 wide and called "Nazwa"; both
    // values are read back from the list at the end.
    WriteTextFile(ColumnsFilePath(QStringLiteral("KOL")), "[Wąski]\n1=150,Nazwa\n");
    ModalScript chooser([](QDialog *) {
        QComboBox *sets = FormDostosujKolumny->Form()->AdvComboBoxZestawy;
        sets->setCurrentIndex(sets->findText(QStringLiteral("Wąski")));
        FormDostosujKolumny->AdvComboBoxZestawyChange();
        FormDostosujKolumny->Form()->BitBtn2->click();
    });
    auto *sets = FormSlownikDrzew->findChild<QMenu *>(QStringLiteral("Dostosujkolumny1"));
    ASSERT_NE(sets, nullptr);
    FormSlownikDrzew->BuildColumnSetMenu(sets);
    // The editor's entry comes last, after the sets, so this opens the dialog that the chooser
    // script is waiting for.
    sets->actions().last()->trigger();
    ASSERT_TRUE(chooser.ran());
    EXPECT_TRUE(FormDostosujKolumny->OtherSetChosen);
    EXPECT_EQ(gColumnSettings->GetSetName(QStringLiteral("KOL")), QStringLiteral("Wąski"));
    // the hidden placeholder, "LP" and the set's one column
    ASSERT_EQ(model()->columnCount(), 3);
    EXPECT_EQ(model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nazwa"));
    EXPECT_EQ(list()->columnWidth(2), 150);
}

// What the editor changed shows at once, the list filled a single time: every object of the
// module listed again from its first row, under the module's columns as they are now.
TEST_F(ModuleEditorCommandsTest, TheRefreshListsTheModuleOnceUnderItsNewColumns)
{
    startWithCatalogue();
    const auto listed = [] {
        QList<int> ids;
        for (int row = 0; row < model()->rowCount(); ++row)
            ids.append(model()->IdAt(row));
        return ids;
    };
    const QList<int> all = listed();
    ASSERT_GE(all.size(), 3);
    // Hiding the second object and refreshing onto the last leaves a list one row short with its
    // focus at the end. The refresh under test must undo both, so neither check can pass on the
    // state left from before.
    gCatalogue->Objects->FindByID(all.at(1))->Visible = 0;
    FormSlownikDrzew->RefreshList(all.last());
    ASSERT_EQ(listed().size(), all.size() - 1);
    gCatalogue->FindModule(QStringLiteral("KOL"))->FindAttr(FixedAttr::Nazwa)->Name = QStringLiteral("Tytuł");

    // a new set of columns empties the list; a fill lists the objects
    int fills = 0;
    // A reset that leaves no rows adds 0 and one that leaves rows adds 1, so emptying the list for
    // the new columns is not counted as a fill.
    const QMetaObject::Connection counting =
        QObject::connect(model(), &QAbstractItemModel::modelReset, [&fills] { fills += model()->rowCount() > 0; });
    FormSlownikDrzew->ModulesEdited();
    // The handler refers to the local counter, so it must not outlive this test on the model.
    QObject::disconnect(counting);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(listed(), all);
    EXPECT_EQ(FormSlownikDrzew->FocusedObjectId(), all.first());
    QStringList captions;
    for (int column = 0; column < model()->columnCount(); ++column)
        captions << model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Tytuł"))) << captions.join(u'|').toStdString();
}
