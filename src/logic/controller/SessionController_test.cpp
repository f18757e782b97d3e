/*
 * Runs a real SessionController against a local development server whose platform and game replies
 * are scripted, and checks which requests leave, what the fake game records and what state
 * remains. The fixture configures the platform library first, then builds the controller. Tests
 * that need game server calls also call withGameServer(). A typical test scripts replies, moves
 * the log mark, starts an operation and runs the manual loop until its future completes, because
 * replies arrive only while the loop runs. Request counts are taken from the mark onwards, so
 * where the mark is set decides what a count means. The server is shared between tests, so each
 * teardown removes the scripts left on it.
 */
#include "logic/controller/SessionController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/LoginService.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/TrackingController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/native/AirDeviceId.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/ByteArray.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Member order matters here. The loop, storage and fakes exist before configureLibrary() runs as
// the initialiser of configured, and controller is declared after it, so the controller finds a
// configured library. The constructor body runs last, once printed and mark exist.
class SessionControllerTest : public ::testing::Test {
protected:
    SessionControllerTest()
        : server(testing::DevServer::shared())
    {
        // The console handler captures the fixture and fills printed, which printedLine() searches
        // and the destructor dumps after a failure.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        brim::BrimSdkConfig::setServerOverride(server.url("platform"));
        game.sessionProxy = std::make_shared<SessionProxy>();
        game.user = game.sessionProxy->getUser();
        game.userId = "g-1";
        game.network = &network;
    }
    // The body runs while all members are still alive, which the two loop waits need. Scripts go
    // first, then the database work is drained and closed, and the general reset comes last.
    ~SessionControllerTest() override
    {
        // What the game logged helps to read a failure.
        if (HasFailure()) {
            for (const auto& line : printed)
                std::fprintf(stderr, "%s\n", line.c_str());
            // Lists only requests since the last time mark was moved, so in a test that moves it
            // the earlier traffic is missing from the dump.
            for (const auto& request : server.log(mark))
                std::fprintf(stderr, "sent %s %s %d\n", request.service.c_str(), request.path.c_str(), request.status);
        }
        // The server outlives the fixture. A script registered with untilCleared(), or one no
        // request has used, would otherwise answer the next test's requests.
        server.clearScripts();
        // The tracked events' writes finish, then the model database closes on this loop.
        auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
        loop->runUntil([&] { return drained->isComplete(); });
        auto purged = brim::LocalDatabase::purgeDatabase();
        loop->runUntil([&] { return purged->isComplete(); });
        rt::testing::resetAll();
    }
    // The platform library, configured before the controller is built (it listens to its signals).
    bool configureLibrary()
    {
        // Resetting has to come before the configuration below, so that each test configures the
        // library from a clean state and not on top of what an earlier test set up.
        rt::testing::resetAll();
        auto anes = std::make_shared<brim::BrimANEManager>();
        anes->setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        anes->setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
        auto configured = brim::Brim::config("Brimble", "free_prod", "4.5.6", "prod", anes, {}, false, false);
        return loop->runUntil([&] { return configured->isComplete(); });
    }
    // The session's game server calls go to the local game server.
    void withGameServer()
    {
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        calls = std::make_shared<ServerCallManager>();
        // Feeds the version answer in directly, so the call manager knows the game server's
        // address without a request to /version/. Tests that leave this step out start with the
        // version still unknown.
        calls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        controller.setServerCallManager(calls);
    }
    void answer(const std::string& service, const std::string& path, const std::string& body)
    {
        // Scripts a reply without untilCleared(). Scripts for the same path are used in the order
        // they were added, so a test that expects several requests adds one for each or uses
        // untilCleared().
        server.script(testing::ScriptedReply(service, path).withBody(body));
    }
    // Runs a start or refresh to its end; true when it succeeded.
    bool run(const FuturePtr<rt::Value>& future)
    {
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        bool ok = false;
        // A handler added to a future that has already succeeded runs at once, so ok is settled
        // before it is returned. A failed future leaves it false, which is how callers tell the
        // two outcomes apart.
        future->onSuccess([&](const rt::Value&) { ok = true; });
        return ok;
    }
    std::size_t sent(const std::string& service, const std::string& path) const
    {
        // Counts from the current mark. A test that moves mark = server.logMark() restarts the
        // count at 0.
        return server.log(mark, service, path).size();
    }
    bool printedLine(const std::string& part) const
    {
        for (const auto& line : printed)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    static std::string payload(const std::string& pvp = "[]", const std::string& extra = "")
    {
        // The user id matches the fixture's game.userId. Both arguments are pasted in as raw JSON:
        // pvp may be any value, valid list or not, and extra has to bring its own leading comma,
        // as in ,"newChallenges":{"a":1}.
        return R"({"user":{"id":"g-1","token":"srv-1"},"pvp":)" + pvp + extra + "}";
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    std::shared_ptr<ServerCallManager> calls;
    // Declared here for its side effect: the initialiser configures the library before the next
    // member, the controller, is constructed.
    bool configured {configureLibrary()};
    SessionController controller;
    std::vector<std::string> printed;
    // Initialised last, so requests made while the library was being configured are not counted.
    int64_t mark {server.logMark()};
};

TEST_F(SessionControllerTest, WithoutAnEarlyAnswerThePlatformIsAskedForTheSessionData)
{
    withGameServer();
    answer("platform", "/api/client/init", "{}");
    answer("game", "/user/get-create-grando/", payload());
    int started = 0;
    controller.sessionStarted()->add([&] { ++started; });
    auto future = controller.startSession();
    // The replies need the loop, so the start cannot be complete before run() turns it.
    EXPECT_FALSE(future->isComplete());
    ASSERT_TRUE(run(future));
    auto init = server.log(mark, "platform", "/api/client/init");
    ASSERT_EQ(init.size(), 1u);
    // A start asks for pendingReminders as well. The refresh checked in
    // RefreshIsThrottledUntilSixtySecondsAfterTheLastSuccess asks for the same fields without it.
    EXPECT_EQ(init[0].field("fields"), R"(["appsActivity","pendingReminders","users","contacts","app"])");
    EXPECT_TRUE(brim::Brim::initialize()->isComplete());
    EXPECT_EQ(sent("game", "/user/get-create-grando/"), 1u);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(game.events.front(), "Session Start User Logged In Anonymous");
}

TEST_F(SessionControllerTest, EarlyPlatformInitialisationIsTakenAtOnce)
{
    withGameServer();
    StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
    StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
    answer("platform", "/api/client/init", R"({"users":{"u-1":{}}})");
    answer("game", "/user/get-create-grando/", payload());
    // Puts a stored sign-in in the loader's user data file, written in the ByteArray object
    // format. It has to be there before loader.init(), as do the two server addresses and the
    // application descriptor.
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value::object({{"userId", "u-1"}, {"authToken", "tok-1"}}));
    storage.write(storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE),
        std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "4.5.6", std::string()});
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    ASSERT_TRUE(loop->runUntil([&] { return loader.grandwellInitSuccess() && loader.brimbleInitSuccess(); }));

    // The loader has already sent its own init and get-or-create requests. Moving the mark past
    // them makes the zero counts below speak for startSession() alone: it took both early answers
    // and sent nothing itself.
    mark = server.logMark();
    ASSERT_TRUE(run(controller.startSession()));
    EXPECT_EQ(sent("platform", "/api/client/init"), 0u);
    // The early get-or-create answer is taken too.
    EXPECT_EQ(sent("game", "/user/get-create-grando/"), 0u);
}

