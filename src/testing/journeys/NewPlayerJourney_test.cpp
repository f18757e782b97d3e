// A new player by e-mail, as a person plays it: the welcome screen, sign-up, the confirmation of
// the address, the first playlists, one picked, a first quiz against a player that exists with
// every question answered by a tap, the result, the challenge sent, and the home screen showing
// the new game.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, NewPlayerByEmailPlaysAFirstQuizAndComesHome)
{
    ScriptedPlayer player("new-player", DevServer::shared());
    player.start();
    player.waitForScreen("AuthWelcomeScreen", 60000);
    player.tap("Sign up with e-mail");
    player.waitForScreen("AuthSignUpEmailScreen");
    // The terms line's links open the terms and the privacy policy; "I agree" returns to the form.
    player.tapWords("Terms of Use");
    player.waitForScreen("AuthTermsAndPrivacyScreen");
    player.tapForScreen("I agree", "AuthSignUpEmailScreen");
    player.tapWords("Privacy Policy");
    player.waitForScreen("AuthTermsAndPrivacyScreen");
    player.tapForScreen("I agree", "AuthSignUpEmailScreen");
    player.tap("emailTextfield");
    player.type("ada.quaver@example.com");
    player.tap("usernameTextfield");
    player.waitForText("ada.quaver");
    player.tap("Go");
    // The address is shown back to be confirmed.
    player.waitForText("ada.quaver@example.com");
    player.tap("Yes");
    playFirstQuiz(player);
    sendAndComeHome(player);
}

} // namespace
} // namespace brimble::testing
