// The catalogue file "baza.xml": reading into a fresh model that replaces the old one only when
// the whole file read, and writing through a save file so that a failed save keeps the old file.
#include "core/DMModule.h"

#include "core/Bazaunit.h"
#include "core/DMModuleRead.h"
#include "core/Parallel.h"
#include "core/XmlSupport.h"
#include "core/Zmienneglobalne.h"
#include "platform/Prompt.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QSet>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <string_view>

TDM *DM = nullptr;

using namespace XmlSupport;
using namespace DMRead;

namespace {

// ---------------------------------------------------------------------------------------------
// Reading

// What one attribute of an object element is.
enum class Kind { Id, Kod, KodI, Value, Currency, Pictures, PicName, PicPath, PicFlag, Documents, DocName, DocPath, DocFlag, Other };

struct Field {
    Kind kind = Kind::Other;
    int number = 0; // attribute id or picture/document position
    pugi::xml_attribute attr;
    bool used = false;
};

struct ModuleIndex {
    KWModulItem *module;
    QByteArray code;
    std::vector<std::pair<int, int>> byId; // attribute id -> position of its first definition
};

bool StartsWith(const char *name, const char *prefix, size_t prefixSize)
{
    return std::strncmp(name, prefix, prefixSize) == 0;
}

// Only the number spelt exactly as the writer spells it names the attribute; "F_012" is
// something else and is kept as it came.
bool Numbered(const char *name, size_t prefixSize, int &number)
{
    return ParseCanonicalInt(name + prefixSize, std::strlen(name + prefixSize), number);
}

// Sets the kind and number of a field whose attribute is set; what it is not stays Kind::Other.
// The members are written one by one: a whole Field built elsewhere and copied in costs a stall
// per attribute, and objects have tens of them.
void Classify(Field &field)
{
    const char *name = field.attr.name();
    int number = 0;
    switch (name[0]) {
    case 'F':
        if (StartsWith(name, "F_W_", 4) && Numbered(name, 4, number)) {
            field.kind = Kind::Currency;
            field.number = number;
        } else if (StartsWith(name, "F_", 2) && Numbered(name, 2, number)) {
            field.kind = Kind::Value;
            field.number = number;
        }
        break;
    case 'I':
        if (std::strcmp(name, "ID") == 0)
            field.kind = Kind::Id;
        break;
    case 'K':
        if (std::strcmp(name, "KOD") == 0)
            field.kind = Kind::Kod;
        else if (std::strcmp(name, "KOD_I") == 0)
            field.kind = Kind::KodI;
        break;
    case 'Z':
    case 'D': {
        const bool pictures = name[0] == 'Z';
        const char *stem = pictures ? "ZDJ" : "DOK";
        if (!StartsWith(name, stem, 3))
            break;
        if (name[3] == '\0') {
            field.kind = pictures ? Kind::Pictures : Kind::Documents;
        } else if (name[4] == '_' && Numbered(name, 5, number) && number > 0) {
            if (name[3] == 'N')
                field.kind = pictures ? Kind::PicName : Kind::DocName;
            else if (name[3] == 'P')
                field.kind = pictures ? Kind::PicPath : Kind::DocPath;
            else if (name[3] == 'S')
                field.kind = pictures ? Kind::PicFlag : Kind::DocFlag;
            if (field.kind != Kind::Other)
                field.number = number;
        }
        break;
    }
    default:
        break;
    }
}

// Which attribute names of one element stand there for the first time. An object may carry a
// hundred thousand names: they go into an open-addressed table whose slots are fetched ahead of
// use, so that the cost of a name does not grow with how many there are.
class TFirstNames {
public:
    // firsts[k] is 1 for the first of each name, 0 for a repeat.
    void Mark(const std::vector<std::string_view> &names, std::vector<uint8_t> &firsts)
    {
        const size_t count = names.size();
        firsts.assign(count, 1);
        if (count <= kFew) {
            for (size_t k = 1; k < count; ++k)
                firsts[k] = std::find(names.begin(), names.begin() + qsizetype(k), names[k]) == names.begin() + qsizetype(k);
            return;
        }
        size_t size = 64;
        while (size < count * 2)
            size *= 2;
        const size_t mask = size - 1;
        Slots.assign(size, 0);
        Hashes.resize(count);
        for (size_t k = 0; k < count; ++k)
            Hashes[k] = std::hash<std::string_view>()(names[k]);
        for (size_t k = 0; k < count; ++k) {
            if (k + kAhead < count)
                __builtin_prefetch(&Slots[Hashes[k + kAhead] & mask]);
            // the upper half of a slot: part of the name's hash, never 0; the lower: its position
            const uint64_t tag = uint64_t(uint32_t(Hashes[k] >> 32) | 1u) << 32;
            for (size_t at = Hashes[k] & mask;; at = (at + 1) & mask) {
                const uint64_t slot = Slots[at];
                if (slot == 0) {
                    Slots[at] = tag | k;
                    break;
                }
                if ((slot & kTagBits) == tag && names[size_t(slot & ~kTagBits)] == names[k]) {
                    firsts[k] = 0;
                    break;
                }
            }
        }
        // a large table goes at once, rather than staying for every element after it
        if (size > 4096) {
            std::vector<uint64_t>().swap(Slots);
            std::vector<size_t>().swap(Hashes);
        }
    }

private:
    static constexpr size_t kFew = 16;
    static constexpr size_t kAhead = 16;
    static constexpr uint64_t kTagBits = 0xFFFFFFFF00000000ULL;
    std::vector<uint64_t> Slots;
    std::vector<size_t> Hashes;
};

class CatalogueReader {
public:
    CatalogueReader(TObiektySK &objects, bool append)
        : Objects(objects), Append(append)
    {
    }

