#pragma once
// "Raport lista" / "Raport szczegóły": the dialog in which a report of catalogue objects is set up
// and run. In list mode it writes the list as a PDF file or exports it as CSV; in detail mode it
// previews and prints the detail report or writes it as a PDF file. It selects the objects,
// groups them into rows and fills the request; the builder lays the report out. The same form
// holds the detail-report options kept in "config.ini" and serves the quick preview of one
// object with an attribute set.
//
// Callers empty SelectedIds and fill it, call Prepare, then SetSelectedOnly, and show the dialog
// modally; nothing is read back.

#include "reports/RaportStatystyka.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IniFile;
class KWModulItem;
class TObiektSK;
class TStatisticsRows;
namespace Ui {
class TFormRaportListaObiektow;
}

// The detail-report options as one record, one value per control, named after the control.
struct TDetailReportOptions {
    bool CheckBoxUzyjZZestawu = true;
    bool CheckBoxPokazAtrDwieKolumny = false;
    bool CheckBoxGenerujPodtytul = true;
    bool CheckBoxDrukujZdjecia = true;
    int AdvComboBoxZdjecieGlowneForma = 1; // item index
    bool CheckBoxZdjecieGlowneMultiple = true;
    int AdvEditImageMaxH = 350;
    bool CheckBoxDrukujDokumenty = true;
    bool CheckBoxDolaczNumer = false;
    bool CheckBoxNowaStrona = true;
    bool CheckBoxPokazKrawedzie = false;
};

// The detail options as the request carries them.
void ApplyDetailOptions(const TDetailReportOptions &options, RaportStatystyka &request);

// Which objects a report takes.
enum class TReportScope { All, Selected, Filtered };

// The objects of the module (every module for "ALL") that pass the scope, in store order.
std::vector<TObiektSK *> ObjectsInScope(const QString &moduleCode, TReportScope scope, const TSelectedIds &selected);

// The CSV file of a list: a quoted header field per column, then "Dokument #n - nazwa/plik" and
// "Zdjęcie #n - nazwa/plik" pairs; a line per object; CR LF after every line.
struct TCsvColumn {
    QString Caption;
    int AttributeId = 0; // -1: the running number
};
struct TCsvOptions {
    QChar Separator = QLatin1Char(';');
    bool Documents = false;
    bool Pictures = false;
    bool Utf8 = true; // else Windows-1250, without a byte-order mark
};
// The file's bytes; replaced tells whether a character was missing from Windows-1250.
QByteArray BuildCsv(const std::vector<TCsvColumn> &columns, const std::vector<TObiektSK *> &objects,
                    const TCsvOptions &options, bool *replaced = nullptr);

class TFormRaportListaObiektow : public QDialog {
    Q_OBJECT
public:
    explicit TFormRaportListaObiektow(QWidget *parent = nullptr);
    ~TFormRaportListaObiektow() override;

    std::vector<int> SelectedIds;
    RaportStatystyka Request;
    QString CsvSeparator = QStringLiteral(";");
    bool ListMode = true;
    KWModulItem *CurrentModule = nullptr; // not owned

    // The CSV save dialog: title, start path (folder and name), filters, the filter to preselect;
    // returns the chosen path (empty when cancelled) and the chosen filter. Tests put their own
    // here.
    using CsvChooser = std::function<QString(QWidget *parent, const QString &title, const QString &startPath,
                                             const QStringList &filters, QString &selectedFilter)>;
    static CsvChooser SaveDialog1;

    void Prepare(bool listMode, const QString &setName, const QString &moduleCode);
    void SetSelectedOnly(bool selectedOnly);
    // [RaportDetail] of "config.ini": read fills the controls (a missing key gives its default);
    // otherwise the controls' values are written there. The caller updates the file.
    void ReadWriteDetailSettings(IniFile &ini, bool read);
    TDetailReportOptions DetailOptions() const;
    void SetDetailOptions(const TDetailReportOptions &options);

    // The quick preview: one object's detail report with the named set's attributes and this
    // dialog's detail options. 0 when the module's set file has no such set (nothing shown),
    // else 1 after the preview.
    int PreviewObjectWithSet(KWModulItem *module, TObiektSK *object, int objectId, const QString &setName);

    // Commands. Tag 1 "Podgląd", 2 "Generuj PDF".
    void BitBtnRaportListaClick(int tag);
    void BitBtnCSVClick();
    void ButtonEdytujZestawClick();
    void BitBtn1Click();
    void SortowanieZmien();
    void AdvComboBoxSchematListaChange();
    void CheckBoxUzyjZZestawuClick();
    void FormActivate();

    // The title a run uses (the automatic one written into "Tytuł raportu").
    QString RunTitle();
    // The scope chosen by the radio buttons.
    TReportScope Scope() const;
    // The group rows of a run: keyed by the grouping attribute's text (or "" without one), in
    // collation order, ids in store order.
    void CollectRows(TStatisticsRows &rows) const;
    // The attribute id chosen for grouping, 0 for "Bez grupowania" (list mode only).
    int GroupingAttributeId() const;

    Ui::TFormRaportListaObiektow *Form() const { return ui.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FillAttributeLists(const QString &setName);
    void UpdateOptionDependencies();
    void FillRequestColumns(int &contentWidth);

    std::unique_ptr<Ui::TFormRaportListaObiektow> ui;
    QString m_lastCsvFilter = QStringLiteral("Plik CSV [UTF-8] (*.csv)"); // kept between exports
};

// Created at start-up; not owned here.
extern TFormRaportListaObiektow *FormRaportListaObiektow;
