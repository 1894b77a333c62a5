// The module tree: one node per module, its groupings under it and the values they group by;
// and the module switch with everything that showing a module sets up.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/ShownText.h"
#include "core/Statystyka.h"
#include "widgets/ElidedTexts.h"
#include "widgets/UWyborPol.h"
#include "widgets/WaitCursor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCollator>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QSplitter>
#include <QTreeWidget>

#include <functional>
#include <map>

namespace {

// Selection drives this code: a change of the current node reaches TreeViewStrukturaChange, which
// switches the module, builds a grouping's values or filters the objects by a value, and then
// refreshes the list where its contents change. What a node stands for is kept in this one data
// role, and its type depends on the level: a module code at level 0, the address of a GroupItem at
// level 1, a GroupFilterItem below. Read the level before reading the data. TreeUpdating is raised
// while nodes are cleared, deleted or reselected by code, so that the handler does not act on a
// half-built tree.
constexpr int kNodeData = Qt::UserRole;

// Node pictures; any will do as long as the kinds look different.
enum TNodeImage { ImageValue = 5, ImageGrouping = 17, ImageModule = 23, ImageGroupingBuilt = 25, ImageValueWithChildren = 27 };

QIcon NodeIcon(TNodeImage image)
{
    QStyle *style = QApplication::style();
    switch (image) {
    case ImageValue:
        return style->standardIcon(QStyle::SP_FileIcon);
    case ImageGrouping:
        return style->standardIcon(QStyle::SP_FileDialogListView);
    case ImageModule:
        return style->standardIcon(QStyle::SP_DirIcon);
    case ImageGroupingBuilt:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case ImageValueWithChildren:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    }
    return QIcon();
}

// Counts the ancestors: a module node gives 0, a grouping 1, a value 2, and a value of the second
// attribute 3. The node must not be null.
int NodeLevel(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *up = node->parent(); up; up = up->parent())
        ++level;
    return level;
}

// The grouping a level-1 node stands for, when the catalogue still holds it.
GroupItem *GroupingOfNode(const QTreeWidgetItem *node)
{
    if (!node || NodeLevel(node) != 1)
        return nullptr;
    // The stored address is only compared with the groupings the catalogue holds and is not
    // dereferenced, so a node whose grouping has been removed gives nullptr instead of a dangling
    // pointer.
    const auto *wanted = reinterpret_cast<const GroupItem *>(node->data(0, kNodeData).value<quintptr>());
    for (int i = 0; i < gCatalogue->GroupCount(); ++i) {
        if (gCatalogue->GetGroup(i) == wanted)
            return gCatalogue->GetGroup(i);
    }
    return nullptr;
}

// The text an object is grouped by.
QString GroupValue(const TObiektSK &object, int attrId)
{
    // FillGroupValueNodes counts by this text and HasGroupValue filters by it. Both must keep
    // using it, or a node's count and the list it opens would disagree.
    return TrimText(object.GetValueText(attrId, nullptr, 0));
}

// A value node shows exactly the objects it counts: same texts, letter case included.
bool HasGroupValue(const TObiektSK &object, const GroupFilterItem &item)
{
    // A ParentAttrId of -1 marks a value directly under a grouping, where one text decides. A
    // nested value needs both: node "S" under "red" shows the objects that are red and S, not
    // every S.
    return GroupValue(object, item.AttrId) == item.Value
        && (item.ParentAttrId == -1 || GroupValue(object, item.ParentAttrId) == item.ParentValue);
}

