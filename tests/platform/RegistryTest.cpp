/*
 * Checks that Registry keeps integers and texts under a section and a value name in the user's
 * QSettings store, and how it behaves when that store can't be written. Some tests write through
 * Registry and then open the same file with a separate QSettings, which shows the group names as
 * stored. Every test shares one file under the test home, so SetUp empties it first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "platform/Registry.h"
#include "support/TestEnv.h"

namespace {
QString storeFile()
{
    // Must match where QSettings puts the user store for the organisation and application names
    // used in SetUp.
    return TestEnv::home() + "/.config/VENDRIK/Zbiorex.conf";
}

class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, "VENDRIK", "Zbiorex");
        // QSettings objects on one file share their values within a process, so deleting the file
        // alone could leave old values in memory. Clearing and syncing come first, so that no
        // pending write brings the file back.
        store.clear();
        store.sync();
        QFile::remove(storeFile());
    }
};
} // namespace

TEST_F(RegistryTest, ValuesGoIntoTheUserStoreAndComeBack)
{
    // Without a default the result is an optional, so a missing value can be told from a stored
    // -1.
    EXPECT_FALSE(Registry::readInteger("sort_ALL", "Kol1").has_value());
    EXPECT_EQ(Registry::readInteger("sort_ALL", "Kol1", -1), -1);
    EXPECT_FALSE(Registry::valueExists("sort_ALL", "Kol1"));

    EXPECT_TRUE(Registry::writeInteger("sort_ALL", "Kol1", 1003));
    EXPECT_TRUE(Registry::writeInteger("sort_ALL", "Kol1K", 1));
    EXPECT_TRUE(Registry::writeInteger("sort_ALL", "Kol2", -1));
    // The backslashes, comma and Polish letters all have to survive the INI format, where a bare
    // comma separates list items.
    EXPECT_TRUE(Registry::writeString("sort_ALL", "Opis", "Ścieżka C:\\Zbiór, kopia"));
    EXPECT_TRUE(QFile::exists(storeFile()));

    EXPECT_EQ(Registry::readInteger("sort_ALL", "Kol1"), 1003);
    EXPECT_EQ(Registry::readInteger("sort_ALL", "Kol1K", 0), 1);
    // The default differs from the stored -1, so a failed read can't pass for a good one.
    EXPECT_EQ(Registry::readInteger("sort_ALL", "Kol2", 0), -1);
    EXPECT_EQ(Registry::readString("sort_ALL", "Opis"), "Ścieżka C:\\Zbiór, kopia");
    // Text is not a number: the reader stops there as with a value of the wrong type.
    EXPECT_FALSE(Registry::readInteger("sort_ALL", "Opis").has_value());

    // Another process sees the same values in the file.
    QSettings file(storeFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value("sort_ALL/Kol1").toInt(), 1003);

    EXPECT_TRUE(Registry::deleteValue("sort_ALL", "Kol1"));
    EXPECT_FALSE(Registry::valueExists("sort_ALL", "Kol1"));
    EXPECT_TRUE(Registry::valueExists("sort_ALL", "Kol1K"));
}

TEST_F(RegistryTest, ACodeCannotOpenSubKeys)
{
    // Slash, backslash and percent are stored as %2F, %5C and %25. Escaping the percent as well
    // keeps "a/b", stored as a%2Fb, apart from a literal "a%2Fb", stored as a%252Fb.
    const QStringList codes = {"a/b", "a\\b", "a%2Fb", "a", "/", "%"};
    for (int i = 0; i < codes.size(); ++i)
        ASSERT_TRUE(Registry::writeInteger("sort_" + codes[i], "Kol1", i));
    // Read only after all writes: if two codes shared a group, the earlier one would return the
    // later index.
    for (int i = 0; i < codes.size(); ++i)
        EXPECT_EQ(Registry::readInteger("sort_" + codes[i], "Kol1", -1), i) << codes[i].toStdString();

    QSettings file(storeFile(), QSettings::IniFormat);
    QStringList groups = file.childGroups();
    groups.sort();
    EXPECT_EQ(groups, QStringList({"sort_%25", "sort_%2F", "sort_a", "sort_a%252Fb", "sort_a%2Fb",
                                   "sort_a%5Cb"}));
    for (const QString &group : groups) {
        file.beginGroup(group);
        // An unescaped slash would show here as a group "b" inside "sort_a".
        EXPECT_TRUE(file.childGroups().isEmpty()) << group.toStdString();
        EXPECT_EQ(file.childKeys(), QStringList({"Kol1"}));
        file.endGroup();
    }
}

// Errors are not raised: a store that cannot be written says so, and reads give their defaults.
TEST_F(RegistryTest, AStoreThatCannotBeWrittenGivesDefaults)
{
    // A folder in the file's place blocks writing even for a user whom file permissions wouldn't
    // stop.
    ASSERT_TRUE(QDir().mkpath(storeFile()));
    EXPECT_FALSE(Registry::writeInteger("sort_ALL", "Kol1", 5));
    EXPECT_EQ(Registry::readInteger("sort_ALL", "Kol1", -1), -1);
    // Has to go before the next test, since the QFile::remove() in SetUp doesn't delete a folder.
    EXPECT_TRUE(QDir(storeFile()).removeRecursively());
}
