// The import dialog driven as a user would: tabs, help, the INI prefill, the column mapping and
// "Importuj" on the CSV tab.
#include "ImportDialogFixture.h"

#include "core/Funkcjegeo.h"
#include "import/ImportCSV.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"
#include "widgets/FileNameEdit.h"
#include "widgets/SharedDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int kEmisjaData = 1010; // "[Emisja] Data"
// Two attributes share one name so that MappingByNames can tell which id a repeated name resolves
// to. There the column links to kDup2, the one added later.
constexpr int kDup1 = 1011;       // "Nominał", twice
constexpr int kDup2 = 1012;

// The tests act through the widgets and read the result back in two ways: Rows gives what the list
// shows, Links gives what the dialog would hand to the import. A change in the dialog has to keep
// the two in step.
class ImportDialogTest : public ImportDialogFixture
{
protected:
    // These look the control up by object name on each call, so renaming a control in the dialog
    // breaks them. Find reports the missing name as a failed expectation and returns null.
    QTreeWidget *List() const { return Find<QTreeWidget>("ListViewPola"); }
    QComboBox *Modules() const { return Find<QComboBox>("ComboBoxTypyObiektow"); }
    QComboBox *Attributes() const { return Find<QComboBox>("AdvComboBoxPole"); }
    TFileNameEdit *CsvFile() const { return Find<TFileNameEdit>("CSVFileName"); }
    QTabWidget *Pages() const { return Find<QTabWidget>("PageControl1"); }

    // Prepare and show, as the main window does.
    void Open(int mode, bool singleTab = false)
    {
        // The mode counts from 1 and the tabs from 0, so Open(2) lands on tab 1. The tests add
        // modules and attributes before this call, because the boxes are expected to hold them
        // right after it.
        Dialog->Prepare(mode, 0, QString(), singleTab);
        Dialog->show();
    }

    // The file named in the box and its header read by "Wczytaj".
    void Load(const QString &path)
    {
        // Setting the text does not read the header. PreconditionMessagesInOrder sets a valid name
        // without the click and is told to load the data first, so both steps are needed.
        CsvFile()->setText(path);
        Find<QPushButton>("Button2")->click();
    }

    // Makes the row current, which is what PickAttribute maps and what the Space key ticks or
    // unticks. Selecting a row does not change its mapping.
    void SelectRow(int row) { List()->setCurrentItem(List()->topLevelItem(row)); }

    // Picks the attribute box's entry of the id by the keyboard, as a user would.
    void PickAttribute(int attrId)
    {
        QComboBox *box = Attributes();
        const int wanted = box->findData(attrId);
        // A missing id gives -1 and must not reach the index arithmetic below. ASSERT leaves only
        // this helper, so the calling test still goes on after the failure.
        ASSERT_GE(wanted, 0);
        // Stops one entry beside the wanted one so that the key press makes the final move. A key
        // press emits the activated signal, which setCurrentIndex alone does not. For entry 4 it
        // sets 3 and presses Down; for entry 0 it sets 1 and presses Up.
        box->setCurrentIndex(wanted == 0 ? 1 : wanted - 1);
        QTest::keyClick(box, wanted == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), wanted);
    }

    // Clicks the middle of the row's tick box, wherever the current style draws it. The click is
    // expected to leave the current row as it was, and MappingByHand relies on that when it
    // presses Space afterwards.
    void ClickCheckBox(int row)
    {
        QTreeWidget *list = List();
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.rect = list->visualItemRect(list->topLevelItem(row));
        // The style lays out the tick box only for an item that claims to have one. Without this
        // flag the rectangle would not be that of the box.
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
        // visualItemRect works in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    }

    // One line of the list as the user sees it. The shown text is the attribute's name, or "-"
    // when the column is not mapped; the defaulted comparison lets whole lists be compared at
    // once.
    struct Row {
        QString caption;
        bool checked;
        QString shown;
        bool operator==(const Row &) const = default;
    };
    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        for (int i = 0; i < List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = List()->topLevelItem(i);
            rows.push_back({item->text(0), item->checkState(0) == Qt::Checked, item->text(1)});
        }
        return rows;
    }
    // Pairs of zero-based file column and attribute id, taken from the request the dialog builds.
    // Unticked rows are absent, and so are ticked rows without an attribute, so this can be
    // shorter than Rows.
    std::vector<std::pair<int, int>> Links() const
    {
        std::vector<std::pair<int, int>> links;
        for (const CsvImport::TColumnLink &link : Dialog->CsvRequest().Links)
            links.emplace_back(link.Column, link.AttrId);
        return links;
    }

};

} // namespace

