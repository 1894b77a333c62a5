#pragma once
// The genealogy data: persons, families and pictures read from the genealogy program's XML
// database (".kw", ".kw8") or a GEDCOM file, the texts shown for a person, and the person sort.
// Qt Core only: no widgets, no QApplication.

#include "genealogy/TextTable.h"
#include "genealogy/Unitdata.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct TGedcomOsoba;
struct TGedcomFam;

// One extra attribute value of a person ("Telefon", "Email", ...).
struct KW_PersonAtrValue {
    QString Name;
    QString Value;
};

struct KW_Osoba {
    int Id = -1;
    QString SourceId; // the GEDCOM cross-reference; empty for the XML database
    QString GivenNames;
    QString Surname;
    QString MaidenName;
    KWData BirthDate;
    QString BirthPlace;
    int Deceased = 0; // 0 living, 1 deceased
    KWData DeathDate;
    QString DeathPlace;
    QString BurialPlace;
    QString Identifier; // the genealogy program's own number of the person, as text
    int Sex = 0;        // 0 female, 1 male, 2 not stated
    int DefaultPictureId = -1;
    std::vector<KW_PersonAtrValue> AttrValues;
    std::vector<int> SpouseFamilyIds;
    std::vector<int> PictureIds;

    // Appends the pair, except an empty value and a "Dataimienin" that is only "-".
    void AddAttrValue(const QString &name, const QString &value);
    // The person's identifying number as the record window stores it.
    QString IdText() const { return Identifier; }
};

struct KW_Rodzina {
    int Id = -1;
    int HusbandId = -1;
    int WifeId = -1;
    KWData MarriageDate;
    QString MarriagePlace;
    QString MarriageName;
    int FamilyType = 0;
    int DefaultPictureId = -1;
    int EndType = 0;
    KWData EndDate;
    QString EndPlace;
    std::vector<int> ChildIds; // adopted children are not listed
    std::vector<int> PictureIds;
};

struct KW_Miltimedia {
    int Id = -1;
    QString File;
};

class KW_Baza {
public:
    KW_Baza();

    // The extra person attributes, "ID" … "Nar", in the order they are read.
    QStringList AttributeNames;
    QString ErrorText;
    // What the user is told of the reading of the last XML database's characters: "" when it
    // read as it declares, or as a Polish file that declares nothing.
    QString DecodingText;
    std::vector<KW_Rodzina> Families;
    std::vector<KW_Osoba> Persons;
    std::vector<KW_Miltimedia> Pictures;
    int LastId = 0;
    QString LoadedFileName;

    // Empties the three vectors; LastId, ErrorText and LoadedFileName stay.
    void Clear();
    void AddPicture(int pictureId);
    // The first entry with the id; null for -1 or an id no entry has.
    KW_Miltimedia *FindPicture(int pictureId);
    const KW_Miltimedia *FindPicture(int pictureId) const;
    QString GetPictureFile(int pictureId) const;

    // Reads the XML database (root "BazaKW8" or "BazaKWGeno"). On false the data are empty and
    // ErrorText says why (not for a document without either root). Picture files are read only
    // with withPictures.
    bool LoadFromXml(const QString &fileName, bool withPictures);
    bool LoadFromXmlBytes(QByteArray bytes, bool withPictures);

    // Converts the GEDCOM file read by gGedcom: persons and their pictures first, then families
    // and theirs, all with ids from one counter. Each person and family is converted as the
    // reader finishes its record; the reader keeps none of them. False (the data empty, ErrorText
    // saying why) when the file cannot be read, is refused by the reader's bounds or holds
    // neither a "0 HEAD" line nor a person.
    bool LoadFromGedcom(const QString &fileName);
    // The same for the records gGedcom has parsed already.
    bool ConvertParsedGedcom();
    // The reader's person at index as a new person; its id, -1 for a record without a
    // cross-reference id.
    int ConvertGedcomPerson(int readerIndex);
    int NewId() { return ++LastId; }
    // The id of the first converted person with that cross-reference id; -1 for none.
    int FindGedcomPerson(const QString &xref) const;

