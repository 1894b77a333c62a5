// The main window's commands over many objects, on a generated catalogue of 100,000 objects shown
// whole ("ALL"): deleting 10,000 and 100,000 selected rows, moving 50,000 to another module,
// renumbering and unmarking every object, and the menu update with every row selected. Each run
// starts from a freshly generated catalogue (not timed). Deleting must stay linear: 100,000 at
// most 15 times 10,000.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"
#include "support/MainWindowBench.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "platform/Paths.h"
#include "shell/ListaObiektowModel.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTemporaryDir>

namespace {

constexpr int kObjects = 100000;

// A fresh catalogue of kObjects listed whole, with the first `selected` rows selected.
void Prepare(int selected)
{
    gCatalogue->ClearObjects();
    CatalogueGenerator::Generate(*gCatalogue, {kObjects});
    gCatalogue->RecountModuleObjects();
    FormSlownikDrzew->SelectModule(QString(kAllModulesCode), false);
    FormSlownikDrzew->FillList(-1, true);
    auto *list = FormSlownikDrzew->findChild<QTableView *>(QStringLiteral("ListViewOsoby"));
    TListaObiektowModel *model = FormSlownikDrzew->ListModel;
    if (selected > 0) {
        const QItemSelection rows(model->index(0, 0), model->index(selected - 1, 0));
        list->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void BM_Delete(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(count);
        const std::vector<int> rows = FormSlownikDrzew->SelectedRows();
        state.ResumeTiming();
        FormSlownikDrzew->DeleteRows(rows);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Delete)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Move(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(count);
        const std::vector<int> rows = FormSlownikDrzew->SelectedRows();
        const KWModulItem *target = gCatalogue->FindModule(QLatin1String(CatalogueGenerator::kModuleCodes[2]));
        state.ResumeTiming();
        FormSlownikDrzew->MoveRows(rows, *target);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Move)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Renumber(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(1);
        state.ResumeTiming();
        FormSlownikDrzew->RenumberObjects();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Renumber)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UnmarkAll(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(1);
        state.ResumeTiming();
        FormSlownikDrzew->Usuwyrnieniewszystkich1Click();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_UnmarkAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SprawdzMenuAllSelected(benchmark::State &state)
{
    Prepare(kObjects);
    for (auto _ : state)
        FormSlownikDrzew->SprawdzMenu();
}
BENCHMARK(BM_SprawdzMenuAllSelected)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunMainWindowBenchmarks(argc, argv);
}
