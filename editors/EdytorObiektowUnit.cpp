/*
 * Lets the user edit the module definitions of gCatalogue through a working copy. A click on a
 * module button clones that module into WorkingModule, the controls and attribute rows are filled
 * from the clone, and edits stay in the dialog until ZapiszZmiany writes them to CatalogueModule,
 * the original in the catalogue. Switching, closing, adding, copying and importing first go
 * through AskSaveChanges. Buttons find their module by its catalogue index, so a change to the
 * module list has to be followed by RebuildButtonsFor. The last functions create and destroy this
 * dialog together with three other definition editors.
 */
#include "editors/EdytorObiektowUnit.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/UAtrybutEdycja.h"
#include "editors/UDostosujKolumny.h"
#include "editors/UListaModulow.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"

#include "ui_EdytorObiektowUnit.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

TEdytorObiektowForm *EdytorObiektowForm = nullptr;

namespace {

// The dynamic property of a module button that holds the module's index in gCatalogue. It goes
// stale once a module at or before that place is removed or swapped.
const char *const kTagProperty = "Tag";
constexpr int kMaxCopyNumber = 100;

// The order is that of the header labels set in the constructor. ColWidth to ColComplex is also
// used there as a range, so a column placed between them is sized to its caption.
enum Column { ColMarker, ColName, ColType, ColWidth, ColAlign, ColOnList, ColLookup, ColDictionary, ColComplex };

QString YesNo(bool flag)
{
    return flag ? QStringLiteral("T") : QStringLiteral("-");
}

// Falls back in two ways: without a type list the raw code is shown, and with a list that lacks
// the code the first type's name stands in for it. The text in the row therefore does not prove
// which code the attribute holds.
QString TypeDisplayName(const QString &code)
{
    if (!gAttributeTypes || gAttributeTypes->empty())
        return code;
    for (const TTypeAtribute &type : *gAttributeTypes) {
        if (type.Code == code)
            return type.TypeName;
    }
    return gAttributeTypes->front().TypeName;
}

// The first code + "_" + n (n = 2 .. 100) no module has; "" when all are taken.
int FreeCopyNumber(const QString &code)
{
    // Counting starts at 2 because the original counts as the first. With c_A, c_A_2 and c_A_4
    // present, code c_A finds 2 taken and gives 3, so a gap is filled before higher numbers are
    // used.
    for (int i = 2; i <= kMaxCopyNumber; ++i) {
        if (!gCatalogue->FindModule(code + QLatin1Char('_') + QString::number(i)))
            return i;
    }
    // Means no free number; TworzKopie tests for a negative result before it builds a code from
    // it.
    return -1;
}

} // namespace

