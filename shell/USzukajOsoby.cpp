/*
 * Turns the dialog's module, condition rows and choices into a KWFiltr and back. A saved filter
 * reaches the controls through AdvComboBoxListaFiltrowChange and ShowFilter; ReadFilter takes the
 * way back, for the main window's list or for gFilters. Changing the module refills the attribute
 * combos and empties the criteria, so the module has to be set before the rows. Updating and
 * ShowingFilter keep the dialog's own changes from starting these handlers again or undoing a
 * filter half shown.
 */
#include "shell/USzukajOsoby.h"

#include "ui_USzukajOsoby.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "platform/Prompt.h"
#include "shell/USlownikDrzew.h"
#include "widgets/FillAttributeCombo.h"

#include <QLineEdit>
#include <QSignalBlocker>

TFormSzukajOsoby *FormSzukajOsoby = nullptr;

namespace {
// Operators from this one on need no value.
constexpr int kFirstOperWithoutValue = FilterOper::Empty;
// Limits for the numbers of a saved filter: ReadFilter stores combo indexes, so a valid operator
// is 0 to 8 and a valid choice 0 to 2. They have to follow the combos when entries are added.
constexpr int kOperCount = 9;
constexpr int kChoiceCount = 3;
} // namespace

TFormSzukajOsoby::TFormSzukajOsoby(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormSzukajOsoby>())
{
    ui->setupUi(this);
    // a window of the main window's: above it, without keeping it from the keyboard
    setWindowFlag(Qt::Tool);
    setModal(false);
    // Hidden but still in use: ShowFilter sets this combo and ReadFilter stores it, so a saved
    // filter keeps its value through the dialog.
    ui->LabelTransakcje->setVisible(false);
    ui->ComboBoxTransakcje->setVisible(false);
    // The order is that of FilterConditions: ShowFilter and ReadFilter walk both with the same
    // index, so row 1 here must be condition 1 there.
    Rows = {{{ui->ComboBoxPole1, ui->ComboBoxWar1, ui->EditWar1},
             {ui->ComboBoxPole2, ui->ComboBoxWar2, ui->EditWar2},
             {ui->ComboBoxPole3, ui->ComboBoxWar3, ui->EditWar3},
             {ui->ComboBoxPole4, ui->ComboBoxWar4, ui->EditWar4}}};
    for (const Row &row : Rows) {
        connect(row.Pole, &QComboBox::currentIndexChanged, this, [this] {
            if (!Updating)
                ComboBoxPole1Change();
        });
        // No test of Updating here: ValueVisibility only shows or hides the value boxes and
        // changes no criterion, so it may run during the dialog's own changes too.
        connect(row.War, &QComboBox::currentIndexChanged, this, [this] { ValueVisibility(); });
        // leaving the value shows the date as the filter will compare it
        connect(row.Edit, &QLineEdit::editingFinished, this, [this, row] {
            // The lambda holds its own copy of the row's three pointers, as the loop variable is
            // gone by the time it runs. Setting the text from code does not raise editingFinished
            // again.
            const QString value = RowValue(row);
            if (value != row.Edit->text())
                row.Edit->setText(value);
        });
    }
    connect(ui->ComboBoxTypyObiektow, &QComboBox::currentIndexChanged, this, [this] {
        if (!Updating)
            ComboBoxTypyObiektowChange();
    });
    connect(ui->AdvComboBoxListaFiltrow, &QComboBox::currentIndexChanged, this, [this] {
        if (!Updating)
            AdvComboBoxListaFiltrowChange();
    });
    // The names are listed anew each time the popup opens, so both combos follow changes made to
    // gFilters in the meantime.
    ui->AdvComboBoxListaFiltrow->BeforePopup = [](TLookupComboBox *combo) { FillFilterNames(combo); };
    ui->AdvComboBoxZapisz->BeforePopup = [](TLookupComboBox *combo) { FillFilterNames(combo); };
    connect(ui->ButtonUsun, &QPushButton::clicked, this, &TFormSzukajOsoby::ButtonUsunClick);
    connect(ui->Button1, &QPushButton::clicked, this, &TFormSzukajOsoby::Button1Click);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TFormSzukajOsoby::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QWidget::hide);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &TFormSzukajOsoby::ResetControls);
}

// Defined here, where the Ui class is complete; in the header it is only declared, and unique_ptr
// could not delete it there.
TFormSzukajOsoby::~TFormSzukajOsoby() = default;

