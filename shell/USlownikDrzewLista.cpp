// The object list of the main window: rows, columns and their sets, sorting from the headers and
// the sort dialog, the report list and the tiles, and the small handlers of the list.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "editors/UDostosujKolumny.h"
#include "platform/Prompt.h"
#include "shell/KafelkiDelegate.h"
#include "widgets/ElidedTexts.h"
#include "widgets/FocusFrame.h"
#include "widgets/KeyPressFilter.h"
#include "widgets/ListViewHelpers.h"
#include "shell/ListaObiektowModel.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/URysowanie.h"
#include "widgets/USortujOsoby.h"
#include "widgets/WaitCursor.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QSet>

#include <algorithm>

namespace {

// SBLVListaClick subtracts this from the tag of the pressed view button to get the view mode: tag
// 9 gives 0 (the list), 10 gives 1 and 11 gives 2 (the two tile modes).
constexpr int kTagLista = 9;

void SetBaseColor(QWidget *widget, TColor colour)
{
    // The widget's own palette is copied and put back with one role changed, so its other colours
    // stay as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, MakeGdiColor(colour, 255));
    widget->setPalette(palette);
}

} // namespace

// Builds the one model and wires both views to it. Meant to run once, since a second call would
// make another model and connect the handlers again. The order matters: setModel gives a view a
// fresh selection model, so the shared one is set after it, and the header is replaced before
// anything is connected to it.
void TFormSlownikDrzew::SetupObjectList()
{
    ListModel = new TListaObiektowModel(this);
    QTableView *list = ui->ListViewOsoby;
    QListView *tiles = ui->ListViewOsobyKafelki;
    list->setModel(ListModel);
    tiles->setModel(ListModel);
    // one selection for both views: switching the view keeps what is selected
    QItemSelectionModel *ownSelection = tiles->selectionModel();
    tiles->setSelectionModel(list->selectionModel());
    // A view does not delete the selection model it is made to give up, so the tiles' own one is
    // released here.
    ownSelection->deleteLater();
    TileDelegate = new TKafelkiDelegate(tiles);
    tiles->setItemDelegate(TileDelegate);
    tiles->setModelColumn(0);
    tiles->setSpacing(0);
    tiles->setMouseTracking(true);
    tiles->viewport()->setAttribute(Qt::WA_Hover);

    // captions too wide for their columns end in "…" and show whole when hovered
    list->setHorizontalHeader(new TCaptionHeader(Qt::Horizontal, list));
    ShowCutItemTextsAsToolTips(list);

    // Tab goes from control to control; the arrows move inside the list
    list->setTabKeyNavigation(false);
    tiles->setTabKeyNavigation(false);
    // the controls in the order Tab walks them: the tree, its menu and buttons, the quick search, the
    // list (or its tiles) and the view buttons under it
    const QList<QWidget *> tabOrder = {ui->TreeViewStruktura,     ui->AdvToolButton2, ui->Buttondodaj,    ui->ButtonUsunGrupe,
                                       ui->ComboBoxWyszukajSposob, ui->ButtonedEditFiltrNazwa,
                                       ui->ButtonedEditFiltrOpis,  ui->AdvToolButton1, ui->SpeedButtonUsunFiltr,
                                       list,                       tiles,              ui->SBLVLista,
                                       ui->SBLVKafelki,            ui->SBLVKafelki2};
    // setTabOrder links two controls at a time, so the chain is made of neighbouring pairs,
    // starting with the tree and its menu button.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // flat buttons that Tab reaches show that they have the keyboard
    for (QToolButton *button : findChildren<QToolButton *>()) {
        if (button->autoRaise() && (button->focusPolicy() & Qt::TabFocus))
            ShowFocusFrame(button);
    }

    QHeaderView *header = list->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    // Qt's own sort arrow stays off because FillList marks the sorted columns with SetColumnImage,
    // which can show up to three keys at once.
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setMinimumSectionSize(0);
    // A stretched last column would take its width from the window, and SaveColumnLayout would
    // then store that width as if the user had chosen it.
    header->setStretchLastSection(false);
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(header, &QHeaderView::sectionClicked, this, &TFormSlownikDrzew::ListViewOsobyColumnClick);
    connect(header, &QHeaderView::sectionMoved, this, [this] { ListViewOsobyColumnDragged(); });

    QItemSelectionModel *selection = list->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { ListViewOsobyChange(); });
    // The details follow the current row and the sums follow the selection, so extending a
    // selection without moving the current row leaves the details alone. Code that changes rows in
    // bulk sets SuppressDetails to hold this back.
    connect(selection, &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!SuppressDetails)
            ListViewOsobySelectItem();
    });

    // Enter in either view runs the edit command
    auto *enter = new TKeyPressFilter(
        [this](const QKeyEvent &key) {
            // Qt tells the main Enter key (Key_Return) from the one on the keypad (Key_Enter);
            // both start editing, and other keys are answered with false.
            if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
                return false;
            BitBtnEdytujDaneOsobyClick();
            return true;
        },
        this);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(list), static_cast<QAbstractItemView *>(tiles)}) {
        view->installEventFilter(enter);
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { BitBtnEdytujDaneOsobyClick(); });
    }

    for (QAbstractButton *button : {static_cast<QAbstractButton *>(ui->SBLVLista), static_cast<QAbstractButton *>(ui->SBLVKafelki),
                                    static_cast<QAbstractButton *>(ui->SBLVKafelki2)}) {
        // The tag is read once here and kept in the handler. A button without the property gives
        // 0, which SBLVListaClick clamps to the list view.
        const int tag = button->property("Tag").toInt();
        connect(button, &QAbstractButton::clicked, this, [this, tag] { SBLVListaClick(tag); });
    }
    for (QSplitter *splitter : {ui->AdvSplitter2, ui->AdvSplitterGrupy})
        connect(splitter, &QSplitter::splitterMoved, this, [this] { AdvSplitter2Moved(); });

    if (FormSortujOsoby)
        FormSortujOsoby->OnZastosuj = [this] { ApplySort(); };
    if (gThumbnails)
        gThumbnails->CacheFolder = ThumbnailFolder;
}