TEdytorObiektowForm::TEdytorObiektowForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TEdytorObiektowForm>())
{
    ui->setupUi(this);
    // The exclusive group keeps one module button checked. Its buttonClicked signal comes from
    // clicks and not from setChecked, so code that checks a button itself has to call
    // PokazDaneObiektu too, as RebuildButtonsFor does.
    ModuleGroup = new QButtonGroup(this);
    ModuleGroup->setExclusive(true);
    connect(ModuleGroup, &QButtonGroup::buttonClicked, this, &TEdytorObiektowForm::PokazDaneObiektu);

    QStyle *look = style();
    ui->BitBtnInsert->setIcon(look->standardIcon(QStyle::SP_FileIcon));
    ui->BitBtn4->setIcon(look->standardIcon(QStyle::SP_FileDialogContentsView));
    ui->BitBtnKopia->setIcon(look->standardIcon(QStyle::SP_FileLinkIcon));
    ui->SpeedButtonGora->setIcon(look->standardIcon(QStyle::SP_ArrowUp));
    ui->SpeedButtonDol->setIcon(look->standardIcon(QStyle::SP_ArrowDown));
    ui->BitBtnUsun->setIcon(look->standardIcon(QStyle::SP_TrashIcon));
    for (QToolButton *button : {ui->BitBtnInsert, ui->BitBtn4, ui->BitBtnKopia, ui->BitBtnUsun})
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The arrow buttons are left out of the text style above, so the tooltip is handed to screen
    // readers as the name of each button.
    for (QToolButton *button : {ui->BitBtnInsert, ui->BitBtn4, ui->BitBtnKopia, ui->SpeedButtonGora,
                                ui->SpeedButtonDol, ui->BitBtnUsun}) {
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(button->toolTip());
    }
    const QPixmap info = look->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16);
    ui->Image1->setPixmap(info);
    ui->Image2->setPixmap(info);
    ShowDataPanel(false);
    ui->ScrollBox1->setFocusPolicy(Qt::NoFocus);

    QTreeWidget *table = ui->ListViewAtrybuty;
    table->setHeaderLabels({QString(), QStringLiteral("Nazwa"), QStringLiteral("Typ"), QStringLiteral("Szer."),
                            QStringLiteral("Wyr."), QStringLiteral("Na liście"), QStringLiteral("Lista wyboru"),
                            QStringLiteral("Słownik"), QStringLiteral("Złożony")});
    table->setColumnWidth(ColMarker, 30);
    table->setColumnWidth(ColType, 100);
    // the short columns take what their captions need, the name takes the rest: every column
    // stays in view at the dialog's size
    for (int column = ColWidth; column <= ColComplex; ++column)
        table->resizeColumnToContents(column);
    // A tree view's header stretches its last column by default; with that off, the free space
    // goes to the name column.
    table->header()->setStretchLastSection(false);
    table->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    // the code is given by the program: it looks as read-only as it is
    QPalette fixed = ui->AdvEditKod->palette();
    fixed.setColor(QPalette::Base, fixed.color(QPalette::Window));
    ui->AdvEditKod->setPalette(fixed);
    // The table hands a drop to MoveSelectedRows with the row to insert before, or null for the
    // end.
    ui->ListViewAtrybuty->OnDropRows = [this](QTreeWidgetItem *target) { MoveSelectedRows(target); };
    connect(table, &QTreeWidget::itemSelectionChanged, this, &TEdytorObiektowForm::UpdateButtons);
    // a double click and Enter both activate a row, once
    connect(table, &QTreeWidget::itemActivated, this, [this] { SpeedButtonEdytujAtrClick(); });

    // textEdited fires for typing and not for setText, so FillModuleControls can set the names
    // without marking the module as modified. currentIndexChanged below also fires when code sets
    // the index, hence its Filling test.
    connect(ui->AdvEditNazwa, &QLineEdit::textEdited, this, [this] { SetModified(); });
    connect(ui->AdvEditNazwaSingle, &QLineEdit::textEdited, this, [this] { SetModified(); });
    // The number is the group passed to SetBuiltInGroup and also the place of the box in the
    // combos array of AdvComboBoxPoliczalnoscChange, so both lists must agree. 0 marks the one
    // switch that sets no built-in group.
    const std::pair<QComboBox *, int> switches[] = {{ui->AdvComboBoxPoliczalnosc, 1},
                                                    {ui->AdvComboBoxOcenialnosc, 0},
                                                    {ui->AdvComboBoxWycena, 2},
                                                    {ui->AdvComboBoxNabycie, 3},
                                                    {ui->AdvComboBoxSprzedaz, 4}};
    for (const auto &[combo, group] : switches) {
        // group = group makes a plain copy: C++17 does not let a lambda capture a structured
        // binding by name, and the lambda outlives the loop variable.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, group = group] {
            if (!Filling)
                AdvComboBoxPoliczalnoscChange(group);
        });
    }

    connect(ui->SpeedButtonSaveAtrybuty, &QPushButton::clicked, this, &TEdytorObiektowForm::ZapiszZmiany);
    connect(ui->SpeedButtonDodajAtr, &QPushButton::clicked, this, &TEdytorObiektowForm::SpeedButtonDodajAtrClick);
    connect(ui->SpeedButtonEdytujAtr, &QPushButton::clicked, this, &TEdytorObiektowForm::SpeedButtonEdytujAtrClick);
    connect(ui->SpeedButtonUsunAtr, &QPushButton::clicked, this, &TEdytorObiektowForm::SpeedButtonUsunAtrClick);
    connect(ui->SpeedButtonZamknij, &QPushButton::clicked, this, &TEdytorObiektowForm::reject);
    connect(ui->SpeedButtonHELP, &QPushButton::clicked, this, &TEdytorObiektowForm::SpeedButtonHELPClick);
    connect(ui->Save, &QPushButton::clicked, this, &TEdytorObiektowForm::ZapiszModul);
    connect(ui->Load, &QPushButton::clicked, this, &TEdytorObiektowForm::LoadModul);
    connect(ui->BitBtnInsert, &QToolButton::clicked, this, &TEdytorObiektowForm::BitBtnInsertClick);
    connect(ui->BitBtn4, &QToolButton::clicked, this, &TEdytorObiektowForm::ImportujZbiory);
    connect(ui->BitBtnKopia, &QToolButton::clicked, this, &TEdytorObiektowForm::TworzKopie);
    connect(ui->BitBtnUsun, &QToolButton::clicked, this, &TEdytorObiektowForm::BitBtnUsunClick);
    connect(ui->SpeedButtonGora, &QToolButton::clicked, this, [this] { MoveModule(-1); });
    connect(ui->SpeedButtonDol, &QToolButton::clicked, this, [this] { MoveModule(1); });
}

// Defined here because the unique_ptr to the generated Ui class needs its full type to delete it,
// and the ui_ include above brings that type.
TEdytorObiektowForm::~TEdytorObiektowForm() = default;

// ---------------------------------------------------------------------------------------------
// Activation and closing

void TEdytorObiektowForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs on each show event, but does its work only when NeedsRebuild is set, so a dialog shown
// again without having passed FormClose keeps its unsaved edits. CatalogueChanged starts each
// editing session as false and is raised when a save, import, delete, move or copy alters the
// catalogue.
void TEdytorObiektowForm::FormActivate()
{
    if (!NeedsRebuild)
        return;
    ApplyEditionLimits();
    // The current code only picks the button to start on; if FindModule has no match for it, the
    // first active module is shown.
    RebuildModuleButtons(gCatalogue ? gCatalogue->CurrentModuleCode : QString());
    // with no module to show, the keyboard starts on "new module"
    if (!WorkingModule && ui->BitBtnInsert->isVisible())
        ui->BitBtnInsert->setFocus();
    NeedsRebuild = false;
    CatalogueChanged = false;
}

// Asks before anything is dropped: 0 keeps the dialog open, while 1 and -1 both let it close.
// Dropping the working copy together with raising NeedsRebuild makes the next show start from the
// catalogue again.
bool TEdytorObiektowForm::FormClose()
{
    if (AskSaveChanges() == 0)
        return false;
    WorkingModule.reset();
    CatalogueModule = nullptr;
    Modified = false;
    NeedsRebuild = true;
    return true;
}

void TEdytorObiektowForm::reject()
{
    // Escape, "Zamknij" and the close box all pass the save question
    if (FormClose())
        QDialog::reject();
}

// ---------------------------------------------------------------------------------------------
// Module buttons

QList<QAbstractButton *> TEdytorObiektowForm::ModuleButtons() const
{
    return ModuleGroup->buttons();
}

// Goes by the index stored on the button, so the answer is right only while the buttons match the
// present order of the modules.
KWModulItem *TEdytorObiektowForm::ButtonModule(const QAbstractButton *button) const
{
    if (!button || !gCatalogue)
        return nullptr;
    return gCatalogue->GetModule(button->property(kTagProperty).toInt());
}

