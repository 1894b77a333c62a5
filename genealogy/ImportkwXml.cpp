// Reading the genealogy program's XML database. Every element's attributes are gone through once
// and sorted into the fields it knows; the fields are then read in their fixed order, so that the
// first bad value is the one reported.
#include "genealogy/Importkw.h"

#include "core/XmlSupport.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <pugixml.hpp>

#include <array>
#include <cstring>
#include <algorithm>

namespace {

// A value that ends the read: which attribute of which element.
struct ReadError {
    QString text;
};

// Names looked up by their first byte; a few comparisons per attribute.
class NameTable {
public:
    // A name's place in the list becomes its slot, so the list has to run in the same order as the
    // enum that indexes the result. Just the pointers are kept: the names must outlive the table,
    // as string literals do.
    explicit NameTable(std::initializer_list<const char *> names)
    {
        int slot = 0;
        for (const char *name : names)
            byFirst_[static_cast<unsigned char>(name[0])].push_back({name, slot++});
        size_ = slot;
    }
    int size() const { return size_; }
    // Compares whole names, case included, within the list of their first byte: "Datazg" is tried
    // against Dataur, then found. The cast to unsigned char keeps a byte above 127 from becoming a
    // negative index. An unknown name gives -1.
    int Find(const char *name) const
    {
        for (const auto &entry : byFirst_[static_cast<unsigned char>(name[0])]) {
            if (std::strcmp(entry.first, name) == 0)
                return entry.second;
        }
        return -1;
    }

private:
    std::array<std::vector<std::pair<const char *, int>>, 256> byFirst_;
    int size_ = 0;
};

// Person fields in reading order, then the extra attributes that are no field.
enum PersonSlot {
    // The values are positions in the list of PersonNames, from P_ID = 0 to P_IdZdjecieDomyslne =
    // 13; P_FirstExtra = 14 is the place of "Tytul". A field added here needs its name at the same
    // position there, or the fields after it read each other's attributes.
    P_ID, P_ImiePierwsze, P_Nazwisko, P_Rodowe, P_Dataur, P_Miejsceur, P_Zmarla, P_Datazg, P_Miejscezg,
    P_Miejscepochowku, P_Identyfikator, P_Plec, P_ROD, P_IdZdjecieDomyslne, P_FirstExtra
};

const NameTable &PersonNames()
{
    // the extra attributes after the fields, "ID" and "Identyfikator" being both
    static const NameTable table({"ID", "ImiePierwsze", "Nazwisko", "Rodowe", "Dataur", "Miejsceur", "Zmarla",
                                  "Datazg", "Miejscezg", "Miejscepochowku", "Identyfikator", "Plec", "ROD",
                                  "IdZdjecieDomyslne", "Tytul", "Sufiks", "Miejscowosc", "Telefon",
                                  "Dataimienin", "Email", "WWW", "Zawodwyuczony", "Zawodwykonywany",
                                  "Obecnystatus", "Wyksztalcenie", "GrupaKrwi", "Zainteresowania", "Pole1",
                                  "Pole2", "Pole3", "Pole4", "Notatki", "OpisWidok", "Nar"});
    return table;
}

// Positions in the list of FamilyNames, F_ID = 0 to F_DZI = 10; the two lists have to be changed
// together.
enum FamilySlot { F_ID, F_Maz, F_Zona, F_TYPE_F, F_SK_N, F_SK_D, F_SK_P, F_END, F_END_D, F_END_P, F_DZI };

const NameTable &FamilyNames()
{
    static const NameTable table({"ID", "Maz", "Zona", "TYPE_F", "SK_N", "SK_D", "SK_P", "END", "END_D", "END_P", "DZI"});
    return table;
}

// k of a counted name "<base>_k" (with "_ADOP" after it when adoption is set); 0 when the name is
// not one. k is written in decimal without leading zeros, as the names are built.
int CountedIndex(const char *name, const char *base, bool &adoption)
{
    // With base "DZI", "DZI_12" gives 12 with adoption false, "DZI_12_ADOP" gives 12 with adoption
    // true, and "DZI_07" or "DZI_3x" gives 0. When the result is 0, adoption keeps the value it
    // had. The byte after the base is looked at once the prefix has matched, so a shorter name is
    // not read past its end.
    const size_t baseLength = std::strlen(base);
    if (std::strncmp(name, base, baseLength) != 0 || name[baseLength] != '_')
        return 0;
    const char *digits = name + baseLength + 1;
    if (*digits < '1' || *digits > '9')
        return 0;
    long long k = 0;
    const char *p = digits;
    while (*p >= '0' && *p <= '9') {
        k = k * 10 + (*p - '0');
        // Stopping inside the loop holds k in range however long the run of digits is: the largest
        // accepted k, 1000000000, still fits the int returned.
        if (k > 1000000000)
            return 0;
        ++p;
    }
    if (*p == '\0') {
        adoption = false;
        return int(k);
    }
    if (std::strcmp(p, "_ADOP") == 0) {
        adoption = true;
        return int(k);
    }
    return 0;
}

// The counted attributes of one element by k, for k up to `limit`: only k up to the number of the
// counted attributes can be part of an unbroken run from 1, so no more slots are kept.
class CountedAttributes {
public:
    // Expects k from 1 up, as CountedIndex gives for a counted name. With DZI_1, DZI_2 and DZI_900
    // in an element the limit is 3 and DZI_900 is dropped, so memory follows the number of
    // attributes and not the largest k.
    void Collect(const std::vector<std::pair<int, pugi::xml_attribute>> &found, size_t limit)
    {
        // Assigning also wipes what the previous element left, since the same object serves one
        // element after another.
        values_.assign(limit, pugi::xml_attribute());
        for (const auto &[k, attr] : found) {
            if (size_t(k) <= values_.size() && !values_[size_t(k) - 1])
                values_[size_t(k) - 1] = attr; // the first of a name counts
        }
    }
    pugi::xml_attribute At(int k) const
    {
        // A k outside the slots gives the empty attribute, which tests false just like a gap in
        // the numbering; callers need one check for both.
        return k >= 1 && size_t(k) <= values_.size() ? values_[size_t(k) - 1] : pugi::xml_attribute();
    }

private:
    std::vector<pugi::xml_attribute> values_;
};

// Walks the children once ahead of the real reading so that the vectors can be reserved. An absent
// section is a null node and counts 0.
size_t CountChildren(pugi::xml_node section, const char *name)
{
    size_t count = 0;
    for (pugi::xml_node node = section.child(name); node; node = node.next_sibling(name))
        ++count;
    return count;
}

// Reads one document into one KW_Baza. ReadPersons has to run before ReadPictures, which fills
// picture entries that exist by then and adds none. The members from slots_ on are working space
// reused from element to element; they hold handles into the pugixml document, so the document
// must outlive their use. A bad value leaves through Fail as a ReadError, with the data partly
// filled, and the caller has to clear it.
class Reader {
public:
    Reader(KW_Baza &data, bool withPictures)
        : data_(data)
        , withPictures_(withPictures)
    {
    }

