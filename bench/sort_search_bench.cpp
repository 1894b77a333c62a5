// Sorting, quick search and filtering over a whole catalogue, the paths the list runs on every
// click of a column header, keystroke in the search box and choice of a quick filter.
#include <benchmark/benchmark.h>

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Filtry.h"
#include "core/Wyszukiwanie.h"
#include "core/Zmienneglobalne.h"
#include "support/CatalogueGenerator.h"
#include "support/MedianReporter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// One generated catalogue in gCatalogue at a time (one size per process).
TObiektySK &Catalogue(int objects)
{
    static int generated = -1;
    if (generated != objects) {
        CatalogueGenerator::Generate(*gCatalogue, {objects, 42});
        gCatalogue->CurrentModuleCode = QStringLiteral("ALL");
        generated = objects;
    }
    return *gCatalogue->Objects;
}

// Back to the generated order, so that every sort starts from the same unsorted list.
void Unsort(TObiektySK &store)
{
    std::sort(store.Items.begin(), store.Items.end(),
              [](const auto &a, const auto &b) { return a->ID < b->ID; });
}

void SortBy(benchmark::State &state, int attrId)
{
    TObiektySK &store = Catalogue(int(state.range(0)));
    store.SortSpec = TSortSpec{true, attrId, 0, -1, 0, -1, 0};
    for (auto _ : state) {
        state.PauseTiming();
        Unsort(store);
        state.ResumeTiming();
        store.Sort();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SortByText(benchmark::State &state)
{
    SortBy(state, FixedAttr::Nazwa);
}

void BM_SortByNumber(benchmark::State &state)
{
    SortBy(state, CatalogueGenerator::Attr::Waga);
}

// One word anywhere in any value, as the search box's "contains" runs it.
void BM_QuickSearch(benchmark::State &state)
{
    TObiektySK &store = Catalogue(int(state.range(0)));
    int visible = 0;
    for (auto _ : state) {
        store.QuickSearch(-100, QStringLiteral("złoty"), true, false, 1);
        benchmark::DoNotOptimize(visible = store.GetItem(0, true) ? 1 : 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor of the quick search: a plain case-insensitive substring scan of the same search
// texts, with nothing of the search box's rules (wildcards, whole values, modules).
void BM_QuickSearchFloor(benchmark::State &state)
{
    TObiektySK &store = Catalogue(int(state.range(0)));
    // the search texts are kept case-folded: a case-insensitive scan looks for the folded word
    const QByteArray word = FoldedUtf8(u"złoty");
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto &object : store.Items) {
            object->Visible = QByteArrayView(object->SearchText).contains(word) ? 1 : 0;
            found += object->Visible;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FilterTwoConditions(benchmark::State &state)
{
    TObiektySK &store = Catalogue(int(state.range(0)));
    KWFiltr filter;
    filter.Modul = QStringLiteral("ALL");
    filter.Kol1 = CatalogueGenerator::Attr::Waga;
    filter.Oper1 = FilterOper::Greater;
    filter.War1 = QStringLiteral("250");
    filter.Kol2 = FixedAttr::Nazwa;
    filter.Oper2 = FilterOper::Contains;
    filter.War2 = QStringLiteral("moneta");
    store.Filter = filter;
    for (auto _ : state)
        store.ApplyFilter();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The catalogue sizes; each is measured in a process of its own (see main).
const int kSizes[] = {10000, 100000};

void RegisterFor(int objects)
{
    const auto add = [objects](const char *name, void (*run)(benchmark::State &)) {
        return benchmark::RegisterBenchmark(name, run)->Arg(objects)->Unit(benchmark::kMillisecond);
    };
    add("BM_SortByText", BM_SortByText);
    add("BM_SortByNumber", BM_SortByNumber);
    add("BM_QuickSearch", BM_QuickSearch)->Repetitions(5)->DisplayAggregatesOnly(true);
    add("BM_QuickSearchFloor", BM_QuickSearchFloor)->Repetitions(5)->DisplayAggregatesOnly(true);
    add("BM_FilterTwoConditions", BM_FilterTwoConditions);
}

// Runs this program again for every size with the same arguments; the children's output is ours.
int RunEachSizeInAFreshProcess(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    for (int objects : kSizes) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TROVANTA_BENCH_OBJECTS"), QString::number(objects));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForStarted() || !child.waitForFinished(-1))
            return 3;
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            return child.exitCode() ? child.exitCode() : 4;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // a sort stores its keys in the user's settings: keep them out of the real home
    QTemporaryDir config;
    if (!config.isValid())
        return 2;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QCoreApplication app(argc, argv);
    // A catalogue made after a larger one in the same process lives on the heap the larger one
    // left behind and runs several times slower: every size gets a fresh process.
    bool sized = false;
    const int objects = qEnvironmentVariableIntValue("TROVANTA_BENCH_OBJECTS", &sized);
    if (!sized || objects <= 0)
        return RunEachSizeInAFreshProcess(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    CoreStartup();
    gRateUSD = QStringLiteral("4");
    gRateEUR = QStringLiteral("4,3");

    RegisterFor(objects);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string size = std::to_string(objects);
    const std::string search = "BM_QuickSearch/" + size;
    const std::string floor = "BM_QuickSearchFloor/" + size;
    // the processor's time too: on a busy machine the wall clock measures the others
    for (auto *times : {&reporter.seconds, &reporter.cpuSeconds}) {
        const double a = (*times)[search], b = (*times)[floor];
        if (a > 0 && b > 0)
            std::printf("%s objects (%s): quick search %.1f ms, plain scan %.1f ms, search/scan %.2f (target <= 1.5)\n",
                        size.c_str(), times == &reporter.seconds ? "wall" : "cpu", a * 1e3, b * 1e3, a / b);
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    CoreShutdown();
    return 0;
}
