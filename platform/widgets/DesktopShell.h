#pragma once
#include "platform/Shell.h"

// The Shell of the desktop: documents, folders and web addresses go to QDesktopServices,
// programs to QProcess::startDetached. main() installs one:
// static DesktopShell shell; Shell::install(&shell);
class DesktopShell : public Shell
{
public:
    bool open(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments = QStringList()) override;
};
