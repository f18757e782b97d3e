/*
 * Drives the server-call client against a shared local server, on a loop that the tests turn by
 * hand. Each test scripts the server's replies, makes its calls, runs the loop until a flag flips
 * or a future completes, and then reads three records: the server's request log, the captured log
 * lines, and the popups and screen calls noted by the fake game. The root URL is static and
 * outlives one client, so the fixture resets shared state before and after each test. A reply has
 * to be scripted before the loop delivers the request it is for. Tests about ordinary calls do the
 * handshake first, since a call without a root is held behind a version check.
 */
#include "logic/ServerCallManager.h"

#include "logic/ServerCall.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "app/startup/StartupLoaderUrls.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/ByteArray.h"
#include "testing/DevServer.h"
#include "testing/Outcome.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <string>
#include <vector>

namespace brimble {
namespace {

using testing::outcome;
// False both for a success and for a future that has no outcome yet, so wait for isComplete()
// before reading a false here as success.
bool failed(const FuturePtr<rt::Value>& f)
{
    auto r = outcome(f);
    return r && r->isLeft();
}
// Dereferences the outcome unchecked: the future must already be complete and failed, which is why
// callers assert failed() first.
std::string errorOf(const FuturePtr<rt::Value>& f)
{
    return outcome(f)->left().toString();
}
// The counterpart for successes, with the same precondition: a future that is pending or failed
// must not be passed in.
rt::Value valueOf(const FuturePtr<rt::Value>& f)
{
    return outcome(f)->right();
}

// Members are built in the order they are declared and destroyed in reverse, so `calls`, declared
// last, goes away while the loop, the server reference and the fake game it works with still
// exist. The constructor body runs after all of them are built.
class ServerCallManagerTest : public ::testing::Test {
protected:
    ServerCallManagerTest()
        : server(testing::DevServer::shared())
    {
        // Comes before the settings below, so that they are applied on top of the reset state
        // rather than on what an earlier test left.
        rt::testing::resetAll();
        // The lambda holds `this`, so the console must not be written to through it once the
        // fixture is gone.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        // The address a version check is posted to. It lies on the same host as the root that
        // handshake() offers, which lets that root be accepted when no host list is set.
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        server.clearScripts("game");
        // The server and its log are shared between tests; reading the log from this mark on
        // leaves out requests that earlier tests sent.
        mark = server.logMark();
        // A plain pointer to the fixture's own member: tests switch `network.connected` to go
        // offline, or set the pointer to null to take the service away.
        game.network = &network;
        game.version = "4.5.6";
    }
    ~ServerCallManagerTest() override
    {
        // Clears the scripts of every host, not just "game", because the server lives on into the
        // next test and a reply left until cleared would answer there.
        server.clearScripts();
        rt::testing::resetAll();
    }

    // Scripts the body of the next version answers, one by default, so that a test which checks
    // twice sets a fresh answer before its second check.
    void answerVersion(const std::string& body, int times = 1)
    {
        server.script(testing::ScriptedReply("game", "/version/").withBody(body).usedTimes(times));
    }
    std::vector<testing::LoggedRequest> versionRequests() const { return server.log(mark, "game", "/version/"); }
    // Matches the whole line, level prefix included; printedContaining() is for a part of one.
    bool printedLine(const std::string& line) const
    {
        return std::find(printed.begin(), printed.end(), line) != printed.end();
    }

