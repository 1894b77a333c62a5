// Minimal bodies of services that their own units build; each block goes when its unit lands.
#include "core/Bazaunit.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

// replaced by the column-set unit
QString ColumnsFilePath(const QString &moduleCode)
{
    // the code comes from a file: it must not lead out of the settings folder
    return gDataSettingsFolder + SanitizeFileName(moduleCode) + QStringLiteral(".columns");
}

// replaced by the catalogue-file unit
bool KWBaza::Load(bool)
{
    return false;
}

bool KWBaza::Save()
{
    return false;
}
