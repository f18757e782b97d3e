// Android's back key, as a person presses it: one press is one step back from each screen, a
// popup on top is a step of its own, and home, with nothing under it, sends the game to the
// background. On the way, the chat composer of the Android phone is written in and sent. On both
// phones with a back key, the pages without a back button lead back a step too.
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

// The screens whose art has no back button, the playlist lists and the chat's open composer, on
// both phones with a back key: one press is one step back there too, never the background.
class BackKeyOnEveryPhone : public ::testing::TestWithParam<const char*> { };

TEST_P(BackKeyOnEveryPhone, ThePagesWithoutABackButtonAndTheComposerAreOneStepEach)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    auto options = returningPlayer(server, seeded);
    options.device = GetParam();
    ScriptedPlayer player(std::string("back-key-") + GetParam(), server, options);
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Theo B.");
    auto pressBack = [&](std::string_view backTo) {
        player.pressBackKey();
        ASSERT_FALSE(player.inBackground()) << "the back key on the way to " << backTo;
        player.waitForScreen(backTo);
    };

    // The playlist choice of a best match challenged leads back to the new game's choice.
    player.tapForScreen("Start a challenge", "CreateGameScreen");
    player.expectLayoutFinding("BestMatchesScreen", "info.oppPic", "placeholder-picture",
        "a player without VIP sees no best match's picture: tapping it tells why");
    player.tapForScreen("See more", "BestMatchesScreen");
    player.tap("Challenge", 60000);
    player.waitForText("Pick a playlist", 60000);
    pressBack("CreateGameScreen");

    // Played, the round's result leads home; Game Center's question over it goes first.
    // The first round unlocks an achievement, whose notification slides over the result's names.
    for (const char* rule : {"text-covered", "low-contrast"})
        player.expectLayoutFinding("QuizResultScreen", "friendsName", rule,
            "the achievement's notification passes over the result for a moment, as notifications do");
    if (playABestMatch(player, "Blue Lounge"))
        pressBack("QuizResultScreen");
    pressBack("PvpListScreen");

    // The profile's own playlists lead back to the profile.
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("My profile", "ProfileScreen");
    player.tap("My playlists");
    player.waitForText("Blue Lounge");
    pressBack("ProfileScreen");
    pressBack("SettingsScreen");
    pressBack("PvpListScreen");

    // The chat's composer open for writing: the first press closes it, the second leaves.
    player.tapBeside("ProfilePictureClip", "Theo B.");
    player.waitForScreen("ProfileScreen");
    player.expectLayoutFinding("ChatAndStatsScreen", "timeTextfield", "low-contrast",
        "the time stamps are drawn in 0x9DA4AE by design, 2.1:1 on the chat's background");
    player.tapForScreen("Chat with strangers", "ChatAndStatsScreen");
    player.expectLayoutFinding("ChatAndStatsScreen", "native text field", "unlabelled-field",
        "a composer closed once writing began keeps its emptied field without the placeholder, as after a tap "
        "elsewhere");
    player.tap("text");
    player.waitForText("Send");
    pressBack("ChatAndStatsScreen");
    player.waitUntil("the composer closed", [&] { return !player.tappable("Send"); });
    pressBack("ProfileScreen");
}

INSTANTIATE_TEST_SUITE_P(Phones, BackKeyOnEveryPhone, ::testing::Values("Android", "KindleFire"));

} // namespace
} // namespace brimble::testing