    // The root URL as a right answer gives it.
    void handshake() { calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}})); }
    // Puts a player in the fake game. The client takes the session token from there, so a test
    // without this call sends no token unless the data brings one.
    void signIn(const std::string& userId = "u-1", const std::string& token = "tok-1")
    {
        game.user = std::make_shared<User>();
        game.user->setUserId(userId);
        game.user->setServerToken(token);
    }
    // The form names a logged request carries, in order.
    static std::set<std::string> names(const testing::LoggedRequest& request)
    {
        // A set sorts the names and merges repeats: comparing it with an expected set finds a
        // missing or an extra field, but not one that was sent twice.
        std::set<std::string> out;
        for (const auto& [name, value] : request.form)
            out.insert(name);
        return out;
    }
    std::vector<testing::LoggedRequest> sentTo(const std::string& path) const { return server.log(mark, "game", path); }
    bool printedContaining(const std::string& text) const
    {
        return std::any_of(printed.begin(), printed.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::DevServer& server;
    // Not constant over a test: a loop over cases moves it forward so that each case counts just
    // its own requests.
    int64_t mark {0};
    std::vector<std::string> printed;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController session;
    ServerCallManager calls;
};

// Two callers ask before the loop has run, so the second joins the check of the first: one request
// leaves, and its answer goes to both.
TEST_F(ServerCallManagerTest, ChecksInFlightShareOneRequestAndOneAnswer)
{
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/api/","shopHomeScreenCount":12})");
    std::vector<rt::Value> answers;
    calls.checkVersion([&](const rt::Value& a) { answers.push_back(a); });
    calls.checkVersion([&](const rt::Value& a) { answers.push_back(a); });
    // Already true before the loop turns, since the check starts inside checkVersion() and not on
    // a later tick.
    EXPECT_TRUE(calls.checkingVersion());
    ASSERT_TRUE(loop->runUntil([&] { return answers.size() == 2; }));

    auto requests = versionRequests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& sent = requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.field("version"), "4.5.6");
    EXPECT_EQ(sent.field("https"), "true");
    EXPECT_EQ(sent.field("isPremium"), "false");
    EXPECT_TRUE(sent.field("v").has_value());
    // No player is signed in here, and the check does not make up an empty token field.
    EXPECT_FALSE(sent.field("authToken").has_value());

    // Same identity means one object handed to both callbacks, not a copy each: a callback that
    // changed the answer would change it for the others.
    EXPECT_EQ(answers[0].identity(), answers[1].identity());
    EXPECT_TRUE(answers[0].get("isRightVersion").strictEquals(rt::Value(true)));
    EXPECT_EQ(answers[0].get("shopHomeScreenCount").toNumber(), 12);
    // The root is stored as the server gave it, path included, so later calls go under "/api/" and
    // not under the bare host.
    EXPECT_EQ(ServerCallManager::serverUrl(), server.url("game") + "/api/");
    EXPECT_FALSE(calls.checkingVersion());
    EXPECT_TRUE(printedLine("[Info] - ServerCallManager stacked checkVersion"));
}

// A single caller has nothing to stack behind: its check goes out alone, with no stacking line.
TEST_F(ServerCallManagerTest, ASingleCheckIsNotStacked)
{
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/api/"})");
    int answers = 0;
    calls.checkVersion([&](const rt::Value&) { ++answers; });
    ASSERT_TRUE(loop->runUntil([&] { return answers == 1; }));
    EXPECT_EQ(versionRequests().size(), 1u);
    EXPECT_FALSE(printedLine("[Info] - ServerCallManager stacked checkVersion"));
}

// A deprecated build is still an answer: the callback runs, with "isRightVersion" false, no root
// is stored and no error popup shows.
TEST_F(ServerCallManagerTest, OnlyTheDeprecatedAnswerIsAWrongVersion)
{
    answerVersion(R"({"error":"DeprecatedVersion"})");
    rt::Value answer;
    calls.checkVersion([&](const rt::Value& a) { answer = a; });
    // `answer` starts undefined and changes only in the callback, so it doubles as the flag for
    // the callback having run.
    ASSERT_TRUE(loop->runUntil([&] { return !answer.isUndefined(); }));
    EXPECT_TRUE(answer.get("isRightVersion").strictEquals(rt::Value(false)));
    EXPECT_TRUE(printedLine("[Warn] - onCheckVersion - This build is deprecated !"));
    EXPECT_EQ(ServerCallManager::serverUrl(), std::nullopt);
    EXPECT_TRUE(game.popups.empty());
}

