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