    void ReadPersons(pugi::xml_node section);
    void ReadFamilies(pugi::xml_node section);
    void ReadPictures(pugi::xml_node section);

private:
    // The element being read, for the error text.
    void Enter(const char *element, int number)
    {
        element_ = element;
        number_ = number;
    }
    // Builds the message from the element set by the last Enter, so each loop calls Enter before
    // reading values. The number counts elements of that name in the section from 1. The value,
    // when given, is cut to 40 characters to keep the message short.
    [[noreturn]] void Fail(const QString &what, const char *attribute, const char *value = nullptr) const
    {
        QString text = QStringLiteral("%1 \"%2\" w elemencie \"%3\" nr %4")
                           .arg(what, QString::fromUtf8(attribute), QString::fromLatin1(element_))
                           .arg(number_);
        if (value)
            text += QStringLiteral(": \"%1\"").arg(XmlSupport::Utf8(value).left(40));
        throw ReadError{text};
    }
    // For attributes known to be present: a text that ParseInt refuses ends the whole read.
    int Int(pugi::xml_attribute attr) const
    {
        int value = 0;
        if (!XmlSupport::ParseInt(attr.value(), value))
            Fail(QStringLiteral("Wartość nie jest liczbą całkowitą: atrybut"), attr.name(), attr.value());
        return value;
    }
    // An absent attribute leaves the field at the value its constructor gave it, while a present
    // but malformed one ends the read.
    void Int(pugi::xml_attribute attr, int &field) const
    {
        if (attr)
            field = Int(attr);
    }
    // Absent and empty differ: without the attribute the field keeps its default, with an empty
    // one it is overwritten.
    static void Text(pugi::xml_attribute attr, QString &field)
    {
        if (attr)
            field = XmlSupport::Utf8(attr.value());
    }
    static void Date(pugi::xml_attribute attr, KWData &field)
    {
        if (!attr)
            return;
        // the stored form is a few ASCII characters: read in place
        const char *value = attr.value();
        std::array<char16_t, 20> buffer{};
        size_t length = 0;
        while (length < buffer.size() && value[length] > 0)
            buffer[length] = char16_t(value[length]), ++length;
        // The terminator directly after the copied characters means the whole value fitted. Twenty
        // characters still pass, as value[20] is then the terminator; a longer value, or one where
        // the loop stopped early at another byte, is decoded in full below.
        if (value[length] == '\0') {
            field.Parse(QStringView(buffer.data(), qsizetype(length)));
            return;
        }
        field.Parse(XmlSupport::Utf8(value));
    }
    // The element's attributes into slots_ by name (the first of a name counts), and its counted
    // base_k and base_k_ADOP into found_ and foundAdoption_.
    void SortAttributes(pugi::xml_node node, const NameTable &names, const char *base)
    {
        // The slots are emptied for the new element; otherwise an attribute it lacks would still
        // show the previous element's value.
        slots_.assign(size_t(names.size()), pugi::xml_attribute());
        found_.clear();
        foundAdoption_.clear();
        for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
            // Plain names go first, so "ROD" itself, the count, lands in its slot, and "ROD_1"
            // falls through to the counted names. Names that are neither are ignored.
            const int slot = names.Find(attr.name());
            if (slot >= 0) {
                if (!slots_[size_t(slot)])
                    slots_[size_t(slot)] = attr;
                continue;
            }
            bool adoptionMark = false;
            const int k = CountedIndex(attr.name(), base, adoptionMark);
            if (k > 0)
                (adoptionMark ? foundAdoption_ : found_).push_back({k, attr});
        }
    }
    // ids of base_1 … base_n, every one of them required
    void CountedIds(const CountedAttributes &counted, int n, const char *base, const CountedAttributes *adoption,
                    std::vector<int> &ids) const
    {
        // A count of 0 or less adds nothing. A count larger than the attributes present ends at
        // the first gap, so a huge n costs no more steps than there are attributes, plus one.
        for (int k = 1; k <= n; ++k) {
            const pugi::xml_attribute attr = counted.At(k);
            if (!attr) {
                const QByteArray name = QByteArray(base) + '_' + QByteArray::number(k);
                Fail(QStringLiteral("Brak atrybutu"), name.constData());
            }
            // The id is parsed before the adoption mark is looked at, so a malformed id is
            // reported for an adopted child too. With n = 3 and DZI_2_ADOP present, ids receives
            // DZI_1 and DZI_3; the mark counts by its presence, whatever its value.
            const int id = Int(attr);
            if (!adoption || !adoption->At(k))
                ids.push_back(id);
        }
    }

