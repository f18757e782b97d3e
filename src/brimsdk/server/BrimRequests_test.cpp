/*
 * Drives the request classes over HTTPS against a local development server, from the form body
 * that is sent to the value or ServerError that comes back. A test scripts the replies for a path,
 * makes the call, runs the loop until it settles and then reads the server's own log to see what
 * arrived. Timeouts and response delays are stepped through with the manual loop. The server is
 * shared between tests, so the log mark and the clearing of scripts keep them apart. Two tests go
 * further and use the models of the app host, one of them through the Store.
 */
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "brimsdk/server/BrimSDKRequest.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/BrimServerRequestSender.h"
#include "brimsdk/server/ServerError.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/FakeDeviceServices.h"

#include "async/TriggerFuture.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace brim;
using brimble::testing::DevServer;

using brimble::testing::ScriptedReply;
using rt::Value;

// Requests against the platform service of the local servers, which also plays the app host.
class BrimRequests : public ::testing::Test {
protected:
    // The facade's functions read the fixture's fields when they are called, so a test that
    // replaces `configured` or `app` affects the requests it makes afterwards.
    void SetUp() override
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        BrimSdkConfig::setServerOverride(server.url("platform"));
        BrimSdkContext::setANEManager(&anes);
        BrimServerContext::setFacade({
            .configured = [this] { return configured; },
            .app = [this] { return app; },
            .authToken = [] { return std::string("user-token-1"); },
            .clientVersion = [] { return std::string("2.4.0"); },
            .genericErrorHandler = {},
            .onConnectionStatusChange = {},
        });
        // Requests wait for this future. Completing it here lets them go out at once, unless a
        // test puts in a pending one.
        configured->complete(Value::null());
        // Marks the end of the shared server's log, so that sent() counts only what this test
        // sends.
        mark = server.logMark();
    }
    void TearDown() override
    {
        // Replies that a test scripted but did not use would otherwise answer a later test on the
        // same path.
        server.clearScripts();
        rt::testing::resetAll();
        rt::URLRequestDefaults::setCAFile({});
    }

    std::string host() const { return server.url("platform").substr(std::string("https://").size()); }

    // False means that the limit ran out first, which is why callers assert on the result before
    // looking at the outcome.
    bool settle(const std::shared_ptr<BrimURLRequest>& r)
    {
        return loop->runUntil([&] { return r->isComplete(); }, 10000);
    }
    // For requests that have settled: the handler then runs during onError() and fills the local.
    // Null means the request succeeded. On a pending request the handler would keep a reference to
    // a local that is gone.
    static std::shared_ptr<ServerError> errorOf(const std::shared_ptr<BrimURLRequest>& r)
    {
        std::shared_ptr<ServerError> e;
        r->onError([&](const brimble::Failure& f) { e = ServerError::of(f); });
        return e;
    }
    // The same approach for the success value, with the same need for a settled request; a failed
    // one gives a default Value.
    static Value valueOf(const std::shared_ptr<BrimURLRequest>& r)
    {
        Value v;
        r->onSuccess([&](const Value& x) { v = x; });
        return v;
    }
    std::vector<brimble::testing::LoggedRequest> sent(const std::string& path) const
    {
        return server.log(mark, "platform", path);
    }

    // Must stay ahead of `app`, whose initialiser calls host() and so reads this reference.
    // Likewise `network` has to come before `anes`, which takes it in its constructor.
    DevServer& server = DevServer::shared();
    rt::testing::ManualLoop loop;
    std::shared_ptr<brim::testing::FakeNetworkInfo> network = std::make_shared<brim::testing::FakeNetworkInfo>();
    BrimANEManager anes {nullptr, network};
    std::shared_ptr<brimble::TriggerFuture<Value>> configured = brimble::TriggerFuture<Value>::create();
    // Its token differs from the facade's user token, so a request shows which of the two it used.
    Value app = Value::object({{"host", Value(host())}, {"authToken", "app-token"}});
    BrimLogCapture logs;
    int64_t mark {0};
};

