// An analytics event with 11 properties through the tracker, the extension class and the native
// half, beside building the half's two arrays (names and value texts) from the same object.
#include "platform/MobileFlurryTracker.h"
#include "platform/native/Flurry.h"
#include "platform/native/halves/AirFlurry.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"

namespace {

constexpr int FRESH_EVERY = 4096;

rt::Value properties()
{
    auto object = rt::Value::newObject();
    for (int i = 0; i < 11; ++i)
        object.set("property" + std::to_string(i), "value " + std::to_string(i * 37));
    return object;
}

void BM_TrackerLogEvent(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    // The SDK's console line for each event is made and kept, but not written out: where the
    // console goes (a terminal, a file) is not what this measures.
    rt::Trace::setSink([](std::string_view) {});
    rt::Capabilities::useProfile("iPhone5");
    brimble::native::AirFlurry::registerHalf();
    brimble::Flurry::getInstance().setLogEnabled(false);
    const rt::Value event = properties();
    auto tracker = std::make_unique<brimble::MobileFlurryTracker>();
    tracker->init();
    brimble::Flurry::getInstance().setLogEnabled(false);
    int n = 0;
    for (auto _ : state) {
        tracker->logEvent("Quiz Played", event);
        if (++n % FRESH_EVERY == 0) {
            // What the tracker and the simulated SDK keep grows with every event.
            state.PauseTiming();
            brimble::native::AirFlurry::sharedInstance().reset();
            tracker = std::make_unique<brimble::MobileFlurryTracker>();
            tracker->init();
            brimble::Flurry::getInstance().setLogEnabled(false);
            state.ResumeTiming();
        }
    }
    brimble::native::AirFlurry::sharedInstance().reset();
    brimble::Flurry::resetForTesting();
    rt::Capabilities::useProfile("Desktop");
    rt::Trace::setSink(nullptr);
}
BENCHMARK(BM_TrackerLogEvent);

void BM_BuildArraysDirectly(benchmark::State& state)
{
    const rt::Value event = properties();
    for (auto _ : state) {
        auto names = rt::Value::newArray();
        auto values = rt::Value::newArray();
        for (const auto& [name, value] : event.asObject()->entries()) {
            names.asArray()->push(rt::Value(name));
            values.asArray()->push(rt::Value(value.toString()));
        }
        benchmark::DoNotOptimize(names);
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_BuildArraysDirectly);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    reporter.printRatio("BM_TrackerLogEvent", "BM_BuildArraysDirectly", 3);
    return 0;
}