QTreeWidgetItem *ModuleNodeOf(QTreeWidgetItem *node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

// What a node stands for, so that the same node can be found after the tree was built again:
// its level, the grouping of a level-1 node, the value filter of a value node.
struct TNodeKey {
    // Levels start at 0, so a default key with -1 matches no node.
    int Level = -1;
    quintptr Grouping = 0;
    GroupFilterItem Value;
};

// The grouping a node of level 1 or below belongs to.
quintptr GroupingIdOf(const QTreeWidgetItem *node)
{
    // Value nodes climb to their level-1 ancestor. A module node, or null, has no grouping and
    // gives 0.
    while (node && NodeLevel(node) > 1)
        node = node->parent();
    return node && NodeLevel(node) == 1 ? node->data(0, kNodeData).value<quintptr>() : 0;
}

// Copies everything it needs, so the key outlives the node. RefreshModuleGroups relies on this: it
// takes the key, deletes the nodes and then searches among the new ones.
TNodeKey KeyOfNode(const QTreeWidgetItem *node)
{
    TNodeKey key;
    key.Level = NodeLevel(node);
    key.Grouping = GroupingIdOf(node);
    if (key.Level >= 2)
        key.Value = node->data(0, kNodeData).value<GroupFilterItem>();
    return key;
}

bool SameNode(const QTreeWidgetItem *node, const TNodeKey &key)
{
    // The grouping is compared as well as the filter, because two groupings of one module may use
    // the same attribute and so hold value nodes with equal filters.
    if (NodeLevel(node) != key.Level || GroupingIdOf(node) != key.Grouping)
        return false;
    if (key.Level == 1)
        return true;
    const GroupFilterItem item = node->data(0, kNodeData).value<GroupFilterItem>();
    return item.ModuleCode == key.Value.ModuleCode && item.AttrId == key.Value.AttrId && item.Value == key.Value.Value
        && item.ParentAttrId == key.Value.ParentAttrId && item.ParentValue == key.Value.ParentValue;
}

// The node under the module node that stands for the same thing as the key (the first such one
// of each grouping).
QTreeWidgetItem *FindNodeByKey(QTreeWidgetItem *moduleNode, const TNodeKey &key)
{
    // Walks the subtree with its own stack instead of recursion. The starting node itself is not
    // tested, and nullptr means that no node below it matches, for instance because no object has
    // that value any more.
    std::vector<QTreeWidgetItem *> pending{moduleNode};
    while (!pending.empty()) {
        QTreeWidgetItem *node = pending.back();
        pending.pop_back();
        for (int i = node->childCount() - 1; i >= 0; --i) {
            QTreeWidgetItem *child = node->child(i);
            if (SameNode(child, key))
                return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

void ShowGroupValue(const GroupFilterItem &item)
{
    TObiektySK &objects = *gCatalogue->Objects;
    // The empty search first undoes the previous filter. Without it, going from one value node to
    // another would narrow what the first had left visible, and often show nothing.
    objects.QuickSearch(-1, QString(), true, false, 0);
    for (const auto &object : objects.Items) {
        if (object->IsVisible(true))
            object->Visible = HasGroupValue(*object, item) ? 1 : 0;
    }
}

// Values in the locale's case-sensitive order; texts the collator calls equal but that differ
// stay apart, so that every node filters what it counts.
struct TValueOrder {
    QCollator Collator;
    TValueOrder()
    {
        Collator.setCaseSensitivity(Qt::CaseSensitive);
    }
    bool operator()(const QString &a, const QString &b) const
    {
        const int byLocale = Collator.compare(a, b);
        // std::map takes two keys for one when neither sorts before the other. The plain
        // comparison breaks the collator's ties, so only identical texts share a node.
        return byLocale != 0 ? byLocale < 0 : a < b;
    }
};

// A filter of another object's events, for controls that are not ours to subclass.
class TEventHook : public QObject
{
public:
    // The watched object becomes the parent, so Qt deletes the hook together with it, and the
    // callers may create one with a bare new and keep no pointer.
    TEventHook(QObject *watched, std::function<bool(QEvent *)> hook)
        : QObject(watched), m_hook(std::move(hook))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning true would swallow the event. The hooks installed here return false, so the
        // control still does its own work afterwards.
        return m_hook(event);
    }

private:
    std::function<bool(QEvent *)> m_hook;
};

} // namespace

// Must run once per form, after the ui objects exist: it creates the menus and the timer and makes
// the connections, and a second run would connect each handler again.
void TFormSlownikDrzew::SetUpTreeSearchAndDetails()
{
    qRegisterMetaType<GroupFilterItem>();

    // the module tree and its pop-up menu
    QTreeWidget *tree = ui->TreeViewStruktura;
    // a node too long for the panel shows whole when hovered
    ShowCutItemTextsAsToolTips(tree);
    // The signal also comes with a null item when no node is current; TreeViewStrukturaChange
    // returns early on that.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { TreeViewStrukturaChange(current); });
    PopupMenuStrukturaDrzewo = new QMenu(this);
    PopupMenuStrukturaDrzewo->setObjectName(QStringLiteral("PopupMenuStrukturaDrzewo"));
    QMenu *grouping = PopupMenuStrukturaDrzewo->addMenu(QStringLiteral("Grupuj wpisy w zbiorze"));
    // The object name matters: PopupMenuStrukturaDrzewoPopup finds the actions by it to enable or
    // disable them, so a name changed here must be changed there too.
    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption, void (TFormSlownikDrzew::*handler)()) {
        QAction *item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        if (handler)
            connect(item, &QAction::triggered, this, handler);
        return item;
    };
    addItem(grouping, "Dodajgrupowanie1", QStringLiteral("Dodaj nową grupę"), &TFormSlownikDrzew::DodajGrupowanie);
    addItem(grouping, "Usugrup1", QStringLiteral("Usuń grupę"), &TFormSlownikDrzew::UsunGrupe);
    addItem(grouping, "Odwie2", QStringLiteral("Odśwież grupę"), &TFormSlownikDrzew::Odwie2Click);
    addItem(PopupMenuStrukturaDrzewo, "Edytorzbiorw1", QStringLiteral("Edytor zbiorów..."),
            &TFormSlownikDrzew::Edytujtypyobiektw1Click);
    addItem(PopupMenuStrukturaDrzewo, "Odwiewszystkiegrupy1", QStringLiteral("Odśwież wszystkie grupy"),
            &TFormSlownikDrzew::Odwiewszystkiegrupy1Click);
    connect(PopupMenuStrukturaDrzewo, &QMenu::aboutToShow, this, &TFormSlownikDrzew::PopupMenuStrukturaDrzewoPopup);
    ui->AdvToolButton2->setMenu(PopupMenuStrukturaDrzewo);
    connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](const QPoint &at) {
        // a right click selects the node first
        if (QTreeWidgetItem *node = tree->itemAt(at))
            tree->setCurrentItem(node);
        PopupMenuStrukturaDrzewo->popup(tree->viewport()->mapToGlobal(at));
    });
    connect(ui->Buttondodaj, &QPushButton::clicked, this, &TFormSlownikDrzew::DodajGrupowanie);
    connect(ui->ButtonUsunGrupe, &QPushButton::clicked, this, &TFormSlownikDrzew::UsunGrupe);
    connect(ui->PokapanelFoldery1, &QAction::triggered, this, &TFormSlownikDrzew::PokapanelFoldery1Click);

    // the breadcrumb: a click anywhere on it opens the module menu
    PopupMenuTypyObiektow = new QMenu(this);
    PopupMenuTypyObiektow->setObjectName(QStringLiteral("PopupMenuTypyObiektow"));
    ui->HTMLabelHomeLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    ui->HTMLabelHomeLabel->setCursor(Qt::PointingHandCursor);
    new TEventHook(ui->HTMLabelHomeLabel, [this](QEvent *event) {
        if (event->type() == QEvent::MouseButtonRelease)
            HTMLabelHomeLabelClick();
        return false;
    });

    // the quick search
    TimerStartFiltr = new QTimer(this);
    TimerStartFiltr->setObjectName(QStringLiteral("TimerStartFiltr"));
    // The timer is only configured here, not started. ShowModule stops it, so that a search still
    // waiting does not run on the next module.
    TimerStartFiltr->setInterval(400);
    connect(TimerStartFiltr, &QTimer::timeout, this, &TFormSlownikDrzew::TimerStartFiltrTimer);
    for (QLineEdit *box : {ui->ButtonedEditFiltrNazwa, ui->ButtonedEditFiltrOpis}) {
        // textChanged also fires when code sets the text, which is why ShowModule blocks the
        // signals of these boxes before it clears them. Enter skips the delay and searches at
        // once.
        connect(box, &QLineEdit::textChanged, this, &TFormSlownikDrzew::WyszukajZDeley);
        connect(box, &QLineEdit::returnPressed, this, &TFormSlownikDrzew::WyszukajOsoby);
    }
    // the all-fields box keeps its button on the right, which only shows that the box searches
    ui->ButtonedEditFiltrOpis->addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                         QLineEdit::TrailingPosition);
    connect(ui->ComboBoxWyszukajSposob, &QComboBox::activated, this, &TFormSlownikDrzew::WyszukajOsoby);
    PopupMenuFiltry = new QMenu(this);
    PopupMenuFiltry->setObjectName(QStringLiteral("PopupMenuFiltry"));
    ui->AdvToolButton1->setMenu(PopupMenuFiltry);
    connect(ui->SpeedButtonUsunFiltr, &QToolButton::clicked, this, &TFormSlownikDrzew::WyczyscFiltrOsob);

    // the hidden attribute-filter row
    connect(ui->ComboBoxSzukajOsoba, &QComboBox::activated, this, [](int index) { gActiveFilter = index; });
    for (QComboBox *box : {ui->ComboBoxFiltr1, ui->ComboBoxFiltr2, ui->EditSearchOsoby}) {
        // Without NoInsert, pressing Enter in an editable box would add the typed text to its list
        // of values.
        box->setInsertPolicy(QComboBox::NoInsert);
        connect(box, &QComboBox::activated, this, &TFormSlownikDrzew::WyszukajOsoby);
        // textEdited reports typing only, so text set by code starts no search. lineEdit() exists
        // only for an editable combo box, so these three must stay editable in the form.
        connect(box->lineEdit(), &QLineEdit::textEdited, this, &TFormSlownikDrzew::WyszukajOsoby);
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, &TFormSlownikDrzew::WyszukajOsoby);
        new TEventHook(box, [this, box](QEvent *event) {
            // The hook sees the press before the box does, so the values are filled in by the time
            // the list drops down.
            if (event->type() == QEvent::MouseButtonPress)
                FillFilterValues(box);
            return false;
        });
    }

    // the details panel
    connect(ui->Pokaszczegy1, &QAction::triggered, this, &TFormSlownikDrzew::Pokaszczegy1Click);
}

