#pragma once
#include <QDateTime>
#include <QString>

// Everything below a folder as it stands, one entry a line, sorted: a folder by its path, a link
// by its target, anything else by its mode and time, and a plain file by its bytes as well. Two
// equal descriptions mean nothing there was made, removed, written or touched. Special files are
// never opened.
QString DescribeFolder(const QString &folder);

// Sets an entry's access and modification time (of a link itself, not of its target); false when
// it cannot be set.
bool SetEntryTime(const QString &path, const QDateTime &time);
