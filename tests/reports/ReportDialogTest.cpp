// The report dialog over a small catalogue of two modules: scopes, grouping, titles, the set
// list, the options, the runs, the CSV export and the quick preview.
#include "ReportFixture.h"

#include "platform/IniFile.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/PreviewFrm.h"
#include "reports/RaportListaObiektow.h"
#include "reports/StatisticsRows.h"
#include "support/FileDialogScript.h"
#include "support/ModalScript.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/SharedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {
// A file that cannot be opened reads as an empty array, the same as an empty file, so comparisons
// against it need expected bytes that are not empty.
QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// TROVANTA_FIXTURES_DIR has to be a string literal: the compiler joins it with the folder name
// beside it.
QByteArray Fixture(const char *name)
{
    return ReadBytes(QStringLiteral(TROVANTA_FIXTURES_DIR "/csv-export/") + QLatin1String(name));
}
} // namespace

// Six coins (MON) and three books (KSI), stored as c0 c1 c2 b0 c3 c4 b1 c5 b2. c1 and b1 are
// hidden, and c3, b0 and c0 are selected. The expected lists in the tests follow from this layout,
// so a change to SetUp() changes them too.
class ReportDialogTest : public ReportFormsTest {
protected:
    void SetUp() override
    {
        ReportFormsTest::SetUp();
        Dialog = std::make_unique<TFormRaportListaObiektow>();
        // The chooser is static and outlives the dialog; the original is kept here for TearDown()
        // to put back.
        m_chooser = TFormRaportListaObiektow::SaveDialog1;

        // The second module is added before any object is created with its code. The catalogue
        // takes ownership.
        auto books = std::make_unique<KWModulItem>(QStringLiteral("Książki"), QStringLiteral("Książka"), QStringLiteral("KSI"));
        books->CreateDefaultAttributes(true);
        gCatalogue->AddModule(std::move(books));
        // store order: coins and books mixed; hidden ones fail the filter, some are selected
        const char *coins[] = {"Dukat", "Grosz", "Talar", "Denar", "Szeląg", "Orzeł"};
        const char *countries[] = {"Polska", "", "polska", "Polska", "", "Niemcy"};
        for (int n = 0; n < 6; ++n) {
            TObiektSK *coin = AddObject(QString::fromUtf8(coins[n]));
            // The values are picked for the grouping test: two empty ones (c1, c4) and one
            // "polska" (c2) that differs from "Polska" (c0, c3) only in its first letter.
            coin->SetValue(Kraj, QString::fromUtf8(countries[n]), true, 0);
            Coins.push_back(coin->ID);
            if (n == 2)
                Books.push_back(AddObject(QStringLiteral("Lalka"), QStringLiteral("KSI"))->ID);
            if (n == 4)
                Books.push_back(AddObject(QStringLiteral("Potop"), QStringLiteral("KSI"))->ID);
        }
        Books.push_back(AddObject(QStringLiteral("Quo vadis"), QStringLiteral("KSI"))->ID);
        gCatalogue->Objects->FindByID(Coins[1])->Visible = 0;
        gCatalogue->Objects->FindByID(Books[1])->Visible = 0;
        // Deliberately not in store order, so that a run which merely copied the selection would
        // be noticed.
        Selected = {Coins[3], Books[0], Coins[0]};
    }
    void TearDown() override
    {
        // ChooseCsv() leaves a function there that captures this fixture. Without the restore, the
        // next test could call into a destroyed object.
        TFormRaportListaObiektow::SaveDialog1 = m_chooser;
        Dialog.reset();
        ReportFormsTest::TearDown();
    }

    // Both the object name and the widget type have to match, otherwise findChild() returns null.
    // The names used in the tests are therefore tied to those the dialog gives its widgets.
    template <class T> T *Control(const char *name) const { return Dialog->findChild<T *>(QString::fromUtf8(name)); }

