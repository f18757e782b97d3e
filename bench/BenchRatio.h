#pragma once

// Every benchmark here measures our code beside the raw library doing the same work; this runs
// the registered benchmarks and prints how the two compare.
//
// A ratio is not the quotient of two times taken one after the other: on a shared machine the
// load moves between the two by more than many of the gaps measured. Each ratio runs its pair
// again in rounds, the two back to back and the one that goes first alternating, and takes the
// median of the rounds' ratios, so that a change of load moves both sides of a round alike.
// `--benchmark_repetitions=N` sets the number of rounds (7 when not given); the first pass,
// which prints every benchmark's own time, runs each benchmark once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimble::bench {

namespace detail {

// Real time per iteration in seconds, whatever unit the benchmark reports in.
inline double seconds(const benchmark::BenchmarkReporter::Run& run)
{
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

// Collects the times of a round and prints nothing.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                time = seconds(run);
        }
    }
    std::optional<double> time;
};

// A filter that matches exactly this benchmark's full name.
inline std::string exactly(const std::string& name)
{
    std::string out = "^";
    for (char c : name) {
        if (std::strchr(".^$|()[]{}*+?\\", c))
            out += '\\';
        out += c;
    }
    return out + "$";
}

inline std::optional<double> runOnce(const std::string& name)
{
    SilentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter, exactly(name));
    return reporter.time;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace detail

// A ratio measured side by side: the median of the rounds and the spread of the rounds.
struct Ratio {
    double median {0};
    double lowest {0};
    double highest {0};
    int rounds {0};
};

// The console report, plus the real time per iteration of each benchmark by its full name.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    explicit TimeReporter(int rounds = 7)
        : _rounds(std::max(1, rounds))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                _times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The time per iteration of the first pass, in the benchmark's own unit.
    std::optional<double> time(const std::string& name) const
    {
        auto it = _times.find(name);
        if (it == _times.end() || it->second <= 0)
            return std::nullopt;
        return it->second;
    }

    // ours / base in time (lower is better), the two run in alternated rounds. Empty when either
    // did not run in the first pass (filtered out, or failed) or fails in a round.
    std::optional<Ratio> ratio(const std::string& ours, const std::string& base) const
    {
        if (!time(ours) || !time(base))
            return std::nullopt;
        std::vector<double> ratios;
        for (int round = 0; round < _rounds; ++round) {
            std::optional<double> a, b;
            if (round % 2 == 0) {
                a = detail::runOnce(ours);
                b = detail::runOnce(base);
            } else {
                b = detail::runOnce(base);
                a = detail::runOnce(ours);
            }
            if (!a || !b || *b <= 0)
                return std::nullopt;
            ratios.push_back(*a / *b);
        }
        auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
        return Ratio {detail::median(ratios), *lowest, *highest, _rounds};
    }

    // Prints "ours / base: R (goal G)" (time ratio; lower is better), with the goal when there is one.
    void printRatio(const std::string& ours, const std::string& base, double goal = 0) const
    {
        auto r = ratio(ours, base);
        if (!r)
            return;
        if (goal > 0)
            std::printf("%s / %s: %.2f (goal %g)%s\n", ours.c_str(), base.c_str(), r->median, goal, spread(*r).c_str());
        else
            std::printf("%s / %s: %.2f%s\n", ours.c_str(), base.c_str(), r->median, spread(*r).c_str());
        std::fflush(stdout);
    }

    // Prints "label: T (goal G)" where T is base / ours, a throughput ratio (higher is better).
    void printThroughputRatio(const char* label, const std::string& ours, const std::string& base, double goal) const
    {
        auto r = ratio(ours, base);
        if (!r)
            return;
        Ratio inverse {1 / r->median, 1 / r->highest, 1 / r->lowest, r->rounds};
        std::printf("%s: %.2f (goal %g)%s\n", label, inverse.median, goal, spread(inverse).c_str());
        std::fflush(stdout);
    }

private:
    std::map<std::string, double> _times;
    int _rounds;

    static std::string spread(const Ratio& r)
    {
        char text[96];
        std::snprintf(text, sizeof text, ", median of %d alternated rounds (%.2f-%.2f)", r.rounds, r.lowest, r.highest);
        return text;
    }
};

// Runs the benchmarks selected on the command line and hands back their times. The reporter
// runs the pairs it compares again, so the library stays set up until the program ends.
inline TimeReporter runBenchmarks(int& argc, char** argv)
{
    // The repetitions are the ratios' rounds, not repeats of the first pass.
    int rounds = 7;
    constexpr const char* flag = "--benchmark_repetitions=";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            rounds = std::atoi(argv[i] + std::strlen(flag));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter(rounds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter;
}

} // namespace brimble::bench
