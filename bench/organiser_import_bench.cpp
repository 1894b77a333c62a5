// The household organiser's export reader: into a catalogue of 100,000 generated objects, an
// export of 20,000 books with one picture and one document each, against the same export without
// its "Pictures" and "Documents". Attaching finds each record by its key in the read's own index,
// never by a scan of the store, so the two differ by the attaching alone.
#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"
#include "import/ImportDM.h"
#include "import/ImportModules.h"
#include "platform/SafeFile.h"
#include "support/CatalogueGenerator.h"
#include "support/MedianReporter.h"
#include "support/TimedRuns.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kCatalogueObjects = 100000;
constexpr int kRecords = 20000;

QByteArray Export(bool withFiles)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DatabaseSK ID=\"ksiazki\" KAT=\"Powieść&#10;Poezja\">\n<Records>\n";
    for (int i = 0; i < kRecords; ++i) {
        const QByteArray n = QByteArray::number(i);
        xml += "<Item IDK=\"" + n + "\" UID=\"B-" + n + "\" Tytul=\"Tytuł " + n + "\" Autor=\"Autor " + QByteArray::number(i % 500)
               + "\" Kategoria=\"Powieść\" Wydawca=\"Wydawca " + QByteArray::number(i % 40) + "\" RokWydania=\""
               + QByteArray::number(1950 + i % 70) + "\" Prezent=\"+\" Uzywana=\"-\" nastanie=\"+\" cenazakupu=\"25,00\""
               + " DATAWPR=\"01-02-2003\" Uwagi=\"Opis książki " + n + "\"/>\n";
    }
    xml += "</Records>\n";
    if (withFiles) {
        // in another order than the records, so that nothing gains from a guess
        xml += "<Pictures>\n";
        for (int i = kRecords - 1; i >= 0; --i)
            xml += "<Item ID=\"" + QByteArray::number(i) + "\" Name=\"okładka\" File=\"#k" + QByteArray::number(i) + ".jpg\"/>\n";
        xml += "</Pictures>\n<Documents>\n";
        for (int i = 0; i < kRecords; ++i)
            xml += "<Item ID=\"" + QByteArray::number((i * 7919) % kRecords) + "\" Name=\"recenzja\" File=\"#r.pdf\"/>\n";
        xml += "</Documents>\n";
    }
    return xml + "</DatabaseSK>\n";
}

// The generated catalogue with a fresh books module, without the objects of an earlier read.
void Prepare()
{
    TObiektySK &store = *gCatalogue->Objects;
    const int index = gCatalogue->IndexOfModule(QStringLiteral("im_ksiazki"));
    if (index >= 0)
        gCatalogue->DeleteModule(index, false);
    if (store.GetCount(false) != kCatalogueObjects)
        std::abort();
    gCatalogue->AddModule(ImportModules::BuildOrganiserModule(ImportModules::OrganiserKinds().front()));
}

bool Read(const QString &path)
{
    KWModulItem *module = gCatalogue->FindModule(QStringLiteral("im_ksiazki"));
    return ImportDM::ImportSkrzynelExport(module, path, QStringLiteral("ksiazki"), gCatalogue->Objects.get(),
                                          QStringLiteral("IDK"))
           && ImportDM::ImportedCount == kRecords && ImportDM::Skipped.Pictures == 0;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    CoreStartup();
    TDM dm;
    DM = &dm;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    const QString withFiles = folder.path() + QStringLiteral("/ksiazki.xmk");
    const QString recordsOnly = folder.path() + QStringLiteral("/ksiazki-bez-plikow.xmk");
    if (!SafeFile::WriteAll(withFiles, Export(true)) || !SafeFile::WriteAll(recordsOnly, Export(false)))
        return 2;

    ResetCoreGlobals();
    CatalogueGenerator::Options options;
    options.objects = kCatalogueObjects;
    CatalogueGenerator::Generate(*gCatalogue, options);

    RegisterTimed("Records", Prepare, [recordsOnly] { return Read(recordsOnly); }, false);
    RegisterTimed("RecordsPicturesDocuments", Prepare, [withFiles] { return Read(withFiles); }, false);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double records = reporter.seconds["Records"];
    const double all = reporter.seconds["RecordsPicturesDocuments"];
    std::printf("\n%d records into %d objects: records alone %.1f ms, with a picture and a document each %.1f ms, "
                "ratio %.2f (target <= 2.0)\n",
                kRecords, kCatalogueObjects, records * 1e3, all * 1e3, records > 0 ? all / records : 0);
    DM = nullptr;
    CoreShutdown();
    benchmark::Shutdown();
    return 0;
}