// Compares addresses and never reads through module, so it can also be asked about a module that
// has just been deleted; PokazDaneObiektu depends on that. -1 means the catalogue does not hold
// it.
int TEdytorObiektowForm::CatalogueIndexOf(const KWModulItem *module) const
{
    if (!gCatalogue || !module)
        return -1;
    for (int i = 0; i < gCatalogue->ModuleCount(); ++i) {
        if (gCatalogue->GetModule(i) == module)
            return i;
    }
    return -1;
}

void TEdytorObiektowForm::ShowDataPanel(bool show)
{
    ui->PanelDaneModulu->setVisible(show);
    ui->PanelTloCaption->setVisible(!show);
}

void TEdytorObiektowForm::RebuildModuleButtons(const QString &code)
{
    RebuildButtonsFor(gCatalogue ? gCatalogue->FindModule(code) : nullptr);
}

// Replaces all module buttons and shows module, or the first active one when module is null or
// inactive. Call it with Modified false: it ends in PokazDaneObiektu, which would otherwise put
// the save question in the middle of the rebuild.
void TEdytorObiektowForm::RebuildButtonsFor(const KWModulItem *module)
{
    auto *layout = ui->moduleButtonsLayout;
    // a button may be the one whose click runs this: it goes once its click is over
    for (QAbstractButton *button : ModuleGroup->buttons()) {
        // buttons() returned a list of its own, so taking buttons out of the group does not
        // disturb the loop.
        ModuleGroup->removeButton(button);
        layout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    // The old button is about to be deleted, so this pointer must not outlive it; PokazDaneObiektu
    // sets the new one.
    CurrentButton = nullptr;
    QAbstractButton *toPress = nullptr;
    QAbstractButton *first = nullptr;
    for (int i = 0; gCatalogue && i < gCatalogue->ModuleCount(); ++i) {
        KWModulItem *candidate = gCatalogue->GetModule(i);
        if (!candidate->Active)
            continue;
        auto *button = new QPushButton(candidate->Name, ui->ScrollBox1Contents);
        button->setCheckable(true);
        button->setAutoDefault(false);
        // This is the catalogue index and not the place among the buttons: if module 1 of the
        // modules 0, 1 and 2 is inactive, the two buttons carry 0 and 2.
        button->setProperty(kTagProperty, i);
        button->setObjectName(QStringLiteral("ModuleButton%1").arg(i));
        ModuleGroup->addButton(button);
        // the buttons stand above the closing spacer
        layout->insertWidget(layout->count() - 1, button);
        if (!first)
            first = button;
        if (candidate == module && !toPress)
            toPress = button;
    }
    if (!toPress)
        toPress = first;
    if (toPress) {
        toPress->setChecked(true);
        PokazDaneObiektu(toPress);
    } else {
        ShowDataPanel(false);
        WorkingModule.reset();
        CatalogueModule = nullptr;
        Modified = false;
        UpdateButtons();
    }
    ui->BitBtnUsun->setEnabled(first != nullptr);
    ui->BitBtnKopia->setEnabled(first != nullptr);
}

// In the single-module edition, new and import are hidden, and delete and copy stay only while the
// catalogue has at least two modules. The result depends on the module count, which is why a
// deletion calls this again.
void TEdytorObiektowForm::ApplyEditionLimits()
{
    if (gSingleModuleEdition) {
        ui->BitBtnInsert->setVisible(false);
        ui->BitBtn4->setVisible(false);
        const bool several = gCatalogue && gCatalogue->ModuleCount() > 1;
        ui->BitBtnUsun->setVisible(several);
        ui->BitBtnKopia->setVisible(several);
    } else {
        for (QToolButton *button : {ui->BitBtnInsert, ui->BitBtn4, ui->BitBtnUsun, ui->BitBtnKopia})
            button->setVisible(true);
    }
    // isHidden reads the button's own flag; isVisible would also be false whenever the dialog or a
    // panel around the button is not shown.
    const bool bar = !ui->BitBtnUsun->isHidden();
    ui->PanelEdycjaZbiorami->setVisible(bar);
    ui->PanelLabelZbiory->setVisible(bar);
}

// Returns 1 when the caller may go on, 0 when it must stay on the module, and -1 when a new module
// that was never saved has been thrown away. After -1, WorkingModule and CatalogueModule are null,
// and the indexes on the old buttons no longer fit the catalogue.
int TEdytorObiektowForm::AskSaveChanges()
{
    if (!Modified)
        return 1;
    const bool isNew = WorkingModule && WorkingModule->IsNew;
    const Prompt::Button answer = Prompt::yesNoCancel(
        isNew ? QStringLiteral("Wstawiono nowy zbiór.\n\nCzy zapisać ten zbiór do bazy danych?")
              : QStringLiteral("Zmieniono definicję zbioru.\n\nCzy zapisać zmiany?"));
    if (answer == Prompt::Yes) {
        ZapiszZmiany();
        // ZapiszZmiany refuses an empty name and leaves Modified set; that is how a save that did
        // not happen becomes 0.
        return Modified ? 0 : 1;
    }
    if (answer == Prompt::No) {
        Modified = false;
        if (isNew) {
            // exactly the module the working copy stands for, whatever its code
            const int index = CatalogueIndexOf(CatalogueModule);
            WorkingModule.reset();
            CatalogueModule = nullptr;
            if (index >= 0)
                gCatalogue->DeleteModule(index, true);
            return -1;
        }
        // Only the flag is cleared: the rejected edits stay in the working copy until the module
        // is cloned anew or the copy is dropped.
        return 1;
    }
    return 0;
}

void TEdytorObiektowForm::UpdateButtons()
{
    const QList<QTreeWidgetItem *> selected = ui->ListViewAtrybuty->selectedItems();
    // One attribute that is not Common is enough to enable delete, because SpeedButtonUsunAtrClick
    // leaves the Common ones out itself. Editing needs exactly one selected row.
    const bool anyDeletable = std::any_of(selected.begin(), selected.end(), [](const QTreeWidgetItem *row) {
        const TOpisAtr *attr = RowAttribute(row);
        return attr && !attr->Common;
    });
    ui->SpeedButtonUsunAtr->setEnabled(anyDeletable);
    ui->SpeedButtonDodajAtr->setEnabled(CurrentButton != nullptr && WorkingModule != nullptr);
    ui->SpeedButtonEdytujAtr->setEnabled(selected.size() == 1);
    ui->SpeedButtonSaveAtrybuty->setEnabled(Modified);
    UpdateMoveButtons();
}

// Moving is blocked while there are unsaved edits, because MoveModule rebuilds the buttons and
// that would bring up the save question. A module also cannot move up past the kAllModulesCode
// entry.
void TEdytorObiektowForm::UpdateMoveButtons()
{
    const bool several = ModuleGroup->buttons().size() > 1;
    bool up = several;
    bool down = several;
    const int index = CurrentButton ? CurrentButton->property(kTagProperty).toInt() : -1;
    if (up) {
        const KWModulItem *before = gCatalogue ? gCatalogue->GetModule(index - 1) : nullptr;
        up = !Modified && CurrentButton && before && before->Code != kAllModulesCode;
    }
    if (down)
        down = !Modified && CurrentButton && gCatalogue && gCatalogue->GetModule(index + 1);
    ui->SpeedButtonGora->setEnabled(up);
    ui->SpeedButtonDol->setEnabled(down);
}

// ---------------------------------------------------------------------------------------------
// Showing a module

void TEdytorObiektowForm::PokazDaneObiektu(QAbstractButton *button)
{
    // Looked up before the save question, since discarding a new module can shift the indexes that
    // the buttons carry.
    KWModulItem *clicked = ButtonModule(button);
    const int answer = AskSaveChanges();
    if (answer == -1) {
        // the discarded module's button goes; the clicked module is shown
        RebuildButtonsFor(CatalogueIndexOf(clicked) >= 0 ? clicked : nullptr);
        return;
    }
    if (answer == 0) {
        // The click has already checked the other button in the exclusive group, so the check is
        // put back on the module that stays shown.
        if (CurrentButton)
            CurrentButton->setChecked(true);
        return;
    }
    if (!clicked)
        return;
    CurrentButton = button;
    CatalogueModule = clicked;
    // Edits go to the clone, so they can be dropped without touching the catalogue. A click on the
    // module already shown comes here too and reloads it. FillModuleControls has to follow, since
    // the rows hold addresses of the previous copy's attributes.
    WorkingModule = clicked->Clone();
    ShowDataPanel(true);
    ui->PanelTytulObiektu->setText(WorkingModule->Name);
    FillModuleControls();
    // a module made by "Nowy" starts modified
    Modified = WorkingModule->IsNew != 0;
    UpdateButtons();
}

// Serves new rows as well as rows refilled after an edit or a deletion, hence the clearing first,
// which also removes the plus sign left by a drag. The row keeps the address of attr, so it is
// usable only while WorkingModule holds that definition.
void TEdytorObiektowForm::FillAttributeRow(QTreeWidgetItem *row, const TOpisAtr *attr) const
{
    for (int column = 0; column < ui->ListViewAtrybuty->columnCount(); ++column) {
        row->setText(column, QString());
        row->setIcon(column, QIcon());
    }
    if (attr->Common)
        row->setIcon(ColMarker, style()->standardIcon(QStyle::SP_DialogApplyButton));
    row->setText(ColName, attr->DisplayName());
    row->setText(ColType, TypeDisplayName(attr->Type));
    row->setText(ColWidth, QString::number(attr->Width));
    row->setText(ColAlign, attr->Align);
    row->setText(ColOnList, YesNo(attr->OnList));
    row->setText(ColLookup, YesNo(attr->Lookup));
    row->setText(ColDictionary, YesNo(attr->Dictionary));
    row->setText(ColComplex, YesNo(attr->IsComplex()));
    row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(attr)));
}

