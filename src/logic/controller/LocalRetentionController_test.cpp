/*
 * Runs LocalRetentionController against a manual clock and a recording push manager, and checks
 * which reminders it schedules or cancels as the player launches, signs in and signs out. A test
 * usually builds a loop, stores a state if it needs one, creates the controller, then reads the
 * notification strings and cancelled ids back from the fake. Those strings hold the fire time in
 * seconds between '@' and '/', and the id after '#'. Ids 1000 to 1003 are the sign-up reminders,
 * 2000 to 2003 the daily spin and 3000 to 3001 the playlists.
 */
#include "logic/controller/LocalRetentionController.h"

#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/LocalDate.h"
#include "runtime/values/Random.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace brimble {
namespace {

// Local time in Paris, with summer time; the manual clock and a seeded random source.
class LocalRetentionControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "Europe/Paris", 1);
        ::tzset();
        // A fixed seed makes the random draws repeat from run to run.
        rt::seedRandom(7);
        Logger::setConsole([](const std::string&) {});
        game.storage = std::make_shared<brim::StorageManager>();
        // The game and the test share one push manager, so what the controller schedules can be
        // read here.
        game.push = push;
    }
    void TearDown() override
    {
        rt::testing::resetAll();
        ::unsetenv("TZ");
        ::tzset();
    }
    // Keeps the recorded order, which the time tests rely on when they take element 0 as the first
    // reminder. Both bounds are inclusive.
    std::vector<std::string> pending(int from, int to) const
    {
        std::vector<std::string> ids;
        for (const std::string& n : push->notifications) {
            const int id = std::stoi(n.substr(n.find('#') + 1));
            if (id >= from && id <= to)
                ids.push_back(n);
        }
        return ids;
    }
    // The local "day hh:mm" of a fire time in seconds.
    static std::string local(std::int64_t seconds)
    {
        // The conversion follows the TZ set in SetUp, so the expected texts hold whatever zone the
        // machine is in.
        const std::time_t t = seconds;
        std::tm tm {};
        ::localtime_r(&t, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%a %d %H:%M", &tm);
        return text;
    }
    // "T(X)@1798139400/0#2000" gives 1798139400. The '/' is searched from the start of the string,
    // so the title before '@' must not contain one.
    static std::int64_t timeOf(const std::string& notification)
    {
        const auto at = notification.find('@');
        return std::stoll(notification.substr(at + 1, notification.find('/') - at - 1));
    }

    brim::testing::StorageTestDirectory dirs;
    testing::FakeGame game;
    std::shared_ptr<testing::FakePushNotificationManager> push {
        std::make_shared<testing::FakePushNotificationManager>()};
    SessionController session;
};

TEST_F(LocalRetentionControllerTest, FirstLaunchSchedulesSignUpRemindersUnlessPremium)
{
    for (bool premium : {false, true}) {
        SCOPED_TRACE(premium);
        rt::testing::ManualLoop loop;
        // Without a stored state the second round starts as a new user again, not from what the
        // first round left.
        game.storage->remove(LocalRetentionController::STATE_KEY);
        push->notifications.clear();
        push->badges.clear();
        GameConstants::isPremium = premium;
        auto controller = LocalRetentionController::create();
        EXPECT_EQ(controller->state(), "NewUser");
        // rt::now() counts milliseconds and the fire times are in seconds; the offsets below are
        // 10 minutes, then 1, 3 and 7 days.
        const auto now = static_cast<std::int64_t>(rt::now() / 1000);
        if (premium) {
            EXPECT_TRUE(push->notifications.empty());
        } else {
            EXPECT_EQ(push->notifications,
                (std::vector<std::string> {"T(LOCAL_NOTIF_SIGNUP_10_MIN)@" + std::to_string(now + 600) + "/0#1000",
                    "T(LOCAL_NOTIF_SIGNUP_1_DAY)@" + std::to_string(now + 86400) + "/0#1001",
                    "T(LOCAL_NOTIF_SIGNUP_3_DAY)@" + std::to_string(now + 259200) + "/0#1002",
                    "T(LOCAL_NOTIF_SIGNUP_7_DAY)@" + std::to_string(now + 604800) + "/0#1003"}));
        }
        // Leaving the app while signed out sets the badge to 1, for premium players too, although
        // they get no reminders.
        rt::NativeApplication::instance().deactivate();
        EXPECT_EQ(push->badges, std::vector<int> {1});
    }
}

