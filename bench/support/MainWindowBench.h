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

inline int RunMainWindowBenchmarks(int argc, char **argv)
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
    Paths::setProgramFolder(home.path() + QStringLiteral("/program"));
    Paths::setExecutable(home.path() + QStringLiteral("/program/trovanta"));
    CoreStartup();
    CreateProgramForms();
    FormSlownikDrzew->FormActivate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyProgramForms();
    CoreShutdown();
    return 0;
}
