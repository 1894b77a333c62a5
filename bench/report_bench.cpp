// The detail report over a catalogue of 100,000 objects with pictures on every second object:
// building 100 and 1,000 objects with and without pictures, the picture scaling alone (the
// baseline of the pictures' share), pagination, the preview's PDF export and the RTF writer.
// The quantitative statistics over 10,000 and 100,000 objects (BM_Statistics*): a walk that only
// reads the grouping value and the money totals (the baseline), the grouping by "Kategoria"
// (tens of groups) and by "Nazwa" (a group per object), the sort, the build, the pagination, the
// preview's pages, the PDF export, and the scope "Zaznaczone pozycje" with every object selected
// against "Wszystkie pozycje".
// The list part (BM_List*): the cell texts alone (GetValueText of every cell of "LP" and six
// columns in store order: the baseline), the PDF list without grouping and grouped by
// "Kategoria" at 10,000 and 100,000 objects, the CSV export in UTF-8 and Windows-1250, and the
// scope walk with "Zaznaczone" and every object selected against "Wszystkie".
// Counters: per_object, per_group and per_page are wall-clock times per object, group or page
// (the files are synced to disk); pages, groups, bytes as written; peak_mb the peak resident
// size during the benchmark. The peak memory of the whole run is printed at the end.
#include <benchmark/benchmark.h>

#include "support/CatalogueGenerator.h"
#include "support/MedianReporter.h"
#include "support/ProcessMemory.h"

#include "core/Bazaunit.h"
#include "core/CoreStartup.h"
#include "core/Funkcjegeo.h"
#include "core/Statystyka.h"
#include "core/Zmienneglobalne.h"
#include "reports/PreviewFrm.h"
#include "reports/ReportPreviewView.h"
#include "reports/ReportProgress.h"
#include "reports/PrzygotujWydruk.h"
#include "reports/RtfWriter.h"
#include "reports/StatisticsRows.h"
#include "platform/SafeFile.h"
#include "platform/Shell.h"
#include "reports/RaportListaObiektow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextFrame>

#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr int kObjects = 100000;
TFormCreateWydruk *gBuilder = nullptr;
QString gFolder;
CatalogueGenerator::Options gOptions;

// The catalogue of the given size (the same options otherwise), made again only on a change.
void EnsureObjects(int count)
{
    if (int(gCatalogue->Objects->Items.size()) == count)
        return;
    CatalogueGenerator::Options options = gOptions;
    options.objects = count;
    CatalogueGenerator::Generate(*gCatalogue, options);
}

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

// The pictures of the first objects, as the report takes them.
QStringList PicturePaths(int objects)
{
    QStringList paths;
    for (int i = 0; i < objects; ++i) {
        const TObiektSK *object = gCatalogue->Objects->Items[size_t(i)].get();
        for (size_t p = 0; p < object->Pictures.size(); ++p)
            paths << object->GetPictureInfo(int(p), 2);
    }
    return paths;
}

