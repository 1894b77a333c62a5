// The one write path: its temporary files are its own and only those are ever cleaned up, and a
// write that fails says why.
#include "platform/SafeFile.h"
#include "support/OwnerRights.h"
#include "support/TestEnv.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that can't be opened and an empty one both come back as an empty array. The tests
// therefore compare against non-empty bytes, so a missing target fails the comparison.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces whatever the file held, and keeps the mode of a file that is already there. The
// assertions return from this helper only, so a failure here is recorded while the calling test
// goes on. The bytes reach the disk when the QFile is destroyed at the end.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Everything in the folder, hidden entries too, sorted by code point.
QStringList entries(const QString &folder)
{
    // Hidden is needed because the temporary names begin with a dot, and System lets broken links
    // and special files show too. The sort below replaces QDir's own order, so that lists sorted
    // by the tests with the same call compare equal.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

TEST(SafeFile, TemporaryFileIsHiddenBesideTheTargetUnderANameOfItsOwn)
{
    // One folder serves all three names, so each round must leave it empty for the next one's
    // count of entries to hold.
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("baza.xml"), QStringLiteral("Zestaw ąę.columns"), QStringLiteral("a")}) {
        SCOPED_TRACE(name.toStdString());
        const QString target = dir.filePath(name);
        SafeFile file(target);
        ASSERT_TRUE(file.Open());
        const QStringList during = entries(dir.path());
        // The single entry is the temporary file. The target is not there yet, which shows that
        // Open() creates nothing under the final name.
        ASSERT_EQ(during.size(), 1);
        // For "baza.xml" the name has to begin with ".baza.xml.", so that it is hidden and tells
        // which file it belongs to.
        EXPECT_TRUE(during[0].startsWith(u'.' + name + u'.')) << during[0].toStdString();
        EXPECT_TRUE(SafeFile::IsLeftoverName(during[0])) << during[0].toStdString();
        ASSERT_TRUE(file.Write("treść"));
        ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
        // After Commit() the folder holds the target alone: the temporary name is gone, not merely
        // joined by the final one.
        EXPECT_EQ(entries(dir.path()), QStringList{name});
        EXPECT_EQ(readBytes(target), QByteArray("treść"));
        // Without this the next round would find two entries after Open() and fail its count.
        QFile::remove(target);
    }
    // a target whose own name is near the limit: the temporary name is shortened, still ours
    QDir().mkpath(dir.filePath("d"));
    // Each "ż" takes two bytes in UTF-8, so this name has 240. The full pattern would add a dot, a
    // dot, eight random characters and ".zapis.tmp", 20 bytes in all. That makes 260, above the
    // 255 checked below, though the target name itself still fits.
    SafeFile file(dir.filePath("d/") + QString(120, u'ż'));
    ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
    const QStringList during = entries(dir.filePath("d"));
    ASSERT_EQ(during.size(), 1);
    EXPECT_TRUE(SafeFile::IsLeftoverName(during[0]));
    EXPECT_LE(QFile::encodeName(during[0]).size(), 255);
    // Cancel() must take the temporary file away without making the target, so the folder ends up
    // empty.
    file.Cancel();
    EXPECT_TRUE(entries(dir.filePath("d")).isEmpty());
}

TEST(SafeFile, ReplacingAFileKeepsItsPermissionsAndALinkStaysALink)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("config.ini");
    writeBytes(target, "stary");
    // This is mode 0640. Writing through a new file would otherwise give the result the mode that
    // new file was created with.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    ASSERT_TRUE(SafeFile::WriteAll(target, "nowy"));
    EXPECT_EQ(readBytes(target), QByteArray("nowy"));
    // owner, group and others (the "user" bits say what the running user may do)
    const auto modeBits = [](QFileDevice::Permissions permissions) { return int(permissions) & 0x7077; };
    // Qt keeps the permissions in one hex digit each for owner, user, group and others. The mask
    // 0x7077 clears the second digit, and what is left to compare for 0640 is 0x6040.
    EXPECT_EQ(modeBits(QFile::permissions(target)),
              modeBits(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));

    const QString link = dir.filePath("skrót.ini");
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(SafeFile::WriteAll(link, "przez skrót"));
    // Renaming the temporary file straight onto the link's path would put a plain file there and
    // leave "nowy" in the target. Both checks are needed to show that the write followed the link
    // to the file behind it.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), QByteArray("przez skrót"));
}