QString TFormSlownikDrzew::ModuleCaption(const KWModulItem &module, bool withCount) const
{
    // A module "Books" holding 12 objects gives "Books [12]"; with none, or when the count is not
    // wanted, it gives just "Books".
    if (withCount && module.ObjectCount != 0)
        return module.Name + QStringLiteral(" [") + QString::number(module.ObjectCount) + u']';
    return module.Name;
}

QString TFormSlownikDrzew::GroupingCaption(const GroupItem &grouping) const
{
    QStringList names;
    // An id the module has no attribute for is left out, so a grouping by one attribute reads
    // "Colour" and one by two reads "Colour | Size".
    for (const int id : {grouping.Atr_1, grouping.Atr_2}) {
        if (const TOpisAtr *def = gCatalogue->FindAttr(grouping.Modul, id))
            names.append(def->DisplayName());
    }
    return names.join(QStringLiteral(" | "));
}

namespace {

void SetBreadcrumb(QLabel *label, const QString &caption)
{
    // The label shows rich text, so the module's name is escaped; otherwise a name such as "A<B"
    // would be read as markup.
    label->setText(QStringLiteral("<a href=\"open_0\">[Zbiór]</a> -> ") + caption.toHtmlEscaped());
}

void SetTreeHeader(QLabel *label)
{
    // the pseudo-module of the full edition is no collection of its own
    const int count = gSingleModuleEdition ? gCatalogue->ModuleCount() : gCatalogue->ModuleCount() - 1;
    // With five modules in the catalogue the header says 5 in a single-module edition and 4 in the
    // full one.
    label->setText(QStringLiteral("Zbiory [") + QString::number(count) + u']');
}

} // namespace

