// The object list's row model over a catalogue of 100,000 objects: what one row costs at the top
// and at the bottom of the list, what refilling the list costs, and, for comparison, the walk of
// the store that finds the i-th visible object without an index.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "shell/ListaObiektowModel.h"

#include <QGuiApplication>

namespace {

constexpr int kObjects = 100000;

TListaObiektowModel *gModel = nullptr;

void SetUpCatalogue()
{
    namespace Attr = CatalogueGenerator::Attr;
    CatalogueGenerator::Generate(*gCatalogue, {kObjects});
    gCatalogue->CurrentModuleCode = QString(kAllModulesCode);
    const int ids[] = {-1, 1, Attr::Kategoria, Attr::Seria, Attr::Naklad, Attr::Waga, FixedAttr::ZakupCena,
                       FixedAttr::DataWprowadzenia, FixedAttr::TypWpisu, Attr::Cena};
    std::vector<TListaObiektowModel::Column> columns;
    columns.push_back(TListaObiektowModel::Column{-1, QString(), Qt::AlignLeft, -1});
    for (int id : ids)
        columns.push_back(TListaObiektowModel::Column{id, QString::number(id), Qt::AlignLeft, -1});
    gModel->SetColumns(std::move(columns));
    gModel->Rebuild();
}

// Everything the list asks for one row: each column's text, the row colour and the font.
void BM_RowData(benchmark::State &state)
{
    const int row = state.range(0) == 0 ? 0 : gModel->rowCount() - 1;
    const int columns = gModel->columnCount();
    for (auto _ : state) {
        for (int k = 0; k < columns; ++k) {
            const QModelIndex index = gModel->index(row, k);
            benchmark::DoNotOptimize(gModel->data(index, Qt::DisplayRole));
            benchmark::DoNotOptimize(gModel->data(index, Qt::BackgroundRole));
            benchmark::DoNotOptimize(gModel->data(index, Qt::FontRole));
        }
    }
    state.SetLabel(row == 0 ? "first row" : "last row");
}
BENCHMARK(BM_RowData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The i-th visible object found by walking the store, as the list would without its index.
void BM_StoreWalk(benchmark::State &state)
{
    const int row = state.range(0) == 0 ? 0 : kObjects - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(gCatalogue->Objects->GetItem(row, true));
    state.SetLabel(row == 0 ? "first row" : "last row");
}
BENCHMARK(BM_StoreWalk)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Refilling the list: the index of the visible objects made again.
void BM_Rebuild(benchmark::State &state)
{
    for (auto _ : state)
        gModel->Rebuild();
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    CoreStartup();
    {
        TListaObiektowModel model;
        gModel = &model;
        SetUpCatalogue();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gModel = nullptr;
    }
    CoreShutdown();
    return 0;
}