// The start chain against scripted replies: which requests leave, how it ends, what it shows.
TEST_F(SessionControllerTest, StartOutcomes)
{
    struct Case {
        const char* name;
        std::string clientInit; // empty: the platform's own answer is not scripted
        std::string grando;
        bool succeeds;
        std::size_t popups;
    };
    // Each row is one link of the chain breaking. A refused init shows a popup and stops before
    // the game record is asked for. A refused game record fails with a log line and no popup. A
    // payload that lacks user or pvp fails with one popup after the request was made.
    const std::vector<Case> cases {
        {"own init", "{}", payload(), true, 0},
        {"own init refused", R"({"error":"AUTHENTICATION_FAILED"})", payload(), false, 1},
        {"game record refused", "{}", R"({"error":"UnknownUser"})", false, 0},
        {"payload without user", "{}", R"({"pvp":[]})", false, 1},
        {"payload without pvp", "{}", R"({"user":{"id":"g-1"}})", false, 1},
    };
    withGameServer();
    int started = 0;
    controller.sessionStarted()->add([&] { ++started; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A reply nobody asked for would stay queued. In "own init refused" the game record is
        // never requested, so its good payload would otherwise be served to "game record refused",
        // and that case would succeed.
        server.clearScripts();
        game.popups.clear();
        game.calls.clear();
        printed.clear();
        answer("platform", "/api/client/init", c.clientInit);
        answer("game", "/user/get-create-grando/", c.grando);
        mark = server.logMark();
        // The signal handler stays connected through all cases and started keeps growing, so each
        // case compares against its own starting value: the difference is 1 after a success and 0
        // after a failure.
        const int before = started;
        EXPECT_EQ(run(controller.startSession()), c.succeeds);
        EXPECT_EQ(started - before, c.succeeds ? 1 : 0);
        EXPECT_EQ(game.popups.size(), c.popups);
        // Derived from the scripted body: only the row whose init reply holds an error expects 0
        // game record requests, the other four expect 1.
        const bool initRefused = c.clientInit.find("error") != std::string::npos;
        EXPECT_EQ(sent("game", "/user/get-create-grando/"), initRefused ? 0u : 1u);
        if (std::string(c.name) == "game record refused") {
            EXPECT_TRUE(printedLine("fetchOrCreateBrimbleUserData-FAIL"));
        }
        if (std::string(c.name) == "payload without user") {
            // The list must match exactly: the missing player record logs the game out once and
            // calls nothing else on it.
            EXPECT_EQ(game.calls, (std::vector<std::string> {"logout"}));
            ASSERT_EQ(game.popups.size(), 1u);
            EXPECT_NE(game.popups[0].title.find(" - 3001, no data.user"), std::string::npos);
        }
    }
}

TEST_F(SessionControllerTest, AnEarlyInitAnswerThatWasRefusedLeavesTheSessionItsOwnInit)
{
    withGameServer();
    StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
    StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
    answer("platform", "/api/client/init", R"({"error":"AUTHENTICATION_FAILED"})");
    rt::ByteArray bytes;
    bytes.writeObject(rt::Value::object({{"userId", "u-1"}, {"authToken", "revoked"}}));
    storage.write(storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE),
        std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "4.5.6", std::string()});
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    ASSERT_TRUE(loop->runUntil([&] { return sent("platform", "/api/client/init") == 1u; }));
    // The result is not asserted. The init was refused, so success is not expected, and the limit
    // of 500 ends the wait; the loop still gets the time to deliver the refusal to the loader.
    loop->runUntil([&] { return loader.grandwellInitSuccess(); }, 500);

    // The loader's request used up the first scripted refusal, so the session's own init needs a
    // second one.
    answer("platform", "/api/client/init", R"({"error":"AUTHENTICATION_FAILED"})");
    mark = server.logMark();
    EXPECT_FALSE(run(controller.startSession()));
    // Counted after the mark was moved, so this one request is the session's own. A refused early
    // answer is not reused as the session's result, and the popup comes from the second refusal.
    EXPECT_EQ(sent("platform", "/api/client/init"), 1u);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(AUTHENTICATION_ERROR_POPUP_TITLE)");
}