TEST_F(ImportDialogTest, WindowAndTabs)
{
    EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Import danych"));
    EXPECT_EQ(Dialog->minimumSize(), QSize(400, 400));
    EXPECT_TRUE(Dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Dialog->windowFlags() & Qt::WindowMaximizeButtonHint);

    // With a single tab asked for, the title panel goes and only the tab of the mode stays
    // visible. The second half opens the same dialog without that restriction and expects all four
    // tabs back.
    Open(1, true);
    EXPECT_TRUE(Find<QWidget>("PanelTopTytul")->isHidden());
    EXPECT_EQ(Pages()->currentIndex(), 0);
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(Pages()->isTabVisible(tab), tab == 0) << tab;
    // focusWidget is the dialog's own record of which child has the focus, so the check does not
    // depend on the window system making the window active.
    EXPECT_EQ(Dialog->focusWidget(), CsvFile()->lineEdit());
    Dialog->hide();

    Open(2, false);
    EXPECT_FALSE(Find<QWidget>("PanelTopTytul")->isHidden());
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_TRUE(Pages()->isTabVisible(tab)) << tab;
    EXPECT_EQ(Pages()->currentIndex(), 1);
    EXPECT_EQ(Find<QLabel>("PanelPanelTytul")->text(), QStringLiteral("Import z programu Numivo"));
    EXPECT_EQ(Dialog->Mode, 2);
}

TEST_F(ImportDialogTest, ChangingTabsSetsModeAndHelpPage)
{
    RecordingShell shell;
    Open(1);
    const char *captions[] = {"Import z pliku CSV", "Import z programu Numivo", "Import z programu Libranta",
                              "Import z programu Skrzynel"};
    const char *pages[] = {"help_import_csv.pdf", "help_import_nv.pdf", "help_import_lb.pdf", "help_import_sk.pdf"};
    // The dialog opens on tab 0, so the order starts at 3 and returns to 0 last. Each step is then
    // a real change; setting the index already current would emit no signal.
    for (int tab : {3, 1, 2, 0}) {
        SCOPED_TRACE(tab);
        Pages()->setCurrentIndex(tab);
        // Tab 3 has to give mode 4, and tab 0 mode 1.
        EXPECT_EQ(Dialog->Mode, tab + 1);
        EXPECT_EQ(Find<QLabel>("PanelPanelTytul")->text(), QString::fromUtf8(captions[tab]));
        // Cleared before each click, so the list compared below holds only the page opened for
        // this tab.
        shell.clear();
        Find<QPushButton>("SpeedButton1")->click();
        EXPECT_EQ(shell.opened(), QStringList{QStringLiteral("https://trovanta.example/") + QLatin1String(pages[tab])});
    }
}

TEST_F(ImportDialogTest, TabOrderIsFixed)
{
    Open(1);
    const QStringList wanted{"CSVFileName", "browse", "AdvComboBoxSep", "Button2", "ListViewPola",
                             "ComboBoxTypyObiektow", "AdvComboBoxPole", "Button1", "SpeedButton1",
                             "BitBtn1", "BitBtn2"};
    QStringList met;
    QWidget *widget = CsvFile()->lineEdit();
    // The focus chain is a ring, so the walk needs its own end: all the wanted names met, or 200
    // steps. Widgets with other names are passed over, which means the test fixes the order of the
    // listed controls but allows others between them.
    for (int step = 0; step < 200 && met.size() < wanted.size(); ++step, widget = widget->nextInFocusChain()) {
        // The file box is made of an edit and a button. The two are recognised by pointer and
        // given names here, while the other controls go by their object names.
        if (widget == CsvFile()->lineEdit())
            met.append(QStringLiteral("CSVFileName"));
        else if (widget == CsvFile()->browseButton())
            met.append(QStringLiteral("browse"));
        else if (wanted.contains(widget->objectName()) && !met.contains(widget->objectName()))
            met.append(widget->objectName());
        if (met.size() == 1 && step > 0 && widget == CsvFile()->lineEdit())
            break;
    }
    EXPECT_EQ(met, wanted);
}

