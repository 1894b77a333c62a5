/*
 * Runs an import dialog with four tabs: a CSV file whose columns are paired with catalogue
 * attributes, two kinds of sibling database file, and a set of organiser exports. Prepare fills
 * the module list and resets the totals, and each showing sets up the tabs and prefills the paths.
 * On the CSV tab the file's header becomes rows, picking, ticking or matching by name puts an
 * attribute id on them, and CsvRequest turns the ticked rows into the links the import uses.
 * Updating keeps the handlers quiet while the dialog changes its own widgets.
 */
#include "import/ImportCSV.h"

#include "ui_ImportCSV.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "import/ImportDM.h"
#include "import/ImportModules.h"
#include "platform/IniFile.h"
#include "platform/PathCase.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "widgets/FileNameEdit.h"
#include "widgets/FillAttributeCombo.h"
#include "widgets/UWczytywanieDanych.h"
#include "widgets/WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTabBar>

TFormImportCSV *FormImportCSV = nullptr;

namespace {

// The columns of the column list; the id of the linked attribute rides on the first.
constexpr int kCaptionColumn = 0;
constexpr int kAttributeColumn = 1;
// Holds the id as text, empty for none, so that CsvRequest can tell a row never paired from one
// with an id by whether toInt succeeds.
constexpr int kAttrIdRole = Qt::UserRole;
// The check state the row had when the dialog last saw it: a text change is no tick.
constexpr int kSeenCheckRole = Qt::UserRole + 1;

// Also tested, not just shown: a ticked row with this text takes the entry selected in the
// attribute box.
const QString kNoAttribute = QStringLiteral("-");

// Targets that are no attributes of a module but travel in the same id field of a row.
// Button1Click uses 0 for "no match", so an entry with that id would not be found there.
struct TPseudoAttribute {
    const char *Text;
    int Id;
};
const TPseudoAttribute kPseudoAttributes[] = {
    {"[Zdjęcie]", CsvImport::kPicture},
    {"[Dokument]", CsvImport::kDocument},
    {"[Strona WWW]", CsvImport::kWebPage},
};

} // namespace

TFormImportCSV::TFormImportCSV(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormImportCSV>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // Laid out for a smaller font: wide enough that no tab caption is cut at the first showing;
    // narrower, the tabs scroll.
    const int tabsWidth = ui->PageControl1->tabBar()->sizeHint().width() + 2 * ui->layoutSrodek->contentsMargins().left() + 24;
    // Only ever widens the window; a form already wide enough keeps its size.
    resize(qMax(width(), tabsWidth), height());
    ui->ListViewPola->header()->resizeSection(kCaptionColumn, 200);
    ui->ListViewPola->header()->resizeSection(kAttributeColumn, 200);

    ui->CSVFileName->DialogTitle = QStringLiteral("Otwórz pliki z danymi w formacie CSV");
    ui->CSVFileName->Filter = QStringLiteral("Pliki CSV (*.csv)");
    ui->CSVFileName->DefaultSuffix = QStringLiteral("csv");
    for (TFileNameEdit *box : {ui->CSVFileName, ui->AdvFileNameEditPlikNV, ui->AdvFileNameEditPlikLB})
        box->Kind = TFileKind::Import;
    // Choosing a file loads its columns at once, by the same path as the button.
    connect(ui->CSVFileName, &TFileNameEdit::fileChosen, this, &TFormImportCSV::Button2Click);

    connect(ui->PageControl1, &QTabWidget::currentChanged, this, &TFormImportCSV::PageControl1Change);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormImportCSV::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->SpeedButton1, &QPushButton::clicked, this, &TFormImportCSV::SpeedButton1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TFormImportCSV::Button2Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormImportCSV::Button1Click);
    // The signal also fires while Prepare clears and fills the box, when rows and module are only
    // half set; Updating holds those calls back and Prepare makes a single one at the end.
    connect(ui->ComboBoxTypyObiektow, &QComboBox::currentIndexChanged, this, [this] {
        if (!Updating)
            ComboBoxTypyObiektowChange();
    });
    // picked by the user, by mouse or keys, also when the entry stays the same
    connect(ui->AdvComboBoxPole, &QComboBox::activated, this, &TFormImportCSV::AdvComboBoxPoleChange);
    // Fires for any change of a row, its text and stored data included, so the handler has to find
    // out by itself whether the tick moved.
    connect(ui->ListViewPola, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int) { ListViewPolaChecked(item); });
}

