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

// A file path that another program wrote into its file, maybe on Windows, as a path here: "\"
// read as "/", a relative path taken against folder. "" for a path of another machine (a drive
// letter: "C:\...") and for a relative path without a folder to take it against.
QString localPathOf(const QString &written, const QString &folder);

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

private:
    struct Listing {
        QString realPath; // "" when no such folder
        QSet<QString> names;
        QHash<QString, QStringList> byFolded;
    };
    const Listing &folder(const QString &path);

    QHash<QString, Listing> folders_;
};
} // namespace Paths