TEST_F(ImportDialogTest, OnlyAllModuleLeavesTheModuleBoxEmpty)
{
    ScriptedPrompt prompt;
    // Has to come before Open, which fills the boxes. With no module to offer, the module box has
    // no current entry, hence the index -1 below, and the attribute box stays empty.
    ResetCoreGlobals();
    Open(1);
    EXPECT_EQ(Modules()->count(), 0);
    EXPECT_EQ(Modules()->currentIndex(), -1);
    EXPECT_EQ(Attributes()->count(), 0);
    Load(TestEnv::fixture(QStringLiteral("csv/pominiete.csv")));
    // ticked by the keyboard with no attribute to take: nothing to import from those rows
    for (int row = 0; row < 3; ++row) {
        SelectRow(row);
        QTest::keyClick(List(), Qt::Key_Space);
    }
    // The tick is accepted although there is no attribute to take, so the row is checked and still
    // shows "-". Links must leave such a row out.
    EXPECT_EQ(Rows()[2], (Row{"Rok", true, "-"}));
    EXPECT_TRUE(Links().empty());
    Find<QPushButton>("BitBtn1")->click();
    // No column is linked here, which would also break the rule of three columns. Getting this
    // message alone shows that the module is checked before the columns are counted.
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Wybierz zbiór go którego chcesz wczytać dane!")});
    EXPECT_EQ(Dialog->InsertedTotal, 0);
}

TEST_F(ImportDialogTest, PreconditionMessagesInOrder)
{
    // The prompt collects the messages of all the clicks. Each click gets one step further than
    // the last: no name, no such file, header not read, too few columns.
    ScriptedPrompt prompt;
    const QString file = TestEnv::fixture(QStringLiteral("csv/pominiete.csv"));
    Open(1);
    QPushButton *import = Find<QPushButton>("BitBtn1");
    CsvFile()->clear();
    import->click();
    CsvFile()->setText(Folder.filePath("brak.csv"));
    import->click();
    CsvFile()->setText(file);
    import->click();
    Find<QPushButton>("Button2")->click();
    // Two columns are mapped, one short of the three the import asks for, so the last click
    // reaches the column count and stops there.
    SelectRow(0);
    PickAttribute(FixedAttr::Nazwa);
    SelectRow(1);
    PickAttribute(TestModule::Kraj);
    import->click();
    EXPECT_EQ(prompt.texts(), (QStringList{QStringLiteral("Wskaż plik z danymi!"),
                                           QStringLiteral("Nie można otworzyć pliku: ") + Folder.filePath("brak.csv"),
                                           QStringLiteral("Wczytaj dane z pliku!"),
                                           QStringLiteral("Połącz przynajmniej 3 kolumny z atrybutami!")}));
    EXPECT_EQ(ObjectCount(), 0);
}

TEST_F(ImportDialogTest, HeaderIsReadByWczytajAndByBrowsing)
{
    ScriptedPrompt prompt;
    Open(1);
    // An empty name and a file that does not exist give the same message here, while "Importuj"
    // has a separate one for a file it cannot open. An empty file is told apart from both.
    Find<QPushButton>("Button2")->click();
    Load(Folder.filePath("brak.csv"));
    Load(Write("pusty.csv", ""));
    EXPECT_EQ(prompt.texts(), (QStringList{"Wskaż plik z danymi!", "Wskaż plik z danymi!",
                                           "Plik nie zawiera żadnych danych!"}));
    EXPECT_EQ(List()->topLevelItemCount(), 0);

    const QString file = Write("naglowek.csv", "a;\"b;c\";d\r\n1;2;3\r\n");
    // Stands in for the file picker, so the browse button returns this path at once and no modal
    // window waits for an answer. Browsing reads the header by itself, without a click on Button2.
    CsvFile()->ChooseFile = [&](const QString &) { return file; };
    CsvFile()->browseButton()->click();
    EXPECT_EQ(CsvFile()->text(), file);
    // The quoted "b;c" stays one column although it contains the separator, so the line gives
    // three rows and not four.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"a", false, "-"}, {"b;c", false, "-"}, {"d", false, "-"}}));

    // Entry 1 is the comma, as the split of the next header shows. The file box still names
    // naglowek.csv, so rewriting that file and clicking Button2 reads the new content.
    Find<QComboBox>("AdvComboBoxSep")->setCurrentIndex(1);
    // split as the records are: blanks around the names go, a quote after a blank opens quoting
    Write("naglowek.csv", " a , b ,c\r\n");
    Find<QPushButton>("Button2")->click();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"a", false, "-"}, {"b", false, "-"}, {"c", false, "-"}}));
    Load(TestEnv::fixture(QStringLiteral("csv/csv_blank_after_separator.csv")));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Nazwa", false, "-"}, {"Kraj, region", false, "-"}, {"Rok", false, "-"}}));
}

