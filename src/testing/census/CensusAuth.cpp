// The census of the auth screens: the sign-in flow of a phone the game does not know yet, and
// the trial welcome of a guest who chooses to keep the account.
#include "testing/census/Census.h"

#include "testing/DevServer.h"
#include "testing/journeys/Journeys.h"

#include "app/game/Game.h"
#include "brimsdk/core/BrimPotentialAccount.h"
#include "core/log/Milestones.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/MobileAuthController.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/authentication/AuthAbstractScreen.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"

namespace brimble::testing {

namespace {

using Accounts = std::vector<std::shared_ptr<brim::BrimPotentialAccount>>;

// A remembered account of the kind the platform library keeps after an e-mail log-in: no token,
// so that its button opens the log-in form with the address filled in.
std::shared_ptr<brim::BrimPotentialAccount> rememberedEmailAccount(
    const std::string& first, const std::string& last, const std::string& email)
{
    auto account = std::make_shared<brim::BrimPotentialAccount>();
    account->_firstName = first;
    account->_lastName = last;
    account->_email = email;
    return account;
}

// The sign-in flow at its root, with the accounts the phone remembers (none unless given) and
// the forms' remembered inputs as given.
std::shared_ptr<AuthNavigationContainer> flow(
    Census& c, Accounts remembered = {}, const std::string& email = "", const std::string& username = "")
{
    if (remembered.empty())
        AuthAbstractScreen::accountsSource = nullptr;
    else
        AuthAbstractScreen::accountsSource = [remembered] { return remembered; };
    if (MobileAuthController* auth = MobileAuthController::instance()) {
        auth->currentEmailInput = email;
        auth->currentUsernameInput = username;
    }
    // A fresh phone's welcome stands under the game's intro until it ends.
    c.player().waitUntil(
        "the intro animation ends", [&] { return c.player().logged(Milestones::REMOVE_INTRO_ANIMATION); });
    auto container = AuthNavigationContainer::instance();
    if (c.screens().getCurrentScreen() != container)
        c.screens().showSignupScreen();
    else
        container->showWelcomeScreen();
    return container;
}

// The guest's trial welcome: a guest made once, as a player makes one (play now, the terms
// accepted, the first quiz played to its result), then the flow shown again with the guest flag
// set, as the guest sign-up interstitial does.
std::shared_ptr<AuthNavigationContainer> trialFlow(Census& c)
{
    static bool guest = false;
    if (!guest) {
        flow(c);
        playAsGuest(c.player());
        guest = true;
    }
    AuthAbstractScreen::accountsSource = nullptr;
    for (int i = 0; i < 8 && c.screens().getCurrentPopUp(); ++i)
        c.screens().removePopup();
    GameConstants::isTrial = true;
    c.screens().showSignupScreen();
    return AuthNavigationContainer::instance();
}

// Pushes one screen over the one standing, once that stands.
void over(Census& c, const char* standing, void (AuthNavigationContainer::*show)())
{
    c.player().waitForScreen(standing);
    c.player().idle(400);
    (*AuthNavigationContainer::instance().*show)();
}

// The account of the remembered address, so that its log-in and password reset reach a player
// the servers know.
void seedEmailPlayer(DevServer& server, const nlohmann::json&)
{
    server.control("POST", "/users",
        nlohmann::json {{"userId", "0c3250000000000000000001"}, {"username", "lenatreble"}, {"firstName", "Lena"},
            {"lastName", "Treble"}, {"emails", {"lena.treble@example.com"}}}
            .dump());
}

const char* const kGuestLeftOut = "play now makes a guest account that signs the phone in for every later showing of "
                                  "the flow; the guest journey plays it";

} // namespace

CENSUS_AREA(auth)
{
    area.player = CensusArea::Player::Fresh;
    area.seed = seedEmailPlayer;
    area.base(
        "AuthAbstractScreen", "AuthLogInScreen", "the common type of the sign-in screens, shown through each of them");
    area.base("AuthSignUpAbstractScreen", "AuthSignUpEmailScreen",
        "the sign-up forms' base, shown through the e-mail, trial and social sign-ups");

    area.base("NavigationContainer", "AuthNavigationContainer",
        "the header over a sliding stack of screens, shown through the sign-in flow's");
    area.show("AuthWelcomeScreen", "fresh phone", [](Census& c) { flow(c); }).leaveOut("playNow", kGuestLeftOut);
    area.show("AuthWelcomeBackScreen", "one remembered account",
        [](Census& c) { flow(c, {rememberedEmailAccount("Lena", "Treble", "lena.treble@example.com")}); });
    area.show("AuthWelcomeBackScreen", "two remembered accounts, a long name", [](Census& c) {
        flow(c,
            {rememberedEmailAccount("Maximiliana-Josefina", "Vandenberghe-Oosterhuis", "max.vdb@example.com"),
                rememberedEmailAccount("Lena", "Treble", "lena.treble@example.com")});
    });
    area.show("AuthSignUpEmailScreen", "empty form", [](Census& c) {
        flow(c);
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showSignUpWithEmailScreen);
    });
    area.show("AuthSignUpEmailScreen", "address and a long user name typed", [](Census& c) {
        flow(c, {}, "maximiliana.vandenberghe@example.com", "MaximilianaVandenberghe");
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showSignUpWithEmailScreen);
    });
    area.show("AuthLogInScreen", "empty form", [](Census& c) {
        flow(c);
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showLogInScreen);
    });
    area.show("AuthLogInScreen", "address of a remembered account", [](Census& c) {
        flow(c, {}, "lena.treble@example.com");
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showLogInScreen);
    });
    // The flow's own parts, its header and back button, over the form it pushed.
    area.show("AuthNavigationContainer", "its back button over the log-in form",
            [](Census& c) {
                flow(c);
                over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showLogInScreen);
            })
        .standsAs("AuthLogInScreen")
        .leaveOutUnder("Sprite.AuthNavigationContainer.Sprite", {"AuthLogInScreen"},
            "the log-in form's own taps are made on its showings");
    area.show("AuthForgotPasswordScreen", "from the log-in form", [](Census& c) {
        flow(c, {}, "lena.treble@example.com");
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showLogInScreen);
        over(c, "AuthLogInScreen", &AuthNavigationContainer::showForgotPasswordScreen);
    });
    // As the sign-up's links do: the page asked for, then the screen that shows it.
    area.show("AuthTermsAndPrivacyScreen", "the terms of use", [](Census& c) {
        flow(c);
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showSignUpWithEmailScreen);
        MobileAuthController::instance()->loadTermsOfUse();
        over(c, "AuthSignUpEmailScreen", &AuthNavigationContainer::showTermsAndPrivacyScreen);
    });
    area.show("AuthTermsAndPrivacyScreen", "the privacy policy", [](Census& c) {
        flow(c);
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showSignUpWithEmailScreen);
        MobileAuthController::instance()->loadPrivacyPolicy();
        over(c, "AuthSignUpEmailScreen", &AuthNavigationContainer::showTermsAndPrivacyScreen);
    });
    area.show("AuthSignUpFacebookScreen", "a social-network player without an account", [](Census& c) {
        flow(c);
        c.player().waitForScreen("AuthWelcomeScreen");
        if (MobileAuthController* auth = MobileAuthController::instance()) {
            auth->currentFacebookName = "Lena Treble";
            auth->currentFacebookID = "100004321";
        }
        c.screens().showSignupWithFacebookScreen("lena.treble@example.com");
    });
    area.show("AuthPermissionRefusedScreen", "the social log-in cancelled", [](Census& c) {
        flow(c);
        over(c, "AuthWelcomeScreen", &AuthNavigationContainer::showPermissionRefusedScreen);
    });
    // Last: these need the guest account, which stays signed in from here on.
    area.show("AuthWelcomeTrialScreen", "a guest keeping the account", [](Census& c) { trialFlow(c); });
    area.show("AuthSignUpEmailTrialScreen", "a guest's empty form", [](Census& c) {
        trialFlow(c);
        over(c, "AuthWelcomeTrialScreen", &AuthNavigationContainer::showSignUpWithEmailTrialScreen);
    });
}

} // namespace brimble::testing
