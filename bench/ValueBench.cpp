// Dynamic objects against std::unordered_map doing the same work: building an object member by
// member (as the JSON reader does) and looking every member up again, for small and large objects.
#include "runtime/values/Number.h"
#include "runtime/values/Value.h"

#include <benchmark/benchmark.h>

#include <charconv>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Two pairs are timed over equal input: objects against hash maps, and two ways of turning a
// double into text. The keys come in scattered number order, the same for both containers: 0,
// 7919, 15838 and so on, wrapping at index 13 to 2944. They stay distinct up to 100003 keys, far
// above the largest size registered, so every insertion adds a member.
std::vector<std::string> makeKeys(std::size_t n)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i)
        keys.push_back("member_" + std::to_string(i * 7919 % 100003));
    return keys;
}

void ObjectBuildAndLookup(benchmark::State& state)
{
    auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        rt::Object o;
        for (const auto& k : keys)
            o.put(k, rt::Value(1.0));
        double sum = 0;
        // Summing uses each look-up's result, so the compiler cannot drop the look-ups.
        for (const auto& k : keys)
            sum += o.find(k)->asNumber();
        benchmark::DoNotOptimize(sum);
    }
    // An item is one member both inserted and looked up, which makes rates comparable across
    // sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void UnorderedMapBuildAndLookup(benchmark::State& state)
{
    auto keys = makeKeys(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::unordered_map<std::string, rt::Value> o;
        for (const auto& k : keys)
            o.emplace(k, rt::Value(1.0));
        double sum = 0;
        for (const auto& k : keys)
            sum += o.find(k)->second.asNumber();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void NumberToString(benchmark::State& state)
{
    double n = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rt::numberToString(n));
        // Steps through 0.1, 1.47, 2.84 and onward, as the other loop does, so no single value
        // decides the time.
        n += 1.37;
    }
}

void StdToChars(benchmark::State& state)
{
    double n = 0.1;
    char buf[64];
    for (auto _ : state) {
        auto r = std::to_chars(buf, buf + sizeof buf, n);
        // to_chars writes no terminator, so the string ends at the returned pointer.
        benchmark::DoNotOptimize(std::string(buf, r.ptr));
        n += 1.37;
    }
}

} // namespace

BENCHMARK(ObjectBuildAndLookup)->Arg(4)->Arg(8)->Arg(16)->Arg(64)->Arg(1000);
BENCHMARK(UnorderedMapBuildAndLookup)->Arg(4)->Arg(8)->Arg(16)->Arg(64)->Arg(1000);
BENCHMARK(NumberToString);
BENCHMARK(StdToChars);
BENCHMARK_MAIN();
