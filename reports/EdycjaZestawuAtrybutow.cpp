#include "reports/EdycjaZestawuAtrybutow.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"
#include "platform/IniFile.h"
#include "platform/Prompt.h"
#include "widgets/NotYetAvailable.h"

TFormEdycjaZestawu *FormEdycjaZestawu = nullptr;

QString AttributeSetFilePath(const QString &moduleCode)
{
    // the code comes from a file: it must not lead out of the settings folder
    return gDataSettingsFolder + SanitizeFileName(moduleCode) + QStringLiteral(".set");
}

TFormEdycjaZestawu::TFormEdycjaZestawu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormEdycjaZestawu"));
}

void TFormEdycjaZestawu::EnsureSet(const QString &setName)
{
    if (!Module)
        return;
    IniFile file(AttributeSetFilePath(Module->Code));
    if (file.SectionExists(setName))
        return;
    const QString list = QStringLiteral("Dataset");
    const int count = file.ReadInteger(list, QStringLiteral("Count"), 0) + 1;
    file.WriteInteger(setName, QStringLiteral("Count"), 0);
    file.WriteInteger(list, QStringLiteral("Count"), count);
    file.WriteString(list, QStringLiteral("Set_") + QString::number(count), setName);
    if (!file.UpdateFile())
        Prompt::error(QStringLiteral("Nie udało się zapisać zestawu atrybutów w pliku [") + file.FileName()
                      + QStringLiteral("].\n\n") + file.ErrorString());
}

void TFormEdycjaZestawu::LoadSetList(bool mode, KWModulItem *module, const QString &setName)
{
    Mode = mode;
    Module = module;
    SetName = setName;
}

int TFormEdycjaZestawu::exec()
{
    ShowNotYetAvailable();
    return QDialog::Rejected;
}