// The folder is filled with near misses and with true leftovers. IsLeftoverName() is asked about
// the names alone, then RemoveLeftovers() about the real entries. The near misses each break one
// part of the pattern: capitals, seven or nine random characters, a dash among them, no target
// name before them, or something after ".zapis.tmp".
TEST(SafeFile, StartUpRemovesOnlyItsOwnLeftovers)
{
    QTemporaryDir dir;
    // what a user or another program may keep beside a file: none of it is ours
    const QStringList kept = {
        "baza.xml", "baza.xml.backup", "baza.xml.kopia1", "baza.xml.STARY2", "baza.xml.bak", "kopia_1",
        "baza.xml.a1B2c3",                    // the pattern of Qt's own save file
        "baza.xml~", ".baza.xml.tmp", ".baza.xml.abcdefgh.tmp", "baza.xml.abcdefgh.zapis.tmp",
        ".baza.xml.ABCDEFGH.zapis.tmp", ".baza.xml.abcdefg.zapis.tmp", ".baza.xml.abcdefghi.zapis.tmp",
        ".abcdefgh.zapis.tmp", ".baza.xml.abcd-fgh.zapis.tmp", ".baza.xml.abcdefgh.zapis.tmp.bak",
    };
    // what a write cut short leaves: "." + name + "." + eight random letters or digits + ".zapis.tmp"
    const QStringList leftovers = {
        ".baza.xml.k3x9q2m7.zapis.tmp",
        ".config.ini.00000000.zapis.tmp",
        ".zdjęcie ż.jpg.abcdefgh.zapis.tmp",
        "..ukryty.zz99zz99.zapis.tmp",
    };
    for (const QString &name : kept + leftovers)
        writeBytes(dir.filePath(name), "x");
    // a folder and a link under our own pattern are not files we made
    QDir().mkpath(dir.filePath(".folder.abcdefgh.zapis.tmp"));
    // The link leads to an existing plain file, so a check that follows links would take it for a
    // file. The clean-up has to look at the entry itself.
    ASSERT_TRUE(QFile::link(dir.filePath("baza.xml"), dir.filePath(".link.abcdefgh.zapis.tmp")));
    // and the name a real write uses now, left as a kill would leave it
    QString real;
    {
        // Neither Commit() nor Cancel() is called on this object. It ends with the block, and a
        // copy of its temporary file stands in for what a killed process leaves.
        SafeFile file(dir.filePath("Zestawy.set"));
        ASSERT_TRUE(file.Open());
        const QStringList now = entries(dir.path());
        // The random part can't be known beforehand, so the name is found by its fixed beginning.
        for (const QString &name : now)
            if (name.startsWith(".Zestawy.set."))
                real = name;
        // The copy needs another name while the original still exists. It is also a separate file,
        // so no lock held by the SafeFile applies to it.
        QFile::copy(dir.filePath(real), dir.filePath(real + "-kopia"));
    }
    ASSERT_FALSE(real.isEmpty());
    // QFile::rename() does not overwrite, so this works only after the block has ended and the
    // SafeFile's own file has gone. If it failed, the "-kopia" name would remain and the final
    // comparison would show it.
    QFile::rename(dir.filePath(real + "-kopia"), dir.filePath(real));

    // The names are checked before the clean-up, so a wrong pattern is reported by name and not
    // only as a difference between two lists.
    for (const QString &name : kept)
        EXPECT_FALSE(SafeFile::IsLeftoverName(name)) << name.toStdString();
    for (const QString &name : leftovers + QStringList{real})
        EXPECT_TRUE(SafeFile::IsLeftoverName(name)) << name.toStdString();

    QString error;
    EXPECT_TRUE(SafeFile::RemoveLeftovers(dir.path(), &error)) << error.toStdString();
    // The folder and the link match by name yet must stay, while the listed leftovers and the real
    // temporary file must be gone. "Zestawy.set" is not expected either, since its write was never
    // committed.
    QStringList expected = kept + QStringList{".folder.abcdefgh.zapis.tmp", ".link.abcdefgh.zapis.tmp"};
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
}

