// Chat, as a person uses it: from a home row to the opponent's profile, the chat, a first message
// typed and sent to an opponent the player never talked to, the sticker promotion it brings up
// closed, and the message delivered.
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
    const auto platformMark = server.logMark();
    player.tap("text");
    player.type("Good game, Theo!");
    player.tap("Send");
    // The first message brings the sticker promotion up, a sheet on the bottom edge of the stage;
    // the message leaves once the player has closed it.
    player.waitForScreen("SendSmileysPopUp");
    player.waitForText("Stickers are waiting");
    player.tap("closeButton");
    player.waitForScreen("ChatAndStatsScreen");
    player.waitForText("Good game, Theo!");
    // Delivered: past the game server, into the platform's chat with Theo.
    player.waitUntil("the message reaching the opponent's chat", [&] {
        for (const auto& entry : server.log(platformMark, "platform"))
            if (entry.path.ends_with("/message/send"))
                return true;
        return false;
    });
    EXPECT_FALSE(player.logged("the opponent's chat is not known", sending));
    EXPECT_TRUE(player.logged("Updating messages screen", sending)) << "the list is drawn again from the sent chat";
}

} // namespace
} // namespace brimble::testing
