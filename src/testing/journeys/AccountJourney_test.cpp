// Players getting back into their accounts, as a person plays it, on one phone started again:
// an e-mail player whose phone another account signed in on, who confirms the address from the
// mail the game resends, chooses a password from the reset mail and logs in with it, and finds
// the address on the account page; a social-network player named and pictured on the welcome
// back; an address confirmed from the mail while the game runs, seen on the account page at
// once; a guest whose second start signs in by itself.
#include "testing/journeys/Journeys.h"

#include "core/seams/IGame.h"
#include "platform/native/halves/AirFacebook.h"

#include <algorithm>
#include <fstream>

namespace brimble::testing {
namespace {

// The link of the newest mail of that kind to the address, as its reader would click it.
std::string newestLink(DevServer& server, const std::string& to, const std::string& kind)
{
    auto mails = nlohmann::json::parse(server.control("GET", "/mail?to=" + to))["mails"];
    for (auto mail = mails.rbegin(); mail != mails.rend(); ++mail) {
        if ((*mail)["kind"] == kind)
            return (*mail)["link"].get<std::string>();
    }
    throw std::runtime_error("no " + kind + " mail to " + to + " in " + mails.dump());
}

// A new player's sign-up with the address, the first round played and sent, and home.
void signUpByEmailAndPlay(ScriptedPlayer& player, const std::string& email)
{
    player.waitForScreen("AuthWelcomeScreen", 60000);
    player.tap("Sign up with e-mail");
    player.waitForScreen("AuthSignUpEmailScreen");
    player.tap("emailTextfield");
    player.type(email);
    player.tap("usernameTextfield");
    player.tap("Go");
    player.waitForText(email);
    player.tap("Yes");
    playFirstQuiz(player);
    sendAndComeHome(player);
}

// The day's first visit spins the wheel (set to give coins), and home follows.
void takeTheDailySpin(ScriptedPlayer& player)
{
    player.waitForScreen("DailySpinScreen", 60000);
    player.tap("Spin");
    player.waitForText("You won", 60000);
    // The prize fades in before its button answers.
    player.idle(2000);
    player.tap("Cool!");
    player.waitUntil(
        "the board can be left", [&] { return player.tappable("Done"); }, 60000);
    player.tapForScreen("Done", "PvpListScreen", 60000);
}

TEST(Journey, AnEmailPlayerGetsBackInWithANewPassword)
{
    auto& server = DevServer::shared();
    const std::string email = "lena.treble@example.com";
    Phone phone("email-player");
    std::string gameId;
    ASSERT_TRUE(startOnce([&] {
        ScriptedPlayer player("email-player-signs-up", server, phone.start());
        player.start();
        signUpByEmailAndPlay(player, email);
        std::ofstream(phone.folder() / "game-id") << IGame::instance()->getUserId();
    })) << "the first start";
    // The sign-up said that an activation link was on its way: it is in her mailbox already.
    EXPECT_NO_THROW(newestLink(server, email, "confirm"));
    std::ifstream(phone.folder() / "game-id") >> gameId;
    // Today's wheel gives coins, so that the day's first visit after the log-in ends at home.
    nlohmann::json coins = nlohmann::json::array();
    for (int i = 0; i < 9; ++i)
        coins.push_back({{"label", "75"}, {"frameName", "medCoins"}});
    server.control(
        "POST", "/game/daily-bonus", nlohmann::json {{"userId", gameId}, {"items", coins}, {"winner", 0}}.dump());
    // Another player signs in on the phone; she logs out, and the first player is back.
    auto again = phone.start();
    again.beforeStart = [&server](const Settings& settings) { seedReturningPlayer(server, settings); };
    ScriptedPlayer player("email-player-gets-back-in", server, again);
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("Account", "AccountSettingsScreen");
    player.tap("Log out");
    player.tap("Yes");
    player.waitForScreen("AuthWelcomeBackScreen", 60000);
    // Her address fills the log-in form; she has never chosen a password, and her address
    // waits for its confirmation: the game offers to send the confirmation again.
    player.tap("lena.treble");
    player.waitForScreen("AuthLogInScreen");
    player.waitForText(email);
    player.tap("passwordTextField");
    player.type("a guess");
    player.tap("Go");
    player.waitForText("Please confirm your e-mail");
    player.tap("Resend");
    player.waitForText("E-mail sent");
    player.tap("OK");
    // She follows the mail's link; the address is hers again, but her guess is no password.
    const auto confirmed = server.open(newestLink(server, email, "confirm"));
    ASSERT_EQ(confirmed.status, 200) << confirmed.body;
    player.expectErrorPopup("Wrong password");
    player.tap("Go");
    player.waitForText("Wrong password");
    player.tap("OK");
    // The reset: the form keeps her address, the mail's page takes the new password.
    player.tapForScreen("Forgot your password?", "AuthForgotPasswordScreen");
    player.tap("Go");
    player.waitForText("E-mail sent");
    EXPECT_FALSE(player.shows("validate")) << "the reset's popup speaks of the mail just sent, not of a validation";
    player.tapForScreen("OK", "AuthLogInScreen");
    const std::string reset = newestLink(server, email, "password");
    ASSERT_EQ(server.open(reset).status, 200);
    const auto chosen = server.open(reset.substr(0, reset.find('?')),
        {{"code", reset.substr(reset.find("code=") + 5)}, {"password", "bass clef 4"}});
    ASSERT_EQ(chosen.status, 200) << chosen.body;
    player.tap("passwordTextField");
    player.type("bass clef 4");
    player.tap("Go");
    takeTheDailySpin(player);
    // Her account page shows her address, and her password can be changed from it.
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("Account", "AccountSettingsScreen");
    player.waitForText(email);
    player.tapForScreen("Change", "ChangePasswordScreen");
    player.tap("password");
    player.type("treble clef 5");
    player.tap("passwordConfirmation");
    player.type("treble clef 5");
    player.tap("OK");
    player.waitForText("Password changed");
    player.tapForScreen("OK", "AccountSettingsScreen");
    // The social network's button reaches the social network, to connect her account with it.
    const auto device = native::AirFacebook::deviceName();
    ASSERT_TRUE(device);
    server.control("POST", "/social/users",
        nlohmann::json {{"device", *device}, {"firstName", "Lena"}, {"lastName", "Treble"}}.dump());
    const auto mark = server.logMark();
    player.tap("connectFbBtn");
    player.waitUntil("her account is connected with the social network", [&] {
        auto paired = server.log(mark, "platform", "/api/user/account/pairing/add");
        return !paired.empty() && paired.back().status == 200;
    });
}

TEST(Journey, TheAccountPageSeesAnAddressConfirmedOutsideTheGame)
{
    auto& server = DevServer::shared();
    const std::string email = "ray.alto@example.com";
    Phone phone("confirming-player");
    ScriptedPlayer player("email-player-confirms", server, phone.start());
    player.start();
    signUpByEmailAndPlay(player, email);
    // The address waits for its confirmation: the account page asks for it.
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("Account", "AccountSettingsScreen");
    player.waitForText("Validate your e-mail");
    player.back();
    player.waitForScreen("SettingsScreen");
    // She opens the mail's link in her mail reader, which the game hears nothing of.
    const auto confirmed = server.open(newestLink(server, email, "confirm"));
    ASSERT_EQ(confirmed.status, 200) << confirmed.body;
    // The same run: the page shows the address as hers, with the password to choose.
    player.tapForScreen("Account", "AccountSettingsScreen");
    player.waitUntil("the address shown as confirmed", [&] { return player.tappable("Change"); });
    EXPECT_FALSE(player.shows("Validate your e-mail"));
    EXPECT_TRUE(player.shows(email));
}

TEST(Journey, ASocialNetworkPlayerIsNamedOnTheNextStart)
{
    auto& server = DevServer::shared();
    Phone phone("social-player");
    ASSERT_TRUE(startOnce([&] {
        ScriptedPlayer player("social-player-signs-up", server, phone.start());
        player.start();
        const auto device = native::AirFacebook::deviceName();
        ASSERT_TRUE(device);
        server.control("POST", "/social/users",
            nlohmann::json {{"device", *device}, {"firstName", "Nina"}, {"lastName", "Chord"}}.dump());
        player.waitForScreen("AuthWelcomeScreen", 60000);
        player.tap("Sign in with Facebook");
        player.waitForText("One tap and your account is ready");
        player.tap("Play now");
        playFirstQuiz(player);
        sendAndComeHome(player);
        player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
        player.tapForScreen("Account", "AccountSettingsFBScreen");
        player.tap("Log out");
        player.tap("Yes");
        player.waitForScreen("AuthWelcomeBackScreen", 60000);
    })) << "the first start";
    // The next start offers her account by her name, with her picture from the social network.
    const auto mark = server.logMark();
    ScriptedPlayer player("social-player-starts-again", server, phone.start());
    player.start();
    player.waitForScreen("AuthWelcomeBackScreen", 60000);
    player.waitForText("Nina Chord");
    // The start's intro gives way to the screen.
    player.waitUntil("the intro is gone", [&] { return !player.shows("Loading"); });
    const auto texts = player.textsOnScreen();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "?"), 0) << "a nameless account";
    player.waitUntil("her picture has come", [&] {
        auto pictures = server.log(mark, "storage");
        return std::any_of(pictures.begin(), pictures.end(),
            [](const LoggedRequest& asked) { return asked.path.rfind("/graph/", 0) == 0 && asked.status == 200; });
    });
    EXPECT_FALSE(player.logged("PictureManager - load error"));
}