    std::vector<std::unique_ptr<KWModulItem>> Modules;
    std::vector<std::unique_ptr<TObiektSK>> Items;
    std::vector<std::vector<TKeptAttribute>> Kept;
    std::vector<std::unique_ptr<GroupItem>> Groups;
    int LastId = 100000;
    size_t MaxElements = 0; // what the file's size has room for
    qint64 ObjectsCounted = 0; // what the "Number" of "Objects" says
    qint64 ObjectElements = 0; // object elements read, whether they could be read or not

    void IndexModules()
    {
        Index.clear();
        auto add = [this](KWModulItem *module) {
            ModuleIndex entry{module, module->Code.toUtf8(), {}};
            for (int i = 0; i < module->AttrCount(); ++i)
                entry.byId.emplace_back(module->GetAttr(i)->ID, i);
            std::stable_sort(entry.byId.begin(), entry.byId.end(),
                             [](const auto &a, const auto &b) { return a.first < b.first; });
            entry.byId.erase(std::unique(entry.byId.begin(), entry.byId.end(),
                                         [](const auto &a, const auto &b) { return a.first == b.first; }),
                             entry.byId.end());
            Index.push_back(std::move(entry));
        };
        // the catalogue's own modules come first, as a lookup in the catalogue would find them
        for (const auto &module : gCatalogue->Modules)
            add(module.get());
        for (const auto &module : Modules)
            add(module.get());
    }

    // Every element inside "Objects" is read whatever its "Number" says: the count is a hint.
    void ReadObjects(pugi::xml_node node, const TLoadProgress &progress)
    {
        int hint = 0;
        const pugi::xml_attribute number = node.attribute("Number");
        if (!number || !ParseInt(number.value(), hint) || hint < 0)
            hint = 0;
        ObjectsCounted += hint;
        int total = hint;
        // the store sized once from the count, when the file has room for that many elements
        // ("<Item/>" at the least), instead of growing through every doubling
        if (hint > 0 && size_t(hint) <= MaxElements)
            Items.reserve(Items.size() + size_t(hint));
        if (progress.Step)
            progress.Step(0, total);
        int position = 0;
        pugi::xml_node child = node.first_child();
        while (child) {
            ++position;
            total = std::max(total, position);
            if (progress.Step)
                progress.Step(position, total);
            if (child.type() == pugi::node_element && std::strcmp(child.name(), "Item") == 0) {
                ++ObjectElements;
                const size_t keptBefore = Kept.size();
                const size_t deferredBefore = Deferred.size();
                try {
                    ReadObject(child);
                } catch (const TReadError &) {
                    // one object that cannot be read stays in the file as it is
                    Kept.resize(keptBefore);
                    Deferred.resize(deferredBefore);
                    KeepWhole(child, child.attribute("ID"), LastId);
                    ++Report.KeptObjects;
                }
            } else {
                Keep(TKeptXml::Objects, child);
            }
            // the parsed element is done with: its memory goes back while the model grows
            const pugi::xml_node next = child.next_sibling();
            if (child.first_child())
                RemoveChildrenFlat(child);
            node.remove_child(child);
            child = next;
        }
    }