    KW_Baza &data_;
    bool withPictures_;
    const char *element_ = "";
    int number_ = 0;
    std::vector<pugi::xml_attribute> slots_;
    std::vector<std::pair<int, pugi::xml_attribute>> found_, foundAdoption_;
    CountedAttributes counted_, adoption_;
};

void Reader::ReadPersons(pugi::xml_node section)
{
    const NameTable &names = PersonNames();
    // slot of each entry of AttributeNames
    std::vector<int> extraSlots;
    // The lookup by name is done once here and not for every person. A name missing from the table
    // gets -1, and the loops below pass over it.
    for (const QString &name : data_.AttributeNames)
        extraSlots.push_back(names.Find(name.toUtf8().constData()));
    data_.Persons.reserve(CountChildren(section, "Osoba"));
    int number = 0;
    for (pugi::xml_node node = section.child("Osoba"); node; node = node.next_sibling("Osoba")) {
        Enter("Osoba", ++number);
        SortAttributes(node, names, "ROD");

        // filled where it stays; a failed read empties everything anyway
        KW_Osoba &person = data_.Persons.emplace_back();
        // From here the order of the statements decides which of several bad values in one element
        // is reported, because the first one throws.
        Int(slots_[P_ID], person.Id);
        Text(slots_[P_ImiePierwsze], person.GivenNames);
        Text(slots_[P_Nazwisko], person.Surname);
        Text(slots_[P_Rodowe], person.MaidenName);
        Date(slots_[P_Dataur], person.BirthDate);
        Text(slots_[P_Miejsceur], person.BirthPlace);
        Int(slots_[P_Zmarla], person.Deceased);
        Date(slots_[P_Datazg], person.DeathDate);
        Text(slots_[P_Miejscezg], person.DeathPlace);
        Text(slots_[P_Miejscepochowku], person.BurialPlace);
        Text(slots_[P_Identyfikator], person.Identifier);
        Int(slots_[P_Plec], person.Sex);
        if (slots_[P_ROD]) {
            const int n = Int(slots_[P_ROD]);
            counted_.Collect(found_, found_.size());
            CountedIds(counted_, n, "ROD", nullptr, person.SpouseFamilyIds);
        }
        // The id is registered with the data here, and ReadPictures later finds the entry by it
        // and fills in the file.
        if (slots_[P_IdZdjecieDomyslne]) {
            person.DefaultPictureId = Int(slots_[P_IdZdjecieDomyslne]);
            data_.AddPicture(person.DefaultPictureId);
        }
        // Counted first so that AttrValues is reserved at its exact size; the condition mirrors
        // the one of the loop that adds the values.
        size_t extras = 0;
        for (const int slot : extraSlots)
            extras += slot >= 0 && slots_[size_t(slot)] ? 1 : 0;
        person.AttrValues.reserve(extras);
        for (qsizetype i = 0; i < data_.AttributeNames.size(); ++i) {
            const int slot = extraSlots[size_t(i)];
            if (slot < 0 || !slots_[size_t(slot)])
                continue;
            // the identifier's text is read already
            person.AddAttrValue(data_.AttributeNames[i], slot == P_Identyfikator
                                                             ? person.Identifier
                                                             : XmlSupport::Utf8(slots_[size_t(slot)].value()));
        }
        // LastId starts from 0 in the loader, so it ends as the highest positive person id, or 0
        // when there is none.
        if (person.Id > data_.LastId)
            data_.LastId = person.Id;
    }
}

