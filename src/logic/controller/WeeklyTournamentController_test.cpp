/*
 * Checks that a new weekly reset time starts the header's clock and schedules one notification,
 * and that a repeated or non-positive time schedules none. The controller's dispatch reaches
 * ClockUIManager through the listeners that SetUp installs, and the fake push manager keeps each
 * notification as a string to be taken apart.
 */
#include "logic/controller/WeeklyTournamentController.h"

#include "core/log/Logger.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/HeaderFeedListeners.h"

#include <gtest/gtest.h>

#include <set>

namespace brimble {
namespace {

class WeeklyTournamentControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the listeners and log hooks are installed, so that it cannot undo them.
        rt::testing::resetAll();
        HeaderFeedListeners::listen();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string&, int level) {
            if (level >= Logger::LEVEL_WARN)
                warnings.push_back(title);
        };
        controller.pushNotificationManager = push;
    }
    void TearDown() override { rt::testing::resetAll(); }

    testing::FakeGame game;
    std::shared_ptr<testing::FakePushNotificationManager> push {
        std::make_shared<testing::FakePushNotificationManager>()};
    WeeklyTournamentController controller;
    std::vector<std::string> warnings;
};

TEST_F(WeeklyTournamentControllerTest, EachNewValueStartsTheClockAndSchedulesOneWeeklyNotification)
{
    // A fixed seed makes the drawn texts and delays the same on every run, so finding all five
    // texts below does not depend on luck.
    rt::seedRandom(7);
    const std::int32_t reset = 1900000000;
    controller.setWeeklyScoreResetTimestamp(reset);
    controller.setWeeklyScoreResetTimestamp(reset);
    EXPECT_EQ(ClockUIManager::targetTimestamp(), reset);
    ASSERT_EQ(push->notifications.size(), 1u);

    std::set<std::string> texts;
    for (int i = 1; i <= 200; ++i)
        controller.setWeeklyScoreResetTimestamp(reset + i);
    // Entry 0 comes from the first call and entry i from reset + i, as each new value adds exactly
    // one.
    for (std::size_t i = 0; i < push->notifications.size(); ++i) {
        // An entry reads text@time/2#0, where the 2 is the weekly repeat the controller passes.
        const std::string& n = push->notifications[i];
        const auto at = n.find('@');
        const auto slash = n.find('/');
        texts.insert(n.substr(0, at));
        const long long time = std::stoll(n.substr(at + 1, slash - at - 1));
        const long long base = reset + static_cast<long long>(i);
        EXPECT_GE(time, base);
        // The random factor stays below 1, so 600 times it, cut to whole seconds, is at most 599.
        EXPECT_LE(time, base + 599);
        EXPECT_EQ(n.substr(slash), "/2#0");
    }
    EXPECT_EQ(texts,
        std::set<std::string>({"T(WEEKLY_SCORE_RESET_NOTIFICATIONS_1)", "T(WEEKLY_SCORE_RESET_NOTIFICATIONS_2)",
            "T(WEEKLY_SCORE_RESET_NOTIFICATIONS_3)", "T(WEEKLY_SCORE_RESET_NOTIFICATIONS_4)",
            "T(WEEKLY_SCORE_RESET_NOTIFICATIONS_5)"}));
}

TEST_F(WeeklyTournamentControllerTest, AResetNotAfter1970IsLoggedAndIgnored)
{
    controller.setWeeklyScoreResetTimestamp(1900000000);
    // The 0 reaches the range check only because a valid time is already stored; on a fresh
    // controller it would equal the initial 0 and return without a warning.
    for (std::int32_t bad : {0, -5}) {
        controller.setWeeklyScoreResetTimestamp(bad);
        EXPECT_EQ(controller.weeklyScoreResetTimestamp, 1900000000);
    }
    EXPECT_EQ(push->notifications.size(), 1u);
    EXPECT_EQ(warnings.size(), 2u);
}

} // namespace
} // namespace brimble