    void ReadGroups(pugi::xml_node node)
    {
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "Item") != 0) {
                Keep(TKeptXml::Groups, child);
                continue;
            }
            auto group = std::make_unique<GroupItem>();
            try {
                group->Modul = Text(Required(child, "Modul"));
                group->Atr_1 = RequiredInt(child, "Atr_1");
                group->Atr_2 = RequiredInt(child, "Atr_2");
            } catch (const TReadError &) {
                Keep(TKeptXml::Groups, child);
                continue;
            }
            if (!HasOnly(child, {"Modul", "Atr_1", "Atr_2"}) || child.first_child())
                ++Report.LeftOut;
            Groups.push_back(std::move(group));
        }
    }

    // An element or text of the file that is not read, kept for the next save.
    void Keep(TKeptXml::Place where, pugi::xml_node node)
    {
        QString xml = KeepNode(node, Report);
        if (!xml.isEmpty())
            KeptXml.push_back(TKeptXml{where, std::move(xml)});
    }

    // In the order the writer puts them down. Pieces of text that the writer would put side by side
    // read back as one, so they are one from the start: a second load reads what the first did.
    void ArrangeKeptXml()
    {
        std::stable_sort(KeptXml.begin(), KeptXml.end(),
                         [](const TKeptXml &a, const TKeptXml &b) { return a.Where < b.Where; });
        std::vector<TKeptXml> arranged;
        arranged.reserve(KeptXml.size());
        for (TKeptXml &xml : KeptXml) {
            if (!arranged.empty() && arranged.back().Where == xml.Where && IsKeptText(arranged.back().Xml)
                && IsKeptText(xml.Xml))
                arranged.back().Xml += u'\n' + xml.Xml;
            else
                arranged.push_back(std::move(xml));
        }
        KeptXml = std::move(arranged);
    }

    // The long values, each made from the file's bytes on one of the processor's cores. They are
    // most of the text a catalogue holds, and one thread making them all is a large part of the
    // load.
    // Called once every object is read, before anything reads the values.
    void MakeLongValues()
    {
        const std::vector<size_t> bounds =
            Parallel::EvenBounds(Deferred.size(), Parallel::PieceCount(Deferred.size(), 50000));
        Parallel::RunPieces(bounds, [this](size_t, size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k)
                *Deferred[k].Target = Utf8(Deferred[k].Utf8Text);
        });
        Deferred.clear();
    }

    // Objects whose own number could not be read take the next free ones, in file order, once
    // every number of the file is known.
    void NumberObjectsWithoutOne()
    {
        for (TObiektSK *object : WithoutNumber) {
            object->ID = ++LastId;
            if (object->FindValue(FixedAttr::ID))
                object->SetValue(FixedAttr::ID, QString::number(object->ID), true, 0);
        }
        Report.NewNumbers += int(WithoutNumber.size());
    }

    std::vector<TKeptXml> KeptXml;
    TLoadReport Report;

