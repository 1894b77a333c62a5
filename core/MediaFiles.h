#pragma once
// The multimedia folder: attached files copied in under new unique names, and stored paths
// ("#name" inside the folder, anything else as it stands) turned back into file paths.

#include <QString>
#include <QStringList>

// What follows the last "/" or "\": stored paths and paths in imported files may come from Windows.
QString FileNamePart(const QString &path);
// The file name without its folder and its last extension: "C:\foto\a.b.jpg" gives "a.b".
QString FileBaseName(const QString &path);

// The marker that starts a stored path inside the multimedia folder.
QString HashMarker();
bool IsMediaFolderPath(const QString &stored);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
QString NewGuidString();

// With copying asked for and gAutoCopyMultimedia on, copies the source into the multimedia
// folder under a new GUID name with the source's extension; stored becomes "#" + that name.
// Only a file a disk keeps is copied (IsStoredFile: no folder, device or /proc file). A failed
// copy leaves stored = the source and returns false, with the reason in error when one is given.
// Otherwise nothing is copied and stored is "#" + source (relative) or the source.
bool StoreMediaFile(QString &stored, const QString &source, bool copy, bool relative, QString *error = nullptr);

// The catalogue's own form of a file that lies in the multimedia folder: "#" + its path below
// the folder; "" for a file elsewhere or missing. Links are followed before deciding.
QString MediaFolderForm(const QString &path);

// Every file (no folder) in the folder whose name matches the mask; the paths, as the file
// system spells them, go to the list when one is given.
void FindFiles(const QString &folder, QStringList *list, const QString &mask, int &count);
