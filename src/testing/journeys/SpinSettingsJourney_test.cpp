// Around the home screen, as a person looks about: the day's spin and its prize, every page of the
// settings and back, a profile from the player's own list of opponents and one from a home row's
// picture, and the achievements on it.
#include "app/game/Game.h"
#include "runtime/net/Navigation.h"
#include "testing/journeys/Journeys.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {
namespace {

TEST(Journey, APlayerSpinsTheDailyBoardAndLooksThroughSettingsProfileAndAchievements)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    auto options = returningPlayer(server, seeded, [&server](const nlohmann::json& player) {
        // Today's board, not spun yet: the game opens on it.
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < 9; ++i)
            items.push_back({{"label", i == 4 ? "50" : "10"}, {"frameName", "smCoins"},
                {"name", {{"en", i == 4 ? "50 coins" : "10 coins"}}}});
        server.control("POST", "/game/daily-bonus",
            nlohmann::json {{"userId", player["gameId"]}, {"items", items}, {"winner", 4}}.dump());
    });
    ScriptedPlayer player("spin-settings-profile", server, options);
    player.start();

    player.waitForScreen("DailySpinScreen", 90000);
    player.waitForText("Daily Spin");
    player.tap("Spin", 60000);
    player.waitForText("You won", 60000);
    player.waitForText("50 coins");
    player.tap("Cool!");
    player.tapForScreen("Done", "PvpListScreen", 60000);
    player.waitForText("Margot F.");

    // Each page of the settings, and back to the menu.
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.waitForText("Advanced settings");
    const std::pair<const char*, const char*> pages[] = {
        {"My profile", "ProfileScreen"},
        {"Account", "AccountSettingsScreen"},
        {"Language", "SelectLocaleScreen"},
        {"Advanced settings", "AdvancedSettingsScreen"},
        {"Legal terms", "LegalTermsScreen"},
    };
    for (const auto& [button, screen] : pages) {
        player.tapForScreen(button, screen);
        if (std::string_view(button) == "My profile") {
            // The player's own opponents, one of them opened from its row, and back each time.
            player.tapForScreen("Current opponents", "CurrentOpponentsScreen");
            player.tapForScreen("Lena O.", "ProfileScreen");
            player.waitForText("Lena O.");
            player.back();
            player.waitForScreen("CurrentOpponentsScreen");
            player.back();
            player.waitForScreen("ProfileScreen");
            player.waitForText("Robin R.");
        }
        player.back();
        player.waitForScreen("SettingsScreen");
    }
    // Help is the support site, in the system's browser; the menu stays.
    auto opened = std::make_shared<std::vector<std::string>>();
    rt::setNavigationHandler(
        [opened](const rt::URLRequest& request, const std::string&) { opened->push_back(request.url()); });
    player.tap("Help");
    player.waitUntil("the support site opening", [&] { return !opened->empty(); });
    rt::setNavigationHandler({});
    EXPECT_EQ(*opened, std::vector<std::string> {Game::HELP_URL()});
    EXPECT_NE(player.screenOnTop().find("SettingsScreen"), std::string::npos);
    player.back();
    player.waitForScreen("PvpListScreen");

    // Theo's row picture opens his profile, and his achievements from there.
    player.waitForText("Theo B.");
    player.tapBeside("ProfilePictureClip", "Theo B.");
    player.waitForScreen("ProfileScreen");
    player.waitForText("Theo B.");
    // A badge not yet won shows its medal frame alone: only a won one gets its picture. The
    // Game Center question may come over the list, which is then judged under that popup's name.
    for (const char* screen : {"AchievementsScreen", "SymbolClip"})
        player.expectLayoutFinding(screen, "image.imageContainer", "placeholder-picture",
            "a badge not yet won keeps its picture holder empty by design");
    player.tap("Achievements");
    player.waitForText("Quizzer");
    // Game Center offers itself over the player's first achievements: declined.
    player.waitUntil("the achievements or Game Center's question", [&] {
        return player.screenOnTop().find("AchievementsScreen") != std::string::npos
            || (player.shows("Game Center") && player.tappable("No"));
    });
    if (player.shows("Game Center") && player.tappable("No"))
        player.tap("No");
    player.waitForScreen("AchievementsScreen");
    player.back();
    player.waitForScreen("ProfileScreen");
    player.back();
    player.waitForScreen("PvpListScreen");
}

} // namespace
} // namespace brimble::testing
