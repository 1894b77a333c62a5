// The genealogy database reader on any bytes. A failed read leaves nothing behind; what reads
// gives every person's texts and sorts by every kind.
#include "genealogy/Importkw.h"

#include <QByteArray>
#include <QLocale>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool started = [] {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        ImportkwInitialize();
        return true;
    }();
    (void)started;
    KW_Baza &genealogy = *gGenealogyData;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (bool withPictures : {true, false}) {
        if (!genealogy.LoadFromXmlBytes(bytes, withPictures)) {
            if (!genealogy.Persons.empty() || !genealogy.Families.empty() || !genealogy.Pictures.empty())
                std::abort();
            continue;
        }
        for (int i = 0; i < genealogy.PersonCount(); ++i) {
            const KW_Osoba &person = genealogy.PersonAt(i);
            const QString name = GetPersonDisplayName(person, 4);
            (void)GetPersonDisplayName(person, 3);
            const QString line = FormatDeathLine(
                person, FormatBirthLine(person, name, QStringLiteral(" "), QStringLiteral("ur. ")),
                QStringLiteral(" "), QStringLiteral("zm. "));
            if (!line.startsWith(name))
                std::abort();
            if (person.Id != -1 && genealogy.FindPerson(person.Id) == nullptr)
                std::abort();
        }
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
    return 0;
}
