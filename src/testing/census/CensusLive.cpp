// The census of the live tournament screens: the returning player made a live player with three
// tickets, and (after the empty list) a running, a waiting and a complete tournament with a few
// ranked rivals, as scripts/play --live seeds them.
#include "testing/census/Census.h"

#include "live/BBLiveManager.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/service/LiveEventService.h"
#include "runtime/loop/Loop.h"
#include "testing/DevServer.h"
#include "ui/popups/ScreenManager.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace brimble::testing {
namespace {

constexpr const char* LEADERBOARD_SCROLLING
    = "the page's own listener is the scrolling of its rows, which a tap at rest leaves where they stand";
constexpr const char* LIVE_USER = "returning-player";

// The player's coins, power-ups and tickets as seeded.
void seedWallet(DevServer& server)
{
    server.control(
        "POST", "/live/players", nlohmann::json {{"userId", LIVE_USER}, {"cash", 500}, {"powerups", 3}}.dump());
    server.control("POST", "/live/tickets", nlohmann::json {{"userId", LIVE_USER}, {"balance", 3}}.dump());
}

void seedLivePlayer(DevServer& server)
{
    // The live service's times run from the game's own clock, the loop's.
    server.control("POST", "/live/clock", nlohmann::json {{"now", rt::Loop::DEFAULT_MANUAL_WALL_START / 1000}}.dump());
    seedWallet(server);
}

// The three tournaments, seeded once: a second seed would rank the rivals twice.
void seedTournaments(DevServer& server)
{
    static bool seeded = false;
    if (seeded)
        return;
    seeded = true;
    const nlohmann::json playlists = {{"1", "Pop Hits"}, {"2", "Rock Classics"}};
    // Each rival's recorded round answers every question, as a played round does: the round
    // screen plays their answers beside the player's.
    auto round = [](int rightEvery, double time) {
        nlohmann::json answers = nlohmann::json::array();
        for (int i = 0; i < 10; ++i)
            answers.push_back({{"isRight", i % rightEvery == 0}, {"time", time + 150 * i}});
        return answers;
    };
    const nlohmann::json rivals = nlohmann::json::array({
        {{"userId", "live-rival-margot"}, {"name", "Margot F."}, {"score", 5400}, {"answers", round(1, 1200)}},
        {{"userId", "live-rival-theo"}, {"name", "Theo B."}, {"score", 4100}, {"answers", round(2, 1800)}},
        {{"userId", "live-rival-alexandra"}, {"name", "Alexandra Montgomery-Smythe"}, {"score", 2950},
            {"answers", round(3, 2600)}},
    });
    auto event = [&](const char* id, const char* name, int startIn, int endIn, std::optional<int> completeIn) {
        nlohmann::json body = {{"id", id}, {"name", name}, {"startIn", startIn}, {"endIn", endIn},
            {"description", "Ten songs from the charts and the classics: the fastest right answers win."},
            {"playlists", playlists}, {"bots", rivals},
            {"rewards",
                nlohmann::json::array({{{"fromRank", 1}, {"toRank", 1}, {"coins", 500}, {"xp", 200}},
                    {{"fromRank", 2}, {"toRank", 10}, {"coins", 100}}})}};
        if (completeIn)
            body["completeIn"] = *completeIn;
        server.control("POST", "/live/events", body.dump());
    };
    // Half an hour either side of the servers' clock: it runs on from the area's first showing while
    // each showing's game clock starts there again, so on a loaded machine the game's fell more than
    // a minute behind, where an event started (or ended) a minute before was still to come.
    event("play-running", "Friday Night Live", -1800, 3600, std::nullopt);
    event("play-waiting", "Counting Scores", -7200, -1800, 3600);
    event("play-complete", "Last Week", -14400, -7200, -3600);
    // The player ranked second in last week's, between two rivals.
    server.control("POST", "/live/standing",
        nlohmann::json {{"userId", LIVE_USER}, {"eventId", "play-complete"}, {"score", 4800}}.dump());
}

// Last week's reward not collected yet: showing its final screen, or viewing it from the list,
// collects it, and a collected tournament leaves the list.
void uncollect(DevServer& server)
{
    server.control("POST", "/live/standing",
        nlohmann::json {{"userId", LIVE_USER}, {"eventId", "play-complete"}, {"collected", false}}.dump());
}

BBLiveManager& live()
{
    auto* manager = BBLiveManager::current();
    if (!manager)
        throw std::runtime_error("the live mode has not been set up");
    return *manager;
}

// The tournament of that id as the live service reads it from the server.
std::shared_ptr<LiveEvent> tournament(Census& c, const std::string& id)
{
    seedTournaments(c.server());
    uncollect(c.server());
    // The rewards collected by earlier showings are taken back with it: coins and tickets as seeded.
    seedWallet(c.server());
    auto found = std::make_shared<std::optional<std::shared_ptr<LiveEvent>>>();
    live().liveEventService()->getLiveEvents()->onResult([found, id](const auto& result) {
        *found = nullptr;
        if (result.isRight()) {
            for (const auto& event : result.right())
                if (event && event->id() == id)
                    *found = event;
        }
    });
    c.player().waitUntil(
        "the live events", [found] { return found->has_value(); }, 30000);
    if (!**found)
        throw std::runtime_error("the live service does not list the tournament " + id);
    return **found;
}

} // namespace

