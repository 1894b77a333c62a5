// "Ustawienia programu ..." and "Konfiguracja narzędzi...": the dialogs and what the main window
// does after them.
#include "shell/USlownikDrzew.h"

#include "editors/MonetyFormularz.h"
#include "shell/ProgramStartup.h"
#include "shell/UKonfiguratorNarzedzi.h"
#include "shell/UUstawieniaProgramu.h"

#include <QMenu>

void TFormSlownikDrzew::Opcjeprogramu1Click()
{
    if (!FormUstawieniaProgramu)
        return;
    const QString fontName = gListFontName;
    const bool allowEditID = gAllowEditID;
    const bool allowEditDatWpr = gAllowEditDatWpr;
    const bool allowEditDataMod = gAllowEditDataMod;
    ShowProgramSettings(1);
    if (FormUstawieniaProgramu->ColorsChanged) {
        // the tiles and the tree take the new background, the details the new look
        ApplyListLook();
        RepaintList();
        ListViewOsobySelectItem();
    }
    if (fontName != gListFontName)
        ApplyListFont();
    // the record window builds its editors anew for the new permissions
    if (FormDMonety
        && (allowEditID != gAllowEditID || allowEditDatWpr != gAllowEditDatWpr || allowEditDataMod != gAllowEditDataMod))
        FormDMonety->EditorsModuleCode.clear();
}

void TFormSlownikDrzew::Konfiguruj1Click()
{
    if (!FormKonfiguratorNarzedzi)
        return;
    FormKonfiguratorNarzedzi->exec();
    FormKonfiguratorNarzedzi->BuildToolsMenu(Submenu("TwojenarzdziaMenu"));
}
