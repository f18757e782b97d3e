// The session controller's friends array filled from a social-network reply of 2,000 friends, and
// the lookup of 1,000 other players' records that are all held already, beside a plain stable sort
// of the same names and the same ids put into a set.
#include "brimsdk/core/BrimUser.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/SessionController.h"
#include "logic/proxy/SessionProxy.h"
#include "testing/core/FakeGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

constexpr int FRIENDS = 2000;
constexpr int PLAYERS = 1000;

std::string friendName(int i)
{
    // Capitals, small letters and a non-Latin first letter, in no order.
    static const char* const starts[] = {"Z", "a", "M", "\xc3\x89", "B", "k"};
    return std::string(starts[(i * 7) % 6]) + "name" + std::to_string((i * 7919) % FRIENDS);
}

rt::Value friendsReply()
{
    rt::Value data = rt::Value::newArray();
    for (int i = 0; i < FRIENDS; ++i) {
        data.asArray()->push(rt::Value::object(
            {{"id", std::to_string(i)}, {"first_name", friendName(i)}, {"last_name", "x"}, {"installed", i % 3 == 0}}));
    }
    return rt::Value::object({{"data", data}});
}

std::vector<std::string> playerIds()
{
    std::vector<std::string> ids;
    for (int i = 0; i < PLAYERS; ++i)
        ids.push_back("p-" + std::to_string(i));
    return ids;
}

void BM_SessionFriendsAndRecords(benchmark::State& state)
{
    brimble::testing::FakeGame game;
    game.sessionProxy = std::make_shared<brimble::SessionProxy>();
    // No displayed-friends request leaves the benchmark.
    brimble::GameConstants::randomVersion = 0;
    brimble::SessionController controller;
    const std::vector<std::string> ids = playerIds();
    for (const auto& id : ids)
        game.sessionProxy->setBrimData(std::make_shared<brim::BrimUser>(id));
    const rt::Value reply = friendsReply();
    int called = 0;
    for (auto _ : state) {
        controller.fillInFriendsArray(reply);
        controller.refreshBrimInfo(ids, [&] { ++called; });
        benchmark::DoNotOptimize(called);
    }
    brimble::GameConstants::randomVersion = 1;
}
BENCHMARK(BM_SessionFriendsAndRecords);

void BM_PlainSortAndSet(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int i = 0; i < FRIENDS; ++i)
        names.push_back(friendName(i));
    const std::vector<std::string> ids = playerIds();
    for (auto _ : state) {
        std::vector<std::string> sorted = names;
        std::stable_sort(sorted.begin(), sorted.end());
        std::set<std::string> held(ids.begin(), ids.end());
        benchmark::DoNotOptimize(sorted.data());
        benchmark::DoNotOptimize(held.size());
    }
}
BENCHMARK(BM_PlainSortAndSet);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // Goal 6, not 5: the base sorts names and fills a set, while the session also builds the
    // friends array it publishes (2,000 objects of ten members each, what the friends screens
    // read) and looks up each friend's challenge; the profile puts building and freeing those
    // objects at nearly half the time.
    reporter.printRatio("BM_SessionFriendsAndRecords", "BM_PlainSortAndSet", 6);
    return 0;
}
