#include <gtest/gtest.h>

#include "platform/PathCase.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QTemporaryDir>

// Files written by programs on Windows, where letter case does not count.
TEST(PathCaseTest, FindsEachPartIgnoringCase)
{
    QTemporaryDir folder;
    const QString root = folder.path();
    QDir().mkpath(root + "/vendrik/SK");
    ASSERT_TRUE(SafeFile::WriteAll(root + "/vendrik/SK/numivo.ini", "[Dane]\n"));
    QDir().mkpath(root + "/two/Data");
    QDir().mkpath(root + "/two/data");
    QDir().mkpath(root + "/two/DATA");
    const struct {
        const char *asked;
        QString found; // "" none
    } cases[] = {
        {"/vendrik/SK/numivo.ini", "/vendrik/SK/numivo.ini"},
        {"/vendrik/sk/Numivo.ini", "/vendrik/SK/numivo.ini"},
        {"/VENDRIK//sk/NUMIVO.INI", "/vendrik/SK/numivo.ini"},
        {"/vendrik/sk/brak.ini", ""},
        {"/two/data", "/two/data"},  // the exact spelling among several
        {"/two/dAtA", ""},           // several, none exact
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        const QString found = Paths::findIgnoringCase(root + QLatin1String(c.asked));
        EXPECT_EQ(found, c.found.isEmpty() ? QString() : root + c.found);
    }
    EXPECT_EQ(Paths::findIgnoringCase(QString()), QString());
}

// Paths other programs wrote into their files, as paths here.
TEST(PathCaseTest, LocalPathOfWrittenPaths)
{
    const struct {
        const char *written;
        const char *folder;
        const char *local; // "" none
    } cases[] = {
        {"Zdjecia\\moneta.jpg", "/dane", "/dane/Zdjecia/moneta.jpg"},
        {".\\Zdjecia\\a.jpg", "/dane/", "/dane/./Zdjecia/a.jpg"},
        {"../a.jpg", "/dane", "/dane/../a.jpg"},
        {"/foto/a.jpg", "/dane", "/foto/a.jpg"},
        {"\\foto\\a.jpg", "", "/foto/a.jpg"},
        {"\\\\serwer\\foto\\a.jpg", "/dane", "//serwer/foto/a.jpg"},
        {"C:\\foto\\a.jpg", "/dane", ""}, // a file of another machine
        {"d:/foto/a.jpg", "/dane", ""},
        {"a.jpg", "", ""}, // nothing to take it against
        {"", "/dane", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(Paths::localPathOf(QString::fromUtf8(c.written), QString::fromUtf8(c.folder)), QString::fromUtf8(c.local));
    }
}
