#include "platform/DataFolderLock.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A lock holds a few short lines; whatever is longer is no lock of a program.
constexpr qint64 kLockReadLimit = 4096;

QByteArray NativePath(const QString &path)
{
    return QFile::encodeName(path);
}

// The lines QLockFile writes: process, application, host name, machine id, boot id.
struct LockLines
{
    qint64 pid = 0;
    QByteArray program;
    QByteArray host;
    QByteArray machineId;
};

LockLines ParseLock(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    LockLines lock;
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    lock.pid = ok && pid > 0 ? pid : 0;
    lock.program = lines.value(1);
    lock.host = lines.value(2);
    lock.machineId = lines.value(3);
    return lock;
}

// The bytes at the start of a file; false with errno set when it cannot be read.
bool ReadStart(int fd, QByteArray &content)
{
    content.resize(kLockReadLimit);
    qint64 got = 0;
    while (got < kLockReadLimit) {
        const ssize_t count = ::read(fd, content.data() + got, size_t(kLockReadLimit - got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        got += count;
    }
    content.truncate(got);
    return true;
}

// Whether the process a lock of this computer names has ended, or its number now belongs to
// another program, judged as QLockFile judges it.
bool HolderGone(const LockLines &lock)
{
    if (::kill(pid_t(lock.pid), 0) != 0 && errno == ESRCH)
        return true;
    QString running = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(lock.pid))).fileName();
    if (running.endsWith(QLatin1String(" (deleted)")))
        running.chop(10);
    return !running.isEmpty() && !lock.program.isEmpty() && running != QString::fromUtf8(lock.program);
}

} // namespace

DataFolderLock::DataFolderLock(const QString &folder)
    : fileName_(QDir(folder).filePath(LockFileName())), lock_(std::make_unique<QLockFile>(fileName_))
{
    // the lock is held for the whole run: only a holder that is gone makes it stale
    lock_->setStaleLockTime(0);
}

DataFolderLock::~DataFolderLock()
{
    Release();
}

QString DataFolderLock::LockFileName()
{
    return QStringLiteral(".trovanta.lock");
}

DataFolderLock::State DataFolderLock::Take()
{
    problem_.clear();
    if (lock_->isLocked())
        return State::Held;
    if (const auto state = Attempt())
        return *state;
    // A lock that names no holder is one being written this instant, or one cut short by a full
    // disk or a crash. The first has its holder soon; the second is removed, which is refused
    // while a living holder keeps it locked.
    QThread::msleep(200);
    if (const auto state = Attempt())
        return *state;
    bool inUse = false;
    if (!RemoveSeen(inUse))
        return inUse ? State::InUse : State::NotTakenOver;
    if (const auto state = Attempt())
        return *state;
    return State::InUse;
}

std::optional<DataFolderLock::State> DataFolderLock::Attempt()
{
    seen_ = Look(holder_);
    // QLockFile reads a lock in its way, so what is no file it never meets: a named pipe would
    // hold the start for good
    if (!seen_.exists || S_ISREG(seen_.mode)) {
        bool locked = lock_->tryLock(0);
        if (!locked && lock_->error() != QLockFile::LockFailedError) {
            // QLockFile keeps the cause to itself
            const int cause = CauseOfNoFile(fileName_);
            // made after all (space freed meanwhile): once more
            if (cause == 0)
                locked = lock_->tryLock(0);
            // EEXIST: another program's lock came first, and is judged below
            if (!locked && cause != EEXIST && lock_->error() != QLockFile::LockFailedError)
                return NoLockFor(cause);
        }
        if (locked) {
            holder_ = Holder();
            seen_ = Seen();
            return State::Held;
        }
        seen_ = Look(holder_);
    }
    if (!seen_.exists || holder_.kind == Holder::Kind::None)
        return std::nullopt;
    if (holder_.kind == Holder::Kind::ThisComputer) {
        // QLockFile removes the lock of a holder that is gone only where it can make a file of
        // its own beside it: on a full disk that lock is removed here, which a living holder's
        // own lock on the file prevents
        bool inUse = true;
        if (HolderGone(ParseLock(seen_.content)) && RemoveSeen(inUse))
            return std::nullopt;
        // QLockFile has found its process running
        return State::InUse;
    }
    // where this program can write nothing, nobody's work is at stake
    if (!FolderTakesFiles())
        return State::Unavailable;
    return State::Unjudgeable;
}

DataFolderLock::State DataFolderLock::NoLockFor(int cause)
{
    problem_ = SafeFile::ReasonFor(cause);
    switch (cause) {
    // a folder that cannot be written is for viewing only, and whoever else comes can write
    // nothing there either
    case EROFS:
    case EACCES:
    case EPERM:
    case ENOENT:
    case ENOTDIR:
        return State::Unavailable;
    // a full disk or a quota may pass at any moment, and another program may then take the folder
    default:
        return State::NotYetHeld;
    }
}

