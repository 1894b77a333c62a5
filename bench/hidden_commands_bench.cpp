// The hidden commands over the generated catalogue: deleting every listed object of 10,000 and
// of 100,000 (listed whole, "ALL"), and one refill of the collector-coin dialog from a list of
// 556 coins over 100,000 objects, as every keystroke in its filter boxes does. Deleting must stay
// linear (100,000 at most 15 times 10,000, and under 1 s); a refill at most 30 ms.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"
#include "support/MainWindowBench.h"

#include "core/Bazaunit.h"
#include "core/Zmienneglobalne.h"
#include "shell/UDodawanieMonet.h"
#include "shell/USlownikDrzew.h"

namespace {

void Prepare(int objects)
{
    gCatalogue->ClearObjects();
    CatalogueGenerator::Generate(*gCatalogue, {objects});
    gCatalogue->RecountModuleObjects();
    FormSlownikDrzew->SelectModule(QString(kAllModulesCode), false);
    FormSlownikDrzew->FillList(-1, true);
}

void BM_DeleteAllListed(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(count);
        state.ResumeTiming();
        FormSlownikDrzew->DeleteAllListed();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DeleteAllListed)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 556 coin lines in the list's format.
QStringList BenchCoinList()
{
    QStringList lines{QStringLiteral("Lista do pomiarów")};
    for (int i = 1; i <= 556; ++i) {
        lines.append(QStringLiteral("%1;Moneta %1 ąę;Seria %2;%3;PLN;Ag;925;Opis;27;8,15;10000;01-01-%4;lustrzany;"
                                    "%5;https://example.org/%1a.jpg;https://example.org/%1r.jpg;?")
                         .arg(i)
                         .arg(i % 37)
                         .arg(i % 5 == 0 ? 20 : 10)
                         .arg(1995 + i % 30)
                         .arg(40 + i % 200));
    }
    return lines;
}

void BM_CoinDialogRefill(benchmark::State &state)
{
    Prepare(100000);
    gCatalogue->AddModule(std::make_unique<KWModulItem>(QStringLiteral("Monety"), QStringLiteral("Moneta"),
                                                        QStringLiteral("coin")));
    // every object imported from somewhere, a few of them coins of the list
    for (int i = 0; i < 100000; ++i)
        gCatalogue->Objects->GetItem(i, false)->KOD_I = i % 1800 == 0 ? QString::number(i / 1800 + 1)
                                                                      : QStringLiteral("imp") + QString::number(i);
    FormSlownikDrzew->CoinList = BenchCoinList();
    for (auto _ : state)
        FormSlownikDrzew->Dodajmonetyzlistymonetkolek1Click(false);
    state.counters["rows"] = FormDodawanieMonet->RowCount();
}
BENCHMARK(BM_CoinDialogRefill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunMainWindowBenchmarks(argc, argv);
}
