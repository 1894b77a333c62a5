// Every place that shows a photo, against its floor: a QImageReader::setScaledSize read of the
// same files at the sizes they are shown or printed at. Three kinds of photo (the argument):
// 0 a camera's 6000 × 4000 JPEG, 1 a phone's 12000 × 9000 JPEG (108 megapixels, beyond Qt's
// allocation limit when read whole), 2 a 6000 × 4000 PNG. The photos carry grain, so that they
// weigh what a camera's do; they are made once into PICTURE_BENCH_PHOTOS (default: the folder
// "bench-photos" in the working folder) and kept for the next run.
//   BM_DetailsPage      the details panel shows an object with 4 photos until all are in and its
//                       page and copies are written; show_call_ms is the window thread's share
//   BM_Thumbnail        a thumbnail made for the cache (decoded, written as a bitmap)
//   BM_ViewerFirstPaint the viewer (1200 × 800) shown until the photo is painted
//   BM_DetailReport     the detail report of 10 objects with 4 photos each
// Each has a floor (…Floor) at the same sizes. The cache of decoded pictures is emptied before
// every iteration, so that every photo is decoded each time. The ratios are printed at the end
// (target: each <= 2x its floor).
//
// Built with -DPICTURE_BENCH_BEFORE it measures the code before pictures were decoded at the size
// they are shown (no picture cache, everything in the window thread), for the notes.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"
#include "support/MedianReporter.h"
#include "support/PhotoGenerator.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "editors/UPwiekszenie.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RaportListaObiektow.h"
#include "shell/SzczegolyPanel.h"
#include "widgets/MiniaturyUnit.h"
#ifndef PICTURE_BENCH_BEFORE
#include "widgets/PictureReader.h"
#endif

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kKinds = 3;
const char *const kKindNames[kKinds] = {"JPEG 6000x4000", "JPEG 12000x9000", "PNG 6000x4000"};
const QSize kKindSizes[kKinds] = {{6000, 4000}, {12000, 9000}, {6000, 4000}};
constexpr int kPhotosPerObject = 4;
constexpr int kReportObjects = 10;
const QSize kViewerSize(1200, 800);
// the width of the details page's pictures
constexpr int kPagePictureWidth = 200;

QString gPhotoFolder;
// The processor time of the whole process (every thread: the pictures decoded beside the window
// thread count too) per iteration, by benchmark and photo kind, one value per repetition.
std::map<std::string, std::vector<double>> gProcessCpu;

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Counts the process's processor time over the benchmark's iterations.
class ProcessCpu
{
public:
    ProcessCpu(benchmark::State &state, const char *name) : m_state(state), m_name(name), m_start(ProcessCpuSeconds()) {}
    ~ProcessCpu()
    {
        if (m_state.iterations() > 0)
            gProcessCpu[m_name + "/" + std::to_string(m_state.range(0))].push_back(
                (ProcessCpuSeconds() - m_start) / double(m_state.iterations()));
    }

private:
    benchmark::State &m_state;
    std::string m_name;
    double m_start;
};

