// Loading a GEDCOM file against a plain read of its lines, the cost per person at two sizes, the
// memory the load takes (what it holds after it and at its peak, over the file's size), and
// rebuilding the person picker's list against formatting every person's name and dates once.
//   gedcom_bench                                a generated file of 100,000 persons
//   TROVANTA_BENCH_FILE=drzewo.ged gedcom_bench that file instead
#include "genealogy/Importkw.h"
#include "genealogy/ListaOsobSlownikQUIZ.h"
#include "genealogy/_gedcom.h"
#include "support/GenealogyGenerator.h"
#include "support/MedianReporter.h"
#include "support/ProcessMemory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

// Read the file, decode it as UTF-8 and cut it at CR LF, CR and LF into trimmed non-empty lines.
qsizetype PlainLineRead(const QString &path)
{
    QFile file(path);
    // An unreadable file gives -1, which the "> 0" test of the PlainLineRead benchmark turns into
    // a failed run, just as a file without lines does.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // The index runs one past the text, so that a last line without a line break is still taken.
    // For "0 HEAD\r\n1 SEX M" (15 characters) the cuts fall at 6, 7 and 15: the empty piece
    // between CR and LF is dropped below, which leaves two lines without treating CR LF as a pair.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n'))
            continue;
        const QString line = text.mid(start, i - start).trimmed();
        if (!line.isEmpty())
            lines.append(line);
        start = i + 1;
    }
    return lines.size();
}

