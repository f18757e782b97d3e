// The ways into a platform account, the logout and the accounts this device used before, against
// the local platform server.

#include "brimsdk/services/LoginService.h"

#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimTrackingEvent.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/CredentialStore.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/services/TrackingService.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/LoginTestLibrary.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace brim {
namespace {

using brimble::testing::ScriptedReply;
using rt::Value;

class LoginServiceTest : public testing::LoginTestLibrary {
protected:
    // Signals of the login service in the order they came.
    std::vector<std::string> signals;
    void listen()
    {
        LoginService& login = Brim::loginService();
        login.loggingIn->add([this] { signals.push_back("loggingIn"); });
        login.loggedIn->add([this](const std::shared_ptr<BrimMe>& me) {
            // The new user is current and the queued model signals are out by now.
            signals.push_back(Brim::me() == me && me ? "loggedIn" : "loggedIn without Brim.me");
        });
        login.loggingOut->add([this] { signals.push_back("loggingOut"); });
        login.loggedOut->add([this] { signals.push_back("loggedOut"); });
    }
    // The login events tracked since the library was configured, in their order.
    static std::vector<Value> loginEvents()
    {
        std::vector<Value> out;
        for (const auto& event : Brim::tracking().trackedForTesting()) {
            if (event.name.rfind("login", 0) == 0)
                out.push_back(event.data);
        }
        return out;
    }
};

TEST_F(LoginServiceTest, EveryWayInAndItsFailures)
{
    const std::string emailUser = unique("ann") + "@login.org";
    Value ann = seed(R"({"username":")" + unique("login_ann") + R"(","emails":[")" + emailUser
        + R"("],"passwordHash":")" + hashOf("pw") + R"("})");
    Value fbUser = seed(R"({"username":")" + unique("login_fb") + R"(","facebookId":"fb-login-1"})");
    server.control("POST", "/facebook/tokens", R"({"fbToken":"fb-tok-1","facebookId":"fb-login-1"})");
    server.control("POST", "/facebook/tokens", R"({"fbToken":"fb-tok-2","facebookId":"fb-login-2"})");
    server.control("POST", "/facebook/tokens", R"({"fbToken":"fb-tok-3","facebookId":"fb-login-3"})");
    const std::string newEmail = unique("new") + "@login.org";

    struct Row {
        std::string name;
        std::function<brimble::FuturePtr<Value>(LoginService&)> act;
        std::string error; // empty: success
        std::string path; // the request sent; empty: none
        std::vector<std::pair<std::string, std::string>> fields; // sent as these texts ("*": present)
        std::vector<std::string> absent;
        bool signalsAndTracking {true};
    };
    auto account = [](const std::string& id, std::optional<std::string> token, std::optional<std::string> app) {
        auto made = std::make_shared<BrimPotentialAccount>(id);
        made->_authToken = std::move(token);
        made->_authAppId = std::move(app);
        return made;
    };
    const std::string authenticate = "/api/user/account/authenticate";
    const std::string create = "/api/user/account/create";
    const std::vector<Row> rows {
        {"e-mail", [&](LoginService& l) { return l.logInWithEmail(emailUser, "pw"); }, "", authenticate,
            {{"email", emailUser}, {"passwordHash", brimble::testing::DevServer::masked(hashOf("pw"))},
                {"appId", "Brimble"}, {"deviceIds", "*"}},
            {"password"}},
        {"e-mail, wrong password", [&](LoginService& l) { return l.logInWithEmail(emailUser, "nope"); },
            "INVALID_PASSWORD", authenticate, {}, {}},
        {"e-mail, unknown address", [&](LoginService& l) { return l.logInWithEmail("nobody@login.org", "pw"); },
            "USER_NOT_FOUND", authenticate, {}, {}},
        {"e-mail, bad address", [&](LoginService& l) { return l.logInWithEmail("not an address", "pw"); },
            "INVALID_EMAIL", "", {}, {}, false},
        {"single sign-on",
            [&](LoginService& l) {
                return l.loginWithSSO(account("x", ann.get("authToken").toString(), std::string("Flickory")));
            },
            "", authenticate, {{"appId", "Brimble"}, {"deviceIds", "*"}}, {"authAppId"}},
        {"single sign-on without a token",
            [&](LoginService& l) { return l.loginWithSSO(account("x", {}, {"Flickory"})); }, "INVALID_INPUT", "", {},
            {}, false},
        {"single sign-on, stale token",
            [&](LoginService& l) {
                return l.loginWithSSO(account("x", std::string("stale"), std::string("Flickory")));
            },
            "AUTHENTICATION_FAILED", authenticate, {}, {}},
        {"social network",
            [&](LoginService& l) {
                facebook->accessToken = "fb-tok-1";
                auto f = l.loginWithFacebook();
                facebook->pendingSuccess();
                return f;
            },
            "", authenticate, {{"fbToken", brimble::testing::DevServer::masked("fb-tok-1")}, {"appId", "Brimble"}},
            {"emailToPair"}},
        {"social network, cancelled",
            [&](LoginService& l) {
                auto f = l.loginWithFacebook();
                facebook->pendingCancel();
                return f;
            },
            "CANCELLED_BY_USER", "", {}, {}},
        {"social network, turned off",
            [&](LoginService& l) {
                auto f = l.loginWithFacebook();
                facebook->pendingError("APPLICATION_TURNED_OFF");
                return f;
            },
            "CANCELLED_BY_SYSTEM", "", {}, {}},
        {"social network, other error",
            [&](LoginService& l) {
                auto f = l.loginWithFacebook();
                facebook->pendingError("timeout");
                return f;
            },
            "FACEBOOK_ERROR", "", {}, {}},
        {"social network, another account",
            [&](LoginService& l) {
                facebook->accessToken = "fb-tok-1";
                facebook->myUserInfo.clear();
                auto f = l.loginWithFacebook(std::nullopt, std::string("fb-someone-else"));
                facebook->pendingSuccess();
                facebook->myUserInfo.at(0)(Value::object({{"id", "fb-login-1"}}));
                return f;
            },
            "NOT_EXPECTED_ACCOUNT", "", {}, {}},
        {"social network, empty address to pair",
            [&](LoginService& l) {
                facebook->accessToken = "fb-tok-2";
                auto f = l.loginWithFacebook(std::string(""));
                facebook->pendingSuccess();
                return f;
            },
            "USER_NOT_FOUND", authenticate, {}, {"emailToPair"}},
        {"social network, paired by address",
            [&](LoginService& l) {
                facebook->accessToken = "fb-tok-2";
                auto f = l.loginWithFacebook(emailUser);
                facebook->pendingSuccess();
                return f;
            },
            "", authenticate, {{"emailToPair", emailUser}}, {}},
        {"guest", [&](LoginService& l) { return l.createUserAsAnonymous(); }, "", create,
            {{"appId", "Brimble"}, {"deviceId", "*"}, {"locale", "*"}}, {"deviceIds"}},
        {"e-mail account", [&](LoginService& l) { return l.createUserWithEmail(newEmail); }, "", create,
            {{"email", newEmail}, {"deviceId", "*"}}, {"passwordHash"}},
        {"e-mail account, address taken", [&](LoginService& l) { return l.createUserWithEmail(emailUser); },
            "USER_ALREADY_EXISTS", create, {}, {}},
        {"social-network account without a token", [&](LoginService& l) { return l.createUserWithFacebook(); },
            "INVALID_FB_TOKEN", "", {}, {}, false},
        {"social-network account",
            [&](LoginService& l) {
                facebook->accessToken = "fb-tok-3";
                return l.createUserWithFacebook();
            },
            "", create, {{"fbToken", brimble::testing::DevServer::masked("fb-tok-3")}}, {}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        configure();
        listen();
        facebook->accessToken.reset();
        const int64_t since = server.logMark();
        auto future = row.act(Brim::loginService());
        ASSERT_TRUE(settle(future));
        EXPECT_EQ(errorOf(future), row.error.empty() ? "(succeeded)" : row.error);

        auto sent = server.log(since, "platform", row.path.empty() ? "/api/user/*" : row.path);
        ASSERT_EQ(sent.size(), row.path.empty() ? 0u : 1u);
        for (const auto& [name, value] : row.fields) {
            if (value == "*")
                EXPECT_TRUE(sent[0].field(name).has_value()) << name;
            else
                EXPECT_EQ(sent[0].field(name), value) << name;
        }
        for (const auto& name : row.absent)
            EXPECT_FALSE(sent.empty() ? false : sent[0].field(name).has_value()) << name;

        std::vector<std::string> expectedSignals;
        std::vector<std::string> expectedEvents;
        if (row.signalsAndTracking) {
            expectedSignals = {"loggingIn"};
            expectedEvents = {"loginAttempt", row.error.empty() ? "loginSuccess" : "loginError"};
            if (row.error.empty())
                expectedSignals.push_back("loggedIn");
        }
        EXPECT_EQ(signals, expectedSignals);
        auto events = loginEvents();
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.get("eventName").toString());
        EXPECT_EQ(names, expectedEvents);
        for (const auto& e : events) {
            EXPECT_EQ(e.get("installId").toString(), *Brim::tracking().installId());
            if (e.get("eventName").toString() == "loginError") {
                EXPECT_EQ(e.get("loginErrorMessage"), Value(row.error));
            }
        }

        if (row.error.empty()) {
            ASSERT_NE(Brim::me(), nullptr);
            EXPECT_EQ(Brim::authToken().has_value(), true);
            if (row.name == "guest") {
                EXPECT_TRUE(Brim::me()->isAnonymous());
            }
            Brim::reset();
        } else {
            EXPECT_EQ(Brim::me(), nullptr);
        }
        signals.clear();
        testing::closeLibrary(loop);
    }
}