double MedianProcessCpu(const std::string &name)
{
    std::vector<double> values = gProcessCpu[name];
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
QString gWorkFolder;
TFormCreateWydruk *gBuilder = nullptr;

// The photos of a kind: four files of the same picture (each read as a file of its own).
QStringList Photos(int kind)
{
    QStringList paths;
    const auto name = [kind](int k) {
        return gPhotoFolder
               + QStringLiteral("photo%1-%2x%3.%4")
                     .arg(k)
                     .arg(kKindSizes[kind].width())
                     .arg(kKindSizes[kind].height())
                     .arg(kind == 2 ? "png" : "jpg");
    };
    if (PhotoGenerator::CachedPhoto(name(0), kKindSizes[kind], 0, true, kind == 2 ? "png" : "jpeg").isEmpty())
        return paths;
    for (int k = 0; k < kPhotosPerObject; ++k) {
        if (k > 0 && !QFileInfo(name(k)).isFile() && !QFile::copy(name(0), name(k)))
            return QStringList();
        paths << name(k);
    }
    return paths;
}

void ForgetDecoded()
{
#ifndef PICTURE_BENCH_BEFORE
    ForgetShownPictures();
#endif
}

// The floor: the file read straight at the size it is shown, as the file stores it.
QImage ReadAt(const QString &path, const QSize &size)
{
    QImageReader reader(path);
    reader.setScaledSize(size);
    return reader.read();
}

// The size a picture of the given size takes fitted into the box (a side of 0 free), never
// enlarged.
QSize Fit(const QSize &size, const QSize &box)
{
    const qint64 w = size.width(), h = size.height();
    const qint64 bw = box.width() > 0 ? box.width() : w, bh = box.height() > 0 ? box.height() : h;
    if (w <= bw && h <= bh)
        return size;
    if (w * bh >= h * bw)
        return QSize(int(bw), int(std::max<qint64>(1, h * bw / w)));
    return QSize(int(std::max<qint64>(1, w * bh / h)), int(bh));
}

void WaitUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The object with the kind's four photos, made once.
int ObjectWithPhotos(int kind)
{
    static int ids[kKinds] = {-1, -1, -1};
    if (ids[kind] != -1)
        return ids[kind];
    TObiektSK *object = gCatalogue->Objects->Items[size_t(kind)].get();
    object->Pictures.clear();
    for (const QString &path : Photos(kind))
        object->Pictures.push_back(TPlikM{path, QFileInfo(path).baseName(), QStringLiteral("1")});
    ids[kind] = object->ID;
    return object->ID;
}

void BM_DetailsPage(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const int id = ObjectWithPhotos(kind);
    TSzczegolyPanel panel;
    panel.resize(420, 900);
    panel.show();
    double showCall = 0;
    const ProcessCpu cpu(state, "BM_DetailsPage");
    for (auto _ : state) {
        ForgetDecoded();
        const auto start = std::chrono::steady_clock::now();
        panel.ShowObject(id);
        showCall += SecondsSince(start);
#ifndef PICTURE_BENCH_BEFORE
        WaitUntil([&] { return panel.IsSettled(); });
#endif
    }
    state.counters["show_call_ms"] = showCall * 1e3 / double(state.iterations());
    state.SetLabel(kKindNames[kind]);
}

void BM_DetailsPageFloor(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QStringList photos = Photos(kind);
    const QSize size = Fit(kKindSizes[kind], QSize(kPagePictureWidth, 0));
    const ProcessCpu cpu(state, "BM_DetailsPageFloor");
    for (auto _ : state)
        for (const QString &path : photos)
            benchmark::DoNotOptimize(ReadAt(path, size).width());
    state.SetLabel(kKindNames[kind]);
}

void BM_Thumbnail(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString photo = Photos(kind).value(0);
    MiniaturyUnit maker;
    maker.CacheFolder = gWorkFolder + QStringLiteral("Miniatury/");
    const QString cache = maker.CacheFolder + MiniaturyUnit::CacheFileName(photo);
    const ProcessCpu cpu(state, "BM_Thumbnail");
    for (auto _ : state) {
        QFile::remove(cache);
        ForgetDecoded();
        if (maker.GetThumbnail(photo).isEmpty())
            state.SkipWithError("no thumbnail");
    }
    state.SetLabel(kKindNames[kind]);
}

void BM_ThumbnailFloor(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString photo = Photos(kind).value(0);
    const QSize size = Fit(kKindSizes[kind], QSize(250, 250));
    const ProcessCpu cpu(state, "BM_ThumbnailFloor");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAt(photo, size).width());
    state.SetLabel(kKindNames[kind]);
}

void BM_ViewerFirstPaint(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString photo = Photos(kind).value(0);
    TFormPwiekszenie viewer;
    viewer.AddPicture(true, QString(), false);
    viewer.AddPicture(false, photo, true);
    viewer.resize(kViewerSize);
    viewer.Prepare(QStringLiteral("Zdjęcie"), QString());
    viewer.show();
    QWidget *box = viewer.findChild<QWidget *>(QStringLiteral("PaintBoxPowieksz"));
    const ProcessCpu cpu(state, "BM_ViewerFirstPaint");
    for (auto _ : state) {
        ForgetDecoded();
        viewer.Prepare(QStringLiteral("Zdjęcie"), QString());
        // painted whether or not the window is exposed yet
        box->grab();
#ifndef PICTURE_BENCH_BEFORE
        WaitUntil([&] { return viewer.PicturesSettled(); });
        QCoreApplication::processEvents();
        box->grab();
#endif
    }
    state.counters["area_w"] = box->width();
    state.counters["area_h"] = box->height();
    state.SetLabel(kKindNames[kind]);
}

void BM_ViewerFloor(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString photo = Photos(kind).value(0);
    TFormPwiekszenie viewer;
    viewer.resize(kViewerSize);
    viewer.Prepare(QStringLiteral("Zdjęcie"), QString());
    viewer.show();
    const QWidget *box = viewer.findChild<QWidget *>(QStringLiteral("PaintBoxPowieksz"));
    const QSize size = Fit(kKindSizes[kind], box->size() - QSize(20, 20));
    const ProcessCpu cpu(state, "BM_ViewerFloor");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAt(photo, size).width());
    state.SetLabel(kKindNames[kind]);
}

RaportStatystyka ReportRequest()
{
    RaportStatystyka request;
    ApplyDetailOptions(TDetailReportOptions(), request);
    request.AllAttributes = true;
    request.TitleAttributeId = 1;
    request.MainPictureLayout = 1;
    request.ListPictures = true;
    return request;
}

// The report's ten objects, each with the kind's four photos.
TObStat ReportObjects(int kind)
{
    TObStat row;
    const QStringList photos = Photos(kind);
    for (int i = 0; i < kReportObjects; ++i) {
        TObiektSK *object = gCatalogue->Objects->Items[size_t(10 + i)].get();
        object->Pictures.clear();
        for (const QString &path : photos)
            object->Pictures.push_back(TPlikM{path, QFileInfo(path).baseName(), QStringLiteral("1")});
        row.AddID(object->ID);
    }
    return row;
}

