/*
 * Edits the named column sets of one module, each kept as a section of the module's settings file,
 * with one "width,caption" entry per attribute ID. Prepare picks the file and the set, LoadSetList
 * fills the combo and AdvComboBoxZestawyChange reads the chosen section into the table. Edits
 * change only the table until WriteSet writes the rows under the name the combo shows and rereads
 * the file. RowsEdited and ShownSet guard against losing edits: every way to another set or out of
 * the dialog without saving asks first. ListChanged, OtherSetChosen and ChosenSetName hold the
 * outcome for the caller.
 */
#include "editors/UDostosujKolumny.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "widgets/UFormularzEdycjaPolaRaportu.h"
#include "widgets/UPytanie.h"
#include "widgets/UTekst.h"
#include "widgets/UWyborPol.h"

#include "ui_UDostosujKolumny.h"

TFormDostosujKolumny *FormDostosujKolumny = nullptr;

namespace {
// Offered even when the file has no such section, and Button2Click refuses to delete it.
const QString kDefaultSet = QStringLiteral("*");
// The file's section of the current set's name; never a set of its own.
const QString kDefaultSection = QStringLiteral("Default");
const QString kRowsChangedQuestion = QStringLiteral("Zestaw kolumn został zmieniony! Czy zapisać zmiany?");
// AddRow passes its texts in this same order.
enum Column { ColCaption, ColWidth, ColKey };
} // namespace

TFormDostosujKolumny::TFormDostosujKolumny(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormDostosujKolumny>())
{
    ui->setupUi(this);
    QTreeWidget *rows = ui->ListViewPola;
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The hidden column carries the attribute ID as text, which WriteSet uses as the entry's key.
    rows->setColumnHidden(ColKey, true);
    rows->setColumnWidth(ColCaption, 260);
    ui->SpeedButtonGora->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ui->SpeedButtonDol->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    for (QPushButton *button : {ui->SpeedButtonSave, ui->SpeedButtonEdytujWpis, ui->SpeedButton5,
                                ui->SpeedButtonGora, ui->SpeedButtonDol})
        button->setEnabled(false);

    // The activated signal comes only from the user's own pick, so SetCombo and SelectInCombo can
    // move the combo without starting SetPicked again.
    connect(ui->AdvComboBoxZestawy, &QComboBox::activated, this, &TFormDostosujKolumny::SetPicked);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormDostosujKolumny::Button1Click);
    connect(ui->ButtonZapiszJako, &QPushButton::clicked, this, &TFormDostosujKolumny::ButtonZapiszJakoClick);
    connect(ui->Button2, &QPushButton::clicked, this, &TFormDostosujKolumny::Button2Click);
    connect(ui->SpeedButton2, &QPushButton::clicked, this, &TFormDostosujKolumny::SpeedButton2Click);
    connect(ui->SpeedButtonGora, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(ui->SpeedButtonDol, &QPushButton::clicked, this, [this] { MoveRow(1); });
    connect(ui->SpeedButtonEdytujWpis, &QPushButton::clicked, this, &TFormDostosujKolumny::SpeedButtonEdytujWpisClick);
    connect(ui->SpeedButton5, &QPushButton::clicked, this, &TFormDostosujKolumny::SpeedButton5Click);
    connect(ui->SpeedButtonSave, &QPushButton::clicked, this, &TFormDostosujKolumny::SpeedButtonSaveClick);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TFormDostosujKolumny::BitBtn2Click);
    connect(rows, &QTreeWidget::itemSelectionChanged, this, &TFormDostosujKolumny::ListViewPolaSelectItem);
    connect(rows, &QTreeWidget::itemDoubleClicked, this, &TFormDostosujKolumny::SpeedButtonEdytujWpisClick);
}

TFormDostosujKolumny::~TFormDostosujKolumny() = default;

void TFormDostosujKolumny::Prepare(int mode, const QString &moduleCode, const QString &setName)
{
    ListChanged = false;
    OtherSetChosen = false;
    Mode = mode;
    RequestedSetName = setName;
    ModuleCode = moduleCode;
    // Set before LoadSetList, which reads from this path.
    FilePath = ColumnsFilePath(moduleCode);
    LoadSetList(setName);
}

QStringList TFormDostosujKolumny::SetNames() const
{
    QStringList names;
    for (int i = 0; i < ui->AdvComboBoxZestawy->count(); ++i)
        names.append(ui->AdvComboBoxZestawy->itemText(i));
    return names;
}

QString TFormDostosujKolumny::CurrentSetName() const
{
    return ui->AdvComboBoxZestawy->currentText();
}

