// The main window's command surface: the menu bar, the list's pop-up menu, the buttons by the list
// and the rule that enables, hides and names their items before a menu opens (SprawdzMenu).
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "shell/ListaObiektowModel.h"
#include "widgets/UZestawyParametrow.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// A menu item with its object name; the handler, when given, runs on a click.
template <typename Handler>
QAction *AddItem(QMenu *menu, const char *name, const QString &caption, QObject *context, Handler handler)
{
    // The menu becomes the parent of the new action, so it deletes the action and findChild can
    // reach it from the window above.
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    // Passing the context object ends the connection when that object is destroyed, so a handler
    // that captures the window's pointer cannot run after the window is gone.
    QObject::connect(item, &QAction::triggered, context, handler);
    return item;
}

// Nothing in the program shows these items; tests trigger their actions.
template <typename Handler>
QAction *AddHiddenItem(QMenu *menu, const char *name, const QString &caption, QObject *context, Handler handler)
{
    QAction *item = AddItem(menu, name, caption, context, handler);
    // Hiding is used instead of setEnabled(false) because QAction::trigger() ignores an item that
    // was explicitly disabled, while it still runs the handler of one that is just hidden.
    item->setVisible(false);
    return item;
}

// The object name goes on the QMenu itself, not on the action that opens it, because Submenu()
// looks for a QMenu. The new submenu belongs to the parent menu.
QMenu *AddSubmenu(QMenu *menu, const char *name, const QString &caption)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(QLatin1String(name));
    return sub;
}

// The hidden emission-data update answers nothing.
void NoAction() {}

} // namespace

// Doubles each ampersand, since Qt reads a single one in a menu caption as the mark of a mnemonic
// key. "A & B" becomes "A && B" and is drawn as "A & B". Apply it once: a second pass would make
// four ampersands and two would show.
QString EscapedMenuText(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

// Searches the window's children at any depth for an action with this object name and gives null
// when there is none. The names set while the menus are built are therefore keys: renaming an item
// means renaming it in UpdateCommandStates and SprawdzMenu too, and a name must stay unique among
// the actions.
QAction *TFormSlownikDrzew::MenuItem(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name));
}

// Same search as MenuItem, but for the QMenu whose contents are to be refilled; null when no
// submenu has the name.
QMenu *TFormSlownikDrzew::Submenu(const char *name) const
{
    return findChild<QMenu *>(QLatin1String(name));
}