// Turns the number stored by FillAttributeRow back into an address; a row without that data gives
// 0 and so null.
TOpisAtr *TEdytorObiektowForm::RowAttribute(const QTreeWidgetItem *row)
{
    return row ? reinterpret_cast<TOpisAtr *>(row->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

// Overwrites the controls from WorkingModule, so typed values that matter must be stored there
// beforehand. Filling is up meanwhile because setting a combo index fires its handler, which would
// call back into this method before the remaining controls are set.
void TEdytorObiektowForm::FillModuleControls()
{
    Filling = true;
    QTreeWidget *table = ui->ListViewAtrybuty;
    table->clear();
    for (int i = 0; i < WorkingModule->AttrCount(); ++i)
        FillAttributeRow(new QTreeWidgetItem(table), WorkingModule->GetAttr(i));
    ui->AdvEditNazwa->setText(WorkingModule->Name);
    ui->AdvEditNazwaSingle->setText(WorkingModule->NameSingle);
    ui->AdvEditKod->setText(WorkingModule->Code);
    ui->AdvComboBoxPoliczalnosc->setCurrentIndex(WorkingModule->Countable);
    ui->AdvComboBoxOcenialnosc->setCurrentIndex(WorkingModule->Markable);
    ui->AdvComboBoxWycena->setCurrentIndex(WorkingModule->Value);
    ui->AdvComboBoxNabycie->setCurrentIndex(WorkingModule->Buy);
    ui->AdvComboBoxSprzedaz->setCurrentIndex(WorkingModule->Sell);
    Filling = false;
    if (ui->AdvEditNazwa->isVisible() && ui->AdvEditNazwa->isEnabled())
        ui->AdvEditNazwa->setFocus();
}

void TEdytorObiektowForm::SetModified()
{
    Modified = true;
    UpdateButtons();
}

// Applies a switch the user has changed. For groups 1 to 4 SetBuiltInGroup gets true for an index
// above 0 and false for index 0; group 0 only has its value stored. The refill then shows the
// attributes as they stand.
void TEdytorObiektowForm::AdvComboBoxPoliczalnoscChange(int group)
{
    if (!WorkingModule)
        return;
    const QComboBox *combos[] = {ui->AdvComboBoxOcenialnosc, ui->AdvComboBoxPoliczalnosc, ui->AdvComboBoxWycena,
                                 ui->AdvComboBoxNabycie, ui->AdvComboBoxSprzedaz};
    if (group >= 1 && group <= 4)
        WorkingModule->SetBuiltInGroup(combos[group]->currentIndex() > 0, group);
    // The controls are read back before the refill; otherwise a name typed but not yet saved would
    // be replaced by the older one in the working copy.
    WorkingModule->Name = ui->AdvEditNazwa->text();
    WorkingModule->NameSingle = ui->AdvEditNazwaSingle->text();
    WorkingModule->Countable = ui->AdvComboBoxPoliczalnosc->currentIndex();
    WorkingModule->Markable = ui->AdvComboBoxOcenialnosc->currentIndex();
    WorkingModule->Value = ui->AdvComboBoxWycena->currentIndex();
    WorkingModule->Buy = ui->AdvComboBoxNabycie->currentIndex();
    WorkingModule->Sell = ui->AdvComboBoxSprzedaz->currentIndex();
    FillModuleControls();
    SetModified();
}

// ---------------------------------------------------------------------------------------------
// Saving

QString TEdytorObiektowForm::MakeModuleCode(const QString &name)
{
    // If SanitizeFileName gives Coins, the code is c_Coins; with c_Coins and c_Coins_2 in use, the
    // loop gives c_Coins_3. Unlike FreeCopyNumber, this search has no upper limit.
    const QString base = QStringLiteral("c_") + SanitizeFileName(name);
    if (!gCatalogue || !gCatalogue->FindModule(base))
        return base;
    for (int n = 2;; ++n) {
        const QString code = base + QLatin1Char('_') + QString::number(n);
        if (!gCatalogue->FindModule(code))
            return code;
    }
}

// Puts the working attributes in the order of the table. The unique_ptrs are moved and not the
// definitions, so the addresses in the rows stay valid. Attributes A, B, C, D with rows C, A, B
// become C, A, B, D.
void TEdytorObiektowForm::ReorderWorkingCopyByRows()
{
    QTreeWidget *table = ui->ListViewAtrybuty;
    std::vector<std::unique_ptr<TOpisAtr>> ordered;
    auto &attributes = WorkingModule->Attributes;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        const TOpisAtr *attr = RowAttribute(table->topLevelItem(i));
        auto found = std::find_if(attributes.begin(), attributes.end(),
                                  [attr](const std::unique_ptr<TOpisAtr> &def) { return def.get() == attr; });
        if (found != attributes.end())
            ordered.push_back(std::move(*found));
    }
    // anything no row shows keeps its place after them
    for (auto &def : attributes) {
        // Entries taken by the first loop are null now, so this test picks up just the ones left
        // over.
        if (def)
            ordered.push_back(std::move(def));
    }
    attributes = std::move(ordered);
}

// Works in two steps: the controls go into the working copy, then the working copy goes into
// CatalogueModule. Both names are checked before anything changes, and an early return leaves
// Modified as it was. The attributes are stored in row order, which is how a drag in the table
// reaches the catalogue.
void TEdytorObiektowForm::ZapiszZmiany()
{
    if (!WorkingModule || !CatalogueModule)
        return;
    if (ui->AdvEditNazwa->text().isEmpty()) {
        Prompt::warning(QStringLiteral("Wypełnij pole [Nazwa zbioru]!"));
        ui->AdvEditNazwa->setFocus();
        return;
    }
    if (ui->AdvEditNazwaSingle->text().isEmpty()) {
        Prompt::warning(QStringLiteral("Wypełnij pole [Nazwa zbioru (liczba pojedyncza)]!"));
        ui->AdvEditNazwaSingle->setFocus();
        return;
    }
    KWModulItem &work = *WorkingModule;
    work.Name = ui->AdvEditNazwa->text();
    work.NameSingle = ui->AdvEditNazwaSingle->text();
    work.Countable = ui->AdvComboBoxPoliczalnosc->currentIndex();
    work.Markable = ui->AdvComboBoxOcenialnosc->currentIndex();
    work.Value = ui->AdvComboBoxWycena->currentIndex();
    work.Buy = ui->AdvComboBoxNabycie->currentIndex();
    work.Sell = ui->AdvComboBoxSprzedaz->currentIndex();
    Modified = false;
    // A code is given once, at the first save of a new module. IsNew is cleared just below, so a
    // later rename keeps the code.
    if (work.IsNew && ui->AdvEditKod->text().isEmpty()) {
        work.Code = MakeModuleCode(work.Name);
        ui->AdvEditKod->setText(work.Code);
    }
    work.IsNew = 0;
    work.PurgeDeletedAttributes();
    CatalogueChanged = true;
    if (CurrentButton)
        CurrentButton->setText(work.Name);
    ui->PanelTytulObiektu->setText(work.Name);
    UpdateButtons();

    // The stored module is filled field by field and not replaced, so pointers to it stay good.
    // Fields not listed here, such as Active, ObjectCount and TreeNode, keep their catalogue
    // values.
    KWModulItem &stored = *CatalogueModule;
    stored.Name = work.Name;
    stored.Code = work.Code;
    stored.NameSingle = work.NameSingle;
    stored.LastAttrId = work.LastAttrId;
    stored.Countable = work.Countable;
    stored.Markable = work.Markable;
    stored.Value = work.Value;
    stored.Buy = work.Buy;
    stored.Sell = work.Sell;
    stored.IsNew = 0;
    stored.ClearAttrs();
    QTreeWidget *table = ui->ListViewAtrybuty;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        if (const TOpisAtr *attr = RowAttribute(table->topLevelItem(i))) {
            // The catalogue and the working copy each own their definitions, so each row's
            // attribute is copied. EditorControl is emptied so that no link to a control is
            // carried into the catalogue.
            auto def = std::make_unique<TOpisAtr>();
            def->Assign(*attr);
            def->EditorControl = nullptr;
            stored.Attributes.push_back(std::move(def));
        }
    }
    // the working copy keeps standing for what was stored, so a later switch change keeps the order
    ReorderWorkingCopyByRows();
}

