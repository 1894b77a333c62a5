// Minimal bodies of services that their own units build; each block goes when its unit lands.
#include "core/Bazaunit.h"

#include "core/Funkcjegeo.h"
#include "core/Zmienneglobalne.h"

// replaced by the sorting/search unit
void TObiektSK::BuildSearchText()
{
}

// replaced by the money-totals unit
void TObiektSK::UpdateMoneyTotals()
{
}

// replaced by the media unit
QString ResolveMediaPath(const QString &stored, bool resolve)
{
    if (stored.isEmpty())
        return QString();
    if (resolve && stored.startsWith(QLatin1Char('#')))
        return gMultimediaFolder + stored.mid(1);
    return stored;
}
