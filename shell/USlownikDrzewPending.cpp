// The parts of the module switch and the list that start-up needs; the module tree and the
// object list fill in the rest.
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"

bool TFormSlownikDrzew::SelectModule(const QString &code, bool)
{
    if (code == ModuleCode)
        return false;
    if (!ModuleCode.isEmpty())
        SaveColumnLayout(ModuleCode, CurrentColumnSetName());
    ShowModule(code);
    return true;
}

void TFormSlownikDrzew::ShowModule(const QString &code)
{
    KWModulItem *module = gCatalogue->FindModule(code);
    if (!module)
        module = gCatalogue->GetModule(0);
    if (!module)
        return;
    ModuleCode = module->Code;
    gCatalogue->CurrentModuleCode = module->Code;
    ui->PanelBack->setVisible(true);
    ui->ImageLTlo->setVisible(false);
    QList<int> sizes = ui->AdvSplitter2->sizes();
    if (sizes.size() == 2) {
        const int total = sizes[0] + sizes[1];
        sizes[1] = gDetailsWidth;
        sizes[0] = qMax(1, total - gDetailsWidth);
        ui->AdvSplitter2->setSizes(sizes);
    }
}

void TFormSlownikDrzew::RebuildTree()
{
}

// filled in by the details panel
void TFormSlownikDrzew::ListViewOsobySelectItem()
{
}
