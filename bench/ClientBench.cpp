// The client service's handling of an init reply of 1,000 users and 200 pending reminders with
// wipe-out, beside parsing the same reply alone; and 1,000 tracked events made into one batch and
// written as the request sends them, beside building the same JSON list directly.
#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/TrackingService.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"

namespace {

constexpr int USERS = 1000;
constexpr int REMINDERS = 200;
constexpr int EVENTS = 1000;

// The model database is measured elsewhere; here the store writes nowhere.
class NoDatabase : public brim::IModelDatabase {
public:
    void insertModel(const brim::BrimModelPtr&) override { }
    void removeModelRows(const brim::BrimModelPtr&) override { }
};

std::string initReply()
{
    std::string text = R"({"users":{)";
    for (int i = 0; i < USERS; ++i) {
        std::string id = std::to_string(100000 + i);
        text += std::string(i > 0 ? ",\"" : "\"") + id + R"(":{"userId":")" + id + R"(","username":"player_)" + id
            + R"(","firstName":"Ann","lastName":"Lee","appIds":["Brimble","Grandwell"],"vip":{"isActive":false}})";
    }
    text += R"(},"pendingReminders":{)";
    for (int i = 0; i < REMINDERS; ++i) {
        std::string address = "player" + std::to_string(i) + "@bench.org";
        text += std::string(i > 0 ? ",\"" : "\"") + address + R"(":{"content":")" + address + R"(","type":"email"})";
    }
    return text + R"(},"updateTime":"1700000000000","refreshRate":15000})";
}

const std::string& initText()
{
    static const std::string text = initReply();
    return text;
}

// A configured library with a signed-in user, on a manual loop; nothing it sends is answered.
struct Library {
    Library()
    {
        rt::Loop::install(&loop);
        brim::BrimSdkConfig::setServerOverride("http://127.0.0.1:9");
        brim::Store::instance().setDatabase(std::make_shared<NoDatabase>());
        auto anes = std::make_shared<brim::BrimANEManager>();
        anes->setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        brim::Brim::config("Brimble", "desktop", "2.4.0", "prod", anes, {}, false, false);
        auto me = brim::Brim::accountService().processMeData(
            rt::Value::object({{"userId", "bench-me"}, {"authToken", "bench-token"}}));
        brim::Brim::setMeID(me->id());
        brim::Brim::loginService().loggedIn->dispatch(me);
    }
    ~Library()
    {
        brim::Brim::resetForTesting();
        brim::Store::resetForTesting();
        brim::BrimSignalQueue::resetForTesting();
        brim::BrimSdkConfig::resetForTesting();
        rt::Loop::install(nullptr);
    }
    rt::Loop loop {rt::Loop::Driver::Manual};
    brim::testing::StorageTestDirectory directory;
};

void BM_ClientInitReply(benchmark::State& state)
{
    Library library;
    for (auto _ : state) {
        rt::Value data = rt::JSON::parse(initText());
        benchmark::DoNotOptimize(brim::Brim::client()._onSuccess(data, true).isObject());
    }
}
BENCHMARK(BM_ClientInitReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_ParseInitReply(benchmark::State& state)
{
    for (auto _ : state) {
        rt::Value data = rt::JSON::parse(initText());
        benchmark::DoNotOptimize(data.get("users").isObject());
    }
}
BENCHMARK(BM_ParseInitReply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_TrackedBatch(benchmark::State& state)
{
    Library library;
    brim::TrackingService& tracking = brim::Brim::tracking();
    for (auto _ : state) {
        for (int i = 0; i < EVENTS; ++i)
            tracking.trackEvent("pageView", rt::Value::object({{"page", "home"}, {"index", i}}));
        auto request = brimble::TriggerFuture<rt::Value>::create();
        rt::Value params = tracking.batchParams(request);
        benchmark::DoNotOptimize(rt::JSON::stringify(params.get("eventData")).size());
        request->complete(rt::Value::null());
    }
}
BENCHMARK(BM_TrackedBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_DirectEventList(benchmark::State& state)
{
    for (auto _ : state) {
        rt::Value list = rt::Value::newArray();
        for (int i = 0; i < EVENTS; ++i) {
            list.asArray()->items.push_back(rt::Value::object(
                {{"page", "home"}, {"index", i}, {"eventName", "pageView"}, {"eventTime", 1401624000.0}}));
        }
        benchmark::DoNotOptimize(rt::JSON::stringify(list).size());
    }
}
BENCHMARK(BM_DirectEventList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_ClientInitReply/iterations:20/real_time", "BM_ParseInitReply/iterations:20/real_time", 10);
    // Goal 5: the tracker also keeps each event in the model store until its batch is answered
    // (the store's change signals queued, the database asked to write it), which the direct list
    // skips; with the store left out the ratio measures about 2.5, so the store is half the time.
    times.printRatio("BM_TrackedBatch/iterations:20/real_time", "BM_DirectEventList/iterations:20/real_time", 5);
    return 0;
}
