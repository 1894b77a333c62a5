/*
 * Mends catalogue entries whose media file is gone by looking for a file of the same name in a
 * list of folders. Each showing fills the missing list from gCatalogue; Button4 walks the same
 * objects again, takes the first folder match for an entry, stores it and refills the list if
 * something was found. The folder list has no copy outside its list widget: LoadFolderList fills
 * it and done() writes it back to FolderListPath, so LoadFolderList has to run before closing can
 * save anything. Relinked is raised here but not lowered, which is left to the caller.
 */
#include "editors/UListaFolderowNaZdjecia.h"

#include "ui_UListaFolderowNaZdjecia.h"

#include "core/Bazaunit.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"
#include "platform/TextCodec.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/MediaCopy.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

TFormListaFolderowNaZdjecia *FormListaFolderowNaZdjecia = nullptr;

TFormListaFolderowNaZdjecia::TFormListaFolderowNaZdjecia(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormListaFolderowNaZdjecia>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Push buttons in a QDialog are auto-default, so without this Enter in one of the lists could
    // press one of them.
    for (QPushButton *button : {ui->Button1, ui->Button2, ui->Button3, ui->Button4})
        button->setAutoDefault(false);
    // the missing files are mostly pictures: the folder dialog starts where pictures are chosen
    ChooseFolder = [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, ui->Button2->text(),
                                                                 FileDialogFolders::startFolder(TFileKind::Picture));
        FileDialogFolders::remember(TFileKind::Picture, folder);
        return folder;
    };
    connect(ui->Button4, &QPushButton::clicked, this, &TFormListaFolderowNaZdjecia::Button4Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TFormListaFolderowNaZdjecia::Button2Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TFormListaFolderowNaZdjecia::Button3Click);
    connect(ui->Button1, &QPushButton::clicked, this, &QDialog::reject);
}

TFormListaFolderowNaZdjecia::~TFormListaFolderowNaZdjecia() = default;

void TFormListaFolderowNaZdjecia::LoadFolderList(const QString &path)
{
    // Kept before the file is opened: with no file yet the list starts empty and SaveFolderList
    // still knows where to write.
    FolderListPath = path;
    ui->ListBoxPliki->clear();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QString text = TextCodec::decode(file.readAll());
    // Both Unix and Windows line ends are taken, and the empty piece after the last newline adds
    // no row: "/a\r\n/b\n" gives "/a" and "/b".
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty())
            ui->ListBoxPliki->addItem(line);
    }
}

QStringList TFormListaFolderowNaZdjecia::Folders() const
{
    QStringList folders;
    for (int i = 0; i < ui->ListBoxPliki->count(); ++i)
        folders.append(ui->ListBoxPliki->item(i)->text());
    return folders;
}

bool TFormListaFolderowNaZdjecia::SaveFolderList()
{
    // With no list loaded there is nothing to write, which counts as success, so closing shows no
    // error.
    if (FolderListPath.isEmpty())
        return true;
    QByteArray bytes;
    for (const QString &folder : Folders())
        bytes += folder.toUtf8() + '\n';
    QString error;
    if (!SafeFile::WriteAll(FolderListPath, bytes, &error)) {
        Prompt::error(error);
        return false;
    }
    return true;
}

bool TFormListaFolderowNaZdjecia::IsLinkAvailable(const QString &path)
{
    // For a web address only the start of the text is compared and no connection is made, so a
    // dead link still counts as available. An empty path does not.
    return path.startsWith(QLatin1String("http")) || path.startsWith(QLatin1String("ftp"))
        || path.startsWith(QLatin1String("www")) || (!path.isEmpty() && QFileInfo::exists(path));
}