// ---------------------------------------------------------------------------------------------
// Rows

void TFormSlownikDrzew::FillList(int idToSelect, bool withLock)
{
    // The flag swallows one call and clears itself, so the next fill goes through. The skipped
    // call does nothing at all: neither columns, count label nor selection are touched.
    if (SkipNextFill) {
        SkipNextFill = false;
        return;
    }
    if (!gCatalogue)
        return;
    // the columns belong to the module listed, whoever switched it
    if (ColumnsModuleCode != ModuleCode && !ModuleCode.isEmpty())
        BuildColumns(ModuleCode, gColumnSettings ? gColumnSettings->GetSetName(ModuleCode) : QStringLiteral("*"), false);

    QTableView *list = ui->ListViewOsoby;
    QListView *tiles = ui->ListViewOsobyKafelki;
    if (withLock) {
        list->setUpdatesEnabled(false);
        tiles->setUpdatesEnabled(false);
    }
    const TObiektySK &store = *gCatalogue->Objects;
    for (int k = 0; k < ListModel->columnCount(); ++k)
        ListModel->SetColumnImage(k, SortColumnImage(store.SortSpec, ListModel->Columns()[size_t(k)].AttrId));

    const KWModulItem *module = gCatalogue->CurrentModule();
    // The module's stored count is the "out of" figure and also decides whether the list looks
    // filtered, so it has to be up to date before a fill. ImportDanych recounts the objects before
    // it refreshes the list for this reason.
    const int total = module ? module->ObjectCount : 0;
    // Rebuilding the rows can disturb the selection, and sums worked out halfway would be wasted.
    // They are brought up to date further down, once a row is selected or the list is known to be
    // empty.
    SuppressSums = true;
    ListModel->Rebuild();
    SuppressSums = false;
    const int visible = ListModel->rowCount();
    if (withLock) {
        list->setUpdatesEnabled(true);
        tiles->setUpdatesEnabled(true);
    }

    if (auto *removeFilter = findChild<QAbstractButton *>(QStringLiteral("SpeedButtonUsunFiltr"))) {
        // With 12 of 40 objects shown the button turns bold and red; with 40 of 40 it goes back to
        // plain black.
        const bool filtered = visible != total;
        QFont font = removeFilter->font();
        font.setBold(filtered);
        removeFilter->setFont(font);
        QPalette palette = removeFilter->palette();
        palette.setColor(QPalette::ButtonText, filtered ? QColor(Qt::red) : QColor(Qt::black));
        removeFilter->setPalette(palette);
    }
    ui->LabelOpis->setText(QStringLiteral("Liczba wpisów: ") + QString::number(visible) + QStringLiteral(" z ")
                           + QString::number(total));

    // Picks the row to make current. With five rows, a known id gives its own row, an id that is
    // not listed gives the last row (4), and -1 gives the first (0). In an empty list an unknown
    // id gives 0 - 1 = -1, which the empty case below also catches.
    int row = -1;
    if (idToSelect != -1) {
        row = ListModel->RowOfId(idToSelect);
        if (row < 0)
            row = visible - 1;
    }
    if (row == -1 && visible == 0) {
        // There is no row to make current here, so the selection signals cannot be counted on;
        // details, sums and command states are refreshed by direct calls instead.
        if (!SuppressDetails)
            ListViewOsobySelectItem();
        LabelSumatorClick();
        UpdateCommandStates();
        return;
    }
    if (row == -1)
        row = 0;
    const QModelIndex index = ListModel->index(row, 0);
    // Column 0 stands for the row, and the Rows flag widens the selection to all its columns. The
    // signals this raises bring the details and the sums up to date through the handlers connected
    // in SetupObjectList.
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QAbstractItemView *shown = gListViewAsKafelki == 0 ? static_cast<QAbstractItemView *>(list)
                                                       : static_cast<QAbstractItemView *>(tiles);
    shown->scrollTo(index);
    // A filled table starts at its left edge. A caller that wants to keep the horizontal position
    // has to save it before the fill and restore it after, as ListViewOsobyColumnClick does.
    if (shown == list)
        list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->minimum());
}

