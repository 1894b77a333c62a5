// The scanner engine against scanimage, both scanning SANE's test device test:0 at 600 dpi in
// colour (80 x 100 mm, about 13 MB), as a flatbed and as a hand scanner: the engine's scan into
// a picture (SANE started, device opened, read, closed) against scanimage writing PNM to
// /dev/null with the same settings, started in the same run. Counters: image_mb the picture's
// size, peak_mb the engine's peak resident growth during the scan (target within 2x image_mb).
#include <benchmark/benchmark.h>

#include "support/ProcessMemory.h"

#include "platform/Scanner.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>

namespace {

QTemporaryDir *gConfig = nullptr;

void Configure(bool handScanner)
{
    QFile dll(gConfig->filePath(QStringLiteral("dll.conf")));
    dll.open(QIODevice::WriteOnly | QIODevice::Truncate);
    dll.write("test\n");
    dll.close();
    QFile conf(gConfig->filePath(QStringLiteral("test.conf")));
    conf.open(QIODevice::WriteOnly | QIODevice::Truncate);
    conf.write("number_of_devices 1\nmode Color\ndepth 8\nresolution 600\ntest-picture \"Solid black\"\n");
    conf.write(handScanner ? "hand-scanner true\n" : "hand-scanner false\n");
    conf.close();
}

void EngineScan(benchmark::State &state, bool handScanner)
{
    Configure(handScanner);
    double imageMb = 0;
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        const long before = ProcessMemory::StatusKilobytes("VmRSS");
        ProcessMemory::ResetPeak();
        state.ResumeTiming();
        QImage picture;
        {
            Scanner scanner;
            if (!scanner.Init() || !scanner.Open(QStringLiteral("test:0")) || !scanner.SetMode(Scanner::Mode::Color)
                || !scanner.SetResolution(600) || scanner.Scan(picture) != Scanner::Result::Ok) {
                state.SkipWithError("the scan failed");
                break;
            }
        }
        state.PauseTiming();
        imageMb = double(picture.sizeInBytes()) / (1024 * 1024);
        peakMb = std::max(peakMb, double(ProcessMemory::StatusKilobytes("VmHWM") - before) / 1024);
        picture = QImage();
        state.ResumeTiming();
    }
    state.counters["image_mb"] = imageMb;
    state.counters["peak_mb"] = peakMb;
}

void ScanimageScan(benchmark::State &state, bool handScanner)
{
    Configure(handScanner);
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/null"));
        process.start(QStringLiteral("scanimage"), {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--mode"),
                                                    QStringLiteral("Color"), QStringLiteral("--resolution"),
                                                    QStringLiteral("600"), QStringLiteral("--format=pnm")});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("scanimage failed (sane-utils installs it)");
            break;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // large blocks always mapped and given back when freed, so that each scan's peak counts from
    // what the process holds without the previous picture
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    QCoreApplication app(argc, argv);
    QTemporaryDir config;
    gConfig = &config;
    // SANE reads the folder once per process; scanimage inherits it
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(config.path()));
    for (bool hand : {false, true}) {
        const std::string kind = hand ? "HandScanner" : "Flatbed";
        benchmark::RegisterBenchmark(("Engine/Colour600/" + kind).c_str(), EngineScan, hand)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true);
        benchmark::RegisterBenchmark(("Scanimage/Colour600/" + kind).c_str(), ScanimageScan, hand)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
