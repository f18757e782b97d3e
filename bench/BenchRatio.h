#pragma once

// Every benchmark here measures our code beside the raw library doing the same work; this runs
// the registered benchmarks and prints how the two compare.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimble::bench {

// The console report, plus the real time per iteration of each benchmark by its full name.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> time(const std::string& name) const
    {
        auto it = _times.find(name);
        if (it == _times.end() || it->second <= 0)
            return std::nullopt;
        return it->second;
    }

    // Prints "ours / base: R" (time ratio; lower is better), with the goal when there is one.
    void printRatio(const std::string& ours, const std::string& base, double goal = 0) const
    {
        auto a = time(ours);
        auto b = time(base);
        if (!a || !b)
            return;
        if (goal > 0)
            std::printf("%s / %s: %.2f (goal %.1f)\n", ours.c_str(), base.c_str(), *a / *b, goal);
        else
            std::printf("%s / %s: %.2f\n", ours.c_str(), base.c_str(), *a / *b);
    }

private:
    std::map<std::string, double> _times;
};

// Runs the benchmarks selected on the command line and hands back their times.
inline TimeReporter runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter;
}

} // namespace brimble::bench