TEST_F(SessionControllerTest, RefreshIsThrottledUntilSixtySecondsAfterTheLastSuccess)
{
    loop.advance(1000);
    withGameServer();
    // Nothing has started and no server token was set on the user, and the forced refresh
    // completes at once without an init request. The pull test below sets a token first and gets a
    // real attempt.
    auto before = controller.refreshSession(true);
    ASSERT_TRUE(before->isComplete());
    EXPECT_EQ(sent("platform", "/api/client/init"), 0u);

    answer("platform", "/api/client/init", "{}");
    answer("game", "/user/get-create-grando/", payload());
    ASSERT_TRUE(run(controller.startSession()));
    const int startedAt = rt::getTimer();
    // Two refreshes follow, one forced and one by time, and each asks both servers, so these
    // replies stay until cleared.
    server.script(testing::ScriptedReply("platform", "/api/client/init").withBody("{}").untilCleared());
    server.script(testing::ScriptedReply("game", "/user/data/").withBody(payload()).untilCleared());

    mark = server.logMark();
    // Subtracts the time already gone, so the clock lands 1 ms short of the interval. With 20 ms
    // elapsed it advances 60000 - 1 - 20 = 59979 ms, to startedAt + 59999, and the unforced
    // refresh completes without a request.
    loop.advance(SessionController::SESSION_REFRESH_TIME_INTERVAL - 1 - (rt::getTimer() - startedAt));
    EXPECT_TRUE(controller.refreshSession()->isComplete());
    EXPECT_EQ(sent("game", "/user/data/"), 0u);
    // Force passes the throttle at the same clock time: one request to each server.
    EXPECT_TRUE(run(controller.refreshSession(true)));
    EXPECT_EQ(sent("game", "/user/data/"), 1u);
    EXPECT_EQ(sent("platform", "/api/client/init"), 1u);
    auto data = server.log(mark, "game", "/user/data/");
    EXPECT_EQ(data[0].field("userId"), "g-1");
    // The game server session token goes along (the log shows it masked).
    EXPECT_NE(data[0].field("authToken").value_or(""), "");

    const int refreshedAt = rt::getTimer();
    // Lands exactly 60000 ms after the forced refresh ended. The interval is inclusive: at 60000
    // ms an unforced refresh goes out, at 59999 ms it does not.
    loop.advance(SessionController::SESSION_REFRESH_TIME_INTERVAL - (rt::getTimer() - refreshedAt));
    EXPECT_TRUE(run(controller.refreshSession()));
    EXPECT_EQ(sent("game", "/user/data/"), 2u);
    auto init = server.log(mark, "platform", "/api/client/init");
    ASSERT_FALSE(init.empty());
    // The last init since the mark belongs to a refresh, and its field list has no
    // pendingReminders.
    EXPECT_EQ(init.back().field("fields"), R"(["appsActivity","users","contacts","app"])");
}

