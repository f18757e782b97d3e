// Dispatching one event to ten listeners, beside ten plain std::function calls doing the same work.
#include "runtime/loop/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Both the dispatcher and the plain calls use this count, so the ratios compare equal work.
constexpr int LISTENERS = 10;

// The target for listeners registered as an object and a member function; each object counts its
// own calls.
struct Counter {
    long hits = 0;
    void onEvent(rt::Event&) { ++hits; }
};

void BM_DispatchToTenLambdas(benchmark::State& state)
{
    rt::EventDispatcher dispatcher;
    long hits = 0;
    // Each listener adds to the one counter by reference, so hits ends at ten times the number of
    // dispatches.
    for (int i = 0; i < LISTENERS; ++i)
        dispatcher.addEventListener("tick", [&hits](rt::Event&) { ++hits; });
    for (auto _ : state) {
        // A fresh event per dispatch, as game code makes one.
        benchmark::DoNotOptimize(dispatcher.dispatchEvent(std::make_shared<rt::Event>("tick")));
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_DispatchToTenLambdas);

void BM_DispatchToTenMembers(benchmark::State& state)
{
    rt::EventDispatcher dispatcher;
    // Sized in full before any address is taken: the dispatcher is given pointers to the elements,
    // and growing the vector later would leave them dangling.
    std::vector<Counter> counters(LISTENERS);
    for (auto& c : counters)
        dispatcher.addEventListener("tick", &c, &Counter::onEvent);
    for (auto _ : state)
        benchmark::DoNotOptimize(dispatcher.dispatchEvent(std::make_shared<rt::Event>("tick")));
}
BENCHMARK(BM_DispatchToTenMembers);

void BM_TenStdFunctions(benchmark::State& state)
{
    long hits = 0;
    std::vector<std::function<void(rt::Event&)>> functions;
    for (int i = 0; i < LISTENERS; ++i)
        functions.emplace_back([&hits](rt::Event&) { ++hits; });
    for (auto _ : state) {
        // The event is allocated inside the loop here too, so that cost falls on both sides of the
        // ratio.
        auto event = std::make_shared<rt::Event>("tick");
        for (auto& f : functions)
            f(*event);
        benchmark::DoNotOptimize(event);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TenStdFunctions);

} // namespace

int main(int argc, char** argv)
{
    // The names below must match the registered functions exactly; both ways of listening are
    // measured against the same base.
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_DispatchToTenLambdas", "BM_TenStdFunctions");
    times.printRatio("BM_DispatchToTenMembers", "BM_TenStdFunctions");
    return 0;
}
