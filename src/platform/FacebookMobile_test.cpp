// The social-network adapter over the extension and its native half, on an iOS profile, against
// the local social network: login and its failures, the cached session, permissions, graph paths,
// dialogs and the deferred app link.
#include "platform/FacebookMobile.h"

#include "core/settings/GameConstants.h"
#include "platform/native/Facebook.h"
#include "platform/native/FacebookPermissionEvent.h"
#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirFacebook.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/URLRequestDefaults.h"
#include "testing/DevServer.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace brimble {
namespace {

using testing::DevServer;
using testing::ScriptedReply;

// Each test gets a private temp folder as its simulated device, while the server, the singletons
// and the runtime settings are shared by the whole process. For that reason the constructor and
// the destructor both put the shared state back; state missed there would carry over into the next
// test.
class SocialNetworkTest : public ::testing::Test {
protected:
    SocialNetworkTest()
        : server(DevServer::shared())
    {
        rt::URLRequestDefaults::setCAFile(server.caFile());
        rt::Capabilities::useProfile("iPhone5");
        GameConstants::resetToDefaults();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string and not a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "brimble-social-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        native::SimulatedDevice::reset();
        // The folder must be set before newRun, because initFacebook there already looks for a
        // cached token in it.
        native::SimulatedDevice::current().deviceDir = dir;
        newRun();
        // Every account made by seed is tied to this name, and the login request carries it as its
        // device field.
        device = native::AirFacebook::deviceName().value_or("");
        // The server outlives the test and keeps its log, so a test counts only the requests
        // logged after this mark.
        mark = server.logMark();
    }
    ~SocialNetworkTest() override
    {
        // A scripted reply left on the shared server would answer a request of the next test.
        server.clearScripts("social");
        // Teardown runs from the top layer down: the adapter, the extension singleton, then the
        // native half.
        facebook.reset();
        Facebook::resetForTesting();
        native::AirFacebook::sharedInstance().reset();
        rt::NativeExtensionRegistry::clear();
        native::SimulatedDevice::reset();
        rt::URLRequestDefaults::setCAFile("");
        std::filesystem::remove_all(dir);
    }
    // A new start of the program on the same device.
    void newRun()
    {
        // The device folder is left alone, so a token cached by an earlier run is still there;
        // that is what makes this a restart and not a new device. On the first call, from the
        // constructor, there is no adapter yet and this reset does nothing.
        facebook.reset();
        Facebook::resetForTesting();
        native::AirFacebook::sharedInstance().reset();
        // The address is set after the reset and before initFacebook, so the new run talks to the
        // local server from its first request.
        native::AirFacebook::sharedInstance().setGraphUrl(server.url("social"));
        native::AirFacebook::registerHalf();
        facebook = std::make_unique<FacebookMobile>();
        facebook->initFacebook("4242");
    }
    // This device's account on the social network; its id.
    std::string seed(
        const std::vector<std::string>& permissions = {}, const nlohmann::json& extra = nlohmann::json::object())
    {
        // The two fixed keys are written after the copy of extra, so they win over the same keys
        // in it. Extra is for further fields, such as {"friends": [id]}.
        nlohmann::json body = extra;
        body["device"] = device;
        body["permissions"] = permissions;
        // A reply without a text facebookId makes the JSON conversion throw, which fails the test
        // here and not later with an empty id.
        return nlohmann::json::parse(server.control("POST", "/social/users", body.dump()))["facebookId"];
    }
    bool pump(const std::function<bool()>& done) { return loop->runUntil(done); }
    // "success", "cancelled" or the error text of one login.
    std::string login()
    {
        // Outcomes are collected in a list, not a flag, so that a login which reports twice, or
        // both succeeds and fails, is caught by the size check below.
        std::vector<std::string> outcomes;
        facebook->loginWithFacebook([&] { outcomes.push_back("success"); }, [&] { outcomes.push_back("cancelled"); },
            [&](const std::string& e) { outcomes.push_back(e); });
        // The flow counts as in progress as soon as the call returns, before the loop has run;
        // after the outcome it must be back at NO_FLOW.
        EXPECT_GE(facebook->openOrReauthorizeSessionFlowInProgress(), 0);
        pump([&] { return !outcomes.empty(); });
        // The wait ends at the first outcome. Running the loop dry gives a wrong second one the
        // chance to arrive before the count.
        loop.runUntilIdle();
        EXPECT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(facebook->openOrReauthorizeSessionFlowInProgress(), FacebookMobile::NO_FLOW);
        // With no outcome the empty string fails the caller's comparison, where front() on an
        // empty list would be undefined behaviour.
        return outcomes.empty() ? std::string() : outcomes.front();
    }
    std::string askPublish()
    {
        // Counted as in login: exactly one of the three callbacks may fire, and once only.
        std::vector<std::string> outcomes;
        facebook->askPublishPermissions(
            rt::Value::array({"publish_actions"}), [&] { outcomes.push_back("success"); },
            [&] { outcomes.push_back("cancelled"); }, [&](const std::string& e) { outcomes.push_back(e); });
        pump([&] { return !outcomes.empty(); });
        loop.runUntilIdle();
        EXPECT_EQ(outcomes.size(), 1u);
        return outcomes.empty() ? std::string() : outcomes.front();
    }
    rt::Value answer(const std::function<void(Facebook::AnswerCallback)>& ask)
    {
        // Undefined marks "not answered yet", so an answer that is itself undefined would be
        // waited for as if it had never come.
        rt::Value got;
        ask([&](const rt::Value& data) { got = data; });
        pump([&] { return !got.isUndefined(); });
        return got;
    }
    void scriptOAuth(int status, const std::string& body)
    {
        server.script(ScriptedReply("social", "/dialog/oauth").withStatus(status).withBody(body));
    }
    std::filesystem::path cache() const { return dir / native::AirFacebook::TOKEN_CACHE_FILE; }