// Defined here, where the generated Ui class is complete, as the unique_ptr needs that to delete
// it.
TFormImportCSV::~TFormImportCSV() = default;

// The mode is the tab's number counted from 1; the first tab and any unknown number get the CSV
// page.
QString TFormImportCSV::HelpPage(int mode)
{
    switch (mode) {
    case 2:
        return QStringLiteral("help_import_nv.pdf");
    case 3:
        return QStringLiteral("help_import_lb.pdf");
    case 4:
        return QStringLiteral("help_import_sk.pdf");
    default:
        return QStringLiteral("help_import_csv.pdf");
    }
}

void TFormImportCSV::Prepare(int mode, int, const QString &, bool singleTab)
{
    // Totals start again here, not with each import, so several imports in one showing add up.
    Mode = mode;
    SingleTab = singleTab;
    InsertedTotal = 0;
    ModulesAdded = false;

    // Covers the clearing and filling of the boxes, so that the module handler does not run for
    // every entry.
    Updating = true;
    ui->ListViewPola->clear();
    ui->AdvComboBoxPole->clear();
    ui->ComboBoxTypyObiektow->clear();
    // the module selected in the main window, else the first
    int selected = -1;
    for (int i = 0; i < gCatalogue->ModuleCount(); ++i) {
        const KWModulItem *module = gCatalogue->GetModule(i);
        if (module->Active <= 0)
            continue;
        // The first active module is taken for the moment and the current one replaces it when it
        // comes. Read before addItem, count() is the position this module is about to get: with
        // the second of three modules inactive and the third current, it goes from 0 to 1.
        if (module->Code == gCatalogue->CurrentModuleCode || selected < 0)
            selected = ui->ComboBoxTypyObiektow->count();
        // The entry carries the catalogue index, since skipped modules make the two positions
        // differ.
        ui->ComboBoxTypyObiektow->addItem(module->Name, i);
    }
    // Still -1 when no module is active, which leaves the box without a selection.
    ui->ComboBoxTypyObiektow->setCurrentIndex(selected);
    Updating = false;
    if (ui->ComboBoxTypyObiektow->count() > 0)
        ComboBoxTypyObiektowChange();
    else
        ModuleCode.clear();
}

void TFormImportCSV::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // Must be set before FormActivate, which clears it after filling the paths; later activations
    // in the same showing then leave the user's paths alone.
    PrefillPending = true;
    FormActivate();
}

bool TFormImportCSV::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && isVisible())
        FormActivate();
    return QDialog::event(e);
}

void TFormImportCSV::FormActivate()
{
    ui->PanelTopTytul->setVisible(!SingleTab);
    QTabWidget *pages = ui->PageControl1;
    // Mode counts from 1 and pages from 0. A value outside the range goes to the nearest tab, so
    // with four pages 0 opens the first and 9 the last.
    const int active = qBound(1, Mode, pages->count()) - 1;
    {
        // the tabs come and go without the change handler: Mode stays what Prepare made it
        const QSignalBlocker blocker(pages);
        // The active tab is visible in both cases; the others are hidden when the dialog was
        // prepared for a single one.
        for (int tab = 0; tab < pages->count(); ++tab)
            pages->setTabVisible(tab, tab == active || !SingleTab);
        pages->setCurrentIndex(active);
    }
    ui->PanelPanelTytul->setText(pages->tabText(active));

    // Once per showing: the dialog is activated again whenever its own file dialog or message
    // box closes, and a file the user has just chosen must stay.
    if (!PrefillPending)
        return;
    PrefillPending = false;
    FillPathFromIni(gMakerAppDataFolder + QStringLiteral("sk/Numivo.ini"), ui->AdvFileNameEditPlikNV);
    FillPathFromIni(gMakerAppDataFolder + QStringLiteral("sk/config_Ksiazki.ini"), ui->AdvFileNameEditPlikLB);
    // on Linux the user puts the exports there, so the tab says where
    ui->LabelSkrzynel->setText(QStringLiteral("Zaznacz moduły do zaimportowania. Pliki eksportu programu Skrzynel (*.xmk) "
                                              "są odczytywane z folderu:\n")
                               + QDir::toNativeSeparators(ExportFolder()));
    if (active == 0)
        ui->CSVFileName->setFocus();
    else if (active == 3)
        ui->CheckBoxK->setFocus();
}

