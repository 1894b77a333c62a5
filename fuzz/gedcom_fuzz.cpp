// The GEDCOM reader and its conversion on any bytes: every link of the converted data names a
// person or picture that exists, every person gives its three texts, and every sort keeps the
// persons.
#include "GenealogyChecks.h"
#include "genealogy/Importkw.h"
#include "genealogy/_gedcom.h"

#include <QByteArray>
#include <QLocale>

#include <cstdint>
#include <cstdlib>
#include <unordered_set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The static initialiser runs once per process, before the first input; later inputs reuse the
    // same global objects.
    static const bool started = [] {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        ImportkwInitialize();
        return true;
    }();
    (void)started;
    KW_Baza &genealogy = *gGenealogyData;
    // The reader is global and outlives an input, so the previous one is cleared before loading.
    gGedcom->Clear();
    gGedcom->LoadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    gGedcom->Parse();
    if (gGedcom->LineCount != gGedcom->Lines.size())
        std::abort();
    for (const QStringView line : gGedcom->Lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char(' ')) || line.endsWith(QLatin1Char(' ')))
            std::abort();
    }
    // A refused conversion is a normal outcome, but it must leave no persons or families.
    if (!genealogy.ConvertParsedGedcom()) {
        if (!genealogy.Persons.empty() || !genealogy.Families.empty())
            std::abort();
        return 0;
    }
    // Conversion may drop persons but never families: 5 parsed persons may become 4, while 2
    // families must stay 2.
    if (genealogy.Persons.size() > gGedcom->Persons.size() || genealogy.Families.size() != gGedcom->Families.size())
        std::abort();
    std::unordered_set<int> persons;
    for (const KW_Osoba &person : genealogy.Persons) {
        // insert gives false in second for an Id already in the set, so this also catches
        // duplicates.
        if (person.Id < 1 || person.Id > genealogy.LastId || !persons.insert(person.Id).second)
            std::abort();
        CheckPersonTexts(person);
        if (person.DefaultPictureId != -1 && genealogy.FindPicture(person.DefaultPictureId) == nullptr)
            std::abort();
    }
    // Runs after the person loop because it needs the complete set of Ids. A spouse of -1 means
    // none; a child has no such exception.
    for (const KW_Rodzina &family : genealogy.Families) {
        for (int id : {family.HusbandId, family.WifeId}) {
            if (id != -1 && persons.count(id) == 0)
                std::abort();
        }
        for (int child : family.ChildIds) {
            if (persons.count(child) == 0)
                std::abort();
        }
    }
    // Sorting reorders the persons in place, so it comes after the link checks.
    CheckEverySort(genealogy);
    return 0;
}
