#include "core/CoreStartup.h"
#include "genealogy/Importkw.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/widgets/DesktopShell.h"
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
