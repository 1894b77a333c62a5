// The household organiser's export reader on any bytes. The first byte picks the kind (its module
// key, record key and the module the importer builds); the rest is the export. A refused export
// changes neither the store nor its last number; a read one added exactly the objects it counts,
// each of the module, every picture and document on one of them, and the catalogue then saves and
// loads again.
#include "FuzzSupport.h"

#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"
#include "import/ImportDM.h"
#include "import/ImportModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport support;
    if (size == 0)
        return 0;
    ResetCoreGlobals();
    const std::vector<ImportModules::TOrganiserKind> &kinds = ImportModules::OrganiserKinds();
    const ImportModules::TOrganiserKind &kind = kinds[data[0] % kinds.size()];
    KWModulItem *module = gCatalogue->AddModule(ImportModules::BuildOrganiserModule(kind));
    const QString path = support.Write(QStringLiteral("in.xmk"), data + 1, size - 1);

    TObiektySK &store = *gCatalogue->Objects;
    const int lastId = store.LastID;
    const bool read = ImportDM::ImportSkrzynelExport(module, path, QString::fromLatin1(kind.Key), &store,
                                                     QString::fromLatin1(kind.RecordKey));
    const int objects = store.GetCount(false);
    if (!read) {
        if (objects != 0 || store.LastID != lastId || ImportDM::ImportedCount != 0)
            std::abort();
        return 0;
    }
    if (ImportDM::ImportedCount != objects || store.LastID != lastId + objects)
        std::abort();
    for (int i = 0; i < objects; ++i) {
        const TObiektSK *object = store.GetItem(i, false);
        if (object->KOD != module->Code || object->ID != lastId + 1 + i)
            std::abort();
        // what names a key goes to the first record of that key alone
        const bool first = ImportDM::FindByForeignId(store, object->SourceRecordNo, module->Code) == object;
        if (!first && (!object->Pictures.empty() || !object->Documents.empty()))
            std::abort();
    }
    if (!support.SavesAndLoadsAgain(store))
        std::abort();
    return 0;
}
