#include "platform/DataFolderLock.h"

#include <QDir>
#include <QLockFile>
#include <QThread>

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
    holderPid_ = 0;
    holderHost_.clear();
    if (lock_->isLocked() || lock_->tryLock(0))
        return State::Held;
    if (lock_->error() != QLockFile::LockFailedError)
        return State::Unavailable;
    if (ReadHolder())
        return State::InUse;
    // A lock that names no holder is one being written this instant, or one cut short by a full
    // disk or a crash. The first has its holder soon; the second is removed, which QLockFile
    // refuses while a living holder keeps it locked.
    QThread::msleep(200);
    if (lock_->tryLock(0))
        return State::Held;
    if (ReadHolder())
        return State::InUse;
    if (lock_->removeStaleLockFile() && lock_->tryLock(0))
        return State::Held;
    return lock_->error() == QLockFile::LockFailedError ? State::InUse : State::Unavailable;
}

bool DataFolderLock::ReadHolder()
{
    QString application;
    if (lock_->getLockInfo(&holderPid_, &holderHost_, &application) && holderPid_ > 0)
        return true;
    holderPid_ = 0;
    holderHost_.clear();
    return false;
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
