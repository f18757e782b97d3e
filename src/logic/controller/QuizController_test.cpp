/*
 * Checks the controller against recording fakes and, in the second fixture, against a local game
 * server. One User is shared by the fake game and the session, so the effect of a controller call
 * can be read from game.user. The fakes record screen calls and events by name, and a manual loop
 * moves time and server replies forward. The logger, the class signals, the device profile and the
 * platform library are shared by the whole process, so tests and destructors put them back after
 * use.
 */
#include "logic/controller/QuizController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/TrackingService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/WeeklyTournamentController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/statemachine/State.h"
#include "logic/vo/BandsInTownEventData.h"
#include "logic/vo/Genre.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/ClockUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace brimble {
namespace {

using GenreList = QuizController::GenreList;

// The id doubles as the name, so a test can tell genres apart by one short text.
std::shared_ptr<Genre> genre(const std::string& id, bool activated = true)
{
    auto g = std::make_shared<Genre>();
    g->createFromObject(rt::Value::object({{"genreId", id}, {"genreName", id}, {"activated", activated}}));
    return g;
}

// Reads each entry without a null test, so the list must hold real genres. One without an id shows
// up as "?".
std::vector<std::string> ids(const GenreList& list)
{
    std::vector<std::string> out;
    for (const auto& g : list)
        out.push_back(g->getId().value_or("?"));
    return out;
}

// A challenge with `opponent` whose quiz waits for the player ("init" created by the player) or
// for the opponent ("init" created by the opponent).
std::shared_ptr<PvPStatus> challenge(const std::string& opponent, bool userTurn, bool deleted = false)
{
    auto status = std::make_shared<PvPStatus>();
    rt::Value data = rt::Value::object({{"opponentId", opponent},
        {"quiz", rt::Value::object({{"createdBy", userTurn ? "me" : opponent}, {"currentState", "init"}})}});
    if (deleted)
        data.set("deleterId", opponent);
    // The opponent is set first and the quiz data is applied on top. With the user id "me", a quiz
    // created by "me" in state "init" is the player's turn, and one created by the opponent is
    // not.
    status->initWithOpponentData(rt::Value::object({{"opponentId", opponent}}), false);
    status->initWithObject(data);
    return status;
}

// Builds the controller with a fake game, a session and a PvPController around it, without a
// server. Tests set up the user or the session and then read what the fakes recorded.
class QuizControllerTest : public ::testing::Test {
protected:
    QuizControllerTest()
    {
        // Clears what an earlier test left in the logger, then silences the console. The callback
        // keeps only titles at warning level or above, so tests can compare the whole list.
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        Logger::logCallback = [this](const std::string& title, const std::string&, int level) {
            if (level >= Logger::LEVEL_WARN)
                warnings.push_back(title);
        };
        game.userId = "me";
        game.user = std::make_shared<User>();
        game.user->setUserId("me");
        game.screens = screens;
        game.sessionProxy = session;
        // The session gets the same User object as the game. The controller asks the session
        // first, so its changes are visible through game.user only because the two are one object.
        session->setUser(game.user);
    }
    // The log callback captures this fixture, so it has to go before the fixture's members are
    // destroyed.
    ~QuizControllerTest() override { Logger::resetForTesting(); }

    void own(const GenreList& genres)
    {
        for (const auto& g : genres)
            game.user->addGenre(g);
    }
    int callsOf(const std::string& name) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), name));
    }

    // Declared first, so the loop exists before the controllers are built and is destroyed after
    // them.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<SessionProxy> session {std::make_shared<SessionProxy>()};
    // The controller under test finds this object through PvPController::instance(), which is why
    // tests can read its counters and set its active challenge.
    PvPController pvp;
    QuizController controller;
    std::vector<std::string> warnings;
};