// The player's pull on the list while the start still waits for a version answer that failed:
// the check is asked again, and its answer starts the session; a pull during the outage fails, and
// so ends the list's wait.
TEST_F(SessionControllerTest, APullBeforeAnyStartAsksForTheVersionAgainAndStarts)
{
    GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
    // onCheckVersion() is deliberately not called here, unlike in withGameServer(): the manager
    // does not know the game server's address, so a start has to wait for a version answer.
    calls = std::make_shared<ServerCallManager>();
    controller.setServerCallManager(calls);
    game.user->setServerToken("srv-0");
    // Dropped for as long as the script stands, so a repeated check fails too. That is why the
    // count below is a lower bound and not an exact number.
    server.script(testing::ScriptedReply("game", "/version/").dropped().untilCleared());
    EXPECT_FALSE(run(controller.refreshSession(true)));
    EXPECT_GE(sent("game", "/version/"), 1u);
    EXPECT_EQ(sent("game", "/user/get-create-grando/"), 0u);
    // The outage ends in a failed future and one popup, with no game record request, since there
    // was no address to send it to.
    EXPECT_EQ(game.popups.size(), 1u);

    // Takes away only the dropped version reply; the next one hands out the address. The same
    // controller and call manager then recover, with no new start call from outside.
    server.clearScripts("game", "/version/");
    answer("game", "/version/", R"({"serverUrl":")" + server.url("game") + R"(/"})");
    answer("platform", "/api/client/init", "{}");
    answer("game", "/user/get-create-grando/", payload());
    int started = 0;
    controller.sessionStarted()->add([&] { ++started; });
    EXPECT_TRUE(run(controller.refreshSession(true)));
    EXPECT_EQ(sent("game", "/user/get-create-grando/"), 1u);
    EXPECT_EQ(started, 1);

    // Once started, a pull is a refresh again.
    server.script(testing::ScriptedReply("platform", "/api/client/init").withBody("{}"));
    answer("game", "/user/data/", payload());
    EXPECT_TRUE(run(controller.refreshSession(true)));
    EXPECT_EQ(sent("game", "/user/data/"), 1u);
    EXPECT_EQ(sent("game", "/user/get-create-grando/"), 1u);
}

TEST_F(SessionControllerTest, LocallyDeletedChallengesStayHiddenForThreeHundredSeconds)
{
    PvPController pvp;
    // Whole seconds, the unit deletedPvps is filled with. The two entries lie one second either
    // side of the 300 second limit; the limit itself is not pinned down here.
    const double now = static_cast<double>(static_cast<std::int64_t>(rt::now() / 1000));
    pvp.deletedPvps.set("o-299", now - 299);
    pvp.deletedPvps.set("o-301", now - 301);
    // Played challenges (scores above 0), so that only the deletion decides what is shown.
    const std::string pvpList = R"([{"aId":"g-1","bId":"o-299","aGlobalScore":5,"quiz":{}},)"
                                R"({"aId":"g-1","bId":"o-301","aGlobalScore":5,"quiz":{}},)"
                                R"({"aId":"g-1","bId":"o-n","aGlobalScore":5,"opponentGrandoId":null,"quiz":{}}])";
    // Processing both filters and tidies up. The deletion 299 s old still hides o-299 and keeps
    // its entry. The one 301 s old has expired, so its entry is removed and o-301 is shown again.
    controller.processBrimbleUserData(rt::JSON::parse(payload(pvpList)));
    EXPECT_TRUE(pvp.deletedPvps.hasOwn("o-299"));
    EXPECT_FALSE(pvp.deletedPvps.hasOwn("o-301"));
    std::vector<std::string> shown;
    for (const auto& status : *game.sessionProxy->getPvpStatusArray())
        shown.push_back(status->getOpponentId().value_or(""));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "o-299"), 0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "o-301"), 1);
    // No platform id to look up: nothing is queued.
    EXPECT_TRUE(controller.grandwellCallQueue().empty());
}

TEST_F(SessionControllerTest, BadPayloadMembersAreSkipped)
{
    // "pvp" that is not a list is an empty list; "newChallenges" that is not a list changes nothing.
    controller.processBrimbleUserData(rt::JSON::parse(payload(R"("oops")", R"(,"newChallenges":{"a":1})")));
    // A pvp of the wrong type is treated differently from an absent one. Here "oops" counts as an
    // empty list, with no logout and no popup, whereas StartOutcomes shows that a payload with no
    // pvp member fails the start.
    EXPECT_TRUE(game.sessionProxy->getPvpStatusArray()->empty());
    EXPECT_TRUE(game.calls.empty());
    EXPECT_TRUE(game.popups.empty());
}