void TFormSzukajOsoby::Prepare()
{
    // With the module already shown, the attribute combos are not refilled and the criteria
    // survive from the last use. If that module is gone, the first one is taken and the criteria
    // start empty.
    FillModules(ShownModuleCode);
    Updating = true;
    FillFilterNames(ui->AdvComboBoxListaFiltrow);
    ui->AdvComboBoxListaFiltrow->setCurrentIndex(-1);
    FillFilterNames(ui->AdvComboBoxZapisz);
    ui->AdvComboBoxZapisz->setEditText(QString());
    Updating = false;
    // Called by hand because the changes above were made under Updating. With no filter chosen it
    // switches the delete button off and leaves the criteria alone.
    AdvComboBoxListaFiltrowChange();
}

void TFormSzukajOsoby::FillModules(const QString &moduleCode)
{
    {
        // Clearing and filling would report a new index several times, each time refilling the
        // attributes for a module nobody chose. The signals stay blocked until the final index is
        // set, and one direct call then does the work.
        const QSignalBlocker blocker(ui->ComboBoxTypyObiektow);
        ui->ComboBoxTypyObiektow->clear();
        for (int i = 0; gCatalogue && i < gCatalogue->ModuleCount(); ++i)
            ui->ComboBoxTypyObiektow->addItem(gCatalogue->GetModule(i)->Name);
        const int index = gCatalogue ? gCatalogue->IndexOfModule(moduleCode) : -1;
        ui->ComboBoxTypyObiektow->setCurrentIndex(index >= 0 ? index : 0);
    }
    ComboBoxTypyObiektowChange();
}

void TFormSzukajOsoby::ComboBoxTypyObiektowChange()
{
    KWModulItem *module = gCatalogue ? gCatalogue->GetModule(ui->ComboBoxTypyObiektow->currentIndex()) : nullptr;
    const QString code = module ? module->Code : QString();
    // the combos are empty only before the first fill
    if (code != ShownModuleCode || Rows[0].Pole->count() == 0) {
        Updating = true;
        for (const Row &row : Rows)
            FillAttributeCombo(module, row.Pole, true, true, true, -1, -1, false);
        Updating = false;
        ResetControls();
    }
    ShownModuleCode = code;
}

void TFormSzukajOsoby::ComboBoxPole1Change()
{
    // Serves all four attribute combos. A row is open only while every row before it has an
    // attribute: with rows 1 to 3 filled, setting row 2 back to its prompt closes its operator and
    // value and empties and disables rows 3 and 4.
    Updating = true;
    bool earlierRowsChosen = true;
    for (size_t k = 0; k < Rows.size(); ++k) {
        const Row &row = Rows[k];
        const bool enabled = k == 0 || earlierRowsChosen;
        row.Pole->setEnabled(enabled);
        if (!enabled) {
            row.Pole->setCurrentIndex(0);
            row.War->setCurrentIndex(0);
            row.Edit->clear();
        }
        const bool chosen = row.Pole->currentIndex() > 0;
        row.War->setEnabled(chosen);
        row.Edit->setEnabled(chosen);
        earlierRowsChosen = earlierRowsChosen && chosen;
    }
    // Updating is a plain flag, not a counter: this ends it for the caller as well. That is why
    // ResetControls and ShowFilter finish their own changes before this method runs.
    Updating = false;
    ValueVisibility();
}

void TFormSzukajOsoby::ValueVisibility()
{
    // Hiding leaves the text in the box, so it is there again when an operator with a value is
    // chosen.
    for (const Row &row : Rows)
        row.Edit->setVisible(row.War->currentIndex() < kFirstOperWithoutValue);
}

void TFormSzukajOsoby::ResetControls()
{
    Updating = true;
    for (const Row &row : Rows) {
        row.Pole->setCurrentIndex(0);
        row.War->setCurrentIndex(0);
        row.Edit->clear();
    }
    Updating = false;
    // The rows were emptied with the handlers held back, so their enabled state is worked out once
    // here: row 1 open, the other three closed.
    ComboBoxPole1Change();
    for (QComboBox *choice : {ui->ComboBoxZdjecia, ui->ComboBoxDokumenty, ui->ComboBoxTransakcje})
        choice->setCurrentIndex(0);
    ui->AdvComboBoxZapisz->setEditText(QString());
    // the module change of a saved filter being shown must not lose the filter chosen
    if (ShowingFilter)
        return;
    // This does not come back to ResetControls: with index -1 the handler finds no filter, and
    // ShowFilter returns at once.
    Updating = true;
    ui->AdvComboBoxListaFiltrow->setCurrentIndex(-1);
    Updating = false;
    AdvComboBoxListaFiltrowChange();
}