// A short write counts as failure. The file is closed on return, so its full size can be read from
// disk afterwards.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Times `run` alone: `prepare` is called before every iteration with the clock stopped, and a
// `run` that returns false marks the benchmark as failed. Each name is repeated five times, and
// the summary in main looks the results up by that same name.
void Register(const char *name, std::function<void()> prepare, std::function<bool()> run)
{
    benchmark::RegisterBenchmark(name, [prepare, run](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            prepare();
            // A large request makes the allocator merge the chunks that `prepare` has just freed,
            // while the clock is stopped; otherwise the timed code could pay for it.
            free(malloc(1 << 20));
            state.ResumeTiming();
            if (!run())
                state.SkipWithError("failed");
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0)->Repetitions(5)->DisplayAggregatesOnly(true);
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, because the constructor picks the platform plugin;
    // with "offscreen" the form below needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    ImportkwInitialize();

    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    QString path = qEnvironmentVariable("TROVANTA_BENCH_FILE");
    if (path.isEmpty()) {
        path = folder.path() + QStringLiteral("/osoby-100000.ged");
        if (!WriteFile(path, GenerateGedcom(100000)))
            return 2;
    }
    // Written even when the environment names another file, since the cost per person is always
    // compared with this one of 10,000.
    const QString small = folder.path() + QStringLiteral("/osoby-10000.ged");
    if (!WriteFile(small, GenerateGedcom(10000)))
        return 2;
    const qint64 size = QFileInfo(path).size();

    // memory: what one load holds after it and what it took at its peak, over the file's size
    const long before = ProcessMemory::StatusKilobytes("VmRSS");
    // Resetting the high-water mark after the files are generated keeps the generator's memory out
    // of the peak read below.
    ProcessMemory::ResetPeak();
    // The loaded data stays in gGenealogyData for the list benchmarks further down; the FullLoad
    // runs fill a KW_Baza of their own and leave it alone.
    if (!LoadGenealogyFile(*gGenealogyData, path, true)) {
        std::fprintf(stderr, "%s does not load: %s\n", qPrintable(path), qPrintable(gGenealogyData->ErrorText));
        return 1;
    }
    const long held = ProcessMemory::StatusKilobytes("VmRSS") - before;
    const long peak = ProcessMemory::StatusKilobytes("VmHWM") - before;
    const int persons = gGenealogyData->PersonCount();
    std::printf("%s: %.1f MB, %d persons, %zu families, %d lines\n", qPrintable(path), size / 1048576.0, persons,
                gGenealogyData->Families.size(), gGedcom->LineCount);

    // Set only after the memory figures are taken: from here on freed blocks below 1 GiB stay in
    // the heap, so the repeated runs do not keep fetching fresh pages from the system.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    Register("PlainLineRead", [] {}, [path] { return PlainLineRead(path) > 0; });
    Register("ReaderAlone", [] { gGedcom->Clear(); }, [path] {
        if (!gGedcom->LoadFromFile(path))
            return false;
        gGedcom->Parse();
        return true;
    });
    // Both callbacks are stored as copies, so they share the database through this pointer:
    // `prepare` replaces it, which also destroys the previous one outside the timing, and `run`
    // loads into the new one.
    auto fresh = std::make_shared<std::unique_ptr<KW_Baza>>();
    for (const auto &[name, file] : {std::pair{"FullLoad", path}, std::pair{"FullLoad10000", small}}) {
        const QString which = file;
        Register(name, [fresh] { *fresh = std::make_unique<KW_Baza>(); gGedcom->Clear(); },
                 [fresh, which] { return LoadGenealogyFile(**fresh, which, true); });
    }

    // the picker's list over every person of the loaded file, the limit off
    TFormListaOsobGQ form;
    form.findChild<QCheckBox *>(QStringLiteral("AdvOfficeCheckBoxShowOnyl200"))->setChecked(false);
    QLineEdit *search = form.findChild<QLineEdit *>(QStringLiteral("EditSzukaj"));
    Register("FormatEveryPerson", [] {}, [] {
        qsizetype total = 0;
        for (int i = 0; i < gGenealogyData->PersonCount(); ++i) {
            const KW_Osoba &person = gGenealogyData->PersonAt(i);
            total += GetPersonDisplayName(person, 3).size() + person.BirthDate.Format().size()
                     + person.DeathDate.Format().size();
        }
        // Returning a result that depends on the total keeps the formatting from being optimised
        // away.
        return total > 0;
    });
    // Signals are blocked while the text changes, so that nothing connected to the field reacts to
    // it; the only rebuild wanted is the timed ZnajdzDane call. The row count then proves that
    // every person was listed.
    Register("ListEmptySearch", [search] { search->blockSignals(true); search->clear(); search->blockSignals(false); },
             [&form, persons] {
                 form.ZnajdzDane();
                 return form.Model().rowCount() == persons;
             });
    Register("ListTwoWordsNoMatch",
             [search] { search->blockSignals(true); search->setText(QStringLiteral("zzq xxq")); search->blockSignals(false); },
             [&form] {
                 form.ZnajdzDane();
                 return form.Model().rowCount() == 0;
             });

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double plain = reporter.seconds["PlainLineRead"];
    const double reader = reporter.seconds["ReaderAlone"];
    const double load = reporter.seconds["FullLoad"];
    const double load10k = reporter.seconds["FullLoad10000"];
    const double format = reporter.seconds["FormatEveryPerson"];
    const double empty = reporter.seconds["ListEmptySearch"];
    const double twoWords = reporter.seconds["ListTwoWordsNoMatch"];
    std::printf("\nplain line read %.1f ms, reader alone %.1f ms (%.2f x), full load %.1f ms (%.2f x, target <= 3.0)\n",
                plain * 1e3, reader * 1e3, plain > 0 ? reader / plain : 0, load * 1e3, plain > 0 ? load / plain : 0);
    // the processor's time alone, less moved by other work on a shared machine than the wall clock
    const double plainCpu = reporter.cpuSeconds["PlainLineRead"];
    const double loadCpu = reporter.cpuSeconds["FullLoad"];
    std::printf("processor time: plain line read %.1f ms, full load %.1f ms (%.2f x)\n", plainCpu * 1e3,
                loadCpu * 1e3, plainCpu > 0 ? loadCpu / plainCpu : 0);
    // Equal costs at both sizes mean linear loading. For example, 0.40 s for 100,000 persons is
    // 4.00 us each and 0.032 s for 10,000 is 3.20 us, a ratio of 1.25.
    const double perPerson = load / persons;
    const double perPerson10k = load10k / 10000;
    std::printf("per person: %.2f us at %d, %.2f us at 10,000 (%.2f x, target <= 1.5)\n", perPerson * 1e6, persons,
                perPerson10k * 1e6, perPerson10k > 0 ? perPerson / perPerson10k : 0);
    // `held` and `peak` are in kilobytes and `size` in bytes, hence the two conversions: 204,800
    // KB held prints as 200.0 MB, and over a file of 52,428,800 bytes as 4.00 x.
    std::printf("memory: file %.1f MB, held %.1f MB (%.2f x, target <= 4.0), peak %.1f MB (%.2f x, target <= 6.0)\n",
                size / 1048576.0,
                held / 1024.0, held * 1024.0 / size, peak / 1024.0, peak * 1024.0 / size);
    std::printf("list: formatting every person %.1f ms; rebuild, empty search %.1f ms (%.2f x), two words matching "
                "nobody %.1f ms (%.2f x), target <= 3.0\n",
                format * 1e3, empty * 1e3, format > 0 ? empty / format : 0, twoWords * 1e3,
                format > 0 ? twoWords / format : 0);
    ImportkwFinalize();
    benchmark::Shutdown();
    return 0;
}
