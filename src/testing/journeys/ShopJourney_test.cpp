// The shop, as a person uses it: from the home screen to the playlists, and one playlist's page.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, APlayerOpensAPlaylistPageInTheShop)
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
}

} // namespace
} // namespace brimble::testing
