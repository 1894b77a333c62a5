// The full edition as `trovanta` starts it, with the one command its menus do not carry yet:
// Ctrl+P opens "Zestawienia ilościowe" with the selected rows, as "Wydruk" > "Statystyka ..."
// will, so that the end-to-end run drives the dialog from the real main window.
#include "core/CoreStartup.h"
#include "genealogy/Importkw.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/widgets/DesktopShell.h"
#include "platform/widgets/MessageBoxPrompt.h"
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
    Paths::setExecutable(QString::fromLocal8Bit(argv[0]));
    DesktopShell shell;
    Shell::install(&shell);
    MessageBoxPrompt prompt;
    Prompt::install(&prompt);

    CoreStartup();
    ImportkwInitialize();
    CreateProgramForms();
    auto *statistics = new QAction(QStringLiteral("Statystyka ..."), FormSlownikDrzew);
    statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    FormSlownikDrzew->addAction(statistics);
    QObject::connect(statistics, &QAction::triggered, [] {
        const QList<int> selected = FormSlownikDrzew->SelectedObjectIds();
        FormRaportStatystykaMonety->SelectedIds.assign(selected.begin(), selected.end());
        FormRaportStatystykaMonety->Prepare(true);
        FormRaportStatystykaMonety->exec();
    });
    const int code = RunProgram(app);
    ImportkwFinalize();
    CoreShutdown();
    Prompt::install(nullptr);
    Shell::install(nullptr);
    return code;
}
