/*
 * Checks the logger through its outputs: the fixture plugs a console and a tracking function into
 * the static Logger, both append to vectors, and the tests compare what arrived there, in the log
 * callback and in a fake game. Formats, thresholds, event fields, milestones, length limits and
 * masking each have a test. Because the logger's state is static, the fixture resets it after each
 * one. Tests that expect remote events have to call init first, as no sender exists before it.
 */
#include "core/log/AnalyticsConstants.h"
#include "core/log/Logger.h"
#include "core/log/Milestones.h"

#include "brimsdk/server/LogMask.h"
#include "core/settings/GameConstants.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// One remote event as the tracking function received it, kept so that order and fields can be
// compared later.
struct Sent {
    std::string name;
    rt::Value data;
};

// Both receivers capture this fixture, so the destructor's reset must drop them from the static
// logger before the vectors they write to are gone.
struct LoggerTest : ::testing::Test {
    LoggerTest()
    {
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        Logger::setTrackEvent([this](const std::string& name, const rt::Value& data) { sent.push_back({name, data}); });
        ids->id = "device-1";
    }
    ~LoggerTest() override { Logger::resetForTesting(); }

    // Print threshold 0 lets every level through to the console; tracking threshold 4 sends only
    // errors (4) and milestones (5).
    void initAsTheRootDoes() { Logger::init(ids, caps, Logger::LEVEL_INFO, Logger::LEVEL_ERROR); }

    std::vector<std::string> printed;
    std::vector<Sent> sent;
    std::shared_ptr<brim::testing::FakeDeviceIdProvider> ids = std::make_shared<brim::testing::FakeDeviceIdProvider>();
    std::shared_ptr<brim::testing::FakeAirCapabilities> caps = std::make_shared<brim::testing::FakeAirCapabilities>();
};

TEST_F(LoggerTest, LineFormats)
{
    struct Row {
        int level;
        const char* info;
        const char* line;
    };
    const std::vector<Row> rows {
        {Logger::LEVEL_INFO, "isRightVersion = true", "[Info] - checkVersion - SUCCESS - isRightVersion = true"},
        {Logger::LEVEL_SERVER, "", "[Server] - checkVersion - SUCCESS"},
        {Logger::LEVEL_DEBUG, "x", "[DEBUG] - checkVersion - SUCCESS - x"},
        {Logger::LEVEL_WARN, "", "[Warn] - checkVersion - SUCCESS"},
        {Logger::LEVEL_ERROR, "e", "[Error] - checkVersion - SUCCESS - e"},
        {Logger::LEVEL_MILESTONE, "", "[Milestone] - checkVersion - SUCCESS"},
    };
    // The title holds a " - " of its own, which shows that the formatter only joins the parts and
    // never splits them.
    for (const auto& row : rows)
        EXPECT_EQ(Logger::formatLine("checkVersion - SUCCESS", row.info, row.level), row.line);
    // With no init the print threshold is 0, so a warning (3) is printed. It is the only line,
    // since formatLine returns its text without printing it.
    Logger::warn("no info");
    EXPECT_EQ(printed, (std::vector<std::string> {"[Warn] - no info"}));
}

TEST_F(LoggerTest, ThresholdsDecidePrintingSendingAndTheCallbackSeesAll)
{
    std::vector<std::string> seen;
    // Printed at threshold 0, but not sent, although a tracking function is already plugged in.
    Logger::info("before init");
    EXPECT_TRUE(sent.empty());
    Logger::init(ids, caps, Logger::LEVEL_WARN, Logger::LEVEL_ERROR);
    // Drops the line printed before init, so that the comparison below sees only lines judged by
    // the new thresholds.
    printed.clear();
    Logger::logCallback = [&](const std::string& title, const std::string&, int level) {
        seen.push_back(title + std::to_string(level));
    };
    Logger::info("i");
    Logger::server("s");
    Logger::debug("d");
    Logger::warn("w");
    Logger::error("e", "why");
    Logger::milestone("m");
    // Print threshold 3 keeps levels 3, 4 and 5 and drops 0, 1 and 2.
    EXPECT_EQ(printed, (std::vector<std::string> {"[Warn] - w", "[Error] - e - why", "[Milestone] - m"}));
    // Tracking threshold 4 leaves out the warning, which was printed: the two thresholds work
    // independently.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "log");
    EXPECT_EQ(sent[0].data.get("category").toString(), "error");
    EXPECT_EQ(sent[0].data.get("info").toString(), "why");
    EXPECT_EQ(sent[1].data.get("category").toString(), "milestone");
    // The callback gets all six lines whatever the thresholds; the digit after each title is its
    // level.
    EXPECT_EQ(seen, (std::vector<std::string> {"i0", "s1", "d2", "w3", "e4", "m5"}));
}

