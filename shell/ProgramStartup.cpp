/*
 * Builds the program's windows, connects them, runs the event loop and takes everything down
 * again. RunProgram first calls ClaimDataFolder, which creates the forms and destroys them again
 * if the data folder is in use. gForms owns the forms, while global pointers such as
 * FormSlownikDrzew give the rest of the program access to them. Callbacks carry progress from the
 * two readers to the loading window, and calls from the record window to the main window. Teardown
 * runs roughly in reverse, so that children go before their parents.
 */
#include "shell/ProgramStartup.h"

#include "core/DMModule.h"
#include "editors/EdytorObiektowUnit.h"
#include "editors/MonetyFormularz.h"
#include "editors/UPwiekszenie.h"
#include "editors/USkanuj.h"
#include "editors/UZnajdzZdjecie.h"
#include "genealogy/ListaOsobSlownikQUIZ.h"
#include "genealogy/_gedcom.h"
#include "platform/Prompt.h"
#include "import/ImportCSV.h"
#include "reports/UCreateWydruk.h"
#include "reports/RaportMonetyStatystyka.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/RaportListaObiektow.h"
#include "widgets/DialogKeys.h"
#include "widgets/MiniaturyUnit.h"
#include "widgets/SharedDialogs.h"
#include "shell/USlownikDrzew.h"
#include "shell/UEdycjaNarzedzia.h"
#include "shell/UKonfiguratorNarzedzi.h"
#include "shell/USzukajOsoby.h"
#include "shell/UUstawieniaProgramu.h"
#include "widgets/UWczytywanieDanych.h"

#include <QApplication>

#include <algorithm>
#include <memory>

namespace {

// The owner of the forms. The global pointers set in CreateProgramForms own nothing and must be
// cleared when the matching member is reset.
struct TProgramForms {
    std::unique_ptr<TDM> DataModule;
    std::unique_ptr<TFormSlownikDrzew> MainWindow;
    std::unique_ptr<TFormImportCSV> ImportCSV;
    std::unique_ptr<TFormSzukajOsoby> SzukajOsoby;
    std::unique_ptr<TFormKonfiguratorNarzedzi> KonfiguratorNarzedzi;
    std::unique_ptr<TFormUstawieniaProgramu> UstawieniaProgramu;
    std::unique_ptr<TFormEdycjaNarzedzia> EdycjaNarzedzia;
    std::unique_ptr<TFormCreateWydruk> CreateWydruk;
    std::unique_ptr<TFormRaportListaObiektow> RaportListaObiektow;
    std::unique_ptr<TFormEdycjaZestawu> EdycjaZestawu;
    std::unique_ptr<TFormDMonety> DMonety;
    std::unique_ptr<TFormRaportStatystykaMonety> RaportStatystykaMonety;
    std::unique_ptr<TFormPwiekszenie> Pwiekszenie;
    std::unique_ptr<TFormZnajdzZdjecie> ZnajdzZdjecie;
    std::unique_ptr<TFormSkanuj> Skanuj;
    std::unique_ptr<TFormListaOsobGQ> ListaOsobGQ;
};

std::unique_ptr<TProgramForms> gForms;

// The GEDCOM reader's four passes shown in the loading window as one bar over four times the
// lines, a step at every half per cent.
void InstallGedcomProgress()
{
    if (!gGedcom)
        return;
    // The captured values live as long as the callback and carry over from one call to the next:
    // the last step shown, whether a load is running, and the previous stage.
    gGedcom->OnProgress = [shown = -1, active = false, lastStage = 0](int stage, int position, int lineCount) mutable {
        if (!FormWczytywanieDanych)
            return;
        if (!active) {
            // a load begins with stage 1 at 0; what comes after the end of the last pass is no load
            if (stage != 1 || position != 0)
                return;
            active = true;
            // The start value -1 makes even step 0 count as progress in a small file, where total
            // / 200 is 0.
            shown = -1;
            FormWczytywanieDanych->LoadStarted();
        }
        static constexpr int kOrder[] = {0, 0, 1, 3, 2}; // stages 1, 2, 4, 3 in the order they run
        // An empty file counts as one line, so the total is at least 4 and never zero.
        const int total = 4 * std::max(lineCount, 1);
        const int step = std::min(kOrder[std::clamp(stage, 0, 4)] * lineCount + position, total);
        // The window is updated only when the step has grown enough: with a total of 4000 it must
        // exceed the last one shown by more than 20.
        if (step - shown > total / 200) {
            shown = step;
            FormWczytywanieDanych->LoadStep(step, total);
        }
        // Stage 3 runs last, so its end closes the load. The previous call must have been stage 4
        // or 3, so a stage 3 report straight after another stage does not end it.
        if (stage == 3 && position >= lineCount && (lastStage == 3 || lastStage == 4)) {
            active = false;
            FormWczytywanieDanych->LoadFinished();
        }
        lastStage = stage;
    };
}

} // namespace

