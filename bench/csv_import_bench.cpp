// The CSV import against the load of the same objects from "baza.xml": generated catalogues of
// 10,000 and 100,000 objects, saved as the catalogue file and written as the list report's
// "Zapisz jako CSV" writes them (";", UTF-8, values as the list shows them: grouped numbers,
// prices with their currency codes). The import maps the columns by names, copies no media, and
// goes into a catalogue holding the same modules and no objects.
//
// Each size runs in a process of its own, so that one size's memory does not slow the next:
// without TROVANTA_BENCH_OBJECTS the program starts itself once per size with it set.
#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/DMModule.h"
#include "core/Zmienneglobalne.h"
#include "import/CsvImport.h"
#include "platform/SafeFile.h"
#include "reports/RaportListaObiektow.h"
#include "support/CatalogueGenerator.h"
#include "support/MedianReporter.h"
#include "support/TimedRuns.h"
#include "support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Input {
    int objects = 0;
    std::string label;
    QString catalogue;
    CsvImport::TRequest request;
};

// The store's objects as the CSV export writes them: one column per attribute the generator
// fills (ID left to the import), named by its display name in the first module.
bool WriteCsv(const QString &path, QStringList &columns)
{
    const KWModulItem *module = gCatalogue->FindModule(QString::fromLatin1(CatalogueGenerator::kModuleCodes[0]));
    std::vector<TCsvColumn> csvColumns;
    for (int i = 0; i < module->AttrCount(); ++i) {
        const TOpisAtr *attr = module->GetAttr(i);
        for (const auto &object : gCatalogue->Objects->Items) {
            if (attr->ID != FixedAttr::ID && object->FindValue(attr->ID)) {
                csvColumns.push_back({attr->DisplayName(), attr->ID});
                columns.append(attr->DisplayName());
                break;
            }
        }
    }
    std::vector<TObiektSK *> objects;
    for (const auto &object : gCatalogue->Objects->Items)
        objects.push_back(object.get());
    SafeFile file(path);
    return file.Open() && ::WriteCsv(*file.Device(), csvColumns, objects, TCsvOptions()) && file.Commit();
}

// "Połącz według nazw": every column to the last attribute of that display name.
std::vector<CsvImport::TColumnLink> LinksByNames(const QStringList &columns, const KWModulItem &module)
{
    std::vector<CsvImport::TColumnLink> links;
    for (int c = 0; c < columns.size(); ++c) {
        int found = 0;
        for (int i = 0; i < module.AttrCount(); ++i)
            if (module.GetAttr(i)->DisplayName() == columns.at(c))
                found = module.GetAttr(i)->ID;
        if (found != 0)
            links.push_back({c, found});
    }
    return links;
}

// A catalogue with the generator's modules and no objects.
void EmptyCatalogueWithModules()
{
    ResetCoreGlobals();
    CatalogueGenerator::Options none;
    none.objects = 0;
    CatalogueGenerator::Generate(*gCatalogue, none);
}

// Processor time of the whole process, every thread's included.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Cold {
    double seconds = 0;
    double peakMb = 0;
};

// One run with memory fresh from the system: its time and how far the process grew on the way.
template<class Run>
Cold MeasureCold(const Run &run)
{
    malloc_trim(0);
    const long before = ProcessMemory::StatusKilobytes("VmRSS");
    ProcessMemory::ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    run();
    Cold cold;
    cold.seconds = SecondsSince(start);
    cold.peakMb = (ProcessMemory::StatusKilobytes("VmHWM") - before) / 1024.0;
    ResetCoreGlobals();
    malloc_trim(0);
    return cold;
}

} // namespace

