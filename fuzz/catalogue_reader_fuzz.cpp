// The catalogue reader on any bytes. Whatever loads must save, load again to the same model
// without mending anything more, and save to the same bytes: what the program writes, it reads
// back the same.
#include "CatalogueDescription.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport support;
    ResetCoreGlobals();
    const QString input = support.Write(QStringLiteral("in.xml"), data, size);
    if (support.Dm.LoadDatabase(input, *gCatalogue->Objects, false) != 1)
        return 0;
    const QStringList loaded = DescribeCatalogue();
    const QString first = support.Scratch.path() + QStringLiteral("/first.xml");
    if (support.Dm.SaveDatabase(first, *gCatalogue->Objects) != 1)
        std::abort();
    ResetCoreGlobals();
    if (support.Dm.LoadDatabase(first, *gCatalogue->Objects, false) != 1 || support.Dm.LastLoadReport().Changed())
        std::abort();
    if (DescribeCatalogue() != loaded)
        std::abort();
    const QString second = support.Scratch.path() + QStringLiteral("/second.xml");
    if (support.Dm.SaveDatabase(second, *gCatalogue->Objects) != 1)
        std::abort();
    if (FuzzSupport::Read(first) != FuzzSupport::Read(second))
        std::abort();
    return 0;
}
