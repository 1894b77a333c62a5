#include "genealogy/ListaOsobSlownikQUIZ.h"

TFormListaOsobGQ *FormListaOsobGQ = nullptr;

void TFormListaOsobGQ::SetDataFile(const QString &, bool) {}

int TFormListaOsobGQ::exec()
{
    ChosenIds.clear();
    return 0;
}
