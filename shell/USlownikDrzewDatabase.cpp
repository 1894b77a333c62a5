// The catalogue file: where it lives, the first-run sample data, backups, saving and the caption.
#include "shell/USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/DMModule.h"
#include "core/Funkcjegeo.h"
#include "platform/Clock.h"
#include "platform/OutsideText.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "widgets/MediaCopy.h"
#include "widgets/UPytanie.h"
#include "widgets/WaitCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

// What tells one saved catalogue file from another: every save puts a new file in place.
QByteArray CatalogueFileStamp(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QByteArray();
    return QByteArray::number(quint64(status.st_dev)) + ':' + QByteArray::number(quint64(status.st_ino)) + ':'
           + QByteArray::number(qint64(status.st_size)) + ':' + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.'
           + QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

} // namespace

bool TFormSlownikDrzew::LoadOrSaveDatabase(bool load, bool append)
{
    TWaitCursor wait;
    const QString path = gDatabaseFolder + DatabaseFileName(*gCatalogue);
    if (load) {
        // only the folder's own program may take what looks left over: it is nobody's write
        if (HoldsDataFolder())
            RemoveWriteLeftovers();
        const bool demo = gExeBaseName == QLatin1String("ZbiorexQW") || gExeBaseName == QLatin1String("ZbiorexPK");
        if (!QFileInfo(path).isFile() && demo)
            CopyDemoData(QStringLiteral("demo"));
        // a save tells by this whether another program saved there while this one held no lock
        CatalogueReadUnderLock = HoldsDataFolder();
        CatalogueStampWhenRead = CatalogueFileStamp(path);
        if (!QFileInfo(path).isFile() && !demo)
            return true; // a new catalogue: the first save names and writes the file
        gCatalogue->SetFileName(path);
        const bool loaded = gCatalogue->Load(append);
        // whatever could not be read stays in the original, which must survive the next save
        if (!loaded || (DM && DM->LastLoadIncomplete()))
            PreserveOriginalBeforeSave = true;
        if (!loaded)
            return false;
        gCatalogue->RecountModuleObjects();
        return true;
    }

    gCatalogue->SetFileName(path);
    SaveError.clear();
    BackupError.clear();
    SaveDeclined = false;
    // never without the folder's lock, nor over another program's save unkept
    bool keptMeanwhile = false;
    if (!TakeDataFolderForSave() || !KeepCatalogueSavedMeanwhile(path, keptMeanwhile))
        return false;
    if (keptMeanwhile) {
        // the file there now is kept whole, and it is not the one read in part
        PreserveOriginalBeforeSave = false;
    } else if (PreserveOriginalBeforeSave && QFileInfo(path).isFile()) {
        // never write over a file that was not read in full before it has been kept, unless the
        // user, told why it cannot be kept, says so
        QString original;
        QString why;
        if (MakeBackupCopy(path, QStringLiteral(" oryginał"), &original, &why)) {
            PreserveOriginalBeforeSave = false;
            Prompt::information(QStringLiteral("Oryginalny plik danych zachowano jako [") + OutsideText(original) + u']');
        } else if (!MaySaveOverUnkeptOriginal(path, why)) {
            SaveDeclined = true;
            return false;
        }
        // the usual backup would be a second copy of the same file into the same folder
    } else if (gMakeBackupBeforeSave) {
        // a backup that cannot be made does not stop the save; it is told with the save's result
        MakeBackupCopy(path, QString(), nullptr, &BackupError);
    }
    if (gCatalogue->Save()) {
        PreserveOriginalBeforeSave = false;
        CatalogueStampWhenRead = CatalogueFileStamp(path);
        return true;
    }
    if (DM)
        SaveError = DM->LastSaveError();
    return false;
}

bool TFormSlownikDrzew::KeepCatalogueSavedMeanwhile(const QString &path, bool &kept)
{
    kept = false;
    const QByteArray now = CatalogueFileStamp(path);
    if (!CatalogueReadUnderLock && now != CatalogueStampWhenRead && QFileInfo(path).isFile()) {
        QString copy;
        QString why;
        if (!MakeBackupCopy(path, QStringLiteral(" inny program"), &copy, &why)) {
            SaveError = WriteFailureMessage(
                QStringLiteral("Plik danych [%1] zapisał w międzyczasie inny program, a jego kopii nie udało się zachować, "
                               "więc dane nie zostały zapisane: zapis zastąpiłby tamte dane. Wprowadzone zmiany nadal są w "
                               "tym programie.")
                    .arg(OutsideText(path)),
                why);
            return false;
        }
        kept = true;
        Prompt::information(QStringLiteral("Plik danych [%1] zapisał w międzyczasie inny program. Tamten plik zachowano jako "
                                           "[%2], a w jego miejsce zostaną zapisane dane z tego programu.")
                                .arg(OutsideText(path), OutsideText(copy)));
    }
    // the lock is held: from now on no other program saves there
    CatalogueReadUnderLock = true;
    CatalogueStampWhenRead = now;
    return true;
}

