#include "platform/PathCase.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

// The one entry of the folder named like part apart from letter case; "" when none or several.
QString OnlyEntryIgnoringCase(const QString &folder, const QString &part)
{
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QString found;
    for (const QString &entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) != 0)
            continue;
        if (!found.isEmpty())
            return QString();
        found = entry;
    }
    return found;
}

} // namespace

QString Paths::findIgnoringCase(const QString &path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QString();
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QString folder = current.isEmpty() ? QStringLiteral(".") : current;
        const QString prefix = current.isEmpty() || current.endsWith(QLatin1Char('/')) ? current : current + QLatin1Char('/');
        QString next = prefix + part;
        if (!QFileInfo::exists(next)) {
            if (part == QLatin1String(".") || part == QLatin1String(".."))
                return QString();
            const QString entry = OnlyEntryIgnoringCase(folder, part);
            if (entry.isEmpty())
                return QString();
            next = prefix + entry;
        }
        current = next;
    }
    return current;
}
