// Another program started over given folders, made the way the program makes itself, with every
// message printed instead of shown (answered by its default button). The shell tests run it beside
// their own main window: two programs over one data folder, or over two.
//   second_start <application data> <documents> <program folder> <name started by> [hold]
// Prints "MESSAGE: <text>" per message (its line breaks as "\n"), then "HELD <pid>" once its data
// folder is its own (and the catalogue loaded); with "hold" it then waits to be killed. Exit code 0
// when it ran, 3 when its data folder was another program's.
#include "core/CoreStartup.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <cstdio>

namespace {
class PrintingPrompt : public Prompt
{
public:
    Button show(const Request &request) override
    {
        // a line per message: its own line breaks as "\n"
        std::printf("MESSAGE: %s\n", QString(request.text).replace(u'\n', QStringLiteral("\\n")).toUtf8().constData());
        std::fflush(stdout);
        return request.defaultButton;
    }
};
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: second_start <application data> <documents> <program folder> <name> [hold]\n");
        return 2;
    }
    SafeFile::IgnoreFileSizeSignal();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    Paths::setAppDataFolder(QString::fromLocal8Bit(argv[1]));
    Paths::setDocumentsFolder(QString::fromLocal8Bit(argv[2]));
    Paths::setProgramFolder(QString::fromLocal8Bit(argv[3]));
    Paths::setExecutable(QString::fromLocal8Bit(argv[3]) + u'/' + QString::fromLocal8Bit(argv[4]));
    const bool hold = argc > 5 && QByteArray(argv[5]) == "hold";
    PrintingPrompt prompt;
    Prompt::install(&prompt);
    CoreStartup();
    int code = 3;
    if (ClaimDataFolder()) {
        FormSlownikDrzew->FormActivate();
        std::printf("HELD %lld\n", QCoreApplication::applicationPid());
        std::fflush(stdout);
        while (hold)
            QThread::sleep(60);
        DestroyProgramForms();
        code = 0;
    }
    CoreShutdown();
    Prompt::install(nullptr);
    return code;
}
