// The program as an edition: the name it was started by, its folders, its first activation.
#include "MainWindowFixture.h"
#include "support/RecordingShell.h"
#include "support/ScriptedPrompt.h"
#include "support/TestEnv.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "reports/PreviewFrm.h"
#include "reports/PrzygotujWydruk.h"
#include "shell/USlownikDrzew.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// One start name and what the program must make of it. The rows below are filled by position, so a
// new field goes in the same place here and in every row; the three booleans are easy to swap
// without the compiler noticing.
struct EditionCase {
    // Name handed to start(). It may differ from exeBaseName: "trovanta" is expected to end up as
    // "Zbiorex", and an extension is dropped.
    const char *exeName;
    const char *title;
    const char *folder;
    // Not the suffix of the exe name: ZbiorexNV has QY. The update page is asked for with this
    // code.
    const char *code;
    const char *templateFile;
    // Whether the import action for each of these three sources is visible, in this order.
    bool numivo, libranta, skrzynel;
    bool single;
    const char *exeBaseName;
};

// Texts are UTF-8 and must be read with fromUtf8, since "Pocztówki" is not plain ASCII. Rows with
// a single module name a template file; rows of the full edition leave it empty.
const EditionCase kEditionCases[] = {
    {"ZbiorexQW", "Memorella", "Memorella", "QW", "pl_Memorella.xml", false, false, false, true, "ZbiorexQW"},
    {"ZbiorexPK", "Trovanta [Przepisy Kulinarne]", "Przepisy Kulinarne", "PK", "pl_przepisy_kulinarne.xml", false, false, false, true, "ZbiorexPK"},
    {"ZbiorexNV", "Trovanta [Monety]", "Monety", "QY", "pl_monety.xml", true, false, false, true, "ZbiorexNV"},
    {"ZbiorexLB", "Trovanta [Libranta]", "Libranta", "QZ", "pl_ksiazki.xml", false, true, false, true, "ZbiorexLB"},
    {"ZbiorexBA", "Trovanta [Banknoty]", "Banknoty", "QJ", "pl_banknoty.xml", false, false, false, true, "ZbiorexBA"},
    {"ZbiorexPO", "Trovanta [Pocztówki]", "Pocztówki", "QH", "pl_pocztowki.xml", false, false, false, true, "ZbiorexPO"},
    // any other name is the full edition, letter case included
    {"trovanta", "Trovanta", "Trovanta", "QV", "", true, true, true, false, "Zbiorex"},
    {"zbiorexqw", "Trovanta", "Trovanta", "QV", "", true, true, true, false, "Zbiorex"},
    {"ZbiorexNVX", "Trovanta", "Trovanta", "QV", "", true, true, true, false, "Zbiorex"},
    // the extension is not part of the name
    {"ZbiorexNV.bin", "Trovanta [Monety]", "Monety", "QY", "pl_monety.xml", true, false, false, true, "ZbiorexNV"},
};

// Finds the action by object name among all descendants of the main window, so start() must have
// run. A missing action fails the test by itself and returns false; without that check a renamed
// action would pass wherever it is expected to be hidden.
bool actionVisible(const char *name)
{
    auto *action = FormSlownikDrzew->findChild<QAction *>(QLatin1String(name));
    EXPECT_NE(action, nullptr) << name;
    return action && action->isVisible();
}

// Call it before start(), because the template list is read while the program is constructed. The
// folder is made first, as QFile::copy creates none. A failed ASSERT leaves only this helper, not
// the test that called it.
void installTemplateFixture(const QString &programFolder)
{
    QDir().mkpath(programFolder + QStringLiteral("/Template"));
    ASSERT_TRUE(QFile::copy(TestEnv::fixture(QStringLiteral("shell/pl_monety.xml")),
                            programFolder + QStringLiteral("/Template/pl_monety.xml")));
}

} // namespace

