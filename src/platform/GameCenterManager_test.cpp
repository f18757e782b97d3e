/*
 * These tests drive GameCenterManager against a development server and a fake game, and judge it
 * by the printed log lines, the requests the server logged and the recorder of native reports. The
 * fixture prepares an iPhone5 profile, a user with a weekly best of 1234 and empty flags. Sign-ins
 * and reports are answered through the manual loop, so a test starts an operation, runs the loop
 * until a line, a request or the activated flag shows up, and asserts after that.
 */
#include "platform/GameCenterManager.h"

#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/UserFlagsController.h"
#include "platform/native/GameCenter.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brimble {
namespace {

using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;

// A fake game whose beginner state a test can flip between cases. It starts as false, so the
// sign-in offer is not held back by default.
class BeginnerGame : public brimble::testing::FakeGame {
public:
    bool beginner {false};
    bool isBeginnerPlayer() const override { return beginner; }
};

// A missing field reads as "(none)", so a comparison fails with readable text instead of touching
// an empty optional.
std::string field(const brimble::testing::LoggedRequest& request, std::string_view name)
{
    return request.field(name).value_or("(none)");
}

class GameCenterManagerTest : public ::testing::Test {
protected:
    // The device profile has to be in place before a test creates its manager, because signing in
    // is supported on the iPhone profile and refused on the Android one.
    GameCenterManagerTest()
        : server(DevServer::shared())
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        TranslationManager::init();
        GameCenter::setServer(server.url("sdk"));
        reports = native::installRecorder(GameCenter::recorderSeam());
        game.user = std::make_shared<User>();
        game.user->setBestWeeklyScore(1234);
        game.userFlags = std::make_shared<UserFlagsController>();
        screens = std::make_shared<brimble::testing::RecordingScreenManager>();
        game.screens = screens;
        Logger::setConsole([this](const std::string& line) { lines.push_back(line); });
        // The server is shared, so sent() reads its log from this mark on and requests from before
        // the test are not counted.
        mark = server.logMark();
    }
    // The premium switch, device profile, CA file and scripts outlive the fixture and would leak
    // into the next test. The body runs while the loop and the game still exist, as members are
    // destroyed after it.
    ~GameCenterManagerTest() override
    {
        rt::testing::resetAll();
        GameConstants::isPremium = false;
        rt::Capabilities::useProfile("Desktop");
        rt::URLRequestDefaults::setCAFile("");
        server.clearScripts();
    }
    // Makes a new manager and runs the loop until its sign-in lands. The reference holds until the
    // next create() or reset, since the instance owns the manager.
    GameCenterManager& signedIn()
    {
        GameCenterManager& center = GameCenterManager::create();
        center.authenticate();
        loop->runUntil([&] { return center.activated; });
        return center;
    }
    // Counts whole-line matches, so the expected text must include the level prefix, such as
    // "[Info] - ".
    int printed(const std::string& line) const
    {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<brimble::testing::LoggedRequest> sent(const std::string& path) { return server.log(mark, "sdk", path); }
    rt::Value record(const char* json) { return rt::JSON::parse(json); }

    // Declared first, so the loop exists before the constructor body runs and outlives the other
    // members.
    rt::testing::ManualLoop loop;
    DevServer& server;
    BeginnerGame game;
    std::shared_ptr<brimble::testing::RecordingScreenManager> screens;
    std::vector<std::string> lines;
    int64_t mark {0};
    std::shared_ptr<native::TestRecorder<GameCenter::Report>> reports;
};

// One updateAchievements() call sends a report for each record that is not skipped and then the
// user's best weekly score, which is the 1234 set by the fixture.
TEST_F(GameCenterManagerTest, AchievementsReportTheirProgressFromZeroToOneThenTheWeeklyBest)
{
    GameCenterManager& center = signedIn();
    EXPECT_EQ(printed("[Info] - GameCenter supported"), 1);
    EXPECT_EQ(printed("[Info] - GameCenter player authenticated"), 1);
    EXPECT_TRUE(game.user->hasFlag(GameCenterManager::HAS_AUTHENTICATED));

    // "done" is completed and reports 1 although 1/9 is far less. "plain" has no maxType, so its
    // 5/9 counts as 0. "idle" is neither started nor completed and is skipped. "ratio" gives 3/4 =
    // 0.75, "over" caps 5/4 at 1, and a goal that is zero or absent gives 0 instead of a division.
    const struct {
        const char* json;
        const char* reported; // none: skipped
    } cases[] = {
        {R"({"id":"done","completed":true,"started":true,"maxType":true,"progress":1,"goal":9})", "1"},
        {R"({"id":"plain","started":true,"progress":5,"goal":9})", "0"},
        {R"({"id":"idle","progress":5,"goal":9,"maxType":true})", nullptr},
        {R"({"id":"ratio","started":true,"maxType":true,"progress":3,"goal":4})", "0.75"},
        {R"({"id":"nogoal","started":true,"maxType":true,"progress":0,"goal":0})", "0"},
        {R"({"id":"zerogoal","started":true,"maxType":true,"progress":3,"goal":0})", "0"},
        {R"({"id":"missing","started":true,"maxType":true,"progress":3})", "0"},
        {R"({"id":"over","started":true,"maxType":true,"progress":5,"goal":4})", "1"},
    };
    rt::Value list = rt::Value::newArray();
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& c : cases) {
        list.asArray()->push(record(c.json));
        // The skipped record still goes into the list but not into the expectations. Eight records
        // therefore make seven reports, and the size check below also proves that "idle" was left
        // out.
        if (c.reported)
            expected.emplace_back("brimble.free." + record(c.json).get("id").toString(), c.reported);
    }
    center.updateAchievements(list);
    loop->runUntil([&] { return printed("[Info] - GameCenter onLocalPlayerScoreReported") == 1; });
    loop->runUntil([&] {
        return printed("[Info] - GameCenter onLocalPlayerAchievementReported") == static_cast<int>(expected.size());
    });