TEST_F(QuizControllerTest, ThePlaylistOfferAvoidsThePreviousOneAndPutsASharedPlaylistFirst)
{
    auto a = genre("a"), b = genre("b"), c = genre("c"), d = genre("d"), e = genre("e");
    own({a, b, c, d, e});
    // A fixed seed makes every run draw the same numbers. Twenty rounds then show that the set of
    // three stays the same whatever order is drawn.
    rt::seedRandom(3);
    // The last two of the previous offer go; its first stays a candidate.
    controller.shuffledGenres = GenreList {a, d, e};
    for (int i = 0; i < 20; ++i) {
        auto offer = controller.getShuffledPlaylists();
        auto got = ids(offer);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, std::vector<std::string>({"a", "b", "c"}));
    }

    // Without a previous offer nothing is stripped, so c is sure to be among the candidates when
    // it is forced below. getShuffledPlaylists stores nothing, so each row starts from the same
    // state.
    controller.shuffledGenres.reset();
    struct Case {
        const char* name;
        GenreList forced;
        const char* first; // "" when no shared playlist leads
    };
    // Owned but not activated: the user now has six genres, of which five can be offered.
    auto off = genre("off", false);
    own({off});
    for (const Case& row :
        {Case {"none owned", {genre("x")}, ""}, Case {"owned, shared", {genre("x"), genre("c")}, "c"},
            Case {"owned but not activated", {genre("off")}, ""}}) {
        auto offer = controller.getShuffledPlaylists(row.forced);
        ASSERT_EQ(offer.size(), 3u) << row.name;
        auto got = ids(offer);
        // A set of three ids means no duplicates, which also shows that a leading shared playlist
        // is not drawn a second time.
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), 3u) << row.name;
        EXPECT_EQ(std::count(got.begin(), got.end(), "off"), 0) << row.name;
        if (*row.first) {
            EXPECT_EQ(got.front(), row.first) << row.name;
        }
    }
}

TEST_F(QuizControllerTest, TwoOwnedPlaylistsAreOfferedBothAndNoneGivesAnEmptyOffer)
{
    // Asked before any genre is owned: the result is an empty list, not an error.
    EXPECT_TRUE(controller.getShuffledPlaylists().empty());
    own({genre("a"), genre("b")});
    controller.shuffleGenres();
    // The offer is read back through the getter, so this also checks that shuffleGenres stored it.
    // With two owned genres the count is min(2, 3), and both come out in either order.
    auto got = ids(*controller.getShuffledGenres());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, std::vector<std::string>({"a", "b"}));
}

TEST_F(QuizControllerTest, EachStartBuildsItsOpponentDataAndDisposesTheReplacedMachine)
{
    // One row per way to start. The JSON is compared as text, so a key that should be absent, such
    // as opponentFbName for an empty name, fails the row when it appears.
    struct Case {
        const char* name;
        std::function<void()> start;
        const char* json;
        bool force;
    };
    const Case rows[] = {
        {"random", [&] { controller.playChallengeWithRandomUser(); }, R"({"random":1})", true},
        {"brimble id", [&] { controller.playChallengeWithBrimbleId("o1"); }, R"({"opponentId":"o1"})", false},
        {"brim id", [&] { controller.playChallengeWithBrimId("b1"); }, R"({"opponentBrimId":"b1"})", false},
        {"facebook, no name", [&] { controller.playChallengeWithFacebookId("f1", ""); }, R"({"opponentFuid":"f1"})",
            true},
        {"facebook", [&] { controller.playChallengeWithFacebookId("f1", "Bo"); },
            R"({"opponentFuid":"f1","opponentFbName":"Bo"})", true},
        {"user name", [&] { controller.playChallengeWithUserName("bob"); }, R"({"opponentLogin":"bob"})", true},
        {"e-mail", [&] { controller.playChallengeWithEmail("b@x.org"); }, R"({"opponentEmail":"b@x.org"})", true},
        {"best match", [&] { controller.playChallengeWithBestMatch("o2", GenreList {genre("g")}); },
            R"({"bestMatch":1,"opponentId":"o2","forcedPlaylists":["g"]})", true},
        {"best match, no list", [&] { controller.playChallengeWithBestMatch("o2"); },
            R"({"bestMatch":1,"opponentId":"o2"})", true},
        {"profile", [&] { controller.playChallengeFromProfile("o3", std::nullopt); },
            R"({"profile":1,"opponentId":"o3","forcedPlaylists":null})", true},
    };
    std::shared_ptr<PvpMachine> previous;
    int n = 0;
    for (const Case& row : rows) {
        // Holding the old record keeps it alive, so the new one cannot get the same address and
        // the inequality below proves that a new record was made.
        auto shared = QuizController::propertiesOfGlobalInterestToBeUsedSparingly;
        row.start();
        ++n;
        const auto& machine = controller.pvpStateMachine();
        ASSERT_TRUE(machine) << row.name;
        EXPECT_EQ(rt::JSON::stringify(machine->pvpModel()->quizRequestData), row.json) << row.name;
        // No challenge is held with any of them: each goes to the playlist choice.
        EXPECT_EQ(machine->currentState()->getStateName(), "PvpStatePickAPlaylist") << row.name;
        EXPECT_NE(QuizController::propertiesOfGlobalInterestToBeUsedSparingly, shared) << row.name;
        // The copy in previous keeps the replaced machine alive beyond the controller's own hold
        // on it, so its state can still be asked. The first row has no predecessor.
        if (previous) {
            EXPECT_TRUE(previous->isDisposed()) << row.name << ": the replaced machine must stop acting";
        }
        EXPECT_FALSE(machine->isDisposed()) << row.name;
        previous = machine;
    }
    EXPECT_TRUE(controller.pvpActive);
    // Each of the ten rows disabled discovery once and raised the user's counter once. Both are
    // checked before startQuickGame, which would add another start.
    EXPECT_EQ(pvp.discoveryDisabled(), n);
    EXPECT_EQ(game.user->getCountGamesPlayedWithSamePlaylists(), n);

    controller.startQuickGame(true);
    EXPECT_TRUE(game.user->isFirstTimePlaying);
}