// The box is emptied first, so a missing or unreadable settings file leaves it blank and not with
// the path of an earlier showing.
void TFormImportCSV::FillPathFromIni(const QString &iniPath, TFileNameEdit *box)
{
    box->clear();
    // written by the sibling programs on Windows, where letter case does not count
    const QString found = Paths::findIgnoringCase(iniPath);
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return;
    const IniFile ini(found);
    if (ini.ReadFailed())
        return;
    box->setText(ini.ReadString(QStringLiteral("Dane"), QStringLiteral("Baza")));
}

void TFormImportCSV::PageControl1Change(int index)
{
    // Qt reports -1 when no tab is current.
    if (index < 0)
        return;
    ui->PanelPanelTytul->setText(ui->PageControl1->tabText(index));
    // Keeps Mode with the user's choice: FormActivate goes back to the tab of Mode at each
    // activation, and would otherwise undo the switch when a message box closes. The help page
    // follows it too.
    Mode = index + 1;
}

// Every call with true needs one with false after it. Nothing restores the buttons by itself, so
// an early return between the two would leave them disabled.
void TFormImportCSV::SetImportRunning(bool running)
{
    for (QWidget *button : {static_cast<QWidget *>(ui->BitBtn1), static_cast<QWidget *>(ui->BitBtn2),
                            static_cast<QWidget *>(ui->SpeedButton1)})
        button->setEnabled(!running);
}

void TFormImportCSV::BitBtn1Click()
{
    // the focus goes back where it was once the buttons are usable again
    const QPointer<QWidget> focused = focusWidget();
    switch (ui->PageControl1->currentIndex()) {
    case 0:
        ImportCsvFile();
        break;
    case 1:
        ImportNumivoFile();
        break;
    case 2:
        ImportLibrantaFile();
        break;
    case 3:
        ImportSkrzynelModules();
        break;
    default:
        break;
    }
    // Disabling a button takes the focus from it. The QPointer is null if the widget has gone in
    // the meantime, and the other tests avoid focusing something that cannot take it.
    if (focused && focused->isEnabled() && isVisible())
        focused->setFocus();
}

void TFormImportCSV::SpeedButton1Click()
{
    Shell::openOrTell(gProductSiteUrl + HelpPage(Mode));
}

// ---- The CSV tab ----------------------------------------------------------------------------

