#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "genealogy/Importkw.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/QtTexts.h"
#include "platform/SafeFile.h"
#include "platform/widgets/DesktopShell.h"
#include "platform/widgets/FocusReturn.h"
#include "platform/widgets/MessageBoxPrompt.h"
#include "shell/ProgramStartup.h"

#include <QApplication>
#include <QLocale>

#include <exception>

int main(int argc, char *argv[])
{
    // a file-size limit makes a write fail with a message instead of ending the program
    SafeFile::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // the program speaks Polish: Polish collation and currency, whatever the system's locale
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // and so do Qt's own buttons and dialogs ("Tak", "Nie", "Anuluj")
    InstallPolishQtTexts();
    ReturnFocusAfterDialogs(app);
    // the name the program was started by picks the edition and is the one a restart uses
    Paths::setExecutable(QString::fromLocal8Bit(argv[0]));
    DesktopShell shell;
    Shell::install(&shell);
    MessageBoxPrompt prompt;
    Prompt::install(&prompt);

    CoreStartup();
    ImportkwInitialize();
    int code = 0;
    try {
#ifdef TROVANTA_GATE_OPEN
        // the tests' program: the forms made first, then the genealogy gate opened, which no
        // edition of the shipped program does
        CreateProgramForms();
        gEditionCode = GenealogyEditionCode();
#endif
        code = RunProgram(app);
    } catch (const std::exception &error) {
        Prompt::error(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Prompt::error(QString());
    }
    ImportkwFinalize();
    CoreShutdown();
    Prompt::install(nullptr);
    Shell::install(nullptr);
    return code;
}