private:
    // Short texts repeat across a catalogue (yes/no, dates, countries, quantities): one shared
    // copy of each saves a string per value. A small direct-mapped cache keeps the lookups in the
    // processor's cache.
    QString Text(const char *value)
    {
        // the first bytes in two words, finding the end on the way
        uint64_t words[2] = {0, 0};
        auto *bytes = reinterpret_cast<char *>(words);
        size_t size = 0;
        while (size <= kPooledSize && value[size]) {
            if (size < kPooledSize)
                bytes[size] = value[size];
            ++size;
        }
        if (size == 0)
            return QString();
        if (size > kPooledSize)
            return Utf8(value, qsizetype(size + std::strlen(value + size)));
        uint64_t hash = (words[0] * 0x9E3779B97F4A7C15ULL) ^ (words[1] * 0xC2B2AE3D27D4EB4FULL) ^ size;
        hash ^= hash >> 32;
        PoolEntry &entry = Pool[(hash ^ (hash >> 17)) & (kPoolSlots - 1)];
        if (entry.size == size && entry.words[0] == words[0] && entry.words[1] == words[1])
            return entry.text;
        QString text = Utf8(value, qsizetype(size));
        // a taken slot keeps its text: what comes early in a file tends to come again
        if (entry.size == 0) {
            entry.words[0] = words[0];
            entry.words[1] = words[1];
            entry.size = size;
            entry.text = text;
        }
        return text;
    }

    static bool LongerThanPooled(const char *text)
    {
        for (size_t k = 0; k <= kPooledSize; ++k) {
            if (text[k] == '\0')
                return false;
        }
        return true;
    }

    const ModuleIndex *FindModule(const char *code) const
    {
        for (const ModuleIndex &entry : Index) {
            if (std::strcmp(entry.code.constData(), code) == 0)
                return &entry;
        }
        return nullptr;
    }

    static int Position(const ModuleIndex &entry, int id)
    {
        const auto found = std::lower_bound(entry.byId.begin(), entry.byId.end(), id,
                                            [](const auto &item, int wanted) { return item.first < wanted; });
        return (found != entry.byId.end() && found->first == id) ? found->second : -1;
    }

    static bool IsSingle(Kind kind)
    {
        return kind == Kind::Id || kind == Kind::Kod || kind == Kind::KodI || kind == Kind::Pictures
               || kind == Kind::Documents;
    }

    // The attribute of a name that stands once in an element.
    Field *Single(Kind kind)
    {
        const int index = First[size_t(kind)];
        return index < 0 ? nullptr : &Fields[size_t(index)];
    }

    void ReadFiles(Kind countKind, Kind nameKind, Kind pathKind, Kind flagKind, std::vector<TPlikM> &files)
    {
        const Field *countField = Single(countKind);
        if (!countField)
            return;
        int count = 0;
        if (!ParseInt(countField->attr.value(), count))
            throw TReadError();
        if (count <= 0)
            return;
        // every position up to the count needs its own attributes, so no more than there are
        if (size_t(count) > Fields.size())
            throw TReadError();
        const size_t size = size_t(count);
        FileNames.assign(size, nullptr);
        FilePaths.assign(size, nullptr);
        FileFlags.assign(size, nullptr);
        for (Field &field : Fields) {
            std::vector<const char *> *slot = field.kind == nameKind   ? &FileNames
                                              : field.kind == pathKind ? &FilePaths
                                              : field.kind == flagKind ? &FileFlags
                                                                       : nullptr;
            if (!slot || field.number > count)
                continue;
            field.used = true;
            const char *&target = (*slot)[size_t(field.number - 1)];
            if (target)
                ++Report.LeftOut;
            else
                target = field.attr.value();
        }
        files.reserve(size);
        for (size_t k = 0; k < size; ++k) {
            if (!FileNames[k] || !FilePaths[k])
                throw TReadError();
            files.push_back(TPlikM{Text(FilePaths[k]), Text(FileNames[k]), FileFlags[k] ? Text(FileFlags[k]) : QString()});
        }
    }

    int TakeNumber()
    {
        return Append ? ++LastId : LastId;
    }

    void ReadObject(pugi::xml_node node)
    {
        Fields.clear();
        First.fill(-1);
        for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
            Field &field = Fields.emplace_back();
            field.attr = attr;
            Classify(field);
            if (IsSingle(field.kind)) {
                field.used = true;
                int &first = First[size_t(field.kind)];
                if (first < 0)
                    first = int(Fields.size() - 1);
                else
                    ++Report.LeftOut; // a name twice: the first counts
            }
        }

        const Field *idField = Single(Kind::Id);
        int id = 0;
        const bool numbered = idField && ParseInt(idField->attr.value(), id);
        const Field *kodIField = Single(Kind::KodI);
        if (Append)
            id = ++LastId;
        else if (numbered)
            LastId = std::max(LastId, id);
        const Field *kodField = Single(Kind::Kod);
        const ModuleIndex *entry = FindModule(kodField ? kodField->attr.value() : "");
        if (!entry) {
            // written back as it came, a number it lacks included
            KeepWhole(node, idField ? idField->attr : pugi::xml_attribute(), id);
            ++Report.KeptObjects;
            return;
        }

        auto object = std::make_unique<TObiektSK>(&Objects);
        object->ID = id;
        if (kodIField)
            object->KOD_I = Text(kodIField->attr.value());
        // the same text as the module's code: share it
        object->KOD = entry->module->Code;

        Slots.assign(size_t(entry->module->AttrCount()), nullptr);
        size_t valueCount = 0;
        for (Field &field : Fields) {
            if (field.kind != Kind::Value)
                continue;
            const int position = Position(*entry, field.number);
            if (position < 0)
                continue; // an attribute the module lacks: kept below
            field.used = true;
            if (Slots[size_t(position)]) {
                ++Report.LeftOut;
                continue;
            }
            Slots[size_t(position)] = &field;
            ++valueCount;
        }
        object->Values.reserve(valueCount);
        for (size_t position = 0; position < Slots.size(); ++position) {
            const Field *value = Slots[position];
            if (!value)
                continue;
            const TOpisAtr *def = entry->module->GetAttr(int(position));
            int currency = 0;
            if (def->IsMoney()) {
                for (Field &field : Fields) {
                    if (field.kind == Kind::Currency && field.number == value->number) {
                        if (field.used) {
                            ++Report.LeftOut;
                            continue;
                        }
                        field.used = true;
                        if (!ParseInt(field.attr.value(), currency))
                            throw TReadError();
                        break;
                    }
                }
            }
            const char *text = value->attr.value();
            if (LongerThanPooled(text)) {
                // a stand-in until the text is made: an empty value would take no currency
                static const QString standIn = QStringLiteral(" ");
                object->SetValue(def->ID, standIn, false, currency);
                Deferred.push_back(TDeferredText{&object->Values.back().Value, text});
            } else {
                object->SetValue(def->ID, Text(text), false, currency);
            }
        }

        ReadFiles(Kind::Pictures, Kind::PicName, Kind::PicPath, Kind::PicFlag, object->Pictures);
        ReadFiles(Kind::Documents, Kind::DocName, Kind::DocPath, Kind::DocFlag, object->Documents);

        // what the module does not define is kept, the first of each name
        Unused.clear();
        UnusedNames.clear();
        for (const Field &field : Fields) {
            if (!field.used) {
                Unused.push_back(&field);
                UnusedNames.emplace_back(field.attr.name());
            }
        }
        KeptNames.Mark(UnusedNames, Firsts);
        if (!Unused.empty())
            object->KeptAttributes.reserve(Unused.size() + 1);
        for (size_t k = 0; k < Unused.size(); ++k) {
            const QString name = Utf8(Unused[k]->attr.name());
            if (!Firsts[k] || !IsSimpleName(name)) {
                ++Report.LeftOut;
                continue;
            }
            object->KeptAttributes.push_back(TKeptAttribute{name, Utf8(Unused[k]->attr.value())});
        }
        KeepContent(node, object->KeptAttributes);

        if (!Append && !numbered)
            WithoutNumber.push_back(object.get());
        Items.push_back(std::move(object));
    }

    // What stands inside an object element (elements, text), as it stands.
    void KeepContent(pugi::xml_node node, std::vector<TKeptAttribute> &kept)
    {
        if (!node.first_child())
            return;
        QString xml;
        if (!KeepAsXml(node, false, xml, &Report.LeftOut)) {
            ++Report.TooDeep;
            return;
        }
        if (!xml.isEmpty()) {
            kept.push_back(TKeptAttribute{kKeptContentName, xml});
            if (!HoldsOnlyNotes(node))
                ++Report.KeptElements;
        }
    }

    // An object of a module the catalogue does not have: every attribute as it stands, so that
    // the next save writes it back (renumbered only when appending).
    void KeepWhole(pugi::xml_node node, pugi::xml_attribute idAttr, int id)
    {
        std::vector<TKeptAttribute> attributes;
        UnusedNames.clear();
        for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute())
            UnusedNames.emplace_back(attr.name());
        KeptNames.Mark(UnusedNames, Firsts);
        size_t k = 0;
        for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute(), ++k) {
            const QString name = Utf8(attr.name());
            if (!Firsts[k] || !IsSimpleName(name)) {
                ++Report.LeftOut;
                continue;
            }
            const QString value = (Append && idAttr && attr == idAttr) ? QString::number(id) : Utf8(attr.value());
            attributes.push_back(TKeptAttribute{name, value});
        }
        KeepContent(node, attributes);
        Kept.push_back(std::move(attributes));
    }

    static constexpr size_t kPooledSize = 16;
    static constexpr size_t kPoolSlots = 1 << 13;
    struct PoolEntry {
        uint64_t words[2] = {0, 0};
        size_t size = 0;
        QString text;
    };

    TObiektySK &Objects;
    bool Append;
    std::vector<PoolEntry> Pool = std::vector<PoolEntry>(kPoolSlots);
    std::vector<ModuleIndex> Index;
    std::vector<Field> Fields;
    std::array<int, size_t(Kind::Other) + 1> First{};
    std::vector<const Field *> Slots;
    std::vector<const char *> FileNames, FilePaths, FileFlags;
    // the attributes of one element that are kept: the first of a name is
    TFirstNames KeptNames;
    std::vector<const Field *> Unused;
    std::vector<std::string_view> UnusedNames;
    std::vector<uint8_t> Firsts;
    std::vector<TObiektSK *> WithoutNumber;
    // A value read but not made yet: its text lies in the file's bytes, which outlive the reader,
    // and its object's values are not added to until it is made.
    struct TDeferredText {
        QString *Target;
        const char *Utf8Text;
    };
    std::vector<TDeferredText> Deferred;
};