void TFormSzukajOsoby::AdvComboBoxListaFiltrowChange()
{
    const QString name = ui->AdvComboBoxListaFiltrow->currentIndex() >= 0 ? ui->AdvComboBoxListaFiltrow->currentText() : QString();
    // A name no longer in the list gives null, just like no choice: the delete button goes off and
    // the criteria stay as they are.
    const KWFiltr *filter = gFilters && !name.isEmpty() ? gFilters->FindByName(name) : nullptr;
    ui->ButtonUsun->setEnabled(filter != nullptr);
    ShowFilter(filter);
    // ShowFilter fills the rows under Updating, so which of them are open is settled only now.
    ComboBoxPole1Change();
}

void TFormSzukajOsoby::ShowFilter(const KWFiltr *filter)
{
    if (!filter)
        return;
    // FilterConditions hands out pointers through which ReadFilter also writes, so it needs a
    // filter that may be changed; the copy keeps the saved one untouched.
    KWFiltr shown = *filter;
    ShowingFilter = true;
    const int moduleIndex = gCatalogue ? gCatalogue->IndexOfModule(shown.Modul) : -1;
    {
        const QSignalBlocker blocker(ui->ComboBoxTypyObiektow);
        ui->ComboBoxTypyObiektow->setCurrentIndex(moduleIndex >= 0 ? moduleIndex : 0);
    }
    // The blocked signal is made up for here, before the rows: SelectAttribute searches the
    // entries of the attribute combos, which must already be those of the filter's module.
    // ShowingFilter is up, so the reset this may cause keeps the chosen filter.
    ComboBoxTypyObiektowChange();
    Updating = true;
    const auto conditions = FilterConditions(shown);
    for (size_t k = 0; k < Rows.size(); ++k) {
        SelectAttribute(*conditions[k].kol, Rows[k].Pole);
        // The number comes from a saved filter and may be out of range; the limit keeps it to the
        // entries the combo is taken to have.
        Rows[k].War->setCurrentIndex(ComboIndexOrFirst(*conditions[k].oper, kOperCount));
        Rows[k].Edit->setText(*conditions[k].war);
    }
    Updating = false;
    ui->ComboBoxZdjecia->setCurrentIndex(ComboIndexOrFirst(shown.Zdjecia, kChoiceCount));
    ui->ComboBoxDokumenty->setCurrentIndex(ComboIndexOrFirst(shown.Dokumenty, kChoiceCount));
    ui->ComboBoxTransakcje->setCurrentIndex(ComboIndexOrFirst(shown.Transakcje, kChoiceCount));
    ShowingFilter = false;
}

void TFormSzukajOsoby::SelectAttribute(int attrId, QComboBox *combo)
{
    int found = 0;
    if (attrId != -1) {
        // Starts at 1, as entry 0 is the prompt. An id the module does not have therefore leaves
        // the row without an attribute, and ComboBoxPole1Change then empties the rows after it.
        for (int i = 1; i < combo->count(); ++i) {
            if (combo->itemData(i).toInt() == attrId) {
                found = i;
                break;
            }
        }
    }
    combo->setCurrentIndex(found);
}

QString TFormSzukajOsoby::RowValue(const Row &row) const
{
    const QString text = row.Edit->text();
    // Without an attribute nothing tells whether the text is a date, so it is returned as typed.
    if (!gCatalogue || row.Pole->currentIndex() <= 0)
        return text;
    const int attrId = row.Pole->currentData().toInt();
    const KWModulItem *module = gCatalogue->GetModule(ui->ComboBoxTypyObiektow->currentIndex());
    const TOpisAtr *attr = gCatalogue->FindAttr(module ? module->Code : ShownModuleCode, attrId);
    // "ALL" has no attributes of its own: an id means the same in every module that has it
    for (size_t i = 0; !attr && i < gCatalogue->Modules.size(); ++i)
        attr = gCatalogue->Modules[i]->FindAttr(attrId);
    // Only a date attribute has its text rewritten; "1.2" in any other attribute stays "1.2".
    return attr && attr->IsDate() ? NormalizeDateText(text) : text;
}

