/*
 * Finds existing files for paths that may be spelt differently from the disk or come from another
 * machine. findIgnoringCase walks one path part by part and asks the disk each time, while
 * FilesIgnoringCase keeps the folder listings it has read and answers later questions from them.
 * findWritten takes a path through readWrittenPath, which yields either a local path, looked up by
 * find, or the parts of a Windows path, looked up by findBelow. Stored listings are not refreshed,
 * so an object suits one batch of lookups, not a long watch.
 */
#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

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
        // A second match would make the choice a guess, so the answer is none: "A.jpg" and "a.jpg"
        // asked for as "A.JPG" give "".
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
    // Stays empty for a relative path: the folder searched is then ".", but the result gets no
    // "./" in front.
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

namespace {

bool IsDrive(QStringView text)
{
    // Only an ASCII letter counts; "|" stands for the colon in some file addresses, so "C|" is a
    // drive too.
    return text.size() == 2 && text.at(0).unicode() < 0x80 && text.at(0).isLetter()
           && (text.at(1) == QLatin1Char(':') || text.at(1) == QLatin1Char('|'));
}

// The path a "file:" address names, "C:/..." for a drive, "//SERWER/..." for a share; the written
// text itself when it is no such address.
QString PathOfFileAddress(const QString &written)
{
    if (!written.startsWith(QLatin1String("file:/"), Qt::CaseInsensitive))
        return written;
    // Applied to the pieces after the host is cut off, so a "%2F" cannot shift where the host
    // ends.
    const auto decoded = [](QStringView text) { return QUrl::fromPercentEncoding(text.toUtf8()); };
    // Drops "file:" and keeps the slashes, whose number tells the host form ("//host/...") from a
    // plain path ("/home/...").
    QStringView rest = QStringView(written).mid(5);
    QString path;
    if (rest.startsWith(QLatin1String("//"))) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        const QStringView host = slash < 0 ? rest : rest.left(slash);
        const QString tail = decoded(slash < 0 ? QStringView() : rest.mid(slash));
        if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            path = tail;
        else if (IsDrive(host)) // "file://C:/...", as some programs write it
            path = host.toString() + tail;
        else
            path = QLatin1String("//") + decoded(host) + tail;
    } else {
        path = decoded(rest);
    }
    // "/C:/..." or "/C|/..."
    if (path.size() >= 3 && path.at(0) == QLatin1Char('/') && IsDrive(QStringView(path).mid(1, 2))
        && (path.size() == 3 || path.at(3) == QLatin1Char('/') || path.at(3) == QLatin1Char('\\')))
        path.remove(0, 1);
    return path;
}

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The parts of a Windows path after its drive or server, as Windows resolves "." and "..".
QStringList WindowsParts(QStringView path)
{
    QStringList parts;
    for (QStringView part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // A ".." with nothing before it is dropped, as at a drive's root: "a/../../b" gives just
        // "b".
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part.toString());
    }
    // The end of the path names the file, so the leading parts go: of 40 parts the first 8 are
    // removed.
    if (parts.size() > Paths::kMaxWindowsParts)
        parts.remove(0, parts.size() - Paths::kMaxWindowsParts);
    return parts;
}

} // namespace

Paths::WrittenPath Paths::readWrittenPath(const QString &written, const QString &folder)
{
    WrittenPath read;
    QString path = PathOfFileAddress(written);
    if (path.isEmpty() || path.contains(QChar(0)))
        return read;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The drive goes and the rest counts from its root, so "C:a\b.jpg" and "C:\a\b.jpg" both give
    // "a", "b.jpg".
    if (path.size() >= 2 && IsDrive(QStringView(path).left(2))) {
        read.WindowsParts = WindowsParts(QStringView(path).mid(2));
    } else if (path.startsWith(QLatin1String("//"))) {
        // the server is a machine, not a folder: the share and what lies below it
        const qsizetype share = path.indexOf(QLatin1Char('/'), 2);
        // "//SERWER/zbiory/a.jpg" gives "zbiory", "a.jpg"; with no slash after the server there is
        // no share and the result stays empty.
        if (share > 0)
            read.WindowsParts = WindowsParts(QStringView(path).mid(share));
    } else if (path.startsWith(QLatin1Char('/'))) {
        read.Local = path;
    } else if (!folder.isEmpty()) {
        read.Local = WithSlash(folder) + path;
    }
    return read;
}

void Paths::FilesIgnoringCase::Names::add(const QString &name)
{
    exact.insert(name);
    // Names differing only in case share one list, so its length tells match() whether a hit
    // ignoring case is the only one.
    byFolded[name.toCaseFolded()].append(name);
}

QString Paths::FilesIgnoringCase::Names::match(const QString &name) const
{
    if (exact.contains(name))
        return name;
    const auto found = byFolded.constFind(name.toCaseFolded());
    return found != byFolded.constEnd() && found->size() == 1 ? found->first() : QString();
}