// ---------------------------------------------------------------------------------------------
// Writing

// False when the text was in the set already.
bool Insert(QSet<QStringView> &set, const QString &text)
{
    const qsizetype before = set.size();
    set.insert(QStringView(text));
    return set.size() != before;
}

// Would a kept attribute stand beside one that the object itself writes?
bool WrittenByObject(const QString &name, const TObiektSK &object)
{
    const QByteArray bytes = name.toUtf8();
    const char *text = bytes.constData();
    int number = 0;
    if (bytes == "ID" || bytes == "KOD" || bytes == "KOD_I" || bytes == "ZDJ" || bytes == "DOK")
        return true;
    if (bytes.startsWith("F_W_") && Numbered(text, 4, number)) {
        const TDaneAtr *value = object.FindValue(number);
        return value && !value->Value.isEmpty() && value->Currency > 0;
    }
    if (bytes.startsWith("F_") && Numbered(text, 2, number)) {
        const TDaneAtr *value = object.FindValue(number);
        return value && !value->Value.isEmpty();
    }
    const bool pictures = bytes.startsWith("ZDJ");
    if ((pictures || bytes.startsWith("DOK")) && bytes.size() > 5 && bytes[4] == '_'
        && (bytes[3] == 'N' || bytes[3] == 'P' || bytes[3] == 'S') && Numbered(text, 5, number)) {
        const size_t count = pictures ? object.Pictures.size() : object.Documents.size();
        return number >= 1 && size_t(number) <= count;
    }
    return false;
}