// A spreadsheet's "Unicode text" reads as one column: "Wczytaj" says why, and so does "Importuj".
TEST_F(ImportDialogTest, TabSeparatedFileIsNamedAsSuch)
{
    ScriptedPrompt prompt;
    Open(1);
    Load(TestEnv::fixture(QStringLiteral("csv/unicode_text_tabs.txt")));
    EXPECT_EQ(prompt.texts(), QStringList{CsvImport::TabsMessage()});
    // The warning does not stop the reading: the whole line becomes the caption of one row, tabs
    // included, and that row can still be mapped.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Nazwa\tKraj\tRok", false, "-"}}));
    SelectRow(0);
    PickAttribute(FixedAttr::Nazwa);
    // One mapped column is fewer than three, yet the message is again the one about tabs. The
    // cause is therefore told before the number of columns is looked at.
    Find<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(prompt.texts(), (QStringList{CsvImport::TabsMessage(), CsvImport::TabsMessage()}));
    EXPECT_EQ(ObjectCount(), 0);

    // tabs inside the columns of a file that has the separator are no cause to tell
    prompt.clear();
    Load(Write("z_tabulatorem.csv", "Nazwa;Kraj\tregion;Rok\n"));
    EXPECT_TRUE(prompt.texts().isEmpty());
    EXPECT_EQ(List()->topLevelItemCount(), 3);
}

TEST_F(ImportDialogTest, AttributeBoxListsTheModuleThenThePseudoAttributes)
{
    Open(1);
    QComboBox *box = Attributes();
    // The three extra entries are the pseudo-attributes, which come after the module's own. Their
    // position depends on AttrCount, so code should find them by item data, as PickAttribute does.
    ASSERT_EQ(box->count(), Module->AttrCount() + 3);
    for (int i = 0; i < Module->AttrCount(); ++i) {
        EXPECT_EQ(box->itemText(i), Module->GetAttr(i)->DisplayName());
        EXPECT_EQ(box->itemData(i).toInt(), Module->GetAttr(i)->ID);
    }
    const int first = Module->AttrCount();
    EXPECT_EQ(box->itemText(first), QStringLiteral("[Zdjęcie]"));
    // The ids are written out as numbers, so changing one of them fails here. Being negative, they
    // stay apart from the positive ids the tests give to attributes.
    EXPECT_EQ(box->itemData(first).toInt(), -200);
    EXPECT_EQ(box->itemText(first + 1), QStringLiteral("[Dokument]"));
    EXPECT_EQ(box->itemData(first + 1).toInt(), -300);
    EXPECT_EQ(box->itemText(first + 2), QStringLiteral("[Strona WWW]"));
    EXPECT_EQ(box->itemData(first + 2).toInt(), -400);
    EXPECT_EQ(Dialog->ModuleCode, QStringLiteral("MON"));
}