bool TFormSlownikDrzew::SelectModule(const QString &code, bool)
{
    // False means that nothing was done because the module is already shown. ZmienModulMenu uses
    // this to decide whether it must list the module again itself.
    if (code == ModuleCode)
        return false;
    // The layout and sort keys are stored under the old code, so this must come before ShowModule,
    // which overwrites ModuleCode. An empty code means that no module has been shown yet and there
    // is nothing to store.
    if (!ModuleCode.isEmpty()) {
        SaveColumnLayout(ModuleCode, gColumnSettings->GetSetName(ModuleCode));
        gCatalogue->Objects->SaveSortKeys(ModuleCode);
    }
    // Showing the module empties the search boxes without a search of its own; a search typed
    // here would have been undone by one, so it is undone now.
    if (!ui->ButtonedEditFiltrNazwa->text().isEmpty() || !ui->ButtonedEditFiltrOpis->text().isEmpty())
        gCatalogue->Objects->QuickSearch(-1, QString(), true, false, 0);
    ShowModule(code);
    return true;
}

void TFormSlownikDrzew::ShowModule(const QString &code)
{
    // An unknown code falls back to the first module, and with no modules at all the form stays as
    // it was. After this point use module->Code, not the argument, since the two may differ.
    KWModulItem *module = gCatalogue->FindModule(code);
    if (!module)
        module = gCatalogue->GetModule(0);
    if (!module)
        return;
    ModuleCode = module->Code;
    // The two codes are set together and must stay equal: SelectModule compares with ModuleCode,
    // while the tree handler compares with CurrentModuleCode.
    gCatalogue->CurrentModuleCode = module->Code;
    SetBreadcrumb(ui->HTMLabelHomeLabel, ModuleCaption(*module, true));
    SetTreeHeader(ui->HTMLabelListaZbiorow);
    ui->PanelBack->setVisible(true);
    ui->ImageLTlo->setVisible(false);
    gCatalogue->Objects->LoadSortKeys(module->Code);
    RebuildFilterControls(true, true, true);

    // The boxes are emptied without the delayed search: a filter that brought us here keeps its
    // result, and a search still waiting belongs to the module shown before.
    TimerStartFiltr->stop();
    for (QLineEdit *box : {ui->ButtonedEditFiltrNazwa, ui->ButtonedEditFiltrOpis}) {
        const QSignalBlocker quiet(box);
        box->clear();
    }

    QList<int> sizes = ui->AdvSplitter2->sizes();
    if (sizes.size() == 2) {
        const int total = sizes[0] + sizes[1];
        sizes[1] = gDetailsWidth;
        // With 1000 pixels to share and a details width of 300, the list gets 700. With only 250
        // to share the difference would be -50, so the list is given 1 instead.
        sizes[0] = qMax(1, total - gDetailsWidth);
        ui->AdvSplitter2->setSizes(sizes);
    }
    static const char *const kViewButtons[] = {"SBLVLista", "SBLVKafelki", "SBLVKafelki2"};
    if (gListViewAsKafelki >= 0 && gListViewAsKafelki < 3) {
        if (auto *button = findChild<QAbstractButton *>(QLatin1String(kViewButtons[gListViewAsKafelki])))
            button->setChecked(true);
    }
    // Order matters: the columns are built for the new module and the objects sorted by the keys
    // loaded above before the list is filled from them.
    BuildColumns(module->Code, gColumnSettings->GetSetName(module->Code), false);
    gCatalogue->Objects->Sort();
    FillList(-1, false);
    // The list or its tiles, whichever shows, takes the keyboard; but a switch made with the
    // arrows in the module tree leaves it there, so the arrows go on walking the tree.
    if (ui->TreeViewStruktura->hasFocus())
        return;
    for (QWidget *view : {static_cast<QWidget *>(ui->ListViewOsoby), static_cast<QWidget *>(ui->ListViewOsobyKafelki)}) {
        if (view->isVisible() && view->focusPolicy() != Qt::NoFocus) {
            view->setFocus();
            break;
        }
    }
}

