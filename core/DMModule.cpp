// Minimal bodies until the catalogue-file unit lands.
#include "core/DMModule.h"

TDM *DM = nullptr;

int TDM::LoadDatabase(const QString &, TObiektySK &, bool)
{
    LoadIncomplete = true;
    return 0;
}

int TDM::SaveDatabase(const QString &, TObiektySK &)
{
    return 0;
}

int TDM::LoadTemplate(const QString &, QString &, QString &, bool)
{
    return -3;
}

bool TDM::SaveTemplate(const QString &, const QString &)
{
    return false;
}