// An answer that says neither "serverUrl" nor "DeprecatedVersion" is no verdict on the build: the
// check fails as a 500 does (the popup, the callbacks kept for the next check), so that nobody is
// sent to the store and signed out by a proxy's page or a cut body.
TEST_F(ServerCallManagerTest, UnreadableVersionAnswersFailTheCheckAsATransportFailureDoes)
{
    // `jsonError` separates bodies that cannot be parsed, which log one more line, from those that
    // parse but hold no usable "serverUrl". Both kinds must end the check the same way.
    struct Case {
        const char* name;
        std::string body;
        bool jsonError;
    };
    // The nesting case opens and closes 100000 lists; it has to come out as a parse error like the
    // others instead of exhausting the stack.
    const Case cases[] = {
        {"an HTML page", "<html><body><h1>502 Bad Gateway</h1></body></html>", true},
        {"an empty 200", "", true},
        {"malformed JSON", R"({"serverUrl": )", true},
        {"a cut body", R"({"serverUrl":"https://127.0.0.1/","shopHomeScr)", true},
        {"nesting deeper than the reader takes", std::string(100000, '[') + std::string(100000, ']'), true},
        {"an empty object", "{}", false},
        {"an empty root", R"({"serverUrl":""})", false},
        {"another error", R"({"error":"GENERIC_ERROR"})", false},
        {"a list", "[1,2]", false},
        {"null", "null", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        game.popups.clear();
        answerVersion(c.body);
        int answered = 0;
        calls.checkVersion([&](const rt::Value&) { ++answered; });
        ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
        // The check is over by now; this extra turn gives a callback that was queued by mistake
        // the time to run before the count is compared with 0.
        loop->runUntilIdle();
        EXPECT_EQ(answered, 0);
        ASSERT_EQ(game.popups.size(), 1u);
        EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
        EXPECT_TRUE(
            printedLine("[Error] - onCheckVersion - unknown response. assert that we have a wrong build version."));
        EXPECT_EQ(printedContaining("onCheckVersion - Wrong Formatted JSON data"), c.jsonError);
        EXPECT_EQ(ServerCallManager::serverUrl(), std::nullopt);

        // The waiting callback hears the next readable answer.
        answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/"})");
        // Two callbacks are now waiting, the one kept from the failed check and this new one, and
        // the single answer runs both: `answered` goes from 0 to 1 along with `next`.
        int next = 0;
        calls.checkVersion([&](const rt::Value&) { ++next; });
        ASSERT_TRUE(loop->runUntil([&] { return next == 1; }));
        EXPECT_EQ(answered, 1);
        // The good answer above set the static root; without this reset the next case would find a
        // root where it expects none. No callback is left waiting either, which matters because
        // both hold references to counters of this round.
        ServerCallManager::resetForTesting();
    }
}

TEST_F(ServerCallManagerTest, EarlyAnswerOfTheStartupLoaderIsTakenWithoutAskingAgain)
{
    // A returning player: the pre-loader sent the version check from the cached record.
    rt::ByteArray bytes;
    // The record has to be on disk, and the two URLs below set, before init(): that is when the
    // loader reads the player and sends its early check.
    bytes.writeObject(rt::Value::object({{"userId", "u-1"}, {"authToken", "tok-1"}}));
    storage.write(storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE),
        std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "4.5.6", std::string()});
    StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
    StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/early/"})");
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    // Waits until the early answer is in; a check made sooner would not find it ready to take.
    ASSERT_TRUE(loop->runUntil([&] { return loader.versionSuccess(); }));
    // Taken once the early request is already in the log, so that any version request found after
    // this mark was sent by the client itself.
    int64_t afterEarly = server.logMark();

    rt::Value answer;
    calls.checkVersion([&](const rt::Value& a) { answer = a; });
    // Answered inside the call, from the early answer.
    EXPECT_TRUE(answer.get("isRightVersion").strictEquals(rt::Value(true)));
    EXPECT_EQ(ServerCallManager::serverUrl(), server.url("game") + "/early/");
    EXPECT_FALSE(calls.checkingVersion());
    loop->runUntilIdle();
    EXPECT_TRUE(server.log(afterEarly, "game", "/version/").empty());

    // The early answer is handed out once: the next check asks the server itself.
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/later/"})");
    // The paths differ, "/early/" and "/later/", so the stored root shows which of the two answers
    // was used.
    rt::Value second;
    calls.checkVersion([&](const rt::Value& a) { second = a; });
    ASSERT_TRUE(loop->runUntil([&] { return !second.isUndefined(); }));
    EXPECT_EQ(ServerCallManager::serverUrl(), server.url("game") + "/later/");
}

TEST_F(ServerCallManagerTest, TransportFailureShowsAPopupAndKeepsTheCallbacksForTheNextCheck)
{
    // Until cleared: curl sends a request again once when a reused connection closes without a reply.
    server.script(testing::ScriptedReply("game", "/version/").dropped().untilCleared());
    int answered = 0;
    calls.checkVersion([&](const rt::Value&) { ++answered; });
    // Goes offline after the check was started but before the loop delivers its failure: the
    // choice between the two popups is made when the failure arrives, not when the request is
    // made.
    network.connected = false;
    ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
    EXPECT_EQ(answered, 0);
    // The no-network popup is noted in `game.calls`, while server-error popups are collected in
    // `game.popups`.
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showNoInternetConnectionPopup"}));

    // Online again: a new check answers the waiting callback too.
    network.connected = true;
    // The dropped reply stays in force until cleared, so it has to go before the good answer can
    // be reached.
    server.clearScripts("game", "/version/");
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/"})");
    int second = 0;
    calls.checkVersion([&](const rt::Value&) { ++second; });
    ASSERT_TRUE(loop->runUntil([&] { return second == 1; }));
    EXPECT_EQ(answered, 1);
}

TEST_F(ServerCallManagerTest, ServerErrorWhileOnlineShowsTheServerErrorPopup)
{
    server.script(testing::ScriptedReply("game", "/version/").withStatus(500).withBody("oops"));
    calls.checkVersion([](const rt::Value&) {});
    ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    // Pressing the popup's button is played by calling its callback, which takes the player to the
    // main screen.
    game.popups[0].callback();
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen"}));
}

