/*
 * Walks through the visible objects of the catalogue, downloads the web files their documents link
 * to and replaces each link with the path of the stored copy. The whole run is one nested loop in
 * BitBtnStartClick on the window's thread, with Fetch handling a single file. Downloading is both
 * the busy mark and the loops' condition, so clearing it stops the run at the next test.
 * AbortTransfer lets the stop button break off the transfer under way. However a started run ends,
 * it goes through FinishRun, which sets the buttons back.
 */
#include "editors/UDokumentyDownload.h"

#include "ui_UDokumentyDownload.h"

#include "core/Bazaunit.h"
#include "core/MediaFiles.h"
#include "core/Zmienneglobalne.h"
#include "platform/Http.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <climits>

#include <vector>

TFormDokumentyDownload *FormDokumentyDownload = nullptr;

const QString TFormDokumentyDownload::kBusyText = QStringLiteral("Trwa pobieranie danych. Wciśnij przycisk Zatrzymaj.");

TFormDokumentyDownload::TFormDokumentyDownload(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormDokumentyDownload>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->HTMLStaticText1->setText(
        QStringLiteral("Moduł umożliwia pobranie plików, do których linki znajdują się na liście dokumentów.<BR>"
                       "<BR>Pliki zostaną pobrane do wybranego poniżej folderu."
                       "<BR><BR>Obsługiwane typy plików: doc, pdf, rtf, txt, jpg, jpeg, gif, bmp, png.<BR><BR>"
                       "<B>UWAGA! Funkcja dotyczy tylko obiektów, które spełniają ustawione warunki filtru.</B>"));
    // Enter starts the run; with autoDefault off, the other two buttons do not take over as
    // default when they get the focus.
    ui->BitBtnStart->setDefault(true);
    ui->BitBtnZatrzymaj->setAutoDefault(false);
    ui->BitBtn2->setAutoDefault(false);
    connect(ui->BitBtnStart, &QPushButton::clicked, this, &TFormDokumentyDownload::BitBtnStartClick);
    connect(ui->BitBtnZatrzymaj, &QPushButton::clicked, this, &TFormDokumentyDownload::BitBtnZatrzymajClick);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &TFormDokumentyDownload::BitBtn2Click);
    connect(ui->ButtonFolder, &QToolButton::clicked, this, &TFormDokumentyDownload::ChooseFolder);
}

TFormDokumentyDownload::~TFormDokumentyDownload() = default;

void TFormDokumentyDownload::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFormDokumentyDownload::FormActivate()
{
    // Only an empty box gets the multimedia folder, so a folder picked earlier is still there at
    // the next showing.
    if (ui->AdvDirectoryEditFolder->text().isEmpty())
        ui->AdvDirectoryEditFolder->setText(gMultimediaFolder);
    Downloading = false;
}

void TFormDokumentyDownload::ChooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Wskaż folder na pobrane pliki"),
                                                             ui->AdvDirectoryEditFolder->text());
    if (!folder.isEmpty())
        ui->AdvDirectoryEditFolder->setText(folder);
}

QString TFormDokumentyDownload::LinkExtension(const QString &link)
{
    QString path = link;
    // With one kind of separator left, the scan below needs a single test for both slashes.
    path.replace(u'/', u'\\');
    // Scans from the end, so the last dot counts, and a separator met first means no extension:
    // "a/skan.v2.pdf" gives ".pdf" and "a.b/skan" gives "". The result therefore holds no slash
    // and can be appended to a file name.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == u'.')
            return path.mid(i);
        if (c == u'\\' || c == u':')
            break;
    }
    return QString();
}

bool TFormDokumentyDownload::IsDownloadableExtension(const QString &extension)
{
    static const QStringList kinds = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".png"),
                                      QStringLiteral(".bmp"), QStringLiteral(".gif"),  QStringLiteral(".doc"),
                                      QStringLiteral(".pdf"), QStringLiteral(".rtf"),  QStringLiteral(".txt")};
    // The whole extension has to match, dot included, so ".pdf?id=1" is refused.
    return kinds.contains(extension, Qt::CaseInsensitive);
}

