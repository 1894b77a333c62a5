#pragma once
// The main window: start-up, the edition, folders and settings, loading and saving the
// catalogue, and the close of the program.

#include <QMainWindow>
#include <QMetaType>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "core/Zmienneglobalne.h"

class DataFolderLock;
class GroupItem;
class KWBaza;
class KWFiltr;
class KWModulItem;
class QAction;
class QComboBox;
class QKeyEvent;
class QMenu;
class QTimer;
class QToolButton;
class QTreeWidgetItem;
class TKafelkiDelegate;
class TListaObiektowModel;
class TObiektSK;
class TObiektySK;
class TSzczegolyPanel;
struct TSortSpec;

namespace Ui {
class TFormSlownikDrzew;
}

// A text shown as it is in a menu: an '&' is no hot key.
QString EscapedMenuText(const QString &text);
// The help page F1 opens, in the program folder.
QString HelpFileName();

// The file name of the catalogue inside gDatabaseFolder, whatever catalogue it is.
QString DatabaseFileName(const KWBaza &catalogue);

// The standard info-background colour of the settings' colour scheme.
constexpr TColor clInfoBk = TColor(0xFF000018);

// What a value node of the module tree stands for: the objects of the module whose attribute
// has the value (and, one level down, whose parent attribute has the parent's value).
struct GroupFilterItem {
    QString ModuleCode;
    int AttrId = -1;
    QString Value; // "" for the "?" node
    int ParentAttrId = -1;
    QString ParentValue;
};
Q_DECLARE_METATYPE(GroupFilterItem)