    // Declared before the adapter, so it exists when the constructor body starts the first run and
    // is destroyed after the adapter.
    rt::testing::ManualLoop loop;
    DevServer& server;
    std::filesystem::path dir;
    std::string device;
    // Tests move this forward to leave their own setup traffic out of the counts.
    int64_t mark {0};
    std::unique_ptr<FacebookMobile> facebook;
};

// The trace sink collects every line from before the first login until the user info has been
// answered, and none of them may contain the token.
TEST_F(SocialNetworkTest, TheDevicesAccountLogsInAndItsTokenIsCachedForTheOwnerOnly)
{
    std::vector<std::string> traced;
    rt::Trace::setSink([&](std::string_view line) { traced.emplace_back(line); });
    seed({"email"});
    EXPECT_FALSE(facebook->isLogIn());
    // A second login while the first is pending: only the second caller hears of it, once.
    int firstCalls = 0, secondCalls = 0;
    // Cleared so that the count of two below sees only the lines of these two logins.
    native::DeviceLog::clear();
    facebook->loginWithFacebook(
        [&] { ++firstCalls; }, [&] { ++firstCalls; }, [&](const std::string&) { ++firstCalls; });
    facebook->loginWithFacebook(
        [&] { ++secondCalls; }, [&] { ++secondCalls; }, [&](const std::string&) { ++secondCalls; });
    ASSERT_TRUE(pump([&] {
        auto lines = native::DeviceLog::lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Session opened with permissions") != std::string::npos;
        }) == 2;
    }));
    // The log lines may come before the callbacks, so the loop is emptied before the calls are
    // counted.
    loop.runUntilIdle();
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    // This is the third login of the test, hence the three dialog requests expected below.
    EXPECT_EQ(login(), "success");
    EXPECT_TRUE(facebook->isLogIn());
    auto token = facebook->getAccessToken();
    ASSERT_TRUE(token && !token->empty());
    // 1.0e9 is far above a lifetime in seconds, for example 5184000 for sixty days, so a duration
    // returned in place of a point in time would fail.
    EXPECT_GT(facebook->getExpirationTimestamp(), 1.0e9);
    auto asked = server.log(mark, "social", "/dialog/oauth");
    ASSERT_EQ(asked.size(), 3u);
    // The account was seeded with email alone, yet both permissions are asked for: the scope does
    // not depend on what the account holds.
    EXPECT_EQ(asked[0].field("scope"), "email,user_birthday");
    EXPECT_EQ(asked[0].field("device"), device);
    EXPECT_EQ(asked[0].field("behavior"), "default") << "the system flow is off by default";

    struct stat info { };
    ASSERT_EQ(::stat(cache().c_str(), &info), 0);
    // The mask strips the file type bits: a regular file of mode 0100600 leaves 0600, read and
    // write for the owner and nothing for the others.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    // Asked while the sink is still set, because this answer holds the token and could leak it
    // into a trace line.
    rt::Value me = answer([&](Facebook::AnswerCallback done) { facebook->getMyUserInfo(done, rt::Value::null()); });
    EXPECT_EQ(me.get("accessToken").toString(), *token) << "the answer carries the token";
    // The sink refers to the local list, so it has to be removed before the list goes out of
    // scope.
    rt::Trace::setSink(nullptr);
    for (const auto& line : traced)
        EXPECT_EQ(line.find(*token), std::string::npos) << line;

    facebook->logout();
    EXPECT_FALSE(facebook->isLogIn());
    EXPECT_FALSE(std::filesystem::exists(cache()));
}

