// The coin-file and home-library reader on any bytes. The first byte picks the kind (bit 0: coin
// file) and the quantity mode (bits 1-2); the rest is the file, read into a catalogue holding the
// module that the importer builds. A refused file changes neither the store nor its last number;
// a read file added exactly the objects it counts, each of the module, and the catalogue then
// saves and loads again.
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
    const bool coins = data[0] & 1;
    const int mode = (data[0] >> 1) & 3;
    KWModulItem *module = gCatalogue->AddModule(coins ? ImportModules::BuildCoinModule() : ImportModules::BuildBookModule());
    const QString path = support.Write(coins ? QStringLiteral("in.nv") : QStringLiteral("in.lb"), data + 1, size - 1);

    TObiektySK &store = *gCatalogue->Objects;
    const int lastId = store.LastID;
    const bool read = ImportDM::ImportBazaFile(module, path, coins ? QStringLiteral("Monety") : QStringLiteral("Ksiazki"),
                                               coins, mode, &store);
    const int objects = store.GetCount(false);
    if (!read) {
        if (objects != 0 || store.LastID != lastId || ImportDM::ImportedCount != 0)
            std::abort();
        return 0;
    }
    if (ImportDM::ImportedCount != objects || store.LastID < lastId + objects)
        std::abort();
    for (int i = 0; i < objects; ++i) {
        const TObiektSK *object = store.GetItem(i, false);
        if (object->KOD != module->Code || object->ID <= lastId || object->ID > store.LastID)
            std::abort();
    }
    if (!support.SavesAndLoadsAgain(store))
        std::abort();
    return 0;
}
