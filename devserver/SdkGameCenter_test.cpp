// Game Center and the install attribution on the "sdk" service.
#include "App.h"
#include "AppTest.h"
#include "RequestLog.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using nlohmann::json;

// Must equal LOCAL_PLAYER_ID in SdkGameCenter.cpp; the sign-in test compares the two, and the
// other reports and reads here send it.
constexpr const char* PLAYER = "G:1000000001";

class SdkGameCenterTest : public devserver::testing::AppTest {
protected:
    SdkGameCenterTest()
        : AppTest("devserver-gamecenter")
    {
    }
    // Hands back the raw result, because callers check for refusals as well as successes.
    httplib::Result post(const std::string& path, const httplib::Params& form) const
    {
        return client(app->service("sdk")->url()).Post(path, form);
    }
    // For reads expected to succeed: a status other than 200 is recorded as a failure without
    // ending the test, and the body is parsed either way.
    json get(const std::string& path) const
    {
        auto result = client(app->service("sdk")->url()).Get(path);
        EXPECT_EQ(result->status, 200) << path;
        return json::parse(result->body);
    }
};

// Covers the upserts from outside: several reports go in for one key, and a single row must come
// back with the highest value.
TEST_F(SdkGameCenterTest, TheDevicesPlayerSignsInAndKeepsItsBestScoresAndProgress)
{
    auto signIn = post("/gamecenter/authenticate", {});
    // Stops here when no response came, since the next line dereferences it.
    ASSERT_TRUE(signIn);
    EXPECT_EQ(json::parse(signIn->body)["playerID"], PLAYER);

    // The best value is in the middle, so keeping the first (120), the last (200) or the sum (620)
    // would each fail; only the maximum gives 300.
    for (const char* value : {"120", "300", "200"})
        EXPECT_EQ(
            post("/gamecenter/scores", {{"playerID", PLAYER}, {"category", "brimble.free.highscore"}, {"value", value}})
                ->status,
            200);
    EXPECT_EQ(get(std::string("/gamecenter/scores?playerID=") + PLAYER)["scores"],
        json::parse(R"([{"category":"brimble.free.highscore","value":300}])"));

    // The drop from 0.5 to 0.25 must still be answered with 200: a lower report is accepted and
    // has no effect. The extra "banner" field is one the route does not read.
    for (const char* progress : {"0.5", "0.25", "1"})
        EXPECT_EQ(post("/gamecenter/achievements",
                      {{"playerID", PLAYER}, {"identifier", "brimble.free.quizzer"}, {"progress", progress},
                          {"banner", "false"}})
                      ->status,
            200);
    // Reported after the other achievement but expected first in the list, which shows the order
    // is by identifier and not by arrival. The later 0 must leave 0.25 standing.
    post("/gamecenter/achievements", {{"playerID", PLAYER}, {"identifier", "brimble.free.a"}, {"progress", "0.25"}});
    post("/gamecenter/achievements", {{"playerID", PLAYER}, {"identifier", "brimble.free.a"}, {"progress", "0"}});
    EXPECT_EQ(get(std::string("/gamecenter/achievements?playerID=") + PLAYER)["achievements"],
        json::parse(R"([{"identifier":"brimble.free.a","progress":0.25},
                        {"identifier":"brimble.free.quizzer","progress":1.0}])"));
}

// Sends malformed reports to both POST routes and expects a 400 with an "error" member for each.
TEST_F(SdkGameCenterTest, ReportsOutsideTheirFormAreRefused)
{
    // Each case breaks one field and leaves the rest valid, so the refusal can be traced to that
    // field. 2147483648 is one more than the largest 32-bit signed value, 2147483647.
    const struct {
        const char* name;
        const char* path;
        httplib::Params form;
    } cases[] = {
        {"no player", "/gamecenter/scores", {{"category", "c"}, {"value", "1"}}},
        {"another player", "/gamecenter/scores", {{"playerID", "G:2"}, {"category", "c"}, {"value", "1"}}},
        {"no category", "/gamecenter/scores", {{"playerID", PLAYER}, {"value", "1"}}},
        {"a fraction of a score", "/gamecenter/scores", {{"playerID", PLAYER}, {"category", "c"}, {"value", "1.5"}}},
        {"beyond 32 bits", "/gamecenter/scores", {{"playerID", PLAYER}, {"category", "c"}, {"value", "2147483648"}}},
        {"NaN progress", "/gamecenter/achievements", {{"playerID", PLAYER}, {"identifier", "i"}, {"progress", "NaN"}}},
        {"progress over 1", "/gamecenter/achievements",
            {{"playerID", PLAYER}, {"identifier", "i"}, {"progress", "1.5"}}},
        {"negative progress", "/gamecenter/achievements",
            {{"playerID", PLAYER}, {"identifier", "i"}, {"progress", "-0.1"}}},
        {"no identifier", "/gamecenter/achievements", {{"playerID", PLAYER}, {"progress", "0.5"}}},
    };
    for (const auto& c : cases) {
        auto result = post(c.path, c.form);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, 400) << c.name;
        EXPECT_TRUE(json::parse(result->body).contains("error")) << c.name;
    }
    // None of the refused achievement reports may have left a row behind.
    EXPECT_TRUE(get(std::string("/gamecenter/achievements?playerID=") + PLAYER)["achievements"].empty());
}

// Checks the attribution route's answers first, then reads the request log that those calls
// produced.
TEST_F(SdkGameCenterTest, AttributionTakesWellFormedTrackingsAndMasksTheKeyInItsLog)
{
    // Exactly 22 letters and digits, the form the route demands; a change of length would turn the
    // good case into a refusal.
    const std::string key = "BrimAttributionKey0001";
    auto good = post(
        "/attribution/track", {{"devKey", key}, {"appId", "1000000000"}, {"platform", "ios"}, {"appUserId", "u-1"}});
    ASSERT_TRUE(good);
    EXPECT_EQ(good->status, 200);
    EXPECT_EQ(json::parse(good->body)["tracked"], true);
    const struct {
        const char* name;
        // One flaw per form again; the appId "1" is valid, because the route asks for digits and
        // not for a length.
        httplib::Params form;
    } refused[] = {
        {"no key", {{"appId", "1"}, {"platform", "ios"}}},
        {"a short key", {{"devKey", "short"}, {"appId", "1"}, {"platform", "ios"}}},
        {"no store number", {{"devKey", key}, {"platform", "ios"}}},
        {"another platform", {{"devKey", key}, {"appId", "1"}, {"platform", "desktop"}}},
    };
    for (const auto& c : refused)
        EXPECT_EQ(post("/attribution/track", c.form)->status, 400) << c.name;
    EXPECT_TRUE(devserver::isSecretFieldName("devKey"));
    std::ifstream in(dir / "requests.jsonl");
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Proves the request was logged at all; with an empty or unopened file the search for the key
    // below would succeed without testing anything.
    EXPECT_NE(logged.find("/attribution/track"), std::string::npos);
    EXPECT_EQ(logged.find(key), std::string::npos) << "the key never reaches the log in clear";
}

} // namespace