void Reader::ReadFamilies(pugi::xml_node section)
{
    const NameTable &names = FamilyNames();
    data_.Families.reserve(CountChildren(section, "Rodzina"));
    int number = 0;
    for (pugi::xml_node node = section.child("Rodzina"); node; node = node.next_sibling("Rodzina")) {
        Enter("Rodzina", ++number);
        SortAttributes(node, names, "DZI");

        KW_Rodzina &family = data_.Families.emplace_back();
        Int(slots_[F_ID], family.Id);
        Int(slots_[F_Maz], family.HusbandId);
        Int(slots_[F_Zona], family.WifeId);
        Int(slots_[F_TYPE_F], family.FamilyType);
        Text(slots_[F_SK_N], family.MarriageName);
        Date(slots_[F_SK_D], family.MarriageDate);
        Text(slots_[F_SK_P], family.MarriagePlace);
        Int(slots_[F_END], family.EndType);
        Date(slots_[F_END_D], family.EndDate);
        Text(slots_[F_END_P], family.EndPlace);
        if (slots_[F_DZI]) {
            const int n = Int(slots_[F_DZI]);
            counted_.Collect(found_, found_.size());
            // The limit is the count of plain DZI_k, not of the marks: CountedIds asks for a mark
            // after it has found DZI_k, and a k beyond that limit has already ended the read.
            adoption_.Collect(foundAdoption_, found_.size());
            CountedIds(counted_, n, "DZI", &adoption_, family.ChildIds);
        }
    }
}

