// The platform's accounts as a player meets them: the sign-up's mail, the addresses taken, the
// lock-out after failed log-ins and its end, and the game server's sessions, each against the
// services of an App run in this process, on the servers' one settable clock.
#include "App.h"
#include "AppTest.h"
#include "Clock.h"
#include "Digest.h"
#include "GamePlayers.h"
#include "Service.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using nlohmann::json;

class AccountPathsTest : public devserver::testing::AppTest {
protected:
    AccountPathsTest()
        : AppTest("devserver-accounts")
    {
    }
    void TearDown() override
    {
        devserver::setClock(std::nullopt);
        AppTest::TearDown();
    }

    json api(const std::string& path, httplib::Params form) const
    {
        form.emplace("apiVersion", "1.3.0");
        auto result = client(app->service("platform")->url()).Post("/api" + path, form);
        if (!result)
            throw std::runtime_error("no reply from " + path);
        return json::parse(result->body);
    }
    static std::string hashOf(const std::string& password)
    {
        return devserver::sha256Hex(password + "Tune Quiz rocks big!");
    }
    json logIn(const std::string& email, const std::string& password) const
    {
        return api(
            "/user/account/authenticate", {{"appId", "Brimble"}, {"email", email}, {"passwordHash", hashOf(password)}});
    }
    void failLogIns(const std::string& email, int times) const
    {
        for (int i = 0; i < times; ++i)
            ASSERT_EQ(logIn(email, "wrong guess")["error"], "INVALID_PASSWORD");
    }
    json mails(const std::string& to) const
    {
        auto result = client(app->controlUrl()).Get("/mail?to=" + to);
        return result ? json::parse(result->body)["mails"] : json::array();
    }
    // Follows the newest link of that kind mailed to the address (a POST with `form` for a form).
    int follow(const std::string& to, const std::string& kind, const httplib::Params& form = {}) const
    {
        json list = mails(to);
        if (list.empty() || list.back()["kind"] != kind)
            return 0;
        const std::string link = list.back()["link"].get<std::string>();
        const std::string path = link.substr(app->service("web")->url().size());
        auto web = client(app->service("web")->url());
        if (form.empty()) {
            auto page = web.Get(path);
            return page ? page->status : 0;
        }
        httplib::Params withCode = form;
        withCode.emplace("code", link.substr(link.find("code=") + 5));
        auto page = web.Post(path.substr(0, path.find('?')), withCode);
        return page ? page->status : 0;
    }
    void setClockSeconds(double seconds) const { control("/clock", {{"now", seconds}}); }
};

TEST_F(AccountPathsTest, AnEmailSignUpMailsTheActivationLinkItAnnounces)
{
    json made
        = api("/user/account/create", {{"appId", "Brimble"}, {"email", "fresh@example.org"}, {"deviceId", "d-1"}});
    ASSERT_TRUE(made.contains("authToken")) << made.dump();
    json list = mails("fresh@example.org");
    ASSERT_EQ(list.size(), 1u) << list.dump();
    EXPECT_EQ(list[0]["kind"], "confirm");
    EXPECT_EQ(follow("fresh@example.org", "confirm"), 200);
    json me = api("/client/init", {{"authToken", made["authToken"].get<std::string>()}, {"fields", R"(["users"])"}});
    EXPECT_EQ(me["users"][made["userId"].get<std::string>()]["emails"], json::array({"fresh@example.org"}));

    // Guests and social-network accounts have no address to confirm.
    api("/user/account/create", {{"appId", "Brimble"}, {"deviceId", "d-2"}});
    EXPECT_EQ(mails("").size(), 1u);
}

