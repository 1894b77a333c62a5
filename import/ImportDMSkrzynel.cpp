// The reader of the household organiser's exports: root "DatabaseSK" with its dictionaries,
// "Records" holding one "Item" per record, "Pictures" and "Documents" naming their record by key.
#include "import/ImportDM.h"
#include "import/ImportDMSupport.h"

#include "core/Bazaunit.h"
#include "core/Funkcjegeo.h"
#include "core/XmlSupport.h"
#include "core/Zmienneglobalne.h"

#include <QHash>

#include <cstring>
#include <memory>
#include <vector>

namespace ImportDM {

namespace {

// Ties a root attribute of the export to one dictionary of the module: Key is compared with the
// module key, ImportCode finds the attribute that takes the lines.
struct TDictionaryRow {
    const char *Key;
    const char *RootAttribute;
    const char *ImportCode;
};

// A key may own several rows, as "ksiazki" does with KAT and OPR, so the lookup has to run through
// the whole table.
const TDictionaryRow kDictionaries[] = {
    {"ksiazki", "KAT", "Kategoria"}, {"ksiazki", "OPR", "oprawaksiazki"}, {"sprzet", "KAT", "GRUPASPRZETU"},
    {"kontakty", "TYT", "TYTUL"},    {"kontakty", "GRU", "GRUPA"},        {"muzyka", "KAT", "Kategoria"},
    {"filmy", "KAT", "Kategoria"},   {"programy", "KAT", "kategoria"},    {"programy", "LIC", "typlicencji"},
};

// Keeps a read apart from the store: records gather in Items, pictures and documents are attached
// to them there, and the caller hands them over once no record can be refused any more.
class ExportReader {
public:
    ExportReader(const KWModulItem &module, const QByteArray &recordKey, TObiektySK &owner, TObiektySK &numbers)
        : Module(module), RecordKey(recordKey), Owner(owner), Numbers(numbers), Codes(module), Today(TodayDateText())
    {
    }

    // ByKey points at the objects owned here. Growth of the vector moves the pointers, not the
    // objects, so those addresses stay good.
    std::vector<std::unique_ptr<TObiektSK>> Items;

    void ReadRecord(pugi::xml_node node, int record)
    {
        auto object = std::make_unique<TObiektSK>(&Owner);
        object->KOD = Module.Code;
        // Takes the id from the shared counter at once, which is why a refused read has to put
        // LastID back.
        object->SetID(Numbers.NextID(), true);
        Codes.Read(node);
        for (size_t d = 0; d < Codes.Count(); ++d) {
            const char *raw = Codes.Value(d);
            // Null means the attribute is absent and leaves the value unset; an empty attribute is
            // not null and is still stored.
            if (!raw)
                continue;
            const TOpisAtr &def = Codes.Def(d);
            QString value;
            // The signs become Y and N just for yes/no attributes; in a text attribute a lone "-"
            // stays as written.
            if (def.IsYesNo() && std::strcmp(raw, "+") == 0)
                value = QStringLiteral("Y");
            else if (def.IsYesNo() && std::strcmp(raw, "-") == 0)
                value = QStringLiteral("N");
            else
                value = XmlSupport::Utf8(raw);
            object->SetValue(def.ID, value, true, 0);
        }
        if (Module.IsCountable()) {
            // Read straight from the node, since not every kind has a row for it (muzyka has
            // none). "-" gives 0; "+", other text or no attribute gives 1.
            const pugi::xml_attribute inStock = node.attribute("nastanie");
            const bool notHeld = inStock && std::strcmp(inStock.value(), "-") == 0;
            object->SetValue(FixedAttr::Ilosc, notHeld ? QStringLiteral("0") : QStringLiteral("1"), true, 0);
        }
        // Runs after the values, so a date brought by the export wins over today's.
        if (!object->FindValue(FixedAttr::DataWprowadzenia))
            object->SetValue(FixedAttr::DataWprowadzenia, Today, false, 0);

        const pugi::xml_attribute key = node.attribute(RecordKey.constData());
        const QString label = QStringLiteral("Wpis nr ") + QString::number(record) + QStringLiteral(": ");
        if (!key)
            throw TRefusal{label + QStringLiteral("brak atrybutu ") + QString::fromUtf8(RecordKey) + QLatin1Char('.')};
        int number = 0;
        if (!XmlSupport::ParseInt(key.value(), number))
            throw TRefusal{label + QStringLiteral("atrybut ") + QString::fromUtf8(RecordKey)
                           + QStringLiteral(" nie jest liczbą całkowitą.")};
        object->SourceRecordNo = number;
        object->BuildSearchText();
        // the first record of a key takes its pictures and documents
        if (!ByKey.contains(number))
            ByKey.insert(number, object.get());
        Items.push_back(std::move(object));
    }

