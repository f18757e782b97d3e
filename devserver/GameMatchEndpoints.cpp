/*
 * Answers the calls around playing other people by reading form parameters, handing them to
 * GameChallenges, GamePlayers and GameBots, and wrapping the result as a JSON reply. Rows in the
 * endpoint table tie paths to handlers, which run only after the shared envelope checks on session
 * token, required parameters and JSON lists. Handlers keep nothing between calls. What lasts goes
 * through the player records and the challenges, apart from the bots' next due time, held by the
 * App and shared with the code that runs before each call.
 */
#include "GameEndpointRows.h"

#include "App.h"
#include "Clock.h"
#include "GameBots.h"
#include "GameCatalogue.h"
#include "GameChallenges.h"
#include "GameEndpoints.h"
#include "GamePlayers.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

// Rounds against opponents and what surrounds them: quizzes, nudges, chats, best matches, profiles
// and the home screen's friends.

namespace devserver::game {

namespace {

// "achievement/progress/": the badge of rounds played, towards its next level.
Reply achievementsProgress(Request& r)
{
    // The record can be dereferenced because the row requires "userId" and the envelope checks
    // refuse an unknown player first.
    return Reply::json(achievementProgress(*r.players.record(r.userId)));
}

// Starts or continues a round. The opponent may be named in any of five ways, and an absent
// parameter reaches the challenges as an empty string, the same as one sent empty.
Reply quizGet(Request& r)
{
    GameChallenges::QuizRequest request;
    request.opponentId = r.text("opponentId");
    request.opponentBrimId = r.text("opponentBrimId");
    request.opponentLogin = r.text("opponentLogin");
    request.opponentEmail = r.text("opponentEmail");
    request.opponentFuid = r.text("opponentFuid");
    std::string random = r.text("random");
    // Only an absent or empty value, "0" and "false" mean no; any other text, "1" or "False"
    // alike, asks for a random opponent.
    request.random = !random.empty() && random != "0" && random != "false";
    request.genreId = r.text("genreId");
    request.message = r.text("message");
    if (request.random)
        GameBots(r.call.app.database(), r.players, r.catalogue, r.challenges).freeBotFor(r.userId);
    json reply = r.challenges.quiz(r.userId, request);
    // A sponsored playlist put on this player's next quiz by a control call goes with it, once.
    auto record = r.players.record(r.userId);
    // Without a quiz in the reply, for example on an error, the campaign stays on the record and
    // waits for a later call.
    if (record && reply.contains("quiz") && reply["quiz"].is_object() && record->contains("nextQuizCampaign")
        && (*record)["nextQuizCampaign"].is_object()) {
        reply["quiz"]["interstitial"] = (*record)["nextQuizCampaign"];
        // The null ends the campaign: the is_object test above no longer accepts it on the next
        // call.
        r.players.merge(r.userId, json {{"nextQuizCampaign", nullptr}});
    }
    return Reply::json(reply);
}

// Stores the player's answers and, against a bot, sets when the bot plays its turn. The note is
// written first, so a round that is then refused is still on record.
Reply quizFinish(Request& r)
{
    noteOnly(r, "quiz:finish");
    std::string opponentId = r.text("opponentId");
    json reply = r.challenges.finish(r.userId, opponentId, r.jsonParam("answers"));
    if (!reply.contains("error") && r.challenges.isBot(opponentId)) {
        const int64_t due = GameBots(r.call.app.database(), r.players, r.catalogue, r.challenges)
                                .schedule(r.userId, opponentId, nowMilliseconds());
        GameBotTurns& turns = r.call.app.gameBotTurns();
        // Bots are run only once nextDueMs has passed, so an earlier turn has to pull it forward:
        // with 90000 stored and a turn due at 60000 it becomes 60000, while a turn due at 120000
        // changes nothing. UNKNOWN is left as it is.
        if (turns.nextDueMs != GameBotTurns::UNKNOWN && due < turns.nextDueMs)
            turns.nextDueMs = due;
    }
    return Reply::json(reply);
}

// Builds one handler for any GameChallenges method that takes the player and the opponent, so
// removing, stats, nudging and reading a chat share the same check.
Handler withOpponent(json (GameChallenges::*action)(const std::string&, const std::string&))
{
    return [action](Request& r) {
        std::string opponentId = r.text("opponentId");
        // The required list only proves that a parameter was sent, and the nudge row doesn't list
        // "opponentId" at all, so absent and empty ids are both caught here.
        if (opponentId.empty())
            return gameError("GENERIC_ERROR");
        return Reply::json((r.challenges.*action)(r.userId, opponentId));
    };
}

// Nudges each listed opponent on its own: a refused one is left out of the reply and doesn't stop
// the rest.
Reply nudgeBatch(Request& r)
{
    json nudged = json::array();
    for (const auto& id : r.jsonParam("opponentIds")) {
        // Ids may come as JSON numbers; 42 becomes "42".
        std::string opponentId = id.is_string() ? id.get<std::string>() : id.dump();
        if (!r.challenges.nudge(r.userId, opponentId).contains("error"))
            nudged.push_back(opponentId);
    }
    return Reply::json(json {{"nudged", nudged}});
}

// The flag is fixed when the table is built. The row that passes true requires only "userId", so
// its other texts may arrive empty.
Handler chatSend(bool withPowerUp)
{
    return [withPowerUp](Request& r) {
        return Reply::json(r.challenges.sendMessage(
            r.userId, r.text("opponentId"), r.text("message"), r.text("contextQuizDate"), withPowerUp));
    };
}

Reply opponentsDetails(Request& r)
{
    json details = json::array();
    for (const auto& id : r.jsonParam("opponentIds")) {
        std::string opponentId = id.is_string() ? id.get<std::string>() : id.dump();
        // The player's own id and unknown ids are skipped silently, so the answer can be shorter
        // than the list sent.
        if (opponentId != r.userId && r.players.record(opponentId))
            details.push_back(r.challenges.opponentDetails(r.userId, opponentId));
    }
    return Reply::json(json {{"details", details}});
}

Reply shuffleBestMatch(Request& r)
{
    return Reply::json(r.challenges.shuffleBestMatch(r.userId, r.text("opponentId")));
}

Reply bestMatches(Request& r)
{
    return Reply::json(r.challenges.bestMatches(r.userId));
}

// "user/profile/details/": the profile named by its game id, social-network id or platform id.
Reply profileDetails(Request& r)
{
    // The first parameter present decides alone: an unknown "profileId" ends in UnknownUser even
    // when a valid "profileFbId" came with it.
    std::optional<std::string> otherId;
    if (auto id = r.call.param("profileId"))
        otherId = r.players.record(*id) ? id : std::nullopt;
    else if (auto fuid = r.call.param("profileFbId"))
        otherId = r.players.findBy("fuid", *fuid);
    else if (auto platform = r.call.param("profileGrandoId"))
        otherId = r.players.byPlatformId(*platform);
    else if (auto grando = r.call.param("grandoId"))
        otherId = r.players.byPlatformId(*grando);
    if (!otherId)
        return gameError("UnknownUser");
    // This row doesn't require "userId", so the viewer's id may be empty here.
    json profile = r.challenges.profile(r.userId, *otherId);
    if (profile.contains("error"))
        return Reply::json(profile);
    // The badges as that player's own "achievement/progress/" shows them.
    if (auto record = r.players.record(*otherId))
        profile["achievements"] = achievementProgress(*record)["achievements"];
    return Reply::json(json {{"data", profile}});
}

// "user/profile/opponent-details/": the current opponents of the player named by `profileId` or
// `profileGrandoId`, by opponent id, each marked online or not for the current-opponents page.
Reply opponentProfiles(Request& r)
{
    std::optional<std::string> otherId;
    if (auto id = r.call.param("profileId"))
        otherId = r.players.record(*id) ? id : std::nullopt;
    else if (auto platform = r.call.param("profileGrandoId"))
        otherId = r.players.byPlatformId(*platform);
    if (!otherId)
        return gameError("UnknownUser");
    json opponents = r.challenges.opponentsOf(r.userId, *otherId);
    // The keys are the opponents' ids, which is what the online lookup needs.
    for (auto& opponent : opponents.items())
        opponent.value()["online"] = r.players.isOnline(opponent.key());
    return Reply::json(json {{"data", opponents}});
}

// "user/friends/select/": the home screen's three friend slots: social-network friends who play
// and have no pairing with the player, then best matches.
Reply displayedFriends(Request& r)
{
    json display = json::array();
    // "playingFriends" is not among the lists the envelope checks, so its shape is tested here;
    // text that doesn't parse fails the array test too.
    json candidates = r.call.param("playingFriends") ? r.jsonParam("playingFriends") : json::array();
    if (!candidates.is_array())
        return gameError("GENERIC_ERROR");
    for (const auto& fuid : candidates) {
        if (!fuid.is_string() || display.size() >= 3)
            continue;
        // The lookup needs the game id, but the slot gets the social-network id the client sent.
        auto friendId = r.players.findBy("fuid", fuid.get<std::string>());
        if (friendId && *friendId != r.userId && !r.challenges.paired(r.userId, *friendId))
            display.push_back(fuid);
    }
    // Fills up to exactly three slots: one accepted friend gives that friend and two "bestMatch"
    // entries.
    while (display.size() < 3)
        display.push_back("bestMatch");
    return Reply::json(json {{"display", display}});
}

} // namespace

void addMatchEndpoints(EndpointTable& table)
{
    using K = Kind;
    // Each row holds the required parameters, the JSON members with their kind, and the handler.
    // insert keeps a row that is already there, so a path added by an earlier section would win
    // over one here.
    table.insert({
        {"/quiz/get/", {{"userId"}, {}, quizGet}},
        {"/quiz/finish/", {{"userId", "opponentId", "answers"}, {{"answers", K::Array}}, quizFinish}},
        {"/quiz/delete/", {{"userId", "opponentId"}, {}, withOpponent(&GameChallenges::remove)}},
        {"/quiz/stats/", {{"userId", "opponentId"}, {}, withOpponent(&GameChallenges::stats)}},
        {"/user/nudge/", {{"userId"}, {}, withOpponent(&GameChallenges::nudge)}},
        {"/user/nudge-batch/", {{"userId"}, {}, nudgeBatch}},
        {"/chat/get", {{"userId", "opponentId"}, {}, withOpponent(&GameChallenges::chat)}},
        {"/chat/send", {{"userId", "opponentId", "message"}, {}, chatSend(false)}},
        {"/chat/send-grando/", {{"userId"}, {}, chatSend(true)}},
        {"/achievement/progress/", {{"userId"}, {}, achievementsProgress}},
        {"/best-matches/details/", {{"userId", "opponentIds"}, {}, opponentsDetails}},
        {"/best-matches/shuffle/", {{"userId", "opponentId"}, {}, shuffleBestMatch}},
        {"/best-matches/matches/", {{"userId"}, {}, bestMatches}},
        {"/user/profile/details/", {{}, {}, profileDetails}},
        {"/user/profile/opponent-details/", {{"userId"}, {}, opponentProfiles}},
        {"/user/friends/select/", {{"userId"}, {}, displayedFriends}},
        {"/user/profile/report/", {{"userId", "fbId"}, {}, recorded("report:profile")}},
    });
}

} // namespace devserver::game
