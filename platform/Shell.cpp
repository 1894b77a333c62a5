/*
 * Sorts a text into a web address, folder, program, launcher or document, and lets that kind
 * decide whether it is opened, started or refused. The static ...OrTell functions add a message
 * box around the virtual calls of whichever shell is current. classify() reads the file system
 * anew at each call, and the message functions classify the text again, so a message describes the
 * target as it is when the message is built.
 */
#include "platform/Shell.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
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

// Declared before gShell, which takes it in its constructor: objects of one file are built in
// order of declaration and destroyed in reverse.
FallbackShell gFallback;
Installed<Shell> gShell(gFallback);

// An unreadable file gives an empty array, so the checks below find no signature in it; a file
// shorter than size gives what it has.
QByteArray head(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(size);
}

bool startsAsProgram(const QString &path)
{
    const QByteArray start = head(path, 4);
    // The literal is split because E is a hex digit: joined, "\x7FE" would be read as one escape.
    return start == QByteArrayLiteral("\x7F" "ELF") || start.startsWith("#!");
}

// A desktop entry by its name or by its first group (after a "#!" line, comments and blanks):
// the desktop starts the program its Exec line names.
bool isDesktopEntry(const QFileInfo &info)
{
    if (info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0)
        return true;
    // Only the first 4096 bytes are searched, so a large file is not loaded to find its first
    // group.
    const QList<QByteArray> lines = head(info.absoluteFilePath(), 4096).split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        // The first line with content decides: "# note", a blank line, then "[Desktop Entry]"
        // gives true, while any other text first gives false.
        return text == "[Desktop Entry]";
    }
    return false;
}

// The types a desktop runs instead of showing: programs of this and of other systems.
bool isProgramByType(const QString &path)
{
    static const char *const kTypes[] = {
        "application/x-executable",       "application/x-pie-executable",  "application/x-sharedlib",
        "application/x-desktop",          "application/x-ms-dos-executable", "application/x-msdownload",
        "application/vnd.microsoft.portable-executable", "application/x-msi", "application/x-ms-shortcut",
        "application/x-bat",              "application/x-java-archive",    "application/vnd.appimage",
        "application/x-iso9660-appimage",
    };
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const char *name : kTypes)
        if (type.inherits(QLatin1String(name)))
            return true;
    return false;
}

// A Windows path ("C:\...", "\\server\...") does not resolve here: it is named as it is stored.
QString shownPath(const QString &text, const Shell::Target &target)
{
    // After C++ escaping the pattern asks for a drive letter with a colon or one leading
    // backslash, which also covers "\\server".
    static const QRegularExpression windows(QStringLiteral("^([A-Za-z]:|\\\\)"));
    const QString given = text.trimmed();
    return windows.match(given).hasMatch() ? given : target.path;
}
} // namespace

bool Shell::relaunch()
{
    return startProgram(Paths::launchCommand());
}

bool Shell::startTool(const QString &text)
{
    const Target target = classify(text);
    // Only a Program gets its absolute path here; a Launcher goes on to open() as the text was
    // given.
    if (target.kind == Kind::Program)
        return startProgram(target.path);
    return open(text);
}

bool Shell::openOrTell(const QString &text)
{
    const Target target = classify(text);
    // Has to come before the existence check and open(), so that a program is refused without
    // reaching the installed shell.
    if (startsProgram(target.kind)) {
        Prompt::error(refusalText(text));
        return false;
    }
    // the desktop would report a missing file somewhere nobody looks, or not at all
    if (target.kind != Kind::WebAddress && !QFileInfo::exists(target.path)) {
        Prompt::error(failureText(text));
        return false;
    }
    if (current().open(text))
        return true;
    Prompt::error(failureText(text));
    return false;
}

bool Shell::startToolOrTell(const QString &target)
{
    if (current().startTool(target))
        return true;
    Prompt::error(failureText(target));
    return false;
}

bool Shell::tellWrittenAndOpen(const QString &fileName, const QString &note)
{
    // Shown before opening, so a written script, say, is first reported as saved and then refused
    // by openOrTell().
    Prompt::information(note.isEmpty() ? writtenText(fileName) : writtenText(fileName) + QStringLiteral("\n\n") + note);
    return openOrTell(fileName);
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
    case Kind::Launcher:
        return QStringLiteral("Nie udało się uruchomić programu:\n\n%1").arg(target.path);
    case Kind::Document:
        break;
    }
    // A missing file is classified as a Document, so it is told apart from one without a viewer
    // only here.
    if (!QFileInfo::exists(target.path))
        return QStringLiteral("Nie znaleziono pliku:\n\n%1").arg(shownPath(text, target));
    return QStringLiteral("Nie udało się otworzyć pliku:\n\n%1\n\n"
                          "Sprawdź, czy w systemie jest program, który otwiera pliki tego rodzaju.")
        .arg(target.path);
}

QString Shell::refusalText(const QString &text)
{
    return QStringLiteral("Plik nie został otwarty, ponieważ uruchamia program:\n\n%1\n\n"
                          "Programy uruchamia się tylko z menu „Narzędzia”.")
        .arg(classify(text).path);
}

QString Shell::writtenText(const QString &fileName)
{
    return QStringLiteral("Zapisano plik:\n\n%1").arg(QFileInfo(fileName).absoluteFilePath());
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
    // At least two characters must precede the colon, so "C:\a.txt" is no scheme and stays a path,
    // while "mailto:x" matches.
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
    // The order matters: folders usually carry the execute bit too, and an executable "#!" script
    // named x.desktop is a Program, not a Launcher. Without the execute bit a script is a Launcher
    // only if its type or content says so.
    if (info.isDir())
        target.kind = Kind::Folder;
    else if (info.isFile() && info.isExecutable() && startsAsProgram(target.path))
        target.kind = Kind::Program;
    else if (info.isFile() && (isDesktopEntry(info) || isProgramByType(target.path)))
        target.kind = Kind::Launcher;
    else
        target.kind = Kind::Document;
    return target;
}
