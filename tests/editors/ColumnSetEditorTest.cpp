// The column-set editor on the module's column-set file: sets, rows, what is written and what is
// left alone, the three results, and names refused.
#include "ModuleEditorFixture.h"

#include "support/ModalScript.h"

#include "core/ColumnsSettings.h"
#include "platform/IniFile.h"
#include "widgets/UPytanie.h"
#include "widgets/UTekst.h"
#include "widgets/UWyborPol.h"

#include "ui_UDostosujKolumny.h"

#include <QFile>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

using ColumnSetEditorTest = ModuleEditorTest;

Ui::TFormDostosujKolumny &Dialog()
{
    return *FormDostosujKolumny->Form();
}

// The path is worked out from the module code passed to Prepare below, so the helpers and the
// editor use the same file.
QString FilePath()
{
    return ColumnsFilePath(QStringLiteral("MON"));
}

// Replaces the whole file. The helper returns void because ASSERT_TRUE requires it, and the file
// is closed on return, before the editor reads it.
void WriteFile(const QByteArray &bytes)
{
    QFile file(FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns the raw bytes, so that comparisons also notice changes in order and blank lines. A
// missing file reads as empty.
QByteArray ReadFile()
{
    QFile file(FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of the section, from its heading to the next one.
QByteArray SectionBytes(const QByteArray &file, const QByteArray &name)
{
    // The brackets are part of the search, so "B" finds the heading [B] and not a B inside a
    // value.
    const qsizetype start = file.indexOf("[" + name + "]");
    if (start < 0)
        return QByteArray();
    const qsizetype next = file.indexOf("\n[", start);
    // The slice keeps the newline before the next heading. In kThreeSets, [Default] starts at 0
    // and the next "\n[" is at 20, so 21 bytes are taken, blank line included. The last section
    // runs to the end of the file.
    return file.mid(start, next < 0 ? -1 : next - start + 1);
}

// (caption, width, key) per row.
QList<QStringList> Rows()
{
    // The third column holds the attribute id as text, the same key the file uses for the row.
    QList<QStringList> rows;
    for (int i = 0; i < Dialog().ListViewPola->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = Dialog().ListViewPola->topLevelItem(i);
        rows.append({row->text(0), row->text(1), row->text(2)});
    }
    return rows;
}

// A new IniFile is opened on each call, so the keys are those on disk now, in the order that gives
// the columns their order.
QStringList Keys(const QString &set)
{
    return IniFile(FilePath()).ReadSection(set);
}

// "Nowy ..." or "Zapisz jako ..." answered with the name.
void AskWith(QPushButton *button, const QString &name)
{
    // Made before the click, since the name dialog is modal and has to be answered while the click
    // is still running.
    ModalScript script([name](QDialog *) {
        FormTekst->findChild<QLineEdit *>(QStringLiteral("AdvEdit1"))->setText(name);
        FormTekst->findChild<QPushButton *>(QStringLiteral("ButtonAkceptuj"))->click();
    });
    button->click();
    EXPECT_TRUE(script.ran());
}

void ConfirmDeletion(bool yes)
{
    // The same arrangement for the yes/no question: the script answers it while the click on the
    // delete button is waiting.
    ModalScript script([yes](QDialog *) {
        FormPytanie->findChild<QPushButton *>(yes ? QStringLiteral("ButtonTak") : QStringLiteral("ButtonNie"))->click();
    });
    Dialog().Button2->click();
    EXPECT_TRUE(script.ran());
}

// The sections stand in the order B, *, A so that a sorted list of names differs from the file.
// Default names B as the current set, and the row in A has an empty caption.
const QByteArray kThreeSets = "[Default]\nSetName=B\n\n[B]\n1=200,Nazwa\n1001=90,Kraj\n\n[*]\n1001=90,Kraj\n\n[A]\n1002=80,\n";

} // namespace

// With no file there is still a default set "*" to edit, empty and with nothing to save. The
// columns chosen keep the order in which they were picked, through saving, reloading and the
// list's own settings.
TEST_F(ColumnSetEditorTest, WithoutAFileTheDefaultSetIsWrittenInTheOrderOfChoosing)
{
    Coins->SetBuiltInGroup(true, 1);
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("*"));
    EXPECT_EQ(FormDostosujKolumny->SetNames(), QStringList{QStringLiteral("*")});
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(Dialog().SpeedButtonSave->isEnabled());

    QString title;
    // The title is copied out while the dialog is open, to be checked after it has closed.
    ModalScript script([&title](QDialog *dialog) {
        title = FormWyborPol->Title;
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("ListViewAtr"));
        // The captions are selected one after another in an order that is neither by name nor by
        // id; it should come back as 1003, 1, 5.
        for (const QString &caption : {QStringLiteral("Opis pełny"), QStringLiteral("Nazwa"), QStringLiteral("Ilość")})
            list->findItems(caption, Qt::MatchExactly).first()->setSelected(true);
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonWybierz"))->click();
    });
    Dialog().SpeedButton2->click();
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(title, QStringLiteral("Monety [*]"));
    EXPECT_TRUE(Dialog().SpeedButtonSave->isEnabled());
    Dialog().SpeedButtonSave->click();

    EXPECT_EQ(Keys(QStringLiteral("*")), (QStringList{"1003", "1", "5"}));
    // Saving a set does not create the section that names the current one.
    EXPECT_FALSE(IniFile(FilePath()).SectionExists(QStringLiteral("Default")));
    // Preparing the editor again reads the rows back from the file and not from what it had on
    // show.
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("*"));
    QStringList keys;
    for (const QStringList &row : Rows())
        keys.append(row.at(2));
    EXPECT_EQ(keys, (QStringList{"1003", "1", "5"}));
    gColumnSettings->LoadSet(QStringLiteral("MON"), QStringLiteral("*"), false);
    // The first chosen column is at Item(1) and the third at Item(3).
    EXPECT_EQ(gColumnSettings->Columns.Item(1).AttrId, 1003);
    EXPECT_EQ(gColumnSettings->Columns.Item(3).AttrId, 5);
}

