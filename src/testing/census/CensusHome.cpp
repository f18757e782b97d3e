// The census of the home screen and the screens that set a new game up from it.
#include "testing/census/Census.h"

#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "testing/DevServer.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

CENSUS_AREA(home)
{
    area.show("PvpListScreen", "five row states", [](Census& c) { c.goHome(); });
    area.show("CreateGameScreen", "from the home's create button",
        [](Census& c) { c.screens().showCreateGameScreen(true); });
    area.show("CreateGameScreen", "without best matches", [](Census& c) { c.screens().showCreateGameScreen(false); });
    area.show("BestMatchesScreen", "suggested opponents", [](Census&) {
        if (auto* pvp = PvPController::instance())
            pvp->showBestMatchesScreen(nullptr, "CreateGamePage");
    });
    area.show("EmailUsernameInputScreen", "empty form", [](Census& c) { c.screens().showEmailUsernameInputScreen(); });
    area.show("IOSConnectScreen", "nobody nearby", [](Census& c) { c.screens().showLocalMatchScreen({}); });
    area.show("NewChallengeDetailsScreen", "a challenge to accept",
        [](Census& c) { c.player().tapForScreen("Accept", "NewChallengeDetailsScreen"); });
    area.show("PickAPlaylistScreen", "a new round against an opponent",
        [](Census& c) { c.player().tapForScreen("Play", "PickAPlaylistScreen"); });
    area.show("FirstTimeLoadingScreen", "shown", [](Census& c) { c.screens().showFirstTimeLoadingScreen(); });
    // Last: the player's games are gone for good once it has shown.
    area.show("PvpListScreen", "a player with no games", [](Census& c) {
        static bool forgotten = false;
        if (!forgotten) {
            c.server().control("POST", "/game/challenges/forget",
                nlohmann::json {{"userId", c.seeded().value("gameId", "")}}.dump());
            forgotten = true;
        }
        if (auto* session = SessionController::instance())
            session->refreshSession(true);
        c.player().idle(3000);
    });
}

} // namespace brimble::testing
