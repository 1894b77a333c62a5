// The data folder's lock: one holder at a time, a holder that is gone is taken over, a holder
// that lives (here or on another machine) keeps it.
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>

namespace {
void writeLock(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}
} // namespace

TEST(DataFolderLock, OneHolderAtATime)
{
    QTemporaryDir dir;
    DataFolderLock first(dir.path());
    EXPECT_EQ(first.Take(), DataFolderLock::State::Held);
    EXPECT_EQ(first.Take(), DataFolderLock::State::Held);
    EXPECT_TRUE(QFile::exists(dir.filePath(DataFolderLock::LockFileName())));

    DataFolderLock second(dir.path() + u'/');
    EXPECT_EQ(second.Take(), DataFolderLock::State::InUse);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(second.HolderPid(), QCoreApplication::applicationPid());
    EXPECT_EQ(second.HolderHost(), QSysInfo::machineHostName());

    first.Release();
    EXPECT_FALSE(QFile::exists(dir.filePath(DataFolderLock::LockFileName())));
    EXPECT_EQ(second.Take(), DataFolderLock::State::Held);
    {
        // a holder that ends releases it
        DataFolderLock third(dir.path());
        EXPECT_EQ(third.Take(), DataFolderLock::State::InUse);
    }
    second.Release();
    DataFolderLock fourth(dir.path());
    EXPECT_EQ(fourth.Take(), DataFolderLock::State::Held);
}

TEST(DataFolderLock, LockOfAKilledHolderIsTakenOverOthersAreKept)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(DataFolderLock::LockFileName());
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // a holder that runs, however long ago it took the lock
    QProcess holder;
    holder.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(holder.waitForStarted());
    writeLock(lock, QByteArray::number(holder.processId()) + "\nsleep\n" + host + "\n");
    QFile(lock).setFileTime(QDateTime::currentDateTime().addDays(-30), QFileDevice::FileModificationTime);
    DataFolderLock taker(dir.path());
    EXPECT_EQ(taker.Take(), DataFolderLock::State::InUse);
    EXPECT_EQ(taker.HolderPid(), holder.processId());

    // killed, it is gone from this machine
    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_EQ(taker.Take(), DataFolderLock::State::Held);
    taker.Release();

    // a process number reused by another program is no holder either
    writeLock(lock, QByteArray::number(QCoreApplication::applicationPid()) + "\nsome-other-program\n" + host + "\n");
    EXPECT_EQ(taker.Take(), DataFolderLock::State::Held);
    taker.Release();

    // a lock cut short (empty) is taken over
    writeLock(lock, QByteArray());
    EXPECT_EQ(taker.Take(), DataFolderLock::State::Held);
    taker.Release();

    // the holder on another machine cannot be checked from here: its lock stays
    writeLock(lock, "4242\ntrovanta\n" + host + "-drugi\n");
    EXPECT_EQ(taker.Take(), DataFolderLock::State::InUse);
    EXPECT_EQ(taker.HolderPid(), 4242);
    EXPECT_EQ(taker.HolderHost(), QString::fromUtf8(host + "-drugi"));
    EXPECT_TRUE(QFile::exists(lock));
}

TEST(DataFolderLock, FolderThatTakesNoFileIsNoOnesToLock)
{
    QTemporaryDir dir;
    writeLock(dir.filePath("plik"), "x");
    DataFolderLock lock(dir.filePath("plik/BazaDanych"));
    EXPECT_EQ(lock.Take(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
}
