#pragma once
#include <QString>

// The folders the program was designed around, and the name it was started by. Folder paths end
// without a separator. Each value can be set by hand (tests, or main() from the command line);
// an empty value returns to what the system says.
namespace Paths {
// Where per-user settings live: $XDG_CONFIG_HOME, else ~/.config.
QString appDataFolder();
// The user's documents: the desktop's documents folder when it exists, else the home folder.
QString documentsFolder();
// The user's pictures: the desktop's pictures folder when it exists, else the documents folder.
QString picturesFolder();
// The folder of the running binary (links beside it share it).
QString programFolder();

// The program as it was started, argv[0] as given; main() passes it, else the application's first
// argument is used. A path that is relative is taken against the current folder of this call.
void setExecutable(const QString &argv0);
// The file name of argv[0] without its extension, NOT of the file a link points to: the name
// ("ZbiorexQW", ...) picks the edition.
QString exeBaseName();
// What starts the program again under the same name: argv[0] made absolute without resolving
// links; a bare name is looked up on PATH, then beside the binary; failing both, the binary itself.
QString launchCommand();

void setAppDataFolder(const QString &folder);
void setDocumentsFolder(const QString &folder);
void setPicturesFolder(const QString &folder);
void setProgramFolder(const QString &folder);
// Forgets every value set by hand.
void reset();
} // namespace Paths