DataFolderLock::Seen DataFolderLock::Look(Holder &holder) const
{
    Seen seen;
    holder = Holder();
    const QByteArray path = NativePath(fileName_);
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0)
        return seen;
    seen.exists = true;
    seen.device = status.st_dev;
    seen.inode = status.st_ino;
    seen.mode = status.st_mode;
    seen.size = status.st_size;
    seen.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    holder.since = QDateTime::fromMSecsSinceEpoch(seen.modifiedNs / 1000000);
    if (S_ISDIR(status.st_mode)) {
        holder.kind = Holder::Kind::Folder;
        return seen;
    }
    if (S_ISLNK(status.st_mode)) {
        holder.kind = Holder::Kind::Link;
        return seen;
    }
    if (!S_ISREG(status.st_mode)) {
        holder.kind = Holder::Kind::OtherThanFile;
        return seen;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT)
        return Seen();
    if (fd < 0 || !ReadStart(fd, seen.content)) {
        holder.kind = Holder::Kind::Unreadable;
        holder.problem = SafeFile::ReasonFor(errno);
        seen.content.clear();
        if (fd >= 0)
            ::close(fd);
        return seen;
    }
    ::close(fd);

    const LockLines lines = ParseLock(seen.content);
    holder.pid = lines.pid;
    holder.host = QString::fromUtf8(lines.host);
    if (holder.pid == 0) {
        holder.host.clear();
        return seen;
    }
    const QByteArray machineId = QSysInfo::machineUniqueId();
    if (!lines.host.isEmpty() && holder.host != QSysInfo::machineHostName())
        holder.kind = Holder::Kind::OtherComputer;
    else if (!lines.machineId.isEmpty() && !machineId.isEmpty() && lines.machineId != machineId)
        holder.kind = Holder::Kind::OtherSystemSameName;
    else
        holder.kind = Holder::Kind::ThisComputer;
    return seen;
}

bool DataFolderLock::FolderTakesFiles()
{
    if (::access(NativePath(QFileInfo(fileName_).path()).constData(), W_OK | X_OK) == 0)
        return true;
    problem_ = SafeFile::ReasonFor(errno);
    return false;
}

int DataFolderLock::CauseOfNoFile(const QString &fileName) const
{
    const QString folder = QFileInfo(fileName_).path();
    if (!QFileInfo(folder).isDir()) {
        // a folder that is missing could not be made: making it tells why
        QStringList missing;
        QString nearest = folder;
        while (!QFileInfo::exists(nearest) && QFileInfo(nearest).path() != nearest) {
            missing.prepend(nearest);
            nearest = QFileInfo(nearest).path();
        }
        if (!QFileInfo(nearest).isDir())
            return ENOTDIR;
        for (const QString &step : missing) {
            if (::mkdir(NativePath(step).constData(), 0777) != 0 && errno != EEXIST)
                return errno;
        }
    }
    const QByteArray path = NativePath(fileName);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    // the file could be made: it may be the writing that fails (a full disk)
    static constexpr char kLine[] = "0\n";
    int error = 0;
    for (ssize_t done = 0; done < 2 && error == 0;) {
        // a write cut short says why at the next one
        const ssize_t written = ::write(fd, kLine + done, size_t(2 - done));
        if (written >= 0)
            done += written;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    ::close(fd);
    ::unlink(path.constData());
    return error;
}

DataFolderLock::State DataFolderLock::TakeOver()
{
    problem_.clear();
    if (lock_->isLocked())
        return State::Held;
    // two programs taking the same lock over at once: the second finds the first one's lock
    // (QLockFile guards its own removals by the same name)
    const QString removingName = fileName_ + QStringLiteral(".rmlock");
    QLockFile removing(removingName);
    if (!removing.tryLock(2000)) {
        problem_ = removing.error() == QLockFile::LockFailedError
                       ? QStringLiteral("Inny program właśnie przejmuje ten folder")
                       : SafeFile::ReasonFor(CauseOfNoFile(removingName));
        return State::NotTakenOver;
    }
    Holder now;
    if (Look(now) == seen_) {
        bool inUse = false;
        if (!RemoveSeen(inUse))
            return inUse ? State::InUse : State::NotTakenOver;
    }
    removing.unlock();
    return Take();
}

bool DataFolderLock::RemoveSeen(bool &inUse)
{
    inUse = false;
    const QByteArray path = NativePath(fileName_);
    if (S_ISDIR(seen_.mode)) {
        if (::rmdir(path.constData()) == 0 || errno == ENOENT)
            return true;
        if (errno != ENOTEMPTY && errno != EEXIST) {
            problem_ = SafeFile::ReasonFor(errno);
            return false;
        }
        // what it holds is not ours to delete: it is put aside under a name of its own
        const QString aside = fileName_ + QStringLiteral(".%1.%2").arg(seen_.modifiedNs / 1000000000).arg(seen_.inode);
        if (::rename(path.constData(), NativePath(aside).constData()) == 0)
            return true;
        problem_ = SafeFile::ReasonFor(errno);
        return false;
    }
    int fd = -1;
    if (S_ISREG(seen_.mode)) {
        // a living holder keeps its lock locked: QLockFile takes flock and, for network file
        // systems, a record lock
        bool writable = true;
        fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            writable = false;
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        }
        if (fd >= 0) {
            struct flock region = {};
            region.l_type = writable ? F_WRLCK : F_RDLCK;
            region.l_whence = SEEK_SET;
            inUse = (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
                    || (::fcntl(fd, F_SETLK, &region) != 0 && (errno == EACCES || errno == EAGAIN));
            if (inUse) {
                ::close(fd);
                return false;
            }
        }
    }
    // a link or a special file holds no data: the entry alone goes, a link's target stays
    const bool removed = ::unlink(path.constData()) == 0 || errno == ENOENT;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!removed)
        problem_ = SafeFile::ReasonFor(error);
    return removed;
}

void DataFolderLock::Release()
{
    if (lock_->isLocked())
        lock_->unlock();
}

bool DataFolderLock::IsHeld() const
{
    return lock_->isLocked();
}
