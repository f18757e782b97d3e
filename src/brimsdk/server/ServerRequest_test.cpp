#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/server/BrimServerContext.h"
#include "brimsdk/server/ServerError.h"
#include "brimsdk/server/ServerRequest.h"
#include "testing/brimsdk/BrimLogCapture.h"

#include "async/Listener.h"
#include "async/TriggerFuture.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace brim;
using brimble::testing::DevServer;
using brimble::testing::ScriptedReply;
using rt::Value;

class ServerRequests : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        BrimSdkConfig::setServerOverride(server.url("platform"));
        BrimServerContext::setFacade({
            .configured = [this] { return configured; },
            .app = [this] { return app; },
            .authToken = [] { return std::string("user-token-2"); },
            .clientVersion = [] { return std::string("2.4.0"); },
            .genericErrorHandler = {},
            .onConnectionStatusChange = {},
        });
        configured->complete(Value::null());
        mark = server.logMark();
    }
    void TearDown() override
    {
        server.clearScripts();
        rt::testing::resetAll();
        rt::URLRequestDefaults::setCAFile({});
    }
    bool settle(const brimble::FuturePtr<Value>& f)
    {
        return loop->runUntil([&] { return f->isComplete(); }, 10000);
    }
    static std::shared_ptr<ServerError> errorOf(const brimble::FuturePtr<Value>& f)
    {
        std::shared_ptr<ServerError> e;
        bool failed = false;
        f->onError([&](const brimble::Failure& x) {
            failed = true;
            e = ServerError::of(x);
        });
        EXPECT_TRUE(!failed || e) << "every failure is a ServerError";
        return e;
    }
    std::vector<brimble::testing::LoggedRequest> sent(const std::string& path) const
    {
        return server.log(mark, "platform", path);
    }

    DevServer& server = DevServer::shared();
    rt::testing::ManualLoop loop;
    std::shared_ptr<brimble::TriggerFuture<Value>> configured = brimble::TriggerFuture<Value>::create();
    Value app = Value::null();
    BrimLogCapture logs;
    int64_t mark {0};
};

TEST_F(ServerRequests, AbsoluteURLsGoAsGivenAndSdkCallsCarryTheCommonMembers)
{
    server.script(ScriptedReply("platform", "/catalogue").withBody(R"({"songs":[]})"));
    auto absolute = ServerRequest::call(server.url("platform") + "/catalogue", Value::object({{"page", 2}}));
    ASSERT_TRUE(settle(absolute));
    ASSERT_FALSE(errorOf(absolute));
    auto plain = sent("/catalogue");
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].form, (brimble::testing::Fields {{"page", "2"}}));

    server.script(ScriptedReply("platform", "/api/user/account/update").withBody(R"({"ok":1})"));
    auto update = ServerRequest::sdkCall("/user/account/update", Value::object({{"name", "Ann"}}));
    ASSERT_TRUE(settle(update));
    auto entries = sent("/api/user/account/update");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].field("authToken"), DevServer::masked("user-token-2"));
    EXPECT_EQ(entries[0].field("apiVersion"), "1.3.0");
    EXPECT_EQ(entries[0].field("clientVersion"), "2.4.0");

    auto noApp = ServerRequest::call("/user/get");
    ASSERT_TRUE(noApp->isComplete());
    auto e = errorOf(noApp);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->type().isNull());
}

TEST_F(ServerRequests, SharedCallsKeepTheirOwnTimeOut)
{
    server.script(ScriptedReply("platform", "/api/slow").withBody("{}").withDelay(400));
    auto first = ServerRequest::sdkCall("/slow");
    auto second = ServerRequest::sdkCall("/slow", Value::null(), "POST", 100);
    ASSERT_EQ(ServerRequest::currentCalls().size(), 1u);
    loop.advance(100);
    ASSERT_TRUE(second->isComplete());
    EXPECT_EQ(errorOf(second)->type().toString(), "REQUEST_TIMEOUT");
    EXPECT_FALSE(first->isComplete());
    ASSERT_TRUE(settle(first));
    EXPECT_FALSE(errorOf(first));
    EXPECT_EQ(sent("/api/slow").size(), 1u);
}

TEST_F(ServerRequests, WrongAnswersFormatIsSentOnceMore)
{
    server.script(
        ScriptedReply("platform", "/api/answers").withBody(R"({"error ": "WrongAnswersFormat"})").usedTimes(2));
    auto r = ServerRequest::sdkCall("/answers");
    ASSERT_TRUE(settle(r));
    EXPECT_EQ(sent("/api/answers").size(), 2u);
    // The second such reply is handled as any reply: its "error " member is not "error".
    EXPECT_FALSE(errorOf(r));
}

TEST_F(ServerRequests, PurgeFailsWithPurgedAndReplyErrorsCarryTheirCode)
{
    server.script(ScriptedReply("platform", "/api/slow").withBody("{}").withDelay(3000));
    auto slow = ServerRequest::sdkCall("/slow");
    ASSERT_EQ(ServerRequest::currentCalls().size(), 1u);
    auto request = ServerRequest::currentCalls().front();
    ServerRequest::purgeCalls();
    ASSERT_TRUE(slow->isComplete());
    EXPECT_EQ(errorOf(slow)->type().toString(), "purged");
    EXPECT_FALSE(request->hasTransfer());
    EXPECT_TRUE(request->data().isNull());
    EXPECT_TRUE(ServerRequest::currentCalls().empty());

    server.script(ScriptedReply("platform", "/api/login").withBody(R"({"error":"UNKNOWN_USER","n":1})"));
    auto login = ServerRequest::sdkCall("/login", Value::object({{"password", "hunter2"}}));
    ASSERT_TRUE(settle(login));
    EXPECT_EQ(errorOf(login)->type().toString(), "UNKNOWN_USER");
    EXPECT_EQ(errorOf(login)->data().get("n").toNumber(), 1);
    for (const auto& line : logs.lines()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("user-token-2"), std::string::npos) << line;
    }
}

TEST_F(ServerRequests, NetProgressIsAnnouncedPerChunkWhileMonitored)
{
    server.script(
        ScriptedReply("platform", "/api/big").withBody(R"({"text":"0123456789abcdef"})").inChunks({5, 5}, 30));
    ServerRequest::setMonitorNetProgress(true);
    int chunks = 0;
    auto listener = brimble::Listener<>::create([&] { ++chunks; });
    ServerRequest::onNetProgress().add(listener);
    auto r = ServerRequest::sdkCall("/big");
    ASSERT_TRUE(settle(r));
    EXPECT_GE(chunks, 2);
    Value v;
    r->onSuccess([&](const Value& x) { v = x; });
    EXPECT_EQ(v.get("text").toString(), "0123456789abcdef");
}

} // namespace