    // Selected is copied into the dialog at this moment, so a test that wants another selection
    // changes Selected before calling Open().
    void Open(bool listMode, const QString &module, bool selectedOnly = false)
    {
        Dialog->SelectedIds = Selected;
        Dialog->Prepare(listMode, QString(), module);
        Dialog->SetSelectedOnly(selectedOnly);
    }
    void ChooseGrouping(const QString &caption)
    {
        QComboBox *combo = Control<QComboBox>("AdvComboBoxGrupowanie");
        // A caption that is not offered gives index -1, which leaves the combo with no current
        // entry.
        combo->setCurrentIndex(combo->findText(caption));
    }
    // The groups of a run: "key: ids".
    QStringList Groups()
    {
        // CollectRows() is called directly here, not through one of the dialog's buttons, so the
        // selection is put into the request first.
        Dialog->Request.SelectedIds = Dialog->SelectedIds;
        TStatisticsRows rows;
        Dialog->CollectRows(rows);
        QStringList groups;
        for (const TReportGroup &group : rows.Ordered()) {
            QStringList ids;
            for (int id : group.Row->ObjectIds)
                ids << QString::number(id);
            groups << group.Text + QStringLiteral(": ") + ids.join(QLatin1Char(','));
        }
        return groups;
    }
    // The text starts with ": " so that it serves twice. Ids({5, 7}) gives ": 5,7", the whole line
    // of a group without a name, and "Niemcy" + Ids({5}) gives "Niemcy: 5".
    static QString Ids(const std::vector<int> &ids)
    {
        QStringList texts;
        for (int id : ids)
            texts << QString::number(id);
        return QStringLiteral(": ") + texts.join(QLatin1Char(','));
    }
    // One text per row, the three cells joined as caption, width and attribute code, for example
    // "Nazwa|200|1".
    QStringList ListedColumns() const
    {
        QStringList columns;
        QTreeWidget *list = Control<QTreeWidget>("ListViewPolaLista");
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            columns << list->topLevelItem(r)->text(0) + QLatin1Char('|') + list->topLevelItem(r)->text(1) + QLatin1Char('|')
                           + list->topLevelItem(r)->text(2);
        return columns;
    }
    // Replaces the module's whole set file, for example MON.set. The file is closed when the
    // function returns, so a Prepare() that follows reads the complete text. A failed open ends
    // only this helper, not the calling test.
    void WriteSetFile(const QString &code, const QByteArray &text)
    {
        QFile file(gDataSettingsFolder + code + QStringLiteral(".set"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The chooser answers with the path and the filter.
    void ChooseCsv(const QString &path, bool utf8)
    {
        // The last argument works both ways: on entry it holds the filter the dialog preselects,
        // on return the one the user chose. Filter 0 is Windows 1250 and filter 1 is UTF-8. The
        // other arguments are noted so that a test can check what the dialog asked for.
        TFormRaportListaObiektow::SaveDialog1 = [this, path, utf8](QWidget *, const QString &title, const QString &start,
                                                                   const QStringList &filters, QString &selected) {
            ChooserTitle = title;
            ChooserStart = start;
            ChooserFilters = filters;
            ChooserPreselected = selected;
            selected = filters.value(utf8 ? 1 : 0);
            return path;
        };
    }

    std::unique_ptr<TFormRaportListaObiektow> Dialog;
    // Ids in order of creation: Coins[n] belongs to the nth name in SetUp(), whatever number the
    // catalogue gave it.
    std::vector<int> Coins;
    std::vector<int> Books;
    std::vector<int> Selected;
    QString ChooserTitle, ChooserStart, ChooserPreselected;
    QStringList ChooserFilters;
    // In Shell::writtenText() the name before :: still means the type or namespace, because that
    // lookup passes over objects such as this member.
    RecordingShell Shell;

private:
    TFormRaportListaObiektow::CsvChooser m_chooser;
};

TEST_F(ReportDialogTest, ScopesTakeTheRightObjectsInStoreOrder)
{
    const std::vector<int> &c = Coins;
    const std::vector<int> &b = Books;
    struct Case {
        const char *Radio;
        QString Module;
        std::vector<int> Ids;
    };
    // The filter scope drops the hidden c1 and b1. The selection c3, b0, c0 comes back as c0, b0,
    // c3 for "ALL", and as c0, c3 for "MON", where the book falls out.
    const Case cases[] = {
        {"RadioButtonZbiorczyWszystko", QStringLiteral("MON"), {c[0], c[1], c[2], c[3], c[4], c[5]}},
        {"RadioButtonZaznaczone", QStringLiteral("MON"), {c[0], c[3]}},
        {"RadioButtonZbiorczeFiltr", QStringLiteral("MON"), {c[0], c[2], c[3], c[4], c[5]}},
        {"RadioButtonZbiorczyWszystko", QStringLiteral("ALL"), {c[0], c[1], c[2], b[0], c[3], c[4], b[1], c[5], b[2]}},
        {"RadioButtonZaznaczone", QStringLiteral("ALL"), {c[0], b[0], c[3]}},
        {"RadioButtonZbiorczeFiltr", QStringLiteral("ALL"), {c[0], c[2], b[0], c[3], c[4], c[5], b[2]}},
    };
    for (const Case &test : cases) {
        Open(true, test.Module);
        Control<QRadioButton>(test.Radio)->setChecked(true);
        // Nothing is grouped, so one group with an empty name is expected to hold all the ids.
        EXPECT_EQ(Groups(), QStringList{Ids(test.Ids)}) << test.Radio << " " << test.Module.toStdString();
    }
}

TEST_F(ReportDialogTest, GroupingPutsEmptyValuesFirstAndKeepsCaseApart)
{
    Open(true, QStringLiteral("MON"));
    Control<QRadioButton>("RadioButtonZbiorczyWszystko")->setChecked(true);
    ChooseGrouping(QStringLiteral("Kraj"));
    const std::vector<int> &c = Coins;
    // The scope takes everything, so the hidden c1 is in the group without a country. "polska"
    // forms its own group and comes before "Polska".
    EXPECT_EQ(Groups(), (QStringList{Ids({c[1], c[4]}), QStringLiteral("Niemcy") + Ids({c[5]}),
                                     QStringLiteral("polska") + Ids({c[2]}), QStringLiteral("Polska") + Ids({c[0], c[3]})}));
}

TEST_F(ReportDialogTest, TitlesAndTheDetailPdf)
{
    REQUIRE_TOOL("pdftotext");
    Open(true, QStringLiteral("MON"));
    ChooseGrouping(QStringLiteral("Kraj"));
    // With the box ticked the title is made up from the module and the grouping, and the edit
    // field shows the same text. Unticked, the typed text is the title.
    EXPECT_EQ(Dialog->RunTitle(), QStringLiteral("Lista obiektów: Monety grupowanie wg. pola [Kraj]"));
    EXPECT_EQ(Control<QLineEdit>("LabeledEditRaportName")->text(), Dialog->RunTitle());
    Control<QCheckBox>("CheckBoxTytul")->setChecked(false);
    Control<QLineEdit>("LabeledEditRaportName")->setText(QStringLiteral("Mój tytuł"));
    EXPECT_EQ(Dialog->RunTitle(), QStringLiteral("Mój tytuł"));
    Control<QCheckBox>("CheckBoxTytul")->setChecked(true);

    Open(false, QStringLiteral("MON"));
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Raport szczegóły"));
    Control<QRadioButton>("RadioButtonZbiorczyWszystko")->setChecked(true);
    EXPECT_EQ(Dialog->RunTitle(), QStringLiteral("Lista obiektów: Monety"));
    Control<QPushButton>("BitBtnPDF")->click();
    // A colon does not go into the file name: "Lista obiektów: Monety" is saved as "Lista
    // obiektów_ Monety.pdf".
    const QString pdf = gReportsFolder + QStringLiteral("Lista obiektów_ Monety.pdf");
    const QString text = ReportFiles::PdfText(pdf);
    // "Grosz" is the hidden coin, so finding it shows that the run took the whole module and not
    // just the filtered objects.
    for (const char *name : {"Dukat", "Grosz", "Orzeł"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(Shell.opened(), QStringList{pdf});
}

TEST_F(ReportDialogTest, ListPdfFromTheDialog)
{
    REQUIRE_TOOL("pdftotext");
    Open(true, QStringLiteral("MON"));
    Control<QRadioButton>("RadioButtonZbiorczyWszystko")->setChecked(true);
    Control<QPushButton>("BitBtnPDF")->click();
    const QString pdf = gReportsFolder + QStringLiteral("Lista obiektów_ Monety.pdf");
    // Checked before the text is read, as a run that opened nothing has left no PDF to search.
    ASSERT_EQ(Shell.opened(), QStringList{pdf});
    const QString text = ReportFiles::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("LP")));
    EXPECT_TRUE(text.contains(QStringLiteral("Szeląg")));
    EXPECT_TRUE(text.contains(QStringLiteral("-- Strona 1 z 1 --")));
}

TEST_F(ReportDialogTest, AnEmptyScopeBuildsNothing)
{
    // Only a book is selected while the report is about coins, so the two together leave no
    // object.
    Selected = {Books[0]};
    Open(false, QStringLiteral("MON"), true);
    ScriptedPrompt prompt;
    Control<QPushButton>("BitBtnRaportLista")->click();
    Control<QPushButton>("BitBtnPDF")->click();
    // One message for each of the two buttons, and neither goes on to build anything.
    EXPECT_EQ(prompt.texts(), QStringList(2, QStringLiteral("Brak obiektów spełniających wybrane warunki!")));
    EXPECT_TRUE(Shell.opened().isEmpty());
    EXPECT_TRUE(QDir(gReportsFolder).entryList({QStringLiteral("*.pdf")}).isEmpty());
}

TEST_F(ReportDialogTest, SelectedOnlyStates)
{
    Open(false, QStringLiteral("MON"));
    // Ticked beforehand, so that finding it cleared further down is clearly the work of
    // SetSelectedOnly(true).
    Control<QCheckBox>("CheckBoxDolaczNumer")->setChecked(true);
    Dialog->SetSelectedOnly(true);
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonZaznaczone")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonZaznaczone")->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>("RadioButtonZbiorczeFiltr")->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>("RadioButtonZbiorczeFiltr")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("RadioButtonZbiorczyWszystko")->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>("CheckBoxDolaczNumer")->isChecked());
    Dialog->SetSelectedOnly(false);
    // Going back does not keep the selected scope: the filter scope becomes the choice, not the
    // one for all objects.
    EXPECT_FALSE(Control<QRadioButton>("RadioButtonZaznaczone")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonZbiorczeFiltr")->isChecked());
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonZbiorczeFiltr")->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>("RadioButtonZbiorczyWszystko")->isEnabled());
}

TEST_F(ReportDialogTest, SetListAndColumns)
{
    // no file: "*" and every attribute with its list width
    Open(true, QStringLiteral("MON"));
    QComboBox *sets = Control<QComboBox>("AdvComboBoxSchematLista");
    EXPECT_EQ(sets->count(), 1);
    EXPECT_EQ(sets->currentText(), QStringLiteral("*"));
    EXPECT_EQ(ListedColumns().size(), Module->AttrCount());
    EXPECT_EQ(ListedColumns().value(1), QStringLiteral("Nazwa|200|1"));

    // entries without an attribute, or with a code that is no number, are skipped; a width
    // that is no number reads as 100
    WriteSetFile(QStringLiteral("MON"), "[Dataset]\nCount=2\nSet_1=Lista\nSet_2=Pusty\n"
                                        "[Lista]\nCount=4\nName_1=Nic\nWidth_1=50\nCode_1=-1\n"
                                        "Name_2=Państwo\nWidth_2=szeroko\nCode_2=1001\n"
                                        "Name_3=Zły\nWidth_3=60\nCode_3=abc\nCode_4=1\n"
                                        "[Pusty]\nCount=1\nCode_1=-1\n");
    // Prepare() has to run again here: the combo was filled while there was no set file, and this
    // call reads the one just written.
    Dialog->Prepare(true, QStringLiteral("Lista"), QStringLiteral("MON"));
    QStringList offered;
    for (int k = 0; k < sets->count(); ++k)
        offered << sets->itemText(k);
    EXPECT_EQ(offered, (QStringList{"*", "Lista", "Pusty"}));
    EXPECT_EQ(sets->currentText(), QStringLiteral("Lista"));
    // Of the four entries two remain. The second keeps its caption but gets width 100 for
    // "szeroko". The fourth has nothing but a code, so its caption reads "?" and its width is 100
    // as well.
    EXPECT_EQ(ListedColumns(), (QStringList{"Państwo|100|1001", "?|100|1"}));
    // a set without a usable entry stands for every attribute
    Dialog->Prepare(true, QStringLiteral("Pusty"), QStringLiteral("MON"));
    EXPECT_EQ(ListedColumns().size(), Module->AttrCount());
    // a name that is not there: the first entry
    Dialog->Prepare(true, QStringLiteral("Brak"), QStringLiteral("MON"));
    EXPECT_EQ(sets->currentText(), QStringLiteral("*"));
}

TEST_F(ReportDialogTest, OptionDependencies)
{
    Open(false, QStringLiteral("MON"));
    QComboBox *layout = Control<QComboBox>("AdvComboBoxZdjecieGlowneForma");
    struct Case {
        int Layout;
        bool Multiple, TwoColumns, Height;
    };
    // Layout 0 leaves only the two columns available, layout 1 only the multiple pictures, and
    // layout 2 allows both and the picture height.
    for (const Case &c : {Case{0, false, true, false}, Case{1, true, false, false}, Case{2, true, true, true}}) {
        layout->setCurrentIndex(c.Layout);
        // Called by hand because setCurrentIndex() emits no signal when the index stays the same,
        // which can happen with the first case.
        Dialog->AdvComboBoxSchematListaChange();
        EXPECT_EQ(Control<QCheckBox>("CheckBoxZdjecieGlowneMultiple")->isEnabled(), c.Multiple) << c.Layout;
        EXPECT_EQ(Control<QCheckBox>("CheckBoxPokazAtrDwieKolumny")->isEnabled(), c.TwoColumns) << c.Layout;
        EXPECT_EQ(Control<QSpinBox>("AdvEditImageMaxH")->isEnabled(), c.Height) << c.Layout;
    }
    Control<QCheckBox>("CheckBoxUzyjZZestawu")->setChecked(false);
    EXPECT_FALSE(Control<QTreeWidget>("ListViewPolaLista")->isEnabled());
    EXPECT_FALSE(Control<QComboBox>("AdvComboBoxSchematLista")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>("ButtonEdytujZestaw")->isEnabled());
    Control<QCheckBox>("CheckBoxUzyjZZestawu")->setChecked(true);
    EXPECT_TRUE(Control<QPushButton>("ButtonEdytujZestaw")->isEnabled());

    // the buttons of each mode
    EXPECT_TRUE(Control<QPushButton>("BitBtnRaportLista")->isVisibleTo(Dialog.get()));
    EXPECT_FALSE(Control<QPushButton>("BitBtnCSV")->isVisibleTo(Dialog.get()));
    Open(true, QStringLiteral("MON"));
    EXPECT_FALSE(Control<QPushButton>("BitBtnRaportLista")->isVisibleTo(Dialog.get()));
    EXPECT_TRUE(Control<QPushButton>("BitBtnCSV")->isVisibleTo(Dialog.get()));
    EXPECT_TRUE(Control<QPushButton>("BitBtnPDF")->isVisibleTo(Dialog.get()));
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Raport lista"));
}

TEST_F(ReportDialogTest, EditingSetsResetsGroupingAndTitleAttribute)
{
    Open(true, QStringLiteral("MON"));
    ChooseGrouping(QStringLiteral("Kraj"));
    QComboBox *titleAttribute = Control<QComboBox>("AdvComboBoxAtrybutTytul");
    titleAttribute->setCurrentIndex(titleAttribute->findText(QStringLiteral("Kraj")));
    // Has to be in place before the click, which does not return until the editor is closed.
    // Closing it with reject() shows that even a cancelled edit resets both choices.
    ModalScript close([](QDialog *editor) { editor->reject(); });
    Control<QPushButton>("ButtonEdytujZestaw")->click();
    ASSERT_TRUE(close.ran());
    EXPECT_EQ(Control<QComboBox>("AdvComboBoxGrupowanie")->currentText(), QStringLiteral("Bez grupowania"));
    // 1 is the attribute code of "Nazwa", so the title goes back from the country to the name.
    EXPECT_EQ(titleAttribute->currentData().toInt(), 1);
}

TEST_F(ReportDialogTest, PrinterSetupFromThePreviewBuildsAgain)
{
    PrinterFile = Folder() + QStringLiteral("drukarka.pdf");
    Open(false, QStringLiteral("MON"), true);
    int previews = 0;
    std::function<void(QDialog *)> action = [&](QDialog *preview) {
        ++previews;
        auto *frame = static_cast<TfrmPreview *>(preview);
        // Only the first preview asks for the printer set-up. The dialog then runs the set-up and
        // builds again; the second preview leaves the flag false, which ends the loop. That makes
        // two previews and one set-up call.
        frame->PrinterSetupRequested = previews == 1;
        preview->reject();
    };
    // one preview after the other; the second may take a while to build on a busy machine
    ModalScript first(action, 60000);
    ModalScript second(action, 60000);
    Control<QPushButton>("BitBtnRaportLista")->click();
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(SetupCalls, 1);
    EXPECT_EQ(Builder().ReportTitle, QStringLiteral("Lista obiektów: Monety"));
}

// "Drukarki" runs the printer set-up on the builder's printer and builds nothing; what is chosen
// there stays for the next report.
TEST_F(ReportDialogTest, PrintersButtonSetsUpTheBuildersPrinter)
{
    PrinterFile = Folder() + QStringLiteral("drukarka.pdf");
    Open(true, QStringLiteral("MON"));
    std::vector<QPrinter *> printers;
    // Takes the place of the real set-up dialog. It notes the address of the printer it is given
    // and changes the orientation, so that the checks can follow both.
    TFormCreateWydruk::PrinterSetupDialog1 = [&printers](QPrinter &printer) {
        printers.push_back(&printer);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    Control<QPushButton>("BitBtn1")->click();
    ASSERT_EQ(printers.size(), 1u);
    // The same address shows that the builder's own printer was set up. A changed copy would be
    // lost before the next report.
    EXPECT_EQ(printers.front(), &Builder().Printer());
    EXPECT_EQ(Builder().Printer().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(Document().isEmpty());
    EXPECT_FALSE(QFile::exists(PrinterFile));
}

TEST_F(ReportDialogTest, DetailSettingsThroughTheControls)
{
    const QString path = Folder() + QStringLiteral("config.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[RaportDetail]\nCheckBoxPokazAtrDwieKolumny=2\nAdvComboBoxZdjecieGlowneForma=2\nAdvEditImageMaxH=420\n");
    // Closed before IniFile opens the path, as the text could still be waiting in the QFile
    // buffer.
    file.close();
    {
        IniFile ini(path);
        Dialog->ReadWriteDetailSettings(ini, true);
    }
    // Stored as 2, yet it reads as ticked; when written back further down it becomes "1".
    EXPECT_TRUE(Control<QCheckBox>("CheckBoxPokazAtrDwieKolumny")->isChecked());
    EXPECT_EQ(Control<QComboBox>("AdvComboBoxZdjecieGlowneForma")->currentIndex(), 2);
    EXPECT_EQ(Control<QSpinBox>("AdvEditImageMaxH")->value(), 420);
    // The height field is enabled because the layout read from the file is 2, so reading the
    // settings also brings the dependent controls up to date.
    EXPECT_TRUE(Control<QSpinBox>("AdvEditImageMaxH")->isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("CheckBoxUzyjZZestawu")->isChecked()); // missing: default
    EXPECT_TRUE(Control<QCheckBox>("CheckBoxNowaStrona")->isChecked());

    Control<QCheckBox>("CheckBoxNowaStrona")->setChecked(false);
    IniFile out(Folder() + QStringLiteral("nowy.ini"));
    // With false the same method writes instead of reading. One box was cleared first, so the file
    // holds a changed value ("0") next to values that came from the first file (420).
    Dialog->ReadWriteDetailSettings(out, false);
    ASSERT_TRUE(out.UpdateFile());
    // Both the names and their order are checked. All eleven keys are written, including those
    // missing from the file that was read.
    EXPECT_EQ(out.ReadSection(QStringLiteral("RaportDetail")),
              (QStringList{"CheckBoxUzyjZZestawu", "CheckBoxPokazAtrDwieKolumny", "CheckBoxGenerujPodtytul",
                           "CheckBoxDrukujZdjecia", "AdvComboBoxZdjecieGlowneForma", "CheckBoxZdjecieGlowneMultiple",
                           "AdvEditImageMaxH", "CheckBoxDrukujDokumenty", "CheckBoxDolaczNumer", "CheckBoxNowaStrona",
                           "CheckBoxPokazKrawedzie"}));
    EXPECT_EQ(out.ReadString(QStringLiteral("RaportDetail"), QStringLiteral("CheckBoxPokazAtrDwieKolumny")), QStringLiteral("1"));
    EXPECT_EQ(out.ReadString(QStringLiteral("RaportDetail"), QStringLiteral("CheckBoxNowaStrona")), QStringLiteral("0"));
    EXPECT_EQ(out.ReadString(QStringLiteral("RaportDetail"), QStringLiteral("AdvEditImageMaxH")), QStringLiteral("420"));
}

// ---- CSV export ----------------------------------------------------------------------------

class CsvExportTest : public ReportDialogTest {
protected:
    void SetUp() override
    {
        // The base goes first: it prepares the settings folder that WriteSetFile() writes to. The
        // set has three columns in an order of its own: code 2 (the number), 1 (the name) and 1001
        // (the country).
        ReportDialogTest::SetUp();
        WriteSetFile(QStringLiteral("MON"), "[Dataset]\nCount=1\nSet_1=CSV\n[CSV]\nCount=3\n"
                                            "Name_1=Nr\nWidth_1=40\nCode_1=2\nName_2=Nazwa\nWidth_2=100\nCode_2=1\n"
                                            "Name_3=Kraj\nWidth_3=100\nCode_3=1001\n");
    }
    // Runs one export with the set "CSV" and returns the bytes of the file. Messages holds what
    // the user was told. Open() is not used because the set has to be named.
    QByteArray Export(bool utf8, const QString &scope = QStringLiteral("RadioButtonZbiorczyWszystko"))
    {
        Dialog->SelectedIds = Selected;
        Dialog->Prepare(true, QStringLiteral("CSV"), QStringLiteral("MON"));
        Control<QRadioButton>(scope.toUtf8().constData())->setChecked(true);
        const QString path = Folder() + QStringLiteral("eksport.csv");
        // A file left by an earlier call would otherwise pass for the result of an export that
        // wrote nothing.
        QFile::remove(path);
        // The chooser answers without an extension while the result is read from eksport.csv, so
        // each call also checks that ".csv" is added.
        ChooseCsv(Folder() + QStringLiteral("eksport"), utf8);
        ScriptedPrompt prompt;
        Dialog->BitBtnCSVClick();
        // Copied out now, since the prompt goes away with this call.
        Messages = prompt.texts();
        return ReadBytes(path);
    }
    QStringList Messages;
};

TEST_F(CsvExportTest, Utf8WithMarkAndCrLf)
{
    const QByteArray bytes = Export(true);
    const QString path = Folder() + QStringLiteral("eksport.csv");
    // the ids differ per run: compare with them put in
    QByteArray expected = Fixture("utf8.csv");
    // The fixture has {0} to {5} where the ids belong. An id is digits without braces, so one
    // replacement cannot be mistaken for the next placeholder.
    for (int n = 0; n < 6; ++n)
        expected.replace(QByteArray("{") + QByteArray::number(n) + "}", QByteArray::number(Coins[size_t(n)]));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(Messages, QStringList{Shell::writtenText(path)});
    EXPECT_EQ(Shell.opened(), QStringList{path});
    EXPECT_EQ(ChooserTitle, QStringLiteral("Zapisz plik z danymi w formacie CSV"));
    EXPECT_EQ(ChooserFilters, (QStringList{"Plik CSV [Windows 1250] (*.csv)", "Plik CSV [UTF-8] (*.csv)"}));
    // Before any choice was made, UTF-8 is preselected, although it is second in the list.
    EXPECT_EQ(ChooserPreselected, QStringLiteral("Plik CSV [UTF-8] (*.csv)"));
    // Here the colon is dropped, whereas the name of a PDF gets "_" in its place. The edit field
    // is expected to show this form too.
    EXPECT_EQ(ChooserStart, gReportsFolder + QStringLiteral("Lista obiektów Monety"));
    EXPECT_EQ(Control<QLineEdit>("LabeledEditRaportName")->text(), QStringLiteral("Lista obiektów Monety"));
    // the last choice is kept
    Export(false);
    // What counts is the filter this call finds preselected: the Windows 1250 chosen by the call
    // before. Its own choice of UTF-8 comes too late to be seen.
    Export(true);
    EXPECT_EQ(ChooserPreselected, QStringLiteral("Plik CSV [Windows 1250] (*.csv)"));
}

// The CSV dialog keeps its own folder, the reports folder, whatever was used before; a bare name
// lands there, and a folder chosen is where the next export without a folder of its own starts.
TEST_F(CsvExportTest, TheSaveDialogStartsInTheReportsFolderWithTheTitleAsName)
{
    // Watches the working folder of the process, where a bare file name would land if it were not
    // joined to the reports folder. It has to be empty at the end.
    OwnWorkingFolder work;
    FileDialogFolders::forget();
    const QString other = Folder() + QStringLiteral("inne/");
    QDir().mkpath(other);
    // A decoy: other exports were last saved in "inne". The CSV dialog still has to open in the
    // reports folder both times.
    FileDialogFolders::remember(TFileKind::Export, other + QStringLiteral("dawny.pdf"));
    Dialog->Prepare(true, QStringLiteral("CSV"), QStringLiteral("MON"));
    // ChooseCsv() is not used, so the program's own chooser runs and the script types the answers:
    // first a bare name, then a full path in the other folder.
    for (const QString &typed : {QStringLiteral("lista"), other + QStringLiteral("lista.csv")}) {
        SCOPED_TRACE(typed.toStdString());
        ScriptedPrompt prompt;
        FileDialogScript dialog(typed);
        Dialog->BitBtnCSVClick();
        ASSERT_TRUE(dialog.shown());
        EXPECT_EQ(CanonicalPath(dialog.folder()), CanonicalPath(gReportsFolder));
        EXPECT_EQ(dialog.proposed(), QStringLiteral("Lista obiektów Monety"));
    }
    // The file begins with the three bytes of the UTF-8 mark, followed by the first heading in
    // quotes.
    EXPECT_TRUE(ReadBytes(Folder() + QStringLiteral("lista.csv")).startsWith("\xEF\xBB\xBF\"Nr\""));
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("lista.csv")));
    EXPECT_EQ(CanonicalPath(FileDialogFolders::startFolder(TFileKind::Export)), CanonicalPath(other));
    EXPECT_EQ(work.entries(), QStringList());
}

TEST_F(CsvExportTest, CommaAndGroupingName)
{
    // A global setting: 1 separates with commas, 0 with semicolons. It goes back to 0 at the end
    // because other tests expect semicolons.
    gCsvExportSeparator = 1;
    Dialog->Prepare(true, QStringLiteral("CSV"), QStringLiteral("MON"));
    ChooseGrouping(QStringLiteral("Kraj"));
    ChooseCsv(Folder() + QStringLiteral("przecinek.csv"), true);
    ScriptedPrompt prompt;
    Dialog->BitBtnCSVClick();
    // The brackets around the attribute do not reach the proposed name: "pola [Kraj]" turns into
    // "pola - Kraj".
    EXPECT_EQ(ChooserStart, gReportsFolder + QStringLiteral("Lista obiektów Monety grupowanie wg. pola - Kraj"));
    const QByteArray bytes = ReadBytes(Folder() + QStringLiteral("przecinek.csv"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF\"Nr\",\"Nazwa\",\"Kraj\"\r\n")) << bytes.left(40).toStdString();
    gCsvExportSeparator = 0;
}

TEST_F(CsvExportTest, Windows1250)
{
    TObiektSK *coin = gCatalogue->Objects->FindByID(Coins[0]);
    coin->SetValue(1, QStringLiteral("ąęłśżźćńó ŁŚŻ"), true, 0);
    const QByteArray bytes = Export(false, QStringLiteral("RadioButtonZaznaczone"));
    // The text starts with the quote itself: this encoding gets no mark in front.
    EXPECT_EQ(bytes.at(0), '"');
    // One byte per letter. "ą", "ś" and "ź" tell the encoding from ISO 8859-2, which has B1, B6
    // and BC where B9, 9C and 9F are expected here.
    EXPECT_TRUE(bytes.contains("\"\xB9\xEA\xB3\x9C\xBF\x9F\xE6\xF1\xF3 \xA3\x8C\xAF\"")) << bytes.toHex().toStdString();
    const QString written = Shell::writtenText(Folder() + QStringLiteral("eksport.csv"));
    EXPECT_EQ(Messages, QStringList{written});

    // The last character does not exist in Windows 1250. It becomes a single "?", and the usual
    // message gets a second paragraph about it.
    coin->SetValue(1, QStringLiteral("Moneta 国"), true, 0);
    const QByteArray replaced = Export(false, QStringLiteral("RadioButtonZaznaczone"));
    EXPECT_TRUE(replaced.contains("\"Moneta ?\""));
    EXPECT_EQ(Messages, QStringList{written + QStringLiteral("\n\nZnaki, których nie ma w kodowaniu Windows "
                                                             "1250, zastąpiono znakiem „?”.")});
}

TEST_F(CsvExportTest, DocumentsAndPictures)
{
    std::vector<TCsvColumn> columns{{QStringLiteral("Nazwa"), 1}};
    TObiektSK *first = gCatalogue->Objects->FindByID(Coins[0]);
    TObiektSK *second = gCatalogue->Objects->FindByID(Coins[2]);
    first->Documents = {{QStringLiteral("/d/a.pdf"), QStringLiteral("Akt"), QString()},
                        {QStringLiteral("/d/b.pdf"), QStringLiteral("Bilet"), QString()}};
    first->Pictures = {{QStringLiteral("/p/x.jpg"), QStringLiteral("Awers"), QString()}};
    TCsvOptions options;
    options.Documents = true;
    const QByteArray documents = BuildCsv(columns, {first, second}, options);
    // The object with the most documents sets the number of columns: two documents make four.
    // "Talar" has none and gets four empty fields, so every row is equally wide.
    EXPECT_EQ(documents, QByteArray("\xEF\xBB\xBF\"Nazwa\";\"Dokument #1 - nazwa\";\"Dokument #1 - plik\";"
                                    "\"Dokument #2 - nazwa\";\"Dokument #2 - plik\"\r\n"
                                    "\"Dukat\";\"Akt\";\"/d/a.pdf\";\"Bilet\";\"/d/b.pdf\"\r\n"
                                    "\"Talar\";\"\";\"\";\"\";\"\"\r\n"));
    options.Pictures = true;
    const QByteArray both = BuildCsv(columns, {first}, options);
    // Pictures follow the documents and are counted separately: one picture adds one pair of
    // columns.
    EXPECT_TRUE(both.contains("\"Dokument #2 - plik\";\"Zdjęcie #1 - nazwa\";\"Zdjęcie #1 - plik\"\r\n"));
    EXPECT_TRUE(both.endsWith("\"/d/b.pdf\";\"Awers\";\"/p/x.jpg\"\r\n"));
}

TEST_F(CsvExportTest, QuotesEmptyScopeAndUnwritableTarget)
{
    TObiektSK *coin = gCatalogue->Objects->FindByID(Coins[0]);
    coin->SetValue(1, QStringLiteral("Dukat \"koronny\""), true, 0);
    const QByteArray quoted = BuildCsv({{QStringLiteral("Nazwa \"pełna\""), 1}}, {coin}, TCsvOptions());
    // A quote inside a value is doubled before the outer quotes are added, in headings as in data.
    // The value "koronny" with its own quotes therefore ends in three.
    EXPECT_EQ(quoted, QByteArray("\xEF\xBB\xBF\"Nazwa \"\"pe\xC5\x82na\"\"\"\r\n\"Dukat \"\"koronny\"\"\"\r\n"));

    Selected.clear();
    // An empty scope still writes a file with just the headings, unlike the PDF, which refuses
    // with a message.
    EXPECT_EQ(Export(true, QStringLiteral("RadioButtonZaznaczone")), QByteArray("\xEF\xBB\xBF\"Nr\";\"Nazwa\";\"Kraj\"\r\n"));

    // The export before this one opened its file; that record has to go so the check for no opened
    // file concerns the failed save alone.
    Shell.clear();
    Dialog->Prepare(true, QStringLiteral("CSV"), QStringLiteral("MON"));
    // The folder "brak" is never created, so the save has to fail. The message names the file and
    // then repeats the reason given by the write.
    const QString target = Folder() + QStringLiteral("brak/plik.csv");
    ChooseCsv(target, true);
    ScriptedPrompt prompt;
    Dialog->BitBtnCSVClick();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Nie udało się zapisać pliku [") + target
                                          + QStringLiteral("].\n\nNie można zapisać pliku [") + target
                                          + QStringLiteral("]: Folder nie istnieje")});
    EXPECT_TRUE(Shell.opened().isEmpty());

    // cancelled: nothing
    TFormRaportListaObiektow::SaveDialog1 = [](QWidget *, const QString &, const QString &, const QStringList &,
                                               QString &) { return QString(); };
    // The failure message is removed first, so an empty list proves that cancelling says nothing.
    prompt.clear();
    Dialog->BitBtnCSVClick();
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// ---- Quick preview ---------------------------------------------------------------------------

TEST_F(ReportDialogTest, QuickPreviewNeedsItsSet)
{
    TObiektSK *coin = gCatalogue->Objects->FindByID(Coins[0]);
    int previews = 0;
    auto count = [&previews](QDialog *preview) {
        ++previews;
        preview->reject();
    };
    {
        // No preview may appear, so this script waits only half a second. The block ends it before
        // the second script starts.
        ModalScript none(count, 500);
        EXPECT_EQ(Dialog->PreviewObjectWithSet(Module, coin, coin->ID, QStringLiteral("Podgląd")), 0);
    }
    EXPECT_EQ(previews, 0);

    Editor->Module = Module;
    // EnsureSet() is given just a name, so the editor's module is set before it. From then on the
    // same preview call returns 1 instead of 0.
    Editor->EnsureSet(QStringLiteral("Podgląd"));
    {
        ModalScript one(count);
        EXPECT_EQ(Dialog->PreviewObjectWithSet(Module, coin, coin->ID, QStringLiteral("Podgląd")), 1);
    }
    EXPECT_EQ(previews, 1);
    // The new set has no usable entry, so the request stays without items and the preview is still
    // shown.
    EXPECT_EQ(Dialog->Request.ItemCount(), 0);
    EXPECT_EQ(Dialog->Request.SelectedIds.ids(), std::vector<int>{coin->ID});
    // The title is the name of the object, not the "Lista obiektów" form of the other runs.
    EXPECT_EQ(Builder().ReportTitle, QStringLiteral("Dukat"));
}

TEST_F(ReportDialogTest, QuickPreviewCaptionsAndAnObjectOutsideTheCatalogue)
{
    WriteSetFile(QStringLiteral("MON"), "[Dataset]\nCount=1\nSet_1=Podgląd\n[Podgląd]\nCount=3\n"
                                        "Name_1=Państwo\nWidth_1=300\nCode_1=1001\nCode_2=-1\nName_3=Bez kodu\n");
    // A local object that is never added to the catalogue. Its values can reach the document only
    // through the pointer passed in, not by looking up the id 999999.
    TObiektSK outside(gCatalogue->Objects.get());
    outside.KOD = QStringLiteral("MON");
    outside.ID = 999999;
    outside.SetValue(1, QStringLiteral("Nowa moneta"), true, 0);
    outside.SetValue(Kraj, QStringLiteral("Czechy"), true, 0);
    ModalScript close([](QDialog *preview) { preview->reject(); });
    EXPECT_EQ(Dialog->PreviewObjectWithSet(Module, &outside, outside.ID, QStringLiteral("Podgląd")), 1);
    // Of the three entries only the first is usable: the second has code -1 and the third has no
    // code.
    ASSERT_EQ(Dialog->Request.ItemCount(), 1);
    EXPECT_EQ(Dialog->Request.GetItem(0).Caption, QStringLiteral("Państwo"));
    // The caption comes from the set, but its width of 300 does not: the item has 100.
    EXPECT_EQ(Dialog->Request.GetItem(0).Width, 100);
    // The builder keeps its document after the preview is closed, so the text can be read now.
    const QString document = Document().toPlainText();
    EXPECT_TRUE(document.contains(QStringLiteral("Nowa moneta")));
    EXPECT_TRUE(document.contains(QStringLiteral("Państwo")));
    EXPECT_TRUE(document.contains(QStringLiteral("Czechy")));
}
