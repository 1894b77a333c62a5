// The data folder's lock: one holder at a time, a holder that is gone is taken over, a holder
// that lives here keeps it, and a lock this computer cannot judge is taken over only when asked.
#include "platform/DataFolderLock.h"
#include "support/FolderState.h"
#include "support/OwnerRights.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void writeLock(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tmpfs of its own on the folder for as long as it lives (needs the right to mount).
struct SmallDisk
{
    SmallDisk(const QString &path, const QByteArray &options) : folder(path)
    {
        QDir().mkpath(folder);
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
        if (!mounted)
            problem = std::strerror(errno);
    }
    ~SmallDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    QString folder;
    bool mounted = false;
    std::string problem;
};

// The lock's time, as the program shows it.
const QDateTime kLockTime(QDate(2024, 3, 12), QTime(14, 5));

QByteArray OtherMachineId()
{
    QByteArray id = QSysInfo::machineUniqueId();
    std::reverse(id.begin(), id.end());
    return id == QSysInfo::machineUniqueId() ? id + "0" : id;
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

    // the holder on another machine cannot be checked from here: its lock stays until the user
    // says otherwise
    writeLock(lock, "4242\ntrovanta\n" + host + "-drugi\n");
    EXPECT_EQ(taker.Take(), DataFolderLock::State::Unjudgeable);
    EXPECT_EQ(taker.LockHolder().pid, 4242);
    EXPECT_EQ(taker.LockHolder().host, QString::fromUtf8(host + "-drugi"));
    EXPECT_EQ(ReadFile(lock), "4242\ntrovanta\n" + host + "-drugi\n");
}

TEST(DataFolderLock, FolderThatTakesNoFileIsNoOnesToLock)
{
    QTemporaryDir dir;
    writeLock(dir.filePath("plik"), "x");
    DataFolderLock lock(dir.filePath("plik/BazaDanych"));
    EXPECT_EQ(lock.Take(), DataFolderLock::State::Unavailable);
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(lock.Problem(), QStringLiteral("Folder nie istnieje"));
}