TEST_F(BrimRequests, FormBodyFollowsTheEncodingTableAndCarriesTheCommonMembers)
{
    server.script(ScriptedReply("platform", "/api/probe").withBody(R"({"ok":true})"));
    // Null and undefined members must not be sent, so eight of these ten reach the server; false,
    // 0 and the empty text do count as values. With the three common members the form has eleven
    // fields.
    Value data = Value::object({{"name", "Ann"}, {"age", 30}, {"ratio", 1.5}, {"flag", false}, {"zero", 0},
        {"empty", ""}, {"ids", Value::array({"a", "b"})}, {"opts", Value::object({{"x", 1}})}, {"none", Value::null()},
        {"missing", Value::undefined()}});
    auto r = BrimSDKRequest::call("/probe", data);
    EXPECT_EQ(r->url(), server.url("platform") + "/api/probe");
    ASSERT_TRUE(settle(r));
    EXPECT_TRUE(valueOf(r).get("ok").toBoolean());

    auto entries = sent("/api/probe");
    ASSERT_EQ(entries.size(), 1u);
    brimble::testing::Fields expected = {{"name", "Ann"}, {"age", "30"}, {"ratio", "1.5"}, {"flag", "false"},
        {"zero", "0"}, {"empty", ""}, {"ids", R"(["a","b"])"}, {"opts", R"({"x":1})"},
        {"authToken", DevServer::masked("user-token-1")}, {"clientVersion", "2.4.0"}, {"apiVersion", "1.3.0"}};
    // Both lists are sorted because the order of the form fields is not part of what is checked.
    auto form = entries[0].form;
    std::sort(form.begin(), form.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(form, expected);
    // The caller's own object received the common members.
    EXPECT_EQ(data.get("apiVersion").toString(), "1.3.0");
    // A settled call must leave the list of current calls, or a later identical call could be
    // given the old result.
    EXPECT_TRUE(BrimServerRequest::currentCalls().empty());
}

TEST_F(BrimRequests, AppRecordsChooseHostAndToken)
{
    server.script(ScriptedReply("platform", "/api/user/get").withBody("{}").usedTimes(2));
    // Same host as the app's own record, so the two requests differ only in their token.
    Value other = Value::object({{"host", Value(host())}, {"authToken", "other-app-token"}});
    auto own = BrimServerRequest::call("/user/get", Value::object({{"k", 1}}));
    auto foreign = BrimServerRequest::call("/user/get", Value::object({{"k", 1}}), other);
    EXPECT_NE(own, foreign); // same path and parameters, another record: another token
    EXPECT_EQ(own->url(), "https://" + host() + "/api/user/get");
    ASSERT_TRUE(settle(own));
    ASSERT_TRUE(settle(foreign));
    auto entries = sent("/api/user/get");
    ASSERT_EQ(entries.size(), 2u);
    // A set, because the two requests may arrive in either order. The app's own request carries
    // the user token and not the "app-token" of its record, while the foreign one carries the
    // token of the record passed in.
    std::set<std::string> tokens = {*entries[0].field("authToken"), *entries[1].field("authToken")};
    EXPECT_EQ(
        tokens, (std::set<std::string> {DevServer::masked("user-token-1"), DevServer::masked("other-app-token")}));
}

TEST_F(BrimRequests, WithoutAHostNothingIsSent)
{
    // Takes effect at the next call, since the facade reads the field each time.
    app = Value::null();
    auto r = BrimServerRequest::call("/user/get");
    // Fails before call() returns: the loop is not run, and the request never joins the current
    // calls.
    ASSERT_TRUE(r->isComplete());
    EXPECT_EQ(errorOf(r)->type().toString(), "Tried to make a server request before app.host was set");
    EXPECT_TRUE(BrimServerRequest::currentCalls().empty());
    bool logged = false;
    for (const auto& line : logs.lines())
        logged = logged || line.find("app or app.host cannot be null!") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(BrimRequests, UnexpectedServerErrorIsSentOnceMoreThenFails)
{
    // One reply for the first attempt and one for the resend. The failure that finally comes out
    // is "ioError", not the name in the reply body.
    server.script(ScriptedReply("platform", "/api/flaky")
                      .withStatus(500)
                      .withBody(R"({"error":"UnexpectedError"})")
                      .usedTimes(2));
    auto r = BrimSDKRequest::call("/flaky");
    ASSERT_TRUE(settle(r));
    EXPECT_EQ(errorOf(r)->type().toString(), "ioError");
    EXPECT_EQ(r->numAttempts(), 2u);
    EXPECT_EQ(sent("/api/flaky").size(), 2u);
    // A server error while the device reports a network does not count as a lost connection.
    EXPECT_TRUE(BrimServerContext::isConnected());
}

TEST_F(BrimRequests, IOErrorWithoutNetworkFailsNotConnectedWithoutResending)
{
    // Changes only what the device reports. The server can still be reached and answers 503, so
    // one log entry proves that no second attempt was made.
    network->connected = false;
    server.script(ScriptedReply("platform", "/api/gone").withStatus(503).withBody(""));
    auto r = BrimSDKRequest::call("/gone");
    ASSERT_TRUE(settle(r));
    EXPECT_EQ(errorOf(r)->type().toString(), "NOT_CONNECTED_ERROR");
    EXPECT_FALSE(BrimServerContext::isConnected());
    EXPECT_EQ(sent("/api/gone").size(), 1u);
    // The next successful reply sets the flag again.
    network->connected = true;
    server.script(ScriptedReply("platform", "/api/back").withBody("{}"));
    auto ok = BrimSDKRequest::call("/back");
    ASSERT_TRUE(settle(ok));
    EXPECT_TRUE(BrimServerContext::isConnected());
}

TEST_F(BrimRequests, ErrorMemberDecidesFailure)
{
    // The `error` member becomes the type and is taken out of the data; the other members stay
    // readable there.
    server.script(ScriptedReply("platform", "/api/login").withBody(R"({"error":"AUTHENTICATION_FAILED","count":3})"));
    auto r = BrimSDKRequest::call("/login");
    ASSERT_TRUE(settle(r));
    auto e = errorOf(r);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type().toString(), "AUTHENTICATION_FAILED");
    EXPECT_EQ(e->data().get("count").toNumber(), 3);
    EXPECT_FALSE(e->data().hasOwn("error"));

    // Only a truthy `error` means failure. False, null, 0 and the empty text leave the reply a
    // success, with the member still in it.
    for (const char* body :
        {R"({"error":false,"n":1})", R"({"error":null,"n":1})", R"({"error":0,"n":1})", R"({"error":"","n":1})"}) {
        server.script(ScriptedReply("platform", "/api/ok").withBody(body));
        auto ok = BrimSDKRequest::call("/ok");
        ASSERT_TRUE(settle(ok)) << body;
        Value v = valueOf(ok);
        EXPECT_TRUE(v.hasOwn("error")) << body;
        EXPECT_EQ(v.get("n").toNumber(), 1) << body;
    }

    // The reply arrives but is not JSON, so the failure carries the parser's message and has no
    // type, there being no `error` member to take it from.
    server.script(ScriptedReply("platform", "/api/html").withBody("<html>oops</html>"));
    auto bad = BrimSDKRequest::call("/html");
    ASSERT_TRUE(settle(bad));
    auto parseError = errorOf(bad);
    ASSERT_TRUE(parseError);
    EXPECT_TRUE(parseError->type().isNull());
    EXPECT_TRUE(parseError->data().get("message").isString());
}

TEST_F(BrimRequests, IdenticalPendingCallsReachTheServerOnce)
{
    // The delay keeps the first call pending while the second is made. The second scripted use is
    // for the call after both have settled.
    server.script(ScriptedReply("platform", "/api/user/get").withBody(R"({"id":"u1"})").withDelay(200).usedTimes(2));
    auto a = BrimSDKRequest::call("/user/get", Value::object({{"id", "u1"}}));
    // Gets the same request object although its method differs: the method plays no part in
    // deciding whether two calls are identical.
    auto b = BrimSDKRequest::call("/user/get", Value::object({{"id", "u1"}}), "GET");
    EXPECT_EQ(a, b);
    ASSERT_TRUE(settle(a));
    EXPECT_EQ(sent("/api/user/get").size(), 1u);
    // Sharing ends when the request settles, so the same call now goes to the server again.
    auto c = BrimSDKRequest::call("/user/get", Value::object({{"id", "u1"}}));
    EXPECT_NE(c, a);
    ASSERT_TRUE(settle(c));
    EXPECT_EQ(sent("/api/user/get").size(), 2u);
}

TEST_F(BrimRequests, RequestsWaitForConfigurationWhetherItSucceedsOrFails)
{
    // Replaces the future that SetUp() completed, and has to do so before the call, which would
    // otherwise start at once.
    configured = brimble::TriggerFuture<Value>::create();
    server.script(ScriptedReply("platform", "/api/early").withBody("{}"));
    auto r = BrimSDKRequest::call("/early");
    // Gives the request every chance to start, so the missing transfer shows that it is really
    // waiting for the configuration.
    loop->runUntilIdle();
    EXPECT_FALSE(r->hasTransfer());
    // A failed configuration releases the waiting request just as a successful one would, and the
    // request itself succeeds.
    configured->fail();
    ASSERT_TRUE(settle(r));
    EXPECT_FALSE(errorOf(r));
    EXPECT_EQ(sent("/api/early").size(), 1u);
}

TEST_F(BrimRequests, PurgeFailsPendingCallsAndClosesTheirTransfers)
{
    // The long delay keeps this transfer open until the purge.
    server.script(ScriptedReply("platform", "/api/slow").withBody("{}").withDelay(3000));
    auto r = BrimSDKRequest::call("/slow");
    ASSERT_TRUE(r->hasTransfer());
    // The first call is already under way and is not held back by the new pending future, but the
    // next one is. The purge therefore meets one call with an open transfer and one that has not
    // started.
    configured = brimble::TriggerFuture<Value>::create();
    auto waiting = BrimServerRequest::call("/waiting");
    BrimSDKRequest::purgeCalls();
    for (const auto& req : {r, waiting}) {
        ASSERT_TRUE(req->isComplete());
        EXPECT_EQ(errorOf(req)->type().toString(), "REQUEST_PURGED");
        EXPECT_FALSE(req->hasTransfer());
    }
    EXPECT_TRUE(BrimServerRequest::currentCalls().empty());
    EXPECT_TRUE(BrimServerRequest::ignoreCalls().empty());
    // A purged call is never shared: the same call afterwards makes a new request.
    configured->complete(Value::null());
    // The script above still has its long delay, so the repeated call gets a quick reply of its
    // own.
    server.script(ScriptedReply("platform", "/api/slow").withBody("{}"));
    auto again = BrimSDKRequest::call("/slow");
    EXPECT_NE(again, r);
    ASSERT_TRUE(settle(again));
    EXPECT_FALSE(errorOf(again));
    // Completing the configuration after the purge did not send the call that had been waiting for
    // it.
    EXPECT_TRUE(sent("/api/waiting").empty());
}

// A test that ends with a call still out (a tracking batch, which no purge stops) leaves nothing
// behind: the reset fails it and closes its transfer, and what waited on it lets it go.
TEST_F(BrimRequests, ResetEndsTheCallsStillOutEvenThoseNoPurgeStops)
{
    server.script(ScriptedReply("platform", "/api/slow").withBody("{}").withDelay(3000));
    // Made through the entry point whose calls a purge passes over, so only the reset can end it.
    auto exempt = BrimSDKRequest::callExemptFromPurge("/slow", Value::null(), "POST", 0);
    auto waiter = brimble::TriggerFuture<Value>::create();
    // Ties a second future to the request, to check that the two do not keep each other alive.
    waiter->bind(exempt);
    ASSERT_TRUE(exempt->hasTransfer());
    std::weak_ptr<BrimURLRequest> left = exempt;
    std::weak_ptr<brimble::TriggerFuture<Value>> leftWaiter = waiter;
    // The test's own references go first, so that the weak pointers can expire only if nothing
    // else holds the objects after the reset.
    exempt.reset();
    waiter.reset();
    BrimServerRequest::resetForTesting();
    EXPECT_TRUE(left.expired());
    EXPECT_TRUE(leftWaiter.expired());
    EXPECT_TRUE(BrimServerRequest::currentCalls().empty());
}

TEST_F(BrimRequests, TimeOutFailsAndClosesTheTransferAndSharedCallsKeepTheShortest)
{
    server.script(ScriptedReply("platform", "/api/slow").withBody("{}").withDelay(3000).usedTimes(2));
    auto r = BrimSDKRequest::call("/slow", Value::null(), "POST", 500);
    // Time is moved by hand, so the limit can be checked exactly: still pending at 499, failed at
    // 500.
    loop.advance(499);
    EXPECT_FALSE(r->isComplete());
    loop.advance(1);
    ASSERT_TRUE(r->isComplete());
    EXPECT_EQ(errorOf(r)->type().toString(), "REQUEST_TIMEOUT");
    // The failure is made from a bare text, which serves as both its type and its data.
    EXPECT_EQ(errorOf(r)->data().toString(), "REQUEST_TIMEOUT");
    EXPECT_FALSE(r->hasTransfer());
    EXPECT_TRUE(BrimServerRequest::currentCalls().empty());

    // A timeout of 0 sets no limit and does not count as the shortest. The second call joins the
    // same request and brings its 200 along, so the request fails for both callers at 200.
    auto first = BrimSDKRequest::call("/slow", Value::null(), "POST", 0);
    auto second = BrimSDKRequest::call("/slow", Value::null(), "POST", 200);
    ASSERT_EQ(first, second);
    loop.advance(200);
    ASSERT_TRUE(first->isComplete());
    EXPECT_EQ(errorOf(first)->type().toString(), "REQUEST_TIMEOUT");
    EXPECT_FALSE(first->hasTransfer());
}

TEST_F(BrimRequests, ResponseDelayHoldsTheResultButNotTheTransfer)
{
    server.script(ScriptedReply("platform", "/api/quick").withBody(R"({"n":1})"));
    auto r = BrimSDKRequest::call("/quick");
    // Set after the call was made, which works as long as the request has not completed.
    r->setResponseDelay(500);
    // Waits for the transfer alone. The reply is in by then, but the result is held until the
    // clock has moved on by the delay.
    ASSERT_TRUE(loop->runUntil([&] { return !r->hasTransfer(); }, 10000));
    EXPECT_FALSE(r->isComplete());
    loop.advance(500);
    ASSERT_TRUE(r->isComplete());
    EXPECT_EQ(valueOf(r).get("n").toNumber(), 1);
    // Cleared so that the single line expected below can only come from the late
    // setResponseDelay(), which logs and changes nothing.
    logs.clear();
    r->setResponseDelay(100);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("request completed, cannot set responseDelay"), std::string::npos);
}

