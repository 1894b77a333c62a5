// Load and save of the catalogue file against a raw pugixml walk of the same bytes, and the
// memory a load holds and needs.
//   catalogue_bench                          generated catalogues of 10,000 and 100,000 objects
//   TROVANTA_BENCH_FILE=baza.xml catalogue_bench   that file instead
//   TROVANTA_BENCH_OBJECTS=1000000 TROVANTA_BENCH_FILE=big.xml catalogue_bench
//                                            writes a generated catalogue of that size there first
//   catalogue_bench --benchmark_filter=Unknown   only one object with 10,000 and 100,000 attributes
//                                            its module does not define (kept and written back)
#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"
#include "support/MedianReporter.h"
#include "support/ProcessMemory.h"
#include "support/RawXmlWalk.h"
#include "support/XmlCatalogueGenerator.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Input {
    std::string label;
    QString path;
    qint64 size = 0;
};

// Parse the bytes and make a QString of every attribute of every object: the floor any reader
// of this format stands on.
size_t RawWalk(const QString &path)
{
    return RawXmlWalk(path, "Database", {"Objects"});
}

using ProcessMemory::ResetPeak;
using ProcessMemory::StatusKilobytes;

struct Memory {
    double heldMb = 0;
    double peakMb = 0;
    double heapMb = 0;
    bool peakKnown = false;
    double coldRawSeconds = 0;
    double coldLoadSeconds = 0;
};

// One load as the program does it at start-up, with memory fresh from the system: what it holds
// afterwards and what it needed on the way. A raw walk just before gives the same conditions.
Memory MeasureLoad(const Input &input)
{
    Memory memory;
    ResetCoreGlobals();
    malloc_trim(0);
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RawWalk(input.path));
    memory.coldRawSeconds = SecondsSince(start);
    malloc_trim(0);
    const long before = StatusKilobytes("VmRSS");
    const size_t heapBefore = mallinfo2().uordblks;
    memory.peakKnown = ResetPeak();
    start = std::chrono::steady_clock::now();
    DM->LoadDatabase(input.path, *gCatalogue->Objects, false);
    memory.coldLoadSeconds = SecondsSince(start);
    const long peak = StatusKilobytes("VmHWM");
    // what the parser gave back stays with the allocator; count only what the catalogue holds
    malloc_trim(0);
    const long after = StatusKilobytes("VmRSS");
    memory.heldMb = (after - before) / 1024.0;
    memory.peakMb = (peak - before) / 1024.0;
    memory.heapMb = double(mallinfo2().uordblks - heapBefore) / (1024.0 * 1024.0);
    ResetCoreGlobals();
    malloc_trim(0);
    return memory;
}

