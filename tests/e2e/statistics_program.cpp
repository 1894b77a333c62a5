// The full edition as `trovanta` starts it, with two keys of its own for the report dialog's
// end-to-end run: Ctrl+D the detail report of the chosen object and Ctrl+L the list of the shown
// module.
#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "genealogy/Importkw.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/QtTexts.h"
#include "platform/widgets/DesktopShell.h"
#include "platform/widgets/MessageBoxPrompt.h"
#include "reports/RaportListaObiektow.h"
#include "reports/RaportMonetyStatystyka.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QAction>
#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    InstallPolishQtTexts();
    Paths::setExecutable(QString::fromLocal8Bit(argv[0]));
    DesktopShell shell;
    Shell::install(&shell);
    MessageBoxPrompt prompt;
    Prompt::install(&prompt);

    CoreStartup();
    ImportkwInitialize();
    CreateProgramForms();
    // the module of the first selected row, else the shown one; the detail report takes that
    // row alone
    auto moduleReport = [](bool listMode) {
        const QList<int> selected = FormSlownikDrzew->SelectedObjectIds();
        const TObiektSK *first = selected.isEmpty() ? nullptr : gCatalogue->Objects->FindByID(selected.first());
        if (!listMode && !first)
            return;
        FormRaportListaObiektow->SelectedIds.clear();
        if (listMode)
            FormRaportListaObiektow->SelectedIds.assign(selected.begin(), selected.end());
        else
            FormRaportListaObiektow->SelectedIds.push_back(first->ID);
        FormRaportListaObiektow->Prepare(listMode, QString(), first ? first->KOD : gCatalogue->CurrentModuleCode);
        FormRaportListaObiektow->SetSelectedOnly(!listMode);
        FormRaportListaObiektow->exec();
    };
    for (const auto &[key, listMode] : {std::pair{Qt::Key_D, false}, std::pair{Qt::Key_L, true}}) {
        auto *report = new QAction(FormSlownikDrzew);
        report->setShortcut(QKeySequence(Qt::CTRL | key));
        FormSlownikDrzew->addAction(report);
        QObject::connect(report, &QAction::triggered, [moduleReport, listMode = listMode] { moduleReport(listMode); });
    }
    const int code = RunProgram(app);
    ImportkwFinalize();
    CoreShutdown();
    Prompt::install(nullptr);
    Shell::install(nullptr);
    return code;
}
