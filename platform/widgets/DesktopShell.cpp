#include "platform/widgets/DesktopShell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

bool DesktopShell::open(const QString &text)
{
    const Target target = classify(text);
    switch (target.kind) {
    case Kind::Program:
        return startProgram(target.path);
    case Kind::Folder:
    case Kind::Document:
        // A missing file is not handed on: the desktop would report it somewhere nobody looks.
        if (!QFileInfo::exists(target.path))
            return false;
        return QDesktopServices::openUrl(target.url);
    case Kind::WebAddress:
        return QDesktopServices::openUrl(target.url);
    }
    return false;
}

bool DesktopShell::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