TEST_F(LoginServiceTest, AGuestIsAGuestAndAReplyWithoutAnIdChangesNothing)
{
    configure();
    server.script(
        ScriptedReply("platform", "/api/user/account/create").withBody(R"({"userId":"g-1","authToken":"g-tok"})"));
    auto guest = Brim::loginService().createUserAsAnonymous();
    ASSERT_TRUE(settle(guest));
    ASSERT_EQ(errorOf(guest), "(succeeded)");
    EXPECT_EQ(Brim::me()->id(), "g-1");
    EXPECT_TRUE(Brim::me()->isAnonymous());

    // A success without the user's id: no record, nothing changes, a login error is tracked.
    server.script(ScriptedReply("platform", "/api/user/account/authenticate").withBody(R"({"authToken":"x"})"));
    auto broken = Brim::loginService().logInWithEmail("ann@login.org", "pw");
    ASSERT_TRUE(settle(broken));
    EXPECT_EQ(errorOf(broken), "SERVER_ERROR");
    EXPECT_EQ(Brim::me()->id(), "g-1");
    EXPECT_EQ(Brim::authToken(), "g-tok");
    auto events = loginEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().get("loginErrorMessage"), Value("SERVER_ERROR"));
    Brim::reset();
}

TEST_F(LoginServiceTest, LogOutWithNobodySignedInSendsNothing)
{
    configure();
    listen();
    const int64_t since = server.logMark();
    auto out = Brim::loginService().logOut();
    ASSERT_TRUE(out->isComplete());
    EXPECT_EQ(errorOf(out), "(succeeded)");
    EXPECT_EQ(signals, std::vector<std::string> {"loggedOut"});
    loop->runUntil([] { return false; }, 200);
    EXPECT_TRUE(server.log(since, "platform", "/api/user/account/logout").empty());
}

