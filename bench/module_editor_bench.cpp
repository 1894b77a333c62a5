// What the main window does after the module editor reported a change (module tree, columns and
// list rebuilt) against an ordinary module switch, on a catalogue of 100,000 objects, both in the
// same run. The refresh should stay within 1.5x the switch, in wall time and in the processor
// time of the whole process (every thread: work shared among threads shows there, not in the wall
// time); each is the median of three repetitions.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"
#include "support/MedianReporter.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "platform/Paths.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kObjects = 100000;

// The module shown changes each time, as a user switching between two modules would.
void BM_ModuleSwitch(benchmark::State &state)
{
    bool first = true;
    for (auto _ : state) {
        FormSlownikDrzew->SelectModule(QString::fromLatin1(first ? "BAN" : "MON"), false);
        first = !first;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ModuleSwitch)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(3);

// The module shown stays; everything the editor may have changed is shown again.
void BM_RefreshAfterModuleEditor(benchmark::State &state)
{
    FormSlownikDrzew->SelectModule(QStringLiteral("MON"), false);
    for (auto _ : state)
        FormSlownikDrzew->ModulesEdited();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RefreshAfterModuleEditor)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    // the main window writes its settings (sort keys, column sets) under a home of its own
    qputenv("HOME", dir.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Paths::setAppDataFolder(dir.path() + QStringLiteral("/config"));
    Paths::setDocumentsFolder(dir.path() + QStringLiteral("/docs"));
    Paths::setProgramFolder(dir.path() + QStringLiteral("/program"));
    Paths::setExecutable(dir.path() + QStringLiteral("/program/trovanta"));
    CoreStartup();
    CreateProgramForms();
    CatalogueGenerator::Generate(*gCatalogue, {kObjects});
    FormSlownikDrzew->RebuildTree();
    FormSlownikDrzew->SelectModule(QStringLiteral("MON"), false);

    ::benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    ::benchmark::RunSpecifiedBenchmarks(&reporter);
    ::benchmark::Shutdown();
    const auto ratio = [](double refresh, double change) { return change > 0 ? refresh / change : 0; };
    const double wallSwitch = reporter.seconds["BM_ModuleSwitch"];
    const double wallRefresh = reporter.seconds["BM_RefreshAfterModuleEditor"];
    const double cpuSwitch = reporter.cpuSeconds["BM_ModuleSwitch"];
    const double cpuRefresh = reporter.cpuSeconds["BM_RefreshAfterModuleEditor"];
    if (wallSwitch > 0 && wallRefresh > 0) {
        std::printf("\nrefresh after the module editor against a module switch (median of 3, target <= 1.5x):\n");
        std::printf("  wall time:      %.1f ms against %.1f ms = %.2fx\n", wallRefresh * 1e3, wallSwitch * 1e3,
                    ratio(wallRefresh, wallSwitch));
        std::printf("  processor time: %.1f ms against %.1f ms = %.2fx (every thread of the process)\n",
                    cpuRefresh * 1e3, cpuSwitch * 1e3, ratio(cpuRefresh, cpuSwitch));
    }
    DestroyProgramForms();
    CoreShutdown();
    return 0;
}
