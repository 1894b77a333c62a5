// The multimedia folder of the data root.
#include "core/MediaFiles.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Wyszukiwanie.h"
#include "core/Zmienneglobalne.h"
#include "platform/SafeFile.h"
#include "platform/StoredFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
bool IsSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The path below the multimedia folder, with "/" between its parts; empty when a part would
// lead out of the folder.
QString InsideMediaFolder(const QString &relative, bool &safe)
{
    safe = true;
    QStringList parts;
    QString part;
    // Closes the part read so far. Empty parts and "." are dropped, so "a//./b\c" becomes "a/b/c".
    // Any ".." clears safe, even in "a/../b", because parts are not resolved against each other.
    const auto take = [&]() {
        if (part == QLatin1String(".."))
            safe = false;
        else if (!part.isEmpty() && part != QLatin1String("."))
            parts.append(part);
        part.clear();
    };
    for (QChar c : relative) {
        if (IsSeparator(c))
            take();
        else
            part.append(c);
    }
    // The last part has no separator after it to close it.
    take();
    return safe ? parts.join(QLatin1Char('/')) : QString();
}
} // namespace

QString FileNamePart(const QString &path)
{
    // Walks back to the last separator of either kind; a path that ends in one gives an empty
    // name.
    qsizetype i = path.size();
    while (i > 0 && !IsSeparator(path.at(i - 1)))
        --i;
    return path.mid(i);
}

QString FileBaseName(const QString &path)
{
    const QString name = FileNamePart(path);
    // Searched in the name alone, so a dot in a folder name does not count. ".jpg" has an empty
    // base name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

QString HashMarker()
{
    return QStringLiteral("#");
}

bool IsMediaFolderPath(const QString &stored)
{
    return !stored.isEmpty() && stored.at(0) == QLatin1Char('#');
}

QString NewGuidString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString ResolveMediaPath(const QString &stored, bool resolve)
{
    if (stored.isEmpty())
        return QString();
    if (!resolve || !IsMediaFolderPath(stored))
        return stored;
    const QString relative = stored.mid(1);
    bool safe = true;
    const QString inside = InsideMediaFolder(relative, safe);
    // Nothing is put between folder and name here, so gMultimediaFolder has to end with a
    // separator.
    if (safe)
        return gMultimediaFolder + inside;
    // a name that climbs out becomes one plain file name inside the folder
    QString name = SanitizeFileName(relative);
    // SanitizeFileName has turned the separators into "_", so "../a.jpg" is now the plain name
    // ".._a.jpg". A bare ".." holds none of the replaced characters and would still mean the
    // parent folder.
    if (name == QLatin1String(".."))
        name = QStringLiteral("__");
    return gMultimediaFolder + name;
}

bool StoreMediaFile(QString &stored, const QString &source, bool copy, bool relative, QString *error)
{
    if (copy && gAutoCopyMultimedia) {
        // Set before the first check, so that every failure below leaves the source in stored.
        stored = source;
        QString why;
        const auto fail = [&error](const QString &reason) {
            if (error)
                *error = reason;
            return false;
        };
        // a device or a kernel file would be copied without end, or as an empty picture
        if (QFileInfo::exists(source) && !IsStoredFile(source))
            return fail(QStringLiteral("Nie można skopiować pliku [%1]: to nie jest zwykły plik.").arg(source));
        // mkpath also creates missing parents and succeeds when the folder exists. The empty test
        // protects target.back() below, which needs at least one character.
        if (gMultimediaFolder.isEmpty() || !QDir().mkpath(gMultimediaFolder))
            return fail(QStringLiteral("Nie można utworzyć folderu [%1].").arg(gMultimediaFolder));
        const QString name = FileNamePart(source);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        const QString newName = NewGuidString() + (dot >= 0 ? name.mid(dot) : QString());
        QString target = gMultimediaFolder;
        if (!IsSeparator(target.back()))
            target.append(QLatin1Char('/'));
        if (QFileInfo::exists(target + newName))
            return fail(QStringLiteral("Nie można skopiować pliku [%1]: plik [%2] już istnieje.").arg(source, target + newName));
        if (!SafeFile::Copy(source, target + newName, &why))
            return fail(why);
        // The marked name is stored only after the copy succeeded, so a failed copy leaves no "#"
        // path without a file.
        stored = HashMarker() + newName;
        return true;
    }
    // Also reached when copying was asked for but gAutoCopyMultimedia is off. The source is not
    // checked; with relative set it has to be a path below the multimedia folder already.
    stored = relative ? HashMarker() + source : source;
    return true;
}

QString MediaFolderForm(const QString &path)
{
    if (gMultimediaFolder.isEmpty() || path.isEmpty())
        return QString();
    // Canonical paths have links and ".." resolved, so both sides compare as plain text; a missing
    // file or folder gives an empty one.
    const QString folder = QDir(gMultimediaFolder).canonicalPath();
    const QString file = QFileInfo(path).canonicalFilePath();
    // The length test comes first because at() needs a character behind the folder's name. That
    // character must be "/", or "/media2/a.jpg" would pass as lying in "/media".
    if (folder.isEmpty() || file.size() <= folder.size() + 1 || !file.startsWith(folder)
        || file.at(folder.size()) != QLatin1Char('/'))
        return QString();
    return HashMarker() + file.mid(folder.size() + 1);
}

void FindFiles(const QString &folder, QStringList *list, const QString &mask, int &count)
{
    // Set to zero before the early returns, so a missing folder reports 0. The list is only
    // appended to; entries it already holds stay.
    count = 0;
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    if (!dir.exists())
        return;
    const QString prefix = IsSeparator(folder.back()) ? folder : folder + QLatin1Char('/');
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() || !MatchesMask(entry.fileName(), mask))
            continue;
        ++count;
        if (list)
            list->append(prefix + entry.fileName());
    }
}

QString TObiektSK::GetPicturePath(int index, bool resolve) const
{
    if (!InRange(Pictures, index))
        return QString();
    return ResolveMediaPath(Pictures[size_t(index)].Path, resolve);
}