TEST_F(ImportDialogTest, MappingByHand)
{
    auto other = std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BAN"));
    other->CreateDefaultAttributes(false);
    // The catalogue takes over the module, and it must have it before Open for the module box to
    // offer it. Added after the fixture's own module, it becomes entry 1, which is picked further
    // down.
    gCatalogue->AddModule(std::move(other));
    Open(1);
    Load(Write("d.csv", "Nazwa;Kraj;Rok;Foto\n"));

    // an attribute picked with a row selected maps and checks that row
    SelectRow(1);
    PickAttribute(TestModule::Kraj);
    EXPECT_EQ(Rows()[1], (Row{"Kraj", true, "Kraj"}));

    // a tick takes the attribute shown in the box, by mouse or by keyboard
    SelectRow(3);
    // Leaves the attribute box on the picture entry. The ticks on rows 0 and 2 below take that
    // entry, because selecting an unmapped row does not move the box.
    PickAttribute(CsvImport::kPicture);
    ClickCheckBox(0);
    EXPECT_EQ(Rows()[0], (Row{"Nazwa", true, "[Zdjęcie]"}));
    EXPECT_EQ(Rows()[3], (Row{"Foto", true, "[Zdjęcie]"}));
    SelectRow(2);
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Rows()[2], (Row{"Rok", true, "[Zdjęcie]"}));
    // Three columns share the picture id, so a pseudo-attribute may be linked more than once. The
    // links come in column order, not in the order in which the rows were mapped.
    EXPECT_EQ(Links(), (std::vector<std::pair<int, int>>{{0, -200}, {1, TestModule::Kraj}, {2, -200}, {3, -200}}));

    // an untick shows "-" and drops the row from the import
    ClickCheckBox(0);
    EXPECT_EQ(Rows()[0], (Row{"Nazwa", false, "-"}));
    QTest::keyClick(List(), Qt::Key_Space); // row 2 is still the current one
    EXPECT_EQ(Rows()[2], (Row{"Rok", false, "-"}));
    EXPECT_EQ(Links(), (std::vector<std::pair<int, int>>{{1, TestModule::Kraj}, {3, -200}}));

    // another module clears the whole mapping
    Modules()->setCurrentIndex(1);
    EXPECT_EQ(Dialog->ModuleCode, QStringLiteral("BAN"));
    for (const Row &row : Rows()) {
        EXPECT_FALSE(row.checked) << row.caption.toStdString();
        EXPECT_EQ(row.shown, QStringLiteral("-"));
    }
    EXPECT_TRUE(Links().empty());
}

TEST_F(ImportDialogTest, MappingByNames)
{
    // Added before Open so that the attribute box lists them. This one has a group, so its full
    // name is "[Emisja] Data"; a column called just "Data" must not be taken for it.
    Module->AddAttr(std::make_unique<TOpisAtr>(kEmisjaData, "DATE", "", QStringLiteral("Data"), QStringLiteral("Emisja"), 1));
    Module->AddAttr(std::make_unique<TOpisAtr>(kDup1, "LR", "", QStringLiteral("Nominał"), "", 1));
    Module->AddAttr(std::make_unique<TOpisAtr>(kDup2, "LR", "", QStringLiteral("Nominał"), "", 1));
    ScriptedPrompt prompt;
    Open(1);
    // the last three as the CSV export names a picture's name and file and a document's file
    Load(Write("d.csv", "[Emisja] Data;Data;[emisja] data;Nominał;Kraj;[Zdjęcie];Nazwa;"
                        "Zdjęcie #1 - nazwa;Zdjęcie #1 - plik;Dokument #12 - plik\n"));
    SelectRow(4);
    // Row 4 is the column "Kraj", mapped on purpose to a different attribute. Mapping by names
    // would choose Kraj, so the result shows that it leaves ticked rows alone.
    PickAttribute(TestModule::Metal); // a checked row keeps its mapping
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"[Emisja] Data", true, "[Emisja] Data"},
                                        {"Data", false, "-"},
                                        {"[emisja] data", false, "-"},
                                        {"Nominał", true, "Nominał"},
                                        {"Kraj", true, "[Stop] Metal"},
                                        {"[Zdjęcie]", true, "[Zdjęcie]"},
                                        {"Nazwa", true, "Nazwa"},
                                        {"Zdjęcie #1 - nazwa", false, "-"},
                                        {"Zdjęcie #1 - plik", true, "[Zdjęcie]"},
                                        {"Dokument #12 - plik", true, "[Dokument]"}}));
    // Column 3 goes to 1012 and not 1011, which the list cannot show because both attributes read
    // "Nominał". Column 7, the picture's name, is missing, while its file in column 8 is linked as
    // a picture.
    EXPECT_EQ(Links(), (std::vector<std::pair<int, int>>{{0, kEmisjaData},
                                                         {3, kDup2},
                                                         {4, TestModule::Metal},
                                                         {5, CsvImport::kPicture},
                                                         {6, FixedAttr::Nazwa},
                                                         {8, CsvImport::kPicture},
                                                         {9, CsvImport::kDocument}}));
    EXPECT_TRUE(prompt.texts().isEmpty());

    // Without a module the names have nothing to be matched against, so Button1 asks for one and
    // maps nothing.
    ResetCoreGlobals();
    Open(1);
    Load(Write("d.csv", "Nazwa;Kraj;Rok\n"));
    Find<QPushButton>("Button1")->click();
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Wybierz zbiór do którego chcesz wczytać dane!")});
}