void TFormSlownikDrzew::RebuildTree()
{
    // When the catalogue no longer holds the shown module, the breadcrumb keeps its old text.
    if (const KWModulItem *module = gCatalogue->FindModule(ModuleCode))
        SetBreadcrumb(ui->HTMLabelHomeLabel, ModuleCaption(*module, false));
    SetTreeHeader(ui->HTMLabelListaZbiorow);
    FillTree();
}

void TFormSlownikDrzew::FillTree()
{
    QTreeWidget *tree = ui->TreeViewStruktura;
    // Clearing the tree changes the current item, and the handler would then refresh the list in
    // the middle of the rebuild.
    TreeUpdating = true;
    // The modules keep pointers to their nodes, and clear() deletes those nodes. They are reset
    // first because ZmienModulMenu follows them.
    for (const auto &module : gCatalogue->Modules)
        module->TreeNode = nullptr;
    tree->clear();
    ui->Buttondodaj->setEnabled(false);
    ui->ButtonUsunGrupe->setEnabled(false);
    // The captions below include the object counts, so the recount must come before the nodes are
    // made.
    gCatalogue->RecountModuleObjects();

    QTreeWidgetItem *shown = nullptr;
    for (const auto &module : gCatalogue->Modules) {
        auto *node = new QTreeWidgetItem(tree, QStringList{ModuleCaption(*module, true)});
        node->setData(0, kNodeData, module->Code);
        node->setIcon(0, NodeIcon(ImageModule));
        module->TreeNode = node;
        if (module->Code == ModuleCode)
            shown = node;
        for (const auto &grouping : gCatalogue->Groups) {
            if (grouping->Modul != module->Code)
                continue;
            // The grouping starts without children. Its values are counted only when the node is
            // selected, which keeps filling the tree cheap in a large catalogue.
            auto *child = new QTreeWidgetItem(node, QStringList{GroupingCaption(*grouping)});
            child->setData(0, kNodeData, QVariant::fromValue(quintptr(grouping.get())));
            child->setIcon(0, NodeIcon(ImageGrouping));
        }
    }
    // Lowered before the selection below, which is meant to reach the handler.
    TreeUpdating = false;
    // selecting the shown module's node lists all its objects again
    if (shown)
        tree->setCurrentItem(shown);
}

