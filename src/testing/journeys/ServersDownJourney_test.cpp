// A returning player whose servers are down: at the start, and in the middle of the game. The
// game tells of the outage once, and brings the player's games in once the servers answer again.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

// Every request to the game and platform servers is cut off, as a server that is down does.
void takeServersDown(DevServer& server)
{
    for (const char* service : {"game", "platform"})
        server.script(ScriptedReply(service, "*").dropped().untilCleared());
}

void bringServersBack(DevServer& server)
{
    for (const char* service : {"game", "platform"})
        server.clearScripts(service);
}

ScriptedPlayer::Options downAtTheStart(DevServer& server, nlohmann::json& seeded)
{
    return returningPlayer(server, seeded, [&server](const nlohmann::json&) { takeServersDown(server); });
}

// The game started while its servers are down tells of it, once.
void startWhileDown(ScriptedPlayer& player)
{
    player.expectErrorPopup("Something went wrong");
    player.start();
    player.waitForText("The server could not handle the request", 60000);
}

// The list pulled down, as the player asks for their games again.
void pullTheList(ScriptedPlayer& player)
{
    player.expectLayoutFinding("PvpListScreen", "root.#0.#0.#0.#0.#1", "low-contrast",
        "the pull-to-refresh panel writes white on its 0xA1BCC8 fill, the list's own colours");
    player.scrollDown(-240);
}

TEST(Journey, AReturningPlayerStartedWhileTheServersAreDownComesInOnceTheyAreBack)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("servers-down-at-start", server, downAtTheStart(server, seeded));
    startWhileDown(player);
    // The player waits a while: the popup stays the only one.
    player.idle(20000);
    bringServersBack(server);
    player.tap("OK");
    player.waitForText("Margot F.", 60000);
    player.waitForText("Theo B.");
}

// The player dismisses the popup while the servers are still down: that retry fails in the same
// outage and opens nothing; once the servers are back, pulling the list down brings the games in.
TEST(Journey, AReturningPlayerPullsTheirGamesInOnceTheServersAreBack)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("servers-down-pull", server, downAtTheStart(server, seeded));
    startWhileDown(player);
    player.tap("OK");
    player.waitForScreen("PvpListScreen");
    player.idle(10000);
    EXPECT_FALSE(player.shows("Margot F."));
    bringServersBack(server);
    pullTheList(player);
    player.waitForText("Margot F.", 60000);
}

// The shop opened while the game still waits for its servers: it tells that its page could not be
// loaded and its button leads home; once the servers are back the games come in and the shop
// shows its page.
TEST(Journey, TheShopOpenedWhileTheServersAreDownTellsOfItAndLoadsOnceTheyAreBack)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("servers-down-shop", server, downAtTheStart(server, seeded));
    player.expectErrorPopup("Something went wrong");
    startWhileDown(player);
    player.tap("OK");
    player.waitForScreen("PvpListScreen");
    player.tap("Shop");
    player.waitForText("The server could not handle the request", 60000);
    player.tapForScreen("OK", "PvpListScreen");
    bringServersBack(server);
    pullTheList(player);
    player.waitForText("Margot F.", 60000);
    player.tapForScreen("Shop", "ShopPlaylistScreen");
    player.waitForText("New Releases", 60000);
}

// The servers drop after the session has run a while: the round cannot start, and the failures
// that follow (the main screen's session refresh after each OK among them) open one popup.
TEST(Journey, ServersDroppingMidGameShowOnePopupForTheOutage)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("servers-drop-mid-game", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Theo B.");
    // Past the session's refresh interval: the main screen refreshes it again.
    player.idle(65000);
    takeServersDown(server);
    player.expectErrorPopup("The challenge could not start");
    player.expectErrorPopup("Something went wrong");
    player.tap("Play");
    for (int i = 0; i < 6; ++i) {
        player.idle(5000);
        if (player.tappable("OK"))
            player.tap("OK");
    }
    bringServersBack(server);
    player.idle(35000);
}

} // namespace
} // namespace brimble::testing