// Completes the menu bar that the form already holds, so the ui objects must exist before the
// call. It creates and connects objects without looking for earlier ones, so it is meant to run
// once. New entries are placed by inserting them before an existing item, and several submenus
// stay empty here because they are filled just before they open.
void TFormSlownikDrzew::SetUpMenus()
{
    QMenuBar *bar = ui->MainMenu1;
    QMenu *plik = ui->Drzewa1;

    // "Plik": the hidden coin-list submenu of the imports, and the administration
    QMenu *imports = ui->Importujdane1;
    QAction *csvItem = ui->ImportzplikuCSV1;
    QMenu *coins = new QMenu(QStringLiteral("Monety"), imports);
    coins->setObjectName(QStringLiteral("Monety1"));
    // Both insertions use the CSV item as anchor, so the order of the calls is the order on
    // screen: the submenu, the separator, then the CSV item.
    imports->insertMenu(csvItem, coins);
    imports->insertSeparator(csvItem);
    // A submenu's entry is hidden through its menuAction(); the visibility of the QMenu itself is
    // that of its pop-up window.
    coins->menuAction()->setVisible(false);
    AddHiddenItem(coins, "Dodajmonetyzlistymonetkolek1",
                  QStringLiteral("Importuj monety z listy monet kolekcjonerskich od 1995 ..."), this,
                  [this] { Dodajmonetyzlistymonetkolek1Click(true); });
    AddHiddenItem(coins, "Aktualizujdaneoemisji1",
                  QStringLiteral("Aktualizuj dane o emisji, opisie i linkach zaimportowanych monet kolekcjonerskich"),
                  this, &NoAction);
    QMenu *admin = new QMenu(QStringLiteral("Adminstracja"), plik);
    admin->setObjectName(QStringLiteral("Adminstracja1"));
    // insertMenu does not take ownership, which is why the submenu was created with the "Plik"
    // menu as its parent. The separator inserted next lands between it and the closing item.
    plik->insertMenu(ui->ZamknijM, admin);
    plik->insertSeparator(ui->ZamknijM);
    AddItem(admin, "ResetujzawartopolaID1",
            QStringLiteral("Ustaw nową wartość w polu ID dla wszystkich obiektów (kolejna liczba porządkowa, "
                           "zaczynając od wartości 100 000)"),
            this, [this] { ResetujzawartopolaID1Click(); });

    // "Edycja"
    QMenu *edycja = new QMenu(QStringLiteral("Edycja"), bar);
    edycja->setObjectName(QStringLiteral("Edycja1"));
    bar->insertMenu(ui->Widok1->menuAction(), edycja);
    // Left empty here: BuildModuleMenus fills it with one entry per usable module whenever
    // SprawdzMenu runs.
    AddSubmenu(edycja, "Nowy1", QStringLiteral("Dodaj"));
    edycja->addSeparator();
    AddItem(edycja, "Wstawjakonowy1", QStringLiteral("Wstaw jako nowy ..."), this, [this] { Wstawjakonowy1Click(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D));
    edycja->addSeparator();
    AddItem(edycja, "Edytuj2", QStringLiteral("Edytuj ..."), this, [this] { BitBtnEdytujDaneOsobyClick(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    edycja->addSeparator();
    AddItem(edycja, "Podgld2", QStringLiteral("Podgląd"), this, [this] { PodgladObiektu(); });
    AddItem(edycja, "EdytujszablonPodgld1", QStringLiteral("Edytuj szablon [Podgląd]"), this,
            [this] { EdytujszablonPodgld1Click(); });
    edycja->addSeparator();
    AddItem(edycja, "Usu2", QStringLiteral("Usuń"), this, [this] { BitBtnUsunOsobeClick(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    AddHiddenItem(edycja, "Usuwszystkiepozycjezlisty1", QStringLiteral("Usuń wszystkie pozycje z listy"), this,
                  [this] { Usuwszystkiepozycjezlisty1Click(); });
    edycja->addSeparator();
    AddItem(edycja, "Edytorzbiorw2", QStringLiteral("Edytor zbiorów..."), this, [this] { Edytujtypyobiektw1Click(); });
    edycja->addSeparator();
    AddItem(edycja, "Wyszukaj2", QStringLiteral("Wyszukaj ..."), this, [this] { BitBtnWyszukajOsobyClick(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Ctrl+S belongs to "Zapisz": here it is only shown
    AddItem(edycja, "Sortuj2", QStringLiteral("Sortuj ...\tCtrl+S"), this, [this] { SortujOsoby(); });
    edycja->addSeparator();
    AddItem(edycja, "Usugi1", QStringLiteral("Słowniki ..."), this, [this] { Usugi1Click(); });
    // aboutToShow is emitted before the menu is drawn, so the states, captions and submenus set by
    // SprawdzMenu already hold for this opening.
    connect(edycja, &QMenu::aboutToShow, this, &TFormSlownikDrzew::SprawdzMenu);

    // "Widok"
    QMenu *widok = ui->Widok1;
    QAction *firstTick = ui->Pokaszczegy1;
    QAction *refresh = new QAction(QStringLiteral("Odśwież"), widok);
    refresh->setObjectName(QStringLiteral("Odwie1"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, [this] { OdswiezListe(); });
    // insertAction leaves ownership alone, so the action was given the menu as parent. It goes in
    // front of the first tick item, followed by a separator.
    widok->insertAction(firstTick, refresh);
    widok->insertSeparator(firstTick);
    widok->addSeparator();
    AddSubmenu(widok, "Dostosujkolumny2", QStringLiteral("Dostosuj kolumny"));
    // This menu needs just its column submenu rebuilt, so it has its own slot instead of
    // SprawdzMenu.
    connect(widok, &QMenu::aboutToShow, this, &TFormSlownikDrzew::Widok1Click);

    // "Wydruk": copies of the pop-up's report items, made each time it opens
    QMenu *wydruk = new QMenu(QStringLiteral("Wydruk"), bar);
    wydruk->setObjectName(QStringLiteral("Wydruk1"));
    bar->insertMenu(ui->Pomoc1->menuAction(), wydruk);
    // The caption "r1" and the tag 0 are placeholders. SprawdzMenu overwrites both from the
    // pop-up's item of the same name without the final M, so captions and tags are to be changed
    // there, not here.
    AddReportItem(wydruk, "Raportszczegowywybranapozycja1M", QStringLiteral("r1"), 0);
    AddReportItem(wydruk, "RaportszczegowyWybranyModulM", QStringLiteral("r2"), 0);
    AddReportItem(wydruk, "RaportszczegowyWszystkieobiekty1M", QStringLiteral("r3"), 0);
    wydruk->addSeparator();
    AddReportItem(wydruk, "ListaobiektwzbiorWybranyM", QStringLiteral("rl1"), 0);
    AddReportItem(wydruk, "ListaobiektwzbiorAllM", QStringLiteral("rl2"), 0);
    wydruk->addSeparator();
    AddItem(wydruk, "Statystyka1", QStringLiteral("Statystyka ..."), this, [this] { Statystyka1Click(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(wydruk, &QMenu::aboutToShow, this, &TFormSlownikDrzew::SprawdzMenu);

    // "Ustawienia"
    QMenu *ustawienia = new QMenu(QStringLiteral("Ustawienia"), bar);
    ustawienia->setObjectName(QStringLiteral("Ustawienia1"));
    // This menu, "Wydruk" and "Narzędzia" are all inserted before "Pomoc", so they stand on the
    // bar in the order in which the code inserts them.
    bar->insertMenu(ui->Pomoc1->menuAction(), ustawienia);
    ustawienia->addSeparator();
    AddItem(ustawienia, "Opcjeprogramu1", QStringLiteral("Ustawienia programu ..."), this, [this] { Opcjeprogramu1Click(); });

    // "Narzędzia"
    QMenu *narzedzia = new QMenu(QStringLiteral("Narzędzia"), bar);
    narzedzia->setObjectName(QStringLiteral("Narzdzia1"));
    bar->insertMenu(ui->Pomoc1->menuAction(), narzedzia);
    AddHiddenItem(narzedzia, "Listafolderwnaplikimultimedialne1",
                  QStringLiteral("Aktualizacja łączy do zdjęć i dokumentów ..."), this,
                  [this] { Listafolderwnaplikimultimedialne1Click(); });
    // QMenu by default merges neighbouring separators and drops those at either end, so the hidden
    // items between these separators leave no stack of lines.
    narzedzia->addSeparator();
    AddHiddenItem(narzedzia, "Pobierzplikiodnonikwdolokalnegofolderu1",
                  QStringLiteral("Pobierz do lokalnego folderu dokumenty wskazywane przez linki..."), this,
                  [this] { Pobierzplikiodnonikwdolokalnegofolderu1Click(); });
    narzedzia->addSeparator();
    AddHiddenItem(narzedzia, "Przeniezdjciazlistydokumentwdolistyzdj1",
                  QStringLiteral("Przenieś zdjęcia z listy dokumentów do listy zdjęć"), this,
                  [this] { Przeniezdjciazlistydokumentwdolistyzdj1Click(); });
    // a separator: it carries the configurator's handler but cannot be clicked
    narzedzia->addSeparator()->setObjectName(QStringLiteral("Konfiguruj1"));
    QMenu *tools = AddSubmenu(narzedzia, "TwojenarzdziaMenu", QStringLiteral("Narzędzia"));
    // The submenu is empty at this point, so its entry starts hidden.
    tools->menuAction()->setVisible(false);
    narzedzia->addSeparator();
    AddItem(narzedzia, "Konfiguracjanarzdzi1", QStringLiteral("Konfiguracja narzędzi..."), this, [this] { Konfiguruj1Click(); });

    // "Pomoc": the online help first
    QMenu *pomoc = ui->Pomoc1;
    QAction *update = ui->Sprawdczyjestnowawersjaprogramu1;
    QAction *online = new QAction(QStringLiteral("Pomoc (on-line)"), pomoc);
    online->setObjectName(QStringLiteral("Pomoc2"));
    connect(online, &QAction::triggered, this, [this] { Pomoc2Click(); });
    pomoc->insertAction(update, online);
    pomoc->insertSeparator(update);

    // "Test", hidden
    QMenu *test = new QMenu(QStringLiteral("Test"), bar);
    test->setObjectName(QStringLiteral("Test2"));
    bar->addMenu(test);
    AddItem(test, "Test1", QStringLiteral("Test"), this, [this] { Test1Click(); });
    test->menuAction()->setVisible(false);

    // The pop-up has to be built before the buttons, because the "Więcej" button takes
    // PopupMenuDostosuj as its menu.
    SetUpListPopup();
    SetUpListButtons();
}

// Builds the one menu shared by both list views and the "Więcej" button. Its commands call the
// same handlers as their twins in the menu bar but carry no shortcuts: a key registered on two
// active actions is ambiguous in Qt and would trigger neither.
void TFormSlownikDrzew::SetUpListPopup()
{
    QMenu *popup = new QMenu(this);
    PopupMenuDostosuj = popup;
    popup->setObjectName(QStringLiteral("PopupMenuDostosuj"));
    AddSubmenu(popup, "Dodaj1", QStringLiteral("Dodaj"));
    AddItem(popup, "Edyuj1", QStringLiteral("Edytuj ..."), this, [this] { BitBtnEdytujDaneOsobyClick(); });
    popup->addSeparator();
    AddItem(popup, "Podgld1", QStringLiteral("Podgląd"), this, [this] { PodgladObiektu(); });
    AddItem(popup, "EdytujszablonPodgld2", QStringLiteral("Edytuj szablon [Podgląd]"), this,
            [this] { EdytujszablonPodgld1Click(); });
    popup->addSeparator();
    AddItem(popup, "Wstawjakonowy2", QStringLiteral("Wstaw jako nowy ..."), this, [this] { Wstawjakonowy1Click(); });
    popup->addSeparator();
    AddItem(popup, "Usu1", QStringLiteral("Usuń"), this, [this] { BitBtnUsunOsobeClick(); });
    popup->addSeparator();
    // Filled by BuildModuleMenus before the pop-up opens, with the set of the focused object
    // disabled.
    AddSubmenu(popup, "Przeniedozbioru1", QStringLiteral("Przenieś do zbioru"));
    popup->addSeparator();
    AddItem(popup, "Wyszukaj1", QStringLiteral("Wyszukaj ..."), this, [this] { BitBtnWyszukajOsobyClick(); });
    AddItem(popup, "Sortuj1", QStringLiteral("Sortuj ..."), this, [this] { SortujOsoby(); });
    popup->addSeparator();
    QMenu *share = AddSubmenu(popup, "Udostpnij1", QStringLiteral("Udostępnij"));
    AddHiddenItem(share, "Facebook1", QStringLiteral("Facebook"), this, [this] { Facebook1Click(); });
    share->menuAction()->setVisible(false);
    popup->addSeparator();
    AddItem(popup, "Znajdzdjcie1", QStringLiteral("Znajdź zdjęcie..."), this, [this] { Znajdzdjcie1Click(); });
    popup->addSeparator();
    QMenu *reports = AddSubmenu(popup, "Raportyizestawienia1", QStringLiteral("Raporty i zestawienia"));
    // These are the source items for the "Wydruk" menu. The last argument is the tag that a click
    // hands to the report handler, and SprawdzMenu copies it to the bar, so a tag changed here
    // reaches both menus.
    AddReportItem(reports, "Raportszczegowywybranapozycja1", QStringLiteral("Raport szczegółowy - wybrana pozycja"), 5);
    AddReportItem(reports, "RaportszczegowyWybranyModul", QStringLiteral("Raport szczegółowy [wybrany moduł]..."), 6);
    AddReportItem(reports, "RaportszczegowyWszystkieobiekty1", QStringLiteral("Raport szczegółowy [Wszystkie obiekty] ..."), 7);
    reports->addSeparator();
    AddReportItem(reports, "ListaobiektwzbiorWybrany", QStringLiteral("Lista obiektów [zbiór]"), 3);
    AddReportItem(reports, "ListaobiektwzbiorAll", QStringLiteral("Lista obiektów [all]"), 2);
    reports->addSeparator();
    AddItem(reports, "Statystyka2", QStringLiteral("Statystyka ..."), this, [this] { Statystyka1Click(); });
    popup->addSeparator();
    AddSubmenu(popup, "Dostosujkolumny1", QStringLiteral("Dostosuj kolumny"));
    popup->addSeparator();
    AddItem(popup, "Odwielist1", QStringLiteral("Odśwież listę"), this, [this] { OdswiezListe(); });
    popup->addSeparator();
    QMenu *mark = AddSubmenu(popup, "Zaznacz1", QStringLiteral("Wyróżnij"));
    AddItem(mark, "Wybrany1", QStringLiteral("Wybrany"), this, [this] { Wybrany1Click(); });
    mark->addSeparator();
    AddItem(mark, "Usuwyrnieniewszystkich1", QStringLiteral("Usuń wyróżnienia"), this,
            [this] { Usuwyrnieniewszystkich1Click(); });
    popup->addSeparator();
    QAction *selectAll = AddItem(popup, "Zaznaczwszystkiepozycjenalicie1", QStringLiteral("Zaznacz wszystkie pozycje na liście"),
                                 this, [this] { Zaznaczwszystkiepozycjenalicie1Click(); });
    selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // the shortcut works without the menu open too
    addAction(selectAll);
    connect(popup, &QMenu::aboutToShow, this, &TFormSlownikDrzew::SprawdzMenu);

    // The casts give the braced list a single element type, since the two views may be of
    // different classes.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(ui->ListViewOsoby),
                                    static_cast<QAbstractItemView *>(ui->ListViewOsobyKafelki)}) {
        // With this policy the view emits customContextMenuRequested instead of handling the menu
        // itself.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scroll area the signal's position is in viewport coordinates, so it must be mapped
        // through the viewport; mapping through the view would shift the menu by the frame and any
        // header.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &at) { PopupMenuDostosuj->popup(view->viewport()->mapToGlobal(at)); });
    }
}

// Puts the remaining buttons beside the list. The first argument of AddListButton is the place in
// the row: 0 and 1 are already taken, 2 to 4 push the stretch to 5, and so the help button goes to
// 6. Adding a button in between means renumbering those after it.
void TFormSlownikDrzew::SetUpListButtons()
{
    // after "Dodaj" and "Edytuj"
    QToolButton *remove = AddListButton(2, "SpeedButtonUsun", QStringLiteral("Usuń"), QStringLiteral("Usuń zaznaczone obiekty (Delete)"));
    // Disabled until there is something to delete. UpdateCommandStates covers menu items and not
    // this button, so the two states are kept separately.
    remove->setEnabled(false);
    connect(remove, &QToolButton::clicked, this, [this] { BitBtnUsunOsobeClick(); });
    // the preview button's caption is the name of the set it previews with
    QToolButton *preview = AddListButton(3, "SpeedButtonPodglad", QStringLiteral("Podgląd"), QStringLiteral("Podgląd wydruku wybranego obiektu"));
    preview->setEnabled(false);
    connect(preview, &QToolButton::clicked, this, [this] { PodgladObiektu(); });
    QToolButton *more = AddListButton(4, "AdvToolButton3", QStringLiteral("Więcej"), QStringLiteral("Polecenia listy"));
    // InstantPopup opens the menu at once on a press, so this button needs no clicked handler. The
    // pop-up's aboutToShow fires here as well, which refreshes the items through SprawdzMenu.
    more->setPopupMode(QToolButton::InstantPopup);
    more->setMenu(PopupMenuDostosuj);
    // after the stretch, at the far end
    QToolButton *help = AddListButton(6, "SpeedButton1", QStringLiteral("Pomoc"), QStringLiteral("Pomoc do listy obiektów"));
    connect(help, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

// Stores the tag as the action's data and reads it again at the moment of the click, which is why
// the lambda captures the action and not the number. The first "Wydruk" item is created with 0;
// after SprawdzMenu has copied its source it holds 5, and a click passes 5.
void TFormSlownikDrzew::AddReportItem(QMenu *menu, const char *name, const QString &caption, int tag)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setData(tag);
    // the tag decides the report, also for the copies that take their tag before each opening
    connect(item, &QAction::triggered, this, [this, item] { Raportszczegowywybranapozycja1MClick(item->data().toInt()); });
}

// Returns an empty string when no catalogue is loaded or the code is unknown, so captions built
// from it simply end after their fixed part.
QString TFormSlownikDrzew::ModuleNameByCode(const QString &code) const
{
    const KWModulItem *module = gCatalogue ? gCatalogue->FindModule(code) : nullptr;
    return module ? module->Name : QString();
}

// Brings a "Wydruk" item in line with its pop-up source: visibility, tag and caption. If either
// action is missing, nothing is changed.
void TFormSlownikDrzew::CopyMenuItem(QAction *target, const QAction *source)
{
    if (!target || !source)
        return;
    // a hidden item answers "disabled" as well: the copies are enabled like their sources and
    // shown or hidden with them
    target->setVisible(source->isVisible());
    target->setData(source->data());
    // The source's caption has already been through EscapedMenuText, so it is copied as it is.
    target->setText(source->text());
}

// Enables the commands that work on one object when a row has the focus, and disables them
// otherwise; -1 from FocusedObjectId means no row. Both the menu-bar and the pop-up twin of a
// command are listed. The state matters with the menus closed too, because the shortcut of a
// disabled action does not fire.
void TFormSlownikDrzew::UpdateCommandStates()
{
    const bool row = FocusedObjectId() != -1;
    for (const char *name : {"Edytuj2", "Edyuj1", "Znajdzdjcie1", "Wstawjakonowy1", "Wstawjakonowy2", "Usu1", "Usu2",
                             "Podgld1", "Podgld2", "EdytujszablonPodgld1", "EdytujszablonPodgld2"}) {
        if (QAction *item = MenuItem(name))
            item->setEnabled(row);
    }
}

// Runs before "Edycja", "Wydruk" or the list's pop-up opens, and refreshes the items of all three
// whichever it is. The pop-up's report items are set first, then copied to "Wydruk", and the
// module submenus come last because they need the module code worked out on the way. The report
// items are used without a null test, so SetUpMenus must have created them.
void TFormSlownikDrzew::SprawdzMenu()
{
    // Without a catalogue there are no modules or objects to name, so the items stay as they were.
    if (!gCatalogue)
        return;
    UpdateCommandStates();
    QAction *selectedReport = MenuItem("Raportszczegowywybranapozycja1");
    QAction *moduleReport = MenuItem("RaportszczegowyWybranyModul");
    QAction *allReport = MenuItem("RaportszczegowyWszystkieobiekty1");
    QAction *moduleList = MenuItem("ListaobiektwzbiorWybrany");
    QAction *allList = MenuItem("ListaobiektwzbiorAll");
    for (QAction *item : {moduleReport, allReport, moduleList, allList})
        item->setEnabled(true);
    // Visibility is reset at the start because the previous opening may have left other items
    // shown or hidden.
    allList->setVisible(true);
    selectedReport->setVisible(false);
    moduleList->setVisible(false);

    // Starts from the module currently chosen; a focused object replaces it with its own module
    // below. With all modules chosen and an object of module "coin" focused, code becomes "coin",
    // so the single-module reports appear and name that module.
    QString code = gCatalogue->CurrentModuleCode;
    selectedReport->setText(QStringLiteral("Raport szczegółowy: Zaznaczony obiekt"));
    const int id = FocusedObjectId();
    // A focused id that the store does not find is treated like no focus: the report on the
    // selected object stays hidden and code keeps the current module.
    if (const TObiektSK *object = id != -1 ? gCatalogue->Objects->FindByID(id) : nullptr) {
        code = object->KOD;
        selectedReport->setVisible(true);
        // The order of the steps matters. Trimming first keeps leading blanks from using up the 20
        // characters, and escaping after the cut means that a doubled ampersand is never split and
        // counts as one character.
        selectedReport->setText(EscapedMenuText(QStringLiteral("Raport szczegółowy: Obiekt: ")
                                                + QStringView(object->GetValueText(FixedAttr::Nazwa, nullptr, 0)).trimmed().left(20).toString()));
    }
    // The pseudo-module for all sets already has its own two items, so the single-module pair is
    // shown just for a real module.
    const bool oneModule = code != kAllModulesCode;
    moduleReport->setVisible(oneModule);
    moduleList->setVisible(oneModule);
    if (oneModule) {
        const QString name = EscapedMenuText(ModuleNameByCode(code));
        moduleReport->setText(QStringLiteral("Raport szczegółowy: Zbior: ") + name);
        moduleList->setText(QStringLiteral("Lista obiektów: Zbior: ") + name);
    }
    const QString allName = EscapedMenuText(ModuleNameByCode(kAllModulesCode));
    allReport->setText(QStringLiteral("Raport szczegółowy: Zbior: ") + allName);
    allList->setText(QStringLiteral("Lista obiektów: Zbior: ") + allName);
    // This edition hides the reports over all sets, which is why their visibility has to be
    // settled before the copying below.
    if (gSingleModuleEdition) {
        allReport->setVisible(false);
        allList->setVisible(false);
    }
    // Copying comes after the last change to the sources; a caption or visibility set later would
    // reach "Wydruk" one opening late.
    CopyMenuItem(MenuItem("RaportszczegowyWybranyModulM"), moduleReport);
    CopyMenuItem(MenuItem("RaportszczegowyWszystkieobiekty1M"), allReport);
    CopyMenuItem(MenuItem("Raportszczegowywybranapozycja1M"), selectedReport);
    CopyMenuItem(MenuItem("ListaobiektwzbiorAllM"), allList);
    CopyMenuItem(MenuItem("ListaobiektwzbiorWybranyM"), moduleList);

    BuildColumnSetMenu(Submenu("Dostosujkolumny1"));
    BuildModuleMenus(code);
}

// Rebuilds the two "Dodaj" submenus and the "Przenieś do zbioru" submenu from the catalogue. The
// entries capture a module's index, which holds as long as the module order does, so they are made
// anew before each opening. Needs a loaded catalogue, which SprawdzMenu checks.
void TFormSlownikDrzew::BuildModuleMenus(const QString &selectedModuleCode)
{
    QMenu *addMenus[] = {Submenu("Nowy1"), Submenu("Dodaj1")};
    QMenu *move = Submenu("Przeniedozbioru1");
    for (QMenu *menu : addMenus)
        menu->clear();
    // clear() deletes the actions the menu owns, and their connections go with them, so repeated
    // openings do not pile up entries or handlers.
    move->clear();
    // i is the index in the catalogue, not the row in the menu. If module 1 of 0, 1 and 2 is
    // inactive, the menu shows two entries that carry 0 and 2.
    for (int i = 0; i < gCatalogue->ModuleCount(); ++i) {
        const KWModulItem *module = gCatalogue->GetModule(i);
        // no object belongs to the pseudo-module
        if (!module->Active || module->Code == kAllModulesCode)
            continue;
        for (QMenu *menu : addMenus) {
            QAction *item = menu->addAction(EscapedMenuText(module->NameSingle));
            item->setData(i);
            connect(item, &QAction::triggered, this, [this, i] { BitBtnNowaOsobaClick(i); });
        }
        QAction *target = move->addAction(EscapedMenuText(module->Name));
        target->setData(i);
        // Moving an object to the set it is already in is ruled out by disabling that target. When
        // the code passed in is the one for all modules, no target is disabled, since the
        // pseudo-module was skipped above.
        target->setEnabled(module->Code != selectedModuleCode);
        connect(target, &QAction::triggered, this, [this, i] { PrzeniescDoZbioru(i); });
    }
    // The set editor's entry was removed by clear() too, so it is added again at the end of both
    // "Dodaj" submenus.
    for (QMenu *menu : addMenus) {
        menu->addSeparator();
        connect(menu->addAction(QStringLiteral("Edytor zbiorów...")), &QAction::triggered, this,
                [this] { Edytujtypyobiektw1Click(); });
    }
}

// Fills the column submenu of "Widok" just before that menu opens; the pop-up's own copy is filled
// in SprawdzMenu.
void TFormSlownikDrzew::Widok1Click()
{
    BuildColumnSetMenu(Submenu("Dostosujkolumny2"));
}

// Shared by F5 in "Widok" and the refresh item of the pop-up.
void TFormSlownikDrzew::OdswiezListe()
{
    FillList(CurrentObjectId, true);
}

// The dialog object is reused, so its dictionaries are filled again before it is shown. exec()
// blocks until it closes, and the caption is updated after that whatever the result, even when
// there is no dialog.
void TFormSlownikDrzew::Usugi1Click()
{
    if (FormZestawyParametrow) {
        FormZestawyParametrow->FillDictionaries();
        FormZestawyParametrow->exec();
    }
    UpdateCaption();
}