TEST_F(QuizControllerTest, PendingChallengesAndTheNextOneSkipTheActiveDeletedAndWaitingOnes)
{
    auto active = challenge("act", true);
    // In list order: a waits for the player, b was deleted, act is the player's turn too but is
    // active at first, and w waits for its opponent. That leaves 1 pending challenge, and 2 once
    // act is no longer active.
    session->setPvpStatusArray({challenge("a", true), challenge("b", true, true), active, challenge("w", false)});
    pvp.activePvpStatus = active;
    EXPECT_EQ(controller.getPendingChallengeNumber(), 1);
    pvp.activePvpStatus = nullptr;
    EXPECT_EQ(controller.getPendingChallengeNumber(), 2);

    // Of these, a is excluded as the current opponent and b is not the player's turn, so the
    // search passes both and finds c.
    session->setPvpStatusArray({challenge("a", true), challenge("b", false), challenge("c", true)});
    auto next = controller.getNextPvpChallenge(std::string("a"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getOpponentId(), "c");
    // Kept for the next call until one consumes it.
    session->setPvpStatusArray({challenge("d", true)});
    // The session now lists only d, so getting c again proves that it came from the cache. This
    // call also consumes it, and the next one has to search and finds d.
    EXPECT_EQ(controller.getNextPvpChallenge(std::string("a"), true), next);
    EXPECT_EQ(controller.getNextPvpChallenge(std::string("a"))->getOpponentId(), "d");
}

TEST_F(QuizControllerTest, TheFeaturedOfferExpiresOneHourAfterItsFetchAndSignalsCarryTheirNews)
{
    // Exactly one hour is the last moment at which the offer is valid. The check needs rt::now()
    // to give the same value here and inside the call, which the manual loop's time allows.
    controller.lastFetchFeaturedPlaylistTS = rt::now() - 3600000;
    EXPECT_FALSE(controller.featuredPlaylistExpired());
    controller.lastFetchFeaturedPlaylistTS = rt::now() - 3600001;
    EXPECT_TRUE(controller.featuredPlaylistExpired());
    controller.lastFetchFeaturedPlaylistTS = rt::now();
    controller.expireFeaturedPlaylist();
    EXPECT_TRUE(controller.featuredPlaylistExpired());

    // A reply without the featuredPlaylist key logs one error and stores nothing. The null result
    // below also needs the shop to hold no playlist to try, as that one would be returned first.
    controller.onFeaturedPlaylist(rt::Value::object({{"other", 1}}));
    EXPECT_EQ(warnings, std::vector<std::string>({"Featured Playlist Error"}));
    EXPECT_EQ(controller.getFeaturedPlaylist(), nullptr);

    int closed = 0;
    std::vector<bool> paused;
    auto onClose = Listener<>::create([&] { ++closed; });
    auto onPause = Listener<bool>::create([&](bool stop) { paused.push_back(stop); });
    QuizController::userHasClosedInterstitial().add(onClose);
    QuizController::pausedGame().add(onPause);
    // The argument makes no difference: both calls dispatch the signal, which gives the count of 2
    // below.
    controller.closeInterstitial(true);
    controller.closeInterstitial(false);
    controller.pauseGame();
    controller.resumeGame();
    // The signals outlive this test while the listeners write to its local variables, so they must
    // be removed before the test ends.
    QuizController::userHasClosedInterstitial().remove(onClose);
    QuizController::pausedGame().remove(onPause);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(paused, std::vector<bool>({true, false}));
}

TEST_F(QuizControllerTest, APowerUpWithNoneLeftOpensTheShopAndSendsNothing)
{
    // A new user has no power-ups, so spending throws inside the controller and leads to the shop.
    // The event is recorded all the same, because it is logged before the attempt, and the count
    // stays at 0 instead of going negative.
    auto future = controller.usePowerUp(std::nullopt, std::string("Remove Answers"));
    EXPECT_EQ(callsOf("showBuyPowerUpsPopUp"), 1);
    EXPECT_EQ(game.user->powerups(), 0);
    EXPECT_EQ(game.events, std::vector<std::string>({"Remove Answers"}));
    EXPECT_EQ(controller.getUserPowerUpsCount(), 0);
}

TEST_F(QuizControllerTest, LoadingAQuizIsATimedEvent)
{
    controller.trackStartLoadingQuiz();
    EXPECT_EQ(game.timedEvents, std::vector<std::string>({"start:Loading Quiz"}));
    // Moves the loop's time on by 1.5 seconds without really waiting. The platform library is not
    // configured in this test, yet the stop event must still be logged.
    loop->advance(1500);
    controller.trackFinishLoadingQuiz();
    EXPECT_EQ(game.timedEvents, std::vector<std::string>({"start:Loading Quiz", "stop:Loading Quiz"}));
}

// The loading time reaches the platform's tracking with the device's platform and the player's
// profile location, null when the profile has none.
TEST_F(QuizControllerTest, TheLoadingTimeNamesTheDevicesPlatformAndTheLocation)
{
    struct Case {
        const char* device;
        const char* location; // null: none in the profile
        const char* tracked;
    };
    // Desktop stands for a device that is neither iOS nor Android. The Android row has no
    // location, which must arrive as null and not as the "?" used when there is no profile.
    const Case cases[] = {
        {"iPhone5", "Lyon", R"({"platform":"iOS","location":"Lyon"})"},
        {"Android", nullptr, R"({"platform":"Android","location":null})"},
        {"Desktop", "Lyon", R"({"platform":"Facebook","location":"Lyon"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Set up anew for each case, since the end of the loop body resets the library.
        ASSERT_TRUE(brim::testing::configureOffline(loop.loop()));
        rt::Capabilities::useProfile(c.device);
        // Switched on before the measurement, so that the event is kept for reading.
        brim::Brim::tracking().recordForTesting();
        // The same id as in the record processed below, so that the record describes the current
        // player.
        brim::Brim::setMeID(std::string("me-t"));
        rt::Value me = rt::Value::object({{"userId", "me-t"}});
        if (c.location)
            me.set("location", rt::Value(c.location));
        brim::Brim::accountService().processMeData(me);
        // Called without a start, so the loading time is no meaningful number here. That is why
        // only platform and location are taken from the event and compared.
        controller.trackFinishLoadingQuiz();
        const auto& tracked = brim::Brim::tracking().trackedForTesting();
        ASSERT_FALSE(tracked.empty());
        EXPECT_EQ(tracked.back().name, "Loading Quiz");
        const rt::Value data = tracked.back().data;
        EXPECT_EQ(rt::JSON::stringify(
                      rt::Value::object({{"platform", data.get("platform")}, {"location", data.get("location")}})),
            c.tracked);
        // The profile is global and would carry over into later tests, so it goes back to Desktop.
        rt::Capabilities::useProfile("Desktop");
        brim::testing::settleAndReset(loop.loop());
    }
}

TEST_F(QuizControllerTest, TheConcertDetailsLogTheirOpeningWithTheTitle)
{
    controller.showArtistEventDetailsScreen(
        std::make_shared<BandsInTownEventData>(rt::Value::object({{"title", "Live at the Hall"}})), nullptr);
    // The expected name ends with a blank, exactly as the controller sends it.
    ASSERT_EQ(game.events, std::vector<std::string> {"BandsInTown Detail Screen Opened "});
    EXPECT_EQ(game.eventProperties[0].get("title").toString(), "Live at the Hall");
    EXPECT_EQ(callsOf("showArtistEventDetailsScreen"), 1);
}

// Against the local game server: the request and what its replies do to the local count.
class QuizControllerServerTest : public QuizControllerTest {
protected:
    // Connects the fake game to the local server in steps that build on each other: the
    // certificate file and the addresses first, then a user seeded on the server, and last that
    // user's id and token on the local one.
    QuizControllerServerTest()
        : server(testing::DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        game.serverCalls = calls;
        // Hands over the server's address in the form of a version reply, so no version request is
        // needed before the first call.
        calls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"powerupper"})"));
        rt::Value user;
        // Tries up to three times, as long as no user has come back. The handler is added after
        // the future has completed and fills the variable from the result already there.
        for (int attempt = 0; attempt < 3 && user.isUndefined(); ++attempt) {
            auto grando = calls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            EXPECT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
            grando->onSuccess([&](const rt::Value& v) { user = v.isObject() ? v.get("user") : rt::Value(); });
        }
        // The server's id and token replace "me", and game.userId has to follow so that requests
        // name the same player.
        game.user->setUserId(user.get("id").toString());
        game.user->setServerToken(user.get("token").toString());
        game.userId = game.user->getUserId();
    }
    ~QuizControllerServerTest() override { rt::testing::resetAll(); }
    // Waits until the reply to the last power-up request was handled.
    void settle()
    {
        EXPECT_TRUE(loop->runUntil([&] {
            // The controller logs this line first and updates the count later in the same handler,
            // so once the loop has returned the count is settled too. Clearing the list makes the
            // next settle wait for a new reply.
            return std::any_of(
                infos.begin(), infos.end(), [](const std::string& s) { return s.rfind("Power up left: ", 0) == 0; });
        }));
        infos.clear();
    }

    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    SessionController sessionController;
    std::shared_ptr<ServerCallManager> calls {std::make_shared<ServerCallManager>()};
    std::vector<std::string> infos;
};