void TFormSzukajOsoby::ReadFilter(KWFiltr &target) const
{
    // The pointers lead into target, so the assignments in the loop fill the filter itself. A row
    // without an attribute is stored as -1, which SelectAttribute turns back into the prompt.
    const auto conditions = FilterConditions(target);
    for (size_t k = 0; k < Rows.size(); ++k) {
        const Row &row = Rows[k];
        *conditions[k].kol = row.Pole->currentIndex() > 0 ? row.Pole->currentData().toInt() : -1;
        *conditions[k].oper = row.War->currentIndex();
        // also what a hidden or disabled value box still holds
        *conditions[k].war = RowValue(row);
    }
    target.Zdjecia = ui->ComboBoxZdjecia->currentIndex();
    target.Dokumenty = ui->ComboBoxDokumenty->currentIndex();
    target.Transakcje = ui->ComboBoxTransakcje->currentIndex();
    const KWModulItem *module = gCatalogue ? gCatalogue->GetModule(ui->ComboBoxTypyObiektow->currentIndex()) : nullptr;
    target.Modul = module ? module->Code : ShownModuleCode;
    target.Active = true;
}

void TFormSzukajOsoby::BitBtn1Click()
{
    // ReadFilter makes the filter active, so ApplySearchFilter goes on to apply it. The dialog
    // stays open with its criteria for further changes.
    ReadFilter(DialogFilter);
    if (FormSlownikDrzew)
        FormSlownikDrzew->ApplySearchFilter(DialogFilter);
}

void TFormSzukajOsoby::Button1Click()
{
    if (!gFilters)
        return;
    const QString name = ui->AdvComboBoxZapisz->currentText();
    // a name of blanks alone cannot be a section of "all.filters": it would be lost at the write
    if (TrimText(name).isEmpty()) {
        Prompt::information(QStringLiteral("Nazwa filtru nie może być pusta!"));
        ui->AdvComboBoxZapisz->setFocus();
        return;
    }
    if (KWFiltr *held = gFilters->FindByName(name)) {
        // Writes straight into the filter held in the list. The list does not notice that, so
        // Changed has to be set here, or RefreshFilterMenus would return without saving.
        ReadFilter(*held);
        gFilters->Changed = true;
    } else {
        KWFiltr filter;
        filter.Name = name;
        ReadFilter(filter);
        // On a refusal the method ends before any save or refill, so the criteria and the typed
        // name stay for another try.
        if (!gFilters->Add(filter)) {
            // the file keeps names regardless of letter case, so one of the two would be lost
            Prompt::warning(QStringLiteral("Filtr o nazwie „%1” różniącej się tylko wielkością liter już istnieje.\n\n"
                                           "Podaj inną nazwę albo dokładnie nazwę istniejącego filtru.")
                                .arg(name));
            ui->AdvComboBoxZapisz->setFocus();
            return;
        }
    }
    if (FormSlownikDrzew)
        FormSlownikDrzew->RefreshFilterMenus();
    // Filled after RefreshFilterMenus, which may have read the filters back from the file, so both
    // combos show the list as it now stands.
    FillFilterNames(ui->AdvComboBoxZapisz);
    Updating = true;
    FillFilterNames(ui->AdvComboBoxListaFiltrow);
    Updating = false;
}

void TFormSzukajOsoby::ButtonUsunClick()
{
    if (!gFilters)
        return;
    if (const KWFiltr *filter = gFilters->FindByName(TrimText(ui->AdvComboBoxListaFiltrow->currentText()))) {
        // The pointer leads into the list, so it must not be used after this line.
        gFilters->Remove(filter);
        Updating = true;
        ui->AdvComboBoxListaFiltrow->setCurrentIndex(-1);
        Updating = false;
        // The criteria of the deleted filter stay on the screen and can still be applied or saved
        // under another name; only the delete button goes off.
        AdvComboBoxListaFiltrowChange();
    }
    if (FormSlownikDrzew)
        FormSlownikDrzew->RefreshFilterMenus();
    Updating = true;
    FillFilterNames(ui->AdvComboBoxListaFiltrow);
    Updating = false;
    FillFilterNames(ui->AdvComboBoxZapisz);
}

void TFormSzukajOsoby::FillFilterNames(QComboBox *combo)
{
    // Text and choice are read before the clear, which loses both. An editable combo gets its text
    // back; in the other the chosen name is looked up again, as its position may have moved: with
    // A, B, C listed and C chosen, C goes from index 2 to 1 once A is deleted. A name that is gone
    // gives -1, no choice.
    const QString text = combo->currentText();
    const bool chosen = combo->isEditable() || combo->currentIndex() >= 0;
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (int i = 0; gFilters && i < gFilters->Count(); ++i)
        combo->addItem(gFilters->Item(i)->Name);
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(chosen ? combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
}