void TFormDostosujKolumny::SetCombo(const QStringList &names, const QString &selected)
{
    QStringList sorted = names;
    SortSetNames(sorted);
    ui->AdvComboBoxZestawy->clear();
    ui->AdvComboBoxZestawy->addItems(sorted);
    const int index = sorted.indexOf(selected);
    // A name that is not in the list, such as that of a set just deleted, selects the first one in
    // sorted order.
    ui->AdvComboBoxZestawy->setCurrentIndex(index >= 0 ? index : 0);
}

void TFormDostosujKolumny::LoadSetList(const QString &setName)
{
    const IniFile file(FilePath);
    QStringList names;
    for (const QString &section : file.ReadSections()) {
        if (!section.isEmpty() && section.compare(kDefaultSection, Qt::CaseInsensitive) != 0)
            names.append(section);
    }
    // the default set is always there, as in the list's set menu
    if (!names.contains(kDefaultSet))
        names.append(kDefaultSet);
    SetCombo(names, setName);
    // Called directly, since setting the index in code does not emit activated.
    AdvComboBoxZestawyChange();
}

void TFormDostosujKolumny::AddRow(const QString &caption, int width, const QString &key, int position)
{
    QTreeWidget *rows = ui->ListViewPola;
    // The tree owns the row once it is added.
    auto *row = new QTreeWidgetItem({caption, QString::number(width), key});
    if (position < 0)
        rows->addTopLevelItem(row);
    else
        rows->insertTopLevelItem(position, row);
}

void TFormDostosujKolumny::SetSaveEnabled(bool enabled)
{
    ui->SpeedButtonSave->setEnabled(enabled);
    // Decides whether MayLeaveShownSet asks. Enabling the button counts as an edit, except where
    // AdvComboBoxZestawyChange clears the mark again.
    RowsEdited = enabled;
}

void TFormDostosujKolumny::AdvComboBoxZestawyChange()
{
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(ModuleCode) : nullptr;
    ui->ListViewPola->clear();
    const IniFile file(FilePath);
    const QString set = CurrentSetName();
    bool captionFilledIn = false;
    for (const QString &key : file.ReadSection(set)) {
        // what the list cannot read it leaves out, and so does this dialog
        int attrId = 0;
        // Entries skipped here are not in the table, so the next WriteSet of this set drops them
        // from the file.
        if (!ParseInteger(key.trimmed(), attrId, 0))
            continue;
        const QString value = file.ReadString(set, key, QStringLiteral("100"));
        // Only the first comma separates: "120,Nominał, rok" gives width 120 and caption "Nominał,
        // rok". An entry without a comma is skipped, which also covers the "100" fallback above.
        const qsizetype comma = value.indexOf(QLatin1Char(','));
        int width = 0;
        if (comma < 0 || !ParseInteger(value.left(comma).trimmed(), width, 0))
            continue;
        QString caption = value.mid(comma + 1);
        // An empty caption takes the attribute's display name; if the module or the attribute is
        // not found, it stays empty.
        if (caption.isEmpty() && module) {
            if (const TOpisAtr *attr = module->FindAttr(attrId)) {
                caption = attr->DisplayName();
                captionFilledIn = true;
            }
        }
        // The key is passed on as read, not as the parsed number, so it is written back in the
        // same form.
        AddRow(caption, width, key);
    }
    // "Zapisz" is for rows that differ from the file, as a caption filled in here does; the
    // user has changed nothing yet
    SetSaveEnabled(captionFilledIn);
    RowsEdited = false;
    // Records which set the rows belong to; SetPicked needs it once the user has moved the combo.
    ShownSet = set;
    ListViewPolaSelectItem();
}

bool TFormDostosujKolumny::SelectInCombo(const QString &name)
{
    const int index = ui->AdvComboBoxZestawy->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    ui->AdvComboBoxZestawy->setCurrentIndex(index);
    return true;
}

bool TFormDostosujKolumny::MayLeaveShownSet()
{
    // Without edits the answer is yes and no question appears. WriteSet takes its target from the
    // combo, so the combo must stand at the set whose rows are shown when this is called.
    return !RowsEdited || Prompt::mayCloseAfterAsking(kRowsChangedQuestion, [this] { return WriteSet(true); });
}

void TFormDostosujKolumny::SetPicked()
{
    const QString picked = CurrentSetName();
    // Picking the shown set again must not reload it, or unsaved edits would be lost.
    if (picked == ShownSet)
        return;
    // the rows shown are still the other set's, and are written there when the user says so
    SelectInCombo(ShownSet);
    // The combo has already been put back, so staying here leaves name and rows matching.
    if (!MayLeaveShownSet())
        return;
    // writing reread the combo from the file, where a new set not yet written is not
    if (!SelectInCombo(picked))
        SetCombo(SetNames() << picked, picked);
    AdvComboBoxZestawyChange();
}

