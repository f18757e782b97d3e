// A signal dispatched to ten listeners and a chain of ten futures, each beside ten plain
// std::function calls doing the same work.
#include "async/Future.h"
#include "async/Signal.h"
#include "async/TriggerFuture.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Shared by all four benchmarks, so that both sides of a ratio always do the same number of calls.
constexpr int COUNT = 10;

void BM_SignalToTenListeners(benchmark::State& state)
{
    brimble::Signal<int> signal;
    long hits = 0;
    // The listeners are added before the timed loop, so only the dispatch is measured, not the
    // cost of registering.
    for (int i = 0; i < COUNT; ++i)
        signal.add([&hits](int v) { hits += v; });
    for (auto _ : state)
        signal.dispatch(1);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SignalToTenListeners);

void BM_TenStdFunctions(benchmark::State& state)
{
    long hits = 0;
    std::vector<std::function<void(int)>> functions;
    for (int i = 0; i < COUNT; ++i)
        functions.emplace_back([&hits](int v) { hits += v; });
    for (auto _ : state) {
        for (auto& f : functions)
            f(1);
        // Makes the compiler assume memory was read here, so the additions made through the
        // captured reference are not folded across iterations.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TenStdFunctions);

void BM_ChainOfTenFutures(benchmark::State& state)
{
    for (auto _ : state) {
        // Built and completed each time, as a sequence of asynchronous steps is.
        auto source = brimble::TriggerFuture<int>::create();
        // Each step moves last on to the newest future, while source keeps the head. The source is
        // completed only after the result listener is attached, so all ten steps are attached to a
        // chain still pending; starting from 0, each adds 1 and the result is 10.
        brimble::FuturePtr<int> last = source;
        for (int i = 0; i < COUNT; ++i)
            last = last->chain([](int v) { return brimble::Future<int>::completed(v + 1); });
        int result = 0;
        last->onSuccess([&result](int v) { result = v; });
        source->complete(0);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ChainOfTenFutures);

void BM_TenStdFunctionSteps(benchmark::State& state)
{
    for (auto _ : state) {
        // Built inside the timed loop because the chain is too: both sides pay for making their
        // ten steps.
        std::vector<std::function<int(int)>> steps;
        steps.reserve(COUNT);
        for (int i = 0; i < COUNT; ++i)
            steps.emplace_back([](int v) { return v + 1; });
        int v = 0;
        for (auto& s : steps)
            v = s(v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_TenStdFunctionSteps);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // Needs the times of the first pass: a pair with a benchmark filtered out there prints
    // nothing.
    times.printRatio("BM_SignalToTenListeners", "BM_TenStdFunctions");
    times.printRatio("BM_ChainOfTenFutures", "BM_TenStdFunctionSteps");
    return 0;
}
