// The record window: building and filling its editors for a module of 80 and of 160 attributes
// of every kind, against the bare cost of the same widgets placed at fixed positions; the next
// object of a module already built; one keystroke with five composites; and, over a catalogue of
// 100,000 objects with two unique attributes, the save, the neighbour buttons and a lookup list.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Zmienneglobalne.h"
#include "editors/LookupComboBox.h"
#include "editors/MonetyFormularz.h"
#include "widgets/SharedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>

namespace {

const char *const kTypes[] = {"TEXT", "MEMO", "LN", "LR", "TN", "PRICE", "DATE", "TEXT"};

// A module "B<n>" of n user attributes cycling through every kind (every eighth a lookup), five
// of them composites of the name and another text; two objects of it.
KWModulItem *AddWideModule(int count)
{
    const QString code = QStringLiteral("B%1").arg(count);
    auto module = std::make_unique<KWModulItem>(code, code, code);
    module->CreateDefaultAttributes(true);
    for (int i = 0; i < count; ++i) {
        const int id = 1001 + i;
        auto attr = std::make_unique<TOpisAtr>(id, QString::fromLatin1(kTypes[i % 8]), QString(),
                                               QStringLiteral("Atrybut %1").arg(i), i % 20 < 6 ? QStringLiteral("Grupa %1").arg(i / 20) : QString(), 1);
        if (i % 8 == 7)
            attr->Lookup = 1;
        if (i % 8 == 0 && i < 40 && i > 0) {
            attr->ComplexAtr1 = FixedAttr::Nazwa;
            attr->ComplexAtr2 = 1001;
        }
        module->AddAttr(std::move(attr));
    }
    KWModulItem *added = gCatalogue->AddModule(std::move(module));
    for (int k = 0; k < 2; ++k) {
        auto object = std::make_unique<TObiektSK>(gCatalogue->Objects.get());
        object->KOD = code;
        object->SetID(gCatalogue->Objects->NextID(), true);
        object->SetValue(FixedAttr::Nazwa, QStringLiteral("Obiekt %1").arg(k), true, 0);
        for (int i = 0; i < count; ++i)
            object->SetValue(1001 + i, i % 8 == 2 ? QStringLiteral("1234") : QStringLiteral("wartość %1").arg(i), true, 0);
        gCatalogue->Objects->Add(std::move(object));
    }
    return added;
}

TObiektSK *FirstObjectOf(const QString &code, int skip = 0)
{
    for (const auto &object : gCatalogue->Objects->Items) {
        if (object->KOD == code && skip-- == 0)
            return object.get();
    }
    return nullptr;
}

std::unique_ptr<TFormDMonety> gForm;

void BM_OpenModule(benchmark::State &state)
{
    const QString code = QStringLiteral("B%1").arg(state.range(0));
    TObiektSK *object = FirstObjectOf(code);
    gForm->show();
    for (auto _ : state) {
        // as after another module: everything built anew
        gForm->EditorsModuleCode = QStringLiteral("#");
        gForm->EditObject(object, false, false);
        benchmark::DoNotOptimize(gForm->grab());
    }
}
BENCHMARK(BM_OpenModule)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OpenSameModule(benchmark::State &state)
{
    const QString code = QStringLiteral("B%1").arg(state.range(0));
    TObiektSK *objects[] = {FirstObjectOf(code), FirstObjectOf(code, 1)};
    gForm->show();
    gForm->EditObject(objects[0], false, false);
    int k = 0;
    for (auto _ : state)
        gForm->EditObject(objects[++k % 2], false, false);
}
BENCHMARK(BM_OpenSameModule)->Arg(80)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same number of editors and labels in a plain widget at fixed places, shown and grabbed.
void BM_BareWidgets(benchmark::State &state)
{
    const int count = int(state.range(0)) + 12;
    for (auto _ : state) {
        QWidget page;
        page.resize(660, count * 28);
        for (int i = 0; i < count; ++i) {
            auto *label = new QLabel(QStringLiteral("Atrybut %1").arg(i), &page);
            label->setGeometry(20, i * 28, 141, 22);
            QWidget *editor = nullptr;
            switch (i % 8) {
            case 1:
                editor = new QPlainTextEdit(&page);
                break;
            case 4:
                editor = new QCheckBox(&page);
                break;
            case 7:
                editor = new TLookupComboBox(&page);
                break;
            default:
                editor = new QLineEdit(QStringLiteral("wartość %1").arg(i), &page);
            }
            editor->setGeometry(165, i * 28, 400, 24);
        }
        page.show();
        benchmark::DoNotOptimize(page.grab());
    }
}
BENCHMARK(BM_BareWidgets)->Arg(80)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One typed character: every composite, the title and the captions follow.
void BM_Keystroke(benchmark::State &state)
{
    gForm->show();
    gForm->EditObject(FirstObjectOf(QStringLiteral("B80")), false, false);
    for (auto _ : state)
        gForm->ZmianaNazwiska();
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The catalogue's module "MON" with two unique attributes, an object in the middle of the store.
TObiektSK *LargeCatalogueObject()
{
    return gCatalogue->Objects->Items[gCatalogue->Objects->Items.size() / 2].get();
}

void BM_Save(benchmark::State &state)
{
    TObiektSK *object = LargeCatalogueObject();
    gCatalogue->CurrentModuleCode = object->KOD;
    gForm->show();
    gForm->EditObject(object, false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(gForm->ZapiszDane());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Neighbours(benchmark::State &state)
{
    TObiektSK *object = gCatalogue->Objects->Items[gCatalogue->Objects->Items.size() - 2].get();
    gCatalogue->CurrentModuleCode = object->KOD;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gCatalogue->Objects->GetNextVisibleId(object));
        benchmark::DoNotOptimize(gCatalogue->Objects->GetPrevVisibleId(object));
    }
}
BENCHMARK(BM_Neighbours)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LookupDropDown(benchmark::State &state)
{
    TObiektSK *object = LargeCatalogueObject();
    gCatalogue->CurrentModuleCode = object->KOD;
    gForm->show();
    gForm->EditObject(object, false, false);
    auto *combo = gForm->findChild<QComboBox *>(QStringLiteral("ATR_%1").arg(CatalogueGenerator::Attr::Kategoria));
    for (auto _ : state)
        gForm->LadujPola(combo);
    state.SetLabel(std::to_string(combo->count()) + " values");
}
BENCHMARK(BM_LookupDropDown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CoreStartup();
    gHomeCurrency = QStringLiteral("PLN");
    CatalogueGenerator::Generate(*gCatalogue, {100000});
    for (const char *code : CatalogueGenerator::kModuleCodes) {
        if (KWModulItem *module = gCatalogue->FindModule(QString::fromLatin1(code))) {
            for (int id : {CatalogueGenerator::Attr::Seria, CatalogueGenerator::Attr::Naklad}) {
                if (TOpisAtr *attr = module->FindAttr(id))
                    attr->Unique = 1;
            }
            if (TOpisAtr *lookup = module->FindAttr(CatalogueGenerator::Attr::Kategoria))
                lookup->Lookup = 1;
        }
    }
    AddWideModule(80);
    AddWideModule(160);
    CreateSharedDialogs();
    gForm = std::make_unique<TFormDMonety>();
    FormDMonety = gForm.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    FormDMonety = nullptr;
    gForm.reset();
    DestroySharedDialogs();
    CoreShutdown();
    return 0;
}
