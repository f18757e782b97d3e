// A "/user/get" reply of 1,000 users taken into the store by the user service (parsed, then every
// user and profile created with its apps), beside parsing the same reply alone.
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/UserService.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "runtime/json/JSON.h"

#include <benchmark/benchmark.h>

#include <string>

#include "BenchRatio.h"

namespace {

// One generated JSON reply is either parsed and stored or only parsed, and the ratio of the two
// shows what storing adds. The store, the signal queue and several services are shared by the
// whole process, so each storing pass first resets them with timing paused. It then parses the
// text, passes the entries to the user service and releases the queued signals, all on the clock.
constexpr int USERS = 1000;

// The model database is measured elsewhere; here the store writes nowhere.
class NoDatabase : public brim::IModelDatabase {
public:
    void insertModel(const brim::BrimModelPtr&) override { }
    void removeModelRows(const brim::BrimModelPtr&) override { }
};

std::string reply()
{
    std::string text = R"({"users":{)";
    for (int i = 0; i < USERS; ++i) {
        // Ids run from 100000 to 100999, so they are distinct and all six digits long, which keeps
        // the entries equal in size.
        std::string id = std::to_string(100000 + i);
        if (i > 0)
            text += ",";
        text += "\"" + id + R"(":{"userId":")" + id + R"(","username":"player_)" + id
            + R"(","firstName":"Ann","lastName":"Lee","pictureUrl":"https://pics.example/)" + id
            + R"(.png","facebookId":"fb)" + id + R"(","gender":"f","birthdate":"1990-01-01","location":"Lyon",)"
            + R"("appIds":["Brimble","Grandwell"],"vip":{"isActive":false},"data":{"level":3}})";
    }
    return text + "}}";
}

const std::string& replyText()
{
    // Built on the first call and kept, so both benchmarks parse identical text.
    static const std::string text = reply();
    return text;
}

void freshStore()
{
    // The store is reset before it gets its database, so that the database belongs to the store
    // the next pass fills.
    brim::Store::resetForTesting();
    brim::Store::instance().setDatabase(std::make_shared<NoDatabase>());
    brim::BrimSignalQueue::resetForTesting();
    brim::AppService::resetForTesting();
    brim::DuoService::resetForTesting();
    brim::RealTimeService::resetForTesting();
}

void BM_ProcessUsersReply(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        freshStore();
        brim::UserService users;
        // Everything from here to the end of the pass is timed, including the destruction of the
        // parsed data and the list.
        state.ResumeTiming();
        rt::Value data = rt::JSON::parse(replyText());
        brim::Store::ModelList list;
        brim::Store::processMultipleModelsWithData(
            data, "users", [&](const rt::Value& entry) { return users.processUserData(entry); }, &list);
        brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
        benchmark::DoNotOptimize(list.size());
    }
    // Clears what the last pass stored, so it does not outlive the benchmark.
    freshStore();
}
BENCHMARK(BM_ProcessUsersReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_ParseUsersReply(benchmark::State& state)
{
    for (auto _ : state) {
        rt::Value data = rt::JSON::parse(replyText());
        benchmark::DoNotOptimize(data.get("users").isObject());
    }
}
BENCHMARK(BM_ParseUsersReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // The library appends the fixed iteration count and the real-time mark to the names, so a
    // change to either registration above must be repeated here.
    times.printRatio("BM_ProcessUsersReply/iterations:20/real_time", "BM_ParseUsersReply/iterations:20/real_time", 10);
    return 0;
}