TEST_F(LoggerTest, SentEventsCarryTheDeviceContextInOrder)
{
    // Declared outside the inner block so that it outlives the game, which holds a plain pointer
    // to it.
    brim::testing::FakeNetworkInfo network;
    network.wifi = false;
    GameConstants::isPremium = true;
    initAsTheRootDoes();
    // No game exists yet, so this event has no network service to ask and goes out without an
    // "isWifi" field.
    Logger::error("first");
    {
        testing::FakeGame game;
        game.network = &network;
        Logger::error("with game", "x");
        EXPECT_EQ(game.loggedErrors, (std::vector<std::string> {"with game|x"}));
    }
    // Put back by hand, as the flag is static and not part of the logger's reset. It comes before
    // the ASSERT, which would leave the test early on failure and carry the flag into later tests.
    GameConstants::isPremium = false;
    ASSERT_EQ(sent.size(), 2u);
    // The key order is compared too, so a field that is added or moved in the event breaks this
    // check.
    const auto& keys = sent[1].data.asObject()->keys();
    EXPECT_EQ(keys,
        (std::vector<std::string> {"category", "title", "info", "deviceModel", "os", "osVersion", "deviceId",
            "airVersion", "isPremium", "isWifi", "appTime", "lastMilestone", "timeSinceLastMilestone"}));
    EXPECT_FALSE(sent[0].data.hasOwn("isWifi"));
    EXPECT_EQ(sent[1].data.get("isWifi").toString(), "false");
    EXPECT_EQ(sent[1].data.get("deviceModel").toString(), "Nexus 5");
    EXPECT_EQ(sent[1].data.get("deviceId").toString(), "device-1");
    EXPECT_TRUE(sent[1].data.get("isPremium").toBoolean());
    EXPECT_EQ(sent[1].data.get("lastMilestone").toString(), "---");

    // The reset puts standard output back and removes the sender, so both receivers are plugged in
    // again before the second init.
    Logger::resetForTesting();
    Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
    Logger::setTrackEvent([this](const std::string& name, const rt::Value& data) { sent.push_back({name, data}); });
    // Without the two device services an event is still sent, with null in the fields they would
    // have filled.
    Logger::init(nullptr, nullptr, 0, 4);
    Logger::error("no services");
    EXPECT_TRUE(sent.back().data.get("deviceModel").isNull());
    EXPECT_TRUE(sent.back().data.get("deviceId").isNull());
}

TEST_F(LoggerTest, MilestonesFreezeAtGameReady)
{
    initAsTheRootDoes();
    Logger::milestone(std::string(Milestones::START_EXECUTION));
    Logger::error("after start");
    EXPECT_EQ(sent.back().data.get("lastMilestone").toString(), "startExecution");
    // Level 0 stays below the tracking threshold and does not become the last milestone either.
    Logger::info("info is not a milestone");
    Logger::milestone(std::string(Milestones::GAME_READY));
    // Still sent as an event of its own, but once "gameReady" is reached a later milestone no
    // longer replaces it as the last one.
    Logger::milestone("onFocusIn");
    EXPECT_EQ(sent.back().data.get("title").toString(), "onFocusIn");
    EXPECT_EQ(Logger::lastMilestone(), "gameReady");
    Logger::error("later");
    EXPECT_EQ(sent.back().data.get("lastMilestone").toString(), "gameReady");
}

