#include "WriteFailures.h"

#include <QDir>
#include <QFile>

#include <sys/mount.h>
#include <unistd.h>

namespace WriteFailures {

FullDisk::FullDisk(const QString &folder, int kilobytes) : Folder(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    Mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

FullDisk::~FullDisk()
{
    if (Mounted)
        ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
}

bool writeWithoutAccess(const QString &folder, const std::function<bool()> &write)
{
    const QFileDevice::Permissions saved = QFile::permissions(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // root writes anywhere: the write runs as "nobody" then
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && ::seteuid(65534) != 0)
        return true; // cannot drop the right: report a write that went through, so the test fails
    const bool written = write();
    if (asRoot && ::seteuid(0) != 0)
        return true;
    QFile::setPermissions(folder, saved);
    return written;
}

} // namespace WriteFailures