void Reader::ReadPictures(pugi::xml_node section)
{
    if (!withPictures_)
        return;
    // Built after the persons are read, when the entries are in place; the loop changes their File
    // texts but adds no entries.
    const PictureIndex index(data_.Pictures);
    int number = 0;
    for (pugi::xml_node node = section.child("Zdjecie"); node; node = node.next_sibling("Zdjecie")) {
        Enter("Zdjecie", ++number);
        const pugi::xml_attribute id = node.attribute("ID");
        // An element without an ID is passed over, but one whose ID is not a number ends the read.
        if (!id)
            continue;
        const qsizetype entry = index.Find(Int(id));
        // Pictures no entry refers to are skipped. When two elements carry the same ID, the later
        // one with a Plik attribute wins.
        if (entry >= 0)
            Text(node.attribute("Plik"), data_.Pictures[size_t(entry)].File);
    }
}

} // namespace

bool KW_Baza::LoadFromXml(const QString &fileName, bool withPictures)
{
    // Cleared before the file is opened, so a file that cannot be opened or read leaves an empty
    // database and not the previous one.
    Clear();
    LastId = 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ErrorText = QStringLiteral("Nie można otworzyć pliku %1: %2").arg(fileName, file.errorString());
        return false;
    }
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error has to be asked for
    // separately or a truncated file would go on to the parser.
    if (file.error() != QFileDevice::NoError) {
        ErrorText = QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return LoadFromXmlBytes(std::move(bytes), withPictures);
}

// Takes the bytes by value because they are recoded and then parsed in place. The steps are
// decoding, parsing, finding the root and reading the sections, and a failure at one of them
// returns false.
bool KW_Baza::LoadFromXmlBytes(QByteArray bytes, bool withPictures)
{
    Clear();
    LastId = 0;
    DecodingText.clear();
    // files of the genealogy program come from Windows: what the declaration names counts, and
    // where it names none, the code page their letters choose
    QStringList decoding;
    if (!XmlSupport::PrepareUtf8(bytes, true)
        && !TextCodec::recodeDeclaredUtf8(bytes, XmlSupport::DeclaredEncoding(bytes), decoding)) {
        ErrorText = QStringLiteral("Nieznane kodowanie znaków pliku");
        return false;
    }
    // Stays empty when PrepareUtf8 alone was enough; otherwise it keeps the lines the recoding
    // reported, which the person picker shows after a load.
    DecodingText = decoding.join(QLatin1Char('\n'));
    pugi::xml_document document;
    // Parsing in place lets pugixml write into the buffer and keep its strings there, so bytes
    // must stay alive and unchanged as long as document is used. The encoding is fixed to UTF-8
    // because the bytes are converted by now, whatever the declaration still says.
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        ErrorText = QStringLiteral("Błąd XML w pozycji %1: %2")
                        .arg(qint64(parsed.offset))
                        .arg(QString::fromUtf8(parsed.description()));
        return false;
    }
    pugi::xml_node root = document.child("BazaKW8");
    if (!root)
        root = document.child("BazaKWGeno");
    if (!root)
        return false;

    Reader reader(*this, withPictures);
    // A section missing from the file is a null node whose loop runs zero times, so a file without
    // families or pictures still loads.
    try {
        reader.ReadPersons(root.child("Osoby"));
        reader.ReadFamilies(root.child("Rodziny"));
        reader.ReadPictures(root.child("Zdjecia"));
    } catch (const ReadError &error) {
        // nothing half-loaded
        Clear();
        LastId = 0;
        ErrorText = error.text;
        return false;
    } catch (const std::exception &error) {
        // Other failures, such as running out of memory, are treated like a bad value: the data is
        // emptied before the message is set.
        Clear();
        LastId = 0;
        ErrorText = QString::fromLocal8Bit(error.what());
        return false;
    }
    return true;
}