    // The reports travel side by side and may land in any order.
    auto achievements = sent("/gamecenter/achievements");
    ASSERT_EQ(achievements.size(), expected.size());
    // Both lists are sorted by identifier, which is unique here, so equal indexes mean the same
    // achievement.
    auto byIdentifier = [](const auto& a, const auto& b) { return field(a, "identifier") < field(b, "identifier"); };
    std::sort(achievements.begin(), achievements.end(), byIdentifier);
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(field(achievements[i], "identifier"), expected[i].first);
        EXPECT_EQ(field(achievements[i], "progress"), expected[i].second) << expected[i].first;
        EXPECT_EQ(field(achievements[i], "banner"), "false");
        EXPECT_EQ(achievements[i].status, 200) << expected[i].first << ": the service takes 0 to 1 only";
    }
    auto scores = sent("/gamecenter/scores");
    EXPECT_EQ(field(scores[0], "category"), "brimble.free.highscore");
    EXPECT_EQ(field(scores[0], "value"), "1234");
    EXPECT_TRUE(game.loggedErrors.empty());

    // The same manager is kept while the edition changes, which shows that the category prefix is
    // worked out at each report and not once at creation.
    GameConstants::isPremium = true;
    center.updateHighscore(99);
    // Index 0 is the weekly best sent earlier, so the wait is for a second request and index 1 is
    // the premium one.
    loop->runUntil([&] { return sent("/gamecenter/scores").size() == 2; });
    EXPECT_EQ(field(sent("/gamecenter/scores")[1], "category"), "brimble.premium.highscore");
}

// Without a sign-in the three calls must neither throw nor reach the extension or the server.
// Running the loop until idle gives anything queued the chance to show up before the checks.
TEST_F(GameCenterManagerTest, NothingIsReportedBeforeThePlayerSignsIn)
{
    GameCenterManager& center = GameCenterManager::create();
    center.updateAchievements(record(R"([{"id":"done","completed":true}])"));
    center.updateHighscore(5);
    center.showAchievements();
    loop->runUntilIdle();
    EXPECT_TRUE(reports->entries().empty());
    EXPECT_TRUE(sent("").empty());
}