QString TFormListaFolderowNaZdjecia::FindInFolders(const QString &path) const
{
    if (IsLinkAvailable(path))
        return path;
    // a catalogue made on Windows stores "C:\Foto\a.jpg": the name is what follows either slash
    const QString name = FileNamePart(path);
    if (name.isEmpty())
        return path;
    // The order of the list is the priority. Subfolders are not searched, and only the name is
    // compared: "C:\Foto\a.jpg" with the folder "/foto" tries "/foto/a.jpg".
    for (const QString &folder : Folders()) {
        const QString candidate = folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return path;
}

QStringList TFormListaFolderowNaZdjecia::MissingFiles() const
{
    QStringList missing;
    if (!gCatalogue)
        return missing;
    for (const auto &object : gCatalogue->Objects->Items) {
        for (const std::vector<TPlikM> *files : {&object->Pictures, &object->Documents}) {
            for (const TPlikM &file : *files) {
                // The list gets the resolved path, not the stored one. A file missing from two
                // entries appears twice, in step with RelinkFoundFiles, which counts entries.
                const QString usable = ResolveMediaPath(file.Path, true);
                if (!IsLinkAvailable(usable))
                    missing.append(usable);
            }
        }
    }
    return missing;
}

void TFormListaFolderowNaZdjecia::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFormListaFolderowNaZdjecia::FormActivate()
{
    FillMissingList();
}

void TFormListaFolderowNaZdjecia::FillMissingList()
{
    ui->ListBox1->clear();
    ui->ListBox1->addItems(MissingFiles());
}

void TFormListaFolderowNaZdjecia::Button4Click()
{
    if (ui->ListBox1->count() == 0) {
        Prompt::information(
            QStringLiteral("Lista brakująch zdjęć i dokumentów jest pusta. Nie ma czego aktualizować!"));
        return;
    }
    if (ui->ListBoxPliki->count() == 0) {
        Prompt::information(QStringLiteral("Lista przeszukiwanych folderów jest pusta. Dodaj foldery do przeszukiwania!"));
        return;
    }
    const int found = RelinkFoundFiles();
    // With nothing found no entry has changed, so the missing list still holds.
    if (found > 0)
        FillMissingList();
    Prompt::information(QStringLiteral("Odszukano [") + QString::number(found) + QStringLiteral("] plików."));
}

// Works on the catalogue entries and not on the rows of ListBox1, which hold only resolved text
// and do not lead back to the entry to change.
int TFormListaFolderowNaZdjecia::RelinkFoundFiles()
{
    int found = 0;
    if (!gCatalogue)
        return found;
    for (const auto &object : gCatalogue->Objects->Items) {
        for (std::vector<TPlikM> *files : {&object->Pictures, &object->Documents}) {
            for (TPlikM &file : *files) {
                const QString usable = ResolveMediaPath(file.Path, true);
                if (IsLinkAvailable(usable))
                    continue;
                // FindInFolders hands its argument back when no folder has the file. As usable has
                // just failed IsLinkAvailable, an equal result can only mean not found.
                const QString where = FindInFolders(usable);
                // an entry nobody found keeps its stored path: a "#name" stays portable
                if (where == usable)
                    continue;
                // a copy that fails is told and ends the search: the entry keeps its path, and
                // the next copies would fail the same way
                if (!StoreMediaFileOrTell(file.Path, where))
                    return found;
                // Set as soon as one entry is stored, so it holds even when a later copy fails and
                // the search returns early.
                Relinked = true;
                ++found;
            }
        }
    }
    return found;
}

void TFormListaFolderowNaZdjecia::Button2Click()
{
    const QString folder = ChooseFolder ? ChooseFolder() : QString();
    if (folder.isEmpty())
        return;
    const QList<QListWidgetItem *> selected = ui->ListBoxPliki->selectedItems();
    // The new folder goes above the selected row, or to the top when none is selected, and is
    // therefore searched before the rows below it.
    ui->ListBoxPliki->insertItem(selected.isEmpty() ? 0 : ui->ListBoxPliki->row(selected.first()), folder);
}

void TFormListaFolderowNaZdjecia::Button3Click()
{
    const QList<QListWidgetItem *> selected = ui->ListBoxPliki->selectedItems();
    if (!selected.isEmpty())
        delete ui->ListBoxPliki->takeItem(ui->ListBoxPliki->row(selected.first()));
}

void TFormListaFolderowNaZdjecia::done(int result)
{
    // Button1, Escape and the close box all arrive here through reject(). A failed write is told
    // by SaveFolderList and the dialog closes all the same.
    SaveFolderList();
    QDialog::done(result);
}
