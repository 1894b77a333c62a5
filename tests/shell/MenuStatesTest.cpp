// The menus as they open: which items are shown, enabled and how they are named for the module
// shown and the row selected, in the full and in a single-module edition.
#include "CommandsFixture.h"

#include <QMenuBar>
#include <QToolButton>

namespace {

// What one report item must look like after the menus opened. The tag is compared even for a
// hidden item; enabled and caption count only when visible is true.
struct ItemState {
    const char *name;
    bool visible;
    bool enabled;
    QString caption;
    int tag; // -1: no tag
};

// One run of the parameterised test: the edition and module to start with, the row to select, and
// what the menus must then hold. The lists are compared whole and in order, with "-" standing for
// a separator as texts() writes it.
struct MenuCase {
    const char *title;
    const char *exe;
    const char *module;
    int selectedId; // -1: no row
    const char *inactiveModule; // "" : every module active
    std::vector<ItemState> items;
    QStringList addItems;    // both "Dodaj" submenus
    QStringList moveItems;   // "Przenieś do zbioru"
    QString disabledMove;    // the one move target that is disabled, "" when none
    QStringList columnSets;  // both "Dostosuj kolumny" submenus
};

// Commands that act on a selected object: visible in every case, and enabled exactly when the case
// selects a row.
const char *const kRowItems[] = {"Edytuj2", "Edyuj1", "Znajdzdjcie1", "Wstawjakonowy1", "Wstawjakonowy2", "Usu1",
                                 "Usu2", "Podgld1", "Podgld2", "EdytujszablonPodgld1", "EdytujszablonPodgld2"};

// Items that nothing in this program shows.
const char *const kHiddenItems[] = {"Usuwszystkiepozycjezlisty1", "Facebook1", "Dodajmonetyzlistymonetkolek1",
                                    "Aktualizujdaneoemisji1", "Listafolderwnaplikimultimedialne1",
                                    "Pobierzplikiodnonikwdolokalnegofolderu1",
                                    "Przeniezdjciazlistydokumentwdolistyzdj1"};
// Submenus, looked up with menu() and judged by the visibility of their menuAction(), which is the
// entry the parent menu shows.
const char *const kHiddenMenus[] = {"Udostpnij1", "Monety1", "Test2"};

// The pop-up's report items and their copies in "Wydruk".
const std::pair<const char *, const char *> kReportCopies[] = {
    {"Raportszczegowywybranapozycja1", "Raportszczegowywybranapozycja1M"},
    {"RaportszczegowyWybranyModul", "RaportszczegowyWybranyModulM"},
    {"RaportszczegowyWszystkieobiekty1", "RaportszczegowyWszystkieobiekty1M"},
    {"ListaobiektwzbiorWybrany", "ListaobiektwzbiorWybranyM"},
    {"ListaobiektwzbiorAll", "ListaobiektwzbiorAllM"},
};

// Menus take a single "&" as the mark of a shortcut letter, so a name that holds one has it
// doubled: "Płyta && kaseta" is seen as "Płyta & kaseta". The same holds for the module names and
// column sets below.
const QStringList kAllModulesAdd = {"Moneta", "Książka", "Płyta && kaseta", "Archiwalium", "-", "Edytor zbiorów..."};
const QStringList kAllModulesMove = {"Monety", "Książki", "Płyty && kasety", "Archiwum"};
const QStringList kDefaultSets = {"*", "-", "Edytuj układ kolumn..."};

// The five report items: the selected object's caption, the module named by the other two ("":
// hidden), and whether the all-objects items are shown.
std::vector<ItemState> reports(const char *selected, bool selectedShown, const char *module, bool all)
{
    // An empty module name hides both items that would name it. With (kNoObject, false, "Monety",
    // true) the first item is hidden and the other four are shown, the second as "Raport
    // szczegółowy: Zbior: Monety"; with "" instead of "Monety" only the two all-objects items
    // remain.
    const QString moduleName = QString::fromUtf8(module);
    return {
        {"Raportszczegowywybranapozycja1", selectedShown, true, QString::fromUtf8(selected), 5},
        {"RaportszczegowyWybranyModul", !moduleName.isEmpty(), true, "Raport szczegółowy: Zbior: " + moduleName, 6},
        {"RaportszczegowyWszystkieobiekty1", all, true, QStringLiteral("Raport szczegółowy: Zbior: Wszystkie"), 7},
        {"ListaobiektwzbiorWybrany", !moduleName.isEmpty(), true, "Lista obiektów: Zbior: " + moduleName, 3},
        {"ListaobiektwzbiorAll", all, true, QStringLiteral("Lista obiektów: Zbior: Wszystkie"), 2},
    };
}

const char *const kNoObject = "Raport szczegółowy: Zaznaczony obiekt";

// Each case differs from the first in what it probes. With ALL shown, the module named in the
// reports and disabled as a move target comes from the selected object, and without a row there is
// neither. The single-module edition drops the all-objects reports but keeps every add and move
// target. The inactive ARCH takes "Archiwalium" out of the add list and "Archiwum" out of the move
// list.
const MenuCase kCases[] = {
    {"full edition, module shown, no row", "trovanta", "MON", -1, "",
     reports(kNoObject, false, "Monety", true), kAllModulesAdd, kAllModulesMove, "Monety", kDefaultSets},
    {"ALL with a book selected", "trovanta", "ALL", 100005, "",
     reports("Raport szczegółowy: Obiekt: Ogniem i mieczem, to", true, "Książki", true), kAllModulesAdd,
     kAllModulesMove, "Książki", kDefaultSets},
    {"ALL, no row", "trovanta", "ALL", -1, "", reports(kNoObject, false, "", true), kAllModulesAdd, kAllModulesMove, "",
     kDefaultSets},
    {"single-module edition with a row", "ZbiorexNV", "MON", 100001, "",
     reports("Raport szczegółowy: Obiekt: Dukat", true, "Monety", false), kAllModulesAdd, kAllModulesMove, "Monety",
     kDefaultSets},
    {"an inactive module", "trovanta", "MON", 100002, "ARCH",
     reports("Raport szczegółowy: Obiekt: Talar", true, "Monety", true),
     {"Moneta", "Książka", "Płyta && kaseta", "-", "Edytor zbiorów..."}, {"Monety", "Książki", "Płyty && kasety"},
     "Monety", kDefaultSets},
    {"names holding &", "trovanta", "PL", 100007, "",
     reports("Raport szczegółowy: Obiekt: Abbey Road", true, "Płyty && kasety", true), kAllModulesAdd,
     kAllModulesMove, "Płyty && kasety", {"*", "Duże && małe", "-", "Edytuj układ kolumn..."}},
};

// Walks the actions whether visible or not, so an item that is hidden still has its place in the
// expected lists.
QStringList texts(const QMenu *menu)
{
    QStringList shown;
    for (const QAction *item : menu->actions())
        shown.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return shown;
}

// A missing menu is recorded as a failure here, but the null still goes back to the caller:
// ASSERT_NE cannot be used in a function that returns a value.
QMenu *menu(const char *name)
{
    QMenu *found = FormSlownikDrzew->Submenu(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// What the user sees of an item, whether it is a command or a submenu.
QAction *entry(const char *name)
{
    // Commands are looked up first, then submenus. For a submenu the result is its menuAction(),
    // which carries the text, visibility and enabled state seen in the parent menu. Null means
    // that neither has this name.
    if (QAction *item = FormSlownikDrzew->MenuItem(name))
        return item;
    QMenu *sub = FormSlownikDrzew->Submenu(name);
    return sub ? sub->menuAction() : nullptr;
}

// Tells "no tag" from tag 0, which a plain toInt() on an invalid value would also give. The move
// targets need this, as 0 is a valid index in a list of modules.
int tagOf(const QAction *item)
{
    return item->data().isValid() ? item->data().toInt() : -1;
}

} // namespace

class MenuStatesTest : public CommandsTest, public ::testing::WithParamInterface<MenuCase>
{
};

// Sets up the catalogue, module and selection first, opens the menus second and compares last. The
// expected states are worked out by the menus' opening handlers, so a change made after the
// aboutToShow signals would not be seen.
TEST_P(MenuStatesTest, ItemsFollowTheSelectionAndTheModule)
{
    const MenuCase &c = GetParam();
    // Only the PL case needs a named column set. The file is written ahead of the start, and its
    // section "Duże & małe" has to come back in the menu as "Duże && małe", between "*" and the
    // editor's entry.
    if (QString::fromUtf8(c.module) == QLatin1String("PL"))
        WriteTextFile(dataRoot() + QStringLiteral("Ustawienia/PL.columns"), "[Duże & małe]\n1=150,Nazwa\n");
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue(QString::fromUtf8(c.module), false, QString::fromUtf8(c.exe)));
    // The module is switched off after the catalogue was loaded, so the case also shows that the
    // menus follow the state at the time they open.
    if (*c.inactiveModule)
        gCatalogue->FindModule(QString::fromUtf8(c.inactiveModule))->Active = 0;
    // Without a row the selection is cleared explicitly, so that a row selected by the start
    // cannot enable the commands.
    if (c.selectedId != -1)
        selectIds({c.selectedId});
    else
        list()->selectionModel()->clear();

    // The signal is emitted by hand: the handlers run as they do when a user opens the menu, but
    // nothing pops up and no event loop is blocked.
    for (const char *name : {"Drzewa1", "Edycja1", "Widok1", "Wydruk1"})
        Q_EMIT menu(name)->aboutToShow();
    Q_EMIT FormSlownikDrzew->PopupMenuDostosuj->aboutToShow();

    for (const char *name : kRowItems) {
        SCOPED_TRACE(name);
        ASSERT_NE(entry(name), nullptr);
        EXPECT_TRUE(entry(name)->isVisible());
        EXPECT_EQ(entry(name)->isEnabled(), c.selectedId != -1);
    }
    for (const ItemState &expected : c.items) {
        SCOPED_TRACE(expected.name);
        QAction *item = entry(expected.name);
        ASSERT_NE(item, nullptr);
        // Both ways are checked: an item that should be hidden fails the case when it shows.
        EXPECT_EQ(item->isVisible(), expected.visible);
        // a hidden item answers "disabled" whatever its own state
        if (expected.visible) {
            EXPECT_EQ(item->isEnabled(), expected.enabled);
            EXPECT_EQ(item->text(), expected.caption);
        }
        EXPECT_EQ(tagOf(item), expected.tag);
    }
    // The copies must match their source in all four respects even while hidden, so both have to
    // be updated together. Only the source items are listed in the cases, which makes this loop
    // the check of the copies' captions.
    for (const auto &[source, copy] : kReportCopies) {
        SCOPED_TRACE(copy);
        const QAction *from = entry(source);
        const QAction *to = entry(copy);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(to->isVisible(), from->isVisible());
        EXPECT_EQ(to->isEnabled(), from->isEnabled());
        EXPECT_EQ(to->text(), from->text());
        EXPECT_EQ(tagOf(to), tagOf(from));
    }
    for (const char *name : kHiddenItems)
        EXPECT_FALSE(entry(name)->isVisible()) << name;
    for (const char *name : kHiddenMenus)
        EXPECT_FALSE(menu(name)->menuAction()->isVisible()) << name;

    EXPECT_EQ(texts(menu("Nowy1")), c.addItems);
    EXPECT_EQ(texts(menu("Dodaj1")), c.addItems);
    EXPECT_EQ(texts(menu("Przeniedozbioru1")), c.moveItems);
    // An empty disabledMove equals no target's text, so all of them must then be enabled. In the
    // first case it is "Monety", and the other three stay enabled.
    for (const QAction *target : menu("Przeniedozbioru1")->actions())
        EXPECT_EQ(target->isEnabled(), target->text() != c.disabledMove) << target->text().toStdString();
    // each move target carries the index of its module in the catalogue
    for (const QAction *target : menu("Przeniedozbioru1")->actions())
        EXPECT_EQ(gCatalogue->GetModule(tagOf(target))->Name.replace(u'&', QStringLiteral("&&")), target->text());
    EXPECT_EQ(texts(menu("Dostosujkolumny1")), c.columnSets);
    EXPECT_EQ(texts(menu("Dostosujkolumny2")), c.columnSets);
    EXPECT_TRUE(entry("Zapisz1")->isEnabled());
}

// Cases are named by position, "Case0" for the first, because the titles hold spaces and commas,
// which a test name may not. Inserting a case in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, MenuStatesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MenuCase> &info) { return "Case" + std::to_string(info.index); });

// Checks the menus as they stand before any has opened: no aboutToShow is emitted here, which is
// why the report items still read "Lista obiektów [zbiór]" and not the captions that reports()
// builds.
TEST_F(CommandsTest, MenuBarHoldsTheMenusInOrderWithTheirShortcuts)
{
    ASSERT_NO_FATAL_FAILURE(startWithCatalogue());
    QStringList titles;
    for (const QAction *menuItem : FormSlownikDrzew->menuBar()->actions()) {
        // Menus that are in the bar but hidden are left out, so the expected titles are just what
        // the user sees.
        if (menuItem->isVisible())
            titles << menuItem->text();
    }
    EXPECT_EQ(titles, (QStringList{"&Plik", "Edycja", "Widok", "Wydruk", "Ustawienia", "Narzędzia", "Pomoc"}));

    // An empty string means that the item must have no shortcut at all, as with "Sortuj2".
    const std::pair<const char *, const char *> shortcuts[] = {
        {"Zapisz1", "Ctrl+S"},        {"ZamknijM", "Ctrl+X"}, {"Wstawjakonowy1", "Ctrl+Alt+D"},
        {"Edytuj2", "Ctrl+E"},        {"Usu2", "Ctrl+U"},     {"Wyszukaj2", "Ctrl+F"},
        {"Statystyka1", "Ctrl+P"},    {"Odwie1", "F5"},       {"Zaznaczwszystkiepozycjenalicie1", "Ctrl+A"},
        {"Sortuj2", ""},
    };
    for (const auto &[name, keys] : shortcuts)
        EXPECT_EQ(entry(name)->shortcut().toString(), QString::fromLatin1(keys)) << name;
    // "Sortuj ..." only shows the keys of "Zapisz"
    EXPECT_EQ(entry("Sortuj2")->text(), "Sortuj ...\tCtrl+S");

    // Hidden items are listed too, such as "Usuń wszystkie pozycje z listy", so adding, removing
    // or moving any entry has to be repeated in these lists.
    EXPECT_EQ(texts(menu("Edycja1")),
              (QStringList{"Dodaj", "-", "Wstaw jako nowy ...", "-", "Edytuj ...", "-", "Podgląd",
                           "Edytuj szablon [Podgląd]", "-", "Usuń", "Usuń wszystkie pozycje z listy", "-",
                           "Edytor zbiorów...", "-", "Wyszukaj ...", "Sortuj ...\tCtrl+S", "-", "Słowniki ..."}));
    EXPECT_EQ(texts(FormSlownikDrzew->PopupMenuDostosuj),
              (QStringList{"Dodaj", "Edytuj ...", "-", "Podgląd", "Edytuj szablon [Podgląd]", "-", "Wstaw jako nowy ...",
                           "-", "Usuń", "-", "Przenieś do zbioru", "-", "Wyszukaj ...", "Sortuj ...", "-", "Udostępnij",
                           "-", "Znajdź zdjęcie...", "-", "Raporty i zestawienia", "-", "Dostosuj kolumny", "-",
                           "Odśwież listę", "-", "Wyróżnij", "-", "Zaznacz wszystkie pozycje na liście"}));
    EXPECT_EQ(texts(menu("Raportyizestawienia1")),
              (QStringList{"Raport szczegółowy - wybrana pozycja", "Raport szczegółowy [wybrany moduł]...",
                           "Raport szczegółowy [Wszystkie obiekty] ...", "-", "Lista obiektów [zbiór]",
                           "Lista obiektów [all]", "-", "Statystyka ..."}));
    // the import items carry their kind, the administration its one command
    const std::pair<const char *, int> imports[] = {{"ImportzplikuCSV1", 1},
                                                    {"WczytajmonetyzinnegoplikuNumivo1", 2},
                                                    {"ImportujdanezprogramuLibranta", 3},
                                                    {"ImportujdanezprogramuSkrzynel1", 4}};
    for (const auto &[name, kind] : imports)
        EXPECT_EQ(tagOf(entry(name)), kind) << name;
    EXPECT_EQ(texts(menu("Adminstracja1")),
              QStringList{"Ustaw nową wartość w polu ID dla wszystkich obiektów (kolejna liczba porządkowa, zaczynając "
                          "od wartości 100 000)"});
    // the pop-up is the drop-down of the button by the list
    auto *more = FormSlownikDrzew->findChild<QToolButton *>(QStringLiteral("AdvToolButton3"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->menu(), FormSlownikDrzew->PopupMenuDostosuj);
    for (const char *button : {"SpeedButtonDodaj", "SpeedButtonEdytuj", "SpeedButtonUsun", "SpeedButtonPodglad", "SpeedButton1"})
        EXPECT_NE(FormSlownikDrzew->findChild<QToolButton *>(QLatin1String(button)), nullptr) << button;
}

// The hidden commands stay hidden in every edition, whatever menu has opened before.
class HiddenItemsTest : public CommandsTest, public ::testing::WithParamInterface<std::pair<const char *, const char *>>
{
};

// Starts each edition on the same catalogue and opens every menu twice, first as the program came
// up and then with a row selected, since a handler could show an item in either state.
TEST_P(HiddenItemsTest, NoMenuOpeningShowsAHiddenItem)
{
    const auto &[exe, folder] = GetParam();
    // Each edition keeps its catalogue in a folder of its own under the documents, so the file has
    // to be in that folder before start() and FormActivate() run.
    WriteTextFile(documents() + u'/' + QString::fromUtf8(folder) + QStringLiteral("/BazaDanych/baza.xml"),
                  ReadTextFile(TestEnv::fixture(QStringLiteral("shell/commands/baza.xml"))));
    start(QString::fromLatin1(exe));
    FormSlownikDrzew->FormActivate();
    ASSERT_FALSE(FormSlownikDrzew->StartupFailed);
    // When the edition lists no objects there is nothing to select, and the second round repeats
    // the first.
    for (const bool withRow : {false, true}) {
        if (withRow && model()->rowCount() > 0)
            selectIds({model()->IdAt(0)});
        // The search goes down through all levels, so submenus and pop-ups owned by the main
        // window are opened too, not just the menus in the bar.
        for (QMenu *opened : FormSlownikDrzew->findChildren<QMenu *>())
            Q_EMIT opened->aboutToShow();
        for (const char *name : kHiddenItems) {
            ASSERT_NE(entry(name), nullptr) << name;
            EXPECT_FALSE(entry(name)->isVisible()) << exe << " " << name;
        }
        for (const char *name : {"Udostpnij1", "Monety1", "Test2"})
            EXPECT_FALSE(menu(name)->menuAction()->isVisible()) << exe << " " << name;
    }
}

// The executable name also names the test: it is unique and has only letters, while a folder such
// as "Przepisy Kulinarne" holds a space.
INSTANTIATE_TEST_SUITE_P(Editions, HiddenItemsTest,
                         ::testing::Values(std::pair{"trovanta", "Trovanta"}, std::pair{"ZbiorexQW", "Memorella"},
                                           std::pair{"ZbiorexPK", "Przepisy Kulinarne"}, std::pair{"ZbiorexNV", "Monety"},
                                           std::pair{"ZbiorexLB", "Libranta"}, std::pair{"ZbiorexBA", "Banknoty"},
                                           std::pair{"ZbiorexPO", "Pocztówki"}),
                         [](const auto &info) { return std::string(info.param.first); });
