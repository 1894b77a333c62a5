#pragma once
#include <QString>

#include <memory>

class QLockFile;

// One program per data folder: a lock file inside the folder, held for as long as the program
// works there. A lock whose program is gone (killed, crashed) is taken over; whether it is gone is
// judged by the process and host written in the lock, never by the lock's age, so a program that
// runs for days keeps its folder.
class DataFolderLock
{
public:
    // The lock file inside the given folder.
    explicit DataFolderLock(const QString &folder);
    // Releases the lock when it is held.
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    enum class State {
        Held,
        // another running program holds it (HolderPid, HolderHost)
        InUse,
        // no lock file can be made there (a read-only folder, no rights): nothing else can be
        // written there either, so nobody's work is at stake
        Unavailable,
    };
    // Takes the lock without waiting. Taking a lock already held changes nothing.
    State Take();
    void Release();
    bool IsHeld() const;

    // The holder's process and host after Take() gave InUse (0 and "" when the lock names none).
    qint64 HolderPid() const { return holderPid_; }
    QString HolderHost() const { return holderHost_; }
    QString FileName() const { return fileName_; }

    // The lock file's name inside a folder.
    static QString LockFileName();

private:
    // The holder named in the lock file; false when it names none.
    bool ReadHolder();

    QString fileName_;
    std::unique_ptr<QLockFile> lock_;
    qint64 holderPid_ = 0;
    QString holderHost_;
};