// The same pictures scaled as the report scales them, and nothing else: decoded once at the size
// they are printed, encoded for the document.
void BM_FitPicturesAlone(benchmark::State &state)
{
    const QStringList paths = PicturePaths(int(state.range(0)));
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(FitPictureInMemory(path, 145, 350).Jpeg.size());
    state.counters["per_picture"] = PerItem(double(paths.size()));
    state.counters["pictures"] = paths.size();
}
BENCHMARK(BM_FitPicturesAlone)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference in the same run: each picture decoded whole, then drawn smaller and encoded, as
// the report did before it decoded at the printed size.
void BM_FitPicturesDecodedWhole(benchmark::State &state)
{
    const QStringList paths = PicturePaths(int(state.range(0)));
    for (auto _ : state) {
        for (const QString &path : paths) {
            QImageReader reader(path);
            reader.setAutoTransform(false);
            const QImage picture = reader.read();
            const int width = std::min(145, picture.width());
            QImage scaled(width, std::max(1, picture.height() * width / std::max(1, picture.width())), QImage::Format_RGB32);
            scaled.fill(Qt::white);
            QPainter painter(&scaled);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(scaled.rect(), picture);
            painter.end();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter(&buffer, "jpeg").write(scaled);
            benchmark::DoNotOptimize(bytes.size());
        }
    }
    state.counters["per_picture"] = PerItem(double(paths.size()));
    state.counters["pictures"] = paths.size();
}
BENCHMARK(BM_FitPicturesDecodedWhole)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Photographs as a camera takes them (3000 x 2000 JPEG): decoded at the printed size, against
// decoded whole and drawn smaller (label "whole").
void BM_FitPhotos(benchmark::State &state)
{
    const bool whole = state.range(0) != 0;
    const QString path = gFolder + QStringLiteral("zdjecie.jpg");
    if (!QFile::exists(path)) {
        QImage photo(3000, 2000, QImage::Format_RGB32);
        QPainter painter(&photo);
        for (int band = 0; band < 40; ++band)
            painter.fillRect(0, band * 50, 3000, 50, QColor::fromHsv(band * 9, 90, 200));
        painter.end();
        photo.save(path, "jpeg", 90);
    }
    for (auto _ : state) {
        if (!whole) {
            benchmark::DoNotOptimize(FitPictureInMemory(path, 145, 350).Jpeg.size());
            continue;
        }
        QImageReader reader(path);
        const QImage picture = reader.read();
        QImage scaled(145, 145 * picture.height() / picture.width(), QImage::Format_RGB32);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(scaled.rect(), picture);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(scaled);
        benchmark::DoNotOptimize(bytes.size());
    }
    state.SetLabel(whole ? "whole" : "at the printed size");
}
BENCHMARK(BM_FitPhotos)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// FitPictureToJpeg: the same with "tempfile.jpg" written and synced to disk every time.
void BM_FitPictureToJpegFile(benchmark::State &state)
{
    const QStringList paths = PicturePaths(int(state.range(0)));
    for (auto _ : state)
        for (const QString &path : paths)
            benchmark::DoNotOptimize(FitPictureToJpeg(path, 145, 350));
    state.counters["per_picture"] = PerItem(double(paths.size()));
}
BENCHMARK(BM_FitPictureToJpegFile)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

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

// ---------------------------------------------------------------------------------------------
// Quantitative statistics

using CatalogueGenerator::Attr::Kategoria;

TStatisticsQuery StatisticsQuery(int groupAttributeId)
{
    TStatisticsQuery query;
    query.ModuleCode = QStringLiteral("ALL");
    query.Scope = TStatisticsScope::All;
    query.GroupAttributeId = groupAttributeId;
    query.PriceKinds = {CatalogueGenerator::Attr::Cena};
    return query;
}

RaportStatystyka StatisticsRequest()
{
    RaportStatystyka request;
    request.Title = QStringLiteral("Zestawienie ilościowe według pola: [Nazwa]");
    request.AddStatColumn(QStringLiteral("LP"), -1);
    request.AddStatColumn(QStringLiteral("Nazwa"), 1);
    request.AddStatColumn(QStringLiteral("Liczba wpisów"), 2);
    request.AddStatColumn(QStringLiteral("Liczba egzemplarzy"), 3);
    request.AddStatColumn(QStringLiteral("[Wycena] Cena"), 21);
    request.AddStatColumn(QStringLiteral("[Zakup] Cena"), 31);
    request.AddStatColumn(QStringLiteral("[Sprzedaż] Cena"), 41);
    request.AddStatColumn(QStringLiteral("Cena"), CatalogueGenerator::Attr::Cena);
    return request;
}

const char *AttributeLabel(int attributeId)
{
    return attributeId == 1 ? "by Nazwa" : "by Kategoria";
}

void PeakCounter(benchmark::State &state)
{
    state.counters["peak_mb"] = double(ProcessMemory::StatusKilobytes("VmHWM")) / 1024;
}

