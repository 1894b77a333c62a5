#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include "support/TestEnv.h"

// The harness itself: no test may see the real home folder or another locale.
TEST(Harness, RunsInTemporaryHomeWithPolishLocale)
{
    EXPECT_EQ(QDir::homePath(), TestEnv::home());
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(TestEnv::home()));
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    EXPECT_EQ(QLocale().territory(), QLocale::Poland);
    EXPECT_EQ(qEnvironmentVariable("XDG_CONFIG_HOME"), TestEnv::home() + "/.config");
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
}
