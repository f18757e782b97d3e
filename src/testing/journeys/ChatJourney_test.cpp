// Chat, as a person uses it: from a home row to the opponent's profile, the chat, a message typed
// and sent, and the sticker promotion it brings up.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, APlayerSendsAChatMessageAndSeesItSent)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("chat", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Theo B.");
    // Margot's row is the first, Theo's the second: his picture opens his profile.
    player.tapNth("ProfilePictureClip", 2);
    player.waitForScreen("ProfileScreen");
    // The chat's time stamps keep their faint grey: a detail beside the message, not its text.
    player.expectLayoutFinding("ChatAndStatsScreen", "timeTextfield", "low-contrast",
        "the time stamps are drawn in 0x9DA4AE by design, 2.1:1 on the chat's background");
    player.tapForScreen("Chat with strangers", "ChatAndStatsScreen");
    const auto sending = player.logMark();
    player.tap("text");
    player.type("Good game, Theo!");
    player.tap("Send");
    // The first message brings the sticker promotion up, a sheet on the bottom edge of the stage
    // that the player can close.
    player.waitForScreen("SendSmileysPopUp");
    player.waitForText("Stickers are waiting");
    EXPECT_TRUE(player.tappable("closeButton"));
    EXPECT_FALSE(player.logged("the opponent's chat is not known", sending));
}

} // namespace
} // namespace brimble::testing