// The rows of the statistics by an attribute, kept with their sorted list.
struct TStatisticsRun {
    TStatisticsRows Rows;
    TReportGroupList Groups;

    explicit TStatisticsRun(int groupAttributeId)
    {
        CollectStatisticsRows(StatisticsQuery(groupAttributeId), Rows);
        Groups = Rows.Ordered();
        gStatisticsSortKind = 1;
        gStatisticsSortDirection = 0;
        SortStatisticsRows(Groups);
    }
};

// What every grouping pass must do at least: the grouping value and the money totals of each object.
void BM_StatisticsBaseline(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    for (auto _ : state) {
        qsizetype length = 0;
        for (const auto &object : gCatalogue->Objects->Items) {
            length += object->GetValueText(Kategoria, nullptr, 0).size();
            object->UpdateMoneyTotals();
        }
        benchmark::DoNotOptimize(length);
    }
    state.counters["per_object"] = PerItem(count);
}
BENCHMARK(BM_StatisticsBaseline)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatisticsGrouping(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int attributeId = int(state.range(1));
    EnsureObjects(count);
    ProcessMemory::ResetPeak();
    size_t groups = 0;
    for (auto _ : state) {
        TStatisticsRows rows;
        CollectStatisticsRows(StatisticsQuery(attributeId), rows);
        groups = rows.Ordered().size();
    }
    state.counters["groups"] = double(groups);
    state.counters["per_object"] = PerItem(count);
    PeakCounter(state);
    state.SetLabel(AttributeLabel(attributeId));
}
BENCHMARK(BM_StatisticsGrouping)
    ->Args({10000, Kategoria})->Args({100000, Kategoria})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// "Zaznaczone pozycje" with every object selected, against "Wszystkie pozycje" (scope 0).