// A check that fails while the calls and the session start wait for it: nothing else would ask
// again while the player looks at the home screen, so the popup's button does, and the waiting
// calls go out with its answer.
TEST_F(ServerCallManagerTest, AFailedCheckIsAskedAgainWhenItsPopupIsDismissed)
{
    server.script(testing::ScriptedReply("game", "/version/").dropped().untilCleared());
    auto waiting = TriggerFuture<rt::Value>::create();
    // There is no root yet, so this call starts a version check and is held. The checkVersion()
    // below joins that same check, and its failure is told once.
    calls.call(
        "quiz/get/", "POST", rt::Value::object({{"genreId", "7"}}), ServerCallManager::futureToCallback(waiting));
    int failures = 0;
    calls.checkVersion([](const rt::Value&) {}, [&] { ++failures; });
    ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
    EXPECT_EQ(failures, 1);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    // A failed check leaves the held call pending; it is neither failed nor sent, so its future
    // must still be open for the next check to finish.
    EXPECT_FALSE(waiting->isComplete());

    // The servers are back when the player dismisses the popup.
    server.clearScripts("game", "/version/");
    // Both replies are set before the button is pressed, because the button starts the new check
    // at once.
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/"})");
    server.script(testing::ScriptedReply("game", "/quiz/get/").withBody(R"({"quiz":1})"));
    game.popups[0].callback();
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen"}));
    EXPECT_TRUE(calls.checkingVersion());
    ASSERT_TRUE(loop->runUntil([&] { return waiting->isComplete(); }));
    EXPECT_FALSE(failed(waiting));
    EXPECT_EQ(sentTo("/quiz/get/").size(), 1u);
    // Still 1: the failure listener was dropped after the first failure, though the callback it
    // came with kept waiting.
    EXPECT_EQ(failures, 1);

    // With nothing left waiting, a later popup's button asks for no check.
    server.script(testing::ScriptedReply("game", "/echo").withStatus(500).withBody("down"));
    auto echo = TriggerFuture<rt::Value>::create();
    calls.call("echo", "POST", rt::Value::null(), ServerCallManager::futureToCallback(echo));
    ASSERT_TRUE(loop->runUntil([&] { return echo->isComplete(); }));
    // This second popup can show because the server has answered since the first one; failures of
    // one outage would share a popup.
    ASSERT_EQ(game.popups.size(), 2u);
    const auto before = versionRequests().size();
    game.popups[1].callback();
    EXPECT_FALSE(calls.checkingVersion());
    loop->runUntilIdle();
    EXPECT_EQ(versionRequests().size(), before);
}

// Six calls out when the servers drop, and the refresh the popup's button starts, fail in one
// outage: one popup. Once the game server answers again, the next failure is told of again.
TEST_F(ServerCallManagerTest, OneServerErrorPopupForOneOutage)
{
    handshake();
    server.script(testing::ScriptedReply("game", "/echo").withStatus(503).withBody("down").untilCleared());
    // Sends `count` calls at once and waits until each future is complete. The ASSERT inside
    // leaves just this lambda, not the test, so the checks after a call to it still run.
    auto failAll = [&](int count) {
        std::vector<std::shared_ptr<TriggerFuture<rt::Value>>> futures;
        for (int i = 0; i < count; ++i) {
            futures.push_back(TriggerFuture<rt::Value>::create());
            calls.call("echo", "POST", rt::Value::null(), ServerCallManager::futureToCallback(futures.back()));
        }
        ASSERT_TRUE(loop->runUntil([&] {
            return std::all_of(futures.begin(), futures.end(), [](const auto& f) { return f->isComplete(); });
        }));
    };
    // Six failures, one popup. Dismissing it and failing a seventh time adds none, because a
    // dismissal does not end the outage.
    failAll(6);
    ASSERT_EQ(game.popups.size(), 1u);
    game.popups[0].callback();
    failAll(1);
    EXPECT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen"}));

    // An error reply is no answer that ends the outage; a reply is.
    server.clearScripts("game", "/echo");
    // The transport works here but the body carries an "error" member, so the future fails and the
    // outage goes on: the failure after it must stay silent.
    server.script(testing::ScriptedReply("game", "/echo").withBody(R"({"error":"SERVER_ERROR"})"));
    auto refused = TriggerFuture<rt::Value>::create();
    calls.call("echo", "POST", rt::Value::null(), ServerCallManager::futureToCallback(refused));
    ASSERT_TRUE(loop->runUntil([&] { return refused->isComplete(); }));
    server.script(testing::ScriptedReply("game", "/echo").withStatus(503).withBody("down"));
    failAll(1);
    EXPECT_EQ(game.popups.size(), 1u);

    // An empty object is a reply without an error, which is enough to end the outage. The two
    // failures that follow share one new popup, for 2 in total.
    server.script(testing::ScriptedReply("game", "/echo").withBody("{}"));
    auto answered = TriggerFuture<rt::Value>::create();
    calls.call("echo", "POST", rt::Value::null(), ServerCallManager::futureToCallback(answered));
    ASSERT_TRUE(loop->runUntil([&] { return answered->isComplete(); }));
    server.script(testing::ScriptedReply("game", "/echo").withStatus(503).withBody("down").untilCleared());
    failAll(2);
    EXPECT_EQ(game.popups.size(), 2u);
}