void TFormDokumentyDownload::BitBtnStartClick()
{
    if (Downloading || !gCatalogue)
        return;
    const QString folder = ui->AdvDirectoryEditFolder->text();
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        Prompt::error(QStringLiteral("Nie można utworzyć folderu [") + folder + u']');
        return;
    }
    Downloading = true;
    ui->BitBtnZatrzymaj->setEnabled(true);
    ui->BitBtnStart->setEnabled(false);
    for (QProgressBar *bar : {ui->AdvProgressMonety, ui->AdvProgressDokumenty, ui->AdvProgressPobieraniePliku})
        bar->setValue(0);

    // the listed objects as the run starts: nothing else can change the list while it runs
    std::vector<TObiektSK *> listed;
    for (const auto &object : gCatalogue->Objects->Items) {
        if (object->IsVisible(true))
            listed.push_back(object.get());
    }
    const int n = int(listed.size());
    // At least 1, because a QProgressBar with a range of 0 to 0 shows a busy animation instead of
    // an empty bar.
    ui->AdvProgressMonety->setMaximum(std::max(n, 1));

    for (int k = 0; k < n && Downloading; ++k) {
        TObiektSK *object = listed[size_t(k)];
        const int documentCount = int(object->Documents.size());
        ui->AdvProgressDokumenty->setValue(0);
        ui->AdvProgressPobieraniePliku->setValue(0);
        ui->AdvProgressDokumenty->setMaximum(std::max(documentCount, 1));
        ui->LabelDok->clear();
        ui->LabelMon->setText(object->GetValueText(FixedAttr::Nazwa, nullptr, 0));
        // Painted at once, as the loop does not return to the event loop between objects.
        ui->LabelMon->repaint();
        ui->AdvProgressMonety->setValue(k + 1);
        ui->Label1->setText(QString::number(k + 1) + QStringLiteral(" z ") + QString::number(n));
        ui->Label2->clear();

        for (int i = 0; i < documentCount && Downloading; ++i) {
            ui->AdvProgressDokumenty->setValue(i + 1);
            // Fetch may have left the maximum at 0 for a file of unknown size.
            ui->AdvProgressPobieraniePliku->setMaximum(100);
            ui->AdvProgressPobieraniePliku->setValue(0);
            ui->Label2->setText(QString::number(i + 1) + QStringLiteral(" z ") + QString::number(documentCount));
            // the document is read afresh: the vector may not move, but its paths do change
            const QString link = object->Documents[size_t(i)].Path;
            if (IsMediaFolderPath(link))
                continue;
            ui->LabelDok->setText(link);
            const QString extension = LinkExtension(link);
            // The prefix test minds letter case, and "https" passes it too. Other links are passed
            // over without a message and stay as they are.
            if (!IsDownloadableExtension(extension) || !link.startsWith(QLatin1String("http")))
                continue;
            // A fresh name for each file keeps two links that end in the same name from
            // overwriting each other.
            const QString fileName = NewGuidString() + extension;
            repaint();
            // Lets a waiting click on the stop button run before the next transfer begins.
            QCoreApplication::processEvents();
            // "Zatrzymaj" pressed just now: this document is not started
            if (!Downloading)
                break;
            // A failed or stopped transfer ends the whole run, not just this document; the
            // documents relinked so far keep their new paths.
            if (!Fetch(link, gMultimediaFolder + fileName)) {
                FinishRun();
                return;
            }
            ui->AdvProgressPobieraniePliku->setValue(ui->AdvProgressPobieraniePliku->maximum());
            QString stored;
            StoreMediaFile(stored, fileName, false, true);
            // The link is replaced only after Fetch has put the complete file in place, so a
            // broken transfer leaves it as it was.
            object->Documents[size_t(i)].Path = stored;
            // Marked before the callback, so whoever is told already finds the catalogue changed.
            gCatalogue->Objects->SetModified(true);
            if (OnCatalogueChanged)
                OnCatalogueChanged();
        }
    }
    FinishRun();
}