TEST_F(QuizControllerServerTest, APowerUpIsSpentAtOnceAndAnErrorReplyLeavesTheCount)
{
    // Replaces the fixture's callback, because settle depends on the info titles, which the other
    // one drops. Warnings are still collected.
    Logger::logCallback = [this](const std::string& title, const std::string&, int level) {
        if (level >= Logger::LEVEL_WARN)
            warnings.push_back(title);
        else
            infos.push_back(title);
    };
    // The server's record starts with five; the device believes in more.
    game.user->setPowerups(9);
    // The first reply turns the local 9 into 4, and each further one takes it down by one to 0.
    // Local counting alone would have ended at 9 - 5 = 4.
    for (int i = 0; i < 5; ++i) {
        auto future = controller.usePowerUp(rt::Value::object({{"quizId", "q"}}));
        EXPECT_TRUE(future->isComplete()) << "the caller does not wait for the server";
        settle();
    }
    EXPECT_EQ(game.user->powerups(), 0) << "each reply's count replaced the local one";
    // The server has none left: its error reply must not zero the local count.
    game.user->setPowerups(3);
    controller.usePowerUp();
    settle();
    // The call took the local 3 to 2, and the error reply carried no count that could change it.
    EXPECT_EQ(game.user->powerups(), 2);
    // The local count was above zero before each of the six calls, starting from 9, 4, 3, 2, 1 and
    // 3, so the shop was never needed.
    EXPECT_EQ(callsOf("showBuyPowerUpsPopUp"), 0);
}

