#include "widgets/FileDialogFolders.h"

#include "core/Funkcjegeo.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <map>

namespace {
// The folders used in this run, one per kind.
std::map<TFileKind, QString> gUsedFolders;

// The folder when it is an absolute path to an existing folder, else "".
QString ExistingFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isAbsolute() && info.isDir() ? QDir::cleanPath(folder) : QString();
}
} // namespace

namespace FileDialogFolders {
QString defaultFolder(TFileKind kind)
{
    QString folder;
    if (kind == TFileKind::Export)
        folder = ExistingFolder(gReportsFolder);
    else if (kind == TFileKind::Picture)
        folder = ExistingFolder(Paths::picturesFolder());
    if (folder.isEmpty())
        folder = ExistingFolder(Paths::documentsFolder());
    return folder.isEmpty() ? QDir::homePath() : folder;
}

QString startFolder(TFileKind kind)
{
    const auto used = gUsedFolders.find(kind);
    const QString folder = used == gUsedFolders.end() ? QString() : ExistingFolder(used->second);
    return folder.isEmpty() ? defaultFolder(kind) : folder;
}

void startAt(QFileDialog &dialog, TFileKind kind, const QString &current)
{
    const QFileInfo info(current);
    // a relative name would be read against the working folder
    const bool absolute = !current.isEmpty() && info.isAbsolute();
    if (absolute && info.isDir()) {
        dialog.setDirectory(info.absoluteFilePath());
        return;
    }
    dialog.setDirectory(absolute && info.absoluteDir().exists() ? info.absolutePath() : startFolder(kind));
    // a save dialog proposes the name; an open dialog shows a file that is there
    if ((absolute && info.isFile()) || (!current.isEmpty() && dialog.acceptMode() == QFileDialog::AcceptSave))
        dialog.selectFile(info.fileName());
}

QStringList exec(QFileDialog &dialog, TFileKind kind)
{
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    const QDir shown = dialog.directory();
    QStringList chosen;
    for (const QString &file : dialog.selectedFiles())
        if (!file.isEmpty())
            chosen << QDir::cleanPath(shown.absoluteFilePath(file));
    if (!chosen.isEmpty())
        remember(kind, chosen.constFirst());
    return chosen;
}

void remember(TFileKind kind, const QString &chosen)
{
    const QFileInfo info(chosen);
    if (chosen.isEmpty() || !info.isAbsolute())
        return;
    gUsedFolders[kind] = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void forget()
{
    gUsedFolders.clear();
}
} // namespace FileDialogFolders
