#pragma once
// What the genealogy fuzz targets check of any data they could read: every person gives its
// record-window text (which starts with the name), and every sort kind keeps the persons in an
// order the comparison agrees with.

#include "genealogy/Importkw.h"

#include <cstdlib>

inline void CheckPersonTexts(const KW_Osoba &person)
{
    const QString name = GetPersonDisplayName(person, 4);
    (void)GetPersonDisplayName(person, 3);
    const QString line = FormatDeathLine(
        person, FormatBirthLine(person, name, QStringLiteral(" "), QStringLiteral("ur. ")), QStringLiteral(" "),
        QStringLiteral("zm. "));
    if (!line.startsWith(name))
        std::abort();
}

inline void CheckEverySort(KW_Baza &genealogy)
{
    for (int kind : {0, 2, 3, 4, 5, 6, 10, 11, 20}) {
        const int count = genealogy.PersonCount();
        SortPersons(genealogy, kind, kind % 2 == 0);
        if (genealogy.PersonCount() != count)
            std::abort();
        for (int i = 1; i < count; ++i) {
            if (ComparePersons(genealogy.PersonAt(i), genealogy.PersonAt(i - 1)))
                std::abort();
        }
    }
}