void CreateProgramForms()
{
    // A second call does nothing, so ClaimDataFolder can call this whether or not the forms exist.
    if (gForms)
        return;
    gForms = std::make_unique<TProgramForms>();
    // Enter on a focused button presses it, in every dialog of the program
    InstallDialogKeys();
    MiniaturyUnitInitialize();
    // The data module comes before the main window, and the main window before the dialogs that
    // take it as their parent. Each global is set as soon as its object exists, so constructors
    // further down can already use it.
    gForms->DataModule = std::make_unique<TDM>();
    DM = gForms->DataModule.get();
    gForms->MainWindow = std::make_unique<TFormSlownikDrzew>();
    FormSlownikDrzew = gForms->MainWindow.get();
    CreateSharedDialogs(FormSlownikDrzew);
    gForms->ImportCSV = std::make_unique<TFormImportCSV>(FormSlownikDrzew);
    FormImportCSV = gForms->ImportCSV.get();
    gForms->SzukajOsoby = std::make_unique<TFormSzukajOsoby>(FormSlownikDrzew);
    FormSzukajOsoby = gForms->SzukajOsoby.get();
    // the tools list is read here, after the main window has read its settings
    gForms->KonfiguratorNarzedzi = std::make_unique<TFormKonfiguratorNarzedzi>(FormSlownikDrzew);
    FormKonfiguratorNarzedzi = gForms->KonfiguratorNarzedzi.get();
    gForms->CreateWydruk = std::make_unique<TFormCreateWydruk>();
    FormCreateWydruk = gForms->CreateWydruk.get();
    gForms->RaportListaObiektow = std::make_unique<TFormRaportListaObiektow>(FormSlownikDrzew);
    FormRaportListaObiektow = gForms->RaportListaObiektow.get();
    gForms->EdycjaZestawu = std::make_unique<TFormEdycjaZestawu>(FormSlownikDrzew);
    FormEdycjaZestawu = gForms->EdycjaZestawu.get();
    gForms->DMonety = std::make_unique<TFormDMonety>(FormSlownikDrzew);
    FormDMonety = gForms->DMonety.get();
    // the record window's calls up to the main window
    FormDMonety->OnUpdateCaption = [] {
        // The pointer is tested at each call because teardown clears it before the main window is
        // destroyed.
        if (FormSlownikDrzew)
            FormSlownikDrzew->UpdateCaption();
    };
    FormDMonety->OnRefreshList = [](int id) {
        if (FormSlownikDrzew)
            FormSlownikDrzew->RefreshList(id);
    };
    FormDMonety->OnShowSettings = [](int mode) { ShowProgramSettings(mode); };
    gForms->RaportStatystykaMonety = std::make_unique<TFormRaportStatystykaMonety>(FormSlownikDrzew);
    FormRaportStatystykaMonety = gForms->RaportStatystykaMonety.get();
    gForms->UstawieniaProgramu = std::make_unique<TFormUstawieniaProgramu>(FormSlownikDrzew);
    FormUstawieniaProgramu = gForms->UstawieniaProgramu.get();
    // The parent here is the tools configurator, so that form must already exist, and this one has
    // to be destroyed before it. A Qt parent deletes its children, and the unique_ptr would then
    // delete the same object a second time.
    gForms->EdycjaNarzedzia = std::make_unique<TFormEdycjaNarzedzia>(FormKonfiguratorNarzedzi);
    FormEdycjaNarzedzia = gForms->EdycjaNarzedzia.get();
    gForms->Pwiekszenie = std::make_unique<TFormPwiekszenie>(FormSlownikDrzew);
    FormPwiekszenie = gForms->Pwiekszenie.get();
    gForms->ZnajdzZdjecie = std::make_unique<TFormZnajdzZdjecie>(FormSlownikDrzew);
    FormZnajdzZdjecie = gForms->ZnajdzZdjecie.get();
    // a window of the record window's
    gForms->Skanuj = std::make_unique<TFormSkanuj>(FormDMonety);
    FormSkanuj = gForms->Skanuj.get();
    CreateDefinitionEditors(FormSlownikDrzew);
    CreateHiddenCommandForms(FormSlownikDrzew);
    gForms->ListaOsobGQ = std::make_unique<TFormListaOsobGQ>(FormSlownikDrzew);
    FormListaOsobGQ = gForms->ListaOsobGQ.get();
    InstallGedcomProgress();

    // the catalogue reader shows its progress in the loading window
    DM->Progress.Start = [] {
        if (FormWczytywanieDanych)
            FormWczytywanieDanych->LoadStarted();
    };
    DM->Progress.Step = [](int position, int total) {
        if (FormWczytywanieDanych)
            FormWczytywanieDanych->LoadStep(position, total);
    };
    DM->Progress.End = [] {
        if (FormWczytywanieDanych)
            FormWczytywanieDanych->LoadFinished();
    };
}