CENSUS_AREA(live)
{
    area.seed = [](DevServer& server, const nlohmann::json&) { seedLivePlayer(server); };

    area.base("LiveEventScreenBase", "EventListScreen",
        "the live screens' common frame under the mobile one, shown through each of them");
    area.base(
        "MobileLiveEventScreen", "EventListScreen", "the frame every live screen shares, shown through each of them");
    for (const auto& [name, screen] : {std::pair {"IChoosePowerupsScreen", "ChoosePowerupsScreen"},
             std::pair {"IEventDetailsScreen", "EventDetailsScreen"}, std::pair {"IEventListScreen", "EventListScreen"},
             std::pair {"ILiveEventLeaderboardScreen", "LeaderboardScreen"},
             std::pair {"ILiveEventScreen", "EventListScreen"},
             std::pair {"ITournamentFinalScreen", "TournamentFinalScreen"}})
        area.base(name, screen, "the interface through which the live controllers see their screen");

    // First, before any tournament is seeded.
    area.show("EventListScreen", "no tournament",
            [](Census& c) {
                live().showLiveEventsList();
                c.player().waitForText("There are currently no live events", 30000);
            })
        .standsAs("SymbolClip"); // the game's one-button box over the empty list
    area.show("EventListScreen", "running, waiting and complete", [](Census& c) {
        seedTournaments(c.server());
        uncollect(c.server());
        live().showLiveEventsList();
        c.player().waitForText("Friday Night Live", 30000);
    });
    area.show(
        "EventDetailsScreen", "running", [](Census& c) { live().showLiveEventDetails(tournament(c, "play-running")); });
    area.show("EventDetailsScreen", "counting scores",
        [](Census& c) { live().showLiveEventDetails(tournament(c, "play-waiting")); });
    area.show("EventDetailsScreen", "complete",
        [](Census& c) { live().showLiveEventDetails(tournament(c, "play-complete")); });
    area.show("ChoosePowerupsScreen", "three power-ups, 500 coins",
        [](Census& c) { live().showChoosePowerupsScreen(tournament(c, "play-running")); });
    // Before any round is left mid-way (see the first question's taps below).
    area.show("LiveQuizScreen", "the round's result", [](Census& c) {
        seedWallet(c.server());
        live().showChoosePowerupsScreen(tournament(c, "play-running"));
        c.player().waitForScreen("ChoosePowerupsScreen", 30000);
        c.player().tap("Play");
        c.player().waitForScreen("LiveQuizScreen", 60000);
        auto& player = c.player();
        auto ended = [&] { return player.shows("Your Rank This Round"); };
        for (int question = 1; question <= 10 && !ended(); ++question) {
            const std::string count = std::to_string(question) + " of ";
            player.waitUntil(
                "question " + std::to_string(question) + ", or the round's result",
                [&] { return ended() || (player.shows(count) && player.tappable("_answerButton_0")); }, 60000);
            if (!ended())
                player.tap("_answerButton_" + std::to_string(question % 4));
        }
        player.waitForText("Tournament Score:", 60000);
        // The first result may bring the level-up reward, the game's own box over the round.
        player.idle(1500);
        if (player.tappable("Awesome!"))
            player.tap("Awesome!");
    });
    area.show("LiveQuizScreen", "the first question", [](Census& c) {
        // A round costs a ticket: each showing starts with the same three.
        seedWallet(c.server());
        live().showChoosePowerupsScreen(tournament(c, "play-running"));
        c.player().waitForScreen("ChoosePowerupsScreen", 30000);
        c.player().tap("Play");
        c.player().waitForScreen("LiveQuizScreen", 60000);
        c.player().waitUntil(
            "the first question", [&] { return c.player().tappable("_answerButton_0"); }, 60000);
    });
    area.show("LeaderboardScreen", "running, three rivals",
            [](Census& c) {
                live().showLeaderboardScreen(tournament(c, "play-running"));
                c.player().waitForText("Margot F.", 30000);
            })
        .quietItself("Sprite.LeaderboardScreen.LeaderboardScreenSprite", LEADERBOARD_SCROLLING);
    area.show("LeaderboardScreen", "complete",
            [](Census& c) {
                live().showLeaderboardScreen(tournament(c, "play-complete"));
                c.player().waitForText("Robin", 30000);
            })
        .quietItself("Sprite.LeaderboardScreen.LeaderboardScreenSprite", LEADERBOARD_SCROLLING);
    area.show("TournamentFinalScreen", "complete",
        [](Census& c) { live().showTournamentFinalScreen(tournament(c, "play-complete")); });
}

} // namespace brimble::testing
