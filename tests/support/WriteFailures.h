#pragma once
#include <QString>

#include <functional>

// Real write failures for the tests, with the cause the system gives.
namespace WriteFailures {

// A folder that holds only a few kilobytes (a small tmpfs mounted on it), so that a larger write
// fails with ENOSPC. Needs the right to mount; mounted() says whether it worked.
class FullDisk
{
public:
    FullDisk(const QString &folder, int kilobytes);
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;
    bool mounted() const { return Mounted; }
    QString folder() const { return Folder; }

private:
    QString Folder;
    bool Mounted = false;
};

// Runs the write with the folder closed to the writer (EACCES): read-only for everyone, and when
// the tests run as root, as an ordinary user for the time of the write.
bool writeWithoutAccess(const QString &folder, const std::function<bool()> &write);

} // namespace WriteFailures
