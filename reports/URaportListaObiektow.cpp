/*
 * Keeps the settings of the object list report and passes them on. ReadWriteDetailSettings moves
 * DetailOptions to or from an INI section, one code path serving both directions, and
 * ApplyDetailOptions copies such options into a report request. Prepare and SetSelectedOnly store
 * the caller's choices in the form. PreviewObjectWithSet and exec end in the not-yet-available
 * notice.
 */
#include "reports/URaportListaObiektow.h"

#include "core/Bazaunit.h"
#include "platform/IniFile.h"
#include "reports/EdycjaZestawuAtrybutow.h"
#include "reports/RaportStatystyka.h"
#include "widgets/NotYetAvailable.h"

#include <QDialog>

TFormRaportListaObiektow *FormRaportListaObiektow = nullptr;

namespace {
const QString kSection = QStringLiteral("RaportDetail");

void exchange(IniFile &ini, bool read, const QString &key, bool &value)
{
    // The current value doubles as the default of the read, so a missing key leaves the variable
    // as it was; the caller has to set the defaults beforehand.
    if (read)
        value = ini.ReadBool(kSection, key, value);
    else
        ini.WriteBool(kSection, key, value);
}

void exchange(IniFile &ini, bool read, const QString &key, int &value)
{
    if (read)
        value = ini.ReadInteger(kSection, key, value);
    else
        ini.WriteInteger(kSection, key, value);
}
} // namespace

void TFormRaportListaObiektow::ReadWriteDetailSettings(IniFile &ini, bool read)
{
    // a read starts from the defaults, so a missing key never keeps an earlier value
    if (read)
        DetailOptions = TDetailReportOptions();
    TDetailReportOptions &o = DetailOptions;
    // Each key is spelled like its field. Reading and writing share this list, so a new option
    // added here is both saved and loaded.
    exchange(ini, read, QStringLiteral("CheckBoxUzyjZZestawu"), o.CheckBoxUzyjZZestawu);
    exchange(ini, read, QStringLiteral("CheckBoxPokazAtrDwieKolumny"), o.CheckBoxPokazAtrDwieKolumny);
    exchange(ini, read, QStringLiteral("CheckBoxGenerujPodtytul"), o.CheckBoxGenerujPodtytul);
    exchange(ini, read, QStringLiteral("CheckBoxDrukujZdjecia"), o.CheckBoxDrukujZdjecia);
    exchange(ini, read, QStringLiteral("AdvComboBoxZdjecieGlowneForma"), o.AdvComboBoxZdjecieGlowneForma);
    exchange(ini, read, QStringLiteral("CheckBoxZdjecieGlowneMultiple"), o.CheckBoxZdjecieGlowneMultiple);
    exchange(ini, read, QStringLiteral("AdvEditImageMaxH"), o.AdvEditImageMaxH);
    exchange(ini, read, QStringLiteral("CheckBoxDrukujDokumenty"), o.CheckBoxDrukujDokumenty);
    exchange(ini, read, QStringLiteral("CheckBoxDolaczNumer"), o.CheckBoxDolaczNumer);
    exchange(ini, read, QStringLiteral("CheckBoxNowaStrona"), o.CheckBoxNowaStrona);
    exchange(ini, read, QStringLiteral("CheckBoxPokazKrawedzie"), o.CheckBoxPokazKrawedzie);
}

void ApplyDetailOptions(const TDetailReportOptions &options, RaportStatystyka &request)
{
    // The sense is reversed here: with the box ticked, AllAttributes is false and the request is
    // limited to the set.
    request.AllAttributes = !options.CheckBoxUzyjZZestawu;
    request.TwoColumns = options.CheckBoxPokazAtrDwieKolumny;
    request.TableBorders = options.CheckBoxPokazKrawedzie;
    request.AutoSubtitle = options.CheckBoxGenerujPodtytul;
    request.ListPictures = options.CheckBoxDrukujZdjecia;
    request.MainPictureLayout = options.AdvComboBoxZdjecieGlowneForma;
    request.TwoMainPictures = options.CheckBoxZdjecieGlowneMultiple;
    request.PictureMaxHeight = options.AdvEditImageMaxH;
    request.ListDocuments = options.CheckBoxDrukujDokumenty;
    request.NumberInTitle = options.CheckBoxDolaczNumer;
    request.PagePerObject = options.CheckBoxNowaStrona;
}

void TFormRaportListaObiektow::Prepare(bool listMode, const QString &setName, const QString &moduleCode)
{
    ListMode = listMode;
    SetName = setName;
    ModuleCode = moduleCode;
}

void TFormRaportListaObiektow::SetSelectedOnly(bool flag)
{
    SelectedOnly = flag;
}

int TFormRaportListaObiektow::PreviewObjectWithSet(KWModulItem *module, TObiektSK *object, int, const QString &setName)
{
    // The null tests come first because the set file's path is built from module->Code. A set
    // without a section in that file gives 0 as well, and no notice is shown.
    if (!module || !object || !IniFile(AttributeSetFilePath(module->Code)).SectionExists(setName))
        return 0;
    ShowNotYetAvailable();
    return 1;
}

int TFormRaportListaObiektow::exec()
{
    ShowNotYetAvailable();
    // The result is Rejected, so a caller sees the same as after a cancelled dialog.
    return QDialog::Rejected;
}