// One object with the given number of attributes that its module does not define: each is kept
// and written back as it came.
QByteArray UnknownAttributesCatalogue(int count)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Database ID=\"100001\"><Types>"
                       "<Type Code=\"M\" Name=\"Monety\" NameSingle=\"Moneta\"><Attributes Number=\"0\"/></Type></Types>"
                       "<Objects Number=\"1\"><Item ID=\"100001\" KOD=\"M\" KOD_I=\"\" F_1=\"obiekt\"";
    for (int i = 0; i < count; ++i)
        bytes += " F_" + QByteArray::number(5000 + i) + "=\"warto\xC5\x9B\xC4\x87 " + QByteArray::number(i) + '"';
    bytes += " ZDJ=\"0\" DOK=\"0\"/></Objects><Groups Number=\"0\"/></Database>\n";
    return bytes;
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
    std::vector<Input> inputs;
    const QString given = qEnvironmentVariable("TROVANTA_BENCH_FILE");
    const int objects = qEnvironmentVariableIntValue("TROVANTA_BENCH_OBJECTS");
    if (!given.isEmpty() && objects > 0 && !QFileInfo::exists(given)) {
        // generated once, so that the timed process starts without the generator's memory
        const QByteArray bytes = GenerateXmlCatalogue(objects);
        QFile file(given);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 2;
        std::printf("%s: %d objects written; run again to measure it\n", qPrintable(given), objects);
        return 0;
    }
    if (!given.isEmpty()) {
        if (!QFileInfo(given).isFile()) {
            std::fprintf(stderr, "TROVANTA_BENCH_FILE: no such file: %s\n", qPrintable(given));
            return 2;
        }
        inputs.push_back({"file", given, QFileInfo(given).size()});
    } else {
        for (int count : {10000, 100000}) {
            const QString path = folder.path() + "/baza-" + QString::number(count) + ".xml";
            const QByteArray bytes = GenerateXmlCatalogue(count);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return 2;
            inputs.push_back({std::to_string(count), path, bytes.size()});
        }
    }

    // memory first, in a process that has not grown yet
    std::map<std::string, Memory> memory;
    for (const Input &input : inputs) {
        memory[input.label] = MeasureLoad(input);
        // check once that the file loads at all
        ResetCoreGlobals();
        if (dm.LoadDatabase(input.path, *gCatalogue->Objects, false) != 1) {
            std::fprintf(stderr, "%s does not load\n", qPrintable(input.path));
            return 1;
        }
        std::printf("%s: %.1f MB, %d objects\n", qPrintable(input.path), input.size / 1048576.0,
                    gCatalogue->Objects->GetCount(false));
        ResetCoreGlobals();
    }

    // From here on freed memory stays with the process, so that the repeated runs measure the
    // code and not the system handing out fresh pages (the cold figures above include that).
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    for (const Input &input : inputs) {
        benchmark::RegisterBenchmark(("RawWalk/" + input.label).c_str(), [input](benchmark::State &state) {
            for (auto _ : state)
                benchmark::DoNotOptimize(RawWalk(input.path));
            state.SetBytesProcessed(int64_t(state.iterations()) * input.size);
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);

        benchmark::RegisterBenchmark(("Load/" + input.label).c_str(), [input](benchmark::State &state) {
            for (auto _ : state) {
                state.PauseTiming();
                ResetCoreGlobals();
                // the allocator sorts the freed catalogue now rather than inside the next load:
                // a program loads into a heap without such a heap of garbage
                free(malloc(1 << 20));
                state.ResumeTiming();
                if (DM->LoadDatabase(input.path, *gCatalogue->Objects, false) != 1)
                    state.SkipWithError("load failed");
            }
            state.SetBytesProcessed(int64_t(state.iterations()) * input.size);
            ResetCoreGlobals();
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);

        // the quick-search texts of every object of a loaded catalogue, a part of the load
        benchmark::RegisterBenchmark(("SearchTexts/" + input.label).c_str(), [input](benchmark::State &state) {
            ResetCoreGlobals();
            DM->LoadDatabase(input.path, *gCatalogue->Objects, false);
            for (auto _ : state)
                BuildSearchTexts(gCatalogue->Objects->Items);
            state.SetBytesProcessed(int64_t(state.iterations()) * input.size);
            ResetCoreGlobals();
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);

        const QString target = folder.path() + "/saved-" + QString::fromStdString(input.label) + ".xml";
        benchmark::RegisterBenchmark(("Save/" + input.label).c_str(), [input, target](benchmark::State &state) {
            ResetCoreGlobals();
            DM->LoadDatabase(input.path, *gCatalogue->Objects, false);
            for (auto _ : state) {
                if (DM->SaveDatabase(target, *gCatalogue->Objects) != 1)
                    state.SkipWithError("save failed");
            }
            state.SetBytesProcessed(int64_t(state.iterations()) * input.size);
            ResetCoreGlobals();
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);
    }

    const std::vector<int> unknownCounts = {10000, 100000};
    for (const int count : unknownCounts) {
        const QString path = folder.path() + "/unknown-" + QString::number(count) + ".xml";
        const QByteArray bytes = UnknownAttributesCatalogue(count);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 2;
        file.close();
        const std::string label = std::to_string(count);
        benchmark::RegisterBenchmark(("UnknownAttributes/Load/" + label).c_str(), [path](benchmark::State &state) {
            for (auto _ : state) {
                state.PauseTiming();
                ResetCoreGlobals();
                state.ResumeTiming();
                if (DM->LoadDatabase(path, *gCatalogue->Objects, false) != 1)
                    state.SkipWithError("load failed");
            }
            ResetCoreGlobals();
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3)->DisplayAggregatesOnly(true);
        const QString target = folder.path() + "/unknown-saved-" + QString::number(count) + ".xml";
        benchmark::RegisterBenchmark(("UnknownAttributes/Save/" + label).c_str(), [path, target](benchmark::State &state) {
            ResetCoreGlobals();
            DM->LoadDatabase(path, *gCatalogue->Objects, false);
            for (auto _ : state) {
                if (DM->SaveDatabase(target, *gCatalogue->Objects) != 1)
                    state.SkipWithError("save failed");
            }
            ResetCoreGlobals();
        })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(3)->DisplayAggregatesOnly(true);
    }

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // the cost of one unknown attribute must not grow with how many there are
    const auto perAttribute = [&reporter](const char *path, int count) {
        return reporter.seconds["UnknownAttributes/" + std::string(path) + "/" + std::to_string(count)] / count;
    };
    if (perAttribute("Load", 10000) > 0) {
        std::printf("\none object with attributes its module lacks (median of 3):\n");
        for (const int count : unknownCounts)
            std::printf("%8d attributes: load %8.1f ms, save %8.1f ms\n", count, perAttribute("Load", count) * count * 1e3,
                        perAttribute("Save", count) * count * 1e3);
        std::printf("per attribute, 100,000 against 10,000: load %.2fx, save %.2fx (target <= 1.5x)\n",
                    perAttribute("Load", 100000) / perAttribute("Load", 10000),
                    perAttribute("Save", 10000) > 0 ? perAttribute("Save", 100000) / perAttribute("Save", 10000) : 0.0);
    }

    std::printf("\n%-8s %10s %10s %10s %8s %8s %12s %12s\n", "input", "raw ms", "load ms", "save ms", "load/raw",
                "save/raw", "held/file", "peak/file");
    for (const Input &input : inputs) {
        const double raw = reporter.seconds["RawWalk/" + input.label];
        const double load = reporter.seconds["Load/" + input.label];
        const double save = reporter.seconds["Save/" + input.label];
        const Memory &m = memory[input.label];
        const double fileMb = input.size / 1048576.0;
        std::printf("%-8s %10.1f %10.1f %10.1f %8.2f %8.2f %6.2f (%4.0f MB) %6.2f (%4.0f MB)%s\n", input.label.c_str(),
                    raw * 1e3, load * 1e3, save * 1e3, raw > 0 ? load / raw : 0, raw > 0 ? save / raw : 0,
                    m.heldMb / fileMb, m.heldMb, m.peakMb / fileMb, m.peakMb, m.peakKnown ? "" : " (peak of the process)");
        std::printf("%-8s of the load, the search texts: %.1f ms\n", "",
                    reporter.seconds["SearchTexts/" + input.label] * 1e3);
        std::printf("%-8s heap held after the load: %.0f MB (%.2f x the file)\n", "", m.heapMb, m.heapMb / fileMb);
        std::printf("%-8s first run in a fresh process: raw %.1f ms, load %.1f ms, load/raw %.2f\n", "",
                    m.coldRawSeconds * 1e3, m.coldLoadSeconds * 1e3,
                    m.coldRawSeconds > 0 ? m.coldLoadSeconds / m.coldRawSeconds : 0);
    }
    std::printf("targets: load <= 2.0x raw, save <= 2.0x raw, held <= 4x the file, peak <= 6x the file\n");

    DM = nullptr;
    CoreShutdown();
    benchmark::Shutdown();
    return 0;
}
