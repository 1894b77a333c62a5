// The genealogical date on any text: every parser, then the display text, the sort key, and a
// GEDCOM value read back through its display text.
#include "genealogy/Unitdata.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    KWData stored;
    stored.Parse(text);
    KWData display;
    display.FromText(text);
    KWData gedcom;
    gedcom.FromText(GedcomDateToText(text));
    KWDatePart part;
    part.FromText(text);
    char qualifier = 0;
    KWData::QualifierFromWord(text, qualifier);

    for (const KWData *date : {&stored, &display, &gedcom}) {
        const QString shown = date->Format();
        const double key = date->SortKey();
        if (!std::isfinite(key) || key < -2 || key > 3000.0 * 440 * 10)
            std::abort();
        if (date->IsNN && shown != QLatin1String("N.N."))
            std::abort();
        (void)date->First.SortKey(date->Qualifier);
        (void)date->Second.MonthText();
        (void)date->Second.YearText();
    }
    // what a display text sets stays within the calendar
    if (display.First.Day != 0 && !display.First.Value.isValid())
        std::abort();
    return 0;
}
