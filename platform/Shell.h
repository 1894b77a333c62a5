#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// What the Windows shell's "open" verb and process start did for the program. main() installs
// the desktop implementation (platform/widgets/DesktopShell.h); tests install a recording one.
// Until one is installed, a fallback logs each call and does nothing (returns false).
class Shell
{
public:
    virtual ~Shell() = default;

    // Opens a document, folder or web address with the desktop's handler; a program file is
    // started instead. False when it could not be handed over.
    virtual bool open(const QString &target) = 0;
    // Starts a program with arguments, detached from this process.
    virtual bool startProgram(const QString &program, const QStringList &arguments = QStringList()) = 0;
    // Starts the program again by the name it was started by (Paths::launchCommand()).
    virtual bool relaunch();

    // The current shell's open(); when the system could not open the target the user is told so
    // in Polish, naming it (Prompt::error). Callers that open something at the user's command use
    // this.
    static bool openOrTell(const QString &target);
    // The message of a target that could not be opened.
    static QString failureText(const QString &target);

    static Shell &current();
    // Makes the given shell current (not owned; nullptr returns to the fallback) and returns the
    // previously installed one.
    static Shell *install(Shell *shell);

    // How open() treats a target.
    enum class Kind { WebAddress, Folder, Program, Document };
    struct Target
    {
        Kind kind = Kind::Document;
        QUrl url;      // what is handed to the desktop (web address, folder or document)
        QString path;  // the local path (folder, program, document); empty for a web address
    };
    // A text with a scheme of two or more letters ("https:", "mailto:", "file:") or starting with
    // "www." is a web address ("file:" ones become local paths); anything else is a local path,
    // relative ones taken against the current folder. A local file is a program when it may be
    // executed and starts as one (an ELF binary or a "#!" script), so a picture copied from a
    // Windows disk with every permission bit set still opens in a viewer.
    static Target classify(const QString &target);
};