TEST(Journey, AGuestsSecondStartSignsInThroughTheKeychain)
{
    auto& server = DevServer::shared();
    Phone phone("guest");
    ASSERT_TRUE(startOnce([&] {
        ScriptedPlayer player("guest-first-start", server, phone.start());
        player.start();
        playAsGuest(player);
        player.tap("Send the challenge", 60000);
        player.waitForScreen("AuthWelcomeTrialScreen", 60000);
    })) << "the first start";
    // The game is installed again: its own files are gone, the phone's keychain keeps its token.
    std::filesystem::remove_all(phone.folder() / "storage");
    std::filesystem::remove_all(phone.folder() / "cache");
    const auto mark = server.logMark();
    ScriptedPlayer player("guest-second-start", server, phone.start());
    player.start();
    player.waitForScreen("AuthWelcomeBackScreen", 60000);
    // The guest's account, as the platform names guests.
    const auto texts = player.textsOnScreen();
    const auto guest
        = std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("brim_", 0) == 0; });
    ASSERT_NE(guest, texts.end()) << "the guest's account is offered";
    player.tap(*guest);
    // Signed in by the keychain's token, no password asked: still the guest, offered to keep her games.
    player.waitForScreen("AuthWelcomeTrialScreen", 60000);
    const auto logIns = server.log(mark, "platform", "/api/user/account/authenticate");
    ASSERT_FALSE(logIns.empty());
    EXPECT_TRUE(logIns.back().field("authToken").has_value());
    EXPECT_EQ(logIns.back().status, 200);
}

} // namespace
} // namespace brimble::testing