TEST_F(QuizControllerServerTest, ARefreshLoadsTheRecordTheChallengeListAndTheWeeklyClock)
{
    game.weekly = std::make_shared<WeeklyTournamentController>();
    session->setPvpStatusArray({challenge("stale", true)});
    // Together with the stale challenge above, a value that only the server's record can turn into
    // 0 or more.
    game.user->setCash(-1);
    // A refresh follows a session start.
    sessionController.updateSessionLastRefresh();
    auto refreshed = sessionController.refreshSession(true);
    // The platform half fails at once here (no platform library); the game data still comes in.
    ASSERT_TRUE(loop->runUntil([&] { return refreshed->isComplete() && ServerCall::CURRENT_CALLS().empty(); }));
    EXPECT_GE(game.user->cash(), 0) << "the server's record replaced the local one";
    EXPECT_TRUE(session->getPvpStatusArray()->empty()) << "the server's list replaced the local one";
    // The reset time is in seconds and rt::now() in milliseconds, hence the division by 1000.
    EXPECT_GT(game.weekly->weeklyScoreResetTimestamp, rt::now() / 1000);
    // Follows from the emptied list: the stale challenge would have counted as one.
    EXPECT_EQ(controller.getPendingChallengeNumber(), 0);
}

} // namespace
} // namespace brimble