TEST_F(LoginServiceTest, LogOutPurgesAtOnceAndItsBatchGoesOutOnce)
{
    configure();
    listen();
    Value ann = seed(R"({"username":")" + unique("logout_ann") + R"(","emails":["out@login.org"],"passwordHash":")"
        + hashOf("pw") + R"("})");
    auto in = Brim::loginService().logInWithEmail("out@login.org", "pw");
    ASSERT_TRUE(settle(in));
    ASSERT_EQ(errorOf(in), "(succeeded)");
    const std::string id = Brim::me()->id();
    const std::string token = *Brim::authToken();
    // Signed in, these wait for a batch.
    Brim::tracking().trackEvent("pageView", Value::object({{"page", "home"}}));
    Brim::tracking().trackEvent("pageView", Value::object({{"page", "shop"}}));
    ASSERT_TRUE(loop->runUntil([&] { return std::filesystem::exists(directory.storage() / "data.db"); }));
    ASSERT_TRUE(StorageManager::instance().exists("brimMyUserData.amf"));

    const int64_t since = server.logMark();
    server.script(ScriptedReply("platform", "/api/user/account/logout").withDelay(400));
    signals.clear();
    auto out = Brim::loginService().logOut();
    // Everything local is gone before the server answers.
    EXPECT_EQ(Brim::me(), nullptr);
    EXPECT_TRUE(Store::instance().getModelsOfType(BrimMe::staticClassInfo()).empty());
    EXPECT_FALSE(StorageManager::instance().exists("brimMyUserData.amf"));
    EXPECT_EQ(sso->credentials, std::nullopt);
    EXPECT_EQ(signals, std::vector<std::string> {"loggingOut"});
    ASSERT_TRUE(settle(out));
    EXPECT_EQ(signals, (std::vector<std::string> {"loggingOut", "loggedOut"}));
    Value value;
    out->onSuccess([&](const Value& v) { value = v; });
    EXPECT_EQ(value, Value(id));
    ASSERT_TRUE(loop->runUntil([&] { return !std::filesystem::exists(directory.storage() / "data.db"); }));

    // The batch sent on logging out arrived once; none of its events comes again.
    Brim::tracking().trackEvent("afterwards");
    ASSERT_TRUE(loop->runUntil([&] {
        for (const auto& e : receivedEvents(since))
            if (e.get("eventName").toString() == "afterwards")
                return true;
        return false;
    }));
    int pageViews = 0;
    for (const auto& e : receivedEvents(since))
        pageViews += e.get("eventName").toString() == "pageView" ? 1 : 0;
    EXPECT_EQ(pageViews, 2);
    auto batches = server.log(since, "platform", "/api/tracking/event/batch");
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches[0].field("authToken"), brimble::testing::DevServer::masked(token))
        << "the first batch is the logging-out one, still with the user's token";
    EXPECT_EQ(server.log(since, "platform", "/api/user/account/logout").size(), 1u);
}

