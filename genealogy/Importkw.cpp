// The genealogy data and the unit's globals.
#include "genealogy/Importkw.h"

#include "core/Funkcjegeo.h"
#include "genealogy/_gedcom.h"

#include <algorithm>
#include <memory>

// Keeps the one genealogy data set and its GEDCOM reader alive, and looks up persons and pictures
// in that data. Initialisation creates both objects under private owners and hands out plain
// pointers to them, which are null before start-up and after shutdown. The person and picture
// look-ups scan their vectors and return pointers into them, so a result must not be kept while
// the vector grows or is cleared.
KW_Baza *gGenealogyData = nullptr;
QString gMaidenNamePrefix;
int gPersonSortKind = -1;
bool gPersonSortAscending = true;

namespace {
int sImportkwStarted = 0;
std::unique_ptr<KW_Baza> sGenealogyData;
std::unique_ptr<TGedcom> sGedcom;
} // namespace

void ImportkwInitialize()
{
    if (sImportkwStarted != 0)
        return;
    sImportkwStarted = 1;
    gMaidenNamePrefix = QStringLiteral("z d. ");
    sGenealogyData = std::make_unique<KW_Baza>();
    gGenealogyData = sGenealogyData.get();
    sGedcom = std::make_unique<TGedcom>();
    gGedcom = sGedcom.get();
    gPersonSortKind = -1;
    gPersonSortAscending = true;
}

void ImportkwFinalize()
{
    if (sImportkwStarted == 0)
        return;
    sImportkwStarted = 0;
    // The public pointer goes null before its object is destroyed, so it never points at a dead
    // one.
    gGenealogyData = nullptr;
    sGenealogyData.reset();
    gGedcom = nullptr;
    sGedcom.reset();
    gMaidenNamePrefix.clear();
    gPersonSortKind = -1;
    gPersonSortAscending = true;
}

void ResetGenealogyGlobals()
{
    // Pointers taken from the globals before a reset are dangling afterwards, as both objects are
    // made anew.
    ImportkwFinalize();
    ImportkwInitialize();
}

void KW_Osoba::AddAttrValue(const QString &name, const QString &value)
{
    if (value.isEmpty())
        return;
    // Trimming serves the comparison alone: " - " is dropped here, while a kept value is stored
    // with its blanks.
    if (name == QLatin1String("Dataimienin") && TrimText(value) == QLatin1String("-"))
        return;
    AttrValues.push_back({name, value});
}

KW_Baza::KW_Baza()
    : AttributeNames({QStringLiteral("ID"), QStringLiteral("Identyfikator"), QStringLiteral("Tytul"),
                      QStringLiteral("Sufiks"), QStringLiteral("Miejscowosc"), QStringLiteral("Telefon"),
                      QStringLiteral("Dataimienin"), QStringLiteral("Email"), QStringLiteral("WWW"),
                      QStringLiteral("Zawodwyuczony"), QStringLiteral("Zawodwykonywany"),
                      QStringLiteral("Obecnystatus"), QStringLiteral("Wyksztalcenie"), QStringLiteral("GrupaKrwi"),
                      QStringLiteral("Zainteresowania"), QStringLiteral("Pole1"), QStringLiteral("Pole2"),
                      QStringLiteral("Pole3"), QStringLiteral("Pole4"), QStringLiteral("Notatki"),
                      QStringLiteral("OpisWidok"), QStringLiteral("Nar")})
{
}

void KW_Baza::Clear()
{
    Families.clear();
    Persons.clear();
    Pictures.clear();
    // The look-up tables go with the vectors, since personIndex_ holds positions in Persons that
    // would be wrong after a refill.
    gedcomPersonIds_.Clear();
    personIndex_.clear();
    gedcomPictures_.clear();
    gedcomPicturesIndexed_ = false;
}

void KW_Baza::AddPicture(int pictureId)
{
    if (pictureId == -1)
        return;
    Pictures.push_back({pictureId, QString()});
}

KW_Miltimedia *KW_Baza::FindPicture(int pictureId)
{
    return const_cast<KW_Miltimedia *>(std::as_const(*this).FindPicture(pictureId));
}

const KW_Miltimedia *KW_Baza::FindPicture(int pictureId) const
{
    if (pictureId == -1)
        return nullptr;
    for (const KW_Miltimedia &picture : Pictures) {
        if (picture.Id == pictureId)
            return &picture;
    }
    return nullptr;
}

QString KW_Baza::GetPictureFile(int pictureId) const
{
    const KW_Miltimedia *picture = FindPicture(pictureId);
    return picture ? picture->File : QString();
}

const KW_Osoba *KW_Baza::FindPerson(int id, const QString &identifier) const
{
    if (!identifier.isEmpty()) {
        for (const KW_Osoba &person : Persons) {
            if (person.Identifier == identifier)
                return &person;
        }
        // An identifier nobody has ends the search; the id is not tried instead.
        return nullptr;
    }
    if (id == -1)
        return nullptr;
    for (const KW_Osoba &person : Persons) {
        if (person.Id == id)
            return &person;
    }
    return nullptr;
}

PictureIndex::PictureIndex(const std::vector<KW_Miltimedia> &pictures)
{
    byId_.reserve(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
        byId_.push_back({pictures[i].Id, i});
    // Pairs sort by id, then by position, so duplicates keep their order: ids 7, 3, 7 become
    // (3,1), (7,0), (7,2). Pictures added later are not seen.
    std::sort(byId_.begin(), byId_.end());
}

qsizetype PictureIndex::Find(int pictureId) const
{
    if (pictureId == -1)
        return -1;
    // Position 0 is the lowest possible, so the search lands on the first entry of the id: 7 gives
    // 0 in that example, while 5 lands on (7,0), differs and gives -1.
    const auto entry = std::lower_bound(byId_.begin(), byId_.end(), std::pair<int, size_t>{pictureId, 0});
    return entry == byId_.end() || entry->first != pictureId ? -1 : qsizetype(entry->second);
}
