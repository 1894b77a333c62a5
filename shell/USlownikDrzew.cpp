// The main window's construction, first activation, close and data-folder change.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "editors/UListaFolderowNaZdjecia.h"
#include "platform/Clock.h"
#include "platform/DataFolderLock.h"
#include "platform/IniFile.h"
#include "platform/OutsideText.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "reports/UCreateWydruk.h"
#include "shell/ProgramStartup.h"
#include "shell/UKonfiguratorNarzedzi.h"
#include "shell/UUstawieniaProgramu.h"
#include "reports/RaportListaObiektow.h"
#include "widgets/ListViewHelpers.h"
#include "widgets/PaintNow.h"
#include "widgets/UOProgramie.h"
#include "widgets/UPytanie.h"
#include "widgets/USortujOsoby.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <functional>

TFormSlownikDrzew *FormSlownikDrzew = nullptr;

namespace {

const QString kProductSiteUrl = QStringLiteral("https://www.trovanta.example/");
const QString kShopPageUrl = QStringLiteral("https://www.trovanta.example/programy/");
const QString kHelpPageUrl = QStringLiteral("https://www.trovanta.example/pomoc/");
const QString kUpdatePageUrl = QStringLiteral("https://www.trovanta.example/update.php");

struct TEdition {
    const char *ExeBaseName;
    const char *Title;
    const char *FolderName;
    const char *Code;
    const char *TemplateFile;
    const char *ImportItem; // the one import command the edition offers, or null
};

const TEdition kEditions[] = {
    {"ZbiorexQW", "Memorella", "Memorella", "QW", "pl_Memorella.xml", nullptr},
    {"ZbiorexPK", "Trovanta [Przepisy Kulinarne]", "Przepisy Kulinarne", "PK", "pl_przepisy_kulinarne.xml", nullptr},
    {"ZbiorexNV", "Trovanta [Monety]", "Monety", "QY", "pl_monety.xml", "WczytajmonetyzinnegoplikuNumivo1"},
    {"ZbiorexLB", "Trovanta [Libranta]", "Libranta", "QZ", "pl_ksiazki.xml", "ImportujdanezprogramuLibranta"},
    {"ZbiorexBA", "Trovanta [Banknoty]", "Banknoty", "QJ", "pl_banknoty.xml", nullptr},
    {"ZbiorexPO", "Trovanta [Pocztówki]", "Pocztówki", "QH", "pl_pocztowki.xml", nullptr},
};

// Takes the lock; whether the program of a lock this computer cannot judge still runs is the
// user's to say, to the question. Unjudgeable after the user's Nie.
DataFolderLock::State TakeAsking(DataFolderLock &lock, const std::function<QString()> &question)
{
    DataFolderLock::State state = lock.Take();
    while (state == DataFolderLock::State::Unjudgeable) {
        if (!Prompt::cautiousQuestion(question()))
            return state;
        state = lock.TakeOver();
    }
    return state;
}

QString withTrailingSlash(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// Whole days since 30-12-1899, as the settings file counts them.
int dayCount(const QDate &date)
{
    return int(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

QString DatabaseFileName(const KWBaza &)
{
    return QStringLiteral("baza.xml");
}

TFormSlownikDrzew::TFormSlownikDrzew(QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TFormSlownikDrzew>())
{
    ui->setupUi(this);
    SetUpTreeSearchAndDetails();
    // the side panels keep their widths; the list takes what the window gains
    ui->AdvSplitterGrupy->setStretchFactor(0, 0);
    ui->AdvSplitterGrupy->setStretchFactor(1, 1);
    ui->AdvSplitterGrupy->setSizes({185, 900});
    ui->AdvSplitter2->setStretchFactor(0, 1);
    ui->AdvSplitter2->setStretchFactor(1, 0);
    gListSeparator = QStringLiteral(",");
    // The navigation click sound of the details browser is a Windows matter: nothing to mute here.
    gVersionText = QStringLiteral("1.6.0.0");
    ListColor = clInfoBk;
    // Numbers and dates are formatted by the program's own helpers, not by process-wide formats.
    RestartAfterClose = false;

    AppDataFolder = Paths::appDataFolder();
    DocumentsFolder = Paths::documentsFolder();
    gProgramFolder = withTrailingSlash(Paths::programFolder());
    gExeBaseName = Paths::exeBaseName();
    gProductSiteUrl = kProductSiteUrl;
    SelectEdition();

    gMakerAppDataFolder = AppDataFolder + QStringLiteral("/vendrik/");
    gUserSettingsFolder = gMakerAppDataFolder + gEditionFolderName;
    QDir().mkpath(gUserSettingsFolder);
    gGenealogyIniPath = gMakerAppDataFolder + QStringLiteral("kw/kw8.ini");
    gCatalogue->Title = gEditionTitle;
    gConfigIniPath = gUserSettingsFolder + QStringLiteral("/config.ini");

    gTemplateFolder = gProgramFolder + QStringLiteral("Template/");
    QDir().mkpath(gTemplateFolder);
    gTemplateFiles.clear();
    RecentDataRoots.clear();
    const QDir templates(gTemplateFolder);
    for (const QString &name : templates.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        gTemplateFiles.append(templates.filePath(name));

    // the application title of message boxes; a display name would be appended to every caption
    QCoreApplication::setApplicationName(gEditionTitle);
    ModuleCode.clear();
    FirstActivation = true;
    setWindowTitle(gEditionTitle + QStringLiteral(" v. ") + gVersionText);

    ReadSettings();
    if (gDataRoot.isEmpty())
        gDataRoot = DocumentsFolder + u'/' + gEditionFolderName + u'/';
    LockDataFolder(gDataRoot);
    SetDataRoot(gDataRoot);
    AddRecentDataRoot(gDataRoot);

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFormSlownikDrzew::Timer1Timer);

    ChooseDataRoot = [](const QString &) {
        if (!FormUstawieniaProgramu)
            return QString();
        ShowProgramSettings(10);
        return FormUstawieniaProgramu->NewDataRoot;
    };

    connect(ui->Zapisz1, &QAction::triggered, this, &TFormSlownikDrzew::Zapisz1Click);
    connect(ui->Zmiefolder1, &QAction::triggered, this, &TFormSlownikDrzew::Zmiefolder1Click);
    connect(ui->ZamknijM, &QAction::triggered, this, &TFormSlownikDrzew::ZamknijMClick);
    connect(ui->Oprogramie1, &QAction::triggered, this, &TFormSlownikDrzew::Oprogramie1Click);
    connect(ui->Sprawdczyjestnowawersjaprogramu1, &QAction::triggered, this,
            &TFormSlownikDrzew::Sprawdczyjestnowawersjaprogramu1Click);
    connect(ui->Drzewa1, &QMenu::aboutToShow, this, &TFormSlownikDrzew::Drzewa1Click);
    SetUpImportMenu();
    SetupObjectList();
    SetUpObjectCommands();
    SetUpMenus();
    SetUpKeys();
    UpdateCommandStates();
}

TFormSlownikDrzew::~TFormSlownikDrzew() = default;

void TFormSlownikDrzew::SelectEdition()
{
    ui->WczytajmonetyzinnegoplikuNumivo1->setVisible(false);
    ui->ImportujdanezprogramuLibranta->setVisible(false);
    ui->ImportujdanezprogramuSkrzynel1->setVisible(false);
    gSingleModuleEdition = false;
    gEditionTemplateFile.clear();
    gShopPageUrl = kShopPageUrl;
    gHelpPageUrl = kHelpPageUrl;

    for (const TEdition &edition : kEditions) {
        if (gExeBaseName != QLatin1String(edition.ExeBaseName))
            continue;
        gEditionTitle = QString::fromUtf8(edition.Title);
        gEditionFolderName = QString::fromUtf8(edition.FolderName);
        gEditionCode = QString::fromUtf8(edition.Code);
        gEditionTemplateFile = QString::fromUtf8(edition.TemplateFile);
        gSingleModuleEdition = true;
        if (edition.ImportItem)
            findChild<QAction *>(QLatin1String(edition.ImportItem))->setVisible(true);
        return;
    }
    gEditionTitle = QStringLiteral("Trovanta");
    gEditionFolderName = QStringLiteral("Trovanta");
    gEditionCode = QStringLiteral("QV");
    gExeBaseName = QStringLiteral("Zbiorex");
    ui->WczytajmonetyzinnegoplikuNumivo1->setVisible(true);
    ui->ImportujdanezprogramuLibranta->setVisible(true);
    ui->ImportujdanezprogramuSkrzynel1->setVisible(true);
}

void TFormSlownikDrzew::SetDataRoot(const QString &root)
{
    // a root chosen without a trailing separator gets one, so the folders go below it
    gDataRoot = withTrailingSlash(root);
    gReportsFolder = gDataRoot + QStringLiteral("Raporty/");
    gDataSettingsFolder = gDataRoot + QStringLiteral("Ustawienia/");
    ThumbnailFolder = gDataRoot + QStringLiteral("Miniatury/");
    gDatabaseFolder = gDataRoot + QStringLiteral("BazaDanych/");
    gBackupFolder = gDatabaseFolder + QStringLiteral("Archiwum/");
    gMultimediaFolder = gDatabaseFolder + QStringLiteral("Multimedia/");
    if (DataFolderInUse)
        return;
    for (const QString &folder : {gDataRoot, gReportsFolder, gDataSettingsFolder, ThumbnailFolder,
                                  gDatabaseFolder, gBackupFolder, gMultimediaFolder})
        QDir().mkpath(folder);
}

void TFormSlownikDrzew::LockDataFolder(const QString &root)
{
    // the catalogue's folder holds the lock: whatever path leads to it, one program works there
    const QString folder = withTrailingSlash(root) + QStringLiteral("BazaDanych/");
    // a folder that is not there yet is nobody's
    QDir().mkpath(folder);
    DataFolder = std::make_unique<DataFolderLock>(folder);
    const DataFolderLock::State state = TakeAsking(*DataFolder, [this, root] { return DataFolderTakeOverQuestion(root); });
    if (state == DataFolderLock::State::Unjudgeable) {
        DataFolderDeclined = true;
        DataFolderInUse = true;
        return;
    }
    if (state == DataFolderLock::State::NotTakenOver)
        DataFolderTakeOverProblem = DataFolder->Problem();
    if (state == DataFolderLock::State::Unavailable)
        DataFolderReadOnlyCause = DataFolder->Problem();
    if (state == DataFolderLock::State::NotYetHeld)
        DataFolderLockCause = DataFolder->Problem();
    // held from now on, nobody else saves there
    CatalogueReadUnderLock = state == DataFolderLock::State::Held;
    DataFolderInUse = state == DataFolderLock::State::InUse || state == DataFolderLock::State::NotTakenOver;
}

bool TFormSlownikDrzew::TakeDataFolderForSave()
{
    if (!DataFolder)
        DataFolder = std::make_unique<DataFolderLock>(gDatabaseFolder);
    if (DataFolder->IsHeld())
        return true;
    const DataFolderLock::State state = TakeAsking(*DataFolder, [this] { return DataFolderTakeOverQuestion(gDataRoot); });
    switch (state) {
    case DataFolderLock::State::Held:
        DataFolderReadOnlyCause.clear();
        DataFolderLockCause.clear();
        return true;
    case DataFolderLock::State::Unjudgeable:
        // the user's own Nie: nothing more to tell
        SaveDeclined = true;
        return false;
    case DataFolderLock::State::InUse:
        SaveError = QStringLiteral("Folder danych [") + OutsideText(gDataRoot)
                    + QStringLiteral("] jest teraz używany przez inny uruchomiony program") + DataFolderHolderText()
                    + QStringLiteral(", więc dane nie zostały zapisane: zapis zastąpiłby dane tamtego programu. Wprowadzone "
                                     "zmiany nadal są w tym programie; można je zapisać po zamknięciu tamtego programu.");
        return false;
    default:
        SaveError = WriteFailureMessage(QStringLiteral("Nie udało się oznaczyć folderu danych [") + OutsideText(gDataRoot)
                                            + QStringLiteral("] jako używanego przez ten program, więc dane nie zostały "
                                                             "zapisane. Wprowadzone zmiany nadal są w tym programie."),
                                        DataFolder->Problem());
        return false;
    }
}

QString TFormSlownikDrzew::DataFolderTakeOverQuestion(const QString &root) const
{
    using Kind = DataFolderLock::Holder::Kind;
    const DataFolderLock::Holder &holder = DataFolder->LockHolder();
    const QString lock = QStringLiteral(" [") + OutsideText(DataFolder->FileName()) + u']';
    QString who = QStringLiteral("nieznany program");
    QString detail;
    switch (holder.kind) {
    case Kind::OtherComputer:
    case Kind::OtherSystemSameName:
        // a host name from the lock file, which anyone may have written
        who = QStringLiteral("program na komputerze „%1” (proces %2)").arg(OutsideText(holder.host.left(64))).arg(holder.pid);
        if (holder.kind == Kind::OtherSystemSameName)
            detail = QStringLiteral("Tamten komputer ma tę samą nazwę co ten, ale inny identyfikator systemu: to inny komputer "
                                    "albo ten sam po ponownej instalacji systemu.");
        break;
    case Kind::Unreadable:
        detail = QStringLiteral("Nie można odczytać pliku blokady") + lock + QStringLiteral(" (")
                 + holder.problem.left(1).toLower() + holder.problem.mid(1) + QStringLiteral(").");
        break;
    case Kind::Folder:
        detail = QStringLiteral("W miejscu pliku blokady") + lock + QStringLiteral(" jest folder.");
        break;
    case Kind::Link:
        detail = QStringLiteral("W miejscu pliku blokady") + lock + QStringLiteral(" jest dowiązanie symboliczne.");
        break;
    default:
        detail = QStringLiteral("W miejscu pliku blokady") + lock + QStringLiteral(" jest plik specjalny.");
        break;
    }
    QString text = QStringLiteral("Folder danych [") + OutsideText(withTrailingSlash(root))
                   + QStringLiteral("] jest oznaczony jako używany");
    if (holder.since.isValid())
        text += QStringLiteral(" od ") + holder.since.toString(QStringLiteral("dd-MM-yyyy hh:mm"));
    text += QStringLiteral(" przez ") + who + QStringLiteral(".\n\n");
    if (!detail.isEmpty())
        text += detail + QStringLiteral("\n\n");
    return text
           + QStringLiteral("Tamten program może nadal pracować w tym folderze, a z tego komputera nie da się tego "
                            "sprawdzić. Jeśli pracuje, a folder zostanie przejęty, jeden program zapisze dane w miejsce "
                            "danych drugiego.\n\nCzy przejąć folder danych? Odpowiedz „Tak” tylko wtedy, gdy tamten "
                            "program na pewno już nie działa.");
}

QString TFormSlownikDrzew::DataFolderRefusal() const
{
    if (DataFolderDeclined)
        return QString();
    if (!DataFolderTakeOverProblem.isEmpty())
        return WriteFailureMessage(QStringLiteral("Nie udało się przejąć folderu danych [") + OutsideText(gDataRoot)
                                       + QStringLiteral("], więc program kończy pracę."),
                                   DataFolderTakeOverProblem);
    return DataFolderInUseMessage();
}

bool TFormSlownikDrzew::HoldsDataFolder() const
{
    return DataFolder && DataFolder->IsHeld();
}

QString TFormSlownikDrzew::DataFolderHolderText() const
{
    if (!DataFolder || DataFolder->HolderPid() <= 0)
        return QString();
    QString holder = QStringLiteral(" (proces %1").arg(DataFolder->HolderPid());
    const QString host = DataFolder->HolderHost();
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        holder += QStringLiteral(" na komputerze ") + OutsideText(host.left(64));
    return holder + u')';
}

QString TFormSlownikDrzew::DataFolderInUseMessage() const
{
    return QStringLiteral("Folder danych [") + OutsideText(gDataRoot)
           + QStringLiteral("] jest już używany przez inny uruchomiony program") + DataFolderHolderText()
           + QStringLiteral(".\n\nW jednym folderze danych może pracować tylko jeden program naraz, aby żaden nie "
                            "zapisał danych w miejsce danych drugiego. Przejdź do okna tamtego programu albo "
                            "zamknij go i uruchom program ponownie.");
}

void TFormSlownikDrzew::AddRecentDataRoot(const QString &root)
{
    if (root.isEmpty())
        return;
    const auto at = std::lower_bound(RecentDataRoots.begin(), RecentDataRoots.end(), root);
    if (at == RecentDataRoots.end() || *at != root)
        RecentDataRoots.insert(at, root);
}

bool TFormSlownikDrzew::event(QEvent *e)
{
    // Without a window manager no activation may ever arrive, so the first showing counts too.
    if (FirstActivation && !ActivationQueued
        && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)) {
        ActivationQueued = true;
        QTimer::singleShot(0, this, &TFormSlownikDrzew::FormActivate);
    }
    return QMainWindow::event(e);
}

void TFormSlownikDrzew::FormActivate()
{
    // a start that found its data folder taken ends without reading it
    if (!FirstActivation || DataFolderInUse)
        return;
    ApplyListFont();
    SetListViewHeaderFrame(ui->ListViewOsoby);
    if (FormSortujOsoby) {
        gCatalogue->SortDirectionNames[0] = FormSortujOsoby->ComboBoxS1T()->itemText(0);
        gCatalogue->SortDirectionNames[1] = FormSortujOsoby->ComboBoxS1T()->itemText(1);
    }
    SkipNextFill = true;
    if (FormCreateWydruk)
        FormCreateWydruk->SetPreviewProgramName();
    StartupFailed = false;
    ui->ComboBoxWyszukajSposob->setCurrentIndex(gDomyslnyTypWyszukiwania);
    FirstActivation = false;
    gCatalogue->Init();
    ApplyListLook();

    if (!RejectedDataRoot.isEmpty()) {
        Prompt::warning(QStringLiteral("Folder danych [") + OutsideText(RejectedDataRoot) + QStringLiteral("] zapisany w pliku [")
                        + OutsideText(gConfigIniPath)
                        + QStringLiteral("] nie jest folderem tego komputera.\n\nDane są przechowywane w folderze [")
                        + OutsideText(gDataRoot) + QStringLiteral("]."));
        RejectedDataRoot.clear();
    }
    // once: a save that fails later says so again with its own cause
    if (!DataFolderReadOnlyCause.isEmpty()) {
        Prompt::warning(WriteFailureMessage(QStringLiteral("Folder danych [") + OutsideText(gDataRoot)
                                                + QStringLiteral("] można tylko przeglądać: zmian nie da się w nim zapisać."),
                                            DataFolderReadOnlyCause));
    }
    if (!DataFolderLockCause.isEmpty()) {
        Prompt::warning(WriteFailureMessage(
            QStringLiteral("Nie udało się oznaczyć folderu danych [") + OutsideText(gDataRoot)
                + QStringLiteral("] jako używanego przez ten program, więc na razie nie można w nim zapisać zmian. "
                                 "Program spróbuje ponownie przy każdym zapisie."),
            DataFolderLockCause));
    }
    // the window is on screen and painted before the reading keeps the window thread busy
    PaintNow(this);
    if (!LoadOrSaveDatabase(true, false)) {
        Prompt::error(QStringLiteral("Wystąpił problem z wczytaniem danych z pliku [") + OutsideText(gCatalogue->GetFileName())
                      + QStringLiteral("]\n\nDane nie zostały wczytane."));
    }

    QString moduleToShow = kAllModulesCode;
    const auto deleteAllModule = [] {
        const int all = gCatalogue->IndexOfModule(kAllModulesCode);
        if (all >= 0)
            gCatalogue->DeleteModule(all, false);
    };
    if (gSingleModuleEdition) {
        if (gCatalogue->ModuleCount() <= 1) {
            QString code;
            QString name;
            const int result = DM ? DM->LoadTemplate(gTemplateFolder + gEditionTemplateFile, code, name, false) : -3;
            if (result == -1 || result == 1) {
                deleteAllModule();
                moduleToShow = code;
            } else {
                Prompt::error(QStringLiteral("Błąd podczas inicjacji programu.\n\nBrak wszystkich komponentów "
                                             "programu.\n\nZainstaluj ponownie program!"));
                StartupFailed = true;
            }
        } else {
            deleteAllModule();
            moduleToShow = gCatalogue->GetModule(0)->Code;
        }
    }

    if (!StartupFailed) {
        if (!SelectModule(moduleToShow, true))
            StartupFailed = true;
        UpdateCaption();
    }
    if (!StartupFailed) {
        if (FormKonfiguratorNarzedzi)
            FormKonfiguratorNarzedzi->BuildToolsMenu(Submenu("TwojenarzdziaMenu"));
        RebuildTree();
    }

    if (StartupFailed) {
        QCoreApplication::exit(1);
        return;
    }
    IniFile ini(gConfigIniPath);
    if (FormRaportListaObiektow)
        FormRaportListaObiektow->ReadWriteDetailSettings(ini, true);
    if (ini.ReadInteger(QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"), 0) == 0)
        ini.WriteInteger(QStringLiteral("Aktualizacja"), QStringLiteral("Sprawdz"), dayCount(Clock::today()) + 4);
    ini.UpdateFile(); // a reminder date that cannot be written is simply asked for again next time
    // the folders the relink command searches
    if (FormListaFolderowNaZdjecia)
        FormListaFolderowNaZdjecia->LoadFolderList(gUserSettingsFolder + QStringLiteral("/foldery.ini"));

    showMaximized();
    Timer1->start();
}

void TFormSlownikDrzew::Timer1Timer()
{
    if (!ui->Panel4->isHidden())
        return;
    ui->Panel4->setVisible(true);
    // the content appears with the keyboard in the list (or its tiles)
    for (QWidget *view : {static_cast<QWidget *>(ui->ListViewOsoby), static_cast<QWidget *>(ui->ListViewOsobyKafelki)}) {
        if (view->isVisible()) {
            view->setFocus();
            break;
        }
    }
}

void TFormSlownikDrzew::closeEvent(QCloseEvent *e)
{
    // nothing of another program's folder is saved or written back
    if (DataFolderInUse || FormClose())
        e->accept();
    else
        e->ignore();
}

bool TFormSlownikDrzew::FormClose()
{
    if (!SaveIfChanged(true, false))
        return false;
    const QString question = RestartAfterClose ? QStringLiteral("Czy uruchomić program ponownie?")
                                               : QStringLiteral("Czy zamknąć program?");
    if (Prompt::yesNoCancel(question) != Prompt::Yes)
        return false;
    SaveColumnLayout(GetModuleCode(), CurrentColumnSetName());
    // sort keys of the last clicks that have not found an idle moment yet
    if (gCatalogue)
        gCatalogue->Objects->FlushSortKeys();
    WriteSettings();
    if (RestartAfterClose)
        RelaunchRequested = true;
    RestartAfterClose = false;
    return true;
}

void TFormSlownikDrzew::RelaunchIfRequested()
{
    if (!RelaunchRequested)
        return;
    RelaunchRequested = false;
    // the new program may come back to this folder (a new one that is gone): it must find it free
    DataFolder.reset();
    QApplication::beep();
    Shell::current().relaunch();
}

void TFormSlownikDrzew::ZamknijMClick()
{
    close();
}

void TFormSlownikDrzew::Oprogramie1Click()
{
    if (OProgramie)
        OProgramie->exec();
}

void TFormSlownikDrzew::Zmiefolder1Click()
{
    if (!ChooseDataRoot)
        return;
    const QString chosen = withTrailingSlash(ChooseDataRoot(gDataRoot));
    // folders on Linux differ by letter case, so the comparison is exact
    if (!chosen.isEmpty() && chosen != gDataRoot)
        ChangeDataFolder(chosen);
}

void TFormSlownikDrzew::ZmienFolderMenu(QAction *item)
{
    if (item)
        ChangeDataFolder(item->data().toString());
}

void TFormSlownikDrzew::ChangeDataFolder(const QString &newRoot)
{
    if (!FormPytanie || !FormPytanie->Ask(QStringLiteral("Wybrano nowy folder na dane.\n\nCzy na pewno chcesz zmienić folder?")))
        return;
    IniFile ini(gConfigIniPath);
    ini.WriteString(QStringLiteral("Foldery"), QStringLiteral("ProgramDataRoot_New"), newRoot);
    if (!ini.UpdateFile()) {
        // without the new root on disk a restart would come back to the old folder
        Prompt::error(WriteFailureMessage(QStringLiteral("Nie udało się zapisać nowego folderu danych do pliku [")
                                              + OutsideText(gConfigIniPath)
                                              + QStringLiteral("]. Folder danych nie został zmieniony."),
                                          ini.ErrorString()));
        return;
    }
    Prompt::information(QStringLiteral("Dane z nowego folderu zostaną wczytane dopiero podczas ponownego uruchomienia programu."));
    RestartAfterClose = true;
    close();
    RestartAfterClose = false;
}

void TFormSlownikDrzew::Drzewa1Click()
{
    QMenu *recent = ui->Ostatniouywanekatalogi1;
    recent->clear();
    for (const QString &root : RecentDataRoots) {
        if (root == gDataRoot)
            continue;
        // the path is shown as it is: an '&' is no hot key here
        QAction *item = recent->addAction(QString(root).replace(u'&', QStringLiteral("&&")));
        item->setData(root);
        connect(item, &QAction::triggered, this, [this, item] { ZmienFolderMenu(item); });
    }
    // an empty submenu would open onto nothing: it is shown greyed out instead
    recent->menuAction()->setEnabled(!recent->isEmpty());
    ui->Zapisz1->setEnabled(true);
}

void TFormSlownikDrzew::Zapisz1Click()
{
    SaveIfChanged(false, true);
}

void TFormSlownikDrzew::Sprawdczyjestnowawersjaprogramu1Click()
{
    Shell::openOrTell(kUpdatePageUrl + QStringLiteral("?id=") + gEditionCode + QStringLiteral("&ver=") + gVersionText);
}