TEST_F(SessionControllerTest, LoggingOutForgetsThePreviousPlayersState)
{
    // Both fields are set to the opposite of their initial values, so the checks below can only
    // hold if the logout handler puts them back.
    controller.analyticsFirstTimeLoaded = false;
    controller.needRefetchDisplayedFriends = true;
    // Dispatched on the library's login service and not on the controller, so this also proves
    // that the controller is listening to that signal.
    brim::Brim::loginService().loggingOut->dispatch();
    EXPECT_TRUE(controller.analyticsFirstTimeLoaded);
    EXPECT_FALSE(controller.needRefetchDisplayedFriends);
    // No start since: a refresh sends nothing.
    EXPECT_TRUE(controller.refreshSession(true)->isComplete());
    EXPECT_EQ(sent("game", "/user/data/"), 0u);
}

TEST_F(SessionControllerTest, AttributesCarryThePushTokenOnlyWhenThereIsOne)
{
    // No push manager and no deep link are set yet, so deviceToken, isC2DM and fromLink have to be
    // absent, not present with an empty value. The device type, premium and dev attributes go
    // along regardless.
    rt::Value attributes = controller.addsGenericAttributesForAuthentication(rt::Value::newObject());
    EXPECT_FALSE(attributes.hasOwn("deviceToken"));
    EXPECT_FALSE(attributes.hasOwn("isC2DM"));
    EXPECT_TRUE(attributes.hasOwn("deviceType"));
    EXPECT_TRUE(attributes.hasOwn("isPremium"));
    EXPECT_TRUE(attributes.hasOwn("isDev"));
    EXPECT_FALSE(attributes.hasOwn("fromLink"));

    // The token the notification manager keeps goes as it is; an empty one does not go.
    auto push = std::make_shared<testing::FakePushNotificationManager>();
    game.push = push;
    push->pushToken = "<0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f9 0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f9>";
    attributes = controller.addsGenericAttributesForAuthentication(rt::Value::newObject());
    // The token is passed on unchanged, angle brackets and spaces included. isC2DM appears
    // together with it, here as false.
    EXPECT_EQ(attributes.get("deviceToken"), rt::Value(*push->pushToken));
    EXPECT_EQ(attributes.get("isC2DM"), rt::Value(false));
    push->pushToken = "";
    attributes = controller.addsGenericAttributesForAuthentication(rt::Value::newObject());
    EXPECT_FALSE(attributes.hasOwn("deviceToken"));
}

TEST_F(SessionControllerTest, DailyStatisticsOncePerDay)
{
    const auto now = static_cast<std::int32_t>(rt::now() / 1000);
    struct Case {
        std::int32_t ago;
        bool sent;
    };
    // The limit is elapsed time, not a change of date: 86400 s is 24 hours. At 86399 s nothing is
    // sent, even though the last tracking usually fell on the previous calendar day; at 86400 s
    // the event goes out once.
    for (const Case c : {Case {86399, false}, Case {86400, true}}) {
        SCOPED_TRACE(c.ago);
        game.events.clear();
        game.user->setLastDailyTrackingTimestamp(now - c.ago);
        controller.doDailyTracking();
        EXPECT_EQ(std::count(game.events.begin(), game.events.end(), "Daily Stats Normal"), c.sent ? 1 : 0);
    }
}

TEST_F(SessionControllerTest, PermissionsAreNotAskedOutsideTheSocialNetwork)
{
    // Outside the social network both calls succeed at once with null: a caller that waits on the
    // future carries on instead of failing, and no tracking event is recorded.
    for (auto asked :
        {controller.askFacebookPublishPermissionsIfNecessary(), controller.askFacebookPhotoPermissionsIfNecessary()}) {
        ASSERT_TRUE(asked->isComplete());
        bool nothing = false;
        asked->onSuccess([&](const rt::Value& v) { nothing = v.isNull(); });
        EXPECT_TRUE(nothing);
    }
    EXPECT_TRUE(game.events.empty());
}

TEST_F(SessionControllerTest, SignupErrorsOfTheAccountEndInTheCreationPopup)
{
    for (const char* code : {"ACCOUNT_CONFLICT", "INVALID_FB_TOKEN", "USER_ALREADY_EXISTS"}) {
        SCOPED_TRACE(code);
        game.popups.clear();
        EXPECT_TRUE(controller.handleSignupWithFacebookError(code));
        ASSERT_EQ(game.popups.size(), 1u);
        EXPECT_EQ(game.popups[0].title, "T(CREATION_ERROR_POPUP_TITLE)");
        // Closing the popup is what triggers the call on the game. game.calls is not cleared
        // between the codes, so three popups closed make the three calls counted after the loop.
        game.popups[0].callback();
    }
    EXPECT_EQ(game.calls.size(), 3u);
    // False means the code was not handled here and no popup is owed for it, so it is left to the
    // caller.
    EXPECT_FALSE(controller.handleSignupWithFacebookError("SERVER_ERROR"));
}

