// The shop, as a person uses it: from the home screen to the playlists, one playlist's page, and
// the playlist bought.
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
        // Enough coins for a playlist of the shop.
        server.control("POST", "/game/players/" + seeded["gameId"].get<std::string>(), R"({"cash": 2000})");
    };
    ScriptedPlayer player("shop", server, options);
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    player.tap("Shop");
    player.tap("00's Anthems");
    player.waitForScreen("PlaylistInfoScreen");
    player.waitForText("00's Anthems");
    // Bought with the coins, the page turns to the owned playlist's switch.
    player.tap("purchaseButton");
    player.waitForText("Buy this playlist?");
    player.tap("Yes");
    player.waitForText("Active");
}

} // namespace
} // namespace brimble::testing
