#pragma once
// Where the program's file dialogs start when their own folder is not fixed: in the folder last
// used for the same kind of file in this run, else in the kind's own folder (exports in the
// reports folder, pictures in the desktop's pictures folder, the rest in the documents folder).
// Never in the working folder: that is wherever the program happened to be started from.

#include <QString>
#include <QStringList>

class QFileDialog;

enum class TFileKind {
    Export,    // reports and lists written out
    Picture,   // pictures attached to objects
    Document,  // documents attached to objects
    Import,    // files read into the catalogue
    Genealogy, // genealogy data files
    Other,     // anything else a file box asks for
};

namespace FileDialogFolders {
// The kind's own folder, whatever was used before: an existing absolute folder.
QString defaultFolder(TFileKind kind);
// The folder last used for the kind in this run while it still exists, else defaultFolder.
QString startFolder(TFileKind kind);

// Points the dialog at the file or folder named, when that is an absolute path in an existing
// folder, else at startFolder; a save dialog proposes the name either way. Set the accept mode
// first.
void startAt(QFileDialog &dialog, TFileKind kind, const QString &current = QString());
// Shows the dialog modally. Returns the files chosen as absolute paths (a bare name typed into it
// lies in the folder it shows) and remembers their folder for the kind; empty when cancelled.
QStringList exec(QFileDialog &dialog, TFileKind kind);

// Remembers the folder of a file chosen for the kind, or the folder itself when one was chosen.
void remember(TFileKind kind, const QString &chosen);
// Forgets every folder used (each test starts as a fresh run does).
void forget();
} // namespace FileDialogFolders
