#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// One program per data folder: a lock file inside the folder, held for as long as the program
// works there. A lock whose program is gone (killed, crashed) is taken over; whether it is gone is
// judged by the process and host written in the lock, never by the lock's age, so a program that
// runs for days keeps its folder. A lock that this computer cannot judge (another computer's, one
// that cannot be read, something that is no file) is left to the user: TakeOver() removes it when
// asked to.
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
        // another running program of this computer holds it (HolderPid, HolderHost)
        InUse,
        // held by what this computer cannot judge (Holder()): whether its program still runs is
        // for the user to say
        Unjudgeable,
        // no lock file can be made there because the folder cannot be written (a read-only
        // medium, no rights, a folder that is missing and cannot be made): nothing else can be
        // written there either, so nobody's work is at stake (Problem())
        Unavailable,
        // no lock file can be made now for a cause that may pass (a full disk, a quota, an I/O
        // error; Problem()): the folder may take writes again later, so nothing may be written
        // there until a later Take() gives Held
        NotYetHeld,
        // TakeOver() could not remove the lock (Problem())
        NotTakenOver,
    };

    // What stands where the lock should be, as Take() found it.
    struct Holder
    {
        enum class Kind {
            None,
            ThisComputer,
            // another host name
            OtherComputer,
            // this host name, another machine id: a copy or a new installation of the system
            OtherSystemSameName,
            // a file that cannot be read (Problem says why)
            Unreadable,
            // a folder, a link or a special file instead of the lock file
            Folder,
            Link,
            OtherThanFile,
        };
        Kind kind = Kind::None;
        qint64 pid = 0;
        QString host;
        // when the lock was taken (its modification time)
        QDateTime since;
        QString problem;
    };

    // Takes the lock without waiting. Taking a lock already held changes nothing.
    State Take();
    // After Take() gave Unjudgeable: removes that lock, provided it is still the one Take() saw
    // and nobody keeps it locked, and takes the lock. Held; InUse when its holder shows it runs;
    // Unjudgeable when another lock stands there now (Holder() tells which); NotTakenOver.
    State TakeOver();
    void Release();
    bool IsHeld() const;

    // The holder's process and host after Take() gave InUse (0 and "" when the lock names none).
    qint64 HolderPid() const { return holder_.pid; }
    QString HolderHost() const { return holder_.host; }
    const Holder &LockHolder() const { return holder_; }
    // Why no lock could be made (Unavailable, NotYetHeld) or removed (NotTakenOver).
    QString Problem() const { return problem_; }
    QString FileName() const { return fileName_; }

    // The lock file's name inside a folder.
    static QString LockFileName();

private:
    // The lock's own status, bytes and holder, for judging it and for seeing whether it changed.
    struct Seen
    {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        unsigned mode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        QByteArray content;
        bool operator==(const Seen &) const = default;
    };
    Seen Look(Holder &holder) const;
    // One try at the lock, the lock in the way judged; none when it names no holder (or is gone).
    std::optional<State> Attempt();
    // Whether a new lock could be made in the folder; the reason why not into problem_.
    bool FolderTakesFiles();
    // Removes what seen_ describes; false with problem_ set, or with inUse when a living holder
    // keeps it locked.
    bool RemoveSeen(bool &inUse);
    // The error (errno) that keeps a file of that name from being made and written in the
    // lock's folder; 0 when it could be made after all.
    int CauseOfNoFile(const QString &fileName) const;
    // The state of a lock that could not be made for that cause, with problem_ set.
    State NoLockFor(int cause);

    QString fileName_;
    std::unique_ptr<QLockFile> lock_;
    Holder holder_;
    Seen seen_;
    QString problem_;
};
