#pragma once
// The program's forms made for a benchmark program over temporary folders, offscreen, the main
// window activated; the registered benchmarks run, then everything is taken down again. Header
// only: it needs the shell, which the benchmark programs link and bench_support does not.

#include <benchmark/benchmark.h>

#include "core/CoreStartup.h"
#include "platform/Paths.h"
#include "shell/ProgramStartup.h"
#include "shell/USlownikDrzew.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>

struct TMainWindowBenchSetup {
    QString ProgramFolder;           // empty: a folder of its own under the temporary home
    std::function<bool()> BeforeRun; // after the forms are made; false ends the program
    bool Activate = true;            // the main window's first activation before the benchmarks
};

inline int RunMainWindowBenchmarks(int argc, char **argv, const TMainWindowBenchSetup &setup = {})
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    // the main window reads and writes its settings under a home of its own
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Paths::setAppDataFolder(home.path() + QStringLiteral("/config"));
    Paths::setDocumentsFolder(home.path() + QStringLiteral("/docs"));
    const QString program = setup.ProgramFolder.isEmpty() ? home.path() + QStringLiteral("/program/")
                                                          : setup.ProgramFolder;
    Paths::setProgramFolder(program);
    Paths::setExecutable(program + QStringLiteral("trovanta"));
    CoreStartup();
    CreateProgramForms();
    if (setup.BeforeRun && !setup.BeforeRun()) {
        DestroyProgramForms();
        CoreShutdown();
        return 2;
    }
    if (setup.Activate)
        FormSlownikDrzew->FormActivate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyProgramForms();
    CoreShutdown();
    return 0;
}
