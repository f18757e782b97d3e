// An analytics event through the tracking controller with no A/B test held, beside the same call
// made on the tracker directly.
#include "core/seams/ITracker.h"
#include "logic/controller/ABTestingController.h"
#include "logic/controller/TrackingController.h"
#include "testing/core/FakeGame.h"

#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"

namespace {

// Both benchmarks end in the same counting override of logEvent, so the difference between their
// times is what the controller adds around the call. Each makes its own tracker, so the counts
// stay separate. Once both have run, main prints their ratio beside the figure 3, finding the two
// results by name.
class CountingTracker : public brimble::ITracker {
public:
    int events {0};
    void init() override { }
    void logEvent(const std::string&, const rt::Value&) override { ++events; }
    void logError(const std::string&, const std::string&) override { }
    void startTimedEvent(const std::string&) override { }
    void stopTimedEvent(const std::string&) override { }
    void setUserId(const std::string&) override { }
    void setUserInfo(int, const std::string&) override { }
};

void BM_ControllerLogEvent(benchmark::State& state)
{
    brimble::testing::FakeGame game;
    brimble::ABTestingController abTests(nullptr);
    brimble::TrackingController tracking;
    auto tracker = std::make_shared<CountingTracker>();
    // The benchmark keeps its own shared pointer after handing the tracker over, because the loop
    // reads the count from it.
    tracking.addTracker(tracker);
    for (auto _ : state) {
        tracking.logEvent("Quiz Started");
        benchmark::DoNotOptimize(tracker->events);
    }
}
BENCHMARK(BM_ControllerLogEvent);

void BM_DirectTrackerCall(benchmark::State& state)
{
    auto tracker = std::make_shared<CountingTracker>();
    // The call goes through the interface, as from a caller that knows only ITracker.
    brimble::ITracker& direct = *tracker;
    for (auto _ : state) {
        direct.logEvent("Quiz Started", rt::Value::null());
        benchmark::DoNotOptimize(tracker->events);
    }
}
BENCHMARK(BM_DirectTrackerCall);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // These strings must equal the registered function names, so rename both together.
    reporter.printRatio("BM_ControllerLogEvent", "BM_DirectTrackerCall", 3);
    return 0;
}
