#pragma once
#include "platform/Shell.h"

// The Shell of the desktop: documents, folders and web addresses go to the desktop's opener
// (xdg-open, or QDesktopServices where there is none), programs to QProcess::startDetached.
// main() installs one:
// static DesktopShell shell; Shell::install(&shell);
class DesktopShell : public Shell
{
public:
    // Never starts a program: a target that would start one is not handed over (false).
    bool open(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments = QStringList()) override;
    // The user's tool: a program starts, a launcher goes to the opener, which starts its program.
    bool startTool(const QString &target) override;

private:
    // Hands the target to xdg-open. It answers only by its exit code, after open() has returned:
    // when it found nothing that could open the target, the user is told so then.
    static bool handToOpener(const QString &opener, const QString &argument, const QString &text);
};
