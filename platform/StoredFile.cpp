/*
 * Accepts a path only when it leads to a regular file and its file system is not on a list of
 * kernel ones. Both questions are asked by path, without opening the file, so a pipe cannot block
 * the check.
 */
#include "platform/StoredFile.h"

#include <QFile>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace {

// File systems whose files the kernel makes up as they are read.
bool IsKernelFileSystem(const QByteArray &path)
{
    struct statfs fs {};
    // A file system that cannot be queried counts as the kernel's, so IsStoredFile() refuses the
    // file.
    if (::statfs(path.constData(), &fs) != 0)
        return true;
    // Some of these numbers use the top bit of 32, and f_type may be signed; the cast lets them
    // match.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BPF_FS_MAGIC:
    case BINFMTFS_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsStoredFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    return !IsKernelFileSystem(name);
}
