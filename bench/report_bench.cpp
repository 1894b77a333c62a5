// The detail report over a catalogue of 100,000 objects with pictures on every second object:
// building 100 and 1,000 objects with and without pictures, the picture scaling alone (the
// baseline of the pictures' share), pagination, the preview's PDF export and the RTF writer.
// Counters: per_object and per_page are wall-clock times per object or page (the files are
// synced to disk); pages, bytes as written. The peak memory is printed at the end.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/PreviewFrm.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RtfWriter.h"
#include "reports/URaportListaObiektow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include <sys/resource.h>

namespace {

constexpr int kObjects = 100000;
TFormCreateWydruk *gBuilder = nullptr;
QString gFolder;

// Eight striped pictures of 400 x 300, one hue each.
void WriteMediaPictures(int count)
{
    QDir().mkpath(gMultimediaFolder);
    for (int k = 1; k <= count; ++k) {
        QImage stripes(400, 300, QImage::Format_RGB32);
        QPainter painter(&stripes);
        for (int band = 0; band < 10; ++band)
            painter.fillRect(0, band * 30, 400, 30, QColor::fromHsv((k * 45) % 360, 60 + band * 15, 230));
        painter.end();
        stripes.save(gMultimediaFolder + QStringLiteral("obraz_%1.png").arg(k));
    }
}

RaportStatystyka DetailRequest(bool pictures)
{
    RaportStatystyka request;
    ApplyDetailOptions(TDetailReportOptions(), request);
    request.AllAttributes = true;
    request.TitleAttributeId = 1;
    if (!pictures) {
        request.ListPictures = false;
        request.MainPictureLayout = 0;
    }
    return request;
}

TObStat FirstObjects(int count)
{
    TObStat row;
    for (int i = 0; i < count; ++i)
        row.AddID(gCatalogue->Objects->Items[size_t(i)]->ID);
    return row;
}

void Build(int count, bool pictures)
{
    TObStat row = FirstObjects(count);
    gBuilder->BuildDetailReport(nullptr, DetailRequest(pictures), {{QString(), &row}}, false);
}

benchmark::Counter PerItem(double count)
{
    return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildDetail(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool pictures = state.range(1) != 0;
    for (auto _ : state)
        Build(count, pictures);
    state.counters["per_object"] = PerItem(count);
    state.SetLabel(pictures ? "with pictures" : "without pictures");
}
BENCHMARK(BM_BuildDetail)->Args({100, 1})->Args({1000, 1})->Args({100, 0})->Args({1000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same pictures scaled as the report scales them, and nothing else.
void BM_FitPicturesAlone(benchmark::State &state)
{
    const int count = int(state.range(0));
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const TObiektSK *object = gCatalogue->Objects->Items[size_t(i)].get();
        for (size_t p = 0; p < object->Pictures.size(); ++p)
            paths << object->GetPictureInfo(int(p), 2);
    }
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(FitPictureToJpeg(path, 145, 350));
    state.counters["per_object"] = PerItem(count);
    state.counters["pictures"] = paths.size();
}
BENCHMARK(BM_FitPicturesAlone)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Paginate(benchmark::State &state)
{
    const int count = int(state.range(0));
    Build(count, true);
    int pages = 0;
    for (auto _ : state) {
        // a new width makes the layout start over, as a new build would
        gBuilder->RichViewEdit1->setPageSize(QSizeF(100, 100));
        gBuilder->RVPrint1.FormatPages();
        pages = gBuilder->RVPrint1.PageCount();
    }
    state.counters["pages"] = pages;
    state.counters["per_page"] = PerItem(pages);
}
BENCHMARK(BM_Paginate)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pages the preview window draws when it shows a report.
void BM_PreviewPages(benchmark::State &state)
{
    const int count = int(state.range(0));
    Build(count, true);
    gBuilder->RVPrint1.FormatPages();
    const int pages = gBuilder->RVPrint1.PageCount();
    for (auto _ : state)
        gBuilder->Preview()->SetRVPrint(&gBuilder->RVPrint1);
    state.counters["pages"] = pages;
    state.counters["per_page"] = PerItem(pages);
}
BENCHMARK(BM_PreviewPages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportPreviewToPdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    Build(count, true);
    const QString file = gFolder + QStringLiteral("raport.pdf");
    int pages = 0;
    for (auto _ : state) {
        gBuilder->ExportDetailReportToPdf(file, false);
        state.PauseTiming();
        gBuilder->RVPrint1.FormatPages();
        pages = gBuilder->RVPrint1.PageCount();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["per_page"] = PerItem(pages);
    state.counters["bytes"] = double(QFile(file).size());
}
BENCHMARK(BM_ExportPreviewToPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Rtf(benchmark::State &state)
{
    const int count = int(state.range(0));
    Build(count, true);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray rtf = RtfWriter::Write(*gBuilder->RichViewEdit1, &gBuilder->RVPrint1);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    state.counters["per_object"] = PerItem(count);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Rtf)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CoreStartup();
    {
        gFolder = dir.path() + QLatin1Char('/');
        gReportsFolder = gFolder;
        gMultimediaFolder = gFolder + QStringLiteral("Multimedia/");
        gEditionTitle = QStringLiteral("Trovanta");
        gMarginL = gMarginR = 15;
        gMarginT = gMarginB = 20;
        CatalogueGenerator::Options options;
        options.objects = kObjects;
        options.picturesEvery = 2;
        WriteMediaPictures(options.pictureNames);
        CatalogueGenerator::Generate(*gCatalogue, options);
        // measure on a printer without a print system behind it
        TFormCreateWydruk::ChooseInstalledPrinter = [](QPrinter &) { return false; };
        TFormCreateWydruk builder;
        gBuilder = &builder;
        builder.SetPreviewProgramName();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        gBuilder = nullptr;
    }
    CoreShutdown();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