TEST_F(LoggerTest, RaiseErrorSendsTheErrorThenLogsItCut)
{
    initAsTheRootDoes();
    testing::FakeGame game;
    // Both texts are longer than their limits: the stack is cut from 800 to 500 characters, the
    // message from 6000 to 5000.
    std::string stack(800, 's');
    std::string message(6000, 'm');
    Logger::uncaughtError(rt::TypeError(message, 1009), ids, caps, stack);
    // One call gives two events: "error" with the separate fields first, then the "log" event of
    // the error line, whose level 4 reaches the tracking threshold.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "error");
    EXPECT_EQ(sent[0].data.get("errorID").toNumber(), 1009);
    EXPECT_EQ(sent[0].data.get("name").toString(), "TypeError");
    EXPECT_EQ(sent[0].data.get("message").toString().size(), 5000u);
    EXPECT_EQ(sent[0].data.get("stack").toString(), std::string(500, 's'));
    EXPECT_EQ(sent[1].name, "log");
    EXPECT_EQ(sent[1].data.get("title").toString(), "1009 : TypeError");
    std::string info = sent[1].data.get("info").toString();
    // The info has a shorter limit than the fields. The JSON up to the message takes 10 + 500 + 13
    // = 523 characters, which leaves 177 for the rest, so the logged text is not complete JSON.
    EXPECT_EQ(info.size(), 700u);
    // rfind with position 0 matches only at the start, which makes this a prefix check.
    EXPECT_EQ(info.rfind("{\"stack\":\"" + std::string(500, 's') + "\",\"message\":\"mmm", 0), 0u);
    ASSERT_EQ(game.loggedErrors.size(), 1u);

    // Not a runtime error of the rt kind, so it falls back to number 0 and "Error"; the missing
    // stack trace becomes an empty string, not an absent key.
    Logger::raiseError(std::runtime_error("plain"));
    EXPECT_EQ(sent.back().data.get("title").toString(), "0 : Error");
    EXPECT_EQ(sent.back().data.get("info").toString(), R"({"stack":"","message":"plain"})");
}

TEST_F(LoggerTest, TheMaskHidesSecretsEverywhere)
{
    initAsTheRootDoes();
    testing::FakeGame game;
    std::vector<std::string> seen;
    Logger::logCallback = [&](const std::string& title, const std::string& info, int) { seen.push_back(title + info); };
    Logger::setMask([](std::string_view text) { return rt::replaceAll(text, "tok123", "***"); });
    // Puts the secret in both the title and the info; the next call puts it in the message and the
    // stack trace.
    Logger::error("auth tok123", "authToken=tok123");
    Logger::raiseError(rt::Error("bad tok123"), "at tok123");
    for (const auto& line : printed)
        EXPECT_EQ(line.find("tok123"), std::string::npos) << line;
    // Searching the whole event as JSON covers every field, not just those known to carry text.
    for (const auto& event : sent)
        EXPECT_EQ(rt::JSON::stringify(event.data).find("tok123"), std::string::npos);
    for (const auto& text : seen)
        EXPECT_EQ(text.find("tok123"), std::string::npos);
    for (const auto& text : game.loggedErrors)
        EXPECT_EQ(text.find("tok123"), std::string::npos);
}

TEST_F(LoggerTest, ThePlatformMaskPlugsIn)
{
    Logger::setMask(&brim::LogMask::mask);
    // No init is needed, as the print threshold starts at 0.
    Logger::info("request", "authToken=abc123&clientVersion=1");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].find("abc123"), std::string::npos) << printed[0];
    // The mask hides the token's value only; the parameter beside it stays readable.
    EXPECT_NE(printed[0].find("clientVersion=1"), std::string::npos);
}

TEST(AnalyticsConstantsTest, NamesAreTheTrackersOwn)
{
    // Exact comparisons: the trailing space and the short "Err" below are part of the names, so
    // tidying the constants would change what is reported.
    EXPECT_EQ(AnalyticsConstants::LOADING_EVENT, "Loading");
    EXPECT_EQ(AnalyticsConstants::BANDSINTOWN_DETAIL_SCREEN_OPENED, "BandsInTown Detail Screen Opened ");
    EXPECT_EQ(AnalyticsConstants::EMAIL_SIGNUP_ERROR_USERNAME_TAKEN, "Email Signup Err Username Taken");
    EXPECT_EQ(AnalyticsConstants::PICK_A_PLAYLIST_VIP_UPSELL, "VIP Upsell from Pick-a-Playlist");
}

} // namespace
} // namespace brimble
