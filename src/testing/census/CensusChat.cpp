// The census of a pairing's chat and statistics, and of the friend pickers.
#include "testing/census/Census.h"

#include "testing/journeys/Journeys.h"

#include "logic/controller/ChatController.h"
#include "ui/popups/ScreenManager.h"

#include <chrono>

namespace brimble::testing {

namespace {

// The game id of the seeded opponent whose row is in that state.
std::string opponentIn(Census& c, const std::string& row)
{
    for (const auto& o : c.seeded()["opponents"])
        if (o.value("row", "") == row)
            return o.value("gameId", "");
    throw std::runtime_error("no seeded opponent in the row state " + row);
}

// A talk with the opponent of the nudge row (both sides, a long message among them) and weeks of
// rounds against him, so that the chat and the statistics tabs show what a pairing holds.
void seedTalkAndWeeks(DevServer& server, const nlohmann::json& seeded)
{
    std::string opponent;
    for (const auto& o : seeded["opponents"])
        if (o.value("row", "") == "nudge")
            opponent = o.value("gameId", "");
    const std::string me = seeded.value("gameId", "");
    const std::string opponentPlatformId = "returning-lena_okafor";
    nlohmann::json contact;
    try {
        contact = nlohmann::json::parse(server.control("POST", "/contacts",
            nlohmann::json {{"users", {RETURNING_USER, opponentPlatformId}}, {"contactId", "census-talk-lena"}}.dump()));
    } catch (const std::exception&) {
        // Seeded by an earlier run of the servers: the talk is there already.
        return;
    }
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    const std::pair<const char*, const char*> talk[] = {
        {"returning-lena_okafor", "Good game yesterday!"},
        {RETURNING_USER, "Thanks! That last jazz round was hard."},
        {"returning-lena_okafor",
            "It was. I only knew the saxophone one because my father played that record every Sunday morning when "
            "I was small, so I had a head start."},
        {RETURNING_USER, "Rematch tonight?"},
    };
    int64_t at = nowMs - 3 * 3600 * 1000;
    for (const auto& [from, text] : talk) {
        server.control("POST", "/chat/messages",
            nlohmann::json {{"contactId", "census-talk-lena"}, {"fromUserId", from}, {"sentAtMs", at}, {"data", text}}.dump());
        at += 20 * 60 * 1000;
    }
    server.control("POST", "/game/weeks",
        nlohmann::json {{"userId", me}, {"opponentId", opponent},
            {"weeks", {{{"weeksAgo", 0}, {"userWins", 2}, {"opponentWins", 1}},
                          {{"weeksAgo", 1}, {"userWins", 1}, {"opponentWins", 3}},
                          {{"weeksAgo", 2}, {"userWins", 4}, {"opponentWins", 2}},
                          {{"weeksAgo", 4}, {"userWins", 0}, {"opponentWins", 2}}}}}.dump());
}

} // namespace

CENSUS_AREA(chat)
{
    area.seed = seedTalkAndWeeks;
    area.show("ChatAndStatsScreen", "chat, no messages yet", [](Census& c) {
        if (auto* chat = ChatController::instance())
            chat->showChat(opponentIn(c, "play"));
    });
    area.show("ChatAndStatsScreen", "statistics tab", [](Census& c) {
        if (auto* chat = ChatController::instance())
            chat->showStats(opponentIn(c, "play"));
    });
    area.show("ChatScreen", "a talk both ways, a long message among it", [](Census& c) {
        if (auto* chat = ChatController::instance())
            chat->showChat(opponentIn(c, "nudge"));
        c.player().waitForText("Rematch tonight?", 20000);
    }).standsAs("ChatAndStatsScreen");
    area.show("StatsScreen", "weeks of rounds", [](Census& c) {
        if (auto* chat = ChatController::instance())
            chat->showStats(opponentIn(c, "nudge"));
    }).standsAs("ChatAndStatsScreen");
    area.show("FriendsListScreen", "social-network friends", [](Census& c) { c.screens().showFriendListScreen(); });
    area.show("NatterlyFriendsListScreen", "contacts", [](Census& c) { c.screens().showNatterlyFriendsList(); });
    area.show("SelectMultipleChatFriendsScreen", "contacts to share with",
        [](Census& c) { c.screens().showSelectMultipleChatFriends(); });
    area.show("SelectMultipleFacebookFriendsScreen", "friends to invite",
        [](Census& c) { c.screens().showSelectMultipleFacebookFriends(); });
    area.show("SocialFeaturesFriendSelectorScreen", "friends to pick",
        [](Census& c) { c.screens().showSocialFeaturesFriendListScreen(); });
    area.base("PickerScreen", "the frame the friend pickers share, shown through each of them");
}

} // namespace brimble::testing
