#pragma once
// Files copied into the multimedia folder while the user waits for them: a copy that fails is
// told with its reason and links nothing where the file lay.

#include <QString>

// What a copy into a folder that failed tells: "Nie można skopiować pliku: <source> do folderu:
// <folder>", then the reason after a blank line.
QString CopyFailureText(const QString &source, const QString &folder, const QString &reason);

// StoreMediaFile with copying. When the copy fails the user is told why, stored keeps what it
// held and false is returned.
bool StoreMediaFileOrTell(QString &stored, const QString &source);
