/*
 * Checks the two reply paths without a server. Raw reply texts go straight to onProgressReceived,
 * with the log captured to see why one was refused, and a decoded round reply goes to
 * handleAchievementResponse, with a screen manager that records the banners.
 */
#include "logic/controller/AchievementController.h"

#include "core/log/Logger.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace brimble {
namespace {

TEST(AchievementControllerTest, OnlyAValidReplyReachesTheCallback)
{
    rt::testing::ManualLoop loop;
    std::vector<std::string> logged;
    // The lambda holds a reference to the local logged, so the console has to be reset before the
    // test returns.
    Logger::setConsole([&](const std::string& line) { logged.push_back(line); });
    AchievementController achievements;
    struct Case {
        const char* name;
        const char* body;
        int delivered; // -1: no call
        // A part of the expected log line. Empty means that no line is required, not that none may
        // appear.
        const char* log;
    } cases[] {
        {"an empty list", R"({"achievements":[]})", 0, ""},
        {"records only", R"({"achievements":[{"id":"a"},3,"x",{"id":"b"}]})", 2, "not a record"},
        {"an object", R"({"achievements":{"id":"a"}})", -1, "Achievements not properly formated"},
        {"a number", R"({"achievements":3})", -1, "Achievements not properly formated"},
        {"an error beside a list", R"({"error":"E","achievements":[]})", -1, "E"},
        {"not JSON", "nope", -1, "Wrong data sent"},
        {"empty", "", -1, "Wrong Data Received"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line left by an earlier case could satisfy the search of a later one.
        logged.clear();
        // The optional tells "never called" from "called with an empty list", which the first case
        // relies on.
        std::optional<rt::Value> got;
        achievements.onProgressReceived(rt::Value(std::string(c.body)), [&](const rt::Value& list) { got = list; });
        if (c.delivered < 0)
            EXPECT_FALSE(got);
        else
            ASSERT_TRUE(got && got->isArray() && got->asArray()->length() == static_cast<std::size_t>(c.delivered));
        // Starts out true when no line is expected. Otherwise one matching line is enough, so
        // "nope", which logs two lines, passes on its first.
        bool found = std::string(c.log).empty();
        for (const auto& line : logged)
            found = found || line.find(c.log) != std::string::npos;
        EXPECT_TRUE(found) << c.log;
    }
    Logger::resetForTesting();
}

// The banner takes the image's name and joins the pictures' folder to it itself: a full address
// here would be joined twice and never load.
TEST(AchievementControllerTest, EachNewAchievementIsAnnouncedWithItsLevelAndItsImageName)
{
    struct Banners : testing::RecordingScreenManager {
        void queueAchievementNotification(const std::string& name, const std::string& image) override
        {
            queued.emplace_back(name, image);
        }
        std::vector<std::pair<std::string, std::string>> queued;
    };
    rt::testing::ManualLoop loop;
    auto screens = std::make_shared<Banners>();
    testing::FakeGame game;
    // Without a screen manager the controller returns before it looks at the entries, and nothing
    // would be queued.
    game.screens = screens;
    AchievementController achievements;
    achievements.handleAchievementResponse(
        rt::JSON::parse(R"({"newAchievements":[{"name":"Quizzer","level":0,"image":"achievement-quizzer-1.png"},)"
                        R"({"name":"Quizzer","level":2,"image":"achievement-quizzer-3.png"},"not a record"]})"));
    using Banner = std::pair<std::string, std::string>;
    // The whole list is compared, so the order of the reply and the absence of extra banners are
    // checked as well.
    EXPECT_EQ(screens->queued,
        (std::vector<Banner> {
            {"Quizzer: I", "achievement-quizzer-1.png"}, {"Quizzer: III", "achievement-quizzer-3.png"}}));
}

} // namespace
} // namespace brimble