TEST(SafeFile, CopyTakesItsSourcesReadAndWriteBitsNarrowedByTheUmaskWhateverAReplacedTarget)
{
    struct Case {
        mode_t source;
        mode_t umask;
        mode_t copy;
    };
    // The expected mode is the source's read and write bits with the umask's bits taken out:
    // source & 0666 & ~umask. For 0755 under 022, 0755 & 0666 gives 0644, and 022 removes nothing
    // more. For 0640 under 077 the group's bit goes and 0600 is left. Execute, set-user-ID and
    // sticky bits are never carried over, as 04755 and 01777 show.
    const Case cases[] = {
        {0600, 022, 0600}, {0640, 022, 0640}, {0644, 022, 0644}, {0666, 022, 0644}, {0755, 022, 0644},
        {0777, 022, 0644}, {0444, 022, 0444}, {04755, 022, 0644}, {01777, 022, 0644},
        {0600, 077, 0600}, {0640, 077, 0600}, {0644, 077, 0600}, {0666, 077, 0600}, {0755, 077, 0600},
        {0777, 077, 0600}, {0666, 0, 0666}, {0777, 0, 0666}, {0600, 0, 0600},
    };
    QTemporaryDir dir;
    // The umask belongs to the whole process, so the old value is kept and put back at the end.
    // The files made by the test itself are written under 022.
    const mode_t umaskBefore = ::umask(022);
    for (const Case &c : cases) {
        // Each case runs onto a free name and onto an existing file, and the resulting mode must
        // be the same in both.
        for (const bool targetThere : {false, true}) {
            SCOPED_TRACE(QStringLiteral("source %1, umask %2, target there before: %3")
                             .arg(c.source, 4, 8, QChar(u'0'))
                             .arg(c.umask, 3, 8, QChar(u'0'))
                             .arg(targetThere)
                             .toStdString());
            const QString source = dir.filePath("źródło.xml");
            const QString target = dir.filePath("kopia.xml");
            // The copy made by the previous round is still here, and the round without a target
            // needs the name free.
            QFile::remove(target);
            writeBytes(source, "dane");
            // chmod() is not subject to the umask, so the source gets exactly the mode of the
            // case.
            ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), c.source), 0);
            if (targetThere) {
                // a replaced copy does not keep the old file's looser mode
                writeBytes(target, "stara");
                ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0777), 0);
            }
            ::umask(c.umask);
            QString error;
            // Only the copy runs under the umask of the case. The result is kept in a variable so
            // that 022 is back before an assertion can leave the test.
            const bool copied = SafeFile::Copy(source, target, &error);
            ::umask(022);
            ASSERT_TRUE(copied) << error.toStdString();
            struct stat copy {};
            ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &copy), 0);
            // The mask 07777 takes in the set-ID and sticky bits, so a bit carried over from 04755
            // or 01777 would fail here too.
            EXPECT_EQ(copy.st_mode & 07777, c.copy) << std::oct << (copy.st_mode & 07777);
            EXPECT_EQ(readBytes(target), QByteArray("dane"));
            // A source left at 0444 could not be opened for writing by an ordinary owner, and the
            // next round writes it again.
            ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0600), 0);
        }
    }
    ::umask(umaskBefore);
}

TEST(SafeFile, ReplacedFileKeepsItsOwnerAndGroupWhereAllowed)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("baza.xml");
    writeBytes(target, "stary");
    // another owner is the superuser's to give, another group a member's of that group
    uid_t owner = ::geteuid();
    gid_t group = ::getegid();
    if (::geteuid() == 0) {
        // These are plain numbers and need no account behind them. They differ from the
        // superuser's own IDs, so a file merely created anew would not match.
        owner = 4321;
        group = 4322;
    } else {
        gid_t groups[64];
        // With more than 64 groups the call returns -1. The loop then doesn't run, the group stays
        // the user's own and the test is skipped.
        const int count = ::getgroups(64, groups);
        for (int i = 0; i < count; ++i)
            if (groups[i] != group) {
                group = groups[i];
                break;
            }
        // A new file usually gets this group by itself, so keeping it would prove nothing.
        if (group == ::getegid())
            GTEST_SKIP() << "the user belongs to one group only: no other group to keep";
    }
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), owner, group), 0);
    // The mode is set after the owner because chown() can clear the set-ID bits. 02640 is 0640
    // with the set-group-ID bit, which the replaced file must keep as well.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 02640), 0);
    ASSERT_TRUE(SafeFile::WriteAll(target, "nowy"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, mode_t(02640));
    EXPECT_EQ(readBytes(target), QByteArray("nowy"));
}

