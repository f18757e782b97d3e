// The shop, as a person uses it: a playlist bought with coins after a confirmation, found among
// the player's own and played in the next round; a pack of power-ups bought, and the way to more
// coins tried.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, APlayerBuysAPlaylistPlaysItAndBuysPowerUps)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    auto options = returningPlayer(server, seeded);
    auto seedReturning = options.beforeStart;
    options.beforeStart = [&](const Settings& settings) {
        seedReturning(settings);
        // Enough coins for a playlist of the shop, and no free one left: the price is paid.
        server.control("POST", "/game/players/" + seeded["gameId"].get<std::string>(),
            R"({"cash": 2000, "numberOfFreePlaylistsAvailable": 0})");
    };
    ScriptedPlayer player("shop", server, options);
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    player.tap("Shop");
    player.tap("00's Anthems");
    player.waitForScreen("PlaylistInfoScreen");
    player.waitForText("00's Anthems");
    player.waitForText("399");
    player.tap("purchaseButton");
    // The confirmation names the playlist; the page's button showed its price.
    player.waitForText("Do you want to buy the playlist 00's Anthems?");
    player.tap("Yes");
    player.waitForText("1,601");

    // Among the player's own playlists, on the profile.
    player.back();
    player.back();
    player.waitForScreen("PvpListScreen");
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("My profile", "ProfileScreen");
    player.waitForText("My playlists");
    player.tap("My playlists");
    player.waitForText("Blue Lounge");
    player.tap("Active");
    player.waitForText("00's Anthems");

    // Power-ups bought with coins, and the way to more coins.
    player.back();
    player.back();
    player.back();
    player.waitForScreen("PvpListScreen");
    player.tap("Shop");
    player.tap("powerUpButton");
    player.waitForText("1,601");
    player.tap("150");
    player.waitForText("1,451");
    player.waitForText("15");
    // Coins come from the offer wall, which a desktop has not: the page says so.
    player.tap("coinsButton");
    player.waitForText("Free coins");
    player.tap("EarnFreeCoinsButton");
    player.waitForText("not available on this device");
    player.tap("OK");

    // A challenge on it: the next round sent to an opponent, once hers is answered.
    player.back();
    player.waitForScreen("PvpListScreen");
    acceptAndPlayChallenge(player);
    player.tap("Send the challenge");
    player.tap("Next", 60000);
    player.tap("Next", 60000);
    player.waitForText("Pick a playlist");
    const auto picked = player.logMark();
    player.tap("00's Anthems");
    answerEveryQuestion(player);
    EXPECT_TRUE(player.logged("\"genreId\":\"772165\"", picked)) << "the round is played on the playlist bought";
    if (player.shows("Game Center") && player.tappable("No"))
        player.tap("No");
    player.waitForScreen("QuizResultScreen", 60000);
    player.tap("Send the challenge", 60000);
    player.tapForScreen("homeButton", "PvpListScreen", 60000);
}

} // namespace
} // namespace brimble::testing
