#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The one entry of the folder named like part apart from letter case; "" when none or several.
QString OnlyEntryIgnoringCase(const QString &folder, const QString &part)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return QString();
        found = entry;
    }
    return found;
}

} // namespace

QString Paths::findIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QString();
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString folder = current.isEmpty() ? QStringLiteral(".") : current;
        const QString prefix = current.isEmpty() || current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/');
        QString next = prefix + part;
        if (!QFileInfo::exists(next)) {
            if (part == QLatin1String(".") || part == QLatin1String(".."))
                return QString();
            const QString entry = OnlyEntryIgnoringCase(folder, part);
            if (entry.isEmpty())
                return QString();
            next = prefix + entry;
        }
        current = next;
    }
    return current;
}

QString Paths::localPathOf(const QString &written, const QString &folder)
{
    if (written.isEmpty())
        return QString();
    QString path = written;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && path.at(0).isLetter())
        return QString();
    if (path.startsWith(QLatin1Char('/')))
        return path;
    if (folder.isEmpty())
        return QString();
    return folder.endsWith(QLatin1Char('/')) ? folder + path : folder + QLatin1Char('/') + path;
}

const Paths::FilesIgnoringCase::Listing &Paths::FilesIgnoringCase::folder(const QString &path)
{
    auto found = folders_.constFind(path);
    if (found != folders_.constEnd())
        return *found;
    Listing listing;
    listing.realPath = QFileInfo(path).isDir() ? path : findIgnoringCase(path);
    if (!listing.realPath.isEmpty() && QFileInfo(listing.realPath).isDir()) {
        const QStringList entries = QDir(listing.realPath).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            listing.names.insert(entry);
            listing.byFolded[entry.toCaseFolded()].append(entry);
        }
    } else {
        listing.realPath.clear();
    }
    return *folders_.insert(path, std::move(listing));
}

QString Paths::FilesIgnoringCase::find(const QString &path)
{
    // the folder and the name as QFileInfo gives them, without making one per path
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    const QString name = clean.mid(slash + 1);
    if (name.isEmpty())
        return QString();
    const QString folderPath = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : clean.left(slash);
    const Listing &listing = folder(folderPath);
    if (listing.realPath.isEmpty())
        return QString();
    const QString &real = listing.realPath;
    const QString prefix = real.endsWith(QLatin1Char('/')) ? real : real + QLatin1Char('/');
    if (listing.names.contains(name))
        return prefix + name;
    const QStringList matches = listing.byFolded.value(name.toCaseFolded());
    return matches.size() == 1 ? prefix + matches.first() : QString();
}