// Gives the id of the current row, which need not be among the selected ones, or -1 when there is
// none. It works in the tile views too, because they share the table's selection model.
int TFormSlownikDrzew::FocusedObjectId() const
{
    const QModelIndex current = ui->ListViewOsoby->selectionModel()->currentIndex();
    return current.isValid() ? ListModel->IdAt(current.row()) : -1;
}

std::vector<int> TFormSlownikDrzew::SelectedRows() const
{
    // Reads the selection's ranges instead of its single cells. Ranges come in no fixed order and
    // several may touch the same row, so the result is sorted and doubles are dropped: ranges 5-6
    // and 2-3 give 2, 3, 5, 6.
    std::vector<int> rows;
    for (const QItemSelectionRange &range : ui->ListViewOsoby->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Row numbers lose their meaning when the list is rebuilt or sorted, while ids do not, so a
// selection that must outlive a refill is kept in this form, in row order.
QList<int> TFormSlownikDrzew::SelectedObjectIds() const
{
    const std::vector<int> rows = SelectedRows();
    QList<int> ids;
    ids.reserve(qsizetype(rows.size()));
    for (int row : rows)
        ids.append(ListModel->IdAt(row));
    return ids;
}

// Command states are refreshed on each change, but the sums wait while SuppressSums is set. Code
// that sets the flag must therefore call LabelSumatorClick itself once it has cleared it.
void TFormSlownikDrzew::ListViewOsobyChange()
{
    UpdateCommandStates();
    if (!SuppressSums)
        LabelSumatorClick();
}

void TFormSlownikDrzew::Zaznaczwszystkiepozycjenalicie1Click()
{
    // Does nothing while another window, such as an open dialog, is the active one.
    if (QApplication::activeWindow() != this)
        return;
    SuppressSums = true;
    SuppressDetails = true;
    const int rows = ListModel->rowCount();
    if (rows > 0) {
        // One range from the first row to the last is enough, as the Rows flag extends it over the
        // columns. Selecting without clearing leaves the current row, and so the details,
        // unchanged.
        const QItemSelection all(ListModel->index(0, 0), ListModel->index(rows - 1, 0));
        ui->ListViewOsoby->selectionModel()->select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    SuppressSums = false;
    SuppressDetails = false;
    LabelSumatorClick();
}

// ---------------------------------------------------------------------------------------------
// Columns

int TFormSlownikDrzew::ColumnAttrId(const QString &moduleCode, int column) const
{
    if (!gColumnSettings)
        return -1;
    const std::vector<int> &map = gColumnSettings->FindOrAddEntry(moduleCode).ColumnAttr;
    // A column outside the map answers -1, the same value that column 0 and columns without an
    // attribute hold, so callers have one case to check.
    return InRange(map, column) ? map[size_t(column)] : -1;
}

void TFormSlownikDrzew::SetColumnAttrId(const QString &moduleCode, int column, int attrId)
{
    if (!gColumnSettings || column < 0)
        return;
    // the map grows with the set: a set of any width is shown whole
    std::vector<int> &map = gColumnSettings->FindOrAddEntry(moduleCode).ColumnAttr;
    // New places in between are filled with -1: with three entries, setting column 5 grows the map
    // to six and leaves columns 3 and 4 without an attribute.
    if (size_t(column) >= map.size())
        map.resize(size_t(column) + 1, -1);
    map[size_t(column)] = attrId;
}

// Logical column k of the model, widths[k] and entry k of the module's map describe the same
// column, so the three must grow together. FillList calls this with refill off because it goes on
// to fill the rows itself; other callers pass true to have the list filled at the end.
void TFormSlownikDrzew::BuildColumns(const QString &moduleCode, const QString &setName, bool refill)
{
    if (!gColumnSettings || !gCatalogue)
        return;
    QTableView *list = ui->ListViewOsoby;
    QHeaderView *header = list->horizontalHeader();
    list->setUpdatesEnabled(false);
    ListModel->SetColumns({});

    std::vector<TListaObiektowModel::Column> columns;
    std::vector<int> widths;
    // Column 0 is a placeholder without caption or attribute, hidden near the end of this method.
    // The set's columns therefore start at 1, and column 0 can serve as the handle of a whole row.
    columns.push_back(TListaObiektowModel::Column{-1, QString(), Qt::AlignLeft, -1});
    widths.push_back(0);
    SetColumnAttrId(moduleCode, 0, -1);

    gColumnSettings->LoadSet(moduleCode, setName, !refill);
    for (const KWColumnItem &item : gColumnSettings->Columns.Items) {
        const TOpisAtr *def = gCatalogue->FindAttr(moduleCode, item.AttrId);
        if (!def && item.AttrId != -1)
            continue; // the module no longer has that attribute
        TListaObiektowModel::Column column;
        column.AttrId = item.AttrId;
        // The attribute's present name wins over the caption stored in the set, so a renamed
        // attribute shows its new name. The stored caption is used just for items without an
        // attribute.
        column.Caption = def ? def->Name : item.Caption;
        if (!def)
            column.Align = Qt::AlignRight;
        else if (def->AlignmentCode() == 2)
            column.Align = Qt::AlignHCenter;
        else if (def->AlignmentCode() == 3)
            column.Align = Qt::AlignRight;
        // The number is taken before the column is added, so it is the place the column is about
        // to get. Skipped items use up no number: with attributes 7, 9 and 12 in the set and 9
        // gone from the module, 7 becomes column 1 and 12 becomes column 2.
        SetColumnAttrId(moduleCode, int(columns.size()), item.AttrId);
        columns.push_back(column);
        widths.push_back(item.Width);
    }
    // the map is exactly as long as the list has columns
    gColumnSettings->FindOrAddEntry(moduleCode).ColumnAttr.resize(columns.size());

    ListModel->SetColumns(std::move(columns));
    // FillList compares this with the module listed to decide whether to rebuild the columns, and
    // SaveColumnLayout refuses to store a layout for a different module. It must change together
    // with the model's columns.
    ColumnsModuleCode = moduleCode;
    // a new set starts in its own order, whatever was dragged before
    for (int logical = 0; logical < header->count(); ++logical) {
        // Places are settled from left to right, so a section still out of place can only stand
        // further right. With the order 0, 2, 1, section 1 is found at place 2 and moved to place
        // 1, which gives 0, 1, 2.
        const int visual = header->visualIndex(logical);
        if (visual != logical)
            header->moveSection(visual, logical);
    }
    {
        const QSignalBlocker quiet(header);
        for (int k = 0; k < int(widths.size()); ++k)
            header->resizeSection(k, widths[size_t(k)]);
    }
    list->setColumnHidden(0, true);
    list->setUpdatesEnabled(true);
    if (refill)
        FillList(CurrentObjectId, true);
}

void TFormSlownikDrzew::SaveColumnLayout(const QString &moduleCode, const QString &setName)
{
    // only the columns of the module they were built for are its layout
    if (moduleCode.isEmpty() || !gColumnSettings || !gCatalogue || moduleCode != ColumnsModuleCode)
        return;
    const QHeaderView *header = ui->ListViewOsoby->horizontalHeader();
    // This is the same list that LoadSet fills and BuildColumns reads, so saving replaces whatever
    // set was loaded there.
    KWColumnItemList &store = gColumnSettings->Columns;
    store.Clear();
    // Walking the places as seen on screen stores the dragged order: attributes 7 and 9, with 9
    // dragged to the front, are saved as 9, 7. The next BuildColumns then makes that the logical
    // order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const TListaObiektowModel::Column &column = ListModel->Columns()[size_t(logical)];
        store.Add(column.Caption, column.AttrId, header->sectionSize(logical));
    }
    if (!gCatalogue->FindModule(moduleCode))
        return;
    // A failure is shown to the user but not reported to the caller, which carries on with the
    // switch or dialog it was about to start.
    if (!gColumnSettings->SaveSet(moduleCode, setName)) {
        Prompt::error(ColumnsSaveFailureText(moduleCode));
    }
}

QString TFormSlownikDrzew::CurrentColumnSetName() const
{
    return gColumnSettings ? gColumnSettings->GetSetName(ModuleCode) : QStringLiteral("*");
}

void TFormSlownikDrzew::ListViewOsobyColumnDragged()
{
    SaveColumnLayout(ModuleCode, CurrentColumnSetName());
}

void TFormSlownikDrzew::BuildColumnSetMenu(QMenu *item)
{
    if (!item || !gColumnSettings)
        return;
    item->clear();
    gColumnSettings->LoadSetNames(ModuleCode);
    // If the chosen set is not among the names just loaded, the choice falls back to "*" before it
    // is read below for the tick.
    if (!gColumnSettings->SetNames.contains(gColumnSettings->GetSetName(ModuleCode)))
        gColumnSettings->SetSetName(ModuleCode, QStringLiteral("*"));
    const QString current = gColumnSettings->GetSetName(ModuleCode);
    // the menu is built anew at every opening, its one group with it: clear() deletes the
    // actions, which leave the group, but not the group
    auto *group = item->findChild<QActionGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!group)
        group = new QActionGroup(item);
    for (int i = 0; i < gColumnSettings->SetNames.size(); ++i) {
        // The handler keeps its own copy of the plain name. It runs later, when SetNames may have
        // been loaded again, and it needs the name without the doubled '&' of the menu text.
        const QString name = gColumnSettings->SetNames.at(i);
        // an '&' in a set name is shown, not taken as a hot key
        QAction *set = item->addAction(QString(name).replace(u'&', QStringLiteral("&&")));
        set->setCheckable(true);
        set->setChecked(name == current);
        set->setData(i);
        group->addAction(set);
        connect(set, &QAction::triggered, this, [this, name] { ZmienUkladKolumn(name); });
    }
    item->addSeparator();
    connect(item->addAction(QStringLiteral("Edytuj układ kolumn...")), &QAction::triggered, this,
            &TFormSlownikDrzew::Dostosujkolumny1Click);
}

void TFormSlownikDrzew::ZmienUkladKolumn(const QString &setName)
{
    // The layout on screen belongs to the old set, so it is saved before SetSetName changes what
    // CurrentColumnSetName answers. The other way round, the old widths and order would overwrite
    // the newly chosen set.
    SaveColumnLayout(ModuleCode, CurrentColumnSetName());
    if (gColumnSettings)
        gColumnSettings->SetSetName(ModuleCode, setName);
    BuildColumns(ModuleCode, setName, true);
}

void TFormSlownikDrzew::Dostosujkolumny1Click()
{
    // Stored before the dialog opens because the rebuild afterwards loads the set again, and
    // widths changed on screen but not saved would be lost.
    SaveColumnLayout(ModuleCode, CurrentColumnSetName());
    if (!FormDostosujKolumny || !gColumnSettings)
        return;
    FormDostosujKolumny->Prepare(1, ModuleCode, CurrentColumnSetName());
    FormDostosujKolumny->exec();
    if (!FormDostosujKolumny->ListChanged && !FormDostosujKolumny->OtherSetChosen)
        return;
    // The choice is recorded first, since the rebuild asks CurrentColumnSetName which set to load.
    if (FormDostosujKolumny->OtherSetChosen)
        gColumnSettings->SetSetName(ModuleCode, FormDostosujKolumny->ChosenSetName);
    BuildColumns(ModuleCode, CurrentColumnSetName(), true);
}

// ---------------------------------------------------------------------------------------------
// Sorting

int TFormSlownikDrzew::SortColumnImage(const TSortSpec &sortSpec, int attrId)
{
    // Unused sort keys hold -1 as well, so without this test a column without an attribute would
    // match an empty key and show an arrow.
    if (attrId == -1)
        return -1;
    const std::pair<int, int> keys[] = {{sortSpec.Kol1, sortSpec.Kol1K}, {sortSpec.Kol2, sortSpec.Kol2K}, {sortSpec.Kol3, sortSpec.Kol3K}};
    for (const auto &[key, direction] : keys) {
        if (key == attrId)
            return TSortSpec::IsDescending(direction) ? kSortImageDescending : kSortImageAscending;
    }
    return -1;
}

// A click on the column that is already the first key turns its direction round; another column
// becomes the first key with direction 0. From Kol1 = 5 with direction 0, clicking 5 gives 1 and
// clicking 8 gives key 8 with 0. The second and third keys are emptied, so a header click ends a
// sort by several columns.
void TFormSlownikDrzew::ToggleSortKey(TSortSpec &sortSpec, int attrId)
{
    if (attrId == sortSpec.Kol1) {
        sortSpec.Kol1K = TSortSpec::IsDescending(sortSpec.Kol1K) ? 0 : 1;
    } else {
        sortSpec.Kol1 = attrId;
        sortSpec.Kol1K = 0;
    }
    sortSpec.Kol2 = -1;
    sortSpec.Kol3 = -1;
    sortSpec.Enabled = true;
}

void TFormSlownikDrzew::ListViewOsobyColumnClick(int column)
{
    if (!gCatalogue || !InRange(ListModel->Columns(), column))
        return;
    const int attrId = ListModel->Columns()[size_t(column)].AttrId;
    if (attrId == -1)
        return;
    int selectedId = -1;
    const QModelIndexList selected = ui->ListViewOsoby->selectionModel()->selectedRows(0);
    if (!selected.isEmpty()) {
        // selectedRows promises no order, so the topmost row is searched for. Its id is kept
        // because sorting moves the row; with nothing selected, -1 makes FillList choose the first
        // row.
        const QModelIndex first = *std::min_element(selected.begin(), selected.end(),
                                                    [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        selectedId = ListModel->IdAt(first.row());
    }
    TWaitCursor wait;
    // the column just clicked stays in sight: the list keeps its horizontal place
    QScrollBar *across = ui->ListViewOsoby->horizontalScrollBar();
    const int horizontal = across->value();
    ToggleSortKey(gCatalogue->Objects->SortSpec, attrId);
    gCatalogue->Objects->Sort();
    FillList(selectedId, true);
    across->setValue(horizontal);
}

void TFormSlownikDrzew::ApplySort()
{
    if (!gCatalogue || !FormSortujOsoby)
        return;
    TWaitCursor wait;
    // The dialog's choice is written straight into the catalogue's sort settings, the same ones a
    // header click changes and FillList reads for the arrows.
    FormSortujOsoby->GetSort(gCatalogue->Objects->SortSpec);
    gCatalogue->Objects->Sort();
    RefreshList(-1);
}

void TFormSlownikDrzew::SortujOsoby()
{
    if (!gCatalogue || !FormSortujOsoby)
        return;
    FormSortujOsoby->OnZastosuj = [this] { ApplySort(); };
    // The dialog starts from the sort in force, including one set by a header click. The sorting
    // itself happens in ApplySort, which the dialog reaches through the callback.
    FormSortujOsoby->SetSort(gCatalogue->Objects->SortSpec);
    FormSortujOsoby->exec();
}

// ---------------------------------------------------------------------------------------------
// Look

void TFormSlownikDrzew::ApplyListFont()
{
    for (QWidget *view : {static_cast<QWidget *>(ui->ListViewOsoby), static_cast<QWidget *>(ui->ListViewOsobyKafelki),
                          static_cast<QWidget *>(ui->TreeViewStruktura)}) {
        QFont font = view->font();
        font.setFamily(gListFontName);
        view->setFont(font);
    }
    // Measured after the new font is set. The row headers are of fixed size, so this default is
    // the row height: a font 16 pixels high gives rows of 20.
    ui->ListViewOsoby->verticalHeader()->setDefaultSectionSize(ui->ListViewOsoby->fontMetrics().height() + 4);
}

void TFormSlownikDrzew::ApplyListLook()
{
    QTableView *list = ui->ListViewOsoby;
    QListView *tiles = ui->ListViewOsobyKafelki;
    const bool tileMode = gListViewAsKafelki == 1 || gListViewAsKafelki == 2;
    // Read before either view is hidden, because a hidden control loses the keyboard; the view
    // that takes over receives it further down.
    const bool hadFocus = list->hasFocus() || tiles->hasFocus();
    if (tileMode) {
        TileDelegate->Mode = gListViewAsKafelki;
        const int size = TKafelkiDelegate::kTileSize;
        tiles->setGridSize(QSize(size + 4, size + 4));
        SetBaseColor(tiles, gBackColor);
        SetBaseColor(ui->TreeViewStruktura, gBackColor);
        // the tiles are drawn again with the new mode
        tiles->viewport()->update();
    } else {
        SetBaseColor(list, ListColor);
        SetBaseColor(ui->TreeViewStruktura, ListColor);
    }
    list->setVisible(!tileMode);
    tiles->setVisible(tileMode);
    if (hadFocus)
        (tileMode ? static_cast<QWidget *>(tiles) : static_cast<QWidget *>(list))->setFocus();

    QAbstractButton *pressed = !tileMode                 ? static_cast<QAbstractButton *>(ui->SBLVLista)
                               : gListViewAsKafelki == 2 ? static_cast<QAbstractButton *>(ui->SBLVKafelki2)
                                                         : static_cast<QAbstractButton *>(ui->SBLVKafelki);
    // Checking a button from code does not emit clicked, so this does not lead back into
    // SBLVListaClick.
    pressed->setChecked(true);
}

void TFormSlownikDrzew::SBLVListaClick(int tag)
{
    // the selection is shared by both views and outlives the switch
    const QList<int> selected = SelectedObjectIds();
    // Focus and selection are noted as ids before the model is cleared, since the rows they refer
    // to disappear with it. Without a current row, the object last shown takes its place.
    int focused = FocusedObjectId();
    if (focused == -1)
        focused = CurrentObjectId;
    ListModel->Clear();
    gListViewAsKafelki = qBound(0, tag - kTagLista, 2);
    ApplyListLook();
    FillList(focused, true);
    if (selected.size() > 1) {
        SuppressSums = true;
        SuppressDetails = true;
        const QSet<int> wanted(selected.begin(), selected.end());
        QItemSelection rows;
        // Gathers neighbouring rows into ranges and runs one step past the last row, so that a run
        // reaching the end is closed too. With rows 1, 2 and 4 wanted out of five, it adds 1-2 at
        // row 3 and 4-4 at the extra step 5. Ids no longer listed simply find no row.
        for (int row = 0, first = -1; row <= ListModel->rowCount(); ++row) {
            const bool in = row < ListModel->rowCount() && wanted.contains(ListModel->IdAt(row));
            if (in && first < 0)
                first = row;
            if (!in && first >= 0) {
                rows.select(ListModel->index(first, 0), ListModel->index(row - 1, 0));
                first = -1;
            }
        }
        // Adds to the single row FillList has selected, without moving the current row; the sums
        // are then worked out once for the whole selection.
        ui->ListViewOsoby->selectionModel()->select(rows, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        SuppressSums = false;
        SuppressDetails = false;
        LabelSumatorClick();
    }
    if (gListViewAsKafelki == 0)
        SetListViewHeaderFrame(ui->ListViewOsoby);
}

void TFormSlownikDrzew::AdvSplitter2Moved()
{
    gDetailsWidth = ui->PanelSzczegoly->width();
    if (gListViewAsKafelki == 1 || gListViewAsKafelki == 2)
        ApplyListLook();
}
