/*
 * Keeps named sets of report attributes in one ini file per module and lets the user edit them in
 * a dialog with two lists, available and chosen. TAttributeSetFile holds only the path and opens
 * the file anew for each operation, while the dialog works on the rows of its lists until they are
 * saved. LoadSetList() comes first, since it supplies the module that the other actions need.
 * ShownSet and StoredRows record which set the rows belong to and how they looked when last loaded
 * or saved; leaving a set or closing the dialog compares against them.
 */
#include "reports/EdycjaZestawuAtrybutow.h"
#include "ui_EdycjaZestawuAtrybutow.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Porownania.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "widgets/UFormularzEdycjaPolaRaportu.h"
#include "widgets/UPytanie.h"
#include "widgets/UTekst.h"

#include <algorithm>

TFormEdycjaZestawu *FormEdycjaZestawu = nullptr;

namespace {
// The section that lists the sets: Count=2 with Set_1 and Set_2. Each set has a section under its
// own name with Count and Name_, Width_ and Code_ keys, also numbered from 1.
const QString kDataset = QStringLiteral("Dataset");
const QString kCount = QStringLiteral("Count");
// Offered even when the file doesn't list it, and refused by ButtonUsunClick().
const QString kDefaultSet = QStringLiteral("*");

QString Key(const char *prefix, int index)
{
    return QLatin1String(prefix) + QString::number(index);
}
} // namespace

// ---- The set file ------------------------------------------------------------------------------

TAttributeSetFile::TAttributeSetFile(const QString &moduleCode) : m_path(PathFor(moduleCode)) {}

QString TAttributeSetFile::PathFor(const QString &moduleCode)
{
    // the code comes from the catalogue file: it must not lead out of the settings folder
    return gDataSettingsFolder + SanitizeFileName(moduleCode) + QStringLiteral(".set");
}