TEST_F(SessionControllerTest, ALinkSetBeforeSignInRunsOnceAfterTheStart)
{
    withGameServer();
    auto screens = std::make_shared<testing::RecordingScreenManager>();
    game.screens = screens;
    QuizController quiz;
    PvPController pvp;
    game.deepLinks = DeepLinkingController::create();
    // Two links are set before sign-in. The profile link is one the game can open and is held back
    // until after the start; the other matches no kind and is kept for the game server.
    game.deepLinks->setPath("brimble://open/profile/me");
    game.deepLinks->setPath("brimble://somewhere/else");
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showProfileScreen"), 0);

    // The profile link leads to the signed-in player's own profile, so a me record has to exist in
    // the library before the start runs it.
    brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me1"}}));
    brim::Brim::setMeID(std::string("me1"));
    server.script(testing::ScriptedReply("platform", "/api/client/init").withBody("{}").untilCleared());
    server.script(testing::ScriptedReply("game", "/user/get-create-grando/").withBody(payload()).untilCleared());
    ASSERT_TRUE(run(controller.startSession()));
    // The second start proves that both links are used up by the first: the profile screen count
    // stays at 1 and fromLink is gone from the second request.
    ASSERT_TRUE(run(controller.startSession()));
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showProfileScreen"), 1);
    // The link no kind took goes to the game server with the first request only.
    auto grando = server.log(mark, "game", "/user/get-create-grando/");
    ASSERT_EQ(grando.size(), 2u);
    EXPECT_EQ(grando[0].field("fromLink"), "brimble://somewhere/else");
    EXPECT_EQ(grando[1].field("fromLink"), std::nullopt);
}

TEST_F(SessionControllerTest, SpecialEventsOncePerPlayer)
{
    auto screens = std::make_shared<testing::RecordingScreenManager>();
    game.screens = screens;
    auto count = [&](const char* call) { return std::count(screens->calls.begin(), screens->calls.end(), call); };
    game.user->addFlag(SessionController::WEEKLY_RESET_SHOULD_SHOW_FLAG, true);
    // Off the challenge list nothing shows.
    controller.displaySpecialEventIfNecessary();
    EXPECT_EQ(count("showResetWeeklyScoreAnimation"), 0);
    // The earlier call, made off the list, must not have used up the event: it still shows now
    // that the play screen is up, and then only once for two calls.
    screens->playScreen = true;
    controller.displaySpecialEventIfNecessary();
    controller.displaySpecialEventIfNecessary();
    EXPECT_EQ(count("showResetWeeklyScoreAnimation"), 1);
    // The next player of this process sees their own weekly summary.
    brim::Brim::loginService().loggingOut->dispatch();
    // The user's flag was set once and not again. The second animation shows that what held the
    // repeated call back was the controller's own mark, and that logging out resets it.
    controller.displaySpecialEventIfNecessary();
    EXPECT_EQ(count("showResetWeeklyScoreAnimation"), 2);
}

TEST_F(SessionControllerTest, OtherPlayersRecordsAreFetchedOncePerBatch)
{
    // Two calls before the answer: one request; the second call's callback runs at once.
    server.script(testing::ScriptedReply("platform", "/api/user/get")
                      .withBody(R"({"users":{"p-1":{"userId":"p-1"}}})")
                      .withDelay(50));
    int first = 0, second = 0;
    controller.refreshBrimInfo(std::vector<std::string> {"p-1", "p-2"}, [&] { ++first; });
    controller.refreshBrimInfo(std::vector<std::string> {"p-2"}, [&] { ++second; });
    // p-2 is already queued by the first call, so the second has nothing left to request and its
    // callback runs before any reply. A callback therefore does not prove that a record is stored:
    // p-2 never gets one here.
    EXPECT_EQ(second, 1);
    ASSERT_TRUE(loop->runUntil([&] { return first == 1; }));
    EXPECT_EQ(sent("platform", "/api/user/get"), 1u);
    // Only p-1 was in the reply, so only it is stored, although both ids were asked for.
    EXPECT_NE(controller.getStoredData("p-1"), nullptr);
    // The id that came back without a record leaves the queue with its batch: it may be asked again.
    EXPECT_TRUE(controller.grandwellCallQueue().empty());

    // A failed batch takes out its own ids only.
    server.script(testing::ScriptedReply("platform", "/api/user/get").withStatus(500).withBody("{}").withDelay(50));
    // Scripts are taken in order: p-2's request gets the 500 after 50 ms, p-3's the good reply
    // after 400 ms. The gap leaves p-3 still under way when p-2's batch fails.
    server.script(testing::ScriptedReply("platform", "/api/user/get").withBody(R"({"users":{}})").withDelay(400));
    int failed = 0;
    controller.refreshBrimInfo(std::vector<std::string> {"p-2"}, [&] { ++failed; });
    controller.refreshBrimInfo(std::vector<std::string> {"p-3"}, nullptr);
    ASSERT_TRUE(loop->runUntil([&] { return failed == 1; }));
    // The callback also runs after a failed batch. At that moment p-2 has left the queue and p-3
    // is still in it; clearing the whole queue on a failure would let p-3 be requested a second
    // time.
    EXPECT_EQ(controller.grandwellCallQueue(), std::vector<std::string> {"p-3"});
    EXPECT_TRUE(loop->runUntil([&] { return controller.grandwellCallQueue().empty(); }));
    // An empty id gives an empty address.
    EXPECT_EQ(controller.getGrandoPictureUrl(""), "");
}

