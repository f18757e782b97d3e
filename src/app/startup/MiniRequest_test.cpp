/*
 * Checks the request holder on its own against the local game server: how parameters are encoded,
 * which replies count as an answer, and who receives an answer and how often. Most tests script a
 * reply for /probe, send a request and run the manual loop until the holder is complete. Callbacks
 * registered through the fixture collect what they receive in one list, so its size shows how many
 * hand-overs took place.
 */
#include "app/startup/MiniRequest.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using brimble::MiniRequest;
using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;
using rt::Value;

class MiniRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        mark = server.logMark();
    }
    void TearDown() override
    {
        server.clearScripts();
        rt::URLRequestDefaults::setCAFile({});
    }

    // Returns a finished request whose answer nobody has taken, since no callback is registered
    // while it runs. EXPECT is used because gtest's ASSERT macros only work in functions returning
    // void.
    std::shared_ptr<MiniRequest> sent(const std::string& path, Value data = Value::object({{"k", "v"}}))
    {
        auto request = MiniRequest::create(server.url("game") + path, std::move(data));
        request->call();
        EXPECT_TRUE(loop->runUntil([&] { return request->complete(); }));
        return request;
    }
    // Registers a callback that records what it is handed.
    void record(MiniRequest& request)
    {
        request.push([this](const Value& v) { handed.push_back(v); });
    }

    DevServer& server = DevServer::shared();
    rt::testing::ManualLoop loop;
    int64_t mark {0};
    std::vector<Value> handed;
};

TEST_F(MiniRequestTest, PostsTheParametersInTheFormEncodingNullsLeftOut)
{
    server.script(ScriptedReply("game", "/probe").withBody(R"({"ok":true})"));
    // Null and undefined members vanish at the top level, but a null inside a nested object stays
    // in its JSON text, as "idfa":null shows. The large number must arrive in plain digits,
    // without exponent or fraction.
    sent("/probe",
        Value::object({{"text", "two words"}, {"n", 1401624000000.0}, {"flag", false}, {"none", Value::null()},
            {"missing", Value::undefined()}, {"list", Value::array({"a", "b"})},
            {"ids", Value::object({{"id", "simulator"}, {"idfa", Value::null()}})}}));
    auto entries = server.log(mark, "game", "/probe");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].method, "POST");
    brimble::testing::Fields expected = {{"text", "two words"}, {"n", "1401624000000"}, {"flag", "false"},
        {"list", R"(["a","b"])"}, {"ids", R"({"id":"simulator","idfa":null})"}};
    auto form = entries[0].form;
    // Both lists are sorted because field order does not matter. Unlike a map, a sorted list still
    // shows a field that was sent twice.
    std::sort(form.begin(), form.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(form, expected);
}

// Separates replies that leave a result from those that end in null. An error object in a normal
// reply is an answer, whereas valid JSON under status 500 is not.
TEST_F(MiniRequestTest, WhatCountsAsAnAnswer)
{
    struct Case {
        const char* name;
        ScriptedReply reply;
        bool answer;
    };
    std::vector<Case> cases = {
        {"json object", ScriptedReply("game", "/probe").withBody(R"({"a":1})"), true},
        {"server error object", ScriptedReply("game", "/probe").withBody(R"({"error":"UNKNOWN_USER"})"), true},
        {"not json", ScriptedReply("game", "/probe").withBody("<html>busy</html>"), false},
        {"empty body", ScriptedReply("game", "/probe").withStatus(200).withBody(""), false},
        {"http error with json", ScriptedReply("game", "/probe").withStatus(500).withBody(R"({"a":1})"), false},
        {"dropped", ScriptedReply("game", "/probe").dropped(), false},
        {"split in pieces", ScriptedReply("game", "/probe").withBody(R"({"name":"Zoë"})").inChunks({10, 1}, 5), true},
    };
    for (Case& c : cases) {
        server.script(c.reply);
        auto request = sent("/probe");
        EXPECT_EQ(!request->result().isNull(), c.answer) << c.name;
        if (c.answer) {
            EXPECT_TRUE(request->result().isObject()) << c.name;
        }
    }
}

