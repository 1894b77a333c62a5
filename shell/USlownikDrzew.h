#pragma once
// The main window: start-up, the edition, folders and settings, loading and saving the
// catalogue, and the close of the program.

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/Zmienneglobalne.h"

class KWBaza;
class QAction;
class QMenu;
class QTimer;

namespace Ui {
class TFormSlownikDrzew;
}

// The file name of the catalogue inside gDatabaseFolder, whatever catalogue it is.
QString DatabaseFileName(const KWBaza &catalogue);

// The standard info-background colour of the settings' colour scheme.
constexpr TColor clInfoBk = TColor(0xFF000018);

class TFormSlownikDrzew : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormSlownikDrzew(QWidget *parent = nullptr);
    ~TFormSlownikDrzew() override;

    QString AppDataFolder;
    QString DocumentsFolder;
    // Data roots used recently: sorted, each once (compared exactly: Linux folders are
    // case-sensitive).
    QStringList RecentDataRoots;
    bool FirstActivation = true;
    bool StartupFailed = false;
    // Set only while the data-folder change closes the window.
    bool RestartAfterClose = false;
    // Set by a close that goes ahead after a data-folder change: the program starts again once
    // its event loop has ended and every file is written (see RelaunchIfRequested).
    bool RelaunchRequested = false;
    QString ModuleCode;
    // The thumbnail cache's folder under the data root.
    QString ThumbnailFolder;
    TColor ListColor = clInfoBk;
    int CurrentObjectId = -1;
    bool SuppressDetails = false;
    bool SkipNextFill = false;
    bool SuppressSums = false;

    // The data-location choice of the data-folder command: the root picked, or "" when none.
    // The settings dialog's data page takes this over; tests install their own.
    std::function<QString(const QString &current)> ChooseDataRoot;

    // Constructor steps.
    void SelectEdition();
    void SetDataRoot(const QString &root);
    // Into RecentDataRoots at its sorted place, unless it is there already.
    void AddRecentDataRoot(const QString &root);

    // "config.ini".
    void ReadSettings();
    void WriteSettings();

    // The catalogue file.
    bool LoadOrSaveDatabase(bool load, bool append);
    void CopyDemoData(const QString &folderName);
    bool SaveIfChanged(bool ask, bool force);
    void UpdateCaption();

    // Module switch and list (the parts the start-up needs).
    bool SelectModule(const QString &code, bool fromStart);
    void ShowModule(const QString &code);
    const QString &GetModuleCode() const { return ModuleCode; }
    void ApplyListFont();
    void ApplyListLook();
    void SaveColumnLayout(const QString &moduleCode, const QString &setName);
    QString CurrentColumnSetName() const;
    void RebuildTree();

    // The object list: row i is the i-th visible object. ID -1 selects the first row.
    void FillList(int idToSelect, bool withLock);
    void RefreshList(int idToSelect) { FillList(idToSelect, true); }
    // The ID of the object of the current row, -1 when none.
    int FocusedObjectId() const;
    // The IDs of the selected rows, in row order.
    QList<int> SelectedObjectIds() const;
    // The sums bar under the list.
    void LabelSumatorClick();
    // The list's current row changed: the details panel follows it.
    void ListViewOsobySelectItem();

    void ChangeDataFolder(const QString &newRoot);

    // Handlers.
    void FormActivate();
    void Timer1Timer();
    void ZamknijMClick();
    void Oprogramie1Click();
    void Zmiefolder1Click();
    void ZmienFolderMenu(QAction *item);
    void Drzewa1Click();
    void Zapisz1Click();
    void Sprawdczyjestnowawersjaprogramu1Click();
    void OtworzPlikXML() {}
    void Nowykatalogdanych1Click() {}

    // Run by the program entry after the event loop: starts the program again when a close
    // after a data-folder change asked for it.
    void RelaunchIfRequested();

    QTimer *Timer1 = nullptr;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The close sequence; false keeps the window open.
    bool FormClose();
    // Copies the file into gBackupFolder as name + " " + minute + suffix, never over an older
    // copy; false when the file exists and could not be copied.
    bool MakeBackupCopy(const QString &path, const QString &suffix);

    std::unique_ptr<Ui::TFormSlownikDrzew> ui;
    // A load that failed or dropped anything leaves the original file to be kept before the
    // first save.
    bool PreserveOriginalBeforeSave = false;
    bool ActivationQueued = false;
};

extern TFormSlownikDrzew *FormSlownikDrzew;
