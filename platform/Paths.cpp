/*
 * Answers where the program's folders are and how to start it again. Each folder getter returns
 * the value set in gSet when there is one, else asks Qt, with a fallback where Qt gives nothing
 * usable. The setters and reset() change that one shared state. setExecutable() has to run before
 * the current folder changes, since it records that folder for launchCommand().
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
struct Settings
{
    QString appData;
    QString documents;
    QString pictures;
    QString program;
    QString argv0;
    QString startFolder;  // the current folder when argv[0] was given
};

Settings gSet;

QString withoutTrailingSeparator(const QString &folder)
{
    // The size test keeps the root "/" whole.
    return folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

QString argv0()
{
    if (!gSet.argv0.isEmpty())
        return gSet.argv0;
    return QCoreApplication::arguments().value(0);
}
} // namespace

namespace Paths {
QString appDataFolder()
{
    if (!gSet.appData.isEmpty())
        return gSet.appData;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return withoutTrailingSeparator(config.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : config);
}

QString documentsFolder()
{
    if (!gSet.documents.isEmpty())
        return gSet.documents;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return withoutTrailingSeparator(!documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

QString picturesFolder()
{
    if (!gSet.pictures.isEmpty())
        return gSet.pictures;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to documentsFolder() rather than straight to home, so a documents folder that was
    // set serves for pictures too.
    return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? withoutTrailingSeparator(pictures) : documentsFolder();
}

QString programFolder()
{
    if (!gSet.program.isEmpty())
        return gSet.program;
    // applicationDirPath() needs the application object; before it exists the folder comes from
    // argv[0].
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(argv0()).absolutePath();
}

void setExecutable(const QString &argv0)
{
    gSet.argv0 = argv0;
    gSet.startFolder = QDir::currentPath();
}

QString exeBaseName()
{
    return QFileInfo(argv0()).completeBaseName();
}

// A name with a slash is taken against the start folder. A bare name is looked for on PATH, then
// beside the program; failing both, Qt's path of the executable is given.
QString launchCommand()
{
    QString given = argv0();
    if (given.contains(u'/')) {
        // Only "./" is dropped: folding "../" by hand could step out of a linked folder wrongly.
        while (given.startsWith(QStringLiteral("./")))
            given.remove(0, 2);
        // Without setExecutable() no start folder was recorded, so the current one stands in.
        const QString start = gSet.argv0.isEmpty() ? QDir::currentPath() : gSet.startFolder;
        return QDir(start).absoluteFilePath(given);
    }
    if (!given.isEmpty()) {
        const QString onPath = QStandardPaths::findExecutable(given);
        if (!onPath.isEmpty())
            return onPath;
        const QString beside = programFolder() + u'/' + given;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QCoreApplication::applicationFilePath();
}

void setAppDataFolder(const QString &folder)
{
    gSet.appData = withoutTrailingSeparator(folder);
}

void setDocumentsFolder(const QString &folder)
{
    gSet.documents = withoutTrailingSeparator(folder);
}

void setPicturesFolder(const QString &folder)
{
    gSet.pictures = withoutTrailingSeparator(folder);
}

void setProgramFolder(const QString &folder)
{
    gSet.program = withoutTrailingSeparator(folder);
}

void reset()
{
    // An empty field means not set, so a fresh Settings brings back the system's answers.
    gSet = Settings();
}
} // namespace Paths