// The kept attributes, then what stood inside the element; the caller ends the element.
void WriteKept(TXmlWriter &writer, const std::vector<TKeptAttribute> &kept, const TObiektSK *object)
{
    const TKeptAttribute *content = nullptr;
    // the first of a name is written; a set only when there are many to tell apart
    QSet<QStringView> written;
    if (kept.size() > 8)
        written.reserve(qsizetype(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) {
        const TKeptAttribute &attr = kept[i];
        if (attr.Name == kKeptContentName && !content)
            content = &attr;
        if (!IsSimpleName(attr.Name) || (object && WrittenByObject(attr.Name, *object)))
            continue;
        const bool repeated =
            kept.size() > 8 ? !Insert(written, attr.Name)
                            : std::any_of(kept.begin(), kept.begin() + qsizetype(i),
                                          [&attr](const TKeptAttribute &earlier) { return earlier.Name == attr.Name; });
        if (!repeated)
            writer.AttrNamed(attr.Name, attr.Value);
    }
    if (content)
        writer.Content(content->Value);
}

void WriteKeptXml(TXmlWriter &writer, const std::vector<TKeptXml> &kept, TKeptXml::Place where)
{
    for (const TKeptXml &xml : kept) {
        if (xml.Where == where)
            writer.Raw(xml.Xml);
    }
}

void WriteFiles(TXmlWriter &writer, const char *countName, const char *nameKey, const char *pathKey,
                const char *flagKey, const std::vector<TPlikM> &files)
{
    writer.Attr(countName, int(files.size()));
    for (size_t k = 0; k < files.size(); ++k) {
        const int position = int(k) + 1;
        writer.AttrNumbered(nameKey, position, files[k].Name);
        writer.AttrNumbered(pathKey, position, files[k].Path);
        writer.AttrNumbered(flagKey, position, files[k].PrintFlag);
    }
}

void WriteObject(TXmlWriter &writer, const TObiektSK &object, std::vector<int> &seen)
{
    writer.Start("Item");
    writer.Attr("ID", object.ID);
    writer.Attr("KOD", object.KOD);
    writer.Attr("KOD_I", object.KOD_I);
    seen.clear();
    for (const TDaneAtr &value : object.Values) {
        // the first value of an id is the one every reader sees
        if (std::find(seen.begin(), seen.end(), value.AttrId) != seen.end())
            continue;
        seen.push_back(value.AttrId);
        if (value.Value.isEmpty())
            continue;
        writer.AttrNumbered("F_", value.AttrId, value.Value);
        if (value.HasCurrency())
            writer.AttrNumbered("F_W_", value.AttrId, value.Currency);
    }
    WriteFiles(writer, "ZDJ", "ZDJN_", "ZDJP_", "ZDJS_", object.Pictures);
    WriteFiles(writer, "DOK", "DOKN_", "DOKP_", "DOKS_", object.Documents);
    WriteKept(writer, object.KeptAttributes, &object);
    writer.End();
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace {

// The file's bytes as the parser takes them: UTF-8, the DOCTYPE's entities in place, nothing XML
// forbids. False when the file cannot be read or is too short to be a catalogue.
bool ReadForParser(const QString &path, QByteArray &bytes, TLoadReport &report)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return false;
    }
    if (bytes.size() <= 10)
        return false;
    if (!PrepareUtf8(bytes, false)) {
        // bytes that are no text of any encoding named: the rest still reads
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        report.ReplacedBytes = MendUtf8(bytes);
    }
    report.LeftOut += ApplyDocumentType(bytes);
    // what XML cannot hold is not read, so the file the next save writes holds what was read
    report.RemovedCharacters = RemoveForbiddenCharacters(bytes);
    return true;
}

bool IsNamed(pugi::xml_node node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// After a cut: the element that was cut off inside "Types", "Objects" or "Groups" (or one beside
// them) is taken out whole, and what was lost there is counted.
void RemoveUnfinished(const pugi::xml_document &document, pugi::xml_node root, const TCut &cut, TLoadReport &report)
{
    report.Cut = 1;
    // the elements open at the cut end their parents: each is the last child of the one before
    std::vector<pugi::xml_node> open;
    for (pugi::xml_node node = document.last_child(); node && open.size() < cut.Open.size(); node = node.last_child()) {
        if (node.type() != pugi::node_element)
            break;
        open.push_back(node);
    }
    if (open.empty() || open.front() != root || open.size() != cut.Open.size())
        return;
    const auto isList = [](pugi::xml_node node) {
        return IsNamed(node, "Types") || IsNamed(node, "Objects") || IsNamed(node, "Groups");
    };
    const auto count = [&report](pugi::xml_node parent) {
        if (IsNamed(parent, "Objects"))
            ++report.CutObjects;
        else if (IsNamed(parent, "Types"))
            ++report.CutModules;
        else
            ++report.LeftOut;
    };
    const size_t unfinished = open.size() >= 2 && isList(open[1]) ? 2 : 1;
    if (open.size() > unfinished) {
        const pugi::xml_node node = open[unfinished];
        const pugi::xml_node parent = node.parent();
        count(parent);
        RemoveChildrenFlat(node);
        pugi::xml_node(parent).remove_child(node);
    } else if (cut.PartialStartTag) {
        count(open.back()); // an element cut in its start tag
    }
}

} // namespace

int TDM::LoadDatabase(const QString &path, TObiektySK &objects, bool append)
{
    LoadIncomplete = true;
    Report = TLoadReport();
    if (!gCatalogue || path.isEmpty())
        return 0;
    QByteArray bytes;
    TLoadReport report;
    if (!ReadForParser(path, bytes, report))
        return 0;
    const int strayText = TextOutsideRoot(bytes);
    pugi::xml_document document;
    // the parser works inside our copy of the file; the texts stay where they lie
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), KeepingParseOptions(), pugi::encoding_utf8);
    TCut cut;
    if (parsed) {
        report.LeftOut += strayText;
    } else {
        // Cut off or damaged part-way: what stands whole before the damage is read. The parse
        // took the bytes apart, so they are read again.
        document.reset();
        report = TLoadReport();
        if (!ReadForParser(path, bytes, report))
            return 0;
        // at the very end the parser names the last byte, which may still close a tag
        const qsizetype damage = qsizetype(parsed.offset) + 1 >= bytes.size() ? bytes.size() : qsizetype(parsed.offset);
        cut = FindCut(bytes, damage);
        bytes = CloseAtCut(bytes, cut);
        if (!document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), KeepingParseOptions(), pugi::encoding_utf8))
            return 0;
    }
    const pugi::xml_node root = document.child("Database");
    if (!root) {
        // bytes with no element at all are no XML; another root is another kind of file
        for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
            if (node.type() == pugi::node_element) {
                Prompt::warning(BadStructureMessage(path));
                break;
            }
        }
        return 0;
    }
    if (!parsed)
        RemoveUnfinished(document, root, cut, report);

    CatalogueReader reader(objects, append);
    reader.Report = report;
    reader.MaxElements = size_t(bytes.size()) / 7;
    reader.LastId = append ? objects.LastID : 100000;
    if (!append) {
        const pugi::xml_attribute stored = root.attribute("ID");
        int number = 0;
        if (stored && ParseInt(stored.value(), number))
            reader.LastId = number;
        else if (stored)
            ++reader.Report.LeftOut;
    }
    if (!HasOnly(root, {"ID"}))
        ++reader.Report.LeftOut;
    // comments and instructions around the root stay where they stood; another element cannot
    bool beforeRoot = true;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        if (node == root)
            beforeRoot = false;
        else if (node.type() == pugi::node_element)
            ++reader.Report.LeftOut;
        else
            reader.Keep(beforeRoot ? TKeptXml::Prolog : TKeptXml::Epilog, node);
    }

    // every "Types" first, so that objects find their modules whatever the order
    for (pugi::xml_node types = root.child("Types"); types; types = types.next_sibling("Types")) {
        for (pugi::xml_node child = types.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "Type") != 0) {
                reader.Keep(TKeptXml::Types, child);
                continue;
            }
            auto module = std::make_unique<KWModulItem>();
            TLoadReport moduleReport;
            if (ReadModule(child, *module, moduleReport) == 1)
                reader.Report += moduleReport;
            else {
                // a module that cannot be read stays in the file; its objects are kept whole
                QString xml;
                if (KeepAsXml(child, true, xml, &reader.Report.LeftOut)) {
                    reader.KeptXml.push_back(TKeptXml{TKeptXml::Types, xml});
                    ++reader.Report.KeptModules;
                } else {
                    ++reader.Report.TooDeep;
                }
                continue;
            }
            module->CreateDefaultAttributes(false);
            reader.Modules.push_back(std::move(module));
        }
    }
    reader.IndexModules();

    if (Progress.Start)
        Progress.Start();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        const char *name = child.type() == pugi::node_element ? child.name() : "";
        if (std::strcmp(name, "Objects") == 0)
            reader.ReadObjects(child, Progress);
        else if (std::strcmp(name, "Groups") == 0)
            reader.ReadGroups(child);
        else if (std::strcmp(name, "Types") != 0)
            reader.Keep(TKeptXml::Database, child);
    }
    reader.MakeLongValues();
    if (!append)
        reader.NumberObjectsWithoutOne();
    BuildSearchTexts(reader.Items);
    reader.ArrangeKeptXml();
    // objects that "Objects" counts but the cut took away
    if (reader.Report.Cut)
        reader.Report.CutObjects = int(std::clamp<qint64>(
            std::max<qint64>(reader.Report.CutObjects, reader.ObjectsCounted - reader.ObjectElements), 0, INT_MAX));

    // Everything read: only now does the catalogue change.
    if (!append)
        objects.Clear();
    objects.LastID = reader.LastId;
    objects.Items.reserve(objects.Items.size() + reader.Items.size());
    for (auto &object : reader.Items)
        objects.Add(std::move(object));
    for (auto &kept : reader.Kept)
        objects.KeptItems.push_back(std::move(kept));
    for (auto &kept : reader.KeptXml)
        objects.KeptXml.push_back(std::move(kept));
    for (auto &module : reader.Modules)
        gCatalogue->AddModule(std::move(module));
    for (auto &group : reader.Groups)
        gCatalogue->AddGroup(std::move(group));
    if (Progress.End)
        Progress.End();
    Report = reader.Report;
    LoadIncomplete = Report.Any();
    if (Report.Any())
        Prompt::warning(LoadReportMessage(path, Report));
    return 1;
}