TEST_F(SessionControllerTest, ARefreshedListKeepsTheOpponentsNamesFromTheRecordsFetchedBefore)
{
    server.script(testing::ScriptedReply("platform", "/api/user/get")
                      .withBody(R"({"users":{"p-1":{"userId":"p-1","username":"margot_finch","firstName":"Margot",)"
                                R"("lastName":"Finch"}}})"));
    // The challenge carries two ids for the opponent: bId for the game server and opponentGrandoId
    // for the platform record. opponentName holds only the user name, so it is what would show if
    // the stored record were not applied.
    const std::string pvpList = R"([{"aId":"g-1","bId":"o-1","aGlobalScore":5,"opponentName":"margot_finch",)"
                                R"("opponentGrandoId":"p-1","quiz":{}}])";
    auto shownName = [&] {
        const auto& list = *game.sessionProxy->getPvpStatusArray();
        return list.empty() ? std::string("none") : list[0]->getOpponentName();
    };
    controller.processBrimbleUserData(rt::JSON::parse(payload(pvpList)));
    // The list is shown before the record has arrived. When the reply comes, the name changes in
    // place from the record's first name and last initial: Margot and Finch give "Margot F.".
    ASSERT_TRUE(loop->runUntil([&] { return shownName() == "Margot F."; })) << shownName();
    // After a game the list comes again, with the login: the stored record names the opponent.
    controller.processBrimbleUserData(rt::JSON::parse(payload(pvpList)));
    // Checked without turning the loop, so the name has to come from the stored record while the
    // list is being rebuilt. The request count below confirms that nothing was fetched again.
    EXPECT_EQ(shownName(), "Margot F.");
    EXPECT_EQ(sent("platform", "/api/user/get"), 1u);
}

TEST_F(SessionControllerTest, FriendsStartingWithALatinCapitalAreSortedTheOthersKeepTheirOrder)
{
    auto screens = std::make_shared<testing::RecordingScreenManager>();
    game.screens = screens;
    // A static that outlives the test, so the last statement sets it to 1 again; a return before
    // that would leave 0 for the tests that follow.
    GameConstants::randomVersion = 0;
    rt::Value reply
        = rt::JSON::parse(R"({"data":[{"id":"1","first_name":"Zoe"},{"id":"2","first_name":"\u00c9mile"},)"
                          R"({"id":"3","first_name":"Bob","installed":true},{"id":"4","first_name":"Anna"},)"
                          R"({"id":"5","first_name":"\u00e9lo\u00efse"}]})");
    controller.fillInFriendsArray(reply);
    std::vector<std::string> names;
    for (const auto& entry : controller.getFriends().asArray()->items)
        names.push_back(entry.get("firstName").toString());
    // Zoe, Bob and Anna start with A to Z and are sorted to the front. Émile and éloïse do not, so
    // they follow in the order of the reply. The first letter is also put in upper case, which
    // turns éloïse into Éloïse.
    EXPECT_EQ(names, (std::vector<std::string> {"Anna", "Bob", "Zoe", "\u00c9mile", "\u00c9lo\u00efse"}));
    EXPECT_TRUE(controller.checkIfOpponentIdIsAFriend("3"));
    // An empty id is no friend.
    EXPECT_FALSE(controller.checkIfOpponentIdIsAFriend(""));
    // A bad reply changes nothing.
    for (const char* bad : {"null", R"({"error":"x","data":[]})", R"({"paging":{}})"}) {
        SCOPED_TRACE(bad);
        // The three replies are bad in different ways: no object at all, an error that counts even
        // beside a data list, and no data member. Each throws before the held array is touched, so
        // all 5 friends remain.
        EXPECT_THROW(controller.fillInFriendsArray(rt::JSON::parse(bad)), std::exception);
        EXPECT_EQ(controller.getFriends().asArray()->length(), 5u);
    }
    GameConstants::randomVersion = 1;
}