// Empty or missing names are skipped, so Count=3 with no Set_2 gives two names. A later write of
// the list numbers them without the gap.
QStringList TAttributeSetFile::ListedSets() const
{
    const IniFile ini(m_path);
    QStringList names;
    const int count = ini.ReadInteger(kDataset, kCount, 0);
    for (int k = 1; k <= count; ++k) {
        const QString name = ini.ReadString(kDataset, Key("Set_", k));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QStringList TAttributeSetFile::OfferedSets() const
{
    QStringList names = ListedSets();
    if (!names.contains(kDefaultSet))
        names.prepend(kDefaultSet);
    return names;
}

// Tells a set stored with no rows from one not stored at all; Entries() returns an empty vector
// for both.
bool TAttributeSetFile::HasSection(const QString &set) const
{
    return !set.isEmpty() && IniFile(m_path).SectionExists(set);
}

// A row whose keys are missing is kept and filled from the defaults, so the result has as many
// rows as Count says.
std::vector<TAttributeSetEntry> TAttributeSetFile::Entries(const QString &set, const QString &defaultName,
                                                           const QString &defaultWidth,
                                                           const QString &defaultCode) const
{
    std::vector<TAttributeSetEntry> entries;
    const IniFile ini(m_path);
    if (set.isEmpty() || !ini.SectionExists(set))
        return entries;
    const int count = ini.ReadInteger(set, kCount, 0);
    for (int i = 1; i <= count; ++i)
        entries.push_back({ini.ReadString(set, Key("Name_", i), defaultName),
                           ini.ReadString(set, Key("Width_", i), defaultWidth),
                           ini.ReadString(set, Key("Code_", i), defaultCode)});
    return entries;
}

bool TAttributeSetFile::WriteSet(const QString &set, const std::vector<TAttributeSetEntry> &entries,
                                 const QStringList &listed)
{
    IniFile ini(m_path);
    // A file that could not be read is left as it is: nothing is written over it.
    if (ini.ReadFailed())
        return false;
    // Count decides how much is read back. When a set shrinks from 5 rows to 3, the keys numbered
    // 4 and 5 are not erased here, but Entries() stops at 3.
    ini.WriteInteger(set, kCount, int(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const int n = int(i) + 1;
        ini.WriteString(set, Key("Name_", n), entries[i].Name);
        ini.WriteString(set, Key("Width_", n), entries[i].Width);
        ini.WriteString(set, Key("Code_", n), entries[i].Code);
    }
    // The listing is written in the same update as the rows, so a new set and its entry in the
    // list reach the file together.
    ini.WriteInteger(kDataset, kCount, int(listed.size()));
    for (int k = 0; k < listed.size(); ++k)
        ini.WriteString(kDataset, Key("Set_", k + 1), listed[k]);
    return ini.UpdateFile();
}

bool TAttributeSetFile::WriteListing(const QStringList &listed)
{
    IniFile ini(m_path);
    if (ini.ReadFailed())
        return false;
    ini.WriteInteger(kDataset, kCount, int(listed.size()));
    for (int k = 0; k < listed.size(); ++k)
        ini.WriteString(kDataset, Key("Set_", k + 1), listed[k]);
    return ini.UpdateFile();
}

// Creates an empty set unless its section exists already. False means either a name that is not
// allowed or a file that could not be read or written; the caller tells them apart with
// IsAllowedName().
bool TAttributeSetFile::EnsureSet(const QString &set)
{
    if (!IsAllowedName(set))
        return false;
    IniFile ini(m_path);
    if (ini.ReadFailed())
        return false;
    if (ini.SectionExists(set))
        return true;
    // The Count key alone brings the section into being. With it HasSection() is true and the
    // editor shows an empty set, not the module's full attribute list.
    ini.WriteInteger(set, kCount, 0);
    // The name goes at the end of the listing: with Count=3 it becomes Set_4, with no listing yet
    // Set_1.
    const int count = ini.ReadInteger(kDataset, kCount, 0) + 1;
    ini.WriteInteger(kDataset, kCount, count);
    ini.WriteString(kDataset, Key("Set_", count), set);
    return ini.UpdateFile();
}

// `listed` is written as given, so the caller must have taken the deleted name out of it.
bool TAttributeSetFile::DeleteSet(const QString &set, const QStringList &listed)
{
    IniFile ini(m_path);
    if (ini.ReadFailed())
        return false;
    if (ini.SectionExists(set))
        ini.EraseSection(set);
    ini.WriteInteger(kDataset, kCount, int(listed.size()));
    for (int k = 0; k < listed.size(); ++k)
        ini.WriteString(kDataset, Key("Set_", k + 1), listed[k]);
    return ini.UpdateFile();
}

// Set names double as section names, so the name of the listing section is refused in any letter
// case; a set called "dataset" would mix its rows with the listing.
bool TAttributeSetFile::IsAllowedName(const QString &set)
{
    if (set.trimmed().isEmpty() || set.compare(kDataset, Qt::CaseInsensitive) == 0)
        return false;
    // Brackets and line breaks would break the [name] line that starts an ini section.
    for (QChar c : set)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return false;
    return true;
}

// ---- The editor --------------------------------------------------------------------------------

TFormEdycjaZestawu::TFormEdycjaZestawu(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TFormEdycjaZestawu>())
{
    ui->setupUi(this);
    // The hidden columns still carry each row's width and code, which travel with it between the
    // lists and into the file.
    ui->ListViewPolaAll->setColumnHidden(WidthColumn, true);
    ui->ListViewPolaAll->setColumnHidden(CodeColumn, true);
    ui->ListViewPolaAll->setColumnWidth(CaptionColumn, 180);
    ui->ListViewPola->setColumnHidden(CodeColumn, true);
    ui->ListViewPola->setColumnWidth(CaptionColumn, 180);
    ui->ListViewPola->setColumnWidth(WidthColumn, 70);
    // activated comes only from the user's choice, not from setCurrentIndex(), so the code can
    // move the combo box without setting off SetPicked() again.
    connect(ui->AdvComboBoxSchemat, &QComboBox::activated, this, [this] { SetPicked(); });
    connect(ui->ButtonZapiszJako, &QPushButton::clicked, this, [this] { ButtonZapiszJakoClick(); });
    connect(ui->ButtonUsun, &QPushButton::clicked, this, [this] { ButtonUsunClick(); });
    connect(ui->ButtonZapisz, &QPushButton::clicked, this, [this] { ButtonZapiszClick(); });
    connect(ui->SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    connect(ui->SpeedButton2, &QToolButton::clicked, this, [this] { Powrot(); });
    connect(ui->SpeedButton4, &QToolButton::clicked, this, [this] { WszystkoZpowrotem(); });
    connect(ui->SpeedButtonGora, &QToolButton::clicked, this, [this] { SpeedButtonGoraClick(); });
    connect(ui->SpeedButtonDol, &QToolButton::clicked, this, [this] { SpeedButtonDolClick(); });
    connect(ui->SpeedButtonEdytujWpis, &QPushButton::clicked, this, [this] { SpeedButtonEdytujWpisClick(); });
    // reject is virtual, so this button runs the override below and asks about unsaved rows.
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFormEdycjaZestawu::reject);
    for (QTreeWidget *list : {ui->ListViewPolaAll, ui->ListViewPola}) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewPolaAllSelectItem(); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { SpeedButtonEdytujWpisClick(); });
    }
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the ui_ header is
// included above.
TFormEdycjaZestawu::~TFormEdycjaZestawu() = default;

// The row has no owner until it is added to a list, which then deletes it.
QTreeWidgetItem *TFormEdycjaZestawu::MakeRow(const TAttributeSetEntry &entry)
{
    auto *item = new QTreeWidgetItem;
    item->setText(CaptionColumn, entry.Name);
    item->setText(WidthColumn, entry.Width);
    item->setText(CodeColumn, entry.Code);
    return item;
}

// Fills the combo box and shows the requested set, or the first one offered when that name is
// unknown. Rows shown before are replaced without asking. The module pointer is kept and used by
// later clicks, so it must stay valid as long as the editor is in use; with a null module only the
// default set is offered and both lists stay empty.
void TFormEdycjaZestawu::LoadSetList(int mode, KWModulItem *module, const QString &setName)
{
    Module = module;
    Mode = mode;
    RequestedSet = setName;
    QComboBox *sets = ui->AdvComboBoxSchemat;
    sets->clear();
    const QStringList offered = module ? TAttributeSetFile(module->Code).OfferedSets() : QStringList{kDefaultSet};
    sets->addItems(offered);
    const int requested = offered.indexOf(setName);
    sets->setCurrentIndex(requested >= 0 ? requested : 0);
    // Needed because setCurrentIndex() does not emit activated.
    AdvComboBoxSchematChange();
}

void TFormEdycjaZestawu::EnsureSet(const QString &setName)
{
    if (!Module)
        return;
    TAttributeSetFile file(Module->Code);
    // Only a failed read or write is reported; a name that is not allowed is passed over silently.
    if (!file.EnsureSet(setName) && TAttributeSetFile::IsAllowedName(setName))
        TellWriteFailed(file);
}

void TFormEdycjaZestawu::FillAvailable()
{
    ui->ListViewPolaAll->clear();
    if (!Module)
        return;
    QList<QStringList> rows;
    Module->FillAttributeListView(rows, true);
    // value() gives an empty string where a row has fewer than three columns.
    for (const QStringList &row : rows)
        ui->ListViewPolaAll->addTopLevelItem(MakeRow({row.value(0), row.value(1), row.value(2)}));
}

// Rebuilds both lists from the file and the module, dropping whatever rows were there. Callers
// that could lose the user's edits ask through MayLeaveShownSet() first.
void TFormEdycjaZestawu::AdvComboBoxSchematChange()
{
    ui->ListViewPola->clear();
    ui->ListViewPolaAll->clear();
    if (!Module)
        return;
    const TAttributeSetFile file(Module->Code);
    const QString set = ui->AdvComboBoxSchemat->currentText();
    // A set with a section shows its stored rows, even if there are none. One without a section,
    // such as a default set never saved, starts with all the attributes the module supplies.
    if (file.HasSection(set)) {
        for (const TAttributeSetEntry &entry :
             file.Entries(set, QStringLiteral("?"), QStringLiteral("100"), QStringLiteral("-1")))
            ui->ListViewPola->addTopLevelItem(MakeRow(entry));
    } else {
        QList<QStringList> rows;
        Module->FillAttributeListView(rows, true);
        for (const QStringList &row : rows)
            ui->ListViewPola->addTopLevelItem(MakeRow({row.value(0), row.value(1), row.value(2)}));
    }
    // Taken from the list itself, after filling, so that RowsChanged() compares like with like and
    // reports no change right after loading.
    StoredRows = SetRows();
    ShownSet = set;
    FillAvailable();
    // an attribute in the set is not offered again
    for (int r = 0; r < ui->ListViewPola->topLevelItemCount(); ++r) {
        // Rows are matched by code, since captions can be edited. With codes 3 and 7 in the set
        // and 1, 3, 7 available, only 1 is left on offer. Each set row takes away one match at
        // most.
        const int code = ui->ListViewPola->topLevelItem(r)->text(CodeColumn).toInt();
        for (int a = 0; a < ui->ListViewPolaAll->topLevelItemCount(); ++a) {
            if (ui->ListViewPolaAll->topLevelItem(a)->text(CodeColumn).toInt() == code) {
                delete ui->ListViewPolaAll->takeTopLevelItem(a);
                break;
            }
        }
    }
    ListViewPolaAllSelectItem();
}

// By the time this runs the combo box already stands on the new set, while the lists still show
// ShownSet. It is moved back before asking, then forward again if the user may leave.
void TFormEdycjaZestawu::SetPicked()
{
    QComboBox *sets = ui->AdvComboBoxSchemat;
    const int picked = sets->currentIndex();
    const int shown = sets->findText(ShownSet, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Picking the same set again must not reload it, which would throw away unsaved edits.
    if (picked == shown)
        return;
    if (shown >= 0) {
        // the rows shown are still the other set's, and are saved there when the user says so
        sets->setCurrentIndex(shown);
        if (!MayLeaveShownSet())
            return;
        sets->setCurrentIndex(picked);
    }
    AdvComboBoxSchematChange();
}

// Moves the selected available attribute into the set, above the selected row there or at the end
// when none is selected.
void TFormEdycjaZestawu::SpeedButton3Click()
{
    QTreeWidget *available = ui->ListViewPolaAll;
    QTreeWidget *chosen = ui->ListViewPola;
    QTreeWidgetItem *item = available->currentItem();
    // A list can have a current item that is not selected, so both are checked.
    if (!item || !item->isSelected())
        return;
    const int index = available->indexOfTopLevelItem(item);
    QTreeWidgetItem *target = chosen->currentItem();
    // clone() copies all columns, the hidden width and code included.
    QTreeWidgetItem *copy = item->clone();
    if (target && target->isSelected())
        chosen->insertTopLevelItem(chosen->indexOfTopLevelItem(target), copy);
    else
        chosen->addTopLevelItem(copy);
    delete available->takeTopLevelItem(index);
    const int count = available->topLevelItemCount();
    if (count > 0) {
        // Selects the row that moved up into the gap, or the new last one, so that repeated clicks
        // move one row after another: taking index 4 of 5 leaves 4 rows and selects index 3.
        QTreeWidgetItem *next = available->topLevelItem(std::min(index, count - 1));
        available->setCurrentItem(next);
        available->setFocus();
    }
    ListViewPolaAllSelectItem();
}

// Moves the selected row back to the available list. It keeps a caption or width edited in the set
// until the lists are next rebuilt from the module.
void TFormEdycjaZestawu::Powrot()
{
    QTreeWidget *chosen = ui->ListViewPola;
    QTreeWidgetItem *item = chosen->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = chosen->indexOfTopLevelItem(item);
    ui->ListViewPolaAll->addTopLevelItem(item->clone());
    delete chosen->takeTopLevelItem(index);
    const int count = chosen->topLevelItemCount();
    if (count > 0) {
        chosen->setCurrentItem(chosen->topLevelItem(std::min(index, count - 1)));
        chosen->setFocus();
    }
    // SortAvailable() reads the direction from this member, so it is set first.
    SortAscending = true;
    SortAvailable();
    ListViewPolaAllSelectItem();
}

void TFormEdycjaZestawu::WszystkoZpowrotem()
{
    QTreeWidget *chosen = ui->ListViewPola;
    // Taking a row out passes its ownership on, so the items themselves move and no copies are
    // needed.
    while (chosen->topLevelItemCount() > 0)
        ui->ListViewPolaAll->addTopLevelItem(chosen->takeTopLevelItem(0));
    SortAscending = true;
    SortAvailable();
    ListViewPolaAllSelectItem();
}

// Rows are taken out, sorted by caption and put back, which leaves each hidden code with its
// caption.
void TFormEdycjaZestawu::SortAvailable()
{
    QTreeWidget *available = ui->ListViewPolaAll;
    QList<QTreeWidgetItem *> items;
    while (available->topLevelItemCount() > 0)
        items << available->takeTopLevelItem(0);
    const bool ascending = SortAscending;
    std::stable_sort(items.begin(), items.end(), [ascending](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int order = CompareLocaleText(a->text(CaptionColumn), b->text(CaptionColumn));
        // Equal captions must compare false in both directions, as std::stable_sort requires; they
        // then keep their order.
        return ascending ? order < 0 : order > 0;
    });
    available->addTopLevelItems(items);
}

void TFormEdycjaZestawu::MoveRow(int delta)
{
    QTreeWidget *chosen = ui->ListViewPola;
    QTreeWidgetItem *item = chosen->currentItem();
    if (!item || !item->isSelected())
        return;
    const int index = chosen->indexOfTopLevelItem(item);
    const int target = index + delta;
    // Checked before the row is taken out, because from then on no list owns it. The first row
    // can't go up nor the last one down.
    if (target < 0 || target >= chosen->topLevelItemCount())
        return;
    chosen->takeTopLevelItem(index);
    // The target index holds after the removal too: row 2 moving down is taken out and inserted at
    // 3, behind the row that slid into its place.
    chosen->insertTopLevelItem(target, item);
    // Taking the row out lost its place as the current one; restoring it lets the user press the
    // button again.
    chosen->setCurrentItem(item);
    chosen->setFocus();
}

void TFormEdycjaZestawu::SpeedButtonGoraClick()
{
    MoveRow(-1);
}

void TFormEdycjaZestawu::SpeedButtonDolClick()
{
    MoveRow(1);
}

// Connected to both lists, but only the selection in the chosen list counts: these three buttons
// act on rows of the set. It is also called directly after rows have been moved or reloaded.
void TFormEdycjaZestawu::ListViewPolaAllSelectItem()
{
    const QTreeWidgetItem *item = ui->ListViewPola->currentItem();
    const bool chosen = item && item->isSelected();
    ui->SpeedButtonEdytujWpis->setEnabled(chosen);
    ui->SpeedButtonGora->setEnabled(chosen);
    ui->SpeedButtonDol->setEnabled(chosen);
}

// Passes caption and width to the field dialog through its public members and takes them back only
// when Result is 1. The code stays untouched, so a renamed row still matches its attribute.
void TFormEdycjaZestawu::SpeedButtonEdytujWpisClick()
{
    QTreeWidgetItem *item = ui->ListViewPola->currentItem();
    TFormFormularzEdycjaPolaRaportu *dialog = FormFormularzEdycjaPolaRaportu;
    if (!item || !item->isSelected() || !dialog)
        return;
    dialog->ColumnName = item->text(CaptionColumn);
    // Text that is not a number becomes 0.
    dialog->ColumnWidth = item->text(WidthColumn).toInt();
    dialog->LoadField();
    dialog->exec();
    if (dialog->Result == 1) {
        item->setText(CaptionColumn, dialog->ColumnName);
        item->setText(WidthColumn, QString::number(dialog->ColumnWidth));
    }
}

// Rows come in the order shown, which becomes the numbering in the file.
std::vector<TAttributeSetEntry> TFormEdycjaZestawu::SetRows() const
{
    std::vector<TAttributeSetEntry> rows;
    for (int r = 0; r < ui->ListViewPola->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = ui->ListViewPola->topLevelItem(r);
        rows.push_back({item->text(CaptionColumn), item->text(WidthColumn), item->text(CodeColumn)});
    }
    return rows;
}

QStringList TFormEdycjaZestawu::AvailableCaptions() const
{
    QStringList captions;
    for (int r = 0; r < ui->ListViewPolaAll->topLevelItemCount(); ++r)
        captions << ui->ListViewPolaAll->topLevelItem(r)->text(CaptionColumn);
    return captions;
}

// Names in combo box order, as written to the listing. The default set is among them, so saving
// any set also lists it.
QStringList TFormEdycjaZestawu::OfferedSets() const
{
    QStringList names;
    for (int k = 0; k < ui->AdvComboBoxSchemat->count(); ++k)
        names << ui->AdvComboBoxSchemat->itemText(k);
    return names;
}

void TFormEdycjaZestawu::TellWriteFailed(const TAttributeSetFile &file)
{
    Prompt::error(QStringLiteral("Nie udało się zapisać zestawów atrybutów do pliku [") + file.Path()
                  + QStringLiteral("]."));
}

// Module must not be null; both callers check it. A failure has already been reported to the user
// when this returns false.
bool TFormEdycjaZestawu::Save(const QString &set, const std::vector<TAttributeSetEntry> &entries)
{
    TAttributeSetFile file(Module->Code);
    if (file.WriteSet(set, entries, OfferedSets()))
        return true;
    TellWriteFailed(file);
    return false;
}

void TFormEdycjaZestawu::ButtonZapiszClick()
{
    const QString set = ui->AdvComboBoxSchemat->currentText();
    if (!Module || set.isEmpty())
        return;
    // StoredRows moves on only after a successful write. After a failure the rows still count as
    // changed, which is how MayLeaveShownSet() learns of it.
    if (Save(set, SetRows()))
        StoredRows = SetRows();
}

// Rows are compared by position, so a mere change of order counts as a change. Sizes are compared
// first, which keeps the index within both vectors.
bool TFormEdycjaZestawu::RowsChanged() const
{
    const std::vector<TAttributeSetEntry> rows = SetRows();
    if (rows.size() != StoredRows.size())
        return true;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Name != StoredRows[i].Name || rows[i].Width != StoredRows[i].Width || rows[i].Code != StoredRows[i].Code)
            return true;
    }
    return false;
}

// True when the shown rows may be replaced or the editor closed. Without a module there is nothing
// to save, and unchanged rows raise no question.
bool TFormEdycjaZestawu::MayLeaveShownSet()
{
    return !Module || !RowsChanged()
           || Prompt::mayCloseAfterAsking(QStringLiteral("Zestaw atrybutów został zmieniony! Czy zapisać zmiany?"), [this] {
                  ButtonZapiszClick();
                  // ButtonZapiszClick() returns nothing, so success is read from the rows no
                  // longer differing from StoredRows.
                  return !RowsChanged();
              });
}

// QDialog calls this for Esc and for the window's close button too, so those ways out also pass
// the question.
void TFormEdycjaZestawu::reject()
{
    // a set that could not be written keeps the editor open
    if (MayLeaveShownSet())
        QDialog::reject();
}

void TFormEdycjaZestawu::ButtonZapiszJakoClick()
{
    if (!Module || !FormTekst)
        return;
    QString name;
    if (!FormTekst->Ask(QStringLiteral("Nowy zestaw"), QStringLiteral("Wpisz nazwę dla zestawu"), name))
        return;
    if (!TAttributeSetFile::IsAllowedName(name)) {
        Prompt::information(QStringLiteral("Niedozwolona nazwa zestawu."));
        return;
    }
    QComboBox *sets = ui->AdvComboBoxSchemat;
    // MatchFixedString ignores letter case, so "roads" is refused when "Roads" exists.
    if (sets->findText(name, Qt::MatchFixedString) >= 0) {
        Prompt::information(QStringLiteral("Zestaw o takiej nazwie już istnieje!"));
        return;
    }
    // the new set is shown empty in place of the rows shown now
    if (!MayLeaveShownSet())
        return;
    // Added before saving because Save() writes the listing from the combo box; if the write
    // fails, the name is taken out again.
    sets->addItem(name);
    // The empty row list still writes Count=0, which gives the set a section and makes it show
    // empty.
    if (!Save(name, {})) {
        sets->removeItem(sets->count() - 1);
        return;
    }
    sets->setCurrentIndex(sets->count() - 1);
    AdvComboBoxSchematChange();
}

// Deletes the selected set after a confirmation. Unsaved edits to its rows go with it, without a
// second question.
void TFormEdycjaZestawu::ButtonUsunClick()
{
    QComboBox *sets = ui->AdvComboBoxSchemat;
    const QString set = sets->currentText();
    if (set.toUpper() == kDefaultSet) {
        Prompt::information(QStringLiteral("Nie można usunąć schemtu domyślnego!"));
        return;
    }
    if (!Module || sets->currentIndex() < 0 || !FormPytanie)
        return;
    if (!FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć wybrany zestaw?")))
        return;
    QStringList others = OfferedSets();
    // `others` follows the combo box order, so the same index fits both.
    others.removeAt(sets->currentIndex());
    // a set listed without a section of its own goes from the listing too
    TAttributeSetFile file(Module->Code);
    if (!file.DeleteSet(set, others)) {
        TellWriteFailed(file);
        // The combo box and rows are still as they were, so the user can try again.
        return;
    }
    // Goes back to the set the editor was opened with, or to the first one offered if that is the
    // one just deleted.
    LoadSetList(Mode, Module, RequestedSet);
}