// The section is compared byte for byte: it must go on naming B even after the set B has been
// deleted.
TEST_F(ColumnSetEditorTest, DefaultSectionUntouchedBySavesAndDeletions)
{
    WriteFile(kThreeSets);
    const QByteArray before = SectionBytes(kThreeSets, "Default");
    FormDostosujKolumny->Prepare(0, QStringLiteral("MON"), QStringLiteral("B"));
    EXPECT_EQ(FormDostosujKolumny->SetNames(), (QStringList{"*", "A", "B"}));
    Dialog().SpeedButtonSave->click();
    EXPECT_EQ(SectionBytes(ReadFile(), "Default"), before);
    ConfirmDeletion(true);
    EXPECT_FALSE(IniFile(FilePath()).SectionExists(QStringLiteral("B")));
    EXPECT_EQ(SectionBytes(ReadFile(), "Default"), before);
    EXPECT_EQ(FormDostosujKolumny->CurrentSetName(), QStringLiteral("*"));
    // The editor is prepared with mode 0 here; the same deletion in mode 1 sets the flag.
    EXPECT_FALSE(FormDostosujKolumny->ListChanged) << "only in mode 1";
}

// The default set is listed although the file lacks it, and an unknown name falls back to it. The
// sort ignores case: by plain character codes "Zeta" would come before "alfa".
TEST_F(ColumnSetEditorTest, UnknownSetPicksTheFirstSorted)
{
    WriteFile("[Zeta]\n1=100,Nazwa\n[alfa]\n1001=90,Kraj\n");
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("Brak"));
    EXPECT_EQ(FormDostosujKolumny->SetNames(), (QStringList{"*", "alfa", "Zeta"}));
    EXPECT_EQ(FormDostosujKolumny->CurrentSetName(), QStringLiteral("*"));
    EXPECT_TRUE(Rows().isEmpty());
    // another set picked in the combo shows its rows
    Dialog().AdvComboBoxZestawy->setCurrentIndex(1);
    // Setting the index from code does not emit Qt's activated signal, so the handler for a user's
    // pick is called directly.
    FormDostosujKolumny->AdvComboBoxZestawyChange();
    EXPECT_EQ(Rows(), (QList<QStringList>{{"Kraj", "90", "1001"}}));
}