TEST_F(ImportDialogTest, ImportsAddUpInOneShowing)
{
    ScriptedPrompt prompt;
    Open(1);
    Load(TestEnv::fixture(QStringLiteral("csv/pominiete.csv")));
    Find<QPushButton>("Button1")->click(); // Nazwa, Kraj
    // "Rok" matches no attribute by name, so it is mapped by hand. It is the third column, without
    // which the import would be refused.
    SelectRow(2);
    PickAttribute(TestModule::Metal);
    QPushButton *import = Find<QPushButton>("BitBtn1");
    import->click();
    // The ten line numbers at the end are the ten skipped items, so the counts and the list have
    // to agree.
    const QString report = QStringLiteral("Wstawiono do bazy pozycji: 5\nPominięto pozycji: 10 (liczba pól inna niż "
                                          "liczba kolumn: 3). Wiersze: 3, 4, 6, 7, 9, 10, 12, 13, 15, 16");
    EXPECT_EQ(prompt.texts(), QStringList{report});
    EXPECT_EQ(Dialog->InsertedTotal, 5);
    EXPECT_TRUE(import->isEnabled());
    EXPECT_TRUE(Dialog->isVisible());
    import->click();
    // The same file is imported again without reading the header anew. The records are stored a
    // second time, with no check for duplicates, and the total grows from 5 to 10.
    EXPECT_EQ(Dialog->InsertedTotal, 10);
    EXPECT_EQ(ObjectCount(), 10);
    EXPECT_EQ(Object(0)->GetRawValue(TestModule::Metal), QStringLiteral("1923"));
    EXPECT_EQ(Object(9)->GetRawValue(FixedAttr::Nazwa), QStringLiteral("Szeląg"));

    // a refused import adds nothing, and the next showing starts from 0
    Write("zmieniony.csv", "Nazwa;Kraj;Rok\nDukat;\"Polska;1923\n");
    // Only the name changes; Button2 is not clicked, so the list and the mapping come from the
    // earlier file. The single record has a quote that is never closed, and nothing of it may be
    // counted.
    CsvFile()->setText(Folder.filePath("zmieniony.csv"));
    import->click();
    EXPECT_EQ(Dialog->InsertedTotal, 10);
    // A new showing clears the total and the list but keeps the file name, so the user has to read
    // the header again before importing.
    Dialog->hide();
    Open(1);
    EXPECT_EQ(Dialog->InsertedTotal, 0);
    EXPECT_EQ(List()->topLevelItemCount(), 0);
    EXPECT_EQ(CsvFile()->text(), Folder.filePath("zmieniony.csv"));
}

