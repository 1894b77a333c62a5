/*
 * Builds the throwaway home of the test process and makes a chosen write run out of room.
 * setHome() must run before anything reads these variables, as values read earlier stay as they
 * were.
 */
#include "support/TestEnv.h"

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>

namespace {
QString gHome;
}

void TestEnv::setHome(const QString &path)
{
    gHome = path;
    QDir(path).mkpath(".config");
    QDir(path).mkpath(".local/share");
    QDir(path).mkpath(".cache");
    QDir(path).mkpath("Documents");
    QDir(path).mkpath("runtime");
    QFile::setPermissions(path + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", path.toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (path + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (path + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (path + "/runtime").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (path + "/Documents").toUtf8());
}

QString TestEnv::home()
{
    return gHome;
}

QString TestEnv::fixture(const QString &name)
{
    return QStringLiteral(TROVANTA_FIXTURES_DIR) + '/' + name;
}

bool TestEnv::writeWithFileSizeLimit(long bytes, const std::function<bool()> &write)
{
    rlimit saved{};
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0)
        return true; // cannot limit: report a write that went through, so the test fails
    rlimit small = saved;
    // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
    small.rlim_cur = rlim_t(bytes);
    // SIGXFSZ would end the process by default; ignored, it leaves the write to fail with EFBIG.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
        std::signal(SIGXFSZ, previousHandler);
        return true;
    }
    const bool written = write();
    // The limit goes first, so no later write meets it with the old handler back.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    return written;
}
