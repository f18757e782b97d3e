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
    player.tapForScreen("Chat with strangers", "ChatAndStatsScreen");
    const auto sending = player.logMark();
    player.tap("text");
    player.type("Good game, Theo!");
    player.tap("Send");
    // The first message brings the sticker promotion up. It stands half outside the stage for now
    // (a layout fault of its own), so the journey ends here until it can be closed.
    player.waitForScreen("SendSmileysPopUp");
    EXPECT_FALSE(player.logged("the opponent's chat is not known", sending));
}

} // namespace
} // namespace brimble::testing