TEST_F(SocialNetworkTest, ACancelledOrFailedLoginReachesItsOwnCallback)
{
    seed();
    // A reply with status 200 but no token is still a failure, and when the error has an
    // error_user_msg that text wins over message: "Try again later", not "x". The last row sends
    // no reply at all, so its status 0 is unused.
    struct Case {
        int status;
        std::string body;
        bool drop;
        std::string outcome;
    } cases[] = {
        {400, R"({"error":{"message":"The user denied","type":"UserCancelled","code":4201}})", false, "cancelled"},
        {400, R"({"error":{"message":"Login is down","type":"OAuthException","code":2}})", false, "Login is down"},
        {400, R"({"error":{"message":"x","type":"OAuthException","code":2,"error_user_msg":"Try again later"}})", false,
            "Try again later"},
        {200, R"({"no":"token"})", false, "The login reply holds no access token."},
        {0, "", true, "The social network could not be reached."},
    };
    // While this game exists, the adapter's tracking events land in its lists; they are emptied
    // for each case so that index 0 belongs to the current one.
    testing::FakeGame game;
    for (const auto& c : cases) {
        game.events.clear();
        game.eventProperties.clear();
        if (c.drop)
            server.script(ScriptedReply("social", "/dialog/oauth").dropped().usedTimes(3));
        else
            scriptOAuth(c.status, c.body);
        EXPECT_EQ(login(), c.outcome) << c.body;
        // The client may retry a dropped connection: what a case left unused goes with it.
        server.clearScripts("social", "/dialog/oauth");
        EXPECT_FALSE(facebook->isLogIn());
        // Each failure with a text is tracked once, with that text; a cancel is not.
        if (c.outcome == "cancelled") {
            EXPECT_TRUE(game.events.empty());
        } else {
            // An ASSERT, because the next line indexes the properties and must not run when
            // nothing was tracked.
            ASSERT_EQ(game.events, std::vector<std::string>({"Facebook Error"})) << c.body;
            EXPECT_EQ(game.eventProperties[0].get("error").toString(), c.outcome);
        }
    }
    // A device that cannot name itself (no device folder) has no account to log in.
    native::SimulatedDevice::current().deviceDir.clear();
    EXPECT_EQ(login(), "No account is signed in to the social network on this device");
}