TEST_F(LoginServiceTest, TheKeychainsAccountLogsInWithoutAPassword)
{
    Value carl = seed(R"({"username":")" + unique("sso_carl") + R"(","firstName":"Carl","appId":"Flickory"})");
    const std::string token = carl.get("authToken").toString();
    const std::string id = carl.get("userId").toString();
    sso->credentials = R"({"userId":")" + id + R"(","authToken":")" + token
        + R"(","authAppId":"Flickory","lastConnectionTime":1401624000000})";
    configure();
    const int64_t since = server.logMark();
    auto accounts = Brim::loginService().getPotentialAccounts();
    ASSERT_TRUE(settle(accounts));
    ASSERT_EQ(errorOf(accounts), "(succeeded)");
    auto sent = server.log(since, "platform", "/api/client/device/init");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("authToken"), brimble::testing::DevServer::masked(token));
    EXPECT_TRUE(sent[0].field("deviceIds").has_value());
    EXPECT_EQ(sent[0].field("deviceOSVersion"), "19");

    auto held = Brim::loginService().getCachedPotentialAccounts();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]->id(), id);
    EXPECT_TRUE(held[0]->canLoginWithSSO());
    EXPECT_EQ(held[0]->displayName(), "Carl");
    EXPECT_EQ(held[0]->lastConnectionTime(), 1401624000000.0);
    auto in = Brim::loginService().loginWithSSO(held[0]);
    ASSERT_TRUE(settle(in));
    ASSERT_EQ(errorOf(in), "(succeeded)");
    EXPECT_EQ(Brim::me()->id(), id);
    EXPECT_NE(Brim::authToken(), token) << "the login's own token, for this app";
    Brim::reset();
}

