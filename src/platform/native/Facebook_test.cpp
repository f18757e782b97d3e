// The social-network extension against a recording native half: what it sends by name and how
// the half's statuses reach the callbacks.
#include "platform/native/Facebook.h"

#include "platform/native/FacebookPermissionEvent.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// One call that reached the recording half, with its arguments in the order sent.
struct Sent {
    std::string name;
    std::vector<rt::Value> arguments;
};

// Registers a native half that records each call and answers the readers from the fields below.
// Tests drive the class through facebook(), play the half's part with status(), and then look at
// what was sent, answered or traced.
class FacebookTest : public ::testing::Test {
protected:
    FacebookTest()
    {
        // An iOS device profile, so that isSupported holds and launch URLs are handed on.
        rt::Capabilities::useProfile("iPhone5");
        rt::NativeExtension half;
        half.contextInitializer = [this](const std::shared_ptr<rt::NativeContext>& context,
                                      rt::NativeFunctionTable& table) {
            // Kept so that status() can speak as the half; it is filled in when the instance
            // creates its context.
            native = context;
            for (const char* name : {"init", "activateApp", "openDeferredAppLink", "isSessionOpen", "getAccessToken",
                     "getExpirationTimestamp", "openSessionWithPermissions", "reauthorizeSessionWithPermissions",
                     "closeSessionAndClearTokenInformation", "requestWithGraphPath", "canPresentShareDialog",
                     "shareLinkDialog", "webDialog", "handleOpenURL"}) {
                std::string function = name;
                table.emplace_back(function, [this, function](rt::NativeContext&, const std::vector<rt::Value>& args) {
                    sent.push_back({function, args});
                    // The answers are read from the fixture at the time of the call, so a test can
                    // change the token or shareApp between two steps.
                    if (function == "isSessionOpen")
                        return rt::Value(token.has_value());
                    if (function == "getAccessToken")
                        return token ? rt::Value(*token) : rt::Value::null();
                    if (function == "canPresentShareDialog")
                        return rt::Value(shareApp);
                    return rt::Value::null();
                });
            }
        };
        rt::NativeExtensionRegistry::registerExtension(Facebook::EXTENSION_ID, std::move(half));
        // An instance left from before would hold another context. The reset comes after the
        // registration, so the instance made below finds this half.
        Facebook::resetForTesting();
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
        // This call makes the instance. Logging starts switched off, and the tests that look at
        // traced lines need it on.
        Facebook::getInstance().logEnabled(true);
    }
    ~FacebookTest() override
    {
        // The instance goes first, while the half it talks to is still registered; the sink is
        // removed because it captures this fixture.
        Facebook::resetForTesting();
        rt::Trace::setSink(nullptr);
        rt::NativeExtensionRegistry::clear();
    }
    Facebook& facebook() { return Facebook::getInstance(); }
    // Sends a status as the half would and runs the loop until it has been delivered, so its
    // effects can be checked on the next line.
    void status(const std::string& code, const std::string& level)
    {
        native->dispatchStatusEventAsync(code, level);
        loop.runUntilIdle();
    }
    // What was sent, the readers left out.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto& s : sent)
            if (s.name != "isSessionOpen" && s.name != "getAccessToken" && s.name != "getExpirationTimestamp"
                && s.name != "canPresentShareDialog")
                out.push_back(s.name);
        return out;
    }
    // Finds the most recent call of that name, and throws if there is none so the test fails with
    // the name. The result points into sent, so it must be read before another call reaches the
    // half or sent is cleared.
    const Sent& last(const std::string& name) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->name == name)
                return *it;
        throw std::runtime_error("not sent: " + name);
    }
    bool tracedLine(const std::string& part) const
    {
        for (const auto& line : traced)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Members are built before the constructor body runs, so the loop exists by the time the
    // instance is made.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::NativeContext> native;
    std::vector<Sent> sent;
    // The session as the half sees it: empty means that no session is open and that there is no
    // token.
    std::optional<std::string> token;
    bool shareApp {false};
    std::vector<std::string> traced;
};

