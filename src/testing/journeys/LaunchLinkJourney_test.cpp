// The game opened from outside at a cold start, the player signed in on the device: from a link
// (a challenge, the shop's coins, a playlist's page, a player's profile) or from a tapped
// notification. The place opens once the session has started, over the home screen, and stays;
// no error comes up on the way. A challenge offered so is accepted with one tap.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

struct LaunchCase {
    const char* name;
    // The link or the notification, from the seeded opponents' game ids by their row.
    std::function<void(JourneyOptions&, const std::function<std::string(const char* row)>& gameIdOf)> launch;
    const char* screen;
    const char* text;
};

std::ostream& operator<<(std::ostream& out, const LaunchCase& c)
{
    return out << c.name;
}

class LaunchJourney : public ::testing::TestWithParam<LaunchCase> { };

TEST_P(LaunchJourney, OpensItsPlaceOverHomeOnceTheSessionHasStarted)
{
    const LaunchCase& c = GetParam();
    auto& server = DevServer::shared();
    // The opponents' ids are known before the game starts, so that the link can name them.
    const nlohmann::json seed = seedReturningPlayerOnServers(server);
    auto gameIdOf = [&seed](const char* row) {
        for (const auto& opponent : seed["opponents"])
            if (opponent["row"] == row)
                return opponent["gameId"].get<std::string>();
        throw std::runtime_error(std::string("no seeded opponent in the row ") + row);
    };
    nlohmann::json seeded;
    auto options = returningPlayer(server, seeded);
    c.launch(options, gameIdOf);
    ScriptedPlayer player(std::string("launch-") + c.name, server, options);
    player.start();
    player.waitForScreen(c.screen, 90000);
    player.waitForText(c.text);
    // What comes after the session's start (the main screen, the special events) leaves it there.
    player.idle(5000);
    EXPECT_NE(player.screenOnTop().find(c.screen), std::string::npos) << "on top: " << player.screenOnTop();
    EXPECT_FALSE(player.shows("session has expired"));
    // A challenge taken up once is taken up: the round starts, no second offer of it comes up.
    if (std::string_view(c.screen) == "NewChallengeDetailsScreen") {
        player.tap("Accept");
        player.waitUntil(
            "the offer to be gone", [&] { return player.screenOnTop().find(c.screen) == std::string::npos; });
        player.idle(5000);
        EXPECT_EQ(player.screenOnTop().find(c.screen), std::string::npos) << "on top: " << player.screenOnTop();
    }
}

INSTANTIATE_TEST_SUITE_P(Journey, LaunchJourney,
    ::testing::Values(LaunchCase {"challenge",
                          [](JourneyOptions& o, const auto& id) {
                              o.launchArguments = {"brimble://challenge/brimbleId_" + id("new")};
                          },
                          "NewChallengeDetailsScreen", "You've been challenged on"},
        LaunchCase {"coins", [](JourneyOptions& o, const auto&) { o.launchArguments = {"brimble://open/shop/coins"}; },
            "ShopCoinsScreen", "Free coins"},
        LaunchCase {"playlist",
            [](JourneyOptions& o, const auto&) { o.launchArguments = {"brimble://shop/playlist/772165"}; },
            "PlaylistInfoScreen", "00's Anthems"},
        LaunchCase {"profile",
            [](JourneyOptions& o, const auto& id) { o.launchArguments = {"brimble://profile/" + id("play")}; },
            // The profile names its player as the game does everywhere: first name, last initial.
            "ProfileScreen", "Theo B."},
        // Tapped while the game was not running: a challenge waiting on the player opens it...
        LaunchCase {"notification",
            [](JourneyOptions& o, const auto& id) {
                o.launchNotification
                    = nlohmann::json {{"type", "app.challenge"}, {"sender", "brimbleId_" + id("new")}}.dump();
            },
            "NewChallengeDetailsScreen", "You've been challenged on"},
        // ...and one whose round waits on the opponent leaves the player home, where it shows.
        LaunchCase {"notification-waiting",
            [](JourneyOptions& o, const auto& id) {
                o.launchNotification = nlohmann::json {{"type", "app.challenge"},
                    {"path",
                        "/challenge/brimbleId_"
                            + id("nudge")}}.dump();
            },
            "PvpListScreen", "Lena O."}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += *p == '-' ? '_' : *p;
        return name;
    });

} // namespace
} // namespace brimble::testing