// Looks a folder up once and stores the outcome, a missing folder included, under the path asked
// for. The reference points into the hash, so finish with it before another call may insert a
// listing.
const Paths::FilesIgnoringCase::Listing &Paths::FilesIgnoringCase::folder(const QString &path)
{
    auto found = folders_.constFind(path);
    if (found != folders_.constEnd())
        return *found;
    Listing listing;
    listing.realPath = QFileInfo(path).isDir() ? path : findIgnoringCase(path);
    if (!listing.realPath.isEmpty() && QFileInfo(listing.realPath).isDir()) {
        // An unreadable folder lists as empty; the flag lets findWritten tell that from a folder
        // with no files.
        listing.listed = QFileInfo(listing.realPath).isReadable();
        const QStringList entries = QDir(listing.realPath).entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : entries)
            listing.files.add(entry);
    } else {
        listing.realPath.clear();
    }
    return *folders_.insert(path, std::move(listing));
}

// Stored like the listings of folder() but in a hash of its own, so a Listing reference stays
// valid across this call.
const Paths::FilesIgnoringCase::Names &Paths::FilesIgnoringCase::subfolders(const QString &realPath)
{
    auto found = subfolders_.constFind(realPath);
    if (found != subfolders_.constEnd())
        return *found;
    Names names;
    const QStringList entries =
        QDir(realPath).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        names.add(entry);
    return *subfolders_.insert(realPath, std::move(names));
}

const Paths::FilesIgnoringCase::Listing &Paths::FilesIgnoringCase::folderOf(const QString &path, QString &name)
{
    // the folder and the name as QFileInfo gives them, without making one per path
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    name = clean.mid(slash + 1);
    // "a.jpg" gives the folder ".", "/a.jpg" gives "/", "x/a.jpg" gives "x"; for "/" itself the
    // name is empty, which the callers test.
    const QString folderPath = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : clean.left(slash);
    return folder(folderPath);
}

QString Paths::FilesIgnoringCase::find(const QString &path)
{
    QString name;
    const Listing &listing = folderOf(path, name);
    const QString entry = name.isEmpty() || listing.realPath.isEmpty() ? QString() : listing.files.match(name);
    return entry.isEmpty() ? QString() : WithSlash(listing.realPath) + entry;
}

QString Paths::FilesIgnoringCase::findBelow(const QString &folder, const QStringList &parts, QString &leadsOut)
{
    // Only entries the folders list are followed, one folder down at a time: no part can climb
    // out, and nothing beyond the folders the path names is searched. A file whose real path
    // leads out of the folder, by a link to it or to a folder on its way, is not taken.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const auto inside = [&realFolder](const QString &path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        // Comparing with the slash added keeps "/a/bc" from passing as inside "/a/b"; an empty
        // real path, as a dangling link gives, counts as outside.
        return !realFolder.isEmpty() && !real.isEmpty()
               && (realFolder == QLatin1String("/") || real == realFolder || real.startsWith(WithSlash(realFolder)));
    };
    // Each round drops one more leading part, so the longest tail that matches wins: "x", "y",
    // "a.jpg" are tried as x/y/a.jpg, y/a.jpg, then a.jpg.
    for (qsizetype first = 0; first < parts.size(); ++first) {
        QString current = folder;
        qsizetype p = first;
        for (; p + 1 < parts.size(); ++p) {
            const QString sub = subfolders(current).match(parts.at(p));
            if (sub.isEmpty())
                break;
            current = WithSlash(current) + sub;
        }
        if (p + 1 < parts.size())
            continue;
        const Listing &listing = this->folder(current);
        const QString name = listing.realPath.isEmpty() ? QString() : listing.files.match(parts.last());
        if (name.isEmpty())
            continue;
        const QString path = WithSlash(current) + name;
        if (inside(path))
            return path;
        // a link to nothing is no file at all
        if (leadsOut.isEmpty() && QFileInfo::exists(path))
            leadsOut = path;
    }
    return QString();
}

Paths::FilesIgnoringCase::Found Paths::FilesIgnoringCase::findWritten(const QString &written, const QString &folder)
{
    Found found;
    const QString base = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    const WrittenPath read = readWrittenPath(written, base);
    if (!read.WindowsParts.isEmpty()) {
        if (!base.isEmpty() && !this->folder(base).realPath.isEmpty()) {
            found.Path = findBelow(base, read.WindowsParts, found.LeadsOut);
            found.ByWindowsPath = !found.Path.isEmpty();
            // A longer tail may have led out before a shorter one matched; LeadsOut is kept only
            // when nothing was found.
            if (found.ByWindowsPath)
                found.LeadsOut.clear();
        }
        // A Windows path ends here even when nothing matched; it is not tried as a local one.
        return found;
    }
    if (read.Local.isEmpty())
        return found;
    found.Path = find(read.Local);
    if (!found.Path.isEmpty())
        return found;
    // a folder named as it is spelt, or anything in a folder that cannot be listed: found all the
    // same, for the caller to judge
    QString name;
    const Listing &listing = folderOf(read.Local, name);
    if (name.isEmpty() || listing.realPath.isEmpty())
        return found;
    // find() knows files only. In a listed folder the stored subfolder names decide; in one that
    // cannot be read only the disk can tell.
    const bool exists = listing.listed ? subfolders(listing.realPath).exact.contains(name)
                                       : QFileInfo::exists(read.Local);
    if (exists)
        found.Path = QDir::cleanPath(read.Local);
    return found;
}