// What a session callback was called with, comparable as a whole.
struct Report {
    bool success;
    bool cancelled;
    std::optional<std::string> error;
    bool operator==(const Report&) const = default;
};

// Runs each outcome of both kinds with both callbacks waiting, so a status that reached the wrong
// one would show.
TEST_F(FacebookTest, SessionStatusesReachTheCallbackOfTheirOwnKind)
{
    // Re-authorising needs an open session; without a token it would be refused at once and never
    // wait for a status.
    token = "EAAB-open";
    struct Case {
        const char* code;
        const char* level;
        bool open; // which callback the status is for
        Report report;
    } cases[] = {
        {"OPEN_SESSION_SUCCESS", "OK", true, {true, false, std::nullopt}},
        {"OPEN_SESSION_CANCEL", "OK", true, {false, true, std::nullopt}},
        {"OPEN_SESSION_ERROR", "APPLICATION_TURNED_OFF", true, {false, false, "APPLICATION_TURNED_OFF"}},
        {"REAUTHORIZE_SESSION_SUCCESS", "OK", false, {true, false, std::nullopt}},
        {"REAUTHORIZE_SESSION_CANCEL", "OK", false, {false, true, std::nullopt}},
        {"REAUTHORIZE_SESSION_ERROR", "denied", false, {false, false, "denied"}},
    };
    for (const auto& c : cases) {
        std::vector<Report> opened, reauthorized;
        facebook().openSessionWithReadPermissions({"email"}, [&](bool s, bool u, const std::optional<std::string>& e) {
            opened.push_back({s, u, e});
        });
        facebook().reauthorizeSessionWithPublishPermissions(
            {"publish_actions"}, [&](bool s, bool u, const std::optional<std::string>& e) {
                reauthorized.push_back({s, u, e});
            });
        status(c.code, c.level);
        // The same status again must find the slot empty, so the count below stays at one.
        status(c.code, c.level);
        auto& mine = c.open ? opened : reauthorized;
        auto& other = c.open ? reauthorized : opened;
        ASSERT_EQ(mine.size(), 1u) << c.code << ": called once, then cleared";
        EXPECT_EQ(mine[0], c.report) << c.code;
        EXPECT_TRUE(other.empty()) << c.code;
        // The other kind is still pending: its own status ends it.
        status(c.open ? "REAUTHORIZE_SESSION_SUCCESS" : "OPEN_SESSION_SUCCESS", "OK");
        // This also empties the second slot, so no callback is left holding references to the
        // vectors of this round.
        EXPECT_EQ(other.size(), 1u) << c.code;
    }
    // Both requests are from the last round; the true in the third place is the default for
    // systemFlow.
    const Sent& open = last("openSessionWithPermissions");
    EXPECT_EQ(rt::JSON::stringify(open.arguments[0]), R"(["email"])");
    EXPECT_EQ(open.arguments[1].toString(), "read");
    EXPECT_TRUE(open.arguments[2].asBoolean());
    EXPECT_EQ(last("reauthorizeSessionWithPermissions").arguments[1].toString(), "publish");
}

// The fixture's token is empty, so the half reports no open session. No status is sent here, so
// the report can only have come from within the call itself.
TEST_F(FacebookTest, ReauthorisingWithoutASessionAnswersAtOnceAndSendsNothing)
{
    std::vector<Report> reports;
    facebook().reauthorizeSessionWithPublishPermissions(
        {"publish_actions"}, [&](bool s, bool u, const std::optional<std::string>& e) {
            reports.push_back({s, u, e});
        });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], (Report {false, false, "No opened session"}));
    // names() leaves out the question whether a session is open, which did reach the half.
    EXPECT_TRUE(names().empty());
}

