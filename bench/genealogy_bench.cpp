// Loading the genealogy database against a raw pugixml walk of the same bytes, and the person
// sort by each column against a plain sort of the names.
//   genealogy_bench                                a generated file of 100,000 persons
//   TROVANTA_BENCH_PERSONS=10000 genealogy_bench   a generated file of that many persons
//   TROVANTA_BENCH_FILE=dane.kw8 genealogy_bench   that file instead
// Each size is measured in a process of its own: the sorts of one size leave no heap behind for
// the next.
#include "genealogy/Importkw.h"
#include "core/Porownania.h"
#include "support/GenealogyGenerator.h"
#include "support/MedianReporter.h"
#include "support/RawXmlWalk.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Parse the bytes and make a QString of every attribute of every person, family and picture.
size_t RawWalk(const QString &path)
{
    return RawXmlWalk(path, "BazaKW8", {"Osoby", "Rodziny", "Zdjecia"});
}

const int kSortKinds[] = {0, 2, 3, 4, 5};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    ImportkwInitialize();

    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    QString path = qEnvironmentVariable("TROVANTA_BENCH_FILE");
    if (path.isEmpty()) {
        const int asked = qEnvironmentVariableIntValue("TROVANTA_BENCH_PERSONS");
        const int persons = asked > 0 ? asked : 100000;
        path = folder.path() + QStringLiteral("/osoby-%1.kw8").arg(persons);
        const QByteArray bytes = GenerateGenealogyFile(persons);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 2;
    } else if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "TROVANTA_BENCH_FILE: no such file: %s\n", qPrintable(path));
        return 2;
    }
    KW_Baza &data = *gGenealogyData;
    if (!data.LoadFromXml(path, true)) {
        std::fprintf(stderr, "%s does not load: %s\n", qPrintable(path), qPrintable(data.ErrorText));
        return 1;
    }
    const qint64 size = QFileInfo(path).size();
    std::printf("%s: %.1f MB, %d persons, %zu families, %zu pictures\n", qPrintable(path), size / 1048576.0,
                data.PersonCount(), data.Families.size(), data.Pictures.size());
    const std::vector<KW_Osoba> unsorted = data.Persons;
    std::vector<QString> names;
    names.reserve(unsorted.size());
    for (const KW_Osoba &person : unsorted)
        names.push_back(GetPersonDisplayName(person, 3));

    // From here on freed memory stays with the process, so that the repeated runs measure the
    // code and not the system handing out fresh pages.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    benchmark::RegisterBenchmark("RawWalk", [path, size](benchmark::State &state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(RawWalk(path));
        state.SetBytesProcessed(int64_t(state.iterations()) * size);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);

    benchmark::RegisterBenchmark("Load", [path, size](benchmark::State &state) {
        auto loaded = std::make_unique<KW_Baza>();
        for (auto _ : state) {
            state.PauseTiming();
            // as the picker loads: into fresh data, not over the heap of the last load
            loaded = std::make_unique<KW_Baza>();
            free(malloc(1 << 20));
            state.ResumeTiming();
            if (!loaded->LoadFromXml(path, true))
                state.SkipWithError("load failed");
        }
        state.SetBytesProcessed(int64_t(state.iterations()) * size);
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);

    benchmark::RegisterBenchmark("NameSortBaseline", [&names](benchmark::State &state) {
        std::vector<QString> sorted;
        for (auto _ : state) {
            state.PauseTiming();
            sorted = names;
            state.ResumeTiming();
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const QString &a, const QString &b) { return CompareLocaleText(a, b) < 0; });
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);

    for (int kind : kSortKinds) {
        benchmark::RegisterBenchmark(("SortPersons/" + std::to_string(kind)).c_str(),
                                     [kind, &data, &unsorted](benchmark::State &state) {
                                         for (auto _ : state) {
                                             state.PauseTiming();
                                             data.Persons = unsorted;
                                             state.ResumeTiming();
                                             SortPersons(data, kind, true);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double raw = reporter.seconds["RawWalk"];
    const double load = reporter.seconds["Load"];
    const double baseline = reporter.seconds["NameSortBaseline"];
    std::printf("\nraw walk %.1f ms, load %.1f ms, load/raw %.2f (target <= 2.0)\n", raw * 1e3, load * 1e3,
                raw > 0 ? load / raw : 0);
    std::printf("plain stable_sort of the layout-3 names with CompareLocaleText: %.1f ms\n", baseline * 1e3);
    const double baselineCpu = reporter.cpuSeconds["NameSortBaseline"];
    for (int kind : kSortKinds) {
        const std::string name = "SortPersons/" + std::to_string(kind);
        const double sort = reporter.seconds[name];
        const double sortCpu = reporter.cpuSeconds[name];
        std::printf("SortPersons kind %2d: %.1f ms, %.2f x the plain name sort (target <= 1.0; processor time %.2f x)\n",
                    kind, sort * 1e3, baseline > 0 ? sort / baseline : 0, baselineCpu > 0 ? sortCpu / baselineCpu : 0);
    }

    ImportkwFinalize();
    benchmark::Shutdown();
    return 0;
}
