#pragma once
// SANE's "test" backend as the scanner of a test: one configuration folder per test process
// (SANE reads SANE_CONFIG_DIR once), whose dll.conf and test.conf each case rewrites.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace SaneTestBackend {

// The folder, made and put into SANE_CONFIG_DIR at the first call.
inline QString Folder()
{
    static QTemporaryDir dir;
    static const bool set = [] {
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
        return true;
    }();
    (void)set;
    return dir.path();
}

// One test device; the lines follow the defaults below and override them (the backend takes
// the last value of an option). withBackend false leaves dll.conf empty: no device at all.
inline void Configure(const QStringList &lines = {}, bool withBackend = true)
{
    const QString folder = Folder();
    QFile dll(folder + QStringLiteral("/dll.conf"));
    dll.open(QIODevice::WriteOnly | QIODevice::Truncate);
    dll.write(withBackend ? "test\n" : "");
    dll.close();
    QFile conf(folder + QStringLiteral("/test.conf"));
    conf.open(QIODevice::WriteOnly | QIODevice::Truncate);
    conf.write("number_of_devices 1\nmode Color\ndepth 8\nresolution 50\ntest-picture \"Solid black\"\n"
               "br_x 80.0\nbr_y 100.0\n");
    for (const QString &line : lines)
        conf.write(line.toUtf8() + '\n');
    conf.close();
}

// Whether the backend's library is installed (libsane1 brings it).
inline bool Installed()
{
    for (const char *folder : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/sane", "/usr/local/lib/sane",
                               "/usr/lib/aarch64-linux-gnu/sane"})
        if (QFileInfo::exists(QString::fromLatin1(folder) + QStringLiteral("/libsane-test.so.1")))
            return true;
    return false;
}

} // namespace SaneTestBackend

// A test of the scanner skips without the test backend, but fails under CI=true.
#define REQUIRE_SANE_TEST_BACKEND()                                                                                    \
    do {                                                                                                               \
        if (!SaneTestBackend::Installed()) {                                                                           \
            if (qgetenv("CI") == "true")                                                                               \
                FAIL() << "SANE's test backend is missing (scripts/install-deps installs libsane-dev)";               \
            GTEST_SKIP() << "SANE's test backend is missing (scripts/install-deps installs libsane-dev)";             \
        }                                                                                                              \
    } while (false)