TEST_F(ImportDialogTest, SiblingFileBoxesPrefilledFromTheirIniFiles)
{
    ScriptedPrompt prompt;
    TFileNameEdit *coin = Find<TFileNameEdit>("AdvFileNameEditPlikNV");
    TFileNameEdit *books = Find<TFileNameEdit>("AdvFileNameEditPlikLB");

    // a missing INI file empties the box and says nothing
    coin->setText(QStringLiteral("stary.nv"));
    Open(2);
    EXPECT_TRUE(coin->text().isEmpty());
    EXPECT_TRUE(books->text().isEmpty());
    EXPECT_TRUE(prompt.texts().isEmpty());
    Dialog->hide();

    // written on Windows: section and key in other letter case, the file and folder too
    Write("config/vendrik/SK/numivo.ini", "[dane]\r\nbaza=C:\\Users\\x\\m.nv\r\n");
    // The bytes b9 and bf are "ą" and "ż" in Windows-1250 and are not valid UTF-8, so the file has
    // to be read in that code page. A hex digit straight after an escape would become part of it;
    // the dot ends it here.
    Write("config/vendrik/SK/config_Ksiazki.ini", QByteArray("[Dane]\nBaza=/home/x/k\xb9\xbf.lb\n"));
    Open(2);
    // The backslashes have to come through unchanged. QSettings treats them as escapes in INI
    // files and would spoil such a path.
    EXPECT_EQ(coin->text(), QStringLiteral("C:\\Users\\x\\m.nv"));
    EXPECT_EQ(books->text(), QStringLiteral("/home/x/kąż.lb"));

    // a file chosen by browsing stays when the dialog is activated again
    coin->ChooseFile = [](const QString &) { return QStringLiteral("/dane/wybrany.nv"); };
    coin->browseButton()->click();
    QEvent activate(QEvent::WindowActivate);
    // The event is sent directly, so no real window switch is needed. Activation must not read the
    // INI files again, or it would replace the chosen file; only the next Open does that, as the
    // end of the test shows.
    QCoreApplication::sendEvent(Dialog.get(), &activate);
    EXPECT_EQ(coin->text(), QStringLiteral("/dane/wybrany.nv"));
    EXPECT_EQ(Pages()->currentIndex(), 1);
    Dialog->hide();
    Open(2);
    EXPECT_EQ(coin->text(), QStringLiteral("C:\\Users\\x\\m.nv"));
}

// The module box starts at the module the main window shows; with "Wszystkie" or a module the box
// does not offer, at the first.
TEST_F(ImportDialogTest, StartsAtTheModuleSelectedInTheMainWindow)
{
    for (const char *code : {"BAN", "UKR"}) {
        auto other = std::make_unique<KWModulItem>(QStringLiteral("Moduł ") + QLatin1String(code), QStringLiteral("Pozycja"),
                                                   QLatin1String(code));
        other->CreateDefaultAttributes(false);
        // AddModule returns the stored module, which is why Active can be set after the move. UKR
        // gets 0 and is not offered by the box; BAN gets 1 and is.
        gCatalogue->AddModule(std::move(other))->Active = QLatin1String(code) == QLatin1String("UKR") ? 0 : 1;
    }
    const struct {
        const char *selected;
        const char *chosen;
    } cases[] = {{"BAN", "BAN"}, {"MON", "MON"}, {"ALL", "MON"}, {"UKR", "MON"}, {"", "MON"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.selected);
        // Read when the dialog opens, so it is set first. For "UKR" the catalogue has the module
        // but the box does not, and the choice falls back to the first entry, MON.
        gCatalogue->CurrentModuleCode = QLatin1String(c.selected);
        Open(1);
        EXPECT_EQ(Dialog->ModuleCode, QLatin1String(c.chosen));
        EXPECT_EQ(Modules()->currentText(), gCatalogue->FindModule(Dialog->ModuleCode)->Name);
        EXPECT_EQ(Attributes()->count(), gCatalogue->FindModule(Dialog->ModuleCode)->AttrCount() + 3);
        // Hidden after each case so that the next Open is a new showing and not a change to a
        // visible dialog.
        Dialog->hide();
    }
}

// Columns of pictures, documents and web pages map by their names, numbered or not, in any letter
// case and with or without Polish letters; a name the module gives an attribute stays that
// attribute's.
TEST_F(ImportDialogTest, PictureAndDocumentColumnsMapByTheirNames)
{
    constexpr int kAwers = 1010;
    Module->AddAttr(std::make_unique<TOpisAtr>(kAwers, "TEXT", "", QStringLiteral("Awers"), "", 1));
    Open(1);
    Load(Write("d.csv", "Nazwa;Zdjęcie;Zdjęcie 2;ZDJECIE #3;Rewers;Awers;Certyfikat;Dokument 2;Strona WWW;Zdjęcia uwagi\n"));
    Find<QPushButton>("Button1")->click();
    // "ZDJECIE #3" matches despite the capitals, the plain E and the number. "Rewers" has no
    // attribute of its own and becomes a picture, while "Awers" goes to the attribute added above.
    // "Zdjęcia uwagi" only begins like a picture's name and stays unmapped.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Nazwa", true, "Nazwa"},
                                        {"Zdjęcie", true, "[Zdjęcie]"},
                                        {"Zdjęcie 2", true, "[Zdjęcie]"},
                                        {"ZDJECIE #3", true, "[Zdjęcie]"},
                                        {"Rewers", true, "[Zdjęcie]"},
                                        {"Awers", true, "Awers"},
                                        {"Certyfikat", true, "[Dokument]"},
                                        {"Dokument 2", true, "[Dokument]"},
                                        {"Strona WWW", true, "[Strona WWW]"},
                                        {"Zdjęcia uwagi", false, "-"}}));
    EXPECT_EQ(Links(), (std::vector<std::pair<int, int>>{{0, FixedAttr::Nazwa},
                                                         {1, CsvImport::kPicture},
                                                         {2, CsvImport::kPicture},
                                                         {3, CsvImport::kPicture},
                                                         {4, CsvImport::kPicture},
                                                         {5, kAwers},
                                                         {6, CsvImport::kDocument},
                                                         {7, CsvImport::kDocument},
                                                         {8, CsvImport::kWebPage}}));
}

