#include "GameChallengeRecords.h"
#include "GameChallenges.h"

#include "Accounts.h"
#include "Clock.h"
#include "GamePlayers.h"

#include <algorithm>
#include <string>
#include <vector>

// Best matches: the players suggested to a player for a day, kept on the record, and the shuffle that
// swaps one of them for a power-up.

namespace devserver {

using json = nlohmann::ordered_json;
using challenges::errorOf;

std::vector<std::string> GameChallenges::matchCandidates(const std::string& userId)
{
    std::vector<std::string> out;
    Accounts accounts(_db);
    for (const auto& candidate : _players.ids()) {
        if (candidate == userId || pairing(userId, candidate))
            continue;
        // Only players the platform knows too: the game looks their names and pictures up there.
        auto platformId = _players.platformId(candidate);
        if (platformId && accounts.byId(*platformId))
            out.push_back(candidate);
    }
    return out;
}

// The player's best matches until the next renewal at midnight UTC, stored on the player's record;
// a new list of the first candidates when none is stored or the stored one is from an earlier day.
std::vector<std::string> GameChallenges::storedBestMatches(const std::string& userId, int64_t reset)
{
    std::vector<std::string> ids;
    auto record = _players.record(userId);
    if (record && record->contains("bestMatches") && (*record)["bestMatches"].is_object()) {
        const auto& stored = (*record)["bestMatches"];
        if (stored.value("reset", int64_t {0}) == reset && stored.contains("ids") && stored["ids"].is_array()) {
            for (const auto& id : stored["ids"]) {
                if (id.is_string() && _players.record(id.get<std::string>()))
                    ids.push_back(id.get<std::string>());
            }
        }
    }
    // A list short of three (players who joined since) is topped up with new candidates, the
    // first ones only: looking at every player on each payload would cost a record per player.
    const size_t kept = ids.size();
    for (const auto& candidate : _players.ids()) {
        if (ids.size() >= BEST_MATCHES)
            break;
        if (candidate != userId && std::find(ids.begin(), ids.end(), candidate) == ids.end()
            && !pairing(userId, candidate))
            ids.push_back(candidate);
    }
    const bool same = record && record->contains("bestMatches") && kept == ids.size();
    if (record && !same)
        _players.merge(userId, json {{"bestMatches", {{"ids", ids}, {"reset", reset}}}});
    return ids;
}

json GameChallenges::bestMatches(const std::string& userId)
{
    // The suggestions renew at midnight UTC.
    int64_t reset = (nowSeconds() / 86400 + 1) * 86400;
    json details = json::array();
    for (const auto& id : storedBestMatches(userId, reset))
        details.push_back(opponentDetails(userId, id));
    return json {{"details", details}, {"reset", reset}};
}

int64_t GameChallenges::bestMatchesReset(const std::string& userId)
{
    int64_t reset = (nowSeconds() / 86400 + 1) * 86400;
    storedBestMatches(userId, reset);
    return reset;
}

json GameChallenges::shuffleBestMatch(const std::string& userId, const std::string& opponentId)
{
    auto record = _players.record(userId);
    int64_t reset = (nowSeconds() / 86400 + 1) * 86400;
    auto listed = storedBestMatches(userId, reset);
    auto place = std::find(listed.begin(), listed.end(), opponentId);
    if (place == listed.end())
        return errorOf("UnknownUser");
    const bool vip = isVip(userId);
    int64_t left = record->value("powerups", int64_t {0});
    if (!vip && left <= 0)
        return errorOf("NotEnoughtPowerUp");
    // The first seeded player neither listed nor challenged (a pairing) takes the place.
    json next = nullptr;
    for (const auto& candidate : matchCandidates(userId)) {
        if (std::find(listed.begin(), listed.end(), candidate) == listed.end()) {
            *place = candidate;
            next = opponentDetails(userId, candidate);
            break;
        }
    }
    if (!next.is_null()) {
        json changes = {{"bestMatches", {{"ids", listed}, {"reset", reset}}}};
        if (!vip)
            changes["powerups"] = --left;
        _players.merge(userId, changes);
    }
    return json {{"newbestmatch", next}, {"powerups", left}};
}

} // namespace devserver
