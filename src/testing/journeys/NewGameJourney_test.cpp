// A new game, as a person sets one up: from the home screen every way of finding an opponent is
// tried and left again by its back button, each back landing on the screen before it; then a best
// match is challenged, the round played and sent, and the new game shows at home.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, EveryWayToANewGameLeadsSomewhereAndBackReturns)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("new-game", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");

    // The header's back leaves the new-game screen for home.
    player.tapForScreen("Start a challenge", "CreateGameScreen");
    player.waitForText("Who do you want to challenge?");
    player.back();
    player.waitForScreen("PvpListScreen");

    player.tapForScreen("Start a challenge", "CreateGameScreen");
    // A way in, what it shows, and back to the choice.
    auto openAndBack = [&](std::string_view button, std::string_view screen, std::string_view shown) {
        player.tapForScreen(button, screen);
        player.waitForText(shown);
        player.back();
        player.waitForScreen("CreateGameScreen");
    };
    openAndBack("Natterly", "NatterlyFriendsListScreen", "Natterly contacts");
    openAndBack("E-mail or user name", "EmailUsernameInputScreen", "Find an opponent");
    openAndBack("Players nearby", "IOSConnectScreen", "Players nearby");
    player.waitForText("Harmony B.");
    player.expectLayoutFinding("BestMatchesScreen", "info.oppPic", "placeholder-picture",
        "a player without VIP sees no best match's picture: tapping it tells why");
    openAndBack("See more", "BestMatchesScreen", "Harmony B.");

    // A user name nobody holds: the server says so, and the popup leads back to the choice.
    player.tapForScreen("E-mail or user name", "EmailUsernameInputScreen");
    player.tap("inputTextField");
    player.type("nobody_plays_as_this");
    player.tap("Go");
    player.waitForText("Player not found");
    EXPECT_TRUE(player.shows("No player is called nobody_plays_as_this."));
    player.tapForScreen("OK", "CreateGameScreen");

    // A best match challenged: the round's playlist comes next, the quiz, and home with the new game.
    // Game Center's question over the first result: declined.
    if (playABestMatch(player, "Blue Lounge"))
        player.tap("No");
    player.tap("Send the challenge", 60000);
    player.waitForText("Next challenge", 60000);
    player.tapForScreen("homeButton", "PvpListScreen", 60000);
    // Home, the new game is a row of its own, named as the platform names the opponent.
    player.waitForText("Harmony B.");
}

} // namespace
} // namespace brimble::testing
