#pragma once
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Paths {
// The path of an existing file or folder whose name may differ in letter case from the one asked
// for: files that other programs wrote on Windows ("SK/numivo.ini" for "sk/Numivo.ini"). A path
// that exists as given is returned as it is; otherwise each part not found exactly is looked up
// among the entries of its folder ignoring case. Where several entries match, the one spelt
// exactly wins, else none does. "" when nothing matches.
QString findIgnoringCase(const QString &path);

// A Windows path is looked for by at most this many of its last parts.
constexpr int kMaxWindowsParts = 32;

// What a file path that another program wrote into its file names here.
struct WrittenPath {
    // A path of this machine: "\" read as "/", a relative path taken against the folder. "" when
    // the path is none of this machine's, or relative without a folder to take it against.
    QString Local;
    // A path of a Windows machine (a drive letter "C:\...", a share "\\SERWER\zbiory\..."): its
    // parts after the drive or the server, "." and ".." worked out as Windows works them out, at
    // most the last kMaxWindowsParts. Empty for any other path.
    QStringList WindowsParts;
};
// A "file://" address is read as the path it names: percent-decoded, "file:///C:/..." as a drive
// path, "file://SERWER/..." as a share. Nothing for a path holding a null character.
WrittenPath readWrittenPath(const QString &written, const QString &folder);

// Existing files found by paths whose letter case may differ from theirs, for many paths into a
// few folders (the pictures an imported file names): each folder is found, in any letter case,
// and listed once.
class FilesIgnoringCase
{
public:
    // The existing file at path, its folder and name matched ignoring case where not exact,
    // written as QDir::cleanPath writes paths; "" when none, or when several differ only in case
    // and none is spelt as asked.
    QString find(const QString &path);

    struct Found {
        // the existing file or folder, written as QDir::cleanPath writes paths; "" when none
        QString Path;
        // found by the last parts of a Windows path in the folder
        bool ByWindowsPath = false;
        // nothing found but, for a Windows path, this file below the folder: a link whose real
        // file lies outside it, neither followed nor returned
        QString LeadsOut;
    };
    // The one way to find what a path written into another program's file names, folder being
    // that file's own folder. A path of this machine: as it stands, else as find finds it. A
    // Windows path, which cannot exist here: by its last parts below the folder, longest first
    // (C:\Users\Ania\Pictures\a.jpg as Users/Ania/Pictures/a.jpg, Ania/Pictures/a.jpg,
    // Pictures/a.jpg, a.jpg), each part matched ignoring case; never above the folder, judged by
    // the real path of the file found, so that a link there leading out is passed over.
    Found findWritten(const QString &written, const QString &folder);

private:
    // The names of a folder's entries, exact and case-folded.
    struct Names {
        QSet<QString> exact;
        QHash<QString, QStringList> byFolded;
        void add(const QString &name);
        // name as spelt, else the one entry named like it apart from letter case; "" when none
        QString match(const QString &name) const;
    };
    struct Listing {
        QString realPath; // "" when no such folder
        bool listed = false; // false: the folder may be entered but not read
        Names files;
    };
    const Listing &folder(const QString &path);
    // the listing of the path's folder, and its name
    const Listing &folderOf(const QString &path, QString &name);
    const Names &subfolders(const QString &realPath);
    // the first file whose real path lies in the folder; leadsOut the first one found that does not
    QString findBelow(const QString &folder, const QStringList &parts, QString &leadsOut);

    QHash<QString, Listing> folders_;
    QHash<QString, Names> subfolders_;
};
} // namespace Paths