TEST_F(LoginServiceTest, MalformedKeychainTextGivesNoAccountAndStaysOutOfTheLog)
{
    configure();
    const std::vector<std::string> texts {R"({"userId":"k-1","authToken":"secret-tok-1")", R"(["secret-tok-2"])",
        R"({"userId":"k-3","authToken":12,"note":"secret-tok-3"})",
        R"({"userId":"k-4","authToken":"secret-tok-4","lastConnectionTime":"soon"})"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        sso->credentials = text;
        BrimLogCapture log;
        const int64_t since = server.logMark();
        auto accounts = Brim::loginService().getPotentialAccounts();
        ASSERT_TRUE(settle(accounts));
        EXPECT_EQ(errorOf(accounts), "(succeeded)");
        EXPECT_TRUE(Brim::loginService().getCachedPotentialAccounts().empty());
        auto sent = server.log(since, "platform", "/api/client/device/init");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_FALSE(sent[0].field("authToken").has_value());
        bool logged = false;
        for (const auto& line : log.lines()) {
            logged = logged || line.find("could not convert credentials") != std::string::npos;
            EXPECT_EQ(line.find("secret-tok"), std::string::npos) << line;
        }
        EXPECT_TRUE(logged);
    }
}

TEST_F(LoginServiceTest, AccountsAreMostRecentFirstThenTheOthersInTheirOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> times;
        std::vector<double> sorted;
    };
    const std::vector<Case> cases {
        {{5, 9}, {9, 5}},
        {{9, 5}, {9, 5}},
        {{nan, 5, 9}, {9, 5, nan}},
        {{5, nan, 9}, {9, 5, nan}},
        {{9, nan}, {9, nan}},
        {{nan, 9}, {9, nan}},
    };
    for (const Case& c : cases) {
        LoginService::PotentialAccounts accounts;
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            accounts.push_back(std::make_shared<BrimPotentialAccount>("a" + std::to_string(i)));
            accounts.back()->_lastConnectionTime = c.times[i];
        }
        // Two accounts without a time keep their order.
        accounts.push_back(std::make_shared<BrimPotentialAccount>("z1"));
        accounts.insert(accounts.begin(), std::make_shared<BrimPotentialAccount>("z0"));
        LoginService::sortByLastConnectionTime(accounts);
        std::vector<std::string> noTime;
        for (std::size_t i = 0; i < c.sorted.size(); ++i) {
            double t = accounts[i]->lastConnectionTime();
            EXPECT_TRUE(std::isnan(c.sorted[i]) ? std::isnan(t) : t == c.sorted[i]);
        }
        for (const auto& a : accounts) {
            if (a->id()[0] == 'z')
                noTime.push_back(a->id());
        }
        EXPECT_EQ(noTime, (std::vector<std::string> {"z0", "z1"}));
    }
}

TEST_F(LoginServiceTest, AccountEntriesKeepWhatTheyDoNotRepeat)
{
    configure();
    LoginService& login = Brim::loginService();
    auto first = login.processPotentialAccountData(
        Value::object({{"userId", 42}, {"authToken", "t-1"}, {"authAppId", "Flickory"}, {"firstName", "Dora"},
            {"appIds", Value::array({"Flickory"})}, {"loginMethods", Value::array({"email", "facebook"})}}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id(), "42");
    auto again = login.processPotentialAccountData(Value::object({{"userId", "42"}, {"facebookId", "fb-9"},
        {"appIds", Value::array({"Brimble"})}, {"loginMethods", Value::array({"facebook"})}, {"lastName", 7}}));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->authToken(), "t-1");
    EXPECT_EQ(first->apps()->length(), 2u);
    EXPECT_EQ(first->loginMethods()->length(), 1u);
    EXPECT_EQ(first->displayName(), "Dora") << "a last name that is not a text is skipped";
    EXPECT_EQ(first->pictureURL(), BrimSdkConfig::graphApiRoot() + "fb-9/picture/");
    login.processPotentialAccountData(Value::object({{"userId", "42"}, {"pictureUrl", "https://pics/42.png"}}));
    EXPECT_EQ(first->pictureURL(), "https://pics/42.png");
    EXPECT_EQ(login.processPotentialAccountData(Value::object({{"username", "x"}})), nullptr);
    EXPECT_EQ(BrimPotentialAccount("n").displayName(), "?");
}

} // namespace
} // namespace brim