void BM_StatisticsScope(benchmark::State &state)
{
    const bool selected = state.range(0) != 0;
    EnsureObjects(kObjects);
    TSelectedIds ids;
    for (const auto &object : gCatalogue->Objects->Items)
        ids.push_back(object->ID);
    TStatisticsQuery query = StatisticsQuery(Kategoria);
    if (selected) {
        query.Scope = TStatisticsScope::Selected;
        query.Selected = &ids;
    }
    for (auto _ : state) {
        TStatisticsRows rows;
        CollectStatisticsRows(query, rows);
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["per_object"] = PerItem(kObjects);
    state.SetLabel(selected ? "Zaznaczone pozycje, all selected" : "Wszystkie pozycje");
}
BENCHMARK(BM_StatisticsScope)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatisticsSort(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    TStatisticsRows rows;
    CollectStatisticsRows(StatisticsQuery(1), rows);
    const TReportGroupList ordered = rows.Ordered();
    for (auto _ : state) {
        // by count, descending: ties fall back on the names
        TReportGroupList groups = ordered;
        gStatisticsSortKind = 2;
        gStatisticsSortDirection = 1;
        SortStatisticsRows(groups);
        benchmark::DoNotOptimize(groups.data());
    }
    state.counters["groups"] = double(ordered.size());
    state.counters["per_group"] = PerItem(double(ordered.size()));
}
BENCHMARK(BM_StatisticsSort)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StatisticsBuild(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    const TStatisticsRun run(1);
    const RaportStatystyka request = StatisticsRequest();
    // an empty report first, so that what the last build held does not count, and the free
    // memory given back, so that what this build takes shows in the resident size
    gBuilder->BuildStatisticsReport(request, {});
    malloc_trim(0);
    const long before = ProcessMemory::StatusKilobytes("VmRSS");
    const struct mallinfo2 heapBefore = mallinfo2();
    ProcessMemory::ResetPeak();
    for (auto _ : state)
        gBuilder->BuildStatisticsReport(request, run.Groups);
    // what the built report holds, counted by the allocator (the resident size of a small build
    // hides in memory the process had already)
    const struct mallinfo2 heapAfter = mallinfo2();
    state.counters["held_added_mb"] =
        (double(heapAfter.uordblks + heapAfter.hblkhd) - double(heapBefore.uordblks + heapBefore.hblkhd)) / 1048576;
    state.counters["groups"] = double(run.Groups.size());
    state.counters["per_group"] = PerItem(double(run.Groups.size()));
    state.counters["peak_added_mb"] = double(ProcessMemory::StatusKilobytes("VmHWM") - before) / 1024;
    PeakCounter(state);
}
BENCHMARK(BM_StatisticsBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_StatisticsPaginate(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    const TStatisticsRun run(1);
    gBuilder->BuildStatisticsReport(StatisticsRequest(), run.Groups);
    ProcessMemory::ResetPeak();
    int pages = 0;
    for (auto _ : state) {
        // a null page size: the layout starts over, once, as after a new build
        gBuilder->RichViewEdit1->setPageSize(QSizeF(0, 0));
        gBuilder->RVPrint1.FormatPages();
        pages = gBuilder->RVPrint1.PageCount();
    }
    state.counters["groups"] = double(run.Groups.size());
    state.counters["pages"] = pages;
    state.counters["tables"] = double(gBuilder->RichViewEdit1->rootFrame()->childFrames().size());
    state.counters["per_group"] = PerItem(double(run.Groups.size()));
    PeakCounter(state);
}
BENCHMARK(BM_StatisticsPaginate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// What opening the preview costs once the report is built: its pages formatted and the first
// one shown in the window; then the last one (scrolled to) shown. pages_drawn counts the pages
// the window drew for both.
void BM_StatisticsPreviewOpen(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    const TStatisticsRun run(1);
    gBuilder->BuildStatisticsReport(StatisticsRequest(), run.Groups);
    TfrmPreview *preview = gBuilder->Preview();
    preview->resize(769, 570);
    int pages = 0;
    double lastPage = 0;
    for (auto _ : state) {
        gBuilder->RichViewEdit1->setPageSize(QSizeF(0, 0));
        gBuilder->RVPrint1.FormatPages();
        preview->SourceDocument = gBuilder->RichViewEdit1.get();
        preview->SetRVPrint(&gBuilder->RVPrint1);
        preview->Button1Click();
        preview->show();
        const QPixmap shown = preview->rvpp->viewport()->grab();
        pages = gBuilder->RVPrint1.PageCount();
        state.PauseTiming();
        // the window as the user sees it, kept with the files
        if (qEnvironmentVariableIsSet("REPORT_BENCH_KEEP"))
            preview->grab().save(gFolder + QStringLiteral("podglad_%1.png").arg(count));
        state.ResumeTiming();
        benchmark::DoNotOptimize(shown.size());
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        preview->Button4Click();
        benchmark::DoNotOptimize(preview->rvpp->viewport()->grab().size());
        lastPage = SecondsSince(start);
        state.ResumeTiming();
    }
    state.counters["pages_drawn"] = preview->rvpp->PagesDrawn();
    state.counters["last_page_s"] = lastPage;
    preview->hide();
    state.counters["pages"] = pages;
    state.counters["groups"] = double(run.Groups.size());
}
BENCHMARK(BM_StatisticsPreviewOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_StatisticsPdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    const TStatisticsRun run(1);
    gBuilder->BuildStatisticsReport(StatisticsRequest(), run.Groups);
    gBuilder->RVPrint1.FormatPages();
    const QString file = gFolder + QStringLiteral("statystyka.pdf");
    malloc_trim(0);
    const long before = ProcessMemory::StatusKilobytes("VmRSS");
    ProcessMemory::ResetPeak();
    for (auto _ : state)
        gBuilder->ExportDetailReportToPdf(file, false);
    state.counters["peak_added_mb"] = double(ProcessMemory::StatusKilobytes("VmHWM") - before) / 1024;
    state.counters["groups"] = double(run.Groups.size());
    state.counters["pages"] = gBuilder->RVPrint1.PageCount();
    state.counters["per_group"] = PerItem(double(run.Groups.size()));
    state.counters["bytes"] = double(QFile(file).size());
}
BENCHMARK(BM_StatisticsPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// ---- The list part -----------------------------------------------------------------------------

using CatalogueGenerator::Attr::Cena;
using CatalogueGenerator::Attr::Naklad;
using CatalogueGenerator::Attr::Seria;
using CatalogueGenerator::Attr::Waga;

const std::vector<int> kListColumns{1, Kategoria, Seria, Naklad, Waga, Cena};

RaportStatystyka ListRequest()
{
    RaportStatystyka request;
    request.Title = QStringLiteral("Lista obiektów: Wszystkie");
    request.AddItem(QStringLiteral("LP"), -1, 40);
    for (int id : kListColumns)
        request.AddItem(QStringLiteral("Kolumna %1").arg(id), id, 100);
    return request;
}

// The rows as the dialog makes them: one group, or one per "Kategoria".
struct TListRun {
    TStatisticsRows Rows;
    TReportGroupList Groups;
    explicit TListRun(bool grouped)
    {
        for (TObiektSK *object : ObjectsInScope(QStringLiteral("ALL"), TReportScope::All, TSelectedIds())) {
            const QString key = grouped ? object->GetValueText(Kategoria, nullptr, 0) : QString();
            TObStat &row = Rows.Row(key, key);
            row.ObjectCount += 1;
            row.AddID(object->ID);
        }
        Groups = Rows.Ordered();
    }
};

void BM_ListCellTexts(benchmark::State &state)
{
    const int count = int(state.range(0));
    EnsureObjects(count);
    for (auto _ : state) {
        qsizetype length = 0;
        int number = 0;
        for (const auto &object : gCatalogue->Objects->Items) {
            length += QString::number(++number).size();
            for (int id : kListColumns)
                length += object->GetValueText(id, nullptr, 0).size();
        }
        benchmark::DoNotOptimize(length);
    }
    state.counters["per_object"] = PerItem(count);
}
BENCHMARK(BM_ListCellTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A shell that opens nothing: the list files are only written.
class QuietShell : public Shell {
public:
    bool open(const QString &) override { return true; }
    bool startProgram(const QString &, const QStringList &) override { return true; }
};

void BM_ListPdf(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool grouped = state.range(1) != 0;
    EnsureObjects(count);
    QuietShell shell;
    Shell *previous = Shell::install(&shell);
    const TListRun run(grouped);
    const RaportStatystyka request = ListRequest();
    const QString file = gReportsFolder + SanitizeFileName(request.Title) + QStringLiteral(".pdf");
    malloc_trim(0);
    const long before = ProcessMemory::StatusKilobytes("VmRSS");
    ProcessMemory::ResetPeak();
    for (auto _ : state)
        gBuilder->ListReportToPdf(request, run.Groups, grouped, true);
    state.counters["peak_added_mb"] = double(ProcessMemory::StatusKilobytes("VmHWM") - before) / 1024;
    Shell::install(previous);
    state.counters["per_object"] = PerItem(count);
    state.counters["bytes"] = double(QFile(file).size());
    state.counters["groups"] = double(run.Groups.size());
    state.SetLabel(grouped ? "grouped by Kategoria" : "no grouping");
}
BENCHMARK(BM_ListPdf)
    ->Args({10000, 0})->Args({100000, 0})->Args({10000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_ListCsv(benchmark::State &state)
{
    const bool utf8 = state.range(0) != 0;
    EnsureObjects(kObjects);
    std::vector<TCsvColumn> columns{{QStringLiteral("LP"), -1}};
    for (int id : kListColumns)
        columns.push_back({QStringLiteral("Kolumna %1").arg(id), id});
    TCsvOptions options;
    options.Utf8 = utf8;
    const QString file = gFolder + QStringLiteral("lista.csv");
    for (auto _ : state) {
        // as the dialog exports: written in pieces, flushed and synced to disk
        SafeFile csv(file);
        const bool written =
            csv.Open()
            && WriteCsv(*csv.Device(), columns, ObjectsInScope(QStringLiteral("ALL"), TReportScope::All, TSelectedIds()),
                        options)
            && csv.Commit();
        benchmark::DoNotOptimize(written);
    }
    const qint64 bytes = QFile(file).size();
    state.counters["per_object"] = PerItem(kObjects);
    state.counters["bytes"] = double(bytes);
    state.SetLabel(utf8 ? "UTF-8" : "Windows-1250");
}
BENCHMARK(BM_ListCsv)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Zaznaczone" with every object selected, against "Wszystkie" (0).
void BM_ListScope(benchmark::State &state)
{
    const bool selected = state.range(0) != 0;
    EnsureObjects(kObjects);
    TSelectedIds ids;
    for (const auto &object : gCatalogue->Objects->Items)
        ids.push_back(object->ID);
    for (auto _ : state) {
        TStatisticsRows rows;
        for (TObiektSK *object : ObjectsInScope(QStringLiteral("ALL"), selected ? TReportScope::Selected : TReportScope::All, ids)) {
            TObStat &row = rows.Row(QString(), QString());
            row.ObjectCount += 1;
            row.AddID(object->ID);
        }
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["per_object"] = PerItem(kObjects);
    state.SetLabel(selected ? "Zaznaczone, all selected" : "Wszystkie");
}
BENCHMARK(BM_ListScope)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Przerwij" pressed once the progress window shows, during the build, the PDF export and the
// PDF list of 100,000: stop_s is the time from the press to the work's return.
void BM_StopLatency(benchmark::State &state)
{
    const int which = int(state.range(0));
    EnsureObjects(kObjects);
    const TStatisticsRun run(1);
    if (which == 1)
        gBuilder->BuildStatisticsReport(StatisticsRequest(), run.Groups);
    QuietShell shell;
    Shell *previous = Shell::install(&shell);
    const TListRun list(false);
    std::chrono::steady_clock::time_point pressed;
    TReportProgress::Shown = [&](QWidget *window) {
        QTimer::singleShot(300, window, [&, window] {
            pressed = std::chrono::steady_clock::now();
            window->findChild<QPushButton *>(QStringLiteral("Przerwij"))->click();
        });
    };
    double stop = 0;
    for (auto _ : state) {
        if (which == 0)
            gBuilder->BuildStatisticsReport(StatisticsRequest(), run.Groups);
        else if (which == 1)
            gBuilder->ExportDetailReportToPdf(gFolder + QStringLiteral("przerwany.pdf"), false);
        else
            gBuilder->ListReportToPdf(ListRequest(), list.Groups, false, true);
        stop = SecondsSince(pressed);
    }
    TReportProgress::Shown = nullptr;
    Shell::install(previous);
    state.counters["stop_s"] = stop;
    state.SetLabel(which == 0 ? "statistics build" : (which == 1 ? "statistics PDF" : "PDF list"));
}

BENCHMARK(BM_StopLatency)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // REPORT_BENCH_KEEP=1 keeps the files written (the PDFs to look at) and prints where they are
    if (qEnvironmentVariableIsSet("REPORT_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files kept in %s\n", qPrintable(dir.path()));
    }
    CoreStartup();
    {
        gFolder = dir.path() + QLatin1Char('/');
        gReportsFolder = gFolder;
        gMultimediaFolder = gFolder + QStringLiteral("Multimedia/");
        gEditionTitle = QStringLiteral("Trovanta");
        gMarginL = gMarginR = 15;
        gMarginT = gMarginB = 20;
        gOptions.objects = kObjects;
        gOptions.picturesEvery = 2;
        WriteMediaPictures(gOptions.pictureNames);
        CatalogueGenerator::Generate(*gCatalogue, gOptions);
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