class TFormSlownikDrzew : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormSlownikDrzew(QWidget *parent = nullptr);
    ~TFormSlownikDrzew() override;

    QString AppDataFolder;
    QString DocumentsFolder;
    // Data roots used recently: sorted, each once (compared exactly: Linux folders are
    // case-sensitive).
    QStringList RecentDataRoots;
    bool FirstActivation = true;
    bool StartupFailed = false;
    // Set only while the data-folder change closes the window.
    bool RestartAfterClose = false;
    // Set by a close that goes ahead after a data-folder change: the program starts again once
    // its event loop has ended and every file is written (see RelaunchIfRequested).
    bool RelaunchRequested = false;
    QString ModuleCode;
    // The thumbnail cache's folder under the data root.
    QString ThumbnailFolder;
    TColor ListColor = clInfoBk;
    int CurrentObjectId = -1;
    bool SuppressDetails = false;
    bool SkipNextFill = false;
    bool SuppressSums = false;

    // The data-location choice of the data-folder command: the root picked, or "" when none.
    // The settings dialog's data page takes this over; tests install their own.
    std::function<QString(const QString &current)> ChooseDataRoot;

    // Constructor steps.
    void SelectEdition();
    // Sets the folders of the layout and, unless another program works there, creates them.
    void SetDataRoot(const QString &root);
    // Takes the lock of the data folder under the root before anything there is made or read;
    // a lock this computer cannot judge is taken over only when the user says so. DataFolderInUse
    // tells when the folder is not this start's.
    void LockDataFolder(const QString &root);
    // Set when this start may not work in its data folder: another running program works there,
    // the user declined to take the folder over, or it could not be taken over. The program tells
    // so (DataFolderRefusal) and ends without touching the folder.
    bool DataFolderInUse = false;
    QString DataFolderInUseMessage() const;
    // What the start tells before it ends over a folder it may not use; "" after the user's own Nie.
    QString DataFolderRefusal() const;
    // Why nothing can be saved in the data folder (it cannot be written, so no lock can be made
    // there); "" when the lock is held. Told once, at the first activation.
    QString DataFolderReadOnlyCause;
    // Why this start holds no lock of a folder that may take writes later (a full disk, a quota):
    // told once, at the first activation. Every save tries the lock again first and saves only
    // once it holds it.
    QString DataFolderLockCause;
    // True while this program holds its data folder's lock.
    bool HoldsDataFolder() const;
    // Into RecentDataRoots at its sorted place, unless it is there already.
    void AddRecentDataRoot(const QString &root);

    // "config.ini".
    void ReadSettings();
    void WriteSettings();

    // The catalogue file.
    bool LoadOrSaveDatabase(bool load, bool append);
    void CopyDemoData(const QString &folderName);
    // Saves a changed catalogue (any with force), asking first with ask. False when the user
    // cancelled the question or the save failed: whoever asked then goes no further.
    bool SaveIfChanged(bool ask, bool force);
    void UpdateCaption();

    // Module switch and list (the parts the start-up needs).
    bool SelectModule(const QString &code, bool fromStart);
    void ShowModule(const QString &code);
    const QString &GetModuleCode() const { return ModuleCode; }
    void ApplyListFont();
    void ApplyListLook();
    void SaveColumnLayout(const QString &moduleCode, const QString &setName);
    QString CurrentColumnSetName() const;
    void RebuildTree();

    // The object list: row i is the i-th visible object. ID -1 selects the first row.
    void FillList(int idToSelect, bool withLock);
    void RefreshList(int idToSelect) { FillList(idToSelect, true); }
    // The ID of the object of the current row, -1 when none.
    int FocusedObjectId() const;
    // The IDs of the selected rows, in row order.
    QList<int> SelectedObjectIds() const;
    // The sums bar under the list.
    void LabelSumatorClick();
    // The list's current row changed: the details panel follows it.
    void ListViewOsobySelectItem();

    // ---- The object list and its tiles (USlownikDrzewLista.cpp), the sums bar
    // (USlownikDrzewSumator.cpp).
    // Connects the list, the tiles, their menu and the view buttons; run once by the constructor.
    void SetupObjectList();
    // The columns of the module's set; with refill the list is filled again, reselecting
    // CurrentObjectId.
    void BuildColumns(const QString &moduleCode, const QString &setName, bool refill);
    // The attribute id of a list column of the module (-1 for the placeholder, "LP" and a column
    // the module's map does not have).
    int ColumnAttrId(const QString &moduleCode, int column) const;
    void SetColumnAttrId(const QString &moduleCode, int column, int attrId);
    // "Zastosuj" of the sort dialog.
    void ApplySort();
    // The header picture of a column: kSortImageAscending / kSortImageDescending or -1.
    static int SortColumnImage(const TSortSpec &sortSpec, int attrId);
    static void ToggleSortKey(TSortSpec &sortSpec, int attrId);
    // The column-set items of the menu item: one per set of the shown module.
    void BuildColumnSetMenu(QMenu *item);
    void ZmienUkladKolumn(const QString &setName);
    // "Edytuj układ kolumn...": the column-set editor for the module shown.
    void Dostosujkolumny1Click();
    // "Edytor zbiorów...": the module editor; what it changed is shown at once.
    void Edytujtypyobiektw1Click();
    // After the module editor changed the catalogue: the tree, the list's columns and rows, and
    // the record window's editors follow it.
    void ModulesEdited();
    // "Sortuj ..."
    void SortujOsoby();
    void ListViewOsobyColumnClick(int column);
    void ListViewOsobyColumnDragged();
    void ListViewOsobyChange();
    // Buttons "Lista" (tag 9), "Kafelki" (10), "Kafelki (2)" (11).
    void SBLVListaClick(int tag);
    void AdvSplitter2Moved();
    void Zaznaczwszystkiepozycjenalicie1Click();
    // The edit command of the selected object (Enter and double click in the list).
    void BitBtnEdytujDaneOsobyClick();

    // ---- Adding and editing objects (USlownikDrzewObiekty.cpp) --------------------------------
    // The "Dodaj" and "Edytuj" buttons under the list and the keys of "Dodaj"; run once by the
    // constructor.
    void SetUpObjectCommands();
    // "Dodaj", Insert, Ctrl+Insert and numpad plus: the module menu while "ALL" is shown, else a
    // new object of the shown module.
    void SpeedButtonDodajClick();
    // A new object of the module at that index of the catalogue, opened in the record window.
    void BitBtnNowaOsobaClick(int moduleIndex);

    // The selected rows, in order; each once.
    std::vector<int> SelectedRows() const;

    TListaObiektowModel *ListModel = nullptr;
    TKafelkiDelegate *TileDelegate = nullptr;
    QMenu *PopupMenuDostosuj = nullptr;
    // The module whose columns the list shows ("" before the first BuildColumns).
    QString ColumnsModuleCode;

    void ChangeDataFolder(const QString &newRoot);

    // ---- Menus, the list's pop-up and its buttons (USlownikDrzewMenu.cpp) ----------------------
    // Builds what the form does not hold; run once by the constructor.
    void SetUpMenus();
    void SetUpListPopup();
    void SetUpListButtons();
    // A button of the bar under the list, at that place of the bar.
    QToolButton *AddListButton(int at, const char *name, const QString &caption, const QString &hint);
    // A report item of "Wydruk" or the pop-up, running the report of its tag.
    void AddReportItem(QMenu *menu, const char *name, const QString &caption, int tag);
    // Before "Edycja", "Wydruk" or the pop-up opens: enables, hides and names their items and
    // builds the module submenus and the column sets.
    void SprawdzMenu();
    // The part of SprawdzMenu that a shortcut relies on: the items that need a selected row.
    // Runs after every selection change and list refill as well.
    void UpdateCommandStates();
    // "Dodaj" (both) and "Przenieś do zbioru": one item per active module; the one of the given
    // module cannot be a move target.
    void BuildModuleMenus(const QString &selectedModuleCode);
    // The target takes the source's visibility, tag and caption; both run the report command
    // with their tag.
    static void CopyMenuItem(QAction *target, const QAction *source);
    QString ModuleNameByCode(const QString &code) const;
    QAction *MenuItem(const char *name) const;
    QMenu *Submenu(const char *name) const;
    void Widok1Click();
    void OdswiezListe();
    void Usugi1Click();
    void Opcjeprogramu1Click();
    void Konfiguruj1Click();

    // ---- Keys (USlownikDrzewKlawisze.cpp) --------------------------------------------------------
    void SetUpKeys();
    // What the key does when it reaches the target widget: F1 anywhere, the window's own keys in
    // the window; an empty function leaves the key to the widget and the menus.
    std::function<void()> KeyAction(const QKeyEvent &key, QWidget *target);

    // ---- Object commands (USlownikDrzewPolecenia.cpp) -------------------------------------------
    TObiektSK *SelectedObject() const;
    void RepaintList();
    // The store's changed flag and the "*" in the caption.
    void MarkCatalogueChanged();
    void BitBtnUsunOsobeClick();
    // The objects of the rows go, in one pass; the row before the first of them is selected.
    void DeleteRows(const std::vector<int> &rows);
    void Wstawjakonowy1Click();
    void PrzeniescDoZbioru(int moduleIndex);
    // The objects of the rows move to the module, in one pass; the first of them is selected.
    void MoveRows(const std::vector<int> &rows, const KWModulItem &target);
    void Wybrany1Click();
    void Usuwyrnieniewszystkich1Click();
    void ResetujzawartopolaID1Click();
    // Every object numbered anew from 100000 in list order, those of unknown modules last.
    void RenumberObjects();
    void Znajdzdjcie1Click();
    // The five report items by their tag (5, 6, 7, 3, 2).
    void Raportszczegowywybranapozycja1MClick(int tag);
    void Statystyka1Click();
    void Pomoc2Click();
    void SpeedButton1Click();
    // The name of the attribute set the quick preview prints with: the preview button's caption.
    QString PreviewSetName() const;
    void PodgladObiektu();
    void EdytujszablonPodgld1Click();
    void EditAttributeSet(KWModulItem *module, const QString &setName);

    // ---- "Plik" > "Importuj dane" (USlownikDrzewImport.cpp) ------------------------------------
    // The four import items carry their kind (1 CSV, 2 coin, 3 home library, 4 household
    // organiser) and run ImportDanych; run once by the constructor.
    void SetUpImportMenu();
    // The import dialog for the item's kind; what it added is counted and shown.
    void ImportDanych(QAction *item);

    // ---- Hidden commands (USlownikDrzewUkryte.cpp, USlownikDrzewMonety.cpp) -------------------
    // Their menu items stay hidden in every edition; the commands are reached by their actions.
    void Usuwszystkiepozycjezlisty1Click();
    // What it does once both questions were answered yes: one pass, then counts, tree and list.
    void DeleteAllListed();
    void Przeniezdjciazlistydokumentwdolistyzdj1Click();
    void Pobierzplikiodnonikwdolokalnegofolderu1Click();
    void Listafolderwnaplikimultimedialne1Click();
    // The selected object's detail page uploaded to ShareUploadUrl.
    void Facebook1Click();
    void Test1Click();
    // Fills the coin dialog from CoinList; with the dialog also shows it and adds what was chosen.
    void Dodajmonetyzlistymonetkolek1Click(bool showDialog);
    void Wczytajmonetykolekcjonerskieod19951Click();
    // Where the share command posts the page: the product's host + "/share/receiveUpload.php".
    QString ShareUploadUrl;
    // The collector-coin list, one coin a line (the shipped list unless replaced).
    QStringList CoinList;

    // ---- The module tree, the quick search and filters, the details panel ----------------------
    // Menus, timer and signal wiring of these parts; run once by the constructor.
    void SetUpTreeSearchAndDetails();
    // While set, the tree's own node changes do not run its change handler.
    bool TreeUpdating = false;
    // Runs the quick search 400 ms after the last keystroke in either box.
    QTimer *TimerStartFiltr = nullptr;
    QMenu *PopupMenuStrukturaDrzewo = nullptr;
    QMenu *PopupMenuTypyObiektow = nullptr;
    QMenu *PopupMenuFiltry = nullptr;

    QString ModuleCaption(const KWModulItem &module, bool withCount) const;
    QString GroupingCaption(const GroupItem &grouping) const;
    void FillTree();
    // One node per distinct value of attr under parent; with nextAttr (not -1) each gets the
    // values of nextAttr found together with it.
    void FillGroupValueNodes(QTreeWidgetItem *parent, const KWModulItem &module, int attr, int nextAttr,
                             int parentAttr, const QString &parentValue);
    void RefreshModuleGroups(QTreeWidgetItem *moduleNode, bool withLock);
    // The module menu at the mouse; with newObject the real modules by their singular names, for
    // the new-object command (which takes the menu's triggered actions, module index as data).
    void ShowModuleMenu(bool newObject);
    void TreeViewStrukturaChange(QTreeWidgetItem *node);
    void PopupMenuStrukturaDrzewoPopup();
    void DodajGrupowanie();
    void UsunGrupe();
    void Odwie2Click();
    void Odwiewszystkiegrupy1Click();
    void PokapanelFoldery1Click();
    void HTMLabelHomeLabelClick();
    void ZmienModulMenu(QAction *item);

    void WyszukajOsoby();
    void WyszukajZDeley();
    void TimerStartFiltrTimer();
    void WyczyscFiltrOsob();
    void BitBtnWyszukajOsobyClick();
    // The filter dialog's apply: the filter becomes the list's filter.
    void ApplySearchFilter(const KWFiltr &filter);
    void RefreshFilterMenus();
    void WykonajSzybkiFiltr(QAction *item);
    void RebuildFilterControls(bool menu, bool combos, bool reload);
    // A hidden value box drops down: the distinct values of its attribute in the shown module.
    void FillFilterValues(QComboBox *box);

    TSzczegolyPanel *DetailsPanel() const;
    void Pokaszczegy1Click();
    // The page of the object shown, under another output name; "" while the panel is off.
    QString BuildDetailsPage(const QString &templatePath, const QString &baseName) const;

    // Handlers.
    void FormActivate();
    void Timer1Timer();
    void ZamknijMClick();
    void Oprogramie1Click();
    void Zmiefolder1Click();
    void ZmienFolderMenu(QAction *item);
    void Drzewa1Click();
    void Zapisz1Click();
    void Sprawdczyjestnowawersjaprogramu1Click();
    void OtworzPlikXML() {}
    void Nowykatalogdanych1Click() {}

    // Run by the program entry after the event loop: starts the program again when a close
    // after a data-folder change asked for it, the data folder's lock released first.
    void RelaunchIfRequested();

    QTimer *Timer1 = nullptr;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The close sequence; false keeps the window open.
    bool FormClose();
    // Copies the file into gBackupFolder as name + " " + minute + suffix, never over an older
    // copy; false when the file exists and could not be copied. The copy's path goes to copyPath.
    bool MakeBackupCopy(const QString &path, const QString &suffix, QString *copyPath = nullptr,
                        QString *error = nullptr);
    // gBackupFolder made when it is missing; false with the folder and the cause in error.
    bool MakeBackupFolder(QString *error);
    // Asks, telling why, whether to save over a catalogue file that was not read in full and
    // could not be kept; No, the default, saves nothing.
    bool MaySaveOverUnkeptOriginal(const QString &path, const QString &why);
    // Removes what writes cut short by a kill left in the folders the program writes.
    void RemoveWriteLeftovers();
    // Before a save: the data folder's lock, taken now when the start could not take it (a lock
    // this computer cannot judge is taken over only when the user says so). False with SaveError
    // set, or with SaveDeclined after the user's Nie.
    bool TakeDataFolderForSave();
    // Before a save over a catalogue read while the folder was not this program's: a file that
    // another program saved meanwhile is kept in the backup folder first (kept), and the user
    // told. False, with SaveError set, when it could not be kept.
    bool KeepCatalogueSavedMeanwhile(const QString &path, bool &kept);

    std::unique_ptr<Ui::TFormSlownikDrzew> ui;
    // Held from the constructor until the window is destroyed or the program starts again.
    std::unique_ptr<DataFolderLock> DataFolder;
    // The question before taking over a lock this computer cannot judge.
    QString DataFolderTakeOverQuestion(const QString &root) const;
    // " (proces 4242 na komputerze laptop)" of the lock's holder; "" when it names none.
    QString DataFolderHolderText() const;
    // The catalogue file was read (or last saved) while this program held the folder's lock.
    bool CatalogueReadUnderLock = false;
    // The catalogue file as it stood then (CatalogueFileStamp); another save makes another.
    QByteArray CatalogueStampWhenRead;
    // The user answered Nie to that question.
    bool DataFolderDeclined = false;
    // Why the lock could not be taken over after the user said Tak.
    QString DataFolderTakeOverProblem;
    // A load that failed or dropped anything leaves the original file to be kept before the
    // first save.
    bool PreserveOriginalBeforeSave = false;
    // Why the last save of LoadOrSaveDatabase failed: the file and the cause.
    QString SaveError;
    // Why the backup before the last save could not be made; empty when it was made or not due.
    QString BackupError;
    // The last save was not made because the user chose to keep an original that could not be
    // copied.
    bool SaveDeclined = false;
    // A data root of "config.ini" that is no folder of this machine; the user hears of it once.
    QString RejectedDataRoot;
    bool ActivationQueued = false;
};

extern TFormSlownikDrzew *FormSlownikDrzew;

// The hidden commands' dialogs, made and destroyed with the other forms (USlownikDrzewUkryte.cpp).
void CreateHiddenCommandForms(TFormSlownikDrzew *mainWindow);
void DestroyHiddenCommandForms();
// The listed objects (visible, current module) taken out of the store in one pass; their count.
int DeleteListedObjects(TObiektySK &store);
// Picture files among the documents of every listed object moved to its pictures; their count.
int MovePictureDocuments(TObiektySK &store);

// An absolute path of this machine that is a folder or does not exist yet.
bool IsUsableDataRoot(const QString &root);
