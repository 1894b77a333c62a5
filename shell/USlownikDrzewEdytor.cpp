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
        ModulesEdited();
}

void TFormSlownikDrzew::ModulesEdited()
{
    // the record window builds its editors again at its next opening
    if (FormDMonety)
        FormDMonety->EditorsModuleCode.clear();
    // The tree selects the shown module again, which makes every object visible and would list
    // them; the list waits for the columns the editor may have changed and is filled once, from its
    // first row as that selection fills it.
    SkipNextFill = true;
    RebuildTree();
    SkipNextFill = false;
    CurrentObjectId = -1;
    gCatalogue->Objects->SetModified(true);
    UpdateCaption();
    // the module shown was deleted: the switch lists all modules with their columns
    if (!gCatalogue->CurrentModule()) {
        SelectModule(QString(kAllModulesCode), false);
        return;
    }
    BuildColumns(GetModuleCode(), gColumnSettings ? gColumnSettings->GetSetName(GetModuleCode()) : QStringLiteral("*"),
                 true);
}