// ---------------------------------------------------------------------------------------------
// Attributes

bool TEdytorObiektowForm::EditInAttributeDialog(const TOpisAtr &attr)
{
    // Callers must have checked FormAtrybutEdycja and WorkingModule for null. The attribute passed
    // in is only read; when Saved is true, the callers take the result from the dialog's WorkAttr.
    FormAtrybutEdycja->Prepare(attr, WorkingModule.get());
    QStringList groups;
    WorkingModule->GetGroupNames(groups);
    FormAtrybutEdycja->GroupCombo()->clear();
    FormAtrybutEdycja->GroupCombo()->addItems(groups);
    FormAtrybutEdycja->exec();
    return FormAtrybutEdycja->Saved;
}

void TEdytorObiektowForm::SpeedButtonDodajAtrClick()
{
    if (!WorkingModule || !FormAtrybutEdycja)
        return;
    if (!EditInAttributeDialog(TOpisAtr()))
        return;

    QTreeWidget *table = ui->ListViewAtrybuty;
    const QList<QTreeWidgetItem *> selected = table->selectedItems();
    QTreeWidgetItem *firstSelected = nullptr;
    // The rows are walked from the top because selectedItems promises no row order. With rows 1
    // and 3 of five selected the new row goes to position 2; with none selected it goes to 5, the
    // end.
    for (int i = 0; i < table->topLevelItemCount() && !firstSelected; ++i) {
        if (table->topLevelItem(i)->isSelected())
            firstSelected = table->topLevelItem(i);
    }
    const int position = firstSelected ? table->indexOfTopLevelItem(firstSelected) + 1 : table->topLevelItemCount();
    auto def = std::make_unique<TOpisAtr>();
    def->Assign(*FormAtrybutEdycja->WorkAttr);
    // an id a hand-edited file already gave out is skipped
    do {
        def->ID = WorkingModule->NextAttrId();
    } while (WorkingModule->FindAttr(def->ID));
    TOpisAtr *added = def.get();
    WorkingModule->Attributes.push_back(std::move(def));
    auto *row = new QTreeWidgetItem();
    table->insertTopLevelItem(position, row);
    FillAttributeRow(row, added);
    table->clearSelection();
    row->setSelected(true);
    table->setCurrentItem(row);
    table->scrollToItem(row);
    table->setFocus();
    SetModified();
    // The definition was appended last while its row may stand higher; without this step the next
    // refill from the working copy would move the row to the bottom.
    ReorderWorkingCopyByRows();
}