TEST_F(ServerCallManagerTest, InternetConnectionFollowsTheNetworkService)
{
    EXPECT_TRUE(calls.hasInternetConnection());
    network.connected = false;
    EXPECT_FALSE(calls.hasInternetConnection());
    EXPECT_TRUE(printedLine("[Info] - hasInternetConnection : - false"));
    // With no network service at all the client reports itself offline rather than dereferencing
    // null.
    game.network = nullptr;
    EXPECT_FALSE(calls.hasInternetConnection());
}

TEST_F(ServerCallManagerTest, EnvelopeAddsTheCommonParametersAndTheSessionTokenOnlyWhereItBelongs)
{
    handshake();
    signIn("u-1", "tok-1");
    // `keys` is the full set of form names, so an unexpected field fails the case as much as a
    // missing one. `authToken` is the logged value; none means that the field was not sent.
    struct Case {
        const char* name;
        std::string url;
        rt::Value data;
        std::set<std::string> keys;
        std::optional<std::string> authToken;
    };
    const std::string echo = server.url("game") + "/echo";
    // Expected tokens go through masked() because the server's log keeps tokens in that form, not
    // as they were sent. The token is added when "userId" is there and not empty, and a token in
    // the data is not overwritten.
    const Case cases[] = {
        {"null data", "echo", rt::Value::null(), {"v", "version"}, std::nullopt},
        {"a player adds the session token", "echo", rt::Value::object({{"userId", "u-1"}}),
            {"userId", "authToken", "v", "version"}, testing::DevServer::masked("tok-1")},
        {"a token of the caller's own stays", "echo", rt::Value::object({{"userId", "u-1"}, {"authToken", "mine"}}),
            {"userId", "authToken", "v", "version"}, testing::DevServer::masked("mine")},
        {"an empty player id adds no token", "echo", rt::Value::object({{"userId", ""}}), {"userId", "v", "version"},
            std::nullopt},
        {"null left out, false and [] as JSON", "echo",
            rt::Value::object({{"a", rt::Value::null()}, {"b", false}, {"c", rt::Value::newArray()}}),
            {"b", "c", "v", "version"}, std::nullopt},
        {"an absolute URL of the root's host", echo, rt::Value::object({{"userId", "u-1"}}),
            {"userId", "authToken", "v", "version"}, testing::DevServer::masked("tok-1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the mark so that the size check below counts this case's request alone; each case
        // posts to the same path.
        mark = server.logMark();
        bool done = false;
        calls.call(c.url, "POST", c.data, [&](const rt::Value&) { done = true; });
        ASSERT_TRUE(loop->runUntil([&] { return done; }));
        auto sent = sentTo("/echo");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(names(sent[0]), c.keys);
        EXPECT_EQ(sent[0].field("authToken"), c.authToken);
        EXPECT_EQ(sent[0].field("version"), "4.5.6");
        // These values are checked for one case only: false becomes the text "false" and the empty
        // list "[]", while the null member "a" is already shown missing by the key set.
        if (std::string(c.name) == "null left out, false and [] as JSON") {
            EXPECT_EQ(sent[0].field("b"), "false");
            EXPECT_EQ(sent[0].field("c"), "[]");
        }
    }
}

TEST_F(ServerCallManagerTest, TokensStayOffAbsoluteUrlsOfOtherHosts)
{
    // The root stands on "localhost": the loopback address is another host for the token check.
    GameConfig::setGameServerHosts({"localhost"});
    // Hands the answer straight to the client, as handshake() would put the root on the loopback
    // address. Nothing is sent to this root: it is only the host the call below is compared with.
    calls.onCheckVersion(rt::Value::object({{"serverUrl", "https://localhost:1/"}}));
    ASSERT_EQ(ServerCallManager::serverUrl(), "https://localhost:1/");
    signIn("u-1", "tok-1");
    bool done = false;
    rt::Value data = rt::Value::object({{"userId", "u-1"}, {"grandwellToken", "platform-secret"}});
    calls.call(server.url("game") + "/echo", "POST", data, [&](const rt::Value&) { done = true; });
    ASSERT_TRUE(loop->runUntil([&] { return done; }));
    auto sent = sentTo("/echo");
    ASSERT_EQ(sent.size(), 1u);
    // The call still goes out, but the session token is not added and the "grandwellToken" given
    // in the data is taken off; "userId" is not a token and stays.
    EXPECT_EQ(names(sent[0]), (std::set<std::string> {"userId", "v", "version"}));
    EXPECT_TRUE(printedContaining("[Warn] - ServerCallManager.call - tokens left out of a call to another host"));
}

TEST_F(ServerCallManagerTest, CallsBeforeTheHandshakeWaitForARightAnswer)
{
    answerVersion(R"({"error":"DeprecatedVersion"})");
    auto first = TriggerFuture<rt::Value>::create();
    calls.call("quiz/get/", "POST", rt::Value::object({{"genreId", "7"}}), ServerCallManager::futureToCallback(first));
    EXPECT_TRUE(printedLine("[Warn] - ServerCallManager called too early - stacking quiz/get/ request"));
    // A second call waits for the same check: one version request for both.
    bool dropped = false;
    // No success handler is given. On a wrong version the held calls are dropped and their failure
    // handlers get the reason in "text", the same text that fails the first call's future.
    calls.call("echo", "POST", rt::Value::null(), nullptr, [&](const rt::Value& failure) {
        EXPECT_EQ(failure.get("text").toString(), "DeprecatedVersion");
        dropped = true;
    });
    ASSERT_TRUE(loop->runUntil([&] { return first->isComplete(); }));
    EXPECT_EQ(versionRequests().size(), 1u);
    ASSERT_TRUE(failed(first));
    EXPECT_EQ(errorOf(first), "DeprecatedVersion");
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(game.popups.empty());
    // Lets a call that should have been dropped show itself before the log is checked for it.
    loop->runUntilIdle();
    EXPECT_TRUE(sentTo("/quiz/get/").empty());

    // After a right answer the waiting call leaves once, to the root.
    answerVersion(R"({"serverUrl":")" + server.url("game") + R"(/"})");
    server.script(testing::ScriptedReply("game", "/quiz/get/").withBody(R"({"quiz":1})"));
    auto second = TriggerFuture<rt::Value>::create();
    // The deprecated answer left no root, so this call starts a check of its own, which succeeds
    // and releases it.
    calls.call("quiz/get/", "POST", rt::Value::object({{"genreId", "7"}}), ServerCallManager::futureToCallback(second));
    ASSERT_TRUE(loop->runUntil([&] { return second->isComplete(); }));
    EXPECT_FALSE(failed(second));
    auto sent = sentTo("/quiz/get/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("genreId"), "7");
}

TEST_F(ServerCallManagerTest, ServerUrlOutsideTheGameServerHostsIsRefused)
{
    // `hosts` is the game-server hosts setting for the case. When it is empty, the dev server's
    // own address is accepted and a foreign host is not.
    struct Case {
        const char* name;
        std::vector<std::string> hosts;
        std::string offered;
        bool accepted;
    };
    // Cuts from the last colon, so a URL ending in ":8443" gives ":8443". The http case then
    // differs from an acceptable root in its scheme alone.
    const std::string port = server.url("game").substr(server.url("game").rfind(':'));
    // The accepted case shows that a listed host is matched without its port: port 1 is taken
    // though the server listens elsewhere.
    const Case cases[] = {
        {"a foreign host", {}, "https://evil.example/", false},
        {"a downgrade to http", {}, "http://127.0.0.1" + port + "/", false},
        {"a listed host's other port", {"127.0.0.1", "api.brimble.example"}, "https://127.0.0.1:1/", true},
        {"an unlisted host with a list", {"api.brimble.example"}, "https://127.0.0.1/", false},
        {"no host at all", {}, "https:///x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the static root, which an accepted case leaves set and which the has_value()
        // check of a refused case would otherwise see.
        ServerCallManager::resetForTesting();
        GameConfig::setGameServerHosts(c.hosts);
        game.popups.clear();
        answerVersion(R"({"serverUrl":")" + c.offered + R"("})");
        int answered = 0;
        calls.checkVersion([&](const rt::Value&) { ++answered; });
        ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
        EXPECT_EQ(answered, c.accepted ? 1 : 0);
        EXPECT_EQ(ServerCallManager::serverUrl().has_value(), c.accepted);
        // Refused: ended as a transport failure ends, the popup shown and the callback kept.
        EXPECT_EQ(game.popups.size(), c.accepted ? 0u : 1u);
        // Empties the list first, since a list naming another host would refuse the dev server's
        // root as well. The handshake then runs the kept callback, which must not outlive this
        // round because it refers to `answered`.
        if (!c.accepted) {
            GameConfig::setGameServerHosts({});
            handshake();
            EXPECT_EQ(answered, 1);
        }
    }
}

TEST_F(ServerCallManagerTest, TransportFailureReachesOneHandlerOnceAndFailsTheFuture)
{
    handshake();
    // The error reply's body holds a token on purpose: the failure is logged with the URL, but the
    // body's text must not appear in a log line.
    server.script(testing::ScriptedReply("game", "/echo").withStatus(500).withBody(R"({"authToken":"leak"})"));
    auto future = TriggerFuture<rt::Value>::create();
    calls.call("echo", "POST", rt::Value::null(), ServerCallManager::futureToCallback(future));
    ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
    loop->runUntilIdle();
    // Checked after the loop is idle, so a repeated request would show: a 500 is not sent again,
    // and its failure gives one popup.
    EXPECT_EQ(sentTo("/echo").size(), 1u);
    EXPECT_EQ(game.popups.size(), 1u);
    ASSERT_TRUE(failed(future));
    EXPECT_EQ(errorOf(future), "IO_ERROR");
    EXPECT_TRUE(printedContaining("[ServerCall.onLoaderIOError] ERROR :: url = " + server.url("game") + "/echo"));
    EXPECT_FALSE(printedContaining("leak"));
}

// A server that sends a byte now and then is never silent long enough for the idle bound; the
// call's whole time is bounded too, and running out of it fails the call as silence does.
TEST_F(ServerCallManagerTest, AReplyThatTricklesInFailsOnceTheCallTimeIsOut)
{
    handshake();
    server.script(testing::trickling("game", "/echo", R"({"padding":")" + std::string(100, 'x') + R"("})"));
    auto future = TriggerFuture<rt::Value>::create();
    calls.call("echo", "POST", rt::Value::null(), ServerCallManager::futureToCallback(future));
    // The idle bound of 30 s never runs out, and the whole reply would take 150 s or so.
    double waited = testing::waitWhileTrickling(loop, [&] { return future->isComplete(); });
    ASSERT_TRUE(future->isComplete());
    ASSERT_TRUE(failed(future));
    EXPECT_EQ(errorOf(future), "IO_ERROR");
    // The 5000 ms of slack allow for the steps in which the clock is moved, so the bound is the
    // call's time limit and not an exact moment.
    EXPECT_LE(waited, ServerCall::CALL_TIMEOUT_MS + 5000);
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    EXPECT_TRUE(printedContaining("errorId = 2032"));
    // A call that ran out of time must also leave the list of current calls.
    EXPECT_TRUE(ServerCall::CURRENT_CALLS().empty());
}

TEST_F(ServerCallManagerTest, FutureHandlerReadsTheReply)
{
    // The handler is called directly with a reply text, so neither server nor loop takes part.
    // `value` is the error text when `failed` is set, else the parsed object turned to text, as
    // "[object Object]" for "{}".
    struct Case {
        const char* body;
        bool failed;
        const char* value;
    };
    const Case cases[] = {
        {R"({"error":"PvpDeleted"})", true, "PvpDeleted"},
        {"{}", false, "[object Object]"},
        {"", true, "Couldn't parse JSON data."},
        {"not json", true, "Couldn't parse JSON data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto future = TriggerFuture<rt::Value>::create();
        ServerCallManager::futureToCallback(future)(rt::Value(c.body));
        ASSERT_TRUE(future->isComplete());
        EXPECT_EQ(failed(future), c.failed);
        EXPECT_EQ(c.failed ? errorOf(future) : valueOf(future).toString(), c.value);
    }
}

TEST_F(ServerCallManagerTest, PingFollowsThirtySecondsOfSilenceWithARootAndAPlayer)
{
    // No root, or no player: no ping.
    signIn();
    // First a player without a root, then, after the reset below, a root without a player. Each
    // time a full interval and 1 ms pass, and neither may ping.
    loop->advance(ServerCallManager::PING_TIME_INTERVAL + 1);
    game.user.reset();
    handshake();
    loop->advance(ServerCallManager::PING_TIME_INTERVAL + 1);
    loop->runUntilIdle();
    EXPECT_TRUE(sentTo("/user/ping/").empty());

    signIn("u-1", "tok-1");
    bool done = false;
    calls.call("echo", "POST", rt::Value::null(), [&](const rt::Value&) { done = true; });
    ASSERT_TRUE(loop->runUntil([&] { return done; }));
    // The finished call restarted the wait. 30000 - 10 = 29990 ms is just short of the interval;
    // the 20 ms added below make 30010 and let the ping go.
    loop->advance(ServerCallManager::PING_TIME_INTERVAL - 10);
    loop->runUntilIdle();
    EXPECT_TRUE(sentTo("/user/ping/").empty());
    loop->advance(20);
    // The clock has moved, but the request still has to reach the server, so the loop runs until
    // it is logged.
    ASSERT_TRUE(loop->runUntil([&] { return !sentTo("/user/ping/").empty(); }));
    auto ping = sentTo("/user/ping/");
    EXPECT_EQ(names(ping[0]), (std::set<std::string> {"userId", "authToken", "v", "version"}));
}

TEST_F(ServerCallManagerTest, CredentialsNeverReachALogLine)
{
    handshake();
    signIn("u-1", "session-secret-1");
    server.script(testing::ScriptedReply("game", "/echo").withBody(R"({"error":"x","authToken":"reply-secret-2"})"));
    bool done = false;
    // Each secret is a different text, so a failure names the field that got through: the player's
    // token, the reply's token and the four given in the data.
    calls.call("echo", "POST",
        rt::Value::object({{"userId", "u-1"}, {"password", "pass-secret-3"}, {"passwordhash", "hash-secret-4"},
            {"grandwellToken", "grand-secret-5"}, {"fbAccessToken", "fb-secret-6"}}),
        [&](const rt::Value&) { done = true; });
    ASSERT_TRUE(loop->runUntil([&] { return done; }));
    // Shows that the call was logged at all; without it the checks for missing secrets would also
    // pass on an empty log.
    ASSERT_TRUE(printedContaining("[ServerCall.call] CALL"));
    for (const char* secret :
        {"session-secret-1", "reply-secret-2", "pass-secret-3", "hash-secret-4", "grand-secret-5", "fb-secret-6"})
        EXPECT_FALSE(printedContaining(secret)) << secret;
}

TEST_F(ServerCallManagerTest, GetOrCreateGrandoAlwaysAnswers)
{
    handshake();
    struct Case {
        const char* name;
        std::optional<std::string> body; // none: the connection drops
        bool null;
    };
    const Case cases[] = {
        {"a JSON answer", R"({"user":{"id":"1"}})", false},
        {"an answer that is not JSON", "<html>", true},
        {"no answer at all", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case whose connection drops leaves a script that lasts until cleared, so scripts are
        // cleared before each reply is set.
        server.clearScripts("game");
        if (c.body)
            server.script(testing::ScriptedReply("game", "/user/get-create-grando/").withBody(*c.body));
        else
            server.script(testing::ScriptedReply("game", "/user/get-create-grando/").dropped().untilCleared());
        auto future = calls.getOrCreateGrando(rt::Value::object({{"authToken", "platform"}}));
        ASSERT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        // Even with no usable reply the future completes as a success, with null as its value:
        // callers have to test for null and cannot rely on a failure.
        ASSERT_FALSE(failed(future));
        EXPECT_EQ(valueOf(future).isNull(), c.null);
    }
    // A refusal fails with its code.
    server.clearScripts("game");
    server.script(testing::ScriptedReply("game", "/user/get-create-grando/").withBody(R"({"error":"UnknownUser"})"));
    auto refused = calls.getOrCreateGrando(rt::Value::object({{"authToken", "platform"}}));
    ASSERT_TRUE(loop->runUntil([&] { return refused->isComplete(); }));
    // An "error" member in a readable reply is the case that fails the future, with the code as
    // its error.
    ASSERT_TRUE(failed(refused));
    EXPECT_EQ(errorOf(refused), "UnknownUser");
}

TEST_F(ServerCallManagerTest, QuizResultWithoutAnswersIsReportedAndStillPosted)
{
    handshake();
    signIn();
    bool done = false;
    // The empty "answers" list is what triggers the report, which names both players; the result
    // is then posted like any other, so the success handler runs.
    calls.sendQuizResult(
        rt::Value::object({{"userId", "u-1"}, {"opponentId", "o-2"}, {"answers", rt::Value::newArray()}}),
        [&](const rt::Value&) { done = true; }, nullptr);
    ASSERT_TRUE(loop->runUntil([&] { return done; }));
    EXPECT_TRUE(printedContaining("Finish Error userId: u-1 opponentId: o-2"));
    EXPECT_TRUE(printedContaining("666"));
    EXPECT_EQ(sentTo("/quiz/finish/").size(), 1u);
}

} // namespace
} // namespace brimble