// What spreadsheets and banks write around the table: "Wczytaj" takes the separator a "sep=" line
// names, shows an unnamed last column of a header that ends in the separator, and says which line
// looks like the header when the first is too narrow; "Importuj" then reads the records one field
// short and tells how it read their dates.
TEST_F(ImportDialogTest, TablesAsSpreadsheetsAndBanksWriteThem)
{
    ScriptedPrompt prompt;
    Open(1);
    QComboBox *separators = Find<QComboBox>("AdvComboBoxSep");
    // The comma is chosen first on purpose: the semicolon found after loading can then only come
    // from the file. The "sep=" line itself must not appear as a column.
    separators->setCurrentIndex(separators->findText(QStringLiteral(",")));
    Load(TestEnv::fixture(QStringLiteral("csv/excel_sep_line.csv")));
    EXPECT_EQ(separators->currentText(), QStringLiteral(";"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Nazwa", false, "-"}, {"Cena", false, "-"}}));
    EXPECT_TRUE(prompt.texts().isEmpty());

    Load(Write("wyciag.csv", "Wyciąg z rachunku\nKlient: Jan Nowak\n\nData;Opis;Kwota\n01.02.2021;Moneta;12,50\n"));
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Wyciąg z rachunku", false, "-"}}));
    EXPECT_EQ(prompt.texts(), QStringList{CsvImport::HeaderHintMessage(4)});
    EXPECT_EQ(CsvImport::HeaderHintMessage(4),
              QStringLiteral("Nagłówek tabeli wygląda na wiersz 4. Usuń z pliku wiersze przed nim i wczytaj go ponownie."));

    prompt.clear();
    // The first file left the box on the semicolon, so the comma has to be chosen again for this
    // one.
    separators->setCurrentIndex(separators->findText(QStringLiteral(",")));
    Load(TestEnv::fixture(QStringLiteral("csv/header_ends_with_separator.csv")));
    // The separator at the end of the header makes a fourth column with an empty name. It stays
    // unmapped below, and the three named columns are just enough for an import.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Date", false, "-"}, {"Description", false, "-"}, {"Amount", false, "-"},
                                        {"", false, "-"}}));
    SelectRow(0);
    PickAttribute(FixedAttr::ZakupData);
    SelectRow(1);
    PickAttribute(FixedAttr::Nazwa);
    SelectRow(2);
    PickAttribute(FixedAttr::ZakupCena);
    Find<QPushButton>("BitBtn1")->click();
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("Wstawiono do bazy pozycji: 2\nDaty z ukośnikami, których kolejności kolumna nie "
                                         "rozstrzyga, odczytano jako miesiąc/dzień/rok, bo plik rozdziela pola "
                                         "przecinkami, a liczby zapisuje z kropką dziesiętną (kolumny: „Date”).")});
    // ASSERT, because the lines below take objects 0 and 1 and make no sense with fewer than two.
    ASSERT_EQ(ObjectCount(), 2);
    EXPECT_EQ(Object(0)->GetRawValue(FixedAttr::ZakupData), QStringLiteral("02-01-2021"));
    // The file writes its numbers with a decimal point, as the report says, and the price is
    // stored with a decimal comma.
    EXPECT_EQ(Object(1)->GetRawValue(FixedAttr::ZakupCena), QStringLiteral("3,00"));
}
