// Chat, as a person uses it: from a home row to the opponent's profile, the chat, a first message
// typed and sent to an opponent the player never talked to, the sticker promotion it brings up
// closed, the message delivered, and the opponent's answer from his own phone shown in the chat
// still open.
#include "testing/journeys/Journeys.h"

#include <chrono>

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
    std::string contactPath;
    player.waitUntil("the message reaching the opponent's chat", [&] {
        for (const auto& entry : server.log(platformMark, "platform"))
            if (entry.path.ends_with("/message/send"))
                contactPath = entry.path;
        return !contactPath.empty();
    });
    EXPECT_FALSE(player.logged("the opponent's chat is not known", sending));
    EXPECT_TRUE(player.logged("Updating messages screen", sending)) << "the list is drawn again from the sent chat";

    // Theo answers from his own phone while the chat stays open here: the answer comes in on the
    // channel and shows without the player doing anything.
    const std::string contact = contactPath.substr(0, contactPath.rfind("/message/send"));
    const std::string contactId = contact.substr(contact.rfind('/') + 1);
    const auto nowMs
        = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    server.control("POST", "/chat/messages",
        nlohmann::json {{"contactId", contactId}, {"fromUserId", "returning-theo_brandt"}, {"sentAtMs", nowMs + 1000},
            {"data", "Rematch tonight?"}}
            .dump());
    player.waitForText("Rematch tonight?", 20000);
    EXPECT_NE(player.screenOnTop().find("ChatAndStatsScreen"), std::string::npos) << "on top: " << player.screenOnTop();
}

} // namespace
} // namespace brimble::testing
