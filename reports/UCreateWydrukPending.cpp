// Minimal bodies until the report builder lands.
#include "reports/UCreateWydruk.h"

QString TFormCreateWydruk::MakeScaledJpeg(const QString &, int, const QString &)
{
    return QString();
}