TEST_F(FacebookTest, AnswersCarryTheCurrentTokenAndNamesStayUniqueWithinAMillisecond)
{
    // The clock stands still, so all three requests want the same name and the second and third
    // have to count upwards.
    facebook().clockSeam().install(std::make_shared<std::function<double()>>([] { return 1700000000123.0; }));
    std::vector<rt::Value> answers(3);
    for (int i = 0; i < 3; ++i)
        facebook().requestWithGraphPath(
            "me", rt::Value::null(), "GET", [&answers, i](const rt::Value& d) { answers[i] = d; });
    std::vector<std::string> callbackNames;
    for (const auto& s : sent)
        if (s.name == "requestWithGraphPath")
            callbackNames.push_back(s.arguments[4].toString());
    EXPECT_EQ(callbackNames, std::vector<std::string>({"1700000000123", "1700000000124", "1700000000125"}));

    // Set after the requests were sent, so finding it in the answer shows that the token is read
    // when the answer arrives.
    token = "EAAB-current";
    status(callbackNames[1], R"({"id":"7"})");
    EXPECT_EQ(rt::JSON::stringify(answers[1]), R"({"id":"7","accessToken":"EAAB-current"})");
    // Valid JSON, but the token cannot be set on null: the error is logged and the callback still
    // gets its answer.
    status(callbackNames[0], "null");
    EXPECT_TRUE(answers[0].isNull());
    EXPECT_TRUE(tracedLine("[Facebook] ERROR - ")) << "null takes no token";
    token.reset();
    // Here the parsing itself fails, and the callback gets null as well, so the request does not
    // stay pending.
    status(callbackNames[2], "not json");
    EXPECT_TRUE(answers[2].isNull());
    EXPECT_EQ(facebook().pendingAnswersForTesting(), 0u);
    // The name was erased with its first answer, so this one reaches nobody and the stored null
    // stays.
    status(callbackNames[2], R"({"id":"again"})");
    EXPECT_TRUE(answers[2].isNull()) << "an answered name is gone";
}