// Replaces the current set's section with the rows of the table, or only removes it when withRows
// is false. Returns false, after a message, when the file could not be read or written; the table
// and the combo are then untouched.
bool TFormDostosujKolumny::WriteSet(bool withRows)
{
    const QString set = CurrentSetName();
    IniFile file(FilePath);
    // Checked before anything is changed, so a file that could not be read is not written over.
    if (file.ReadFailed()) {
        Prompt::error(ColumnsSaveFailureText(ModuleCode));
        return false;
    }
    // Erasing first removes entries whose rows were deleted and lets the new ones follow the
    // table's order, which is the order they are read back in.
    file.EraseSection(set);
    if (withRows) {
        QTreeWidget *rows = ui->ListViewPola;
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = rows->topLevelItem(i);
            QString caption = row->text(ColCaption);
            // An entry is a single line, so a line break in the caption would cut it; "\r\n"
            // becomes two spaces.
            caption.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
            file.WriteString(set, row->text(ColKey), row->text(ColWidth) + QLatin1Char(',') + caption);
        }
    }
    if (!file.UpdateFile()) {
        Prompt::error(ColumnsSaveFailureText(ModuleCode));
        return false;
    }
    // Tested before the reload: once the section is gone the combo may stand at another set, and
    // the test below would miss that the list's own set was deleted.
    if (!withRows && Mode == 1 && gColumnSettings && set == gColumnSettings->GetSetName(ModuleCode))
        ListChanged = true;
    // Reads the rows back from the file, which also clears RowsEdited.
    LoadSetList(set);
    if (Mode == 1 && gColumnSettings && CurrentSetName() == gColumnSettings->GetSetName(ModuleCode))
        ListChanged = true;
    return true;
}

// Returns an empty string for every refusal, whether the user cancelled, typed nothing or chose a
// name that cannot be used, so callers test only for that.
QString TFormDostosujKolumny::AskNewSetName()
{
    QString name;
    if (!FormTekst || !FormTekst->Ask(QStringLiteral("Nowy zestaw"), QStringLiteral("Podaj nazwę dla zestawu atrybutów"), name))
        return QString();
    if (name.isEmpty())
        return QString();
    // sections match ignoring letter case, and "Default" holds the current set's name
    bool taken = name.compare(kDefaultSection, Qt::CaseInsensitive) == 0;
    // With a set "Monety" in the combo, "monety" is refused too. The combo also holds new sets not
    // yet written to the file.
    for (const QString &existing : SetNames())
        taken = taken || existing.compare(name, Qt::CaseInsensitive) == 0;
    if (taken) {
        Prompt::warning(QStringLiteral("Zestaw o takiej nazwie już istnieje!"));
        return QString();
    }
    // a section name is one line and cannot hold brackets
    if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']')) || name.contains(QLatin1Char('\n'))
        || name.contains(QLatin1Char('\r'))) {
        Prompt::warning(QStringLiteral("Nazwa zestawu nie może zawierać znaków [ ] ani końca wiersza."));
        return QString();
    }
    return name;
}

void TFormDostosujKolumny::Button1Click()
{
    const QString name = AskNewSetName();
    // Asked while the combo still stands at the old set, so agreeing to save writes the rows there
    // and not into the new one.
    if (name.isEmpty() || !MayLeaveShownSet())
        return;
    SetCombo(SetNames() << name, name);
    // The file has no section for the new name yet, so the table comes up empty; until WriteSet
    // the set exists only in the combo.
    AdvComboBoxZestawyChange();
}

void TFormDostosujKolumny::ButtonZapiszJakoClick()
{
    const QString name = AskNewSetName();
    if (name.isEmpty())
        return;
    // the rows stay and go into the new set
    SetCombo(SetNames() << name, name);
    WriteSet(true);
}

void TFormDostosujKolumny::Button2Click()
{
    const QString set = CurrentSetName();
    if (set == kDefaultSet) {
        Prompt::warning(QStringLiteral("Nie można usunąć zestawu domyślnego!"));
        return;
    }
    // Without the question dialog nothing is deleted.
    if (FormPytanie && FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć zestaw") + QStringLiteral(" [") + set
                                        + QLatin1Char(']')))
        WriteSet(false);
}

