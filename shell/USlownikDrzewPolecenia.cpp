// The object commands of the main window: delete, copy as new, move to another module, mark,
// renumber, the picture search, the module editor, the reports, statistics, help and the quick
// preview. Commands over many objects act in one pass over the selection and the store.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/UZnajdzZdjecie.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/RaportMonetyStatystyka.h"
#include "reports/RaportListaObiektow.h"
#include "shell/ListaObiektowModel.h"
#include "widgets/UPytanie.h"
#include "widgets/WaitCursor.h"

#include <QAbstractButton>

#include <algorithm>
#include <unordered_set>

namespace {

// Carries out the object commands of the main window. Each takes the focused object, the selected
// rows or the whole store, asks first where the step is a large one, and then changes the objects
// in place. Deleting, moving and renumbering split the question from the work: the click method
// checks and asks, while DeleteRows, MoveRows and RenumberObjects rely on those checks having been
// made. Changes to which objects exist, or to their module, end with a rebuilt tree and a refilled
// list; a change of one value needs only a repaint.
const QString kHelpItemFile = QStringLiteral("help_item.pdf");

} // namespace

// Gives null both without a catalogue and when no object has the focus (id -1), so callers need a
// single test.
TObiektSK *TFormSlownikDrzew::SelectedObject() const
{
    const int id = FocusedObjectId();
    return id != -1 && gCatalogue ? gCatalogue->Objects->FindByID(id) : nullptr;
}

void TFormSlownikDrzew::RepaintList()
{
    ui->ListViewOsoby->viewport()->update();
    ui->ListViewOsobyKafelki->viewport()->update();
}

// Uses gCatalogue unchecked; callers must have tested it.
void TFormSlownikDrzew::MarkCatalogueChanged()
{
    gCatalogue->Objects->SetModified(true);
    UpdateCaption();
}

void TFormSlownikDrzew::BitBtnUsunOsobeClick()
{
    if (!gCatalogue || !FormPytanie || !isActiveWindow())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    if (!FormPytanie->Ask(QStringLiteral("Czy chcesz usunąć wszystkie zaznaczone pozycje? ") + QStringLiteral(" (")
                          + QString::number(rows.size()) + u')'))
        return;
    DeleteRows(rows);
}

// Collects the objects behind the rows first and then removes them in one pass over the store. The
// hash set makes the work grow with rows plus objects, not with their product. The rows must come
// from the list as it stands now, since they are looked up by position.
void TFormSlownikDrzew::DeleteRows(const std::vector<int> &rows)
{
    TWaitCursor wait;
    std::unordered_set<const TObiektSK *> doomed;
    doomed.reserve(rows.size());
    int selectAfter = -1;
    for (int row : rows) {
        const TObiektSK *object = ListModel->ObjectAt(row);
        if (!object)
            continue;
        // Taken only for the first row that has an object: for rows 4, 5 and 6 the id of row 3 is
        // kept, for row 0 it is -1. With rows in ascending order the row above is not itself being
        // deleted.
        if (doomed.empty())
            selectAfter = row > 0 ? ListModel->IdAt(row - 1) : -1;
        doomed.insert(object);
    }
    // the list lets go of its rows before any object goes
    ListModel->Clear();
    std::vector<std::unique_ptr<TObiektSK>> &items = gCatalogue->Objects->Items;
    // Erasing destroys the objects, since the store owns them; the others keep their order. From
    // here on the pointers in the set are dangling and must not be followed.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&doomed](const std::unique_ptr<TObiektSK> &object) { return doomed.count(object.get()) > 0; }),
                items.end());
    gCatalogue->Objects->SetModified(true);
    gCatalogue->RecountModuleObjects();
    RebuildTree();
    UpdateCaption();
    FillList(selectAfter, true);
}

void TFormSlownikDrzew::Wstawjakonowy1Click()
{
    if (!gCatalogue || !FormPytanie || !isActiveWindow())
        return;
    const TObiektSK *original = SelectedObject();
    if (!original || !FormPytanie->Ask(QStringLiteral("Czy chcesz wstawić kopię wybranego obiektu?")))
        return;
    std::unique_ptr<TObiektSK> copy = original->Clone(true);
    const QString today = TodayDateText();
    copy->SetValue(FixedAttr::DataWprowadzenia, today, true, 0);
    copy->SetValue(FixedAttr::DataModyfikacji, today, true, 0);
    // Read before the move below leaves the pointer empty.
    const int id = copy->ID;
    gCatalogue->Objects->Add(std::move(copy));
    MarkCatalogueChanged();
    RebuildTree();
    // The edit command called next takes its object from the focus, so the list has to be filled
    // with the copy's id first.
    FillList(id, true);
    // cancelling the record window keeps the copy
    BitBtnEdytujDaneOsobyClick();
}