    int PersonCount() const { return int(Persons.size()); }
    // No range test: the caller keeps the index below PersonCount().
    const KW_Osoba &PersonAt(int index) const { return Persons[size_t(index)]; }
    // With an empty identifier the first person with the id, else the first whose Identifier is
    // it; null for the id -1 (with no identifier) or when nobody matches.
    const KW_Osoba *FindPerson(int id, const QString &identifier = QString()) const;

private:
    friend class GedcomConversion;
    int ConvertGedcomPerson(const TGedcomOsoba &record);
    void ConvertGedcomFamily(const TGedcomFam &record);
    // Ready for a conversion of that many persons and families.
    void StartGedcomConversion(size_t persons, size_t families);
    // Built once per GEDCOM load, first match wins: cross-reference id to person id, and person
    // id to its index in Persons, the reader's pictures by cross-reference id.
    TextTable<int> gedcomPersonIds_;
    QHash<QString, qsizetype> gedcomPictures_;
    bool gedcomPicturesIndexed_ = false;
    QHash<int, qsizetype> personIndex_;
};

// Fills data from the file: a ".GED" file (any letter case) through LoadFromGedcom, any other
// through LoadFromXml. The name the data were last read from (exact) gives true without
// reading; LoadedFileName is set after a successful read and emptied after a failed one.
bool LoadGenealogyFile(KW_Baza &data, const QString &fileName, bool withPictures);

// The picture entries by id, without a scan per lookup: Find gives the index in Pictures of the
// entry FindPicture would find (the first of its id), -1 for none or for the id -1.
class PictureIndex {
public:
    explicit PictureIndex(const std::vector<KW_Miltimedia> &pictures);
    qsizetype Find(int pictureId) const;

private:
    std::vector<std::pair<int, size_t>> byId_;
};

// The one genealogy data set, made by ImportkwInitialize.
extern KW_Baza *gGenealogyData;
// "z d. ": what goes before a maiden name.
extern QString gMaidenNamePrefix;
// The key kind and direction of the last person sort (-1: none yet).
extern int gPersonSortKind;
extern bool gPersonSortAscending;

// Start-up and shutdown of the unit's globals, run beside the core's; a second call of either
// does nothing. The reset puts every global back at its start value (tests, fuzzing).
void ImportkwInitialize();
void ImportkwFinalize();
void ResetGenealogyGlobals();

// ---- Person texts

// Layout 2 "Surname GivenNames", 3 the same with the maiden name, 4 "GivenNames Surname" with the
// maiden name; any other layout "". With lineBreak the maiden name goes on a line of its own;
// before and after are put around a non-empty text.
QString GetPersonDisplayName(const KW_Osoba &person, int layout, bool lineBreak = false,
                             const QString &before = QString(), const QString &after = QString());
// The same text (without before and after) into name, reusing its memory: for callers that
// make many names. False for a layout that has no text.
bool BuildPersonDisplayName(QString &name, const KW_Osoba &person, int layout, bool lineBreak = false);
// gMaidenNamePrefix and the maiden name as stored.
QString MaidenNameText(const KW_Osoba &person);
// The text, then (after separator when the text is not empty) prefix and the birth date; with
// withPlace a blank and the birth place. Without a birth date the text stays as it is unless always.
QString FormatBirthLine(const KW_Osoba &person, const QString &text, const QString &separator,
                        const QString &prefix, bool withPlace = false, bool always = false);
// For a deceased person the same with the death date, "?" when there is none (with questionMark;
// without it the text stays). A living person leaves the text as it is.
QString FormatDeathLine(const KW_Osoba &person, const QString &text, const QString &separator,
                        const QString &prefix, bool withPlace = false, bool questionMark = true);

// ---- Person sort

// Kinds: 0 default picture file, 2 name (layout 3), 3 birth date, 4 death date (the living
// first), 5 Identifier as a number, 6 sex, 10 birth place, 11 death place, 20 maiden name.
// Remembers kind and direction in gPersonSortKind and gPersonSortAscending; equal keys keep
// their order.
void SortPersons(KW_Baza &data, int kind, bool ascending);
// True when a comes before b under gPersonSortKind and gPersonSortAscending.
bool ComparePersons(const KW_Osoba &a, const KW_Osoba &b);