    // Each "Item" to the first record of its "ID"; returns how many named none.
    int Attach(pugi::xml_node list, bool pictures) const
    {
        int dropped = 0;
        for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element || std::strcmp(item.name(), "Item") != 0)
                continue;
            int number = 0;
            const pugi::xml_attribute id = item.attribute("ID");
            // A missing ID, one that is no number and an unknown number all end as null, for
            // QHash::value gives a null pointer when the key is absent.
            TObiektSK *owner = (id && XmlSupport::ParseInt(id.value(), number)) ? ByKey.value(number) : nullptr;
            if (!owner) {
                ++dropped;
                continue;
            }
            TPlikM entry{XmlSupport::Utf8(item.attribute("File").value()), XmlSupport::Utf8(item.attribute("Name").value()), QString()};
            (pictures ? owner->Pictures : owner->Documents).push_back(std::move(entry));
        }
        return dropped;
    }

private:
    const KWModulItem &Module;
    // An own copy, because the caller passes a temporary.
    const QByteArray RecordKey;
    TObiektySK &Owner;
    TObiektySK &Numbers;
    TImportCodes Codes;
    // Taken once, so one import carries a single date even when it runs past midnight.
    const QString Today;
    QHash<int, TObiektSK *> ByKey;
};

} // namespace

bool ImportSkrzynelExport(KWModulItem *module, const QString &path, const QString &moduleKey, TObiektySK *objects,
                          const QString &recordKey)
{
    QString failure;
    // The failure text is bound by reference, so ReportFailure sees what the read wrote into it.
    return ReportFailure(ReadSkrzynelExport(module, path, moduleKey, objects, recordKey, failure), failure);
}

bool ReadSkrzynelExport(KWModulItem *module, const QString &path, const QString &moduleKey, TObiektySK *objects,
                        const QString &recordKey, QString &failure)
{
    failure.clear();
    ImportedCount = 0;
    Skipped = TSkipped();
    // Leaves failure empty, so ReportFailure stays silent.
    if (!module || !objects)
        return false;

    // Declared ahead of the document so that it is destroyed after it.
    QByteArray bytes;
    pugi::xml_document document;
    const pugi::xml_node root = LoadDocument(path, bytes, document) ? document.child("DatabaseSK") : pugi::xml_node();
    const pugi::xml_attribute rootId = root.attribute("ID");
    // A root without an ID is accepted; one with an ID must match the key exactly, letter case
    // included.
    if (!root || (rootId && XmlSupport::Utf8(rootId.value()) != moduleKey)) {
        failure = RefusalMessage(path, QString());
        return false;
    }

    // New ids come from the catalogue's store when there is one, even if the objects go to another
    // store.
    TObiektySK &numbers = (gCatalogue && gCatalogue->Objects) ? *gCatalogue->Objects : *objects;
    const int lastId = numbers.LastID;
    ExportReader reader(*module, recordKey.toUtf8(), *objects, numbers);
    const pugi::xml_node records = root.child("Records");
    try {
        TReadProgress progress(CountElements(records));
        int record = 0;
        for (pugi::xml_node child = records.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            // The record number counts "Item" elements while progress counts every element: Item,
            // other, Item ends at record 2 and step 3.
            if (std::strcmp(child.name(), "Item") == 0)
                reader.ReadRecord(child, ++record);
            progress.Step();
        }
    } catch (const TRefusal &fault) {
        // The progress object is already gone here, as leaving the try block destroys it. Nothing
        // has reached the store yet, so dropping the items and resetting LastID undoes the read.
        reader.Items.clear();
        numbers.LastID = lastId;
        failure = RefusalMessage(path, fault.Detail);
        return false;
    }
    Skipped.Pictures = reader.Attach(root.child("Pictures"), true);
    Skipped.Documents = reader.Attach(root.child("Documents"), false);

    // the whole export has read: now the module and the store change
    const QByteArray key = moduleKey.toUtf8();
    for (const TDictionaryRow &row : kDictionaries) {
        if (key != row.Key)
            continue;
        const pugi::xml_attribute lines = root.attribute(row.RootAttribute);
        TOpisAtr *def = module->FindAttrByImportCode(QString::fromLatin1(row.ImportCode));
        // The module keeps its own lines when the export lacks the attribute.
        if (lines && def)
            def->DictionaryValue = XmlSupport::SplitLines(XmlSupport::Utf8(lines.value()));
    }
    ImportedCount = AddToStore(reader.Items, *objects);
    return true;
}

TObiektSK *FindByForeignId(const TObiektySK &objects, int number, const QString &moduleCode)
{
    for (const auto &object : objects.Items) {
        // Numbers of the export can repeat between modules, so the module code has to match too;
        // the first match in store order wins.
        if (object->SourceRecordNo == number && object->KOD == moduleCode)
            return object.get();
    }
    return nullptr;
}

} // namespace ImportDM
