// What the main window does after the module editor reported a change (module tree, columns and
// list rebuilt) against an ordinary module switch, on a catalogue of 100,000 objects, both in the
// same run. The refresh should stay within 1.5x the switch.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "platform/Paths.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QApplication>
#include <QTemporaryDir>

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
BENCHMARK(BM_ModuleSwitch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The module shown stays; everything the editor may have changed is shown again.
void BM_RefreshAfterModuleEditor(benchmark::State &state)
{
    FormSlownikDrzew->SelectModule(QStringLiteral("MON"), false);
    for (auto _ : state)
        FormSlownikDrzew->ShowEditedCatalogue();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RefreshAfterModuleEditor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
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
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    DestroyProgramForms();
    CoreShutdown();
    return 0;
}
