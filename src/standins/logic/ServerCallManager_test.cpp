/*
 * Drives the version check of ServerCallManager against a scripted development server and observes
 * it through callbacks, printed log lines, the fake game and the static root URL. The fixture
 * resets state shared across the process before and after a test, because the root URL, start-up
 * loader and configuration outlive one fixture. A test scripts the server's reply first, starts
 * the check, then runs the manual loop until a condition holds. The early-answer test differs:
 * there the start-up loader fetches the reply, and checkVersion answers before it returns.
 */
#include "logic/ServerCallManager.h"

#include "app/log/Logger.h"
#include "app/seams/FakeGame.h"
#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "app/startup/StartupLoaderUrls.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "brimsdk/datastore/StorageTestDirectory.h"
#include "runtime/values/ByteArray.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace brimble {
namespace {

class ServerCallManagerTest : public ::testing::Test {
protected:
    ServerCallManagerTest()
        : server(testing::DevServer::shared())
    {
        // The sink captures this, so the destructor resets the logger while printed still exists.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        ServerCallManager::resetForTesting();
        BrimbleStartupLoader::resetForTesting();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        server.clearScripts("game");
        // The server and its log are shared between tests; the mark limits versionRequests to
        // requests logged after this point.
        mark = server.logMark();
        game.network = &network;
        // This is the value expected back as the request's "version" field.
        game.version = "4.5.6";
    }
    ~ServerCallManagerTest() override
    {
        server.clearScripts();
        BrimbleStartupLoader::resetForTesting();
        StartupLoaderUrls::resetForTesting();
        GameConfig::resetForTesting();
        GameConstants::resetToDefaults();
        ServerCallManager::resetForTesting();
        Logger::resetForTesting();
    }

    // Call this before the check it should answer. The script serves the given number of requests,
    // one by default, so a later check needs its own script.
    void answerVersion(const std::string& body, int times = 1)
    {
        server.script(testing::ScriptedReply("game", "/version/").withBody(body).usedTimes(times));
    }
    std::vector<testing::LoggedRequest> versionRequests() const { return server.log(mark, "game", "/version/"); }
    bool printedLine(const std::string& line) const
    {
        return std::find(printed.begin(), printed.end(), line) != printed.end();
    }

