#pragma once
// "Pobieranie dokumentów": fetches the files that the documents of the listed objects link to on
// the web, stores each in the multimedia folder under a new unique name and points the document at
// the stored copy. One GET at a time on the window's thread, its body written to the file as it
// arrives; "Zatrzymaj" ends the transfer at once and keeps nothing of it.
//
// The main window shows it modally; each relinked document has by then marked the catalogue
// changed and run OnCatalogueChanged (the caption).

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class TFormDokumentyDownload;
}

class TFormDokumentyDownload : public QDialog
{
    Q_OBJECT
public:
    explicit TFormDokumentyDownload(QWidget *parent = nullptr);
    ~TFormDokumentyDownload() override;

    // True while a run is in progress.
    bool Downloading = false;
    // A transfer that brings fewer than MinBytesPerTimeout in any TransferTimeoutMs has stalled.
    int TransferTimeoutMs = 30000;
    qint64 MinBytesPerTimeout = 1024;
    // A file larger than this is not fetched.
    qint64 MaxFileBytes = qint64(512) * 1024 * 1024;
    // Installed by the main window: the catalogue was changed (its caption follows).
    std::function<void()> OnCatalogueChanged;

    void FormActivate();
    void BitBtnStartClick();
    void BitBtnZatrzymajClick();
    void BitBtn2Click();

    // The extension of a link as Windows reads a file name ("/" taken as "\"): "" when none.
    static QString LinkExtension(const QString &link);
    // One of the kinds of file the run fetches, ignoring case.
    static bool IsDownloadableExtension(const QString &extension);

    static const QString kBusyText;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // The end of a run, however it ended.
    void FinishRun();
    // Fetches the link into the file; false, after its message (none for "Zatrzymaj"), when the
    // run is to end.
    bool Fetch(const QString &link, const QString &fileName);

    // Ends the transfer in progress; set only while one runs.
    std::function<void()> AbortTransfer;
    void ChooseFolder();

    std::unique_ptr<Ui::TFormDokumentyDownload> ui;
};

// Created at start-up; not owned here.
extern TFormDokumentyDownload *FormDokumentyDownload;