// Makes one node per distinct value, with its count, and calls itself once for the second
// attribute. For objects (red, S), (red, M) and (blue, S), grouping by colour and then size gives
// "blue (1)" over "S (1)", and "red (2)" over "M (1)" and "S (1)".
void TFormSlownikDrzew::FillGroupValueNodes(QTreeWidgetItem *parent, const KWModulItem &module, int attr,
                                            int nextAttr, int parentAttr, const QString &parentValue)
{
    std::map<QString, TObStat, TValueOrder> values;
    for (const auto &object : gCatalogue->Objects->Items) {
        if (!object->InModule(module.Code))
            continue;
        // On the nested call, only objects with the parent's value are counted, so the children's
        // counts add up to the parent's.
        if (parentAttr != -1 && GroupValue(*object, parentAttr) != parentValue)
            continue;
        TObStat &row = values[GroupValue(*object, attr)];
        ++row.ObjectCount;
        row.AddID(object->ID);
    }
    for (const auto &[value, row] : values) {
        const QString caption = (value.isEmpty() ? QStringLiteral("?") : ShownText(value)) + QStringLiteral(" (")
                                + QString::number(row.ObjectCount) + u')';
        GroupFilterItem item;
        item.ModuleCode = module.Code;
        item.AttrId = attr;
        // The filter keeps the raw value, not the caption: the node shown as "?" must match
        // objects whose text is empty, not ones that contain a question mark.
        item.Value = value;
        if (parentAttr != -1) {
            item.ParentAttrId = parentAttr;
            item.ParentValue = parentValue;
        }
        auto *node = new QTreeWidgetItem(parent, QStringList{caption});
        node->setData(0, kNodeData, QVariant::fromValue(item));
        // The nested call passes -1 as its next attribute, which ends the recursion at two levels
        // of values.
        if (nextAttr != -1)
            FillGroupValueNodes(node, module, nextAttr, -1, attr, value);
        node->setIcon(0, NodeIcon(nextAttr != -1 ? ImageValueWithChildren : ImageValue));
    }
}

// Rebuilds the groupings of one module with their values counted at once. withLock makes it pause
// repainting and expand the module node itself; a caller that passes false, as
// Odwiewszystkiegrupy1Click does, pauses repainting around the whole loop.
void TFormSlownikDrzew::RefreshModuleGroups(QTreeWidgetItem *moduleNode, bool withLock)
{
    if (!moduleNode || NodeLevel(moduleNode) != 0)
        return;
    const KWModulItem *module = gCatalogue->FindModule(moduleNode->data(0, kNodeData).toString());
    if (!module)
        return;
    QTreeWidget *tree = ui->TreeViewStruktura;
    if (withLock)
        tree->setUpdatesEnabled(false);
    // a node of this module that is current is found again among the new nodes
    QTreeWidgetItem *current = tree->currentItem();
    const bool currentInside = current && current != moduleNode && ModuleNodeOf(current) == moduleNode;
    const TNodeKey currentKey = currentInside ? KeyOfNode(current) : TNodeKey();
    TreeUpdating = true;
    // The selection is moved to the module node, which survives, before its children are deleted;
    // otherwise the tree would pick another current node as they go.
    if (currentInside)
        tree->setCurrentItem(moduleNode);
    qDeleteAll(moduleNode->takeChildren());
    TreeUpdating = false;
    for (const auto &grouping : gCatalogue->Groups) {
        if (grouping->Modul != module->Code)
            continue;
        auto *node = new QTreeWidgetItem(moduleNode, QStringList{GroupingCaption(*grouping)});
        node->setData(0, kNodeData, QVariant::fromValue(quintptr(grouping.get())));
        FillGroupValueNodes(node, *module, grouping->Atr_1, grouping->Atr_2, -1, QString());
        node->setExpanded(true);
        tree->expandRecursively(tree->indexFromItem(node));
        node->setIcon(0, NodeIcon(ImageGroupingBuilt));
    }
    if (currentInside) {
        // the same node again, quietly: the list already shows it; when its value is gone, the
        // module node and the whole module
        if (QTreeWidgetItem *again = FindNodeByKey(moduleNode, currentKey)) {
            TreeUpdating = true;
            tree->setCurrentItem(again);
            TreeUpdating = false;
        } else {
            // The module node has been current since before the rebuild, so selecting it again
            // would send no signal; the handler is called directly.
            TreeViewStrukturaChange(moduleNode);
        }
    }
    if (withLock) {
        tree->expandRecursively(tree->indexFromItem(moduleNode));
        tree->setUpdatesEnabled(true);
    }
}

