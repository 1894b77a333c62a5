#pragma once
// What the benchmark programs share in their reports: wall-clock seconds, and a console reporter
// that keeps each benchmark's median so that the program can print ratios at the end.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

inline double SecondsSince(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // By benchmark name (with its argument, "BM_X/100"): the median of its repetitions, in
    // seconds of the wall clock and of the processor.
    std::map<std::string, double> seconds;
    std::map<std::string, double> cpuSeconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // the median: other work on the machine shows in the mean
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
                const std::string name = run.run_name.function_name
                                         + (run.run_name.args.empty() ? std::string() : "/" + run.run_name.args);
                seconds[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
                cpuSeconds[name] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
