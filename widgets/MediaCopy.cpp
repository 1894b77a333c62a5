/*
 * Runs StoreMediaFile and, when it fails, shows an error built from the source, the multimedia
 * folder and the reason returned.
 */
#include "widgets/MediaCopy.h"

#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "platform/OutsideText.h"
#include "platform/Prompt.h"

QString CopyFailureText(const QString &source, const QString &folder, const QString &reason)
{
    return QStringLiteral("Nie można skopiować pliku: ") + OutsideText(source) + QStringLiteral(" do folderu: ") + OutsideText(folder)
           + QStringLiteral("\n\n") + reason;
}

bool StoreMediaFileOrTell(QString &stored, const QString &source)
{
    // Receives the result first, so nothing a failed call writes here reaches stored.
    QString copied;
    QString error;
    if (StoreMediaFile(copied, source, true, false, &error)) {
        stored = copied;
        return true;
    }
    Prompt::error(CopyFailureText(source, gMultimediaFolder, error));
    return false;
}
