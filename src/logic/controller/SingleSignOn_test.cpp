/*
 * Checks which way in a remembered account takes, and what opens when its token fails. A
 * controller double records the sign-in calls and a recording navigation the screens, so each case
 * compares both lists and a wrong extra step shows as well as a missing one. The double keeps the
 * token's future, which lets a test fail it at a moment of its choosing.
 */
#include "logic/controller/SingleSignOn.h"

#include "brimsdk/core/BrimPotentialAccount.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/RecordingAuthNavigation.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// The other ways in, recorded: the remembered account's choice must reach them through the
// controller, where a screen's test stands in for them.
struct Auth : MobileAuthController {
    std::vector<std::string> calls;
    std::shared_ptr<TriggerFuture<rt::Value>> sso;
    FuturePtr<rt::Value> loginWithFacebook() override
    {
        calls.push_back("facebook");
        // Nobody completes this future, so only the choice itself is under test.
        return TriggerFuture<rt::Value>::create();
    }
    FuturePtr<rt::Value> loginWithSSO(const PotentialAccountPtr&) override
    {
        calls.push_back("sso");
        // A fresh future per call, still pending when it is returned; a test can fail it later
        // through `sso`.
        sso = TriggerFuture<rt::Value>::create();
        return sso;
    }
};

using Navigation = testing::RecordingAuthNavigation;

TEST(SingleSignOnTest, ARememberedAccountSignsInTheBestWayItCanOrOpensTheRightScreen)
{
    struct Case {
        const char* name;
        std::optional<std::string> facebookId;
        std::optional<std::string> token;
        std::optional<std::string> email;
        std::vector<std::string> calls;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases {
        {"social network first", "fb-1", "token", "ada@example.com", {"facebook"}, {}},
        {"an empty social id is none", "", std::nullopt, "ada@example.com", {}, {"logIn"}},
        {"a token", std::nullopt, "token", "ada@example.com", {"sso"}, {}},
        {"an address only", std::nullopt, std::nullopt, "ada@example.com", {}, {"logIn"}},
        {"nothing to sign in with", std::nullopt, std::nullopt, std::nullopt, {}, {"welcome"}},
    };
    testing::FakeGame game;
    Navigation navigation;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each row, since the recorded calls and the stored address would
        // otherwise carry over; navigation and game are shared and cleared by hand instead.
        Auth auth;
        SingleSignOn sso(auth);
        auto account = std::make_shared<brim::BrimPotentialAccount>("id");
        account->_facebookId = c.facebookId;
        account->_authToken = c.token;
        // The app id comes only with a token, so a row without a token has neither.
        account->_authAppId = c.token ? std::optional<std::string>("app") : std::nullopt;
        account->_email = c.email;
        navigation.shown.clear();
        game.events.clear();
        sso.logInWithPotentialAccount(account);
        EXPECT_EQ(auth.calls, c.calls);
        EXPECT_EQ(navigation.shown, c.shown);
        EXPECT_EQ(game.events, std::vector<std::string> {"Welcome Back Login"});
        // `*c.email` is read only for rows that open the log-in, and both of those have an
        // address; in the other rows the input must stay empty.
        EXPECT_EQ(auth.currentEmailInput, c.shown == std::vector<std::string> {"logIn"} ? *c.email : "");
    }

    // No account at all: the welcome.
    Auth auth;
    SingleSignOn sso(auth);
    navigation.shown.clear();
    sso.logInWithPotentialAccount(nullptr);
    EXPECT_EQ(navigation.shown, std::vector<std::string> {"welcome"});
}

TEST(SingleSignOnTest, AFailedTokenOpensTheLogInWithTheAccountsAddress)
{
    testing::FakeGame game;
    Navigation navigation;
    Auth auth;
    SingleSignOn sso(auth);
    auto account = std::make_shared<brim::BrimPotentialAccount>("id");
    account->_authToken = "token";
    account->_authAppId = "app";
    account->_email = "ada@example.com";
    sso.logInWithPotentialAccount(account);
    ASSERT_TRUE(auth.sso);
    EXPECT_TRUE(navigation.shown.empty()) << "nothing opens while the token is tried";
    auth.sso->fail(rt::Value("INVALID_TOKEN"));
    EXPECT_EQ(navigation.shown, std::vector<std::string> {"logIn"});
    EXPECT_EQ(auth.currentEmailInput, "ada@example.com");
}

} // namespace
} // namespace brimble
