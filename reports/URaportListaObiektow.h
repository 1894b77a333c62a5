#pragma once
// The list and detail report dialog. For now only the detail-report options that the main window
// loads at its first activation and writes at close.

class IniFile;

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