TEST_F(BrimRequests, ModelsAreStoredAndReadOnTheAppHost)
{
    // A write nests kind, id and then `data`. The reply has the same shape without the `data`
    // level, so the score sits directly under the id.
    Value update = Value::object({{"update",
        Value::object({{"quiz", Value::object({{"m1", Value::object({{"data", Value::object({{"score", 5}})}})}})}})}});
    auto set = BrimServerRequest::call("/models/set", update);
    ASSERT_TRUE(settle(set));
    ASSERT_FALSE(errorOf(set));
    EXPECT_EQ(valueOf(set).get("update").get("quiz").get("m1").get("score").toNumber(), 5);

    // A read lists the ids wanted for each kind. "m2" was never written and still comes back as an
    // object, so callers cannot take its presence as proof of a stored model.
    auto get = BrimServerRequest::call(
        "/models/get", Value::object({{"batch", Value::object({{"quiz", Value::array({"m1", "m2"})}})}}));
    ASSERT_TRUE(settle(get));
    Value quiz = valueOf(get).get("update").get("quiz");
    EXPECT_EQ(quiz.get("m1").get("score").toNumber(), 5);
    EXPECT_TRUE(quiz.get("m2").isObject());

    // Objects travel as JSON text in a form field while texts go bare, so the server receives
    // something here that it cannot parse as a batch.
    auto bad = BrimServerRequest::call("/models/get", Value::object({{"batch", "not json"}}));
    ASSERT_TRUE(settle(bad));
    EXPECT_EQ(errorOf(bad)->type().toString(), "INVALID_INPUT");
}