TEST(SafeFile, CleanUpLeavesAWriteInProgressAlone)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("baza.xml");
    writeBytes(target, "stary");
    // This one has the name of a temporary file, but no SafeFile holds it, so it counts as dead.
    // The file opened next has the same kind of name and is alive.
    writeBytes(dir.filePath(".baza.xml.k3x9q2m7.zapis.tmp"), "po zabitym zapisie");
    SafeFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("nowy"));
    // The dead leftover is dropped from the list before the clean-up, which turns the list into
    // the expected result: the old target and the live temporary file, two entries.
    QStringList during = entries(dir.path());
    during.removeAll(".baza.xml.k3x9q2m7.zapis.tmp");
    ASSERT_EQ(during.size(), 2);

    // another program's clean-up (a descriptor of its own) passes over the live file only
    QString error;
    // Passing over a live file is not an error, so the call still reports success.
    EXPECT_TRUE(SafeFile::RemoveLeftovers(dir.path(), &error)) << error.toStdString();
    EXPECT_EQ(entries(dir.path()), during);
    // The commit proves that the clean-up left the temporary file usable, not only listed.
    ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{"baza.xml"});
    EXPECT_EQ(readBytes(target), QByteArray("nowy"));

    // once it is committed or given up, nothing of it is held
    SafeFile dropped(target);
    ASSERT_TRUE(dropped.Open());
    dropped.Cancel();
    // Cancel() removes the second write's temporary file and leaves the target it would have
    // replaced.
    EXPECT_EQ(entries(dir.path()), QStringList{"baza.xml"});
}

TEST(SafeFile, CleanUpLeavesALeftoverItCannotOpen)
{
    QTemporaryDir dir;
    // another user's write in progress: a file this process may neither read nor write, so its
    // lock cannot be tested
    const QString foreign = dir.filePath(".baza.xml.k3x9q2m7.zapis.tmp");
    writeBytes(foreign, "zapis innego użytkownika");
    (void)::chown(QFile::encodeName(foreign).constData(), 65534, 65534);
    // Mode 0 shuts out the file's owner as well. The case therefore holds even where the chown()
    // above is refused to an ordinary user and the file stays their own.
    ASSERT_TRUE(QFile::setPermissions(foreign, QFileDevice::Permissions()));
    // a leftover of our own that can only be written is still tested and removed
    const QString writeOnly = dir.filePath(".config.ini.00000000.zapis.tmp");
    writeBytes(writeOnly, "po zabitym zapisie");
    // Mode 0200 refuses reading, so a clean-up that opened files only for reading would take this
    // one for a stranger's and leave it.
    ASSERT_TRUE(QFile::setPermissions(writeOnly, QFileDevice::WriteOwner));
    {
        // The guard lasts for this block alone, so the listing afterwards runs without it.
        OwnerRights owner;
        QString error;
        // A file that can't be tested is left where it is, and that does not make the clean-up
        // fail.
        EXPECT_TRUE(SafeFile::RemoveLeftovers(dir.path(), &error)) << error.toStdString();
    }
    EXPECT_EQ(entries(dir.path()), QStringList{".baza.xml.k3x9q2m7.zapis.tmp"});
}