TEST_F(LocalRetentionControllerTest, SigningInAndOut)
{
    rt::testing::ManualLoop loop;
    auto controller = LocalRetentionController::create();
    push->notifications.clear();
    brim::LoginService::instance().loggedIn->dispatch(nullptr);
    EXPECT_EQ(push->cancelled, (std::vector<int> {1000, 1001, 1002, 1003}));
    EXPECT_EQ(pending(2000, 2003).size(), 4u);
    EXPECT_EQ(pending(3000, 3001).size(), 2u);
    // Once signed in, leaving the app sets no badge.
    rt::NativeApplication::instance().deactivate();
    EXPECT_TRUE(push->badges.empty());
    // The daily spin switched off at a session start cancels its reminders.
    push->cancelled.clear();
    GameConstants::localRetentionParams = rt::JSON::parse(R"({"notifDailySpin":{"enabled":false}})");
    // The changed parameters take effect when the session start is dispatched, not when they are
    // assigned.
    session.sessionStarted()->dispatch();
    EXPECT_EQ(push->cancelled, (std::vector<int> {2000, 2001, 2002, 2003}));
    push->cancelled.clear();
    push->notifications.clear();
    brim::LoginService::instance().loggedOut->dispatch();
    // The spin ids are cancelled again although the session start has just cancelled them: signing
    // out cancels both groups whole, whatever is still pending.
    EXPECT_EQ(push->cancelled, (std::vector<int> {2000, 2001, 2002, 2003, 3000, 3001}));
    EXPECT_TRUE(push->notifications.empty());
    // Its listeners do not keep it.
    std::weak_ptr<LocalRetentionController> weak = controller;
    controller.reset();
    EXPECT_TRUE(weak.expired());
    // With the controller gone, this dispatch must not reach into the destroyed object.
    brim::LoginService::instance().loggedIn->dispatch(nullptr);
}

TEST_F(LocalRetentionControllerTest, ReminderTimesInLocalTime)
{
    struct Case {
        double utcMs;
        const char* firstSpin;
        const char* firstPlaylist;
    };
    // Wednesday 2026-12-23 21:30 and 19:30 in Paris; Monday 2026-12-21 10:00; Saturday 2026-03-28 21:30,
    // the night before summer time.
    const Case cases[] = {
        {1798057800000.0, "Fri 25 20:0", "Wed 30 09:0"},
        {1798050600000.0, "Thu 24 20:0", "Wed 30 09:0"},
        {1797847200000.0, "Tue 22 20:0", "Wed 23 09:0"},
        {1774729800000.0, "Mon 30 20:0", "Wed 01 09:0"},
    };
    // In these cases the first spin reminder is the first 20:00 that lies at least a day ahead. At
    // 19:30 on Wednesday, Thursday 20:00 is 24.5 hours away and is taken; at 21:30 it is 22.5
    // hours away, so Friday is used. The playlist reminder goes to the next Wednesday at 09:00,
    // and to the following week when today is Wednesday.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstSpin);
        rt::testing::ManualLoop loop(c.utcMs);
        // The controller picks the stored state up when created, so no log-in has to be
        // dispatched.
        game.storage->storeText(LocalRetentionController::STATE_KEY, "LoggedIn");
        push->notifications.clear();
        auto controller = LocalRetentionController::create();
        auto spins = pending(2000, 2003);
        ASSERT_EQ(spins.size(), 4u);
        // The first 11 characters of "Fri 25 20:00" are "Fri 25 20:0": the last minute digit is
        // left open, so 20:00 to 20:09 pass.
        EXPECT_EQ(local(timeOf(spins[0])).substr(0, 11), c.firstSpin);
        for (std::size_t i = 1; i < spins.size(); ++i)
            EXPECT_EQ(local(timeOf(spins[i])).substr(3, 9).substr(3, 3), " 20");
        auto playlists = pending(3000, 3001);
        ASSERT_EQ(playlists.size(), 2u);
        EXPECT_EQ(local(timeOf(playlists[0])).substr(0, 11), c.firstPlaylist);
        EXPECT_EQ(local(timeOf(playlists[1])).substr(0, 3), "Wed");
        EXPECT_EQ(local(timeOf(playlists[1])).substr(6, 3), " 09");
    }
}

TEST_F(LocalRetentionControllerTest, ParametersOfTheWrongKindTakeTheDefaults)
{
    rt::testing::ManualLoop loop(1798050600000.0);
    // Each value is unusable in its own way: a string for a flag, an hour past 23, a string for a
    // day, a negative hour. The expected times equal those of the 19:30 case above, which sets no
    // parameters.
    GameConstants::localRetentionParams = rt::JSON::parse(
        R"({"notifDailySpin":{"enabled":"yes","hour":24},"notifPlaylistsTrial":{"day":"x","hour":-1}})");
    game.storage->storeText(LocalRetentionController::STATE_KEY, "LoggedIn");
    auto controller = LocalRetentionController::create();
    auto spins = pending(2000, 2003);
    ASSERT_EQ(spins.size(), 4u);
    EXPECT_EQ(local(timeOf(spins[0])).substr(0, 11), "Thu 24 20:0");
    auto playlists = pending(3000, 3001);
    ASSERT_EQ(playlists.size(), 2u);
    EXPECT_EQ(local(timeOf(playlists[0])).substr(0, 11), "Wed 30 09:0");
}

} // namespace
} // namespace brimble