void TEdytorObiektowForm::SpeedButtonEdytujAtrClick()
{
    const QList<QTreeWidgetItem *> selected = ui->ListViewAtrybuty->selectedItems();
    if (selected.size() != 1 || !WorkingModule || !FormAtrybutEdycja)
        return;
    TOpisAtr *attr = RowAttribute(selected.first());
    if (!attr)
        return;
    if (!EditInAttributeDialog(*attr))
        return;
    // References to an attribute inside the module go by its id, so the id is kept across Assign,
    // whatever id the dialog's copy holds.
    const int id = attr->ID;
    attr->Assign(*FormAtrybutEdycja->WorkAttr);
    attr->ID = id;
    FillAttributeRow(selected.first(), attr);
    SetModified();
}

void TEdytorObiektowForm::SpeedButtonUsunAtrClick()
{
    QTreeWidget *table = ui->ListViewAtrybuty;
    if (!WorkingModule || table->selectedItems().isEmpty())
        return;
    QList<QTreeWidgetItem *> rows;
    QString list;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = table->topLevelItem(i);
        const TOpisAtr *attr = RowAttribute(row);
        // Common attributes are left out even when selected; if nothing else is selected, no
        // question is asked.
        if (row->isSelected() && attr && !attr->Common) {
            rows.append(row);
            list += QStringLiteral(", ") + attr->DisplayName();
        }
    }
    if (rows.isEmpty())
        return;
    list.remove(0, 1);
    if (Prompt::yesNoCancel(QStringLiteral("Czy chcesz usunąć atrybuty: ") + list + QLatin1Char('?')) != Prompt::Yes)
        return;
    QTreeWidgetItem *remembered = nullptr;
    for (QTreeWidgetItem *row : rows) {
        const int index = table->indexOfTopLevelItem(row);
        // Picks the row to select afterwards: the next one, or the previous when none follows.
        // Deleting B and C from A, B, C first remembers C, then finds nothing below C and
        // remembers A.
        remembered = table->topLevelItem(index + 1) ? table->topLevelItem(index + 1) : table->topLevelItem(index - 1);
        TOpisAtr *attr = RowAttribute(row);
        attr->Deleted = 1;
        WorkingModule->ClearAttributeReferences(attr->ID);
        // The row goes while its definition still exists. PurgeDeletedAttributes runs only after
        // the loop, so no row is left for a definition it removes.
        delete row;
    }
    // a remembered row may have been deleted after it was remembered
    if (table->indexOfTopLevelItem(remembered) < 0)
        remembered = table->topLevelItem(table->topLevelItemCount() - 1);
    WorkingModule->PurgeDeletedAttributes();
    // the composites that lost a component show it
    for (int i = 0; i < table->topLevelItemCount(); ++i)
        FillAttributeRow(table->topLevelItem(i), RowAttribute(table->topLevelItem(i)));
    Modified = true;
    // Null when the table is now empty: the count is 0 and topLevelItem(-1) finds nothing.
    if (remembered) {
        table->scrollToItem(remembered);
        table->clearSelection();
        remembered->setSelected(true);
        table->setCurrentItem(remembered);
        table->setFocus();
    }
    UpdateButtons();
}

