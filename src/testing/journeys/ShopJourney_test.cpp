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
    // The page stands half a stage off its place for now (a layout fault of its own): its buy
    // button lies outside the stage, so the journey ends here until the page is back in place.
}

} // namespace
} // namespace brimble::testing
