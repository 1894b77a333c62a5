/*
 * Runs the statistics dialog, from choosing a module to previewing the report. Choosing a module
 * rebuilds the grouping, sorting and column lists, whose entries carry as item data the number
 * that a run later reads back: an attribute id or one of the small kind codes below. BitBtn2Click
 * turns these choices into a request and a query, has the rows collected and sorted, and hands the
 * result to the shared report builder. Prepare has to come before the dialog is shown, since the
 * constructor only makes the connections and does not fill the lists.
 */
#include "reports/RaportMonetyStatystyka.h"
#include "ui_RaportMonetyStatystyka.h"

#include "core/Bazaunit.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/StatisticsRows.h"
#include "widgets/FillAttributeCombo.h"
#include "widgets/WaitCursor.h"

#include <optional>

TFormRaportStatystykaMonety *FormRaportStatystykaMonety = nullptr;

namespace {

// Kinds and attribute ids share one int in the item data; besides these four, the literals 1
// (name) and -1 (running number) are used below.
constexpr int kKindCount = 2;
constexpr int kKindQuantity = 3;
constexpr int kKindProfit = 4;
constexpr int kKindProfitRate = 5;
// A ticked column with a kind of 1000 or more goes into the query's PriceKinds as an attribute id;
// kinds 2 to 5 do not.
constexpr int kFirstUserPrice = 1000;

void AddCheckItem(QListWidget *list, const QString &caption, int kind, bool ticked)
{
    // Giving the list as parent both appends the item and makes the list its owner.
    auto *item = new QListWidgetItem(caption, list);
    item->setData(Qt::UserRole, kind);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // The flag alone shows no box; Qt draws one only once a check state has been set.
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TFormRaportStatystykaMonety::TFormRaportStatystykaMonety(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormRaportStatystykaMonety>())
{
    ui->setupUi(this);
    // activated fires on a user's choice but not on setCurrentIndex, so code that fills the lists
    // has to call the handlers itself.
    connect(ui->ComboBoxTypyObiektow, &QComboBox::activated, this, [this] { ZmianaModulu(); });
    connect(ui->ComboBoxPole, &QComboBox::activated, this, [this] { ComboBoxPoleChange(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

TFormRaportStatystykaMonety::~TFormRaportStatystykaMonety() = default;

// Looks the module up by the code stored in the combo box. The result may be null, for instance
// without a catalogue, and callers have to allow for that.
KWModulItem *TFormRaportStatystykaMonety::ChosenModule() const
{
    if (!gCatalogue)
        return nullptr;
    return gCatalogue->FindModule(ui->ComboBoxTypyObiektow->currentData().toString());
}

void TFormRaportStatystykaMonety::Prepare(bool)
{
    QComboBox *modules = ui->ComboBoxTypyObiektow;
    modules->clear();
    // Stays 0 when no module has the current code, which selects the first entry. The loop index
    // can serve as combo index because each module adds exactly one entry.
    int chosen = 0;
    for (int k = 0; gCatalogue && k < gCatalogue->ModuleCount(); ++k) {
        const KWModulItem *module = gCatalogue->GetModule(k);
        modules->addItem(module->Code == kAllModulesCode ? QStringLiteral("Wszystkie") : module->Name, module->Code);
        if (module->Code == gCatalogue->CurrentModuleCode)
            chosen = k;
    }
    modules->setCurrentIndex(modules->count() > 0 ? chosen : -1);
    ZmianaModulu();
}

void TFormRaportStatystykaMonety::ZmianaModulu()
{
    KWModulItem *module = ChosenModule();

    // The result is the entry to preselect; a negative one falls back to the first entry, or to no
    // choice in an empty list.
    const int nameIndex = FillAttributeCombo(module, ui->ComboBoxPole, true, true, false, -1, 1, false);
    ui->ComboBoxPole->setCurrentIndex(nameIndex >= 0 ? nameIndex : (ui->ComboBoxPole->count() > 0 ? 0 : -1));
    // the date boxes follow the grouping attribute whenever the list is filled: a "Rok" left
    // ticked from a date grouping must not read names like "1999" as years
    ComboBoxPoleChange();

    QComboBox *sortBy = ui->AdvComboBoxNazwa;
    QListWidget *columns = ui->CheckListBoxPola;
    sortBy->clear();
    columns->clear();
    sortBy->addItem(QStringLiteral("Nazwa"), 1);
    sortBy->addItem(QStringLiteral("Liczba wpisów"), kKindCount);
    AddCheckItem(columns, QStringLiteral("Liczba wpisów"), kKindCount, true);
    // Without a module the name and the entry count are still offered, as they need nothing from
    // it.
    if (!module)
        return;
    if (module->IsCountable()) {
        sortBy->addItem(QStringLiteral("Liczba egzemplarzy"), kKindQuantity);
        AddCheckItem(columns, QStringLiteral("Liczba egzemplarzy"), kKindQuantity, true);
    }
    for (int k = 0; k < module->AttrCount(); ++k) {
        const TOpisAtr *attribute = module->GetAttr(k);
        if (!attribute->IsPrice())
            continue;
        sortBy->addItem(attribute->DisplayName(), attribute->ID);
        AddCheckItem(columns, attribute->DisplayName(), attribute->ID, true);
    }
    // Both profit figures are offered only when Buy and Sell are set, and unlike the other columns
    // they start unticked.
    if (module->Buy > 0 && module->Sell > 0) {
        sortBy->addItem(QStringLiteral("Zysk"), kKindProfit);
        sortBy->addItem(QStringLiteral("Stopa zysku"), kKindProfitRate);
        AddCheckItem(columns, QStringLiteral("Zysk"), kKindProfit, false);
        AddCheckItem(columns, QStringLiteral("Stopa zysku"), kKindProfitRate, false);
    }
    sortBy->setCurrentIndex(0);
}

// The enabled state is more than looks: BitBtn2Click reads it as DateGrouping. The ticks are left
// alone, so a disabled box may still be ticked.
void TFormRaportStatystykaMonety::ComboBoxPoleChange()
{
    const KWModulItem *module = ChosenModule();
    const TOpisAtr *attribute = module ? module->FindAttr(ui->ComboBoxPole->currentData().toInt()) : nullptr;
    const bool date = attribute && attribute->IsDate();
    ui->CheckBoxTylkoRok->setEnabled(date);
    ui->CheckBoxTylkoRokMiesiac->setEnabled(date);
}

void TFormRaportStatystykaMonety::BitBtn2Click()
{
    // Held in an optional so that it can be ended midway; the early return below ends it too.
    std::optional<TWaitCursor> wait(std::in_place);
    if (ui->CheckBoxTytul->isChecked())
        ui->LabeledEditRaportName->setText(QStringLiteral("Zestawienie ilościowe ") + QStringLiteral("według pola: [")
                                           + ui->ComboBoxPole->currentText() + QStringLiteral("]"));
    // Reset drops the columns of the previous run, which would otherwise pile up, but keeps title
    // and ids, so both are assigned anew.
    Request.Reset();
    Request.Title = ui->LabeledEditRaportName->text();
    Request.SelectedIds = SelectedIds;

    // The call order is the column order. A countable module without price attributes, left at its
    // default ticks, gives the kinds -1, 1, 2, 3.
    Request.AddStatColumn(QStringLiteral("LP"), -1);
    Request.AddStatColumn(QStringLiteral("Nazwa"), 1);
    TStatisticsQuery query;
    for (int k = 0; k < ui->CheckListBoxPola->count(); ++k) {
        const QListWidgetItem *item = ui->CheckListBoxPola->item(k);
        if (item->checkState() != Qt::Checked)
            continue;
        const int kind = item->data(Qt::UserRole).toInt();
        Request.AddStatColumn(item->text(), kind);
        if (kind >= kFirstUserPrice)
            query.PriceKinds.push_back(kind);
    }

    query.ModuleCode = ui->ComboBoxTypyObiektow->currentData().toString();
    query.Scope = ui->RadioButtonZaznaczone->isChecked()      ? TStatisticsScope::Selected
                  : ui->RadioButtonZbiorczeFiltr->isChecked() ? TStatisticsScope::Filtered
                                                              : TStatisticsScope::All;
    // Only a pointer is handed over; Request is a member and outlives the local query.
    query.Selected = &Request.SelectedIds;
    query.GroupAttributeId = ui->ComboBoxPole->currentData().toInt();
    query.DateGrouping = ui->CheckBoxTylkoRok->isEnabled();
    query.ByYear = ui->CheckBoxTylkoRok->isChecked();
    query.ByMonth = ui->CheckBoxTylkoRokMiesiac->isChecked();
    TStatisticsRows rows;
    if (!CollectStatisticsRows(query, rows))
        return;
    TReportGroupList groups = rows.Ordered();
    // The sort is given nothing but the groups, so its key and direction have to be in these
    // globals beforehand.
    gStatisticsSortKind = ui->AdvComboBoxNazwa->currentData().toInt();
    gStatisticsSortDirection = ui->AdvComboBoxKierunek->currentIndex();
    SortStatisticsRows(groups);
    // the hourglass ends where the preview, a window of its own, begins
    wait.reset();

    TFormCreateWydruk *builder = FormCreateWydruk;
    if (!builder)
        return;
    builder->ReportTitle = Request.Title;
    builder->RebuildRequested = true;
    // Starting with true ensures a first build. Whenever the flag is still set after the preview,
    // the report is built again from the same request and groups; the loop itself does not clear
    // it.
    while (builder->RebuildRequested) {
        builder->BuildStatisticsReport(Request, groups);
        builder->ShowPreview(0);
    }
}
