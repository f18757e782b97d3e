#include "logic/controller/GuestSignIn.h"

#include "logic/controller/MobileAuthController.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace brimble {
namespace {

// The acceptance, the pairing and the way home, recorded: the guest must reach them through the
// controller, where the screens' tests stand in for them.
struct Auth : MobileAuthController {
    std::shared_ptr<TriggerFuture<rt::Value>> acceptance;
    std::vector<std::pair<std::string, std::string>> pairings;
    std::shared_ptr<TriggerFuture<rt::Value>> pairing;
    int wentHome {0};
    FuturePtr<rt::Value> acceptTermsAndPrivacyViaPopup() override
    {
        acceptance = TriggerFuture<rt::Value>::create();
        return acceptance;
    }
    FuturePtr<rt::Value> pairWithFacebook(const std::string& event, const std::string& ref) override
    {
        pairings.emplace_back(event, ref);
        pairing = TriggerFuture<rt::Value>::create();
        return pairing;
    }
    void deleteTrialFlagAndGoToMainScreen() override { ++wentHome; }
};

TEST(GuestSignInTest, AGuestWhoRefusesTheTermsIsLeftWhereTheyWere)
{
    testing::FakeGame game;
    Auth auth;
    GuestSignIn guest(auth);
    for (bool withValue : {false, true}) {
        SCOPED_TRACE(withValue);
        game.calls.clear();
        game.popups.clear();
        auto flow = guest.tryGame();
        ASSERT_TRUE(auth.acceptance) << "the acceptance is asked through the controller";
        EXPECT_EQ(game.events.back(), "Start without account");
        // Unanswered (no value) shows nothing; a failing acceptance with a value goes through
        // the common mapping, which knows no such code either.
        if (withValue)
            auth.acceptance->fail(rt::Value("mystery"));
        else
            auth.acceptance->fail();
        EXPECT_TRUE(flow->isComplete());
        EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showLoadingScreen"), 0);
        EXPECT_EQ(game.popups.size(), withValue ? 1u : 0u) << "only an unknown failure says the server failed";
        auth.acceptance.reset();
    }
}

TEST(GuestSignInTest, ThePairingWithTheSocialNetworkTakesTheGuestHomeOnlyOnceItSucceeds)
{
    testing::FakeGame game;
    Auth auth;
    GuestSignIn guest(auth);
    guest.pairWithFacebook();
    ASSERT_EQ(auth.pairings.size(), 1u);
    EXPECT_EQ(auth.pairings[0], std::make_pair(std::string("Pair PlayNow Acct with Facebook"), std::string("Auth")));
    auth.pairing->fail(rt::Value("CANCELLED_BY_USER"));
    EXPECT_EQ(auth.wentHome, 0);

    guest.pairWithFacebook();
    auth.pairing->complete(rt::Value::null());
    EXPECT_EQ(auth.wentHome, 1);
}

} // namespace
} // namespace brimble
