#pragma once
// The import dialog: CSV files with a column-to-attribute mapping, and the data of the sibling
// programs (coin, home-library and household-organiser files).

#include <QDialog>
#include <QString>

#include <memory>

#include "import/CsvImport.h"
#include "import/ImportModules.h"

class QTreeWidgetItem;
class TFileNameEdit;

namespace Ui {
class TFormImportCSV;
}

class TFormImportCSV : public QDialog
{
    Q_OBJECT
public:
    explicit TFormImportCSV(QWidget *parent = nullptr);
    ~TFormImportCSV() override;

    // 1 CSV, 2 coin file, 3 home-library file, 4 household-organiser exports: the tab shown and
    // the help page.
    int Mode = 1;
    // Only the tab of Mode is offered, without the title strip.
    bool SingleTab = false;
    // The module chosen for the CSV import.
    QString ModuleCode;
    // Objects added by the imports of this showing.
    int InsertedTotal = 0;
    // An import of this showing added a module, even one that brought no objects: the catalogue
    // has changed all the same.
    bool ModulesAdded = false;

    // Before every showing: the mode, the single-tab flag; the column list, the attribute box and
    // the module box filled anew, the first module chosen. The int and the text are not used.
    void Prepare(int mode, int, const QString &, bool singleTab);

    // Handlers.
    void FormActivate();
    void PageControl1Change(int index);
    void BitBtn1Click();
    void SpeedButton1Click();
    // "Wczytaj": the header line into the column list.
    void Button2Click();
    void ComboBoxTypyObiektowChange();
    void AdvComboBoxPoleChange();
    // A row's check box changed, by the mouse or the keyboard.
    void ListViewPolaChecked(QTreeWidgetItem *item);
    // "Połącz według nazw".
    void Button1Click();

    // The imports of the four tabs; each reports to the user and adds its count to InsertedTotal.
    void ImportCsvFile();
    void ImportNumivoFile();
    void ImportLibrantaFile();
    void ImportSkrzynelModules();
    // True when the file is there; else the user is told which kind's export is missing.
    static bool CheckExportFile(const QString &path, const QString &displayName);
    // The folder the household organiser's exports are read from (ends with "/").
    static QString ExportFolder();
    // One record of the CSV file as a new object (the dialog's current mapping).
    void InsertCsvRecord(const QStringList &fields);

    // The prefill of a sibling program's file box from that program's INI file: key "Baza" of
    // section "Dane"; a missing or unreadable file leaves the box empty.
    static void FillPathFromIni(const QString &iniPath, TFileNameEdit *box);

    // What "Importuj" on the CSV tab would import now.
    CsvImport::TRequest CsvRequest() const;

    // The help page of a mode ("help_import_csv.pdf", ...).
    static QString HelpPage(int mode);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidgetItem *SelectedRow() const;
    // Sets a row's mapping without running the check-box handler.
    void SetRow(QTreeWidgetItem *row, bool checked, const QString &text, const QString &attrId);
    void ClearMapping();
    void SetImportRunning(bool running);
    // The coin or home-library file of the box into the module of the code, built when missing.
    void ImportSiblingFile(const QString &path, const QString &moduleCode, bool coinFile, int quantityMode);
    // One kind of the household organiser's exports into a module built for it.
    void ImportSkrzynelKind(const ImportModules::TOrganiserKind &kind);

    std::unique_ptr<Ui::TFormImportCSV> ui;
    // Set while the dialog itself fills its lists and rows, so that their change handlers stay out.
    bool Updating = false;
    // The two sibling file boxes are prefilled once per showing.
    bool PrefillPending = true;
};

extern TFormImportCSV *FormImportCSV;