void TFormSlownikDrzew::PrzeniescDoZbioru(int moduleIndex)
{
    const KWModulItem *target = gCatalogue ? gCatalogue->GetModule(moduleIndex) : nullptr;
    if (!target || !FormPytanie || !isActiveWindow())
        return;
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    if (!FormPytanie->Ask(QStringLiteral("Czy chcesz przeniesć wszystkie zaznaczone pozycje do wybranego zbioru? ")
                          + QStringLiteral(" (") + target->Name + u')'))
        return;
    MoveRows(rows, *target);
}

// Needs at least one row, because front() is read without a test; the caller returns early on an
// empty selection.
void TFormSlownikDrzew::MoveRows(const std::vector<int> &rows, const KWModulItem &target)
{
    TWaitCursor wait;
    // Moving changes only KOD, so this id still names the same object when the list is refilled.
    const int firstId = ListModel->IdAt(rows.front());
    for (int row : rows) {
        // values of attributes the target lacks stay with the object
        if (TObiektSK *object = ListModel->ObjectAt(row); object && object->KOD != target.Code)
            object->KOD = target.Code;
    }
    gCatalogue->Objects->SetModified(true);
    gCatalogue->RecountModuleObjects();
    RebuildTree();
    UpdateCaption();
    FillList(firstId, true);
}

void TFormSlownikDrzew::Wybrany1Click()
{
    TObiektSK *object = gCatalogue ? SelectedObject() : nullptr;
    if (!object)
        return;
    object->SetValue(FixedAttr::Wyrozniony, QStringLiteral("Y"), true, 0);
    RepaintList();
    MarkCatalogueChanged();
}

void TFormSlownikDrzew::Usuwyrnieniewszystkich1Click()
{
    if (!gCatalogue)
        return;
    TWaitCursor wait;
    // Goes through the whole store rather than the selection, but skips objects for which
    // IsVisible(true) is false; those keep their mark.
    for (const auto &object : gCatalogue->Objects->Items) {
        if (object->IsVisible(true))
            object->SetValue(FixedAttr::Wyrozniony, QString(), true, 0);
    }
    RepaintList();
    MarkCatalogueChanged();
}

// Both No and Cancel leave the numbers as they are.
void TFormSlownikDrzew::ResetujzawartopolaID1Click()
{
    if (!gCatalogue
        || Prompt::yesNoCancel(QStringLiteral("Czy chcesz wygenerować nowe wartości dla pola ID?")) != Prompt::Yes)
        return;
    RenumberObjects();
}

void TFormSlownikDrzew::RenumberObjects()
{
    TWaitCursor wait;
    TObiektySK &store = *gCatalogue->Objects;
    // Renumbering changes objects in place, so this pointer stays valid and gives the object's new
    // ID at the end, when the old one no longer finds it.
    const TObiektSK *selected = SelectedObject();
    // Set back before the first NextID, so that numbering starts afresh. The order of the store
    // then decides who gets which number.
    store.LastID = 99999;
    for (const auto &object : store.Items)
        object->SetID(store.NextID(), true);
    // objects of modules the catalogue lacks are numbered after the others: no number twice
    for (std::vector<TKeptAttribute> &kept : store.KeptItems) {
        // One number is drawn per kept object and written to both of its fields, so "ID" and "F_2"
        // agree.
        const QString id = QString::number(store.NextID());
        bool hasId = false;
        for (TKeptAttribute &attribute : kept) {
            if (attribute.Name == QLatin1String("ID") || attribute.Name == QLatin1String("F_2")) {
                attribute.Value = id;
                hasId = hasId || attribute.Name == QLatin1String("ID");
            }
        }
        // Only "ID" counts as present: an object with just "F_2" has that replaced and gets an
        // "ID" with the same number in front. The insertion waits until the loop is over, as it
        // would invalidate the loop's iterators.
        if (!hasId)
            kept.insert(kept.begin(), TKeptAttribute{QStringLiteral("ID"), id});
    }
    if (store.Items.empty() && store.KeptItems.empty())
        return;
    MarkCatalogueChanged();
    // the rows hold the old numbers: the list is built again, the selected object kept
    CurrentObjectId = selected ? selected->ID : -1;
    FillList(CurrentObjectId, true);
}

void TFormSlownikDrzew::Znajdzdjcie1Click()
{
    TObiektSK *object = gCatalogue && FormZnajdzZdjecie ? SelectedObject() : nullptr;
    if (!object)
        return;
    QString query = object->GetValueText(FixedAttr::Nazwa, nullptr, 0);
    // The module's singular name narrows the query: "Denar" in a module with the singular name
    // "Moneta" gives "Denar+Moneta". Without a module the name stands alone.
    if (const KWModulItem *module = gCatalogue->FindModule(object->KOD))
        query += u'+' + module->NameSingle;
    // The window gets a pointer to the object's own picture list, so the object must outlive the
    // exec call.
    FormZnajdzZdjecie->SetQuery(query, &object->Pictures);
    FormZnajdzZdjecie->exec();
    if (FormZnajdzZdjecie->PictureInserted) {
        RepaintList();
        MarkCatalogueChanged();
    }
}