void TFormImportCSV::Button2Click()
{
    const QString fileName = ui->CSVFileName->text();
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        Prompt::information(QStringLiteral("Wskaż plik z danymi!"));
        return;
    }
    const QString separatorText = ui->AdvComboBoxSep->currentText();
    const QChar separator = separatorText.isEmpty() ? QLatin1Char(';') : separatorText.at(0);
    // read as the import reads it, so that the import finds the same columns
    CsvImport::TTableStart table;
    const CsvImport::THeader header = CsvImport::ReadTable(fileName, separator, table);
    const QStringList &columns = table.Columns;
    Updating = true;
    // Emptied before the result is checked, so a file that fails to read does not leave the
    // columns of the previous one on show.
    ui->ListViewPola->clear();
    Updating = false;
    if (header == CsvImport::THeader::Unreadable) {
        Prompt::information(QStringLiteral("Nie można otworzyć pliku: ") + fileName);
        return;
    }
    if (header == CsvImport::THeader::Empty) {
        Prompt::information(QStringLiteral("Plik nie zawiera żadnych danych!"));
        return;
    }
    Updating = true;
    for (const QString &column : columns) {
        auto *row = new QTreeWidgetItem(ui->ListViewPola, QStringList{column, kNoAttribute});
        // The captions are not editable, as CsvRequest sends them back as the file's list of
        // columns.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setData(kCaptionColumn, kAttrIdRole, QString());
        row->setCheckState(kCaptionColumn, Qt::Unchecked);
        // Must agree with the check state from the start, or the first change of text would be
        // taken for a tick.
        row->setData(kCaptionColumn, kSeenCheckRole, int(Qt::Unchecked));
    }
    Updating = false;
    // A selected row lets the attribute box work at once, as picking an entry there does nothing
    // without one.
    if (ui->ListViewPola->topLevelItemCount() > 0)
        ui->ListViewPola->setCurrentItem(ui->ListViewPola->topLevelItem(0));
    // the separator the file names for itself is the one it is read with
    if (table.SeparatorNamed) {
        // A separator missing from the list is added first, so that it can be selected and
        // CsvRequest passes the same one to the import.
        QComboBox *separators = ui->AdvComboBoxSep;
        if (separators->findText(table.Separator) < 0)
            separators->addItem(table.Separator);
        separators->setCurrentIndex(separators->findText(table.Separator));
    }
    // One message at most: tabs explain the lack of columns better than the hint about the header
    // line, which needs both too few columns and a line to point to.
    if (CsvImport::SeparatedByTabs(columns))
        Prompt::information(CsvImport::TabsMessage());
    else if (columns.size() < CsvImport::kMinimumLinks && table.HintLine > 0)
        Prompt::information(CsvImport::HeaderHintMessage(table.HintLine));
}

// Changes the tick, the shown text, the id and the remembered check state together. They must stay
// in step, because ListViewPolaChecked compares the last two ticks to tell a click from a change
// of text.
void TFormImportCSV::SetRow(QTreeWidgetItem *row, bool checked, const QString &text, const QString &attrId)
{
    // The former value is put back, not false, so a caller already holding the guard keeps it.
    const bool wasUpdating = Updating;
    Updating = true;
    row->setText(kAttributeColumn, text);
    row->setData(kCaptionColumn, kAttrIdRole, attrId);
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    row->setCheckState(kCaptionColumn, state);
    row->setData(kCaptionColumn, kSeenCheckRole, int(state));
    Updating = wasUpdating;
}

void TFormImportCSV::ClearMapping()
{
    for (int i = 0; i < ui->ListViewPola->topLevelItemCount(); ++i)
        SetRow(ui->ListViewPola->topLevelItem(i), false, kNoAttribute, QString());
}

QTreeWidgetItem *TFormImportCSV::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = ui->ListViewPola->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void TFormImportCSV::ComboBoxTypyObiektowChange()
{
    // With nothing selected the data is invalid, and the module becomes null.
    const QVariant index = ui->ComboBoxTypyObiektow->currentData();
    KWModulItem *module = index.isValid() ? gCatalogue->GetModule(index.toInt()) : nullptr;
    if (module) {
        FillAttributeCombo(module, ui->AdvComboBoxPole, true, true, false, -1, -1, false);
        ui->AdvComboBoxPole->setCurrentIndex(0);
        ModuleCode = module->Code;
        for (const TPseudoAttribute &pseudo : kPseudoAttributes)
            ui->AdvComboBoxPole->addItem(QString::fromUtf8(pseudo.Text), pseudo.Id);
    } else {
        ui->AdvComboBoxPole->clear();
        ModuleCode.clear();
    }
    // Ids belong to the attributes of one module, so pairings made for the former one cannot be
    // kept.
    ClearMapping();
}

void TFormImportCSV::AdvComboBoxPoleChange()
{
    QTreeWidgetItem *row = SelectedRow();
    const int entry = ui->AdvComboBoxPole->currentIndex();
    if (!row || entry < 0)
        return;
    // Picking an entry also ticks the row, so no second step is needed to import the column.
    SetRow(row, true, ui->AdvComboBoxPole->itemText(entry),
           QString::number(ui->AdvComboBoxPole->itemData(entry).toInt()));
}