// Of the five members, the number, the boolean and the empty text are dropped, which leaves
// "message" and "link" with their values at the same positions.
TEST_F(FacebookTest, ParametersTravelAsTextPairsAndOnlyThreeMethodsAreSent)
{
    facebook().requestWithGraphPath("me/feed",
        rt::Value::object({{"message", "hi"}, {"count", 3}, {"flag", true}, {"empty", ""}, {"link", "https://x"}}),
        "POST");
    const Sent& request = last("requestWithGraphPath");
    EXPECT_EQ(request.arguments[0].toString(), "me/feed");
    EXPECT_EQ(rt::JSON::stringify(request.arguments[1]), R"(["message","link"])");
    EXPECT_EQ(rt::JSON::stringify(request.arguments[2]), R"(["hi","https://x"])");
    EXPECT_EQ(request.arguments[3].toString(), "POST");
    // Null parameters become two empty lists, not null arguments.
    facebook().requestWithGraphPath("me", rt::Value::null());
    EXPECT_EQ(rt::JSON::stringify(last("requestWithGraphPath").arguments[1]), "[]");

    // Compares counts because the half already has requests from above; the refused one must add
    // none.
    std::size_t before = names().size();
    bool answered = false;
    facebook().requestWithGraphPath("me", rt::Value::null(), "PUT", [&](const rt::Value&) { answered = true; });
    EXPECT_EQ(names().size(), before);
    EXPECT_TRUE(tracedLine("ERROR - Invalid HTTP method: PUT (must be GET, POST or DELETE)"));
    EXPECT_FALSE(answered);
}

// Takes the three ways through dialog(): no app to share with, an app that can share, and a feed
// with a recipient.
TEST_F(FacebookTest, AFeedWithoutRecipientGoesToTheSocialAppWhenItCanShare)
{
    rt::Value feed = rt::Value::object({{"link", "https://brimble.localhost"}, {"name", "Brimble"}, {"message", "m"}});
    facebook().dialog("feed", feed);
    EXPECT_EQ(last("webDialog").arguments[0].toString(), "feed") << "no app to share with";
    shareApp = true;
    facebook().dialog("feed", feed);
    const Sent& share = last("shareLinkDialog");
    EXPECT_EQ(share.arguments[0].toString(), "https://brimble.localhost");
    EXPECT_EQ(share.arguments[1].toString(), "Brimble");
    // The feed has no caption, so null holds its place among the arguments.
    EXPECT_TRUE(share.arguments[2].isNull());
    // A recipient sends the feed to the web dialog although shareApp is still true.
    feed.set("to", "71");
    sent.clear();
    facebook().dialog("feed", feed);
    EXPECT_EQ(names(), std::vector<std::string>({"webDialog"}));
}

// The comma-separated level arrives in the event as a list, and a logging status becomes a traced
// line.
TEST_F(FacebookTest, PermissionNeedsBecomeAnEventAndOtherStatusesChangeNothing)
{
    std::vector<std::string> permissions;
    facebook().addEventListener(
        FacebookPermissionEvent::PERMISSION_NEEDED, [&](FacebookPermissionEvent& e) { permissions = e.permissions(); });
    status("ACTION_REQUIRE_PERMISSION", "publish_actions,user_photos");
    EXPECT_EQ(permissions, std::vector<std::string>({"publish_actions", "user_photos"}));
    status("LOGGING", "Session closed");
    EXPECT_TRUE(tracedLine("[Facebook] Session closed"));
    // Neither code is a pending callback name, so both are ignored without an error.
    status("AppLink", "fallback but no error");
    status("1234", "{}");
    EXPECT_EQ(facebook().pendingAnswersForTesting(), 0u);
}

// Sends three launches: a URL of the social network, one of another scheme and one with no
// arguments. One call to the half must come of them.
TEST_F(FacebookTest, OnlyTheSocialNetworksLaunchUrlsAreHandedOnAndTheLogShowsNoQuery)
{
    facebook();
    rt::NativeApplication::instance().dispatchEvent(std::make_shared<rt::InvokeEvent>(rt::InvokeEvent::INVOKE, false,
        false, "", std::vector<std::string> {"fb42://authorize?expires_in=5#access_token=EAAB-secret"}));
    rt::NativeApplication::instance().dispatchEvent(std::make_shared<rt::InvokeEvent>(
        rt::InvokeEvent::INVOKE, false, false, "", std::vector<std::string> {"brimble://challenge/1"}));
    rt::NativeApplication::instance().dispatchEvent(std::make_shared<rt::InvokeEvent>(rt::InvokeEvent::INVOKE));
    EXPECT_EQ(names(), std::vector<std::string>({"handleOpenURL"}));
    // The half still gets the URL in full; the cut applies to the log line.
    EXPECT_EQ(last("handleOpenURL").arguments[0].toString(), "fb42://authorize?expires_in=5#access_token=EAAB-secret");
    EXPECT_TRUE(tracedLine("[Facebook] about to call handleOpenURL on fb42://authorize"));
    // The fixture's token is empty here, so the masking in log() has nothing to replace and the
    // secret is absent because the URL was cut at the "?".
    for (const auto& line : traced)
        EXPECT_EQ(line.find("EAAB-secret"), std::string::npos) << line;
}

TEST_F(FacebookTest, OffADeviceNothingReachesTheHalf)
{
    // The profile changes after the instance was made with a context, so it is the device check in
    // each method that holds the calls back, not a missing half.
    rt::Capabilities::useProfile("Desktop");
    bool called = false;
    facebook().init("42");
    facebook().openSessionWithReadPermissions(
        {"email"}, [&](bool, bool, const std::optional<std::string>&) { called = true; });
    // No reply is scripted, so the request ends without an answer.
    facebook().requestWithGraphPath("me");
    EXPECT_FALSE(facebook().isSessionOpen());
    EXPECT_EQ(facebook().accessToken(), std::nullopt);
    EXPECT_EQ(facebook().expirationTimestamp(), 0);
    EXPECT_TRUE(names().empty());
    EXPECT_FALSE(called);
}

} // namespace
} // namespace brimble
