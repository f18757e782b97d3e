// Android's back key, as a person presses it: one press is one step back from each screen, a
// popup on top is a step of its own, and home, with nothing under it, sends the game to the
// background. On the way, the chat composer of the Android phone is written in and sent.
#include "testing/journeys/Journeys.h"

#include <functional>

namespace brimble::testing {
namespace {

TEST(Journey, OnAndroidOneBackKeyPressIsOneStepBack)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    auto options = returningPlayer(server, seeded);
    options.device = "Android";
    ScriptedPlayer player("android-back-key", server, options);
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Theo B.");

    // Where one press leads from each screen a player reaches from home.
    struct Step {
        const char* name;
        std::function<void()> reach;
        const char* backTo;
    };
    const Step steps[] {
        {"the new-challenge screen", [&] { player.tapForScreen("Start a challenge", "CreateGameScreen"); },
            "PvpListScreen"},
        {"the settings", [&] { player.tapForScreen("PlayListSettingsButton", "SettingsScreen"); }, "PvpListScreen"},
        {"a profile",
            [&] {
                player.tapBeside("ProfilePictureClip", "Theo B.");
                player.waitForScreen("ProfileScreen");
            },
            "PvpListScreen"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.reach();
        player.pressBackKey();
        ASSERT_FALSE(player.inBackground());
        player.waitForScreen(step.backTo);
    }

    // The composer: once the keyboard is up it opens for writing with Send, the typed text
    // replaces the placeholder, and Return sends.
    player.tapBeside("ProfilePictureClip", "Theo B.");
    player.waitForScreen("ProfileScreen");
    player.expectLayoutFinding("ChatAndStatsScreen", "timeTextfield", "low-contrast",
        "the time stamps are drawn in 0x9DA4AE by design, 2.1:1 on the chat's background");
    player.tapForScreen("Chat with strangers", "ChatAndStatsScreen");
    player.tap("text");
    player.waitForText("Send");
    player.type("Good game, Theo!");
    player.waitForText("Good game, Theo!");
    EXPECT_TRUE(player.tappable("Send"));
    for (const auto& text : player.textsOnScreen())
        EXPECT_EQ(text.find("...Good game"), std::string::npos) << "the placeholder stays before the message: " << text;
    player.pressReturn();
    // The first message brings the sticker promotion up; the back key closes it alone.
    player.waitForScreen("SendSmileysPopUp");
    player.pressBackKey();
    ASSERT_FALSE(player.inBackground());
    player.waitForScreen("ChatAndStatsScreen");
    player.pressBackKey();
    player.waitForScreen("ProfileScreen");
    player.pressBackKey();
    player.waitForScreen("PvpListScreen");

    // Home has nothing under it: Android sends the game to the background.
    player.pressBackKey();
    EXPECT_TRUE(player.inBackground());
    player.bringToFront();
    player.waitForText("Theo B.");
}

} // namespace
} // namespace brimble::testing