void TFormImportCSV::ListViewPolaChecked(QTreeWidgetItem *row)
{
    if (Updating || !row)
        return;
    const Qt::CheckState state = row->checkState(kCaptionColumn);
    if (row->data(kCaptionColumn, kSeenCheckRole).toInt() == int(state))
        return; // a text changed, not the tick
    if (state == Qt::Unchecked) {
        // the id stays, but only checked rows are imported
        SetRow(row, false, kNoAttribute, row->data(kCaptionColumn, kAttrIdRole).toString());
        return;
    }
    const int entry = ui->AdvComboBoxPole->currentIndex();
    // An unticked row shows "-", so ticking it again takes the entry now in the box. A row paired
    // with 7, unticked, and ticked while the box stands at 9 gets 9; the kept 7 returns only if
    // the box has no entry selected.
    if (row->text(kAttributeColumn) == kNoAttribute && entry >= 0)
        SetRow(row, true, ui->AdvComboBoxPole->itemText(entry),
               QString::number(ui->AdvComboBoxPole->itemData(entry).toInt()));
    else
        SetRow(row, true, row->text(kAttributeColumn), row->data(kCaptionColumn, kAttrIdRole).toString());
}

void TFormImportCSV::Button1Click()
{
    const QVariant index = ui->ComboBoxTypyObiektow->currentData();
    const KWModulItem *module = index.isValid() ? gCatalogue->GetModule(index.toInt()) : nullptr;
    if (!module || module->Active <= 0) {
        Prompt::information(QStringLiteral("Wybierz zbiór do którego chcesz wczytać dane!"));
        return;
    }
    for (int i = 0; i < ui->ListViewPola->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = ui->ListViewPola->topLevelItem(i);
        // Pairings already made by the user are kept; only unticked rows are matched.
        if (row->checkState(kCaptionColumn) == Qt::Checked)
            continue;
        bool mapped = false;
        for (int a = 0; a < module->AttrCount(); ++a) {
            const TOpisAtr *attr = module->GetAttr(a);
            // An exact comparison, letter case included. The loop runs on after a match, so of
            // several attributes with the same name the last one stays.
            if (row->text(kCaptionColumn) == attr->DisplayName()) {
                SetRow(row, true, attr->DisplayName(), QString::number(attr->ID));
                mapped = true;
            }
        }
        // pictures, documents and web pages by their columns' names; the picture and document
        // files of the program's own CSV export take their names from the paired columns
        const int fileAttribute = mapped ? 0 : CsvImport::PseudoAttributeOfName(row->text(kCaptionColumn));
        // A row already matched to an attribute has 0 here and passes through untouched, so the
        // module's own names come before the special targets.
        for (const TPseudoAttribute &pseudo : kPseudoAttributes) {
            if (fileAttribute != 0 && pseudo.Id == fileAttribute)
                SetRow(row, true, QString::fromUtf8(pseudo.Text), QString::number(pseudo.Id));
        }
    }
}

CsvImport::TRequest TFormImportCSV::CsvRequest() const
{
    CsvImport::TRequest request;
    request.FileName = ui->CSVFileName->text();
    const QString separatorText = ui->AdvComboBoxSep->currentText();
    request.Separator = separatorText.isEmpty() ? QLatin1Char(';') : separatorText.at(0);
    const QVariant index = ui->ComboBoxTypyObiektow->currentData();
    const KWModulItem *module = index.isValid() ? gCatalogue->GetModule(index.toInt()) : nullptr;
    // Left empty when the selected entry leads to no module, so the request does not name one
    // chosen before.
    request.ModuleCode = module ? ModuleCode : QString();
    for (int i = 0; i < ui->ListViewPola->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = ui->ListViewPola->topLevelItem(i);
        // Unticked columns are listed too, because a link names its column by position. With the
        // first and third of three columns ticked, there are three names here and links for 0 and
        // 2.
        request.Columns.append(row->text(kCaptionColumn));
        bool hasId = false;
        // Conversion of an empty id fails and drops the row; an id left behind by unticking is
        // held back by the check state.
        const int attrId = row->data(kCaptionColumn, kAttrIdRole).toString().toInt(&hasId);
        // a row ticked without an attribute has nothing to import
        if (row->checkState(kCaptionColumn) == Qt::Checked && hasId)
            request.Links.push_back(CsvImport::TColumnLink{i, attrId});
    }
    return request;
}