TEST_F(ColumnSetEditorTest, DeletingTheListsSetInModeOneReportsIt)
{
    WriteFile(kThreeSets);
    // Makes B the set in use by the list, so that deleting it is a change the caller has to hear
    // of.
    gColumnSettings->SetSetName(QStringLiteral("MON"), QStringLiteral("B"));
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("B"));
    // Answering no must leave both the section and the flag as they were.
    ConfirmDeletion(false);
    EXPECT_TRUE(IniFile(FilePath()).SectionExists(QStringLiteral("B")));
    EXPECT_FALSE(FormDostosujKolumny->ListChanged);
    ConfirmDeletion(true);
    EXPECT_TRUE(FormDostosujKolumny->ListChanged);
    EXPECT_EQ(FormDostosujKolumny->CurrentSetName(), QStringLiteral("*"));

    // the default set is never deleted
    Dialog().Button2->click();
    // The deletion left "*" as the current set. No script answers a question here, because the
    // default set is refused with a message before any question is asked.
    EXPECT_EQ(Prompts.texts().last(), QStringLiteral("Nie można usunąć zestawu domyślnego!"));
    EXPECT_TRUE(IniFile(FilePath()).SectionExists(QStringLiteral("*")));
}

// Choosing a set writes its rows and closes the editor, and OtherSetChosen tells whether the set
// differs from the one passed to Prepare. ChosenSetName is filled in either way.
TEST_F(ColumnSetEditorTest, ChoosingASetReportsWhetherItIsAnother)
{
    WriteFile(kThreeSets);
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("B"));
    // the rows are written even when unchanged: a removed row stays removed
    Dialog().ListViewPola->topLevelItem(0)->setSelected(true);
    Dialog().ListViewPola->setCurrentItem(Dialog().ListViewPola->topLevelItem(0));
    // Removes the selected row, the one with key 1, so that only 1001 is left to be written.
    Dialog().SpeedButton5->click();
    FormDostosujKolumny->show();
    Dialog().BitBtn2->click();
    EXPECT_FALSE(FormDostosujKolumny->OtherSetChosen);
    EXPECT_EQ(FormDostosujKolumny->ChosenSetName, QStringLiteral("B"));
    // The removal reached the file without a separate save.
    EXPECT_EQ(Keys(QStringLiteral("B")), QStringList{QStringLiteral("1001")});
    EXPECT_FALSE(FormDostosujKolumny->isVisible());

    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("B"));
    // The names are sorted as *, A, B, so index 1 is A.
    Dialog().AdvComboBoxZestawy->setCurrentIndex(1);
    FormDostosujKolumny->AdvComboBoxZestawyChange();
    FormDostosujKolumny->BitBtn2Click();
    EXPECT_TRUE(FormDostosujKolumny->OtherSetChosen);
    EXPECT_EQ(FormDostosujKolumny->ChosenSetName, QStringLiteral("A"));
}

// The entry "1002=80," has a width but no caption, so the row takes the attribute's name with its
// group in front. That already differs from the file, so saving is possible without any edit, and
// writes the filled-in caption.
TEST_F(ColumnSetEditorTest, EmptyCaptionShowsTheAttributesNameAndIsWrittenSo)
{
    WriteFile("[*]\n1002=80,\n");
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("*"));
    EXPECT_EQ(Rows(), (QList<QStringList>{{"[Stop] Metal", "80", "1002"}}));
    ASSERT_TRUE(Dialog().SpeedButtonSave->isEnabled()) << "the rows differ from the file";
    Dialog().SpeedButtonSave->click();
    EXPECT_EQ(IniFile(FilePath()).ReadString(QStringLiteral("*"), QStringLiteral("1002")), QStringLiteral("80,[Stop] Metal"));
}

// Each of the first three entries fails in its own way: "abc" is no width and caption, "x" is no
// attribute id, and "szeroka" is no number for a width. They are skipped, and the good entry after
// them is still read.
TEST_F(ColumnSetEditorTest, EntriesTheListCannotReadAreLeftOut)
{
    WriteFile("[*]\n1001=abc\nx=80,Zły klucz\n1002=szeroka,Metal\n1=150,Nazwa\n");
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("*"));
    EXPECT_EQ(Rows(), (QList<QStringList>{{"Nazwa", "150", "1"}}));
}

