// The main window's import command: the four items of "Plik" > "Importuj dane".
#include "shell/USlownikDrzew.h"

#include "ui_USlownikDrzew.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "import/ImportCSV.h"

void TFormSlownikDrzew::SetUpImportMenu()
{
    const struct {
        QAction *Item;
        int Kind;
    } items[] = {
        {ui->ImportzplikuCSV1, 1},
        {ui->WczytajmonetyzinnegoplikuNumivo1, 2},
        {ui->ImportujdanezprogramuLibranta, 3},
        {ui->ImportujdanezprogramuSkrzynel1, 4},
    };
    for (const auto &entry : items) {
        entry.Item->setData(entry.Kind);
        QAction *item = entry.Item;
        connect(item, &QAction::triggered, this, [this, item] { ImportDanych(item); });
    }
}

void TFormSlownikDrzew::ImportDanych(QAction *item)
{
    if (!FormImportCSV || !item)
        return;
    FormImportCSV->Prepare(item->data().toInt(), 1, QString(), gSingleModuleEdition);
    FormImportCSV->exec();
    // a module that an import built is a change even without objects
    if (FormImportCSV->InsertedTotal <= 0 && !FormImportCSV->ModulesAdded)
        return;
    gCatalogue->Objects->SetModified(true);
    gCatalogue->RecountModuleObjects();
    UpdateCaption();
    RebuildTree();
    RefreshList(CurrentObjectId);
}
