#include "platform/widgets/DesktopShell.h"

#include "platform/Prompt.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// xdg-open's exit codes when it could not hand the target on: 2 no such file, 3 no program that
// opens it, 4 the program it chose failed
bool OpenerFailed(int exitCode)
{
    return exitCode >= 2 && exitCode <= 4;
}

// How long xdg-open may take to say it found nothing to open the target with. One still running by
// then has started a program, and how that program ends is its own affair: xdg-open passes on the
// exit status of the viewer it ran once the user closes it, which is no failure of the opening.
constexpr qint64 kOpenerAnswerMs = 2000;

QString Opener()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

} // namespace

bool DesktopShell::open(const QString &text)
{
    const Target target = classify(text);
    if (startsProgram(target.kind))
        return false;
    // A missing file is not handed on: the desktop would report it somewhere nobody looks.
    if (target.kind != Kind::WebAddress && !QFileInfo::exists(target.path))
        return false;
    const QString opener = Opener();
    if (opener.isEmpty())
        return QDesktopServices::openUrl(target.url);
    return handToOpener(opener, target.kind == Kind::WebAddress ? target.url.toString(QUrl::FullyEncoded) : target.path,
                        text);
}

bool DesktopShell::startTool(const QString &text)
{
    const Target target = classify(text);
    if (target.kind == Kind::Program)
        return startProgram(target.path);
    if (target.kind != Kind::Launcher)
        return open(text);
    const QString opener = Opener();
    return !opener.isEmpty() && handToOpener(opener, target.path, text);
}

bool DesktopShell::handToOpener(const QString &opener, const QString &argument, const QString &text)
{
    // no parent: a browser the opener waits for is not ended when the program ends
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer running;
    running.start();
    QObject::connect(process, &QProcess::finished, process,
                     [process, text, running](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && OpenerFailed(exitCode) && running.elapsed() < kOpenerAnswerMs)
                             Prompt::error(Shell::failureText(text));
                         process->deleteLater();
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
