#pragma once
#include <QString>

// Makes a folder that this process cannot write into, as long as it lives: its write permission
// taken away, and where that does not stop the process (root), the file system's immutable flag
// set as well. writable() tells whether a file could still be made there, in which case the test
// cannot show what it means to and should skip.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool writable() const;

private:
    QString path_;
    bool immutable_ = false;
};