// Names are compared without regard to case, so "b" clashes with B. "default" is refused too,
// though that section is not listed as a set. Brackets or a line break would spoil the section
// heading in the file.
TEST_F(ColumnSetEditorTest, NewSetNamesRefused)
{
    WriteFile(kThreeSets);
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("B"));
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {QStringLiteral("default"), QStringLiteral("Zestaw o takiej nazwie już istnieje!")},
        {QStringLiteral("b"), QStringLiteral("Zestaw o takiej nazwie już istnieje!")},
        {QStringLiteral("*"), QStringLiteral("Zestaw o takiej nazwie już istnieje!")},
        {QStringLiteral("[x]"), QStringLiteral("Nazwa zestawu nie może zawierać znaków [ ] ani końca wiersza.")},
        {QStringLiteral("dwa\nwiersze"), QStringLiteral("Nazwa zestawu nie może zawierać znaków [ ] ani końca wiersza.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        AskWith(Dialog().Button1, c.name);
        EXPECT_EQ(Prompts.texts().last(), c.message);
        EXPECT_EQ(FormDostosujKolumny->SetNames(), (QStringList{"*", "A", "B"}));
    }
    // A refused name must leave no trace in the file, not even a rewritten section.
    EXPECT_EQ(ReadFile(), kThreeSets);
}

// A new set starts empty and lives only in the editor, while saving under another name writes the
// shown rows to the file at once.
TEST_F(ColumnSetEditorTest, NewSetAndSaveAs)
{
    WriteFile(kThreeSets);
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("B"));
    AskWith(Dialog().Button1, QStringLiteral("Nowy"));
    EXPECT_EQ(FormDostosujKolumny->CurrentSetName(), QStringLiteral("Nowy"));
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_FALSE(IniFile(FilePath()).SectionExists(QStringLiteral("Nowy"))) << "written only by Zapisz";

    // The position of B is looked up because adding a set has changed the list.
    Dialog().AdvComboBoxZestawy->setCurrentIndex(FormDostosujKolumny->SetNames().indexOf(QStringLiteral("B")));
    FormDostosujKolumny->AdvComboBoxZestawyChange();
    AskWith(Dialog().ButtonZapiszJako, QStringLiteral("Kopia"));
    EXPECT_EQ(FormDostosujKolumny->CurrentSetName(), QStringLiteral("Kopia"));
    // The copy holds the rows of B, which was on show, with their widths and captions.
    EXPECT_EQ(IniFile(FilePath()).ReadString(QStringLiteral("Kopia"), QStringLiteral("1")), QStringLiteral("200,Nazwa"));
    EXPECT_FALSE(FormDostosujKolumny->SetNames().contains(QStringLiteral("Nowy"))) << "the list is read again from the file";
}

// The moved row stays the current one, so a second click carries the same row on: 1, 1001, 1002
// becomes 1001, 1, 1002 and then 1001, 1002, 1. The buttons follow its position, each going off at
// its own end of the list.
TEST_F(ColumnSetEditorTest, RowMovesAndTheirButtons)
{
    WriteFile("[*]\n1=200,Nazwa\n1001=90,Kraj\n1002=80,Metal\n");
    FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("*"));
    QTreeWidget *rows = Dialog().ListViewPola;
    rows->setCurrentItem(rows->topLevelItem(0));
    EXPECT_FALSE(Dialog().SpeedButtonGora->isEnabled());
    EXPECT_TRUE(Dialog().SpeedButtonDol->isEnabled());
    Dialog().SpeedButtonDol->click();
    EXPECT_EQ(Rows().at(1).at(2), QStringLiteral("1"));
    Dialog().SpeedButtonDol->click();
    EXPECT_EQ(Rows().at(2).at(2), QStringLiteral("1"));
    EXPECT_FALSE(Dialog().SpeedButtonDol->isEnabled());
    EXPECT_TRUE(Dialog().SpeedButtonGora->isEnabled());
    EXPECT_TRUE(Dialog().SpeedButtonSave->isEnabled());
    Dialog().SpeedButtonSave->click();
    // The three keys are the same as before; their order in the section is all that changed.
    EXPECT_EQ(Keys(QStringLiteral("*")), (QStringList{"1001", "1002", "1"}));

    // "Edytuj" takes the caption and width back
    rows->setCurrentItem(rows->topLevelItem(0));
    ModalScript edit([](QDialog *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("LabeledEditOpis"))->setText(QStringLiteral("Państwo"));
        dialog->findChild<QLineEdit *>(QStringLiteral("LabeledEditSzerokosc"))->setText(QStringLiteral("120"));
        dialog->findChild<QPushButton *>(QStringLiteral("ButtonZastosuj"))->click();
    });
    Dialog().SpeedButtonEdytujWpis->click();
    // Editing replaces the caption and width but leaves the key, so the row still belongs to the
    // same attribute.
    EXPECT_EQ(Rows().at(0), (QStringList{"Państwo", "120", "1001"}));
}

