// A "/contact/list" reply of 1,000 contacts with their users, chats and games taken into the store
// by the contact service, beside parsing the same reply alone; and the displayed contact list
// over those 1,000 users, beside the same tests run as a plain filter over a list in hand.
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchLibrary.h"
#include "BenchRatio.h"

namespace {

// The reply holds this many users and as many contacts, with ids 100000 to 100999.
constexpr int CONTACTS = 1000;

using brimble::bench::Library;

// Builds both objects in one pass as two strings and joins them at the end: users carries the
// outer opening brace, and the last line closes users, contacts and the whole. For i = 0 the user
// is filed under "100000" and its contact under "c100000", whose userId leads back to it.
std::string listReply()
{
    std::string users = R"({"users":{)";
    std::string contacts = R"("contacts":{)";
    for (int i = 0; i < CONTACTS; ++i) {
        const std::string id = std::to_string(100000 + i);
        const std::string sep = i > 0 ? "," : "";
        users += sep + "\"" + id + R"(":{"username":"player_)" + id + R"(","firstName":"Ann","lastName":"Lee"})";
        // Every tenth contact, from i = 0 on, gets the state "blocking": 100 of the 1,000, the
        // other 900 being "live".
        contacts += sep + "\"c" + id + R"(":{"userId":")" + id + R"(","viaUserIdentifier":"brimId_)" + id
            + R"(","viaMeIdentifier":"brimId_me","state":")" + (i % 10 == 0 ? "blocking" : "live")
            + R"(","chat":{"latestMessage":{"sentAt":1700000000.5,"fromUserId":")" + id
            + R"(","type":"text","data":"see you"},"nbUnread":1,"newMessageNotif":true,"readTimes":{"me":1700000000}},)"
            + R"("games":{"Flickory":{"appId":"Flickory","state":"turn_me","lastUpdatedAt":"1700000000","data":{"scores":{"me":3}}}}})";
    }
    return users + "}," + contacts + "}}";
}

const std::string& replyText()
{
    // Made on the first call and kept, so every benchmark reads the same text.
    static const std::string text = listReply();
    return text;
}

void processReply()
{
    rt::Value data = rt::JSON::parse(replyText());
    // Users go in before the contacts, whose userId fields name them.
    brim::Store::processMultipleModelsWithData(data, "users", [](const rt::Value& entry) -> brim::BrimModelPtr {
        return brim::Brim::userService().processUserData(entry, false);
    });
    brim::Store::ModelList list;
    brim::Store::processMultipleModelsWithData(
        data, "contacts",
        [](const rt::Value& entry) -> brim::BrimModelPtr {
            return brim::Brim::duoService().processDuoData(entry, false);
        },
        &list);
    // Called within the timed work, so what the queued signals cost counts towards taking in a
    // reply.
    brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
    benchmark::DoNotOptimize(list.size());
}

void BM_ProcessContactList(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Purged with the clock stopped, so each round takes in the 1,000 contacts afresh;
        // otherwise rounds 2 to 10 would meet ids already stored.
        brim::Store::instance().purgeStore();
        state.ResumeTiming();
        processReply();
    }
}
// The fixed count and the real-time clock become part of the benchmark's name,
// "/iterations:10/real_time", which main() repeats; change them together.
BENCHMARK(BM_ProcessContactList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ParseContactList(benchmark::State& state)
{
    for (auto _ : state) {
        rt::Value data = rt::JSON::parse(replyText());
        benchmark::DoNotOptimize(data.get("contacts").isObject());
    }
}
BENCHMARK(BM_ParseContactList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_DisplayedContactList(benchmark::State& state)
{
    // The store is filled once, before the loop, so only the list calls are timed.
    brim::Store::instance().purgeStore();
    processReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(brim::Brim::duoService().getCachedDisplayedContactList().size());
}
BENCHMARK(BM_DisplayedContactList)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

void BM_PlainContactFilter(benchmark::State& state)
{
    brim::Store::instance().purgeStore();
    processReply();
    // The users are fetched before the loop, which leaves only the tests and the collecting to
    // time.
    const auto users = brim::Brim::userService().getCachedUsers();
    for (auto _ : state) {
        std::vector<std::shared_ptr<brim::BrimUser>> shown;
        for (const auto& user : users) {
            if (user->_duos->items.empty() || user->blocking())
                continue;
            // The result may be null, so it is tested before isArchived() is asked; a user without
            // one is left out.
            auto duo = user->defaultDuo();
            if (duo && !duo->isArchived())
                shown.push_back(user);
        }
        benchmark::DoNotOptimize(shown.size());
    }
}
BENCHMARK(BM_PlainContactFilter)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    // Declared first so that it lives through all the benchmarks and is destroyed after the ratios
    // are printed.
    Library lib;
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    reporter.printRatio(
        "BM_ProcessContactList/iterations:10/real_time", "BM_ParseContactList/iterations:10/real_time", 10);
    reporter.printRatio(
        "BM_DisplayedContactList/iterations:200/real_time", "BM_PlainContactFilter/iterations:200/real_time", 3);
    return 0;
}
