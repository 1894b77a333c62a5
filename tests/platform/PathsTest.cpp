/*
 * Checks how Paths finds the settings, documents and program folders, and the name and command the
 * program was started by. Values given to the setters of Paths last for the whole process until
 * reset(), and the tests also change the current folder and environment variables. The fixture
 * therefore notes the folder and PATH before each test body and puts them back afterwards.
 * Expected folders are built from the home folder that TestEnv supplies.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Paths.h"
#include "support/TestEnv.h"

namespace {
class PathsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Paths::reset();
        QDir::setCurrent(startFolder);
        qputenv("PATH", path);
    }

    // Both are filled while the fixture is constructed, before the test body can change anything;
    // GoogleTest makes a new fixture for each test.
    const QString startFolder = QDir::currentPath();
    const QByteArray path = qgetenv("PATH");
};

// A program file in a temporary folder with the edition link beside it, as the build lays them out.
struct InstalledProgram
{
    // Only the owner's execute bit makes this stub count as a program in a search of PATH; the
    // link shares it, since permissions are read from the target.
    InstalledProgram()
    {
        QFile binary(dir.filePath("trovanta"));
        binary.open(QIODevice::WriteOnly);
        binary.write("#!/bin/sh\n");
        binary.close();
        binary.setPermissions(binary.permissions() | QFileDevice::ExeOwner);
        QFile::link(binary.fileName(), dir.filePath("ZbiorexQW"));
    }
    QString link() const { return dir.filePath("ZbiorexQW"); }

    // The folder is deleted with this object, so it has to outlive every check that uses link().
    QTemporaryDir dir;
};
} // namespace

TEST_F(PathsTest, FoldersComeFromTheSystemUnlessSetByHand)
{
    EXPECT_EQ(Paths::appDataFolder(), TestEnv::home() + "/.config");
    EXPECT_EQ(Paths::documentsFolder(), TestEnv::home() + "/Documents");
    EXPECT_EQ(Paths::programFolder(), QCoreApplication::applicationDirPath());

    QTemporaryDir other;
    qputenv("XDG_CONFIG_HOME", other.path().toUtf8());
    EXPECT_EQ(Paths::appDataFolder(), other.path());
    // Put back by hand because TearDown restores only PATH, and the check after reset() below
    // expects this value.
    qputenv("XDG_CONFIG_HOME", (TestEnv::home() + "/.config").toUtf8());

    // No documents folder on this desktop: the home folder stands in.
    ASSERT_TRUE(QDir().rename(TestEnv::home() + "/Documents", TestEnv::home() + "/Dokumenty-odlozone"));
    // The answer changes as soon as the folder is renamed, so it is looked up at each call. The
    // home folder is shared with other tests, hence the rename back.
    EXPECT_EQ(Paths::documentsFolder(), TestEnv::home());
    ASSERT_TRUE(QDir().rename(TestEnv::home() + "/Dokumenty-odlozone", TestEnv::home() + "/Documents"));

    // A trailing slash is dropped, so callers can append "/name" to the result.
    Paths::setAppDataFolder("/tmp/dane/");
    Paths::setDocumentsFolder("/tmp/dokumenty");
    Paths::setProgramFolder("/opt/trovanta/");
    EXPECT_EQ(Paths::appDataFolder(), "/tmp/dane");
    EXPECT_EQ(Paths::documentsFolder(), "/tmp/dokumenty");
    EXPECT_EQ(Paths::programFolder(), "/opt/trovanta");

    Paths::reset();
    EXPECT_EQ(Paths::appDataFolder(), TestEnv::home() + "/.config");
    EXPECT_EQ(Paths::programFolder(), QCoreApplication::applicationDirPath());
}

TEST_F(PathsTest, BaseNameIsTheNameTheProgramWasStartedBy)
{
    struct Case
    {
        QString argv0;
        QString baseName;
    };
    const std::vector<Case> cases = {
        {"/usr/lib/trovanta/ZbiorexQW", "ZbiorexQW"},
        {"ZbiorexPK", "ZbiorexPK"},
        {"./zbiorexnv", "zbiorexnv"},  // letter case kept: the edition match is exact
        {"/opt/Zbiorex.exe", "Zbiorex"},
        {"/opt/trovanta", "trovanta"},
    };
    for (const Case &c : cases) {
        Paths::setExecutable(c.argv0);
        EXPECT_EQ(Paths::exeBaseName(), c.baseName) << c.argv0.toStdString();
    }
    // With no name set, the running binary's own name is used, so this check depends on the test
    // target being called test_platform.
    Paths::reset();
    EXPECT_EQ(Paths::exeBaseName(), "test_platform");
}

// The link points at trovanta, so resolving it would give that name and lose the edition carried
// by the link's name.
TEST_F(PathsTest, LinkIsNotResolved)
{
    InstalledProgram program;
    Paths::setExecutable(program.link());
    EXPECT_EQ(Paths::exeBaseName(), "ZbiorexQW");
    EXPECT_EQ(Paths::launchCommand(), program.link());

    // Relative to the folder current at start, even after the folder changes.
    ASSERT_TRUE(QDir::setCurrent(program.dir.path()));
    // The relative path is tied to the current folder during this call; tying it later, in
    // launchCommand(), would look in the temporary folder instead.
    Paths::setExecutable("./ZbiorexQW");
    ASSERT_TRUE(QDir::setCurrent(QDir::tempPath()));
    EXPECT_EQ(Paths::launchCommand(), program.link());
    EXPECT_EQ(Paths::exeBaseName(), "ZbiorexQW");

    // A bare name was found on PATH; failing that, beside the binary.
    Paths::setExecutable("ZbiorexQW");
    // PATH is changed after setExecutable(), so the search has to happen inside launchCommand().
    qputenv("PATH", program.dir.path().toUtf8());
    EXPECT_EQ(Paths::launchCommand(), program.link());
    qputenv("PATH", "/nonexistent");
    Paths::setProgramFolder(program.dir.path());
    EXPECT_EQ(Paths::launchCommand(), program.link());
    // This name is neither on PATH nor in the program folder, which leaves the running binary as
    // the last resort.
    Paths::setExecutable("ZbiorexXX");
    EXPECT_EQ(Paths::launchCommand(), QCoreApplication::applicationFilePath());
}