// The store's custom models, end to end: written on the app host, then fetched into the store.
TEST_F(BrimRequests, StoreCustomModelsAreSetAndFetchedFromTheAppHost)
{
    // Starts from a fresh store and signal queue. The new store needs its database and request
    // sender before the first model call.
    Store::resetForTesting();
    BrimSignalQueue::resetForTesting();
    Store& store = Store::instance();
    store.setDatabase(std::make_shared<brim::testing::FakeDatabase>());
    store.setRequestSender(std::make_shared<BrimServerRequestSender>());

    auto ann = std::make_shared<brim::testing::TestUser>("ann-1");
    // The model is put in the store before its custom data is written; the write then updates this
    // same object, as the name check below shows.
    store.updateModel(ann, true, false);
    auto set = store.setCustomModel(ann, Value::object({{"name", "Ann"}, {"score", 7}}), "user");
    ASSERT_TRUE(loop->runUntil([&] { return set->isComplete(); }, 10000));
    bool stored = false;
    set->onSuccess([&] { stored = true; });
    ASSERT_TRUE(stored);
    EXPECT_EQ(ann->_name, "Ann");

    // Starts over with an empty store, so the values fetched below can only come from the app
    // host. `store` was taken before this reset, so the instance is asked for again from here on.
    Store::resetForTesting();
    BrimSignalQueue::resetForTesting();
    Store::instance().setDatabase(std::make_shared<brim::testing::FakeDatabase>());
    Store::instance().setRequestSender(std::make_shared<BrimServerRequestSender>());
    auto got = Store::instance().getCustomModels(
        brim::testing::TestUser::staticClassInfo(), Value::array({"ann-1"}), "user");
    ASSERT_TRUE(loop->runUntil([&] { return got->isComplete(); }, 10000));
    Store::ModelList models;
    got->onSuccess([&](const Store::ModelList& l) { models = l; });
    ASSERT_EQ(models.size(), 1u);
    // The store returns models by their base type; a null result from the cast would mean that it
    // built the wrong class.
    auto fetched = std::dynamic_pointer_cast<brim::testing::TestUser>(models[0]);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->_name, "Ann");
    EXPECT_EQ(fetched->_score, 7);
    EXPECT_EQ(sent("/api/models/get").size(), 1u);
    rt::testing::resetAll();
}