TEST_F(SessionControllerTest, DisplayedFriendsFallBackToBestMatchesAndAreFetchedAgain)
{
    withGameServer();
    auto screens = std::make_shared<testing::RecordingScreenManager>();
    game.screens = screens;
    game.user->setUserId("g-1");
    // No friends array yet: nothing is asked.
    controller.fetchDisplayedFriends(true);
    EXPECT_TRUE(game.sessionProxy->getDisplayedFriends().isNull());
    // f1 is a candidate. f2 already plays against the user, so it has to be missing from
    // playingFriends in every request.
    game.sessionProxy->setFriendsArray(rt::JSON::parse(
        R"([{"id":"f1","isPlaying":true,"isPlayingAgainstUser":false},{"id":"f2","isPlaying":true,"isPlayingAgainstUser":true}])"));
    struct Case {
        const char* reply;
        std::string display;
        bool refetch;
    };
    // A display that is not a list, an error reply and unreadable text all fall back to three
    // bestMatch entries and set needRefetchDisplayedFriends. A real list is stored as it comes and
    // clears the flag; an empty list counts as a valid answer and gets no fallback.
    const std::vector<Case> cases {
        {R"({"display":{"a":1}})", R"(["bestMatch","bestMatch","bestMatch"])", true},
        {R"({"error":"Nope"})", R"(["bestMatch","bestMatch","bestMatch"])", true},
        {"not json", R"(["bestMatch","bestMatch","bestMatch"])", true},
        {R"({"display":["f1","bestMatch","bestMatch"]})", R"(["f1","bestMatch","bestMatch"])", false},
        {R"({"display":[]})", "[]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        answer("game", "/user/friends/select/", c.reply);
        mark = server.logMark();
        controller.fetchDisplayedFriends(true);
        ASSERT_TRUE(loop->runUntil([&] { return !game.sessionProxy->getDisplayedFriends().isNull(); }));
        // After the first case a list may already be held, so the wait above can end before the
        // new reply is in. Waiting until no call is open makes sure this case's answer has been
        // handled before it is compared.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
        server.clearScripts();
        EXPECT_EQ(rt::JSON::stringify(game.sessionProxy->getDisplayedFriends()), c.display);
        EXPECT_EQ(controller.needRefetchDisplayedFriends, c.refetch);
        auto asked = server.log(mark, "game", "/user/friends/select/");
        ASSERT_GE(asked.size(), 1u);
        // Friends who already play against the player are no candidates. The session's own start
        // may still have its request (with no friends yet) under way beside this fetch's.
        EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
            [](const auto& request) { return request.field("playingFriends") == R"(["f1"])"; }));
    }
    // A held list is not asked for again without force.
    mark = server.logMark();
    controller.fetchDisplayedFriends(false);
    // Gives a request the time to leave, so the zero count below means that none was sent and not
    // that it was still waiting.
    loop.advance(100);
    EXPECT_EQ(sent("game", "/user/friends/select/"), 0u);
}

TEST_F(SessionControllerTest, StartAnalyticsOncePerProcessTheTrackerNamesEachPlayer)
{
    auto tracker = std::make_shared<testing::FakeTracker>();
    game.tracking = std::make_shared<TrackingController>();
    game.tracking->addTracker(tracker);
    game.user->setUserId("g-1");
    controller.processBrimbleUserData(rt::JSON::parse(payload()));
    controller.processBrimbleUserData(rt::JSON::parse(payload()));
    brim::Brim::loginService().loggingOut->dispatch();
    game.user->setUserId("g-2");
    // Written out because payload() carries the first player's id, g-1.
    controller.processBrimbleUserData(rt::JSON::parse(R"({"user":{"id":"g-2"},"pvp":[]})"));
    // Five steps leave three entries. App Started is sent once for the process and the logout does
    // not repeat it. The user id is named once for each player: the second payload for g-1 adds
    // nothing, while g-2 is named after the logout.
    EXPECT_EQ(tracker->calls, (std::vector<std::string> {"event:App Started", "userId:g-1", "userId:g-2"}));
}

TEST_F(SessionControllerTest, LogoutIsTheGamesLogout)
{
    controller.logout();
    // The same single entry that a payload without a user record leaves in StartOutcomes, so both
    // ways out end in the game's logout.
    EXPECT_EQ(game.calls, (std::vector<std::string> {"logout"}));
}

} // namespace
} // namespace brimble