TEST_F(SocialNetworkTest, TheCachedTokenOpensTheSessionAtTheNextStartAndAnUnreadableCacheIsSetAside)
{
    seed({"email"});
    ASSERT_EQ(login(), "success");
    auto token = facebook->getAccessToken();
    // No account or token is handed over here: the session can only come from the file the first
    // login wrote.
    newRun();
    EXPECT_TRUE(facebook->isLogIn()) << "opened at init, without a dialog";
    EXPECT_EQ(facebook->getAccessToken(), token);
    EXPECT_TRUE(server.log(mark, "social", "/dialog/oauth").size() == 1u);

    // The unsolicited opening report does not end a permission request started meanwhile.
    std::vector<std::string> outcomes;
    // Nothing runs the loop between the restart and this request, so the report of the session
    // opened at init can still be on its way.
    facebook->askPublishPermissions(
        rt::Value::array({"publish_actions"}), [&] { outcomes.push_back("success"); },
        [&] { outcomes.push_back("cancelled"); }, [&](const std::string& e) { outcomes.push_back(e); });
    ASSERT_TRUE(pump([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<std::string>({"success"}));

    {
        // The temporary stream is closed at the end of the statement, so the broken text is on
        // disk before the next run reads it.
        std::ofstream(cache()) << "{not json";
    }
    newRun();
    EXPECT_FALSE(facebook->isLogIn());
    EXPECT_FALSE(std::filesystem::exists(cache()));
    auto aside = cache();
    // Appending with += adds to the file name itself; the / operator would look for a file inside
    // a folder named like the cache.
    aside += ".unreadable";
    EXPECT_TRUE(std::filesystem::exists(aside));
}

TEST_F(SocialNetworkTest, PublishPermissionsAreConfirmedByTheGrantedList)
{
    seed({"email"});
    ASSERT_EQ(login(), "success");
    EXPECT_FALSE(facebook->hasPermissions(rt::Value::array({"publish_actions"})));
    EXPECT_EQ(askPublish(), "success");
    EXPECT_TRUE(facebook->hasPermissions(rt::Value::array({"publish_actions", "email"})));
    // The mark dates from the constructor, so a count of one also shows that the login sent no
    // such query; it came from the permission request, which checks the granted list after the
    // dialog.
    auto queried = server.log(mark, "social", "/me");
    ASSERT_EQ(queried.size(), 1u);
    EXPECT_EQ(queried[0].field("fields"), "permissions");

    // A permissions reply holding an error fails, although the cache holds the permission.
    server.script(
        ScriptedReply("social", "/me")
            .withStatus(400)
            .withBody(R"({"error":{"message":"Invalid OAuth access token.","type":"OAuthException","code":190}})"));
    EXPECT_EQ(askPublish(), "Invalid OAuth access token.");
    // Here the dialog itself is refused, and a cancel must reach its own callback instead of the
    // error one.
    scriptOAuth(400, R"({"error":{"message":"no","type":"UserCancelled","code":4201}})");
    EXPECT_EQ(askPublish(), "cancelled");
    facebook->logout();
    EXPECT_EQ(askPublish(), "No opened session");
}

// Two different refusals, code 200 on a POST and code 10 on a GET, must both lead to the same
// event while the caller still gets the error as its answer.
TEST_F(SocialNetworkTest, AMissingPermissionIsAnEventAndAnErrorAnswer)
{
    seed({"email"});
    ASSERT_EQ(login(), "success");
    std::vector<std::string> needed;
    Facebook::getInstance().addEventListener(
        FacebookPermissionEvent::PERMISSION_NEEDED, [&](FacebookPermissionEvent& e) { needed = e.permissions(); });
    rt::Value posted = answer([](Facebook::AnswerCallback done) {
        Facebook::getInstance().requestWithGraphPath("me/feed", rt::Value::object({{"message", "hi"}}), "POST", done);
    });
    EXPECT_EQ(posted.get("error").get("code").toNumber(), 200) << rt::JSON::stringify(posted);
    // The wait was only for the answer, so the event must have been dispatched by the time the
    // answer arrives.
    EXPECT_EQ(needed, std::vector<std::string>({"publish_actions"}));
    // Emptied so that the second refusal has to fill the list again.
    needed.clear();
    rt::Value likes = answer([](Facebook::AnswerCallback done) {
        Facebook::getInstance().requestWithGraphPath("me/likes/77", rt::Value::null(), "GET", done);
    });
    EXPECT_EQ(likes.get("error").get("code").toNumber(), 10);
    EXPECT_EQ(needed, std::vector<std::string>({"publish_actions"}));
    EXPECT_TRUE(likes.get("accessToken").isString()) << "answers carry the token";
}

TEST_F(SocialNetworkTest, TheAdaptersGraphPathsAndTheBatchOfTwenty)
{
    // The friend is made first because its id goes into the account's friends list. It names no
    // device, so it is not the account that logs in.
    std::string friendId
        = nlohmann::json::parse(server.control("POST", "/social/users", R"({"firstName":"Ann"})"))["facebookId"];
    std::string me = seed({"email", "publish_actions"}, {{"friends", {friendId}}});
    ASSERT_EQ(login(), "success");
    // Moved past the login, so that the log holds only the graph calls made below.
    mark = server.logMark();
    auto none = [](const rt::Value&) {};
    // A null and an empty field list must give the same request, one without a fields parameter;
    // only the named list of the next call adds "id,name".
    facebook->getUserInfo(friendId, none, rt::Value::null());
    facebook->getUserInfo(friendId, none, rt::Value::array({}));
    facebook->getMyUserInfo(none, rt::Value::array({"id", "name"}));
    facebook->getFriends(none);
    // An empty namespace leaves the bare action, /me/listen, while "brimble" is joined to it with
    // a colon, /me/brimble:play.
    facebook->postOGAction("", "listen", rt::Value::object({{"song", "s"}}), "POST");
    facebook->postOGAction("brimble", "play", rt::Value::object({{"quiz", "q"}}), "POST");
    // An empty recipient posts to the player's own feed at /me/feed; a friend's id replaces "me"
    // in the path.
    facebook->postWithGraphApi("n", "p", "l", "c", "d", std::string(""), nullptr, "m", rt::Value::null());
    facebook->postWithGraphApi("n", "p", "l", "c", "d", friendId, nullptr, "m", rt::Value::null());
    facebook->unlikeOnFacebookAction("12345");
    struct Path {
        std::string method, path, fields;
    } expected[] = {{"GET", "/" + friendId, ""}, {"GET", "/" + friendId, ""}, {"GET", "/me", "id,name"},
        {"GET", "/me/friends", "installed,first_name,last_name,picture"}, {"POST", "/me/listen", ""},
        {"POST", "/me/brimble:play", ""}, {"POST", "/me/feed", ""}, {"POST", "/" + friendId + "/feed", ""},
        {"DELETE", "/12345", ""}};
    ASSERT_TRUE(pump([&] { return server.log(mark, "social").size() == std::size(expected); }));
    auto sent = server.log(mark, "social");
    std::vector<std::string> got, want;
    for (const auto& s : sent)
        got.push_back(s.method + " " + s.path + " " + s.field("fields").value_or(""));
    for (const auto& e : expected)
        want.push_back(e.method + " " + e.path + " " + e.fields);
    // The calls are all started without waiting, so their order of arrival is not fixed. Sorting
    // both lists compares the contents and still notices a missing or doubled request.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    // The server logs tokens masked, so the expected one is masked in the same way before
    // comparing.
    for (const auto& s : sent)
        EXPECT_EQ(s.field("access_token"), DevServer::masked(*facebook->getAccessToken())) << s.path;

    // 45 waiting requests are more than one batch holds: one clearing deletes 20 and leaves 25.
    server.control("POST", "/social/requests", nlohmann::json({{"to", me}, {"count", 45}}).dump());
    mark = server.logMark();
    facebook->deleteInvites();
    ASSERT_TRUE(pump([&] { return !server.log(mark, "social", "/me").empty(); }));
    auto batch = server.log(mark, "social", "/me");
    ASSERT_EQ(batch.size(), 1u);
    // A missing batch field becomes an empty list, which fails the size check instead of throwing
    // in the parser.
    auto items = nlohmann::json::parse(batch[0].field("batch").value_or("[]"));
    ASSERT_EQ(items.size(), 20u);
    EXPECT_EQ(items[0]["method"], "DELETE");
    EXPECT_EQ(nlohmann::json::parse(server.control("GET", "/social/users/" + me))["requests"].size(), 25u)
        << "the rest wait for the next clearing";
}

TEST_F(SocialNetworkTest, DialogsAnswerTheirResultCancelAndError)
{
    std::string friendId = nlohmann::json::parse(server.control("POST", "/social/users", "{}"))["facebookId"];
    seed({"email"});
    ASSERT_EQ(login(), "success");
    rt::Value invited = answer([&](Facebook::AnswerCallback done) {
        facebook->inviteFriends("play with me", rt::Value::array({friendId}), done, rt::Value::null());
    });
    std::string params = invited.get("params").toString();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(params.rfind("request=", 0), 0u) << rt::JSON::stringify(invited);
    // %5B and %5D are the encoded brackets: the parameter reads to[0]=id, the first entry of the
    // recipient list.
    EXPECT_NE(params.find("&to%5B0%5D=" + friendId), std::string::npos);
    auto sent = server.log(mark, "social", "/dialog/apprequests");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("app_id"), "4242");
    EXPECT_EQ(sent[0].field("frictionless"), "1");
    EXPECT_EQ(native::AirFacebook::sharedInstance().friendCachePrefetches(), 1) << "the login made the cache";

    rt::Value posted = answer([&](Facebook::AnswerCallback done) {
        facebook->post("Brimble", "https://p", "https://l", "c", "d", std::nullopt, done, "m", rt::Value::null());
    });
    EXPECT_EQ(posted.get("params").toString().rfind("post_id=", 0), 0u) << rt::JSON::stringify(posted);

    // An empty object with a good status holds neither a post id nor an error, and is taken as the
    // player closing the dialog.
    server.script(ScriptedReply("social", "/dialog/feed").withBody("{}"));
    rt::Value cancelled = answer([&](Facebook::AnswerCallback done) {
        facebook->post("Brimble", "https://p", "https://l", "c", "d", std::nullopt, done, "m", rt::Value::null());
    });
    EXPECT_TRUE(cancelled.get("cancel").toBoolean()) << rt::JSON::stringify(cancelled);

    server.script(ScriptedReply("social", "/dialog/feed")
                      .withStatus(400)
                      .withBody(R"({"error":{"message":"Feed is off","type":"OAuthException","code":368}})"));
    rt::Value failed = answer([&](Facebook::AnswerCallback done) {
        facebook->post("Brimble", "https://p", "https://l", "c", "d", std::nullopt, done, "m", rt::Value::null());
    });
    // The error of a web dialog arrives as JSON text and is parsed before its fields are read,
    // unlike the share dialog's error below, which is an object.
    rt::Value error = rt::JSON::parse(failed.get("error").toString());
    EXPECT_EQ(error.get("subCode").toString(), "368");
    EXPECT_EQ(error.get("description").toString(), "Feed is off");

    // Without the social network's app the share dialog is not shown: an error answers it.
    rt::Value share = answer([&](Facebook::AnswerCallback done) {
        Facebook::getInstance().shareLinkDialog(
            "https://l", "n", std::nullopt, std::nullopt, std::nullopt, rt::Value::null(), done);
    });
    EXPECT_TRUE(share.get("error").isObject());
}

TEST_F(SocialNetworkTest, TheDeferredAppLinkOpensOnlyTheAppsOwnSchemes)
{
    std::vector<std::string> invoked;
    // An accepted link arrives as the first argument of an invoke event on the application, not
    // through a callback of the adapter.
    rt::NativeApplication::instance().addEventListener(rt::InvokeEvent::INVOKE, [&](rt::InvokeEvent& e) {
        if (!e.arguments().empty())
            invoked.push_back(e.arguments().front());
    });
    // A dropped link raises no event to wait for, so its log line is the sign that it has been
    // handled.
    auto dropped = [] {
        for (const auto& line : native::DeviceLog::lines())
            if (line.find("deferred app link of another scheme dropped: https") != std::string::npos)
                return true;
        return false;
    };
    native::DeviceLog::clear();
    server.control("POST", "/social/applinks",
        nlohmann::json({{"device", device}, {"url", "https://elsewhere.localhost/x"}}).dump());
    facebook->openDeferredAppLink();
    ASSERT_TRUE(pump(dropped));
    server.control(
        "POST", "/social/applinks", nlohmann::json({{"device", device}, {"url", "brimble://challenge/12345"}}).dump());
    facebook->openDeferredAppLink();
    ASSERT_TRUE(pump([&] { return !invoked.empty(); }));
    // Comparing the whole list also proves that the first link, the https one, was never passed
    // on.
    EXPECT_EQ(invoked, std::vector<std::string>({"brimble://challenge/12345"}));
}

// Needs no server or device: replies are stored straight into the adapter and asked for again.
TEST(FacebookPermissionCache, StoredRepliesAndAskedLists)
{
    rt::testing::ManualLoop loop;
    FacebookMobile facebook;
    auto list = [](const char* json) { return rt::JSON::parse(json); };
    EXPECT_TRUE(facebook.hasPermissions(list("[]")));
    EXPECT_FALSE(facebook.hasPermissions(list(R"(["email"])"))) << "nothing cached yet";
    // The rows run in order on one adapter and build on each other. Rows three and four find email
    // only because the rows before stored it, and the error reply in row five then empties the
    // cache.
    struct Step {
        const char* reply;
        const char* asked;
        bool has;
    } steps[] = {
        {R"({"data":[{"email":1,"user_birthday":1}]})", R"(["email","user_birthday"])", true},
        {R"({"data":[{"email":1,"user_birthday":1}]})", R"(["email","publish_actions"])", false},
        {R"({"data":[]})", R"(["email"])", true}, // an empty list leaves the cache
        {R"({"data":null})", R"(["email"])", true},
        {R"({"error":{"code":190}})", R"(["email"])", false}, // no data: nothing granted
        {"null", "[]", true},
    };
    for (const auto& s : steps) {
        facebook.storePermissions(list(s.reply));
        EXPECT_EQ(facebook.hasPermissions(list(s.asked)), s.has) << s.reply << " " << s.asked;
    }
}

} // namespace
} // namespace brimble
