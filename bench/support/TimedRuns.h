#pragma once
// Registers a benchmark of five single runs whose preparation stays outside the clock.

#include <benchmark/benchmark.h>

#include "core/CoreStartup.h"

#include <cstdlib>
#include <string>

// Times run() alone, prepare() outside the clock before each of five runs; a run that returns
// false marks the benchmark failed. The catalogue is emptied afterwards unless told to stay.
template<class Prepare, class Run>
void RegisterTimed(const std::string &name, Prepare prepare, Run run, bool emptyAfter = true)
{
    benchmark::RegisterBenchmark(name.c_str(), [prepare, run, emptyAfter](benchmark::State &state) {
        for (auto _ : state) {
            state.PauseTiming();
            prepare();
            // the allocator sorts the freed catalogue now rather than inside the timed run
            std::free(std::malloc(1 << 20));
            state.ResumeTiming();
            if (!run())
                state.SkipWithError("the run failed");
        }
        if (emptyAfter)
            ResetCoreGlobals();
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true);
}
