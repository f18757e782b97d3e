/*
 * Runs the request class against a development server and checks both what callers get back and
 * what the server logged. The fixture sets up a fake game, a user and a platform facade; a test
 * then performs the handshake, scripts replies where it needs them, makes calls and turns the loop
 * until the futures complete. Requests are counted from a mark in the server's log, because the
 * server is shared and its log may hold earlier ones. The last test uses real accounts on that
 * server instead of scripted replies.
 */
#include "logic/BBServerRequest.h"
#include "logic/RequestData.h"

#include "app/startup/BrimbleStartupLoader.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/server/ServerRequest.h"
#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/Outcome.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using testing::outcome;

// The error code a failed future holds, whether a platform error or a plain text.
std::string errorOf(const FuturePtr<rt::Value>& f)
{
    // A future still pending and one that succeeded both give "(not failed)", so a wrong outcome
    // shows up as a readable mismatch.
    auto r = outcome(f);
    if (!r || !r->isLeft())
        return "(not failed)";
    if (auto error = brim::ServerError::of(r->left()))
        return error->type().toString();
    return r->left().toString();
}

// Holds a configured platform, a user "u-1" and a game version, but no server address: tests that
// use relative paths call handshake() first.
class BBServerRequestTest : public ::testing::Test {
protected:
    BBServerRequestTest()
        : server(testing::DevServer::shared())
    {
        // Log lines are collected here so that tests can look for a message, or make sure that a
        // token is absent.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        brim::BrimServerContext::setFacade({
            .configured = [this] { return configured; },
            .app = [] { return rt::Value::null(); },
            .authToken = [] { return std::string(); },
            .clientVersion = [] { return std::string("2.4.0"); },
            .genericErrorHandler = {},
            .onConnectionStatusChange = {},
        });
        // Completed up front, so the tests start with the platform already configured.
        configured->complete(rt::Value::null());
        game.network = &network;
        game.version = "4.5.6";
        game.user = std::make_shared<User>();
        game.user->setUserId("u-1");
        game.user->setServerToken("tok-1");
        // Requests logged before this point are left out of sentTo().
        mark = server.logMark();
    }
    ~BBServerRequestTest() override
    {
        // The server outlives the fixture, so replies left unused would otherwise answer the next
        // test.
        server.clearScripts();
        // Closes the transfers still in flight (the cancelled one goes on otherwise).
        brim::ServerRequest::purgeCalls();
        // Empties the static state that outlives a test, the stored requests among it.
        rt::testing::resetAll();
    }

    // The address ends in a slash and the paths have none in front, so "quiz/get/" arrives as
    // "/quiz/get/".
    void handshake() { calls.onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}})); }
    bool settle(const FuturePtr<rt::Value>& f)
    {
        // Returns for a failed future as well as a successful one; the test checks which it was.
        return loop->runUntil([&] { return f->isComplete(); });
    }
    std::vector<testing::LoggedRequest> sentTo(const std::string& path) const { return server.log(mark, "game", path); }
    void answer(const std::string& path, const std::string& body, int delayMs = 0)
    {
        server.script(testing::ScriptedReply("game", path).withBody(body).withDelay(delayMs));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    rt::testing::ManualLoop loop;
    testing::DevServer& server;
    std::shared_ptr<TriggerFuture<rt::Value>> configured = TriggerFuture<rt::Value>::create();
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    SessionController session;
    ServerCallManager calls;
    std::vector<std::string> printed;
    int64_t mark {0};
};

TEST_F(BBServerRequestTest, StoredRequestsAreSharedConsumedAndDropped)
{
    handshake();
    struct Case {
        const char* name;
        // The calls, in order: request id, consume; then whether each sends and the entry after.
        std::vector<std::pair<const char*, bool>> calls;
        size_t sent;
        bool storedAfter;
        bool sameFuture;
    };
    const Case cases[] = {
        {"consuming with nothing stored sends and stores nothing", {{"a", true}}, 1, false, false},
        {"stored then consumed: one request, one future", {{"b", false}, {"b", true}}, 1, false, true},
        {"repeated while stored: nothing new", {{"c", false}, {"c", false}}, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mark for each case keeps the requests of the cases before it out of the count.
        mark = server.logMark();
        std::vector<FuturePtr<rt::Value>> futures;
        for (const auto& [id, consume] : c.calls) {
            // The delay keeps the first request in flight while the second call is made, so
            // sharing is tested on an unfinished request. A reply is scripted even for a call that
            // ends up sending nothing.
            answer("/quiz/get/", R"({"quiz":{"id":7}})", 100);
            futures.push_back(
                BBServerRequest::brimbleCall("quiz/get/", rt::Value::newObject(), "GET", std::string(id), consume));
        }
        for (const auto& f : futures)
            ASSERT_TRUE(settle(f));
        // Drops the replies that shared calls left unused, before the next case runs.
        server.clearScripts("game");
        auto sent = sentTo("/quiz/get/");
        EXPECT_EQ(sent.size(), c.sent);
        if (!sent.empty()) {
            // The calls pass "GET", yet the request goes out as POST.
            EXPECT_EQ(sent[0].method, "POST");
        }
        EXPECT_EQ(BBServerRequest::getCachedData(c.calls[0].first) != nullptr, c.storedAfter);
        if (futures.size() == 2) {
            EXPECT_EQ(futures[0] == futures[1], c.sameFuture);
        }
    }
}

TEST_F(BBServerRequestTest, FailedExpiredAndRemovedEntriesAreAskedAnew)
{
    handshake();
    // The reply arrives normally; its "error" member is what makes the future fail.
    server.script(testing::ScriptedReply("game", "/quiz/get/").withBody(R"({"error":"PvpDeleted"})"));
    auto failedOnce = BBServerRequest::brimbleCall("quiz/get/", rt::Value::newObject(), "POST", std::string("f"));
    ASSERT_TRUE(settle(failedOnce));
    EXPECT_EQ(errorOf(failedOnce), "PvpDeleted");
    EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
        return line.find("[ServerCall.brimbleCall.onError] ERROR :: type = ") != std::string::npos;
    }));
    // The failed entry was still in the list until this lookup swept it out.
    EXPECT_EQ(BBServerRequest::getCachedData("f"), nullptr);

    answer("/quiz/get/", "{}");
    auto kept = BBServerRequest::brimbleCall("quiz/get/", rt::Value::newObject(), "POST", std::string("e"));
    ASSERT_TRUE(settle(kept));
    ASSERT_NE(BBServerRequest::getCachedData("e"), nullptr);
    // One step past the lifetime of an entry; the loop's clock is moved by hand, so there is no
    // real wait.
    loop->advance(RequestData::CACHED_DATAS_TIMEOUT + 1);
    EXPECT_EQ(BBServerRequest::getCachedData("e"), nullptr);

    EXPECT_FALSE(BBServerRequest::removeFromCache("nothing"));
    // The long delay makes sure that the request is unfinished when it is removed.
    answer("/quiz/get/", "{}", 2000);
    auto pending = BBServerRequest::brimbleCall("quiz/get/", rt::Value::newObject(), "POST", std::string("r"));
    EXPECT_TRUE(BBServerRequest::removeFromCache("r"));
    // No loop turn is needed: removing the entry cancels the call, and that completes the future
    // at once.
    ASSERT_TRUE(pending->isComplete());
    EXPECT_EQ(errorOf(pending), "call canceled");
    // The two are the requests for "f" and "e"; "r" was cancelled before the loop ran again.
    EXPECT_EQ(sentTo("/quiz/get/").size(), 2u);
}