void TFormImportCSV::ImportCsvFile()
{
    CsvImport::TResult result;
    {
        const TWaitCursor wait;
        SetImportRunning(true);
        TLoadProgress progress;
        // Without the progress window the callbacks stay unset and the import runs with no
        // display.
        if (FormWczytywanieDanych) {
            progress.Start = [] { FormWczytywanieDanych->LoadStarted(); };
            progress.Step = [](int position, int total) { FormWczytywanieDanych->LoadStep(position, total); };
            progress.End = [] { FormWczytywanieDanych->LoadFinished(); };
        }
        // The request is built at this moment, so it carries the separator, module and ticks as
        // they now stand. The block ends before the message box, and the wait cursor with it.
        result = CsvImport::Import(*gCatalogue, CsvRequest(), &progress);
        SetImportRunning(false);
    }
    // A refused import adds nothing to the total, but its message is still shown.
    if (!result.Refused)
        InsertedTotal += result.Inserted;
    Prompt::information(result.Message);
}

void TFormImportCSV::InsertCsvRecord(const QStringList &fields)
{
    // Reads the dialog's pairing anew for every record, so it follows changes made between two
    // calls.
    CsvImport::InsertRecord(*gCatalogue, CsvRequest(), fields, TodayDateText());
}

// ---- The coin and home-library tabs ----------------------------------------------------------

void TFormImportCSV::ImportNumivoFile()
{
    // Stays 0 when none of the three options below is chosen.
    int mode = 0;
    if (ui->RadioButtonImportujISetZero->isChecked())
        mode = 1;
    if (ui->RadioButtonImportujISetJeden->isChecked())
        mode = 2;
    if (ui->RadioButtonImportujISetJedenSetCeny->isChecked())
        mode = 3;
    ImportSiblingFile(ui->AdvFileNameEditPlikNV->text(), QStringLiteral("im_coin"), true, mode);
}

void TFormImportCSV::ImportLibrantaFile()
{
    const int mode = ui->RadioButtonNaStnie->isChecked() ? 1 : 0;
    ImportSiblingFile(ui->AdvFileNameEditPlikLB->text(), QStringLiteral("im_book"), false, mode);
}

void TFormImportCSV::ImportSiblingFile(const QString &path, const QString &moduleCode, bool coinFile, int quantityMode)
{
    if (path.isEmpty()) {
        Prompt::information(QStringLiteral("Wskaż plik z danymi!"));
        return;
    }
    bool read = false;
    QString failure;
    {
        const TWaitCursor wait;
        SetImportRunning(true);
        KWModulItem *module = gCatalogue->FindModule(moduleCode);
        // Remembers whether the module was made here. Only then may a failed read delete it; one
        // that existed before holds the user's records.
        const bool built = !module;
        if (built)
            module = gCatalogue->AddModule(coinFile ? ImportModules::BuildCoinModule() : ImportModules::BuildBookModule());
        read = ImportDM::ReadBazaFile(module, path, coinFile ? QStringLiteral("Monety") : QStringLiteral("Ksiazki"),
                                      coinFile, quantityMode, gCatalogue->Objects.get(), failure);
        // a file that did not read leaves no empty module behind
        if (built && !read)
            gCatalogue->DeleteModule(gCatalogue->IndexOfModule(moduleCode), false);
        if (built && read)
            ModulesAdded = true;
        SetImportRunning(false);
    }
    if (!read) {
        Prompt::warning(failure);
        return;
    }
    // The count is kept by ImportDM and not returned, so it is taken right after the read, before
    // another import can change it.
    InsertedTotal += ImportDM::ImportedCount;
    QStringList lines{QStringLiteral("Wstawiono do bazy pozycji: ") + QString::number(ImportDM::ImportedCount)};
    lines.append(ImportDM::SkippedReport());
    Prompt::information(lines.join(QLatin1Char('\n')));
}