TEST(SafeFile, TemporaryFileTakenAwayIsToldAsSuchNotAsAMissingFolder)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("baza.xml");
    SafeFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("nowy"));
    // The target doesn't exist before the commit, so the only entry removed here is the temporary
    // file.
    for (const QString &name : entries(dir.path()))
        QFile::remove(dir.filePath(name));
    EXPECT_FALSE(file.Commit());
    // A missing temporary file and a missing folder can both surface as the same "no such file"
    // error, so the reason has to tell them apart. Only the two ends of the text are compared,
    // because the name between them has a random part.
    EXPECT_TRUE(file.Reason().startsWith(QStringLiteral("Plik tymczasowy zapisu [")) ) << file.Reason().toStdString();
    EXPECT_TRUE(file.Reason().endsWith(QStringLiteral("] został usunięty przez inny program")));
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST(SafeFile, FailedWriteLeavesTheOldFileAndSaysWhy)
{
    // Each case picks its own target and sets up its own failure around the write. It hands the
    // outcome back through "written".
    struct Case {
        const char *name;
        QString reason;
        // makes the failure and runs the write in it
        std::function<void(const QString &folder, const std::function<bool(const QString &)> &write, bool &written)> run;
    };
    const std::vector<Case> cases = {
        {"folder missing", QStringLiteral("Folder nie istnieje"),
         [](const QString &folder, const auto &write, bool &written) {
             written = write(folder + QStringLiteral("/brak/plik.txt"));
         }},
        {"folder in the file's place", QStringLiteral("W tym miejscu jest folder"),
         [](const QString &folder, const auto &write, bool &written) {
             // The folder takes the very name the file should get, so nothing can be renamed onto
             // it.
             QDir().mkpath(folder + QStringLiteral("/plik.txt"));
             written = write(folder + QStringLiteral("/plik.txt"));
         }},
        {"file-size limit", QStringLiteral("Plik przekroczył największy dozwolony rozmiar"),
         [](const QString &folder, const auto &write, bool &written) {
             // The limit is 10240 bytes and the data 204800, so the write runs into it well before
             // the end.
             written = TestEnv::writeWithFileSizeLimit(10 * 1024, [&] { return write(folder + QStringLiteral("/plik.txt")); });
         }},
        {"no access", QStringLiteral("Brak dostępu"),
         [](const QString &folder, const auto &write, bool &written) {
             written = WriteFailures::writeWithoutAccess(folder, [&] { return write(folder + QStringLiteral("/plik.txt")); });
         }},
    };
    const QByteArray big(200 * 1024, 'x');
    // whole bytes at once, and piece by piece through the device as the PDF and CSV writers do
    const std::vector<std::pair<const char *, std::function<bool(SafeFile &)>>> ways = {
        {"Write", [&big](SafeFile &file) { return file.Write(big); }},
        {"Device", [&big](SafeFile &file) {
             // The pieces are 1000 bytes each: 204 full ones and a last one of 800, where std::min
             // keeps the read inside the array.
             for (qsizetype at = 0; at < big.size(); at += 1000)
                 file.Device()->write(big.constData() + at, std::min<qsizetype>(1000, big.size() - at));
             // The results of the single writes are ignored and success is reported regardless. A
             // failure on this way therefore has to be remembered by the SafeFile and come out of
             // Commit().
             return true;
         }},
    };
    for (const Case &c : cases) {
        for (const auto &[way, fill] : ways) {
            SCOPED_TRACE(std::string(c.name) + " through " + way);
            QTemporaryDir dir;
            QString path;
            QString error;
            // It starts as true, so a case that never ran its write fails the check below.
            bool written = true;
            const auto write = [&](const QString &target) {
                // The path is noted because each case builds its own, and the expected message
                // names it.
                path = target;
                SafeFile file(target);
                // The first step that fails ends the chain, so Commit() isn't reached after a
                // failed Open() or Write(). The message is read while the object still exists.
                const bool ok = file.Open() && fill(file) && file.Commit();
                error = file.ErrorString();
                EXPECT_EQ(file.Reason().isEmpty(), ok);
                return ok;
            };
            c.run(dir.path(), write, written);
            EXPECT_FALSE(written);
            EXPECT_EQ(error, QStringLiteral("Nie można zapisać pliku [") + path + QStringLiteral("]: ") + c.reason);
            // The SafeFile was destroyed without a Cancel() after its failure, and still no
            // temporary file may remain.
            for (const QString &name : entries(dir.path()))
                EXPECT_FALSE(SafeFile::IsLeftoverName(name)) << name.toStdString();
        }
    }
    EXPECT_EQ(WriteFailureMessage(QStringLiteral("Nie udało się zapisać pliku [a]."), QStringLiteral("Brak dostępu")),
              QStringLiteral("Nie udało się zapisać pliku [a].\n\nBrak dostępu"));
}

TEST(SafeFile, FullDiskIsToldAsSuch)
{
    QTemporaryDir dir;
    // Declared after the temporary folder, the disk is destroyed first, before the folder that
    // contains it is removed.
    WriteFailures::FullDisk disk(dir.filePath("dysk"), 64);
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs needs the right to mount";
    const QString path = disk.folder() + QStringLiteral("/baza.xml");
    writeBytes(path, "stary plik");
    QString error;
    // The 204800 bytes must not fit on the disk, while the short old file did.
    EXPECT_FALSE(SafeFile::WriteAll(path, QByteArray(200 * 1024, 'x'), &error));
    EXPECT_EQ(error, QStringLiteral("Nie można zapisać pliku [") + path + QStringLiteral("]: Brak wolnego miejsca na urządzeniu"));
    EXPECT_EQ(readBytes(path), QByteArray("stary plik"));
    // The temporary file has to be gone too, or it would go on filling the disk.
    EXPECT_EQ(entries(disk.folder()), QStringList{QStringLiteral("baza.xml")});
}