TEST_F(BBServerRequestTest, BodyAndAddressFollowThePath)
{
    // Before the handshake a relative path has nowhere to go: it fails at once, unsent.
    auto early = BBServerRequest::brimbleCall("quiz/get/", rt::Value::newObject());
    // Checked without turning the loop, since the call fails before it returns.
    ASSERT_TRUE(early->isComplete());
    EXPECT_EQ(errorOf(early), "no server URL");

    handshake();
    struct Case {
        std::string path;
        std::string logged;
    };
    // One absolute address and one relative path that has "http" inside it, which must still get
    // the server address in front.
    const Case cases[] = {
        {server.url("game") + "/echo", "/echo"},
        {"echo/http", "/echo/http"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        mark = server.logMark();
        // The user id and version given here must be replaced by the game's own, while genreId
        // passes through untouched.
        rt::Value data = rt::Value::object({{"userId", "someone-else"}, {"version", "0.0.1"}, {"genreId", "3"}});
        auto f = BBServerRequest::brimbleCall(c.path, data);
        ASSERT_TRUE(settle(f));
        auto sent = server.log(mark, "game", c.logged);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("userId"), "u-1");
        EXPECT_EQ(sent[0].field("version"), "4.5.6");
        EXPECT_EQ(sent[0].field("genreId"), "3");
        // The server's log keeps tokens masked, so the expected value is masked the same way.
        EXPECT_EQ(sent[0].field("authToken"), testing::DevServer::masked("tok-1"));
    }
    // Covers the lines of both calls, whose logged data included the token.
    for (const auto& line : printed)
        EXPECT_EQ(line.find("tok-1"), std::string::npos) << line;
}

TEST_F(BBServerRequestTest, QuizThroughThePlatformRequestNeedsALiveSession)
{
    handshake();
    // A real player: a platform account, then its game record and session token.
    auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":"cachedquiz"})"));
    auto grando = calls.getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
    ASSERT_TRUE(settle(grando));
    rt::Value user = outcome(grando)->right().get("user");
    // And an opponent with a game record of their own.
    auto other = rt::JSON::parse(server.control("POST", "/users", R"({"username":"cachedrival"})"));
    auto rival = calls.getOrCreateGrando(rt::Value::object({{"authToken", other.get("authToken")}}));
    ASSERT_TRUE(settle(rival));
    std::string rivalId = outcome(rival)->right().get("user").get("id").toString();
    // The call takes its user id and token from the game's user, so the invented "u-1" has to give
    // way to the account just created.
    game.user->setUserId(user.get("id").toString());
    game.user->setServerToken(user.get("token").toString());

    // Consuming an id that was not stored sends the request and keeps nothing, so no entry for "q"
    // remains.
    auto quiz = BBServerRequest::brimbleCall(
        "quiz/get/", rt::Value::object({{"opponentId", rivalId}, {"genreId", "1"}}), "GET", std::string("q"), true);
    ASSERT_TRUE(settle(quiz));
    ASSERT_TRUE(outcome(quiz)->isRight()) << errorOf(quiz);
    EXPECT_EQ(outcome(quiz)->right().get("opponentId").toString(), rivalId);
    EXPECT_TRUE(outcome(quiz)->right().get("quiz").isObject());

    // Logged out, the token is refused.
    calls.logout(user.get("id").toString(), "iPhone");
    ASSERT_TRUE(loop->runUntil([&] { return !sentTo("/user/logout/").empty(); }));
    // The condition never holds, so this just lets the loop run on for a while, giving the server
    // time to end the session after the logout request shows in its log.
    loop->runUntil([] { return false; }, 200);
    // The game's user still carries the old token, and without a request id no stored answer can
    // stand in for the server's refusal.
    auto refused = BBServerRequest::brimbleCall("quiz/get/", rt::Value::newObject());
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "AUTHENTICATION_FAILED");
}

} // namespace
} // namespace brimble
