// A live player, as a person plays the tournaments: the tournament button on the home screen at
// once, the rules to agree to, the event list, a live round answered by tapping, its result and
// the leaderboard. On an Android phone the back key leads back from each of those screens.
#include "testing/journeys/Journeys.h"

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"

#include <functional>

namespace brimble::testing {
namespace {

// The returning player of scripts/play --live: a live player who has not yet answered the rules,
// with a running, a waiting and a complete tournament.
ScriptedPlayer::Options livePlayer(DevServer& server, nlohmann::json& seeded)
{
    auto options = returningPlayer(server, seeded);
    auto seedReturning = options.beforeStart;
    options.beforeStart = [&server, seedReturning](const Settings& settings) {
        seedReturning(settings);
        // The live service's times run from the game's own clock, the loop's.
        server.control(
            "POST", "/live/clock", nlohmann::json {{"now", rt::Loop::DEFAULT_MANUAL_WALL_START / 1000}}.dump());
        const std::string user = "returning-player";
        const std::string playlists = R"({"1": "Pop Hits", "2": "Rock Classics"})";
        server.control("POST", "/live/players", R"({"userId": ")" + user + R"(", "cash": 500, "powerups": 3})");
        server.control("POST", "/live/tickets", R"({"userId": ")" + user + R"(", "balance": 3})");
        server.control("POST", "/live/events",
            R"({"id": "play-running", "name": "Friday Night Live", "startIn": -60, "endIn": 3600, "playlists": )"
                + playlists + "}");
        server.control("POST", "/live/events",
            R"({"id": "play-waiting", "name": "Counting Scores", "startIn": -7200, "endIn": -60, "completeIn": 3600,)"
            R"( "playlists": )"
                + playlists + "}");
        server.control("POST", "/live/events",
            R"({"id": "play-complete", "name": "Last Week", "startIn": -14400, "endIn": -7200, "completeIn": -3600,)"
            R"( "playlists": )"
                + playlists + "}");
    };
    // The rules are the phone's own alert: the player reads and answers it.
    options.alertAnswer = "none";
    return options;
}

// The share of the stage's width that the shown object holding that text, and its row (the
// text's parent), spans; 0 when no such text shows.
double widthShare(ScriptedPlayer& player, const std::string& text)
{
    auto stage = player.stage();
    std::function<std::shared_ptr<rt::TextField>(const rt::DisplayObjectContainer&)> find;
    find = [&](const rt::DisplayObjectContainer& in) -> std::shared_ptr<rt::TextField> {
        for (int i = 0; i < in.numChildren(); ++i) {
            auto child = in.getChildAt(i);
            if (auto field = std::dynamic_pointer_cast<rt::TextField>(child); field && field->text() == text)
                return field;
            if (auto inner = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(child))
                if (auto found = find(*inner))
                    return found;
        }
        return nullptr;
    };
    auto field = stage ? find(*stage) : nullptr;
    auto row = field ? field->parent() : nullptr;
    return row ? row->getBounds(stage.get()).width / stage->stageWidth() : 0;
}

// From the home screen through the rules to the event list.
void agreeToTheRules(ScriptedPlayer& player)
{
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    // Shown at once, without a visit to another screen first.
    player.tap("Tournament", 60000);
    player.waitForText("Welcome to Tournament");
    EXPECT_TRUE(player.shows("you must agree to the following disclaimer"));
    player.tap("Agree");
    player.waitForScreen("EventListScreen", 60000);
    player.waitForText("Friday Night Live", 60000);
}

// Taps an answer of every question of the live round on screen, until its result shows.
void answerTheLiveRound(ScriptedPlayer& player)
{
    player.waitForScreen("LiveQuizScreen", 60000);
    auto ended = [&] { return player.shows("Your Rank This Round"); };
    for (int question = 1; question <= 30; ++question) {
        // A question is open once the count names it and its answers take taps.
        const std::string count = std::to_string(question) + " of ";
        player.waitUntil(
            "question " + std::to_string(question) + ", or the round's result",
            [&] { return ended() || (player.shows(count) && player.tappable("_answerButton_0")); }, 60000);
        if (ended())
            return;
        player.tap("_answerButton_" + std::to_string(question % 4));
    }
    player.fail("the live round did not end after 30 answers");
}

TEST(Journey, ALivePlayerAgreesToTheRulesPlaysARoundAndSeesTheLeaderboard)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("live", server, livePlayer(server, seeded));
    player.start();
    agreeToTheRules(player);
    EXPECT_TRUE(player.shows("Counting Scores"));
    player.tapNth("Go", 0);
    player.waitForScreen("EventDetailsScreen", 60000);
    player.tap("Play");
    player.waitForScreen("ChoosePowerupsScreen", 60000);
    player.tap("Play");
    answerTheLiveRound(player);
    player.waitForText("Tournament Score:", 60000);
    EXPECT_TRUE(player.shows("Your Total Score:"));
    // The first result may bring the level-up reward.
    if (player.tappable("Awesome!"))
        player.tap("Awesome!");
    player.tapForScreen("Leaderboard", "LeaderboardScreen", 60000);
    player.waitForText("1. Robin Returns", 60000);
    player.tapForScreen("Back", "EventListScreen", 60000);
    player.tapForScreen("Back", "PvpListScreen", 60000);
}

TEST(Journey, OnAndroidTheBackKeyLeadsBackFromTheShopTheCoinsAndTheTournamentsAndLeavesFromHome)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    auto options = livePlayer(server, seeded);
    options.device = "Android";
    ScriptedPlayer player("live-android-back", server, options);
    player.start();
    agreeToTheRules(player);
    // The list spans the phone's width, as on the narrower iPhone.
    EXPECT_GT(widthShare(player, "Friday Night Live"), 0.9);
    player.pressBackKey();
    player.waitForScreen("PvpListScreen", 60000);

    player.tap("Shop");
    player.waitForScreen("ShopPlaylistScreen", 60000);
    player.pressBackKey();
    player.waitForScreen("PvpListScreen", 60000);

    // The shop's tabs replace one another: back from the coins leads to the screen before the shop.
    player.tap("Shop");
    player.waitForScreen("ShopPlaylistScreen", 60000);
    player.tap("addButton");
    player.waitForScreen("ShopCoinsScreen", 60000);
    player.pressBackKey();
    player.waitForScreen("PvpListScreen", 60000);
    EXPECT_FALSE(player.inBackground());

    // Home has no screen to go back to: Android sends the game to the background.
    player.pressBackKey();
    EXPECT_TRUE(player.inBackground());
    player.bringToFront();
    player.waitForText("Margot F.");
}

} // namespace
} // namespace brimble::testing