bool TFormDokumentyDownload::Fetch(const QString &link, const QString &fileName)
{
    const QString failed = QStringLiteral("Wystąpił błąd podczas pobierania pliku: ") + link + QStringLiteral("\n\n");
    const QString notWritten = QStringLiteral("Nie udało się zapisać pobranego pliku: ") + link + QStringLiteral("\n\n");
    // the body goes to the file as it comes; only a whole, successful one is put in place
    SafeFile file(fileName);
    if (!file.Open()) {
        Prompt::error(notWritten + file.ErrorString());
        return false;
    }
    Http::Options options;
    options.TransferTimeoutMs = TransferTimeoutMs;
    options.MinBytesPerTimeout = MinBytesPerTimeout;
    options.MaxBodyBytes = MaxFileBytes;
    options.Progress = [this](qint64 received, qint64 total) {
        // Without a known total the range becomes 0 to 0, Qt's busy animation. Otherwise the total
        // is the maximum, cut to what an int holds: 50 of 200 bytes shows as a quarter.
        ui->AdvProgressPobieraniePliku->setMaximum(total > 0 ? int(std::min<qint64>(total, INT_MAX)) : 0);
        ui->AdvProgressPobieraniePliku->setValue(total > 0 ? int(std::min(received, total)) : 0);
    };
    // Keeps the function that ends this transfer, for BitBtnZatrzymajClick to call while GetInto
    // is still running.
    options.Started = [this](const std::function<void()> &abort) { AbortTransfer = abort; };
    const Http::Result got = Http::GetInto(link, [&file](const QByteArray &bytes) { return file.Write(bytes); }, options);
    // The transfer is over, so a later click must not find its abort function.
    AbortTransfer = nullptr;
    // Commit is tried only after a successful transfer; in every other case the file is cancelled
    // below.
    if (got.Ok && file.Commit())
        return true;
    file.Cancel();
    switch (got.Failed) {
    case Http::Failure::None:  // the commit failed
    case Http::Failure::Write:
        Prompt::error(notWritten + file.ErrorString());
        break;
    // The user ended it, so there is nothing to report.
    case Http::Failure::Cancelled:
        break;
    case Http::Failure::Stalled:
    case Http::Failure::TooLarge:
        Prompt::error(failed + got.Error);
        break;
    case Http::Failure::Network:
        Prompt::error(failed + QStringLiteral("Popraw adres URL i rozpocznij pobieranie ponownie."));
        break;
    }
    return false;
}

void TFormDokumentyDownload::FinishRun()
{
    ui->LabelMon->clear();
    ui->LabelDok->clear();
    // May be false already, when the stop button ended the run.
    Downloading = false;
    ui->BitBtnZatrzymaj->setEnabled(false);
    ui->BitBtnStart->setEnabled(true);
}

void TFormDokumentyDownload::BitBtnZatrzymajClick()
{
    // Cleared first, so the loops end as soon as the aborted transfer returns. The start button
    // stays disabled until FinishRun, because the run is still on the call stack here.
    Downloading = false;
    // the file coming in is not waited for
    if (AbortTransfer)
        AbortTransfer();
}

void TFormDokumentyDownload::BitBtn2Click()
{
    if (Downloading) {
        Prompt::information(kBusyText);
        return;
    }
    accept();
}

void TFormDokumentyDownload::reject()
{
    // Escape and the close box (QDialog's close runs reject): the same rule as "Zamknij"
    if (Downloading) {
        Prompt::information(kBusyText);
        return;
    }
    QDialog::reject();
}