void TEdytorObiektowForm::MoveSelectedRows(QTreeWidgetItem *target)
{
    QTreeWidget *table = ui->ListViewAtrybuty;
    // A selected row is itself about to be moved and deleted, so it cannot serve as the fixed
    // place to insert before; such a drop changes nothing.
    if (target && target->isSelected())
        return;
    QList<QTreeWidgetItem *> moving;
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        if (table->topLevelItem(i)->isSelected())
            moving.append(table->topLevelItem(i));
    }
    if (moving.isEmpty())
        return;
    for (QTreeWidgetItem *row : moving) {
        // The clone carries the attribute address along with the texts. The target's index is read
        // anew for each row, so the moved rows keep their order: A and C dropped before D in A, B,
        // C, D give B, A, C, D.
        QTreeWidgetItem *copy = row->clone();
        copy->setText(ColMarker, QStringLiteral("+"));
        const int position = target ? table->indexOfTopLevelItem(target) : table->topLevelItemCount();
        table->insertTopLevelItem(position, copy);
        delete row;
    }
    SetModified();
}

// ---------------------------------------------------------------------------------------------
// Modules

void TEdytorObiektowForm::BitBtnInsertClick()
{
    if (!gCatalogue)
        return;
    // Only one unsaved new module is allowed at a time. Because of this test, AskSaveChanges below
    // cannot discard a new module and return -1.
    if (WorkingModule && WorkingModule->IsNew) {
        Prompt::information(QStringLiteral("Nowy zbiór został już dodany.\n\nWprowadź zmiany i zapisz"));
        ui->AdvEditNazwa->setFocus();
        return;
    }
    if (AskSaveChanges() != 1)
        return;
    auto module = std::make_unique<KWModulItem>();
    module->Countable = 2;
    module->Markable = 1;
    module->Value = 1;
    module->Buy = 1;
    module->Sell = 1;
    // The module enters the catalogue before it is saved. IsNew makes PokazDaneObiektu treat it as
    // modified from the start, lets a No to the save question remove it again, and leaves its code
    // to ZapiszZmiany.
    module->IsNew = 1;
    module->CreateDefaultAttributes(true);
    KWModulItem *added = gCatalogue->AddModule(std::move(module));
    RebuildButtonsFor(added);
}

void TEdytorObiektowForm::ImportujZbiory()
{
    if (!gCatalogue || !FormListaModulow)
        return;
    const int answer = AskSaveChanges();
    if (answer == 0)
        return;
    if (answer == -1) {
        // The discarded module's button has to go now, since the user may still cancel the list
        // that opens next.
        RebuildButtonsFor(nullptr);
    } else if (CurrentButton) {
        // a fresh working copy of the module shown
        PokazDaneObiektu(CurrentButton);
    }
    if (FormListaModulow->exec() != QDialog::Accepted)
        return;
    int added = 0;
    QString lastCode;
    const QStringList chosen = FormListaModulow->ChosenFiles;
    for (const QString &path : chosen) {
        QString code;
        QString name;
        // Without DM the result is -3, which ends in the general error message. 1 is a module
        // added, -1 one already present and 5 too many of its kind; other values from 0 up pass
        // without a message.
        const int result = DM ? DM->LoadTemplate(path, code, name, true) : -3;
        if (result == -1) {
            Prompt::information(QStringLiteral("Wybrany zbiór jest już w bazie danych: „") + name + QStringLiteral("”"));
        } else if (result == 5) {
            Prompt::warning(QStringLiteral("Zbyt wiele zbiorów typu [") + name
                            + QStringLiteral("] jest już w bazie danych"));
        } else if (result < -1) {
            Prompt::error(QStringLiteral("Wystąpł błąd podczas wczytywania danych z pliku: ") + path);
        } else if (result == 1) {
            const KWModulItem *module = gCatalogue->FindModule(code);
            Prompt::information(QStringLiteral("Dodano do bazy danych zbiór „") + (module ? module->Name : name)
                                + QStringLiteral("”"));
            ++added;
            lastCode = code;
            CatalogueChanged = true;
        }
    }
    // One rebuild after the loop serves all the imports and shows the module added last. With
    // nothing added the present buttons still fit.
    if (added > 0)
        RebuildModuleButtons(lastCode);
}