QString LoadReportMessage(const QString &path, const TLoadReport &report)
{
    QString text = QStringLiteral("Plik danych [") + path
                   + QStringLiteral("] nie był w pełni poprawny. Wczytano wszystko, co dało się odczytać.\n");
    const auto line = [&text](int count, const char *what) {
        if (count > 0)
            text += QStringLiteral("\n- ") + QString::fromUtf8(what) + QStringLiteral(": ") + QString::number(count);
    };
    if (report.Cut)
        text += QStringLiteral("\n- plik jest urwany lub uszkodzony: to, co stoi za uszkodzeniem, nie zostało wczytane");
    line(report.CutObjects, "obiekty niepełne lub brakujące w uszkodzonej części pliku, pominięte");
    line(report.CutModules, "zbiory niepełne w uszkodzonej części pliku, pominięte");
    line(report.KeptObjects, "obiekty, których nie dało się odczytać, zachowane bez zmian");
    line(report.KeptModules, "zbiory, których nie dało się odczytać, zachowane bez zmian");
    line(report.KeptElements, "nieznane elementy i teksty, zachowane bez zmian");
    line(report.NewNumbers, "obiekty bez poprawnego numeru, którym nadano nowy numer");
    line(report.NamedByCode, "zbiory bez nazwy, nazwane swoim kodem");
    line(report.ReplacedBytes, "znaki spoza UTF-8, zastąpione znakiem \xEF\xBF\xBD");
    line(report.RemovedCharacters, "znaki niedozwolone w XML, usunięte");
    line(report.TooDeep, "elementy zagnieżdżone zbyt głęboko, pominięte");
    line(report.LeftOut, "inne pominięte atrybuty i elementy");
    text += QStringLiteral("\n\nZachowane fragmenty zostaną zapisane bez zmian. Przed pierwszym zapisem oryginalny "
                           "plik zostanie skopiowany do folderu Archiwum.");
    return text;
}

