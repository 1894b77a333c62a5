#pragma once
#include <QString>

// A file whose bytes a disk keeps: a regular file (links followed) on a file system that stores
// files. Not a folder, device, pipe or socket, and not a file of the kernel's own file systems
// (/proc, /sys, ...), whose size says nothing and whose reading may never end or give away what a
// process holds. Only such files are copied into the program's folders.
bool IsStoredFile(const QString &path);