void TFormSlownikDrzew::TreeViewStrukturaChange(QTreeWidgetItem *node)
{
    if (TreeUpdating || !node)
        return;
    // Both buttons go off first, and each level turns on only what it allows: adding on a module
    // node, removing on a grouping, neither on a value.
    ui->Buttondodaj->setEnabled(false);
    ui->ButtonUsunGrupe->setEnabled(false);
    TWaitCursor wait;
    switch (NodeLevel(node)) {
    case 0: {
        ui->Buttondodaj->setEnabled(true);
        const QString code = node->data(0, kNodeData).toString();
        if (code != gCatalogue->CurrentModuleCode)
            SelectModule(code, false);
        // Runs even when the module did not change, because a value node of the same module may
        // have left its filter on.
        gCatalogue->Objects->QuickSearch(-1, QString(), true, false, 0);
        RefreshList(-1);
        break;
    }
    case 1: {
        ui->ButtonUsunGrupe->setEnabled(true);
        const GroupItem *grouping = GroupingOfNode(node);
        // No children means the values have not been built yet, or were removed by Odwie2Click to
        // force a new count. Selecting a grouping leaves the list as it is.
        if (grouping && node->childCount() == 0) {
            if (const KWModulItem *module = gCatalogue->FindModule(grouping->Modul))
                FillGroupValueNodes(node, *module, grouping->Atr_1, grouping->Atr_2, -1, QString());
            node->setExpanded(true);
            node->setIcon(0, NodeIcon(ImageGroupingBuilt));
        }
        break;
    }
    default: {
        const GroupFilterItem item = node->data(0, kNodeData).value<GroupFilterItem>();
        // The module is switched before the filter is set, since the filter works on the objects
        // visible after the switch.
        if (item.ModuleCode != gCatalogue->CurrentModuleCode)
            SelectModule(item.ModuleCode, false);
        ShowGroupValue(item);
        RefreshList(-1);
        break;
    }
    }
}

void TFormSlownikDrzew::PopupMenuStrukturaDrzewoPopup()
{
    // The two buttons hold the state that TreeViewStrukturaChange worked out for the current node,
    // and the menu copies it instead of testing the node again.
    PopupMenuStrukturaDrzewo->findChild<QAction *>(QStringLiteral("Dodajgrupowanie1"))->setEnabled(ui->Buttondodaj->isEnabled());
    for (const char *name : {"Usugrup1", "Odwie2"})
        PopupMenuStrukturaDrzewo->findChild<QAction *>(QLatin1String(name))->setEnabled(ui->ButtonUsunGrupe->isEnabled());
}

void TFormSlownikDrzew::DodajGrupowanie()
{
    QTreeWidget *tree = ui->TreeViewStruktura;
    QTreeWidgetItem *moduleNode = tree->currentItem();
    if (!moduleNode || NodeLevel(moduleNode) != 0 || !FormWyborPol)
        return;
    const KWModulItem *module = gCatalogue->FindModule(moduleNode->data(0, kNodeData).toString());
    if (!module)
        return;
    FormWyborPol->SetTitle(module->Name + QStringLiteral(" [Grupowanie]"));
    FormWyborPol->LabelGrupowanie()->setVisible(true);
    FormWyborPol->AddField(-100, QString());
    for (const auto &def : module->Attributes)
        FormWyborPol->AddField(def->ID, def->DisplayName());
    if (FormWyborPol->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = FormWyborPol->ChosenIds;
    if (chosen.isEmpty())
        return; // a grouping by nothing would only hold "?"

    auto grouping = std::make_unique<GroupItem>();
    grouping->Modul = module->Code;
    // The order of choice sets the nesting: ids 7 and 12 group by 7 and then, inside each value,
    // by 12. A single id leaves the second at -1, and ids after the second are not used.
    grouping->Atr_1 = chosen.at(0).toInt();
    grouping->Atr_2 = chosen.size() > 1 ? chosen.at(1).toInt() : -1;
    auto *node = new QTreeWidgetItem(moduleNode, QStringList{GroupingCaption(*grouping)});
    node->setIcon(0, NodeIcon(ImageGrouping));
    tree->scrollToItem(node);
    // Ownership passes to the catalogue and the local pointer is empty afterwards, so the node
    // takes its address from the returned one.
    GroupItem *added = gCatalogue->AddGroup(std::move(grouping));
    node->setData(0, kNodeData, QVariant::fromValue(quintptr(added)));
    // Marked before UpdateCaption, which reads the modified state to decide on the asterisk.
    gCatalogue->Objects->SetModified(true);
    UpdateCaption();
}

void TFormSlownikDrzew::UsunGrupe()
{
    QTreeWidget *tree = ui->TreeViewStruktura;
    QTreeWidgetItem *node = tree->currentItem();
    GroupItem *grouping = GroupingOfNode(node);
    if (!grouping)
        return;
    gCatalogue->RemoveGroup(grouping);
    // The parent has to be read before the node is deleted below. From here on the removed
    // grouping must not be touched.
    QTreeWidgetItem *moduleNode = node->parent();
    TreeUpdating = true;
    delete node;
    tree->setCurrentItem(moduleNode);
    TreeUpdating = false;
    // the module node is current now, so the list shows the whole module, whatever value node
    // filtered it before
    TreeViewStrukturaChange(moduleNode);
    gCatalogue->Objects->SetModified(true);
    UpdateCaption();
}

void TFormSlownikDrzew::Odwie2Click()
{
    QTreeWidgetItem *node = ui->TreeViewStruktura->currentItem();
    if (!GroupingOfNode(node))
        return;
    ui->TreeViewStruktura->setUpdatesEnabled(false);
    TreeUpdating = true;
    // An empty grouping node is what makes the handler count the values anew. The current node is
    // the grouping itself, so none of the deleted children is current.
    qDeleteAll(node->takeChildren());
    TreeUpdating = false;
    TreeViewStrukturaChange(node);
    ui->TreeViewStruktura->setUpdatesEnabled(true);
}

void TFormSlownikDrzew::Odwiewszystkiegrupy1Click()
{
    QTreeWidget *tree = ui->TreeViewStruktura;
    tree->setUpdatesEnabled(false);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        RefreshModuleGroups(tree->topLevelItem(i), false);
    tree->setUpdatesEnabled(true);
    // the values may have changed under the node kept current: the list shows them as they are now
    if (QTreeWidgetItem *current = tree->currentItem(); current && NodeLevel(current) >= 2)
        TreeViewStrukturaChange(current);
}

void TFormSlownikDrzew::PokapanelFoldery1Click()
{
    const bool shown = ui->PokapanelFoldery1->isChecked();
    ui->PanelGrupowanie->setVisible(shown);
    if (!shown)
        return;
    QSplitter *splitter = ui->AdvSplitterGrupy;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() == 2) {
        const int total = sizes[0] + sizes[1];
        // The first pane gets 100 pixels and the other the rest: 500 becomes 100 and 400. If the
        // total is below 100, the second gets 0 rather than a negative size.
        sizes = {100, qMax(0, total - 100)};
        splitter->setSizes(sizes);
    }
}