TEST_F(MiniRequestTest, AnAnswerGoesToTheCallbacksWaitingForItThenIsForgotten)
{
    server.script(ScriptedReply("game", "/probe").withBody(R"({"serverUrl":"https://x/"})"));
    auto request = MiniRequest::create(server.url("game") + "/probe", Value::object({{"k", "v"}}));
    request->call();
    record(*request);
    record(*request);
    ASSERT_TRUE(loop->runUntil([&] { return request->complete(); }));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].get("serverUrl").toString(), "https://x/");
    // Both callbacks receive the same object, not copies of it, so a change made by one would be
    // visible to the other.
    EXPECT_EQ(handed[0].identity(), handed[1].identity());
    EXPECT_TRUE(request->complete());
    // The holder stays complete after the hand-over, but its result is null again. A callback
    // registered now is therefore stored and never called, and the list stays at two.
    EXPECT_TRUE(request->result().isNull());
    record(*request);
    EXPECT_EQ(handed.size(), 2u);
}

TEST_F(MiniRequestTest, AnAnswerThatArrivedFirstGoesToTheFirstCallbackOnly)
{
    server.script(ScriptedReply("game", "/probe").withBody(R"({"a":1})"));
    auto request = sent("/probe");
    EXPECT_TRUE(request->result().isObject());
    record(*request);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].get("a").toNumber(), 1);
    EXPECT_TRUE(request->result().isNull());
    record(*request);
    EXPECT_EQ(handed.size(), 1u);
}

// Shows how registration time matters for 0, false and an empty text: a callback already waiting
// gets the value, but push() tests the stored result for truthiness and passes it over.
TEST_F(MiniRequestTest, AFalsyAnswerReachesOnlyTheCallbacksThatWaitedForIt)
{
    struct Case {
        const char* body;
        Value value;
    } cases[] = {{"0", Value(0)}, {"false", Value(false)}, {R"("")", Value("")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Waiting when it arrives: handed the answer as it is.
        handed.clear();
        server.script(ScriptedReply("game", "/probe").withBody(c.body));
        auto waiting = MiniRequest::create(server.url("game") + "/probe", Value::object({{"k", "v"}}));
        waiting->call();
        record(*waiting);
        ASSERT_TRUE(loop->runUntil([&] { return waiting->complete(); }));
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_TRUE(handed[0].strictEquals(c.value));

        // Registered after it arrived: a falsy answer is not handed out.
        handed.clear();
        server.script(ScriptedReply("game", "/probe").withBody(c.body));
        auto late = sent("/probe");
        // The result is there and can be read through result(), so it is only the late hand-over
        // that does not happen.
        EXPECT_TRUE(late->result().strictEquals(c.value));
        record(*late);
        EXPECT_TRUE(handed.empty());
    }
}

TEST_F(MiniRequestTest, ACallbackThatRegistersAgainWhileBeingHandedTheAnswerGetsNothingMore)
{
    server.script(ScriptedReply("game", "/probe").withBody(R"({"a":1})"));
    auto request = sent("/probe");
    int calls = 0;
    request->push([&](const Value&) {
        ++calls;
        // Registers from inside the hand-over. The result was cleared before the callbacks ran, so
        // this inner callback finds nothing and the count stays at 1. Were it cleared afterwards,
        // the answer would be handed out again.
        request->push([&](const Value&) { ++calls; });
    });
    EXPECT_EQ(calls, 1);
}

// Data keeps arriving here, so a limit on silence alone would not end the transfer. The timer is
// armed once in call() and progress does not extend it.
TEST_F(MiniRequestTest, AServerThatTricklesItsAnswerCompletesWithNothingOnceTheBoundRunsOut)
{
    server.script(brimble::testing::trickling("game", "/probe", R"({"padding":")" + std::string(200, 'x') + R"("})"));
    auto request = MiniRequest::create(server.url("game") + "/probe", Value::object({{"k", "v"}}));
    request->call();
    record(*request);
    // The whole answer would take some five minutes of loop time.
    double waited = brimble::testing::waitWhileTrickling(loop, [&] { return request->complete(); });
    ASSERT_TRUE(request->complete());
    // The bound is 30000 ms of loop time, and the extra 5000 ms leaves room for the steps in which
    // the loop is advanced.
    EXPECT_LE(waited, MiniRequest::CALL_TIMEOUT_MS + 5000);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0].isNull());
}

TEST_F(MiniRequestTest, AFailedHolderIsCompleteWithNothingAndSendsNothing)
{
    auto request = MiniRequest::failed();
    EXPECT_TRUE(request->complete());
    EXPECT_TRUE(request->result().isNull());
    // Without a URL call() returns before opening a stream, and the callback registered next is
    // not called because the stored result is null.
    request->call();
    record(*request);
    loop->runUntilIdle();
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(server.log(mark).empty());
}

} // namespace