void DestroyProgramForms()
{
    // Without forms there is nothing to undo, so a repeated call does no harm.
    if (!gForms)
        return;
    // The progress callbacks are detached first, so no reader reports to the loading window while
    // the windows are being taken down.
    if (DM)
        DM->Progress = TLoadProgress();
    DestroyHiddenCommandForms();
    DestroyDefinitionEditors();
    if (gGedcom)
        gGedcom->OnProgress = nullptr;
    // Each global is cleared before its form is destroyed, so code that runs during the
    // destruction and tests the pointer finds null and not a half-destroyed window.
    FormListaOsobGQ = nullptr;
    gForms->ListaOsobGQ.reset();
    // the scanner and the viewer first: they may be windows of the record window's
    FormSkanuj = nullptr;
    gForms->Skanuj.reset();
    FormZnajdzZdjecie = nullptr;
    gForms->ZnajdzZdjecie.reset();
    FormPwiekszenie = nullptr;
    gForms->Pwiekszenie.reset();
    FormDMonety = nullptr;
    gForms->DMonety.reset();
    FormEdycjaNarzedzia = nullptr;
    gForms->EdycjaNarzedzia.reset();
    FormUstawieniaProgramu = nullptr;
    gForms->UstawieniaProgramu.reset();
    FormRaportStatystykaMonety = nullptr;
    gForms->RaportStatystykaMonety.reset();
    FormEdycjaZestawu = nullptr;
    gForms->EdycjaZestawu.reset();
    FormRaportListaObiektow = nullptr;
    gForms->RaportListaObiektow.reset();
    FormCreateWydruk = nullptr;
    gForms->CreateWydruk.reset();
    FormKonfiguratorNarzedzi = nullptr;
    gForms->KonfiguratorNarzedzi.reset();
    FormSzukajOsoby = nullptr;
    gForms->SzukajOsoby.reset();
    FormImportCSV = nullptr;
    gForms->ImportCSV.reset();
    DestroySharedDialogs();
    FormSlownikDrzew = nullptr;
    gForms->MainWindow.reset();
    DM = nullptr;
    gForms->DataModule.reset();
    gForms.reset();
    // This matches MiniaturyUnitInitialize, which ran before the first form was created, so it
    // comes after the last one is gone.
    MiniaturyUnitFinalize();
}

void ShowProgramSettings(int mode)
{
    if (!FormUstawieniaProgramu)
        return;
    // The mode is set before exec, because exec returns only when the dialog is closed.
    FormUstawieniaProgramu->Prepare(mode);
    FormUstawieniaProgramu->exec();
}

bool ClaimDataFolder()
{
    CreateProgramForms();
    // The forms have to be created before this test, since the main window holds the flag. On true
    // they stay alive and the caller must destroy them; on false they are already gone.
    if (!FormSlownikDrzew->DataFolderInUse)
        return true;
    const QString refusal = FormSlownikDrzew->DataFolderRefusal();
    if (!refusal.isEmpty())
        Prompt::error(refusal);
    DestroyProgramForms();
    return false;
}

int RunProgram(QApplication &app)
{
    // ClaimDataFolder has already shown any refusal and removed the forms, so only the exit code 1
    // is left to return.
    if (!ClaimDataFolder())
        return 1;
    FormSlownikDrzew->show();
    const int code = app.exec();
    // every file is written by now, so the new instance reads what this one left
    FormSlownikDrzew->RelaunchIfRequested();
    // Destruction comes after the relaunch call, which still needs the main window.
    DestroyProgramForms();
    return code;
}
