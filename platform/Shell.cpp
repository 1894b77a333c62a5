#include "platform/Shell.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/Installed.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

namespace {
class FallbackShell : public Shell
{
public:
    bool open(const QString &target) override
    {
        qWarning().noquote() << "No shell installed; not opened:" << target;
        return false;
    }

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        qWarning().noquote() << "No shell installed; not started:" << program << arguments;
        return false;
    }
};

FallbackShell gFallback;
Installed<Shell> gShell(gFallback);

bool startsAsProgram(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArrayLiteral("\x7F" "ELF") || head.startsWith("#!");
}
} // namespace

bool Shell::relaunch()
{
    return startProgram(Paths::launchCommand());
}

bool Shell::openOrTell(const QString &target)
{
    if (current().open(target))
        return true;
    Prompt::error(failureText(target));
    return false;
}

QString Shell::failureText(const QString &text)
{
    const Target target = classify(text);
    switch (target.kind) {
    case Kind::WebAddress:
        return QStringLiteral("Nie udało się otworzyć adresu internetowego:\n\n%1\n\n"
                              "Sprawdź, czy w systemie jest zainstalowana przeglądarka internetowa.")
            .arg(target.url.toString());
    case Kind::Folder:
        return QStringLiteral("Nie udało się otworzyć folderu:\n\n%1").arg(target.path);
    case Kind::Program:
        return QStringLiteral("Nie udało się uruchomić programu:\n\n%1").arg(target.path);
    case Kind::Document:
        break;
    }
    if (!QFileInfo::exists(target.path))
        return QStringLiteral("Nie znaleziono pliku:\n\n%1").arg(target.path);
    return QStringLiteral("Nie udało się otworzyć pliku:\n\n%1\n\n"
                          "Sprawdź, czy w systemie jest program, który otwiera pliki tego rodzaju.")
        .arg(target.path);
}

Shell &Shell::current()
{
    return gShell.current();
}

Shell *Shell::install(Shell *shell)
{
    return gShell.install(shell);
}

Shell::Target Shell::classify(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    const QString trimmed = text.trimmed();
    Target target;
    QString path = trimmed;
    if (scheme.match(trimmed).hasMatch() || trimmed.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        const QUrl url = QUrl::fromUserInput(trimmed);
        if (!url.isLocalFile()) {
            target.kind = Kind::WebAddress;
            target.url = url;
            return target;
        }
        path = url.toLocalFile();
    }
    const QFileInfo info(QDir::current().absoluteFilePath(path));
    target.path = info.absoluteFilePath();
    target.url = QUrl::fromLocalFile(target.path);
    if (info.isDir())
        target.kind = Kind::Folder;
    else if (info.isFile() && info.isExecutable() && startsAsProgram(target.path))
        target.kind = Kind::Program;
    else
        target.kind = Kind::Document;
    return target;
}