// Runs the whole program once per row. The checks are EXPECT and not ASSERT so that a mismatch
// still reaches stop(); leaving early would skip it and the remaining rows.
TEST_F(MainWindowTest, EditionFollowsTheNameTheProgramWasStartedBy)
{
    for (const EditionCase &c : kEditionCases) {
        // Adds the start name to each failure of this row, including those raised inside
        // actionVisible, which doesn't know the row.
        SCOPED_TRACE(c.exeName);
        start(QString::fromUtf8(c.exeName));
        EXPECT_EQ(gEditionTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(gEditionFolderName, QString::fromUtf8(c.folder));
        EXPECT_EQ(gEditionCode, QString::fromUtf8(c.code));
        EXPECT_EQ(gEditionTemplateFile, QString::fromUtf8(c.templateFile));
        EXPECT_EQ(gSingleModuleEdition, c.single);
        EXPECT_EQ(gExeBaseName, QString::fromUtf8(c.exeBaseName));
        EXPECT_EQ(actionVisible("WczytajmonetyzinnegoplikuNumivo1"), c.numivo);
        EXPECT_EQ(actionVisible("ImportujdanezprogramuLibranta"), c.libranta);
        EXPECT_EQ(actionVisible("ImportujdanezprogramuSkrzynel1"), c.skrzynel);
        EXPECT_TRUE(actionVisible("ImportzplikuCSV1"));
        // For ZbiorexBA this is vendrik/Banknoty under the application data folder. This path has
        // no closing slash, while gDataRoot below has one, so code joining file names to them must
        // treat them differently.
        EXPECT_EQ(gUserSettingsFolder, appData() + QStringLiteral("/vendrik/") + QString::fromUtf8(c.folder));
        EXPECT_EQ(gConfigIniPath, gUserSettingsFolder + QStringLiteral("/config.ini"));
        EXPECT_EQ(gDataRoot, documents() + u'/' + QString::fromUtf8(c.folder) + u'/');
        EXPECT_EQ(gCatalogue->Title, gEditionTitle);
        // The caption before activation. FormActivate replaces it with one that shows the
        // catalogue file in place of the version.
        EXPECT_EQ(FormSlownikDrzew->windowTitle(), gEditionTitle + QStringLiteral(" v. 1.6.0.0"));
        stop();
    }
}

TEST_F(MainWindowTest, ConstructionMakesTheFolderTree)
{
    // Written before start() because construction reads the folder. The three names show that the
    // extension is matched in either case, that other files are left out, and that the list is
    // sorted: b.xml is written first but listed second.
    WriteTextFile(program() + QStringLiteral("/Template/b.xml"), "<Template/>");
    WriteTextFile(program() + QStringLiteral("/Template/A.XML"), "<Template/>");
    WriteTextFile(program() + QStringLiteral("/Template/notes.txt"), "x");
    start(QStringLiteral("ZbiorexBA"));

    const QString root = documents() + QStringLiteral("/Banknoty/");
    EXPECT_EQ(gProgramFolder, program() + u'/');
    EXPECT_EQ(gMakerAppDataFolder, appData() + QStringLiteral("/vendrik/"));
    EXPECT_EQ(gGenealogyIniPath, appData() + QStringLiteral("/vendrik/kw/kw8.ini"));
    EXPECT_EQ(gTemplateFolder, program() + QStringLiteral("/Template/"));
    // The extra parentheses keep the commas inside the braces from being taken as macro arguments.
    EXPECT_EQ(gTemplateFiles, (QStringList{program() + QStringLiteral("/Template/A.XML"),
                                           program() + QStringLiteral("/Template/b.xml")}));
    EXPECT_EQ(gDataRoot, root);
    EXPECT_EQ(gReportsFolder, root + QStringLiteral("Raporty/"));
    EXPECT_EQ(gDataSettingsFolder, root + QStringLiteral("Ustawienia/"));
    EXPECT_EQ(FormSlownikDrzew->ThumbnailFolder, root + QStringLiteral("Miniatury/"));
    EXPECT_EQ(gDatabaseFolder, root + QStringLiteral("BazaDanych/"));
    EXPECT_EQ(gBackupFolder, root + QStringLiteral("BazaDanych/Archiwum/"));
    EXPECT_EQ(gMultimediaFolder, root + QStringLiteral("BazaDanych/Multimedia/"));
    // The folders must exist on disk, not just be named in the globals, since later code writes
    // into them.
    for (const QString &folder : {gUserSettingsFolder, gTemplateFolder, gReportsFolder, gDataSettingsFolder,
                                  FormSlownikDrzew->ThumbnailFolder, gDatabaseFolder, gBackupFolder, gMultimediaFolder})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(FormSlownikDrzew->RecentDataRoots, QStringList{root});
    EXPECT_EQ(gListSeparator, QStringLiteral(","));
    EXPECT_EQ(gVersionText, QStringLiteral("1.6.0.0"));
    EXPECT_EQ(FormSlownikDrzew->ListColor, clInfoBk);
    // Construction stops short of choosing a module: the flag stays set and the code empty until
    // FormActivate runs.
    EXPECT_TRUE(FormSlownikDrzew->FirstActivation);
    EXPECT_TRUE(FormSlownikDrzew->ModuleCode.isEmpty());
    // nothing is written at construction
    EXPECT_FALSE(QFileInfo::exists(gConfigIniPath));
}

// The folder names are made by plain joining. With a stored root ending in "dane" and no slash
// added, the database would land in "daneBazaDanych/" beside the root.
TEST_F(MainWindowTest, StoredRootWithoutSeparatorGetsOne)
{
    const QString root = path(QStringLiteral("dane"));
    // Must be in place before start(), which reads the root from it.
    WriteTextFile(configIni(), "[Foldery]\nProgramDataRoot=" + root.toUtf8() + "\n");
    start();
    EXPECT_EQ(gDataRoot, root + u'/');
    EXPECT_EQ(gDatabaseFolder, root + QStringLiteral("/BazaDanych/"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/BazaDanych/Multimedia")).isDir());
}

TEST_F(MainWindowTest, FullEditionShowsAllModulesAndRevealsAfterTheTimer)
{
    // Collects the texts of messages, so an empty list after activation means that startup raised
    // none.
    ScriptedPrompt prompt;
    start();
    FormSlownikDrzew->FormActivate();
    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    EXPECT_FALSE(FormSlownikDrzew->StartupFailed);
    EXPECT_FALSE(FormSlownikDrzew->FirstActivation);
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("ALL"));
    EXPECT_EQ(gCatalogue->CurrentModuleCode, QStringLiteral("ALL"));
    // The closing space after the bracket is part of the expected caption.
    EXPECT_EQ(FormSlownikDrzew->windowTitle(),
              QStringLiteral("Trovanta [") + documents() + QStringLiteral("/Trovanta/BazaDanych/baza.xml] "));
    EXPECT_EQ(gCatalogue->SortDirectionNames[0], QStringLiteral("Rosnąco"));
    EXPECT_EQ(gCatalogue->SortDirectionNames[1], QStringLiteral("Malejąco"));
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(frmPreview, nullptr);
    EXPECT_EQ(frmPreview->ProgramName, QStringLiteral("Trovanta"));
    // spent by the fill of the module switch; the tree's selection of the module filled the list
    EXPECT_FALSE(FormSlownikDrzew->SkipNextFill);

    // content stays hidden until the timer's first tick
    auto *panel = FormSlownikDrzew->findChild<QWidget *>(QStringLiteral("Panel4"));
    // A child of a hidden window also reports itself as not visible. Checking the window first
    // shows that the panel is hidden for a reason of its own.
    EXPECT_TRUE(FormSlownikDrzew->isVisible());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(FormSlownikDrzew->Timer1->isActive());
    EXPECT_EQ(FormSlownikDrzew->Timer1->interval(), 500);
    // Calls the tick handler directly instead of waiting half a second. The two checks above show
    // that a real tick would have come.
    FormSlownikDrzew->Timer1Timer();
    EXPECT_TRUE(panel->isVisible());

    // a later activation changes nothing
    FormSlownikDrzew->ModuleCode = QStringLiteral("X");
    // "X" is a marker: if the first-time work ran again, the code would be back to "ALL".
    FormSlownikDrzew->FormActivate();
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("X"));
}

TEST_F(MainWindowTest, SingleModuleEditionWithoutItsTemplateEndsTheProgram)
{
    ScriptedPrompt prompt;
    // No template is put in the program folder and the catalogue has no modules, so this edition
    // has nothing to show.
    start(QStringLiteral("ZbiorexNV"));
    int exitCode = -1;
    // Activation is queued to run inside exec(). Asking the application to exit before its event
    // loop runs has no effect, so a direct call here would leave the loop waiting for the guard.
    QTimer::singleShot(0, FormSlownikDrzew, [] { FormSlownikDrzew->FormActivate(); });
    // A guard, should the program not end by itself. It ends with this case: a guard left to fire
    // in a later case would end that case's event loops, and every dialog after it would close
    // before it opened.
    QTimer guard;
    guard.setSingleShot(true);
    // 99 tells an end forced by the guard from the program's own exit code 1.
    QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(5000);
    exitCode = QApplication::exec();
    guard.stop();

    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(FormSlownikDrzew->StartupFailed);
    EXPECT_EQ(prompt.texts(),
              QStringList{QStringLiteral("Błąd podczas inicjacji programu.\n\nBrak wszystkich komponentów programu."
                                         "\n\nZainstaluj ponownie program!")});
    EXPECT_FALSE(FormSlownikDrzew->isVisible());
    EXPECT_FALSE(FormSlownikDrzew->Timer1->isActive());
    // neither the reminder date nor anything else was written
    EXPECT_FALSE(QFileInfo::exists(configIni(QStringLiteral("Monety"))));
}

TEST_F(MainWindowTest, SingleModuleEditionStartsWithTheModuleOfItsTemplate)
{
    // Skips before the program is started, so there is nothing to stop here.
    if (CatalogueFileUnitMissing())
        GTEST_SKIP() << "the catalogue file unit is not built yet: templates do not load";
    ScriptedPrompt prompt;
    installTemplateFixture(program());
    start(QStringLiteral("ZbiorexNV"));
    FormSlownikDrzew->FormActivate();

    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    EXPECT_FALSE(FormSlownikDrzew->StartupFailed);
    EXPECT_EQ(gCatalogue->IndexOfModule(QStringLiteral("ALL")), -1);
    // ASSERT, since GetModule(0) below needs a module to be there.
    ASSERT_EQ(gCatalogue->ModuleCount(), 1);
    // The module code comes from inside the template; it is neither the edition code QY nor the
    // exe suffix.
    EXPECT_EQ(gCatalogue->GetModule(0)->Code, QStringLiteral("MONETY_T"));
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("MONETY_T"));
    EXPECT_TRUE(FormSlownikDrzew->windowTitle().startsWith(QStringLiteral("Trovanta [Monety] [")));
}