    // Members are destroyed in reverse order, so calls goes first, while the loop, network and
    // game it was used with still exist.
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory storage;
    testing::DevServer& server;
    int64_t mark {0};
    std::vector<std::string> printed;
    brim::testing::FakeNetworkInfo network;
    testing::FakeGame game;
    ServerCallManager calls;
};

TEST_F(ServerCallManagerTest, ChecksInFlightShareOneRequestAndOneAnswer)
{
    answerVersion(R"({"serverUrl":"https://game.example/api/","shopHomeScreenCount":12})");
    std::vector<rt::Value> answers;
    calls.checkVersion([&](const rt::Value& a) { answers.push_back(a); });
    // The loop has not run since the first call, so this one finds a check in flight and has to
    // join it.
    calls.checkVersion([&](const rt::Value& a) { answers.push_back(a); });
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
    EXPECT_FALSE(sent.field("authToken").has_value());

    // Both callbacks receive the same object, not equal copies, so a change made by one would be
    // visible to the other.
    EXPECT_EQ(answers[0].identity(), answers[1].identity());
    EXPECT_TRUE(answers[0].get("isRightVersion").strictEquals(rt::Value(true)));
    EXPECT_EQ(answers[0].get("shopHomeScreenCount").toNumber(), 12);
    EXPECT_EQ(ServerCallManager::serverUrl(), "https://game.example/api/");
    EXPECT_FALSE(calls.checkingVersion());
    EXPECT_TRUE(printedLine("[Info] - ServerCallManager stacked checkVersion"));
}

TEST_F(ServerCallManagerTest, AnswersWithoutARootUrlAreWrongVersions)
{
    struct Case {
        const char* body;
        const char* logged;
        bool jsonError;
    };
    const char* unknown = "[Error] - onCheckVersion - unknown response. assert that we have a wrong build version.";
    // A missing root URL and an empty one give the same result. The array parses, so it logs no
    // syntax error, yet it has no root URL either. The two unparsable bodies log both the syntax
    // error and the unknown-response line, and the callback still gets an object.
    const Case cases[] = {
        {R"({"error":"DeprecatedVersion"})", "[Warn] - onCheckVersion - This build is deprecated !", false},
        {R"({})", unknown, false},
        {R"({"serverUrl":""})", unknown, false},
        {"not json", unknown, true},
        {"", unknown, true},
        {R"([1,2])", unknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Several cases expect the same line, so one left over from an earlier case would satisfy
        // the check.
        printed.clear();
        answerVersion(c.body);
        // Starts undefined in each round, which is how the loop condition below tells that the
        // callback has run.
        rt::Value answer;
        calls.checkVersion([&](const rt::Value& a) { answer = a; });
        ASSERT_TRUE(loop->runUntil([&] { return !answer.isUndefined(); }));
        ASSERT_TRUE(answer.isObject());
        EXPECT_TRUE(answer.get("isRightVersion").strictEquals(rt::Value(false)));
        EXPECT_TRUE(printedLine(c.logged));
        bool jsonError = std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
            return line == "[Error] - onCheckVersion - Wrong Formatted JSON data - SyntaxError";
        });
        EXPECT_EQ(jsonError, c.jsonError);
        EXPECT_EQ(ServerCallManager::serverUrl(), std::nullopt);
    }
}

TEST_F(ServerCallManagerTest, EarlyAnswerOfTheStartupLoaderIsTakenWithoutAskingAgain)
{
    // A returning player: the pre-loader sent the version check from the cached record.
    rt::ByteArray bytes;
    // The record must be on disk before loader.init() runs, since the early check is made from it.
    bytes.writeObject(rt::Value::object({{"userId", "u-1"}, {"authToken", "tok-1"}}));
    storage.write(storage.storage() / std::string(BrimbleStartupLoader::USER_DATA_FILE),
        std::vector<unsigned char>(bytes.bytes().begin(), bytes.bytes().end()));
    rt::NativeApplication::instance().setDescriptor({"com.quillbrooke.brimble", "Brimble", "4.5.6", std::string()});
    StartupLoaderUrls::setBRIMBLE_URL(server.url("game"));
    StartupLoaderUrls::setGRANDWELL_URL(server.url("platform"));
    answerVersion(R"({"serverUrl":"https://early.example/"})");
    BrimbleStartupLoader& loader = BrimbleStartupLoader::instance();
    loader.init();
    ASSERT_TRUE(loop->runUntil([&] { return loader.versionSuccess(); }));
    // Taken after the early request was logged, so that request does not count as one made by
    // checkVersion.
    int64_t afterEarly = server.logMark();

    rt::Value answer;
    calls.checkVersion([&](const rt::Value& a) { answer = a; });
    // Answered inside the call, from the early answer.
    EXPECT_TRUE(answer.get("isRightVersion").strictEquals(rt::Value(true)));
    EXPECT_EQ(ServerCallManager::serverUrl(), "https://early.example/");
    EXPECT_FALSE(calls.checkingVersion());
    // Gives a request that checkVersion might have queued the chance to reach the server before
    // the log is checked for none.
    loop->runUntilIdle();
    EXPECT_TRUE(server.log(afterEarly, "game", "/version/").empty());

    // The early answer is handed out once: the next check asks the server itself.
    answerVersion(R"({"serverUrl":"https://later.example/"})");
    rt::Value second;
    calls.checkVersion([&](const rt::Value& a) { second = a; });
    ASSERT_TRUE(loop->runUntil([&] { return !second.isUndefined(); }));
    EXPECT_EQ(ServerCallManager::serverUrl(), "https://later.example/");
}

TEST_F(ServerCallManagerTest, TransportFailureShowsAPopupAndKeepsTheCallbacksForTheNextCheck)
{
    // Until cleared: curl sends a request again once when a reused connection closes without a reply.
    server.script(testing::ScriptedReply("game", "/version/").dropped().untilCleared());
    int answered = 0;
    calls.checkVersion([&](const rt::Value&) { ++answered; });
    // The connection is lost after the check starts but before the loop delivers the failure, so
    // the offline popup shows that connectivity is read when the failure is handled.
    network.connected = false;
    ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
    // A failed check ends without calling its callback, which stays queued.
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showNoInternetConnectionPopup"}));

    // Online again: a new check answers the waiting callback too.
    network.connected = true;
    // The dropping script lasts until cleared and would otherwise still be in place for the second
    // check.
    server.clearScripts("game", "/version/");
    answerVersion(R"({"serverUrl":"https://game.example/"})");
    int second = 0;
    calls.checkVersion([&](const rt::Value&) { ++second; });
    ASSERT_TRUE(loop->runUntil([&] { return second == 1; }));
    // The callback kept from the failed check runs exactly once, on the reply to the second check.
    EXPECT_EQ(answered, 1);
}

TEST_F(ServerCallManagerTest, ServerErrorWhileOnlineShowsTheServerErrorPopup)
{
    // The device stays online here, so the failure leads to the server error popup instead of the
    // no-connection one.
    server.script(testing::ScriptedReply("game", "/version/").withStatus(500).withBody("oops"));
    calls.checkVersion([](const rt::Value&) {});
    ASSERT_TRUE(loop->runUntil([&] { return !calls.checkingVersion(); }));
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "T(SERVER_ERROR_POPUP_TITLE)");
    // Runs the popup's callback by hand; the move to the main screen happens only then.
    game.popups[0].callback();
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen"}));
}

TEST_F(ServerCallManagerTest, InternetConnectionFollowsTheNetworkService)
{
    EXPECT_TRUE(calls.hasInternetConnection());
    network.connected = false;
    EXPECT_FALSE(calls.hasInternetConnection());
    EXPECT_TRUE(printedLine("[Info] - hasInternetConnection : - false"));
    // Having no network service at all counts as being offline.
    game.network = nullptr;
    EXPECT_FALSE(calls.hasInternetConnection());
}

} // namespace
} // namespace brimble