// The tag picks both the objects and the module: 5 is the focused object alone, 3 and 6 the
// selection under the focused object's module, 2 and 7 the selection under all modules. Any other
// tag does nothing.
void TFormSlownikDrzew::Raportszczegowywybranapozycja1MClick(int tag)
{
    if (!gCatalogue || !FormRaportListaObiektow)
        return;
    const TObiektSK *selected = SelectedObject();
    // A reference into the report window: filling it here hands over the ids, which has to happen
    // before Prepare.
    std::vector<int> &ids = FormRaportListaObiektow->SelectedIds;
    // Stays in force for tags 3 and 6 when no object has the focus.
    QString code = gCatalogue->CurrentModuleCode;
    const auto allSelected = [this, &ids] {
        const QList<int> selectedIds = SelectedObjectIds();
        ids.assign(selectedIds.begin(), selectedIds.end());
    };
    switch (tag) {
    case 5:
        if (!selected)
            return;
        ids.assign(1, selected->ID);
        code = selected->KOD;
        break;
    case 6:
    case 3:
        allSelected();
        if (selected)
            code = selected->KOD;
        break;
    case 7:
    case 2:
        allSelected();
        code = kAllModulesCode;
        break;
    default:
        return;
    }
    FormRaportListaObiektow->Prepare(tag == 3 || tag == 2, QString(), code);
    FormRaportListaObiektow->SetSelectedOnly(tag == 5);
    FormRaportListaObiektow->exec();
}

void TFormSlownikDrzew::Statystyka1Click()
{
    if (!FormRaportStatystykaMonety)
        return;
    const QList<int> selected = SelectedObjectIds();
    // Replaces the ids left from the previous run, also when nothing is selected now.
    FormRaportStatystykaMonety->SelectedIds.assign(selected.begin(), selected.end());
    FormRaportStatystykaMonety->Prepare(true);
    FormRaportStatystykaMonety->exec();
}

void TFormSlownikDrzew::Pomoc2Click()
{
    Shell::openOrTell(gHelpPageUrl);
}

void TFormSlownikDrzew::SpeedButton1Click()
{
    // The two parts are joined without a separator, so the address has to end with its own slash.
    Shell::openOrTell(gProductSiteUrl + kHelpItemFile);
}

// The text of the preview button doubles as the name of the attribute set, so changing the caption
// changes which set is looked up.
QString TFormSlownikDrzew::PreviewSetName() const
{
    auto *button = findChild<QAbstractButton *>(QStringLiteral("SpeedButtonPodglad"));
    return button ? button->text() : QStringLiteral("Podgląd");
}

void TFormSlownikDrzew::PodgladObiektu()
{
    TObiektSK *object = gCatalogue && FormRaportListaObiektow ? SelectedObject() : nullptr;
    KWModulItem *module = object ? gCatalogue->FindModule(object->KOD) : nullptr;
    if (!module)
        return;
    const QString setName = PreviewSetName();
    // A result of 0 is taken to mean that the module has no set of this name; anything else ends
    // the command here.
    if (FormRaportListaObiektow->PreviewObjectWithSet(module, object, object->ID, setName) != 0)
        return;
    if (Prompt::yesNoCancel(QStringLiteral("Nie zdefiniowano zestawu atrybutów o nazwie [") + setName
                            + QStringLiteral("].\r\n\r\nCzy chcesz utworzyć taki zestaw?"))
        != Prompt::Yes)
        return;
    EditAttributeSet(module, setName);
    // Tried once more after the editor closes; the result is ignored, so the question is not asked
    // twice.
    FormRaportListaObiektow->PreviewObjectWithSet(module, object, object->ID, setName);
}

void TFormSlownikDrzew::EdytujszablonPodgld1Click()
{
    const TObiektSK *object = gCatalogue ? SelectedObject() : nullptr;
    if (KWModulItem *module = object ? gCatalogue->FindModule(object->KOD) : nullptr)
        EditAttributeSet(module, PreviewSetName());
}

void TFormSlownikDrzew::EditAttributeSet(KWModulItem *module, const QString &setName)
{
    if (!FormEdycjaZestawu)
        return;
    // EnsureSet receives only a name, so the module has to be in place before it. The list is
    // loaded after that, so the set can be picked in it.
    FormEdycjaZestawu->Module = module;
    FormEdycjaZestawu->EnsureSet(setName);
    FormEdycjaZestawu->LoadSetList(true, module, setName);
    FormEdycjaZestawu->exec();
}
