// The genealogy database reader on any bytes. A failed read leaves nothing behind; what reads
// gives every person's texts and sorts by every kind.
#include "GenealogyChecks.h"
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
            CheckPersonTexts(person);
            if (person.Id != -1 && genealogy.FindPerson(person.Id) == nullptr)
                std::abort();
        }
        CheckEverySort(genealogy);
    }
    return 0;
}