void TEdytorObiektowForm::BitBtnUsunClick()
{
    if (!WorkingModule || !gCatalogue)
        return;
    if (Prompt::yesNoCancel(QStringLiteral("Jeżeli usuniesz ten zbiór to wszystkie wpisy do tego zbioru zostaną "
                                           "usunięte!\n\nCzy chcesz usunąć ten zbiór?"))
        != Prompt::Yes)
        return;
    // The index is looked up through CatalogueModule, so this comes before the pointer is cleared.
    const int index = CatalogueIndexOf(CatalogueModule);
    WorkingModule.reset();
    CatalogueModule = nullptr;
    if (index >= 0)
        gCatalogue->DeleteModule(index, true);
    // Cleared before the rebuild, because PokazDaneObiektu would otherwise ask to save a module
    // that is gone.
    Modified = false;
    RebuildButtonsFor(nullptr);
    CatalogueChanged = true;
    ApplyEditionLimits();
}

// step is -1 for up and 1 for down. A null neighbour means there is nothing to swap with, and the
// kAllModulesCode entry keeps its place. The rebuild is given the module and not an index, so it
// finds the module at its new position.
void TEdytorObiektowForm::MoveModule(int step)
{
    if (!CurrentButton || !WorkingModule || !gCatalogue)
        return;
    const int index = CatalogueIndexOf(CatalogueModule);
    const int other = index + step;
    const KWModulItem *neighbour = gCatalogue->GetModule(other);
    if (index < 0 || !neighbour || neighbour->Code == kAllModulesCode)
        return;
    std::swap(gCatalogue->Modules[size_t(index)], gCatalogue->Modules[size_t(other)]);
    RebuildButtonsFor(CatalogueModule);
    CatalogueChanged = true;
    ApplyEditionLimits();
}

void TEdytorObiektowForm::TworzKopie()
{
    if (!gCatalogue || AskSaveChanges() != 1 || !WorkingModule || !CatalogueModule)
        return;
    const QString name = WorkingModule->Name;
    if (Prompt::yesNoCancel(QStringLiteral("Czy chcesz wstawić kopię wybranego zbioru [") + name
                            + QStringLiteral("]?"))
        != Prompt::Yes)
        return;
    // The number is added to the code of the module being copied, even if that is a copy itself:
    // c_A_2 gives c_A_2_2 when that code is free.
    const int number = FreeCopyNumber(CatalogueModule->Code);
    if (number < 0) {
        Prompt::warning(QStringLiteral("Zbyt wiele zbiorów typu [") + name + QStringLiteral("] jest już w bazie danych"));
        return;
    }
    // the definition only: the copy has no objects and no tree node of its own yet
    std::unique_ptr<KWModulItem> copy = CatalogueModule->Clone();
    copy->Code = CatalogueModule->Code + QLatin1Char('_') + QString::number(number);
    copy->Name = CatalogueModule->Name + QLatin1Char(' ') + QString::number(number);
    copy->TreeNode = nullptr;
    copy->ObjectCount = 0;
    // The copy already has its code, so it does not count as new: a later No to the save question
    // drops edits but not the module. Active is set because RebuildButtonsFor makes no button for
    // an inactive module.
    copy->IsNew = 0;
    copy->Active = 1;
    KWModulItem *added = gCatalogue->AddModule(std::move(copy));
    CatalogueChanged = true;
    RebuildButtonsFor(added);
}

void TEdytorObiektowForm::SpeedButtonHELPClick()
{
    // The two parts are joined without a separator, so gProductSiteUrl has to end with its own
    // slash.
    Shell::openOrTell(gProductSiteUrl + QStringLiteral("help_editor.pdf"));
}

void TEdytorObiektowForm::ZapiszModul()
{
    // SaveTemplate is given the folder and the module's code, not the working copy itself.
    if (WorkingModule && DM)
        DM->SaveTemplate(gTemplateFolder, WorkingModule->Code);
}

// ---------------------------------------------------------------------------------------------

namespace {
// Owns the four dialogs, while the global Form pointers only refer to them. C++ destroys the
// members from the last to the first.
struct TDefinitionEditors {
    std::unique_ptr<TFormAtrybutEdycja> AtrybutEdycja;
    std::unique_ptr<TFormListaModulow> ListaModulow;
    std::unique_ptr<TEdytorObiektowForm> EdytorObiektow;
    std::unique_ptr<TFormDostosujKolumny> DostosujKolumny;
};
std::unique_ptr<TDefinitionEditors> gDefinitionEditors;
} // namespace

// A second call does nothing while the dialogs exist. TEdytorObiektowForm takes owner as its Qt
// parent, and a parent deletes its children, so DestroyDefinitionEditors has to run before owner
// is destroyed; otherwise the unique_ptr would delete the dialog a second time.
void CreateDefinitionEditors(QWidget *owner)
{
    if (gDefinitionEditors)
        return;
    gDefinitionEditors = std::make_unique<TDefinitionEditors>();
    gDefinitionEditors->AtrybutEdycja = std::make_unique<TFormAtrybutEdycja>(owner);
    FormAtrybutEdycja = gDefinitionEditors->AtrybutEdycja.get();
    gDefinitionEditors->ListaModulow = std::make_unique<TFormListaModulow>(owner);
    FormListaModulow = gDefinitionEditors->ListaModulow.get();
    gDefinitionEditors->EdytorObiektow = std::make_unique<TEdytorObiektowForm>(owner);
    EdytorObiektowForm = gDefinitionEditors->EdytorObiektow.get();
    gDefinitionEditors->DostosujKolumny = std::make_unique<TFormDostosujKolumny>(owner);
    FormDostosujKolumny = gDefinitionEditors->DostosujKolumny.get();
}

void DestroyDefinitionEditors()
{
    if (!gDefinitionEditors)
        return;
    // The global pointers are cleared before the dialogs are destroyed, so code run by their
    // destructors finds null and not a dying dialog. After this, CreateDefinitionEditors can build
    // a new set.
    FormDostosujKolumny = nullptr;
    EdytorObiektowForm = nullptr;
    FormListaModulow = nullptr;
    FormAtrybutEdycja = nullptr;
    gDefinitionEditors.reset();
}