TEST_F(MainWindowTest, SingleModuleEditionWithTwoModulesShowsTheFirstWithoutItsTemplate)
{
    ScriptedPrompt prompt;
    start(QStringLiteral("ZbiorexBA"));
    // as if read from the catalogue file
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Banknoty"), QStringLiteral("Banknot"), QStringLiteral("BN")));
    // The catalogue takes ownership. Order matters: BN was added first, so it is the module shown.
    // Having modules already is also what lets this edition start with no template, where an empty
    // catalogue ends the program.
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"), QStringLiteral("MN")));
    FormSlownikDrzew->FormActivate();

    EXPECT_TRUE(prompt.texts().isEmpty()) << prompt.texts().join(u'\n').toStdString();
    EXPECT_FALSE(FormSlownikDrzew->StartupFailed);
    EXPECT_EQ(gCatalogue->IndexOfModule(QStringLiteral("ALL")), -1);
    // Still the two added above: activation has added none of its own.
    EXPECT_EQ(gCatalogue->ModuleCount(), 2);
    EXPECT_EQ(FormSlownikDrzew->ModuleCode, QStringLiteral("BN"));
}

TEST_F(MainWindowTest, UpdatePageNamesTheEditionAndVersion)
{
    // Receives the address the action opens, so the test can read it from opened().
    RecordingShell shell;
    start(QStringLiteral("ZbiorexLB"));
    FormSlownikDrzew->findChild<QAction *>(QStringLiteral("Sprawdczyjestnowawersjaprogramu1"))->trigger();
    // Stops here if nothing was opened, because front() on an empty list is undefined.
    ASSERT_EQ(shell.opened().size(), 1);
    EXPECT_TRUE(shell.opened().front().endsWith(QStringLiteral("update.php?id=QZ&ver=1.6.0.0")));
}