TEST(DataFolderLock, LockThisComputerCannotJudgeIsTakenOverOnlyWhenAsked)
{
    using Kind = DataFolderLock::Holder::Kind;
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    struct Row
    {
        const char *name;
        std::function<void(const QString &lock)> make;
        Kind kind;
        qint64 pid;
        QString host;
        QString problem;
        bool unreadable;
        // what must hold once it was taken over
        std::function<void(const QString &folder)> after;
    };
    const QString elsewhere = QDir::tempPath() + QStringLiteral("/trovanta-lock-target-%1").arg(::getpid());
    writeLock(elsewhere, "cudzy plik\n");
    const auto file = [](const QByteArray &content) { return [content](const QString &lock) { writeLock(lock, content); }; };
    const std::vector<Row> rows{
        {"another computer", file("4242\ntrovanta\nlaptop-ani\n" + OtherMachineId() + "\n"), Kind::OtherComputer,
         4242, QStringLiteral("laptop-ani"), QString(), false, nullptr},
        {"this host name, another machine id", file("4242\ntrovanta\n" + host + "\n" + OtherMachineId() + "\n"),
         Kind::OtherSystemSameName, 4242, QString::fromUtf8(host), QString(), false, nullptr},
        {"an empty folder", [](const QString &lock) { QDir().mkdir(lock); }, Kind::Folder, 0, QString(), QString(), false, nullptr},
        {"a folder with a file",
         [](const QString &lock) {
             QDir().mkdir(lock);
             writeLock(lock + QStringLiteral("/notatka.txt"), "zostaje");
         },
         Kind::Folder, 0, QString(), QString(),
         false,
         [](const QString &folder) {
             // put aside, whole
             const QStringList aside = QDir(folder).entryList({DataFolderLock::LockFileName() + QStringLiteral(".*")},
                                                              QDir::Dirs | QDir::Hidden);
             ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
             EXPECT_EQ(ReadFile(folder + u'/' + aside[0] + QStringLiteral("/notatka.txt")), "zostaje");
         }},
        {"a link to a file elsewhere", [&](const QString &lock) { QFile::link(elsewhere, lock); }, Kind::Link, 0, QString(),
         QString(), false, [&](const QString &) { EXPECT_EQ(ReadFile(elsewhere), "cudzy plik\n"); }},
        {"a link to nothing", [](const QString &lock) { QFile::link(QStringLiteral("/nie/ma/takiego"), lock); }, Kind::Link,
         0, QString(), QString(), false, nullptr},
        // reading it would wait for a writer for good
        {"a named pipe", [](const QString &lock) { ::mkfifo(QFile::encodeName(lock).constData(), 0644); },
         Kind::OtherThanFile, 0, QString(), QString(), false, nullptr},
        // it would name a process of this computer, were it readable
        {"an unreadable file",
         [&](const QString &lock) {
             writeLock(lock, "4242\ntrovanta\n" + host + "\n");
             QFile::setPermissions(lock, QFileDevice::Permissions());
         },
         Kind::Unreadable, 0, QString(), QStringLiteral("Brak dostępu"), true, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString lock = dir.filePath(DataFolderLock::LockFileName());
        row.make(lock);
        ASSERT_TRUE(SetEntryTime(lock, kLockTime));
        const QString before = DescribeFolder(dir.path());
        DataFolderLock taker(dir.path());
        {
            std::optional<OwnerRights> rights;
            if (row.unreadable)
                rights.emplace();
            EXPECT_EQ(taker.Take(), DataFolderLock::State::Unjudgeable);
            EXPECT_EQ(taker.Take(), DataFolderLock::State::Unjudgeable);
        }
        EXPECT_FALSE(taker.IsHeld());
        EXPECT_EQ(taker.LockHolder().kind, row.kind);
        EXPECT_EQ(taker.LockHolder().pid, row.pid);
        EXPECT_EQ(taker.LockHolder().host, row.host);
        EXPECT_EQ(taker.LockHolder().since, kLockTime);
        EXPECT_EQ(taker.LockHolder().problem, row.problem);
        // judging it changed nothing
        EXPECT_EQ(DescribeFolder(dir.path()), before);

        {
            std::optional<OwnerRights> rights;
            if (row.unreadable)
                rights.emplace();
            EXPECT_EQ(taker.TakeOver(), DataFolderLock::State::Held) << taker.Problem().toStdString();
        }
        EXPECT_TRUE(taker.IsHeld());
        EXPECT_TRUE(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
        EXPECT_TRUE(ReadFile(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        EXPECT_EQ(taker.LockHolder().kind, Kind::None);
        if (row.after)
            row.after(dir.path());
        taker.Release();
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    QFile::remove(elsewhere);
}

TEST(DataFolderLock, TakingOverKeepsALockThatChangedMeanwhileOrThatItsHolderKeepsLocked)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(DataFolderLock::LockFileName());
    writeLock(lock, "4242\ntrovanta\nlaptop-ani\n");
    DataFolderLock taker(dir.path());
    ASSERT_EQ(taker.Take(), DataFolderLock::State::Unjudgeable);

    // another computer's program took it in between: it is judged anew, and stays
    writeLock(lock, "5151\ntrovanta\nbiuro\n");
    EXPECT_EQ(taker.TakeOver(), DataFolderLock::State::Unjudgeable);
    EXPECT_EQ(taker.LockHolder().pid, 5151);
    EXPECT_EQ(taker.LockHolder().host, QStringLiteral("biuro"));
    EXPECT_EQ(ReadFile(lock), "5151\ntrovanta\nbiuro\n");

    // a holder that keeps it locked (over a network file system) shows that it lives
    const int held = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(taker.TakeOver(), DataFolderLock::State::InUse);
    EXPECT_EQ(taker.HolderPid(), 5151);
    EXPECT_EQ(taker.HolderHost(), QStringLiteral("biuro"));
    EXPECT_EQ(ReadFile(lock), "5151\ntrovanta\nbiuro\n");
    ::close(held);

    EXPECT_EQ(taker.TakeOver(), DataFolderLock::State::Held);
    EXPECT_FALSE(QFileInfo::exists(lock + QStringLiteral(".rmlock")));
}

TEST(DataFolderLock, ReadOnlyFolderIsNobodysToLockWhateverLockIsThere)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(DataFolderLock::LockFileName());
    {
        ReadOnlyFolder readOnly(dir.path());
        if (readOnly.writable())
            GTEST_SKIP() << "a folder that takes no files cannot be made here";
        DataFolderLock taker(dir.path());
        EXPECT_EQ(taker.Take(), DataFolderLock::State::Unavailable);
        EXPECT_EQ(taker.Problem(), QStringLiteral("Brak dostępu"));
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
    // another computer's lock on a medium this program cannot write: nothing it does is at stake
    writeLock(lock, "4242\ntrovanta\nlaptop-ani\n");
    ReadOnlyFolder readOnly(dir.path());
    DataFolderLock taker(dir.path());
    EXPECT_EQ(taker.Take(), DataFolderLock::State::Unavailable);
    EXPECT_EQ(taker.Problem(), QStringLiteral("Brak dostępu"));
    EXPECT_EQ(ReadFile(lock), "4242\ntrovanta\nlaptop-ani\n");
}

TEST(DataFolderLock, FullDiskIsNoReadOnlyFolderTheLockIsTakenOnceThereIsRoom)
{
    struct Row
    {
        const char *name;
        // the tmpfs mount's options after its size
        const char *options;
        // fills what is left of the disk, into files under the folder
        std::function<void(const QString &folder)> fill;
        // a lock of a killed program of this computer is already there
        bool staleLock;
    };
    const auto fillBlocks = [](const QString &folder) {
        QFile filler(folder + QStringLiteral("/zapelnienie"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    };
    const auto fillNames = [](const QString &folder) {
        for (int n = 0; QFile(folder + QStringLiteral("/plik%1").arg(n)).open(QIODevice::WriteOnly); ++n) {
        }
    };
    const std::vector<Row> rows{
        {"no room for the lock's lines", "", fillBlocks, false},
        {"no room for one more file", ",nr_inodes=16", fillNames, false},
        {"a killed program's lock on a full disk", "", fillBlocks, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const SmallDisk small(dir.filePath(QStringLiteral("dysk")), QByteArray("size=64k") + row.options);
        if (!small.mounted) {
            if (qgetenv("CI") == "true")
                FAIL() << "a small tmpfs could not be mounted: " << small.problem;
            GTEST_SKIP() << "a small tmpfs needs the right to mount";
        }
        const QString disk = small.folder;
        const QString folder = disk + QStringLiteral("/BazaDanych");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = folder + u'/' + DataFolderLock::LockFileName();
        if (row.staleLock) {
            QProcess gone;
            gone.start(QStringLiteral("true"), {});
            ASSERT_TRUE(gone.waitForFinished());
            writeLock(lock, QByteArray::number(gone.processId()) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        row.fill(disk);
        if (row.staleLock) {
            // QLockFile cannot make the file it removes a stale lock under; removed all the same,
            // the lock leaves room for this one
            DataFolderLock taker(folder);
            EXPECT_EQ(taker.Take(), DataFolderLock::State::Held) << taker.Problem().toStdString();
            EXPECT_TRUE(ReadFile(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
            continue;
        }

        // another program may come once there is room: nothing may be written until then, and
        // nothing says the folder is read-only
        DataFolderLock first(folder);
        EXPECT_EQ(first.Take(), DataFolderLock::State::NotYetHeld);
        EXPECT_EQ(first.Problem(), QStringLiteral("Brak wolnego miejsca na urządzeniu"));
        EXPECT_FALSE(first.IsHeld());
        EXPECT_FALSE(QFileInfo::exists(lock));
        EXPECT_EQ(first.Take(), DataFolderLock::State::NotYetHeld);

        // room again (a file removed elsewhere on the disk): the next try takes it, and a second
        // program is kept out
        for (const QString &name : QDir(disk).entryList(QDir::Files))
            QFile::remove(disk + u'/' + name);
        EXPECT_EQ(first.Take(), DataFolderLock::State::Held);
        EXPECT_TRUE(ReadFile(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        DataFolderLock second(folder);
        EXPECT_EQ(second.Take(), DataFolderLock::State::InUse);
        first.Release();
    }
}

TEST(DataFolderLock, LockThatCannotBeWrittenForAnotherCauseIsTriedAgain)
{
    // any cause but a folder that cannot be written may pass: here a file-size limit
    QTemporaryDir dir;
    DataFolderLock lock(dir.path());
    DataFolderLock::State state = DataFolderLock::State::Held;
    TestEnv::writeWithFileSizeLimit(0, [&] {
        state = lock.Take();
        return true;
    });
    EXPECT_EQ(state, DataFolderLock::State::NotYetHeld);
    EXPECT_EQ(lock.Problem(), QStringLiteral("Plik przekroczył największy dozwolony rozmiar"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(DataFolderLock::LockFileName())));
    EXPECT_EQ(lock.Take(), DataFolderLock::State::Held);
}