void BM_DetailReport(benchmark::State &state)
{
    const int kind = int(state.range(0));
    TObStat row = ReportObjects(kind);
    const RaportStatystyka request = ReportRequest();
    const ProcessCpu cpu(state, "BM_DetailReport");
    for (auto _ : state)
        gBuilder->BuildDetailReport(nullptr, request, {{QString(), &row}}, false);
    state.SetLabel(kKindNames[kind]);
}

void BM_DetailReportFloor(benchmark::State &state)
{
    const int kind = int(state.range(0));
    TObStat row = ReportObjects(kind);
    // the sizes the report prints its pictures at, in its order
    gBuilder->BuildDetailReport(nullptr, ReportRequest(), {{QString(), &row}}, false);
    QList<QSize> sizes;
    for (QTextBlock block = gBuilder->RichViewEdit1->begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat format = fragment.fragment().charFormat().toImageFormat();
                sizes << QSize(qRound(format.width()), qRound(format.height()));
            }
    const QStringList photos = Photos(kind);
    if (sizes.size() != kReportObjects * kPhotosPerObject)
        state.SkipWithError("the report printed another number of pictures");
    const ProcessCpu cpu(state, "BM_DetailReportFloor");
    for (auto _ : state)
        for (int i = 0; i < sizes.size(); ++i)
            benchmark::DoNotOptimize(ReadAt(photos[i % kPhotosPerObject], sizes[i]).width());
    state.counters["pictures"] = sizes.size();
    state.SetLabel(kKindNames[kind]);
}

void Register(const char *name, void (*function)(benchmark::State &))
{
    benchmark::RegisterBenchmark(name, function)
        ->DenseRange(0, kKinds - 1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.0)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    gWorkFolder = work.path() + QLatin1Char('/');
    gPhotoFolder = qEnvironmentVariable("PICTURE_BENCH_PHOTOS", QDir::currentPath() + QStringLiteral("/bench-photos"))
                   + QLatin1Char('/');
    CoreStartup();
    gReportsFolder = gWorkFolder + QStringLiteral("Raporty/");
    gProgramFolder = gWorkFolder + QStringLiteral("program/");
    QDir().mkpath(gReportsFolder);
    QDir().mkpath(gProgramFolder + QStringLiteral("Reports"));
    QFile::copy(QStringLiteral(TROVANTA_DATA_DIR "Reports/detail.html"), gProgramFolder + QStringLiteral("Reports/detail.html"));
    CatalogueGenerator::Options options;
    options.objects = 30;
    options.picturesEvery = 0;
    CatalogueGenerator::Generate(*gCatalogue, options);
    TFormCreateWydruk::ChooseInstalledPrinter = [](QPrinter &) { return false; };
    TFormCreateWydruk builder;
    builder.PictureMaxHeight = 350;
    gBuilder = &builder;
    FormCreateWydruk = &builder;
    for (int kind = 0; kind < kKinds; ++kind)
        if (Photos(kind).isEmpty()) {
            std::fprintf(stderr, "picture_bench: cannot write the photos into %s\n", qPrintable(gPhotoFolder));
            return 1;
        }

    Register("BM_DetailsPage", BM_DetailsPage);
    Register("BM_DetailsPageFloor", BM_DetailsPageFloor);
    Register("BM_Thumbnail", BM_Thumbnail);
    Register("BM_ThumbnailFloor", BM_ThumbnailFloor);
    Register("BM_ViewerFirstPaint", BM_ViewerFirstPaint);
    Register("BM_ViewerFloor", BM_ViewerFloor);
    Register("BM_DetailReport", BM_DetailReport);
    Register("BM_DetailReportFloor", BM_DetailReportFloor);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // the wall clock is what the user waits; on a machine busy with other work the processor
    // time of the whole process (every thread) tells the work done
    std::printf("\n%-16s %-16s %9s %9s %7s %9s %9s %7s\n", "path", "photo", "ms", "floor ms", "ratio", "cpu ms",
                "floor cpu", "ratio");
    for (const char *path : {"BM_DetailsPage", "BM_Thumbnail", "BM_ViewerFirstPaint", "BM_DetailReport"}) {
        const std::string floorName = std::string(path) == "BM_ViewerFirstPaint" ? "BM_ViewerFloor"
                                                                                  : std::string(path) + "Floor";
        for (int kind = 0; kind < kKinds; ++kind) {
            const std::string arg = "/" + std::to_string(kind);
            const double ours = reporter.seconds[path + arg];
            const double floor = reporter.seconds[floorName + arg];
            const double oursCpu = MedianProcessCpu(path + arg);
            const double floorCpu = MedianProcessCpu(floorName + arg);
            if (ours > 0 && floor > 0 && floorCpu > 0)
                std::printf("%-16s %-16s %9.1f %9.1f %7.2f %9.1f %9.1f %7.2f\n", path + 3, kKindNames[kind], ours * 1e3,
                            floor * 1e3, ours / floor, oursCpu * 1e3, floorCpu * 1e3, oursCpu / floorCpu);
        }
    }
    std::printf("target: each <= 2x its floor\n");
    FormCreateWydruk = nullptr;
    gBuilder = nullptr;
    CoreShutdown();
    return 0;
}