// A second authenticate() on the same manager must not add its handlers again. If it did, the
// second sign-in would print two lines, three in all instead of two.
TEST_F(GameCenterManagerTest, EverySignInReachesTheHandlersOnce)
{
    GameCenterManager& center = signedIn();
    center.authenticate();
    // The wait accepts two or more lines, and the extra 100 on the clock lets a late duplicate
    // arrive, so the exact count after it is meaningful.
    loop->runUntil([&] { return printed("[Info] - GameCenter player authenticated") >= 2; });
    loop->advance(100);
    EXPECT_EQ(printed("[Info] - GameCenter player authenticated"), 2) << "one line per sign-in, not per handler set";
    center.updateHighscore(7);
    loop->runUntil([&] { return printed("[Info] - GameCenter onLocalPlayerScoreReported") >= 1; });
    loop->advance(100);
    EXPECT_EQ(printed("[Info] - GameCenter onLocalPlayerScoreReported"), 1);
}

TEST_F(GameCenterManagerTest, RefusedSignInsAndReportsAreOnlyLogged)
{
    // The scripted failure answers one request only: the second authenticate() below succeeds
    // without the script being cleared.
    server.script(ScriptedReply("sdk", "/gamecenter/authenticate").withStatus(500));
    GameCenterManager& center = GameCenterManager::create();
    center.authenticate();
    loop->runUntil([&] { return printed("[Info] - GameCenter player not authenticated") == 1; });
    EXPECT_FALSE(center.activated);

    center.authenticate();
    loop->runUntil([&] { return center.activated; });
    server.script(ScriptedReply("sdk", "/gamecenter/scores").withStatus(400));
    center.updateHighscore(3);
    loop->runUntil([&] { return printed("[Error] - GameCenter onLocalPlayerScoreReportFailed") == 1; });

    // Game Center itself refusing: the error is caught and logged, nothing is retried.
    GameCenter::setLocalPlayerForTesting(std::nullopt);
    // The manager has signed in by now, but the extension no longer has a player, so each of these
    // calls ends in a logged error and no exception gets out.
    center.updateHighscore(3);
    center.showAchievements();
    center.updateAchievements(record(R"([{"id":"a","completed":true},{"id":"b","completed":true}])"));
    EXPECT_EQ(printed("[Error] - GameCenter updateHighscore error: The Game Center player is not authenticated"), 1);
    EXPECT_EQ(printed("[Error] - GameCenter showAchievements error: The Game Center player is not authenticated"), 1);
    // Two records give one line, because the first refusal ends the batch. The weekly best is not
    // tried after it either: the updateHighscore error above is printed once, for the direct call.
    EXPECT_EQ(printed("[Error] - GameCenter reportAchievement error: The Game Center player is not authenticated"), 1);
    const auto submitted = reports->entries();
    // Counts achievements alone, as the recorder may also hold the score submitted earlier in this
    // test.
    EXPECT_EQ(std::count_if(submitted.begin(), submitted.end(),
                  [](const GameCenter::Report& r) { return r.kind == "achievement"; }),
        0);
}

TEST_F(GameCenterManagerTest, OffIOSGameCenterIsNotSupportedAndNothingIsRegistered)
{
    rt::Capabilities::useProfile("Android");
    GameCenterManager& center = GameCenterManager::create();
    center.authenticate();
    loop->runUntilIdle();
    EXPECT_EQ(printed("[Info] - GameCenter not supported"), 1);
    EXPECT_EQ(printed("[Info] - GameCenter supported"), 0);
    EXPECT_FALSE(center.activated);
    EXPECT_TRUE(sent("/gamecenter/authenticate").empty());
    // Called directly, the extension throws on this profile, whereas the manager's authenticate()
    // above returned normally and only logged.
    EXPECT_THROW(GameCenter::reportScore("x", 1), std::exception);
    EXPECT_THROW(GameCenter::localPlayerAuthenticated(), std::exception);
}