// ---- The household-organiser tab -------------------------------------------------------------

QString TFormImportCSV::ExportFolder()
{
    const QString folder = gMakerAppDataFolder + QStringLiteral("sk/Raporty/Export/");
    // written by the organiser on Windows, where letter case does not count
    const QString found = Paths::findIgnoringCase(folder);
    // cleanPath drops the final slash, which is put back because the file name is simply appended.
    // A folder not found still gives the expected path, so the tab and the messages can name it.
    return found.isEmpty() ? folder : QDir::cleanPath(found) + QLatin1Char('/');
}

// Tells the user itself, so the caller just returns on false.
bool TFormImportCSV::CheckExportFile(const QString &path, const QString &displayName)
{
    if (QFileInfo(path).isFile())
        return true;
    Prompt::information(QStringLiteral("Brak pliku eksportu z modułu: ") + displayName);
    return false;
}

void TFormImportCSV::ImportSkrzynelModules()
{
    // the run order is the kinds' order, whatever the layout of the boxes
    const QCheckBox *const boxes[] = {ui->CheckBoxK, ui->CheckBoxKo, ui->CheckBoxS, ui->CheckBoxW,
                                      ui->CheckBoxP, ui->CheckBoxM,  ui->CheckBoxF, ui->CheckBoxPr};
    const std::vector<ImportModules::TOrganiserKind> &kinds = ImportModules::OrganiserKinds();
    // Box and kind are matched by position alone, so a change in the order of the kinds needs the
    // same change in the boxes. The shorter of the two lists ends the loop.
    for (size_t k = 0; k < kinds.size() && k < std::size(boxes); ++k) {
        // Each kind reports its own outcome, and a failed one does not stop those after it.
        if (boxes[k]->isChecked())
            ImportSkrzynelKind(kinds[k]);
    }
}

void TFormImportCSV::ImportSkrzynelKind(const ImportModules::TOrganiserKind &kind)
{
    const QString key = QString::fromLatin1(kind.Key);
    const QString displayName = QString::fromUtf8(kind.DisplayName);
    const QString wanted = ExportFolder() + key + QStringLiteral(".xmk");
    const QString found = Paths::findIgnoringCase(wanted);
    const QString path = found.isEmpty() ? wanted : found;
    if (!CheckExportFile(path, displayName))
        return;
    const QString code = QStringLiteral("im_") + key;
    // An existing module ends the import of this kind, unlike on the sibling tabs, where the
    // records go into the module already there.
    if (gCatalogue->FindModule(code)) {
        Prompt::information(QStringLiteral("Moduł ") + QString::fromUtf8(kind.ImportedName)
                            + QStringLiteral(" został już zaimportowany"));
        return;
    }
    bool read = false;
    QString failure;
    {
        const TWaitCursor wait;
        SetImportRunning(true);
        // The module goes into the catalogue before the read, as the reader fills it in place;
        // that is why a failure has to take it out again below.
        KWModulItem *module = gCatalogue->AddModule(ImportModules::BuildOrganiserModule(kind));
        read = ImportDM::ReadSkrzynelExport(module, path, key, gCatalogue->Objects.get(),
                                            QString::fromLatin1(kind.RecordKey), failure);
        // a kind that did not read can be imported again once its export is mended
        if (read)
            ModulesAdded = true;
        else
            gCatalogue->DeleteModule(gCatalogue->IndexOfModule(code), false);
        SetImportRunning(false);
    }
    // Handled outside the block, so the wait cursor is gone and the buttons work again before the
    // message appears.
    if (!read) {
        Prompt::warning(failure);
        return;
    }
    InsertedTotal += ImportDM::ImportedCount;
    QStringList lines{QStringLiteral("Wstawiono do bazy dane z modułu [") + displayName + QStringLiteral("].\n\n")
                      + QStringLiteral("Liczba dodanych wpisów: ") + QString::number(ImportDM::ImportedCount)};
    lines.append(ImportDM::SkippedReport());
    Prompt::information(lines.join(QLatin1Char('\n')));
}
