/*
 * Turns a folder tree into one string that can be compared before and after an action, and sets an
 * entry's times for such tests. Both functions look at a link itself, never following it.
 */
#include "support/FolderState.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>

QString DescribeFolder(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status = {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        // A folder's own mode and time are left out, so a change to them alone does not show.
        if (S_ISDIR(status.st_mode)) {
            entries.append(path + u'/');
            continue;
        }
        if (S_ISLNK(status.st_mode)) {
            entries.append(path + QStringLiteral(" -> ") + QFileInfo(path).symLinkTarget());
            continue;
        }
        // The mode is octal with its type bits: a plain file of mode 0644 reads 100644.
        QString entry = QStringLiteral("%1 %2 %3.%4").arg(path).arg(status.st_mode, 0, 8).arg(status.st_mtim.tv_sec).arg(status.st_mtim.tv_nsec);
        QFile file(path);
        // The type is checked first, as opening a FIFO would wait for a writer.
        if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
            entry += u' ' + QString::fromLatin1(file.readAll().toHex());
        entries.append(entry);
    }
    // The iterator promises no order.
    entries.sort();
    return entries.join(u'\n');
}

bool SetEntryTime(const QString &path, const QDateTime &time)
{
    // Whole seconds only; milliseconds are dropped.
    const timespec at{time.toSecsSinceEpoch(), 0};
    const timespec times[2] = {at, at};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
