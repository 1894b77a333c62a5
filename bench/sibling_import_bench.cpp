// The coin-file and home-library readers against the load of the same objects from "baza.xml": a
// generated home-library file of 100,000 books (about 25 attributes each) and a coin file of
// 30,000 coins with three transactions each, imported into a fresh catalogue; the objects the
// import made are saved and that file is loaded as the comparison.
#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"
#include "import/ImportDM.h"
#include "import/ImportModules.h"
#include "platform/SafeFile.h"
#include "support/MedianReporter.h"
#include "support/TimedRuns.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

// One measured case, filled in by main before anything is timed. The file member names the
// generated input and catalogue the file saved from the objects that its import made, so both
// benchmarks of a case handle the same objects.
struct Input {
    std::string label;
    bool coins = false;
    // Counted in transactions for coins (30,000 x 3 = 90,000) and in books for the library file.
    int objects = 0; // what the import adds
    QString file;
    QString catalogue;
};

const char *const kWords[] = {"Łódź", "żółw", "Kraków", "pięść", "Gdańsk", "źdźbło", "Toruń", "ćma", "Poznań", "ślimak"};

// The moduli 10 and 977 share no factor, so 9,770 numbers in a row give different texts before the
// series repeats. Word(980) is "Łódź 3": 980 % 10 = 0 picks the first word and 980 % 977 = 3.
QByteArray Word(int i)
{
    return QByteArray(kWords[i % 10]) + ' ' + QByteArray::number(i % 977);
}

// Puts the XML together as plain text and escapes nothing, so no word or literal used here may
// hold a quote, "&" or "<". Small remainders keep some columns repetitive, such as 50 values of
// Wydawca and 7 of Kategoria, while KOD and ISBN differ for every book.
QByteArray BookFile(int books)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaKsiazki>\n<Obiekty>\n";
    for (int i = 0; i < books; ++i) {
        xml += "<Obiekt KOD=\"" + QByteArray::number(i + 1) + "\" Tytul=\"Tytuł " + Word(i) + "\" TytulPod=\""
               + Word(i + 3) + "\" Autor=\"" + Word(i + 7) + "\" ISBN=\"978-83-" + QByteArray::number(100000 + i)
               + "\" Kategoria=\"" + kWords[i % 7] + "\" Wydawca=\"" + Word(i % 50) + "\" RokWydania=\""
               + QByteArray::number(1950 + i % 70) + "\" miesce_wydania=\"" + kWords[i % 5] + "\" LiczbaStron=\""
               + QByteArray::number(100 + i % 600) + "\" Jezyk=\"polski\" oprawaksiazki=\"twarda\" Seria=\""
               + Word(i % 30) + "\" SeriaCzesc=\"" + QByteArray::number(i % 9) + "\" DataZakupu=\"01-02-2003\""
               + " miejsce_zakupu=\"" + kWords[i % 3] + "\" cenazakupu=\"" + QByteArray::number(1000 + i % 9000)
               + "\" cena_aktualna=\"" + QByteArray::number(2000 + i % 5000) + "\" lokalizacja=\"dom\" Regal=\""
               + QByteArray::number(i % 12) + "\" Polka=\"" + QByteArray::number(i % 6)
               + "\" Prezent=\"N\" Przeczytana=\"T\" nastanie=\"1\" Uwagi=\"" + Word(i + 11) + " " + Word(i + 13)
               + "\" DATAWPR=\"05-06-2007\"/>\n";
    }
    return xml + "</Obiekty>\n</BazaKsiazki>\n";
}

// Each coin carries one set of attributes and three Zdarzenie children with Status 1, 2 and 3. An
// object is expected from every child, so a change in their number has to be matched by the 90,000
// that main sets.
QByteArray CoinFile(int coins)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BazaMonety>\n<Obiekty>\n";
    for (int i = 0; i < coins; ++i) {
        xml += "<Obiekt KOD=\"" + QByteArray::number(i + 1) + "\" UID=\"M-" + QByteArray::number(i) + "\" Nazwa=\""
               + Word(i) + "\" Nominal_F=\"" + QByteArray::number(25 * (1 + i % 8)) + "\" Waluta=\"zł\" Panstwo=\""
               + kWords[i % 10] + "\" Kategoria=\"Monety PRL\" Metal=\"srebro\" Proba=\"75000\" Mennica=\"Warszawa\""
               + " emisja_data=\"" + QByteArray::number(1950 + i % 70) + "\" emisja_naklad=\""
               + QByteArray::number(10000 + i) + "\" emisja_cena=\"" + QByteArray::number(100 + i % 900)
               + "\" Srednica=\"22,5\" Waga=\"" + QByteArray::number(300 + i % 700) + "\" Opis=\"" + Word(i + 5)
               + "\" W_Stan1=\"500\" W_Stan2=\"900\" W_Stan3=\"1500\" W_Stan4=\"3000\" W_Stan5=\"12000\" ZDJ=\"1\""
               + " ZDJN_1=\"awers\" ZDJP_1=\"#m" + QByteArray::number(i) + ".jpg\" ZDJS_1=\"1\">\n<Zdarzenia>\n"
               + "<Zdarzenie Status=\"1\" LiczbaSztuk=\"2\" ZakupCena=\"1250\" ZakupData=\"05-03-2001\" ZakupMiejsce=\"Giełda\" Stan=\"4\"/>\n"
               + "<Zdarzenie Status=\"2\" LiczbaSztuk=\"1\" ZakupCena=\"1000\" SprzedazCena=\"3000\" SprzedazData=\"01-01-2010\" Stan=\"1\"/>\n"
               + "<Zdarzenie Status=\"3\" LiczbaSztuk=\"1\" Lokalizacja=\"klaser 2\" Opis=\"pożyczona\" Stan=\"2\"/>\n"
               + "</Zdarzenia>\n</Obiekt>\n";
    }
    return xml + "</Obiekty>\n</BazaMonety>\n";
}