// Rows changed and not written are asked about before another set takes their place, picked in the
// combo or made by "Nowy ...": TAK writes them into their own set, NIE drops them, Anuluj keeps
// them and their set on show.
TEST_F(ColumnSetEditorTest, AnotherSetAsksAboutRowsNotWrittenFirst)
{
    // Kept to compare the bytes of B in the cases where nothing may be written.
    const QByteArray storedB = SectionBytes(kThreeSets, "B");
    struct Case
    {
        const char *what;
        bool byNew;
        Prompt::Button answer;
        QString shownAfter;
        // After the removal B has one row left. A also has one, so the set's name tells the two
        // apart, while a newly made set has none.
        int rowsAfter;
        bool written;
    };
    const std::vector<Case> cases = {
        {"picked, Anuluj", false, Prompt::Cancel, "B", 1, false},
        {"picked, NIE", false, Prompt::No, "A", 1, false},
        {"picked, TAK", false, Prompt::Yes, "A", 1, true},
        {"Nowy, Anuluj", true, Prompt::Cancel, "B", 1, false},
        {"Nowy, NIE", true, Prompt::No, "C", 0, false},
        {"Nowy, TAK", true, Prompt::Yes, "C", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The TAK cases change the file, so each case starts by writing it again.
        WriteFile(kThreeSets);
        FormDostosujKolumny->Prepare(1, QStringLiteral("MON"), QStringLiteral("B"));
        QTreeWidget *rows = Dialog().ListViewPola;
        rows->setCurrentItem(rows->topLevelItem(0));
        Dialog().SpeedButton5->click();
        ASSERT_EQ(Rows().size(), 1);
        Prompts.clear();
        // The answer is queued before the action, since the question comes up while the key press
        // or click is still being handled.
        Prompts.answer(c.answer);
        if (c.byNew) {
            AskWith(Dialog().Button1, QStringLiteral("C"));
        } else {
            // "A" is just above "B": a user's Up in the closed combo
            QComboBox *sets = Dialog().AdvComboBoxZestawy;
            sets->setFocus();
            // A real key press goes through the combo as a user's pick does, so the handler is not
            // called directly here.
            QTest::keyClick(sets, Qt::Key_Up);
        }
        EXPECT_EQ(Prompts.texts(), QStringList{QStringLiteral("Zestaw kolumn został zmieniony! Czy zapisać zmiany?")});
        EXPECT_EQ(FormDostosujKolumny->CurrentSetName(), c.shownAfter);
        EXPECT_EQ(Rows().size(), c.rowsAfter);
        // Two keys mean B is still as stored; only 1001 means the removal was written.
        EXPECT_EQ(Keys(QStringLiteral("B")), c.written ? QStringList{"1001"} : (QStringList{"1", "1001"}));
        if (!c.written) {
            EXPECT_EQ(SectionBytes(ReadFile(), "B"), storedB);
        }
        // Anuluj kept the change: closing asks about it still, and nothing else does
        if (c.answer == Prompt::Cancel)
            Prompts.answer(Prompt::No);
        FormDostosujKolumny->reject();
        // After Anuluj the unsaved change is still there, so closing asks a second time. After TAK
        // or NIE nothing is pending, and a new empty set does not count as a change, so the total
        // stays at one.
        EXPECT_EQ(Prompts.texts().size(), c.answer == Prompt::Cancel ? 2 : 1);
        // No queued answer may be left over, which shows that each expected question was really
        // asked.
        EXPECT_EQ(Prompts.unanswered(), 0);
    }
}
