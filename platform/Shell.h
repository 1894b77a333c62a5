#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// What the Windows shell's "open" verb and process start did for the program. main() installs
// the desktop implementation (platform/widgets/DesktopShell.h); tests install a recording one.
// Until one is installed, a fallback logs each call and does nothing (returns false).
//
// A file named by a catalogue, an import or a link is opened, never run: open() never starts a
// program, and openOrTell() refuses a target that would start one before the shell sees it. Only
// the user's own tools ("Narzędzia") start programs, through startToolOrTell().
class Shell
{
public:
    virtual ~Shell() = default;

    // Opens a document, folder or web address with the desktop's handler. False when it could
    // not be handed over; a target that would start a program (startsProgram) is never handed
    // over.
    virtual bool open(const QString &target) = 0;
    // Starts a program with arguments, detached from this process.
    virtual bool startProgram(const QString &program, const QStringList &arguments = QStringList()) = 0;
    // Starts the program again by the name it was started by (Paths::launchCommand()).
    virtual bool relaunch();
    // Starts a tool the user configured: a program is started, a launcher (a desktop entry, say)
    // goes to the desktop, which starts its program, and anything else is opened.
    virtual bool startTool(const QString &target);

    // Opens what the user clicked: a document, picture, folder or web address. A target that
    // would start a program is refused, a missing file is reported, and when the system could
    // not open the target the user is told so; every message in Polish, naming the target.
    static bool openOrTell(const QString &target);
    // The user's tool (current().startTool); a failure is told as openOrTell tells it.
    static bool startToolOrTell(const QString &target);
    // Tells that the file was written and where (with a note of the writer's own after it, when
    // given), then opens it (openOrTell): whatever the opener does, the user knows the file is there.
    static bool tellWrittenAndOpen(const QString &fileName, const QString &note = QString());

    // The message of a target that could not be opened.
    static QString failureText(const QString &target);
    // The message of a target refused because it would start a program.
    static QString refusalText(const QString &target);
    // The message of a written file.
    static QString writtenText(const QString &fileName);

    static Shell &current();
    // Makes the given shell current (not owned; nullptr returns to the fallback) and returns the
    // previously installed one.
    static Shell *install(Shell *shell);

    // What a target is to the desktop.
    enum class Kind {
        WebAddress,
        Folder,
        // a file that may be executed and starts as one (an ELF binary or a "#!" script)
        Program,
        // a file the desktop's opener starts a program from: a desktop entry, or a program by
        // its type (a Windows executable or installer, an executable without its permission)
        Launcher,
        Document
    };
    struct Target
    {
        Kind kind = Kind::Document;
        QUrl url;      // what is handed to the desktop (web address, folder or document)
        QString path;  // the local path; empty for a web address
    };
    // A text with a scheme of two or more letters ("https:", "mailto:", "file:") or starting with
    // "www." is a web address ("file:" ones become local paths); anything else is a local path,
    // relative ones taken against the current folder. Only a file that may be executed and starts
    // as a program is a Program, so a picture copied from a Windows disk with every permission
    // bit set still opens in a viewer.
    static Target classify(const QString &target);
    // True for the kinds that start a program.
    static bool startsProgram(Kind kind) { return kind == Kind::Program || kind == Kind::Launcher; }
};