// The offer needs an iOS device, a player past the beginner stage and no seen flag. Each of the
// last three cases breaks exactly one of these conditions.
TEST_F(GameCenterManagerTest, TheOfferIsShownOncePerPlayerAndOnlyToThoseWhoMaySeeIt)
{
    const struct {
        const char* name;
        const char* profile;
        bool beginner;
        bool seen;
        bool shown;
    } cases[] = {
        {"a player on iOS", "iPhone5", false, false, true},
        {"a beginner", "iPhone5", true, false, false},
        {"off iOS", "Android", false, false, false},
        {"a player who saw it", "iPhone5", false, true, false},
    };
    for (const auto& c : cases) {
        rt::Capabilities::useProfile(c.profile);
        // A fresh user for each case, otherwise the flag recorded by the first case would suppress
        // the offer for the others.
        game.user = std::make_shared<User>();
        if (c.seen)
            game.user->setFlags({GameCenterManager::HAS_SEEN_POPUP});
        game.beginner = c.beginner;
        screens->popups.clear();
        GameCenterManager& center = GameCenterManager::create();
        center.showAuthenticatePopup();
        EXPECT_EQ(screens->popups.size(), c.shown ? 1u : 0u) << c.name;
        // A beginner or a player off iOS is not marked as having seen the offer, so it can still
        // be made to them later.
        EXPECT_EQ(game.user->hasFlag(GameCenterManager::HAS_SEEN_POPUP), c.shown || c.seen) << c.name;
        if (c.shown) {
            EXPECT_EQ(screens->popups[0].title, "Game Center");
            EXPECT_FALSE(screens->popups[0].no) << c.name << ": the second button only closes";
            // The popup has not been answered yet, so only the recorded flag can stop this second
            // offer.
            center.showAuthenticatePopup();
            EXPECT_EQ(screens->popups.size(), 1u) << "the flag was recorded before the popup";
            screens->popups[0].yes();
            loop->runUntil([&] { return center.activated; });
        }
    }
}

// The seen flag alone is enough for the achievements screen, which then signs in directly with no
// popup.
TEST_F(GameCenterManagerTest, TheAchievementsScreenSignsInAPlayerWhoSawTheOffer)
{
    game.user->setFlags({GameCenterManager::HAS_SEEN_POPUP});
    GameCenterManager& center = GameCenterManager::create();
    // This path looks at the signed-in flag, not the seen flag, so it does nothing for this
    // player.
    center.authenticateReturningUser();
    EXPECT_EQ(printed("[Info] - GameCenter supported"), 0) << "never signed in before";
    center.onEnterAchievementScreen();
    EXPECT_TRUE(screens->popups.empty());
    loop->runUntil([&] { return center.activated; });
    center.showAchievements();
    loop->runUntil([&] { return sent("/gamecenter/achievements").size() == 1; });
    // The view asks with GET on the same path that progress reports use, so the method tells the
    // two apart.
    EXPECT_EQ(sent("/gamecenter/achievements")[0].method, "GET");
}

// A first sign-in is remembered on the player's record, so that the next start signs a returning
// player in without asking; a player who never signed in is left alone.
TEST_F(GameCenterManagerTest, AReturningPlayerIsSignedInAtTheNextStartWithoutBeingAsked)
{
    GameCenterManager::create().authenticateReturningUser();
    EXPECT_EQ(printed("[Info] - GameCenter supported"), 0) << "never signed in before";

    signedIn();
    EXPECT_TRUE(game.user->hasFlag(GameCenterManager::HAS_AUTHENTICATED));
    // A new manager plays the restart: it begins not activated, while the flag survives on the
    // user that the game still holds.
    GameCenterManager& restarted = GameCenterManager::create();
    ASSERT_FALSE(restarted.activated);
    restarted.authenticateReturningUser();
    EXPECT_TRUE(loop->runUntil([&] { return restarted.activated; }));
    EXPECT_TRUE(screens->popups.empty()) << "a returning player is not offered the sign-in again";
}

} // namespace
} // namespace brimble