// A catalogue holding only the importer's module.
KWModulItem *FreshCatalogue(bool coins)
{
    // The reset comes before the module is added, so that a run does not start with what an
    // earlier import or load left behind.
    ResetCoreGlobals();
    return gCatalogue->AddModule(coins ? ImportModules::BuildCoinModule() : ImportModules::BuildBookModule());
}

// Into the catalogue that FreshCatalogue made.
bool Import(const Input &input)
{
    // Relies on the importer's module being the last one in the catalogue, which holds as long as
    // nothing is added after FreshCatalogue.
    KWModulItem *module = gCatalogue->GetModule(gCatalogue->ModuleCount() - 1);
    const bool read = ImportDM::ImportBazaFile(module, input.file, input.coins ? QStringLiteral("Monety") : QStringLiteral("Ksiazki"),
                                               input.coins, input.coins ? 0 : 1, gCatalogue->Objects.get());
    // A file that reads without an error still fails the run when the count is off: 89,999 objects
    // from the coin file give false.
    return read && ImportDM::ImportedCount == input.objects;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    CoreStartup();
    TDM dm;
    // The timed loads reach the database code through this global, which points at a local of main
    // and therefore must not outlive it.
    DM = &dm;
    QTemporaryDir folder;
    // Exit code 2 means that the input could not be put on disk, 1 that its import or the save
    // failed.
    if (!folder.isValid())
        return 2;

    std::vector<Input> inputs;
    for (const bool coins : {false, true}) {
        Input input;
        input.coins = coins;
        input.label = coins ? "Coins/30000x3" : "Books/100000";
        input.objects = coins ? 90000 : 100000;
        input.file = folder.path() + (coins ? QStringLiteral("/monety.nv") : QStringLiteral("/ksiazki.lb"));
        input.catalogue = folder.path() + (coins ? QStringLiteral("/baza-monety.xml") : QStringLiteral("/baza-ksiazki.xml"));
        if (!SafeFile::WriteAll(input.file, coins ? CoinFile(30000) : BookFile(100000)))
            return 2;
        // the comparison: the same objects as the catalogue file
        FreshCatalogue(coins);
        // This import is not timed. It fills gCatalogue, and the save writes out what it finds
        // there, so both must succeed before the load has a file to read.
        if (!Import(input) || dm.SaveDatabase(input.catalogue, *gCatalogue->Objects) != 1) {
            std::fprintf(stderr, "%s: the import or the save failed\n", input.label.c_str());
            return 1;
        }
        std::printf("%s: file %.1f MB, baza.xml %.1f MB, %d objects\n", input.label.c_str(),
                    QFileInfo(input.file).size() / 1048576.0, QFileInfo(input.catalogue).size() / 1048576.0,
                    input.objects);
        inputs.push_back(input);
    }

    for (const Input &input : inputs) {
        const bool coins = input.coins;
        // The first callback gives the run its fresh catalogue, the second does the work and
        // returns whether it succeeded. They run only after this loop has ended, so they capture
        // copies and no references to its variables.
        RegisterTimed("Import/" + input.label, [coins] { FreshCatalogue(coins); }, [input] { return Import(input); });
        RegisterTimed("Load/" + input.label, [coins] { FreshCatalogue(coins); }, [input] {
            return DM->LoadDatabase(input.catalogue, *gCatalogue->Objects, false) == 1;
        });
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-16s %10s %10s %10s\n", "file", "import ms", "load ms", "imp/load");
    for (const Input &input : inputs) {
        // The keys must be spelt like the names registered above.
        const double import = reporter.seconds["Import/" + input.label];
        const double load = reporter.seconds["Load/" + input.label];
        // An import of 0.9 s and a load of 0.5 s print as 900.0, 500.0 and 1.80. Without a load
        // time the ratio is shown as 0 instead of dividing by zero.
        std::printf("%-16s %10.1f %10.1f %10.2f\n", input.label.c_str(), import * 1e3, load * 1e3,
                    load > 0 ? import / load : 0);
    }
    std::printf("target: import <= 2.0x load for both\n");

    // Cleared while dm still exists, ahead of the shutdown.
    DM = nullptr;
    CoreShutdown();
    benchmark::Shutdown();
    return 0;
}
