#pragma once
// The list and detail report dialog. For now only the detail-report options that the main window
// loads at its first activation and writes at close.

#include <QString>

#include <vector>

class IniFile;
class KWModulItem;
class TObiektSK;

// One value per option, named after the control that shows it.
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

class TFormRaportListaObiektow {
public:
    TDetailReportOptions DetailOptions;

    // The IDs of the objects handed to the report; the caller fills it before Prepare.
    std::vector<int> SelectedIds;
    // What the last Prepare and SetSelectedOnly were given.
    bool ListMode = false;
    QString SetName;
    QString ModuleCode;
    bool SelectedOnly = false;

    // A list report (listMode) or a detail report of the module ("ALL": every module).
    void Prepare(bool listMode, const QString &setName, const QString &moduleCode);
    // true limits the report to SelectedIds.
    void SetSelectedOnly(bool flag);
    // The object's detail print-out with the set's attributes in the preview; 0 at once when the
    // module's attribute-set file has no set of that name, else 1.
    int PreviewObjectWithSet(KWModulItem *module, TObiektSK *object, int objectId, const QString &setName);
    // The dialog, modally.
    int exec();

    // [RaportDetail] of "config.ini": read fills the options (a missing key gives its default),
    // otherwise the options are written into the given file object; the caller updates the file.
    void ReadWriteDetailSettings(IniFile &ini, bool read);
};

// Created at start-up; not owned here.
extern TFormRaportListaObiektow *FormRaportListaObiektow;

class RaportStatystyka;
// The detail options as the request carries them (the set, the title attribute and the items
// are the dialog's own).
void ApplyDetailOptions(const TDetailReportOptions &options, RaportStatystyka &request);
