// A 1,000-player "/live-events/leaderboard/get" reply taken by the live event service (parsed,
// every player merged with the cached platform user, sorted, ranked and stored in the event),
// beside parsing the same reply alone.
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/UserService.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/service/LiveEventService.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"

#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"

namespace {

// Builds one reply text and times two things on it: taking it in through LiveEventService, and
// parsing it alone. The first benchmark configures the SDK over a store whose database discards
// writes, caches the users and stores the event before its timed loop begins. Both loops parse the
// same shared string, so main can set their times against each other. The SDK singletons outlive
// the benchmark function, so it resets them before it returns.
constexpr int PLAYERS = 1000;

class NoDatabase : public brim::IModelDatabase {
public:
    void insertModel(const brim::BrimModelPtr&) override { }
    void removeModelRows(const brim::BrimModelPtr&) override { }
};

std::string reply()
{
    std::string text = R"({"event":{"ev":{"users":{)";
    for (int i = 0; i < PLAYERS; ++i) {
        std::string id = std::to_string(100000 + i);
        // Only player 0 goes without a leading comma. Scores run 0, 2919, 838 for i = 0, 1, 2, so
        // the players arrive unsorted; 7919 and 5000 share no factor, so no two of the 1,000
        // scores are equal.
        text += std::string(i ? "," : "") + "\"" + id + R"(":{"score":)" + std::to_string((i * 7919) % 5000)
            + R"(,"brimbleId":"g)" + id + R"(","level":)" + std::to_string(i % 10)
            + R"(,"displayBadge":{"rock":true},"timesEarned":2,"lastUpdatedTime":1400000000})";
    }
    return text + "}}}}";
}

const std::string& replyText()
{
    static const std::string text = reply();
    return text;
}

void BM_ProcessLeaderboardReply(benchmark::State& state)
{
    rt::testing::ManualLoop loop;
    brim::Store::resetForTesting();
    brim::Store::instance().setDatabase(std::make_shared<NoDatabase>());
    brim::BrimSignalQueue::resetForTesting();
    auto configured = brim::Brim::config(
        "Brimble", "desktop", "2.4.0", "prod", std::make_shared<brim::BrimANEManager>(), {}, false, false);
    // Configuration finishes through the loop, so it has to be run until complete before the user
    // service is used.
    loop->runUntil([&] { return configured->isComplete(); });
    for (int i = 0; i < PLAYERS; ++i) {
        // Must produce the same ids as reply(), or the merge would find no cached user.
        std::string id = std::to_string(100000 + i);
        brim::Brim::userService().processUserData(rt::Value::object(
            {{"userId", rt::Value(id)}, {"firstName", rt::Value("Player")}, {"lastName", rt::Value(id)}}));
    }
    // The id "ev" is the key of the event in the reply.
    brim::Brim::store().updateModel(std::make_shared<brimble::LiveEvent>("ev"), false, false);
    brimble::LiveEventService service;
    for (auto _ : state) {
        rt::Value data = rt::JSON::parse(replyText());
        auto entries = service.processLeaderboardWithCachedUsers(data);
        brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
        benchmark::DoNotOptimize(entries.size());
    }
    brim::Brim::resetForTesting();
    brim::Store::resetForTesting();
    brim::BrimSignalQueue::resetForTesting();
}
// The fixed count and real time become part of the reported name, which main has to spell out in
// full.
BENCHMARK(BM_ProcessLeaderboardReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_ParseLeaderboardReply(benchmark::State& state)
{
    for (auto _ : state) {
        rt::Value data = rt::JSON::parse(replyText());
        benchmark::DoNotOptimize(data.get("event").isObject());
    }
}
BENCHMARK(BM_ParseLeaderboardReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio(
        "BM_ProcessLeaderboardReply/iterations:20/real_time", "BM_ParseLeaderboardReply/iterations:20/real_time", 4);
    return 0;
}