// Every size in a fresh process: this program again, once per size, with the same arguments.
int RunEachSizeAlone(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    for (const char *count : {"10000", "100000"}) {
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TROVANTA_BENCH_OBJECTS"), QString::fromLatin1(count));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), arguments);
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    const int count = qEnvironmentVariableIntValue("TROVANTA_BENCH_OBJECTS");
    if (count <= 0)
        return RunEachSizeAlone(argc, argv);
    benchmark::Initialize(&argc, argv);
    CoreStartup();
    TDM dm;
    DM = &dm;
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;

    std::vector<Input> inputs;
    {
        Input input;
        input.objects = count;
        input.label = std::to_string(count);
        ResetCoreGlobals();
        CatalogueGenerator::Options options;
        options.objects = count;
        CatalogueGenerator::Generate(*gCatalogue, options);
        input.catalogue = folder.path() + QStringLiteral("/baza-%1.xml").arg(count);
        const QString csv = folder.path() + QStringLiteral("/dane-%1.csv").arg(count);
        QStringList columns;
        if (dm.SaveDatabase(input.catalogue, *gCatalogue->Objects) != 1 || !WriteCsv(csv, columns))
            return 2;
        input.request.FileName = csv;
        input.request.Columns = columns;
        input.request.ModuleCode = QString::fromLatin1(CatalogueGenerator::kModuleCodes[0]);
        input.request.Links = LinksByNames(columns, *gCatalogue->FindModule(input.request.ModuleCode));
        std::printf("%d objects: baza.xml %.1f MB, CSV %.1f MB, %d columns, %zu linked\n", count,
                    QFileInfo(input.catalogue).size() / 1048576.0, QFileInfo(csv).size() / 1048576.0,
                    int(columns.size()), input.request.Links.size());
        inputs.push_back(input);
    }
    gAutoCopyMultimedia = false;

    const auto load = [](const Input &input) {
        return DM->LoadDatabase(input.catalogue, *gCatalogue->Objects, false) == 1;
    };
    const auto import = [](const Input &input) {
        const CsvImport::TResult result = CsvImport::Import(*gCatalogue, input.request);
        return !result.Refused && result.Inserted == input.objects;
    };

    // memory first, in a process that has not grown yet
    std::map<std::string, Cold> cold;
    for (const Input &input : inputs) {
        ResetCoreGlobals();
        bool ok = false;
        cold["Load/" + input.label] = MeasureCold([&] { ok = load(input); });
        EmptyCatalogueWithModules();
        bool imported = false;
        cold["CsvImport/" + input.label] = MeasureCold([&] { imported = import(input); });
        if (!ok || !imported) {
            std::fprintf(stderr, "the %s objects did not load or import\n", input.label.c_str());
            return 1;
        }
    }
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    // the processor time of every thread, beside the wall clock: on a busy machine the cores
    // that the parallel parts would use are not there, and the work done is what compares
    std::map<std::string, std::vector<double>> cpu;
    const auto withCpu = [&cpu](const std::string &name, auto run) {
        return [&cpu, name, run] {
            const double start = ProcessCpuSeconds();
            const bool done = run();
            cpu[name].push_back(ProcessCpuSeconds() - start);
            return done;
        };
    };
    for (const Input &input : inputs) {
        RegisterTimed("Load/" + input.label, [] { ResetCoreGlobals(); },
                      withCpu("Load/" + input.label, [input, load] { return load(input); }));
        RegisterTimed("CsvImport/" + input.label, EmptyCatalogueWithModules,
                      withCpu("CsvImport/" + input.label, [input, import] { return import(input); }));
    }
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-8s %10s %12s %8s %14s %14s %16s %16s %12s %12s %8s\n", "objects", "load ms", "import ms",
                "imp/load", "load us/row", "import us/row", "load peak MB", "import peak MB", "load cpu ms",
                "import cpu ms", "cpu i/l");
    for (const Input &input : inputs) {
        const double a = reporter.seconds["Load/" + input.label];
        const double b = reporter.seconds["CsvImport/" + input.label];
        const double ca = Median(cpu["Load/" + input.label]);
        const double cb = Median(cpu["CsvImport/" + input.label]);
        std::printf("%-8s %10.1f %12.1f %8.2f %14.2f %14.2f %16.0f %16.0f %12.1f %12.1f %8.2f\n", input.label.c_str(),
                    a * 1e3, b * 1e3, a > 0 ? b / a : 0, a * 1e6 / input.objects, b * 1e6 / input.objects,
                    cold["Load/" + input.label].peakMb, cold["CsvImport/" + input.label].peakMb, ca * 1e3, cb * 1e3,
                    ca > 0 ? cb / ca : 0);
    }
    std::printf("targets: at 100,000 import <= 1.5x load; import time per row at 100,000 within 1.25x that at 10,000 "
                "(compare the two processes' \"import us/row\")\n");

    DM = nullptr;
    CoreShutdown();
    benchmark::Shutdown();
    return 0;
}