void TFormSlownikDrzew::HTMLabelHomeLabelClick()
{
    ShowModuleMenu(false);
}

void TFormSlownikDrzew::ShowModuleMenu(bool newObject)
{
    QMenu *menu = PopupMenuTypyObiektow;
    menu->clear();
    for (int i = 0; i < gCatalogue->ModuleCount(); ++i) {
        const KWModulItem *module = gCatalogue->GetModule(i);
        const bool all = module->Code == kAllModulesCode;
        // Inactive modules are left out, except the pseudo-module, which the switching menu offers
        // even when it is inactive.
        if (!module->Active && !(all && !newObject))
            continue;
        // no object belongs to the pseudo-module
        if (all && newObject)
            continue;
        QAction *item = menu->addAction(EscapedMenuText(newObject ? module->NameSingle : ModuleCaption(*module, true)));
        item->setData(i);
        item->setProperty("newObject", newObject);
        // The handlers run after this method has returned, so they capture the index by value and
        // look the module up then. The index holds because the menu is built again each time it
        // opens.
        if (newObject)
            connect(item, &QAction::triggered, this, [this, i] { BitBtnNowaOsobaClick(i); });
        else
            connect(item, &QAction::triggered, this, [this, item] { ZmienModulMenu(item); });
        if (all)
            menu->addSeparator();
    }
    menu->addSeparator();
    QAction *editor = menu->addAction(QStringLiteral("Edytor zbiorów..."));
    editor->setObjectName(QStringLiteral("Edytorzbiorw3"));
    connect(editor, &QAction::triggered, this, &TFormSlownikDrzew::Edytujtypyobiektw1Click);
    menu->popup(QCursor::pos());
}

void TFormSlownikDrzew::ZmienModulMenu(QAction *item)
{
    const KWModulItem *module = item ? gCatalogue->GetModule(item->data().toInt()) : nullptr;
    if (!module)
        return;
    const bool changed = SelectModule(module->Code, false);
    // The pointer is null until FillTree has made the node; the module has then been switched
    // already, and only the tree has nothing to follow with.
    QTreeWidgetItem *node = module->TreeNode;
    if (!node)
        return;
    // after a real switch the tree only follows; the module already shown is listed whole again
    TreeUpdating = true;
    ui->TreeViewStruktura->setCurrentItem(node);
    TreeUpdating = false;
    // SelectModule did nothing in this case, so the handler is called to drop a value filter and
    // list the whole module.
    if (!changed)
        TreeViewStrukturaChange(node);
}