TEST_F(AccountPathsTest, AddressesWithMarkupAreRefusedLikeOtherInvalidOnes)
{
    const std::string token = control("/users", {{"username", "holder"}})["authToken"].get<std::string>();
    struct Case {
        const char* address;
        bool valid;
    };
    const Case cases[] = {
        {"<b>bold</b>@example.org", false},
        {"x@exa<mple.org", false},
        {"\"quoted\"@example.org", false},
        {"two words@example.org", false},
        {"x&lt;y@example.org", false},
        {"x@example..org", false},
        {"x@example.org>", false},
        {"o'brien@example.org", true},
        {"first.last+tag@mail-host.example.co.uk", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        json created = api("/user/account/create", {{"appId", "Brimble"}, {"email", c.address}});
        json pending = api("/user/account/pairing/add", {{"authToken", token}, {"email", c.address}});
        if (c.valid) {
            EXPECT_FALSE(created.contains("error")) << created.dump();
            // The address is the new account's now: the pairing refuses it for being taken.
            EXPECT_NE(pending.value("error", std::string()), "INVALID_EMAIL") << pending.dump();
        } else {
            EXPECT_EQ(created, json({{"error", "INVALID_EMAIL"}}));
            EXPECT_EQ(pending, json({{"error", "INVALID_EMAIL"}}));
        }
    }
    json me = api("/client/init", {{"authToken", token}, {"fields", R"(["pendingReminders"])"}});
    for (const auto& [address, reminder] : me["pendingReminders"].items()) {
        const bool valid = std::any_of(
            std::begin(cases), std::end(cases), [&](const Case& c) { return c.valid && address == c.address; });
        EXPECT_TRUE(valid) << address << " waits on the account";
    }
}

TEST_F(AccountPathsTest, APasswordResetEndsTheLockOut)
{
    control("/users",
        {{"userId", "locked"}, {"username", "locked"}, {"emails", json::array({"locked@example.org"})},
            {"passwordHash", hashOf("old secret")}});
    failLogIns("locked@example.org", 5);
    ASSERT_EQ(logIn("locked@example.org", "old secret")["error"], "TOO_FREQUENT_ATTEMPTS");

    ASSERT_FALSE(post("/user/passwordemail/", {{"email", "locked@example.org"}}).contains("error"));
    ASSERT_EQ(follow("locked@example.org", "password", {{"password", "new secret"}}), 200);
    json in = logIn("locked@example.org", "new secret");
    EXPECT_TRUE(in.contains("authToken")) << in.dump();
}

TEST_F(AccountPathsTest, ALockOutEndsWithItsWindowAfterTheClockGoesBack)
{
    control("/users",
        {{"userId", "guesser"}, {"username", "guesser"}, {"emails", json::array({"guesser@example.org"})},
            {"passwordHash", hashOf("secret")}});
    const double now = devserver::nowExactSeconds();
    failLogIns("guesser@example.org", 5);
    ASSERT_EQ(logIn("guesser@example.org", "secret")["error"], "TOO_FREQUENT_ATTEMPTS");
    // A test's loop sets the servers' clock years back: the failures lie in its future.
    setClockSeconds(now - 3.0 * 365 * 86400);
    json in = logIn("guesser@example.org", "secret");
    EXPECT_TRUE(in.contains("authToken")) << in.dump();

    // The window itself still holds on the clock set back.
    failLogIns("guesser@example.org", 5);
    EXPECT_EQ(logIn("guesser@example.org", "secret")["error"], "TOO_FREQUENT_ATTEMPTS");
    setClockSeconds(devserver::nowExactSeconds() + 301);
    EXPECT_TRUE(logIn("guesser@example.org", "secret").contains("authToken"));
}

// A log-out signs the player out of every game session: the game's own log-out ends them all, and
// the platform's log-out of a token ends those opened with it (the start-up one and the game's
// own), so none answers with the token of a player who left. Nobody else's ends.
TEST_F(AccountPathsTest, ALogOutEndsEveryGameSessionOfThePlayer)
{
    struct Case {
        const char* name;
        bool platform;
    };
    for (const Case& c : {Case {"the game's log-out", false}, Case {"the platform's log-out", true}}) {
        SCOPED_TRACE(c.name);
        Player early = player(std::string("leaver by ") + c.name);
        // The game's own record request opens a second session beside the start-up one.
        json own = post("/user/get-create-grando/", {{"authToken", early.platformToken}});
        Player game {early.id, own["user"]["token"].get<std::string>(), early.platformToken};
        Player other = player(std::string("stayer by ") + c.name);
        ASSERT_FALSE(call(game, "/user/data/").contains("error"));

        if (c.platform)
            EXPECT_EQ(
                api("/user/account/logout", {{"appId", "Brimble"}, {"authToken", early.platformToken}})["success"],
                true);
        else
            call(early, "/user/logout/", {{"deviceType", "iOS iPhone5"}});
        EXPECT_EQ(call(early, "/user/data/")["error"], "AUTHENTICATION_FAILED");
        EXPECT_EQ(call(game, "/user/data/")["error"], "AUTHENTICATION_FAILED");
        EXPECT_FALSE(call(other, "/user/data/").contains("error")) << "another player stays signed in";
    }
}

TEST_F(AccountPathsTest, GameSessionsExpireAfterTheirLifetime)
{
    Player p = player("ager");
    const double now = devserver::nowExactSeconds();
    const double lifetime = static_cast<double>(devserver::GamePlayers::SESSION_LIFETIME_MS) / 1000;
    // Opened "later" than a clock set back: still good there.
    setClockSeconds(now - 365 * 86400.0);
    EXPECT_FALSE(call(p, "/user/data/").contains("error"));
    setClockSeconds(now + lifetime - 60);
    EXPECT_FALSE(call(p, "/user/data/").contains("error"));
    setClockSeconds(now + lifetime + 1);
    EXPECT_EQ(call(p, "/user/data/")["error"], "AUTHENTICATION_FAILED");
    // Ended, not only refused: the clock set back again does not bring it back.
    setClockSeconds(now);
    EXPECT_EQ(call(p, "/user/data/")["error"], "AUTHENTICATION_FAILED");
    // A new record request opens a fresh one.
    Player again {p.id,
        post("/user/get-create-grando/", {{"authToken", p.platformToken}})["user"]["token"].get<std::string>(),
        p.platformToken};
    EXPECT_FALSE(call(again, "/user/data/").contains("error"));
}

} // namespace