bool TFormSlownikDrzew::MaySaveOverUnkeptOriginal(const QString &path, const QString &why)
{
    Prompt::Request question;
    question.icon = Prompt::Icon::Warning;
    question.text = WriteFailureMessage(QStringLiteral("Nie udało się zachować kopii oryginalnego pliku danych [%1].").arg(OutsideText(path)), why)
                    + QStringLiteral("\n\nTen plik nie został wczytany w całości, a zapis go zastąpi: tego, czego nie wczytano, "
                                     "nie będzie można odzyskać.\n\nCzy mimo to zapisać dane?\n(Nie: plik pozostanie bez zmian, "
                                     "a wprowadzone dane nadal będą w programie i będzie można je zapisać później.)");
    question.buttons = Prompt::Yes | Prompt::No;
    question.defaultButton = Prompt::No;
    question.escapeButton = Prompt::No;
    return Prompt::current().show(question) == Prompt::Yes;
}

void TFormSlownikDrzew::RemoveWriteLeftovers()
{
    // a write cut short by a kill leaves its temporary file in the folder it wrote to
    QStringList folders{gDatabaseFolder, gBackupFolder, gMultimediaFolder, gDataSettingsFolder, gReportsFolder,
                        ThumbnailFolder, gDataRoot, gUserSettingsFolder, gTemplateFolder, UserTemplateFolder()};
    folders.removeAll(QString());
    folders.removeDuplicates();
    for (const QString &folder : folders) {
        QString leftover;
        if (!SafeFile::RemoveLeftovers(folder, &leftover))
            Prompt::warning(leftover);
    }
}

bool TFormSlownikDrzew::MakeBackupCopy(const QString &path, const QString &suffix, QString *copyPath, QString *error)
{
    if (!QFileInfo(path).isFile())
        return true;
    if (!MakeBackupFolder(error))
        return false;
    const QString name = QFileInfo(path).completeBaseName() + u' '
                         + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh-mm")) + suffix;
    QString target = gBackupFolder + name + QStringLiteral(".xml");
    // a second copy within the same minute keeps the first one
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = gBackupFolder + name + QStringLiteral(" (%1).xml").arg(n);
    if (copyPath)
        *copyPath = target;
    return SafeFile::Copy(path, target, error);
}

bool TFormSlownikDrzew::MakeBackupFolder(QString *error)
{
    if (QFileInfo(gBackupFolder).isDir() || ::mkdir(QFile::encodeName(gBackupFolder).constData(), 0777) == 0)
        return true;
    const int why = errno;
    if (error) {
        const QString reason = why == EEXIST ? QStringLiteral("W tym miejscu jest plik") : SafeFile::ReasonFor(why);
        *error = QStringLiteral("Nie można utworzyć folderu [%1]: %2").arg(OutsideText(gBackupFolder), reason);
    }
    return false;
}

void TFormSlownikDrzew::CopyDemoData(const QString &folderName)
{
    // every edition shares one program folder here, so each keeps its sample in its own sub-folder
    QDir demo(gProgramFolder + folderName);
    if (demo.exists(gExeBaseName))
        demo.cd(gExeBaseName);
    // the first copy that fails is told, and the rest would fail the same way
    const auto copyOrTell = [](const QFileInfo &file, const QString &folder) {
        QString why;
        if (SafeFile::Copy(file.filePath(), folder + file.fileName(), &why))
            return true;
        Prompt::error(CopyFailureText(file.filePath(), folder, why));
        return false;
    };
    for (const QFileInfo &file : demo.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (!copyOrTell(file, gDatabaseFolder))
            return;
    }
    for (const QFileInfo &file : demo.entryInfoList(QDir::Files, QDir::Name)) {
        if (!copyOrTell(file, gMultimediaFolder))
            return;
    }
}

bool TFormSlownikDrzew::SaveIfChanged(bool ask, bool force)
{
    if (!gCatalogue->IsModified() && !force) {
        UpdateCaption();
        return true;
    }
    if (ask) {
        // Enter saves and Escape cancels: no key of this question drops the work
        const TFormPytanie::Choice answer = FormPytanie
                                                ? FormPytanie->AskWithCancel(QStringLiteral("Dane zostały zmienione! Czy zapisać dane?"))
                                                : TFormPytanie::Choice::No;
        if (answer != TFormPytanie::Choice::Yes) {
            UpdateCaption();
            return answer == TFormPytanie::Choice::No;
        }
    }
    if (!LoadOrSaveDatabase(false, false)) {
        // the user chose not to save over an original that could not be kept: nothing more to tell
        if (SaveDeclined)
            return false;
        QString text = WriteFailureMessage(
            QStringLiteral("Wystąpił problem z zapisaniem danych do pliku [") + OutsideText(gCatalogue->GetFileName()) + u']',
            SaveError);
        if (!BackupError.isEmpty())
            text += QStringLiteral("\n\n")
                    + WriteFailureMessage(QStringLiteral("Nie udało się też utworzyć kopii zapasowej poprzedniego pliku danych."),
                                          BackupError);
        Prompt::error(text);
        return false;
    }
    UpdateCaption();
    if (!BackupError.isEmpty())
        Prompt::warning(WriteFailureMessage(
            QStringLiteral("Dane zostały zapisane, ale nie udało się utworzyć kopii zapasowej poprzedniego pliku danych."), BackupError));
    return true;
}

void TFormSlownikDrzew::UpdateCaption()
{
    QString caption = gEditionTitle + QStringLiteral(" [") + gDatabaseFolder + QStringLiteral("baza.xml] ");
    if (gCatalogue->IsModified())
        caption += u'*';
    setWindowTitle(caption);
}