void TFormDostosujKolumny::SpeedButton2Click()
{
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(ModuleCode) : nullptr;
    if (!module || !FormWyborPol)
        return;
    QTreeWidget *rows = ui->ListViewPola;
    // Columns already in the table are not offered again.
    QStringList keys;
    for (int i = 0; i < rows->topLevelItemCount(); ++i)
        keys.append(rows->topLevelItem(i)->text(ColKey));
    FormWyborPol->SetTitle(module->Name + QStringLiteral(" [") + CurrentSetName() + QLatin1Char(']'));
    FormWyborPol->AddField(-100, QString());
    for (int i = 0; i < module->AttrCount(); ++i) {
        const TOpisAtr *attr = module->GetAttr(i);
        if (!keys.contains(QString::number(attr->ID)))
            FormWyborPol->AddField(attr->ID, attr->DisplayName());
    }
    if (FormWyborPol->exec() != QDialog::Accepted)
        return;
    for (const QString &chosen : FormWyborPol->ChosenIds) {
        // A chosen ID that the module has no attribute for adds no row.
        if (const TOpisAtr *attr = module->FindAttr(chosen.toInt()))
            AddRow(attr->DisplayName(), attr->Width, QString::number(attr->ID));
    }
    SetSaveEnabled(true);
    // Rows added at the end can make the selected row movable downwards, although the selection
    // itself has not changed.
    ListViewPolaSelectItem();
}

void TFormDostosujKolumny::MoveRow(int step)
{
    QTreeWidget *rows = ui->ListViewPola;
    QTreeWidgetItem *row = rows->currentItem();
    // The current row can be one that is not selected; the buttons act only on a selected one.
    if (!row || !row->isSelected())
        return;
    const int index = rows->indexOfTopLevelItem(row);
    const int target = index + step;
    if (target < 0 || target >= rows->topLevelItemCount())
        return;
    // Taking the row out does not delete it. The target counts positions after the removal: moving
    // B down in A, B, C leaves A, C, and inserting at 2 gives A, C, B.
    rows->takeTopLevelItem(index);
    rows->insertTopLevelItem(target, row);
    rows->clearSelection();
    rows->setCurrentItem(row);
    row->setSelected(true);
    rows->setFocus();
    SetSaveEnabled(true);
    ListViewPolaSelectItem();
}

void TFormDostosujKolumny::SpeedButtonEdytujWpisClick()
{
    QTreeWidgetItem *row = ui->ListViewPola->currentItem();
    if (!row || !row->isSelected() || !FormFormularzEdycjaPolaRaportu)
        return;
    TFormFormularzEdycjaPolaRaportu *dialog = FormFormularzEdycjaPolaRaportu;
    dialog->ColumnName = row->text(ColCaption);
    dialog->ColumnWidth = row->text(ColWidth).toInt();
    // Called after the name and width are set, so the dialog shows this row's values.
    dialog->LoadField();
    dialog->exec();
    if (dialog->Result != 1)
        return;
    row->setText(ColCaption, dialog->ColumnName);
    // The key column is left alone, so the row still belongs to the same attribute.
    row->setText(ColWidth, QString::number(dialog->ColumnWidth));
    SetSaveEnabled(true);
}

void TFormDostosujKolumny::SpeedButton5Click()
{
    QTreeWidget *rows = ui->ListViewPola;
    QTreeWidgetItem *row = rows->currentItem();
    if (!row || !row->isSelected())
        return;
    const int index = rows->indexOfTopLevelItem(row);
    // Deleting the item also takes it out of the tree, so the count below is already the new one.
    delete row;
    const int count = rows->topLevelItemCount();
    if (count > 0) {
        // Selects the row that moved into the gap, or the last one: after deleting index 3 of four
        // rows, min(3, 2) gives 2. Repeated clicks can thus remove several rows in turn.
        QTreeWidgetItem *next = rows->topLevelItem(std::min(index, count - 1));
        rows->setCurrentItem(next);
        next->setSelected(true);
        rows->setFocus();
    }
    SetSaveEnabled(true);
    ListViewPolaSelectItem();
}

void TFormDostosujKolumny::ListViewPolaSelectItem()
{
    QTreeWidget *rows = ui->ListViewPola;
    const QList<QTreeWidgetItem *> selected = rows->selectedItems();
    // With nothing selected the index is -1, which disables all four buttons. The first row cannot
    // go up and the last cannot go down.
    const int index = selected.isEmpty() ? -1 : rows->indexOfTopLevelItem(selected.first());
    ui->SpeedButtonEdytujWpis->setEnabled(index >= 0);
    ui->SpeedButton5->setEnabled(index >= 0);
    ui->SpeedButtonGora->setEnabled(index > 0);
    ui->SpeedButtonDol->setEnabled(index >= 0 && index < rows->topLevelItemCount() - 1);
}

void TFormDostosujKolumny::reject()
{
    // a set that could not be written keeps the dialog open, its rows as they are
    if (MayLeaveShownSet())
        QDialog::reject();
}

void TFormDostosujKolumny::BitBtn2Click()
{
    // Writes even when nothing was edited; a failed write leaves the dialog open with its rows.
    if (!WriteSet(true))
        return;
    // Read after the write, because WriteSet refills the combo from the file.
    ChosenSetName = CurrentSetName();
    // Compared with the name given to Prepare, so the caller can tell a change of set from a
    // change within the same one.
    OtherSetChosen = ChosenSetName != RequestedSetName;
    accept();
}
