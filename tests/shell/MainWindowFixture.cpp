/*
 * Gives a main-window case its own surroundings: SetUp resets the core globals and the stored
 * settings, creates the folders under a temporary directory and points Paths and Clock at them
 * before a form exists. A case then calls start(), which sets the executable name first and
 * creates the forms after it. TearDown goes the other way: forms, then paths and clock, then the
 * core. The free functions write, read and list files for the cases, and move the window focus.
 */
#include "MainWindowFixture.h"

#include <QTest>
#include <QWidget>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shell/ProgramStartup.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

const QDateTime MainWindowTest::kNow(QDate(2024, 5, 17), QTime(10, 15, 30));

void MainWindowTest::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    ResetCoreGlobals();
    // sort keys stored by an earlier case must not order this one's list
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VENDRIK"), QStringLiteral("Zbiorex")).clear();
    QDir().mkpath(appData());
    QDir().mkpath(documents());
    QDir().mkpath(program());
    Paths::setAppDataFolder(appData());
    Paths::setDocumentsFolder(documents());
    Paths::setProgramFolder(program());
    Clock::setFixed(kNow);
}

void MainWindowTest::TearDown()
{
    // The forms go while the paths still lead to the temporary folders, so anything they write on
    // the way out lands there. This also runs after a case that called stop() itself.
    stop();
    Paths::reset();
    Clock::reset();
    CoreShutdown();
}

void MainWindowTest::start(const QString &exeName)
{
    Paths::setExecutable(program() + u'/' + exeName);
    CreateProgramForms();
}

void MainWindowTest::stop()
{
    DestroyProgramForms();
}

void WriteTextFile(const QString &path, const QByteArray &content)
{
    // Cuts off the file name: "docs/x/baza.xml" makes the folder "docs/x", without which the open
    // below would fail.
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

QByteArray ReadTextFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<std::string> IniEntries(const QString &path)
{
    std::vector<std::string> entries;
    const IniFile ini(path);
    for (const QString &section : ini.ReadSections()) {
        for (const QString &key : ini.ReadSection(section))
            entries.push_back((section + u'|' + key + u'=' + ini.ReadString(section, key)).toStdString());
    }
    return entries;
}

QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool CatalogueFileUnitMissing()
{
    QTemporaryDir dir;
    TDM probe;
    TObiektySK objects;
    return probe.SaveDatabase(dir.filePath(QStringLiteral("probe.xml")), objects) == 0;
}

void ActivateWindow(QWidget *window)
{
    window->show();
    if (window->isActiveWindow())
        return;
    window->activateWindow();
    if (QTest::qWaitForWindowActive(window) && window->isActiveWindow())
        return;
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    elsewhere.hide();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(window->isActiveWindow());
}