TEST_F(BrimRequests, NoLogLineShowsTokensPasswordsOrHashes)
{
    // The reply holds one secret at the top level and one inside `user`, so masking has to reach
    // nested members too.
    server.script(ScriptedReply("platform", "/api/login/email")
                      .withBody(R"({"authToken":"reply-token-77","user":{"id":"u1","passwordHash":"9f86d081hash"}})"));
    auto r = BrimSDKRequest::call("/login/email",
        Value::object({{"email", "ann@example.org"}, {"password", "hunter2"}, {"passwordHash", "c0ffee55"}}));
    ASSERT_TRUE(settle(r));
    ASSERT_FALSE(errorOf(r));
    // An error reply is logged as well, and this one repeats the password that was sent.
    server.script(
        ScriptedReply("platform", "/api/login/fail").withBody(R"({"error":"INVALID_PASSWORD","password":"hunter2"})"));
    auto failed = BrimSDKRequest::call("/login/fail", Value::object({{"password", "hunter2"}}));
    ASSERT_TRUE(settle(failed));

    ASSERT_FALSE(logs.lines().empty());
    // Without these two flags the test would also pass if requests and replies were not logged at
    // all.
    bool sawSend = false, sawResponse = false;
    for (const auto& line : logs.lines()) {
        // Covers the user token that the request adds by itself, the caller's password and hash,
        // and the token and hash from the reply.
        for (const char* secret : {"user-token-1", "hunter2", "c0ffee55", "reply-token-77", "9f86d081hash"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        sawSend = sawSend || line.find("SEND") != std::string::npos;
        sawResponse = sawResponse || line.find("RESPONSE") != std::string::npos;
    }
    EXPECT_TRUE(sawSend);
    EXPECT_TRUE(sawResponse);
}

TEST(ServerError, FromTextAndFromObjects)
{
    // A bare text is its own type and data.
    ServerError timeout(Value("REQUEST_TIMEOUT"));
    EXPECT_EQ(timeout.type().toString(), "REQUEST_TIMEOUT");
    EXPECT_EQ(timeout.data().toString(), "REQUEST_TIMEOUT");
    EXPECT_EQ(timeout.toString(), "REQUEST_TIMEOUT");

    // An object without an `error` member has no type, and its data is the very object passed in,
    // not a copy.
    Value plain = Value::object({{"a", 1}});
    ServerError noCode(plain);
    EXPECT_TRUE(noCode.type().isNull());
    EXPECT_TRUE(noCode.data().strictEquals(plain));

    // Wrapping a failure that already holds a ServerError keeps it.
    auto inner = ServerError::create(Value("X"));
    EXPECT_EQ(ServerError::of(ServerError::failure(Value(inner))), inner);
}

} // namespace