int TDM::SaveDatabase(const QString &path, TObiektySK &objects)
{
    SaveError.clear();
    if (path.isEmpty() || !gCatalogue)
        return 0;
    SafeFile file(path);
    if (!file.Open()) {
        SaveError = file.ErrorString();
        return 0;
    }
    TXmlWriter writer(file.Device());
    WriteKeptXml(writer, objects.KeptXml, TKeptXml::Prolog);
    writer.Start("Database");
    writer.Attr("ID", objects.LastID);

    writer.Start("Types");
    for (const auto &module : gCatalogue->Modules) {
        if (module->Code == kAllModulesCode)
            continue;
        writer.Start("Type");
        WriteModuleType(writer, *module);
        writer.End();
    }
    WriteKeptXml(writer, objects.KeptXml, TKeptXml::Types);
    writer.End();

    writer.Start("Objects");
    writer.Attr("Number", int(objects.Items.size() + objects.KeptItems.size()));
    std::vector<int> seen;
    for (const auto &object : objects.Items)
        WriteObject(writer, *object, seen);
    for (const auto &kept : objects.KeptItems) {
        writer.Start("Item");
        WriteKept(writer, kept, nullptr);
        writer.End();
    }
    WriteKeptXml(writer, objects.KeptXml, TKeptXml::Objects);
    writer.End();

    writer.Start("Groups");
    writer.Attr("Number", gCatalogue->GroupCount());
    for (const auto &group : gCatalogue->Groups) {
        writer.Start("Item");
        writer.Attr("Modul", group->Modul);
        writer.Attr("Atr_1", group->Atr_1);
        writer.Attr("Atr_2", group->Atr_2);
        writer.End();
    }
    WriteKeptXml(writer, objects.KeptXml, TKeptXml::Groups);
    writer.End();
    WriteKeptXml(writer, objects.KeptXml, TKeptXml::Database);
    writer.End();
    WriteKeptXml(writer, objects.KeptXml, TKeptXml::Epilog);

    if (!writer.Finish() || !file.Commit()) {
        file.Cancel();
        SaveError = file.ErrorString();
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------

bool KWBaza::Load(bool append)
{
    return DM && Objects && DM->LoadDatabase(FileName, *Objects, append) == 1;
}

bool KWBaza::Save()
{
    if (!DM || !Objects || DM->SaveDatabase(FileName, *Objects) != 1)
        return false;
    Objects->SetModified(false);
    return true;
}
