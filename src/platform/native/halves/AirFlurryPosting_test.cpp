// The simulated analytics SDK posting its records to the local collector.
#include "platform/native/halves/AirFlurry.h"

#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brimble::native {
namespace {

using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;

// Runs the SDK object against the shared development server. Both outlive a single test, so each
// is cleared before and after.
class AirFlurryPostingTest : public ::testing::Test {
protected:
    AirFlurryPostingTest()
        : server(DevServer::shared())
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        // The reset must come before setCollector(), since it clears the collector, and
        // registration must come before the context is created from it.
        sdk().reset();
        sdk().setCollector(server.url("sdk"));
        AirFlurry::registerHalf();
        context = rt::ExtensionContext::createExtensionContext(AirFlurry::EXTENSION_ID);
    }
    ~AirFlurryPostingTest() override
    {
        context->dispose();
        sdk().reset();
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile("");
        rt::NativeExtensionRegistry::clear();
    }
    AirFlurry& sdk() { return AirFlurry::sharedInstance(); }
    // The records the collector holds for this test's key.
    nlohmann::json collected(const std::string& key)
    {
        // The server is shared, so its list can hold other tests' records; each test uses a key of
        // its own to pick out its share.
        auto all = nlohmann::json::parse(server.control("GET", "/sdk/analytics"))["records"];
        nlohmann::json mine = nlohmann::json::array();
        for (const auto& record : all) {
            if (record["key"] == key)
                mine.push_back(record);
        }
        return mine;
    }
    // A batch of a thousand records takes a while on a loaded machine under the sanitizers: the
    // wait is bounded generously, and a wait that ran out fails where it happened.
    static constexpr double WAIT_MS = 120000;
    void waitPosted()
    {
        // A failed ASSERT leaves only this helper. A test that must stop with it wraps the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(loop->runUntil([this] { return sdk().pendingCount() == 0; }, WAIT_MS));
    }
    void logEvent(const std::string& name)
    {
        auto names = rt::Value::newArray();
        names.asArray()->push(rt::Value("genre"));
        auto values = rt::Value::newArray();
        values.asArray()->push(rt::Value("rock"));
        context->call("logEvent", name, names, values);
    }

    // Declared first, so it is built before the context and destroyed after it.
    rt::testing::ManualLoop loop;
    DevServer& server;
    std::shared_ptr<rt::ExtensionContext> context;
};

TEST_F(AirFlurryPostingTest, RecordsArePostedEveryFiveSecondsAndAtStopSession)
{
    const std::string key = "POSTKEY0000000000001";
    context->call("startSession", key);
    logEvent("Quiz played");
    loop.advance(4900);
    // The two are the session's start record and the event; the timer fires only at 4900 + 100 =
    // 5000 ms.
    EXPECT_EQ(sdk().pendingCount(), 2u); // not yet
    loop.advance(100);
    waitPosted();
    auto records = collected(key);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["kind"], "session");
    // The batch carries the key once, but the collector returns it on each record.
    EXPECT_EQ(records[1],
        nlohmann::json(
            {{"key", key}, {"kind", "event"}, {"name", "Quiz played"}, {"parameters", {{"genre", "rock"}}}}));
    context->call("startTimedEvent", "Loading");
    // No time is advanced here: stopSession itself sends the third record.
    context->call("stopSession");
    waitPosted();
    EXPECT_EQ(collected(key).size(), 3u);
}

TEST_F(AirFlurryPostingTest, AFailedPostKeepsTheNewestThousandForTheNext)
{
    const std::string key = "POSTKEY0000000000002";
    server.script(ScriptedReply("sdk", "/analytics/batch").withStatus(503).withBody("{}"));
    context->call("startSession", key);
    for (int i = 0; i < 1100; ++i)
        context->call("startTimedEvent", "t" + std::to_string(i));
    // The session record and 1,100 timed events make 1,101, so the oldest 101 are dropped: the
    // session record and t0 to t99.
    EXPECT_EQ(sdk().pendingCount(), AirFlurry::KEPT_RECORDS);
    context->call("stopSession"); // refused
    EXPECT_TRUE(sdk().posting());
    ASSERT_TRUE(loop->runUntil([this] { return !sdk().posting(); }, WAIT_MS));
    // The refused batch is back in the queue in full, and nothing was added meanwhile to push any
    // of it out.
    EXPECT_EQ(sdk().pendingCount(), AirFlurry::KEPT_RECORDS);
    EXPECT_TRUE(collected(key).empty());
    loop.advance(5000); // the next post goes through
    ASSERT_NO_FATAL_FAILURE(waitPosted());
    auto records = collected(key);
    ASSERT_EQ(records.size(), AirFlurry::KEPT_RECORDS);
    // The first and last names show that the order survived the failed post: t100 to t1099 is
    // exactly 1,000 records.
    EXPECT_EQ(records.front()["name"], "t100");
    EXPECT_EQ(records.back()["name"], "t1099");
}

} // namespace
} // namespace brimble::native
