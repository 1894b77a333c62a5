// The main window's module-editor command.
#include "shell/USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/ColumnsSettings.h"
#include "core/Zmienneglobalne.h"
#include "editors/EdytorObiektowUnit.h"
#include "editors/MonetyFormularz.h"

void TFormSlownikDrzew::Edytujtypyobiektw1Click()
{
    if (!EdytorObiektowForm || !gCatalogue)
        return;
    EdytorObiektowForm->exec();
    if (EdytorObiektowForm->CatalogueChanged)
        ShowEditedCatalogue();
}

void TFormSlownikDrzew::ShowEditedCatalogue()
{
    // the record window builds its editors again at its next opening
    if (FormDMonety)
        FormDMonety->EditorsModuleCode.clear();
    RebuildTree();
    gCatalogue->Objects->SetModified(true);
    UpdateCaption();
    // the module shown was deleted
    if (!gCatalogue->CurrentModule())
        SelectModule(QString(kAllModulesCode), false);
    BuildColumns(GetModuleCode(), gColumnSettings ? gColumnSettings->GetSetName(GetModuleCode()) : QStringLiteral("*"),
                 true);
}
