/*
 * Counts head-to-head wins per week from game_results and settles a player's record when a new
 * week begins. A week is identified by what weekOf() returns, and the week before it by that value
 * less WEEK. stats() groups one pairing's results by that value, closeWeek() sums the previous
 * week over all the player's pairings, and seedWeeks() inserts past results that both then read
 * like played ones.
 */
#include "GameChallengeRecords.h"
#include "GameChallenges.h"

#include "Clock.h"
#include "Database.h"
#include "GameCatalogue.h"
#include "GamePlayers.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

// The weekly score: the head-to-head history by week, the weekly close of a player's record and
// the past weeks a control call seeds.

namespace devserver {

using json = nlohmann::ordered_json;
using challenges::errorOf;
using challenges::idOf;
using challenges::WEEK;
using challenges::weekOf;

// The scores and counts are seen from userId's side: swapping the two ids swaps "userScore" with
// "opponentScore" and "user" with "opponent". The map is sorted by week, so the history runs from
// oldest to newest.
json GameChallenges::stats(const std::string& userId, const std::string& opponentId)
{
    auto found = pairing(userId, opponentId);
    if (!found)
        return errorOf("UnkownOpponent");
    std::map<int64_t, json> weeks;
    // Gives the week's entry, made with zero scores the first time it is asked for. std::map keeps
    // references valid while other weeks are added.
    auto week = [&](int64_t id) -> json& {
        auto [it, added] = weeks.try_emplace(id);
        if (added)
            it->second = json {
                {"weekId", id / WEEK}, {"userScore", 0}, {"opponentScore", 0}, {"playlistsPlayed", json::object()}};
        return it->second;
    };
    for (const auto& row : _db.query(
             "SELECT * FROM game_results WHERE challenge_id = ? ORDER BY id", nlohmann::json::array({found->id}))) {
        json& entry = week(row["week"].get<int64_t>());
        // A result without a winner changes neither score, but its playlist is still counted
        // below.
        if (!row["winner"].is_null())
            entry[std::to_string(row["winner"].get<int64_t>()) == userId ? "userScore" : "opponentScore"]
                = entry[std::to_string(row["winner"].get<int64_t>()) == userId ? "userScore" : "opponentScore"]
                      .get<int64_t>()
                + 1;
        std::string genreId = row["genre_id"].get<std::string>();
        json& played = entry["playlistsPlayed"];
        if (!played.contains(genreId))
            played[genreId] = json {{"name", row["genre_name"]}, {"user", 0}, {"opponent", 0}};
        // Plays are counted for whoever created the round, whoever won it.
        const char* sender = std::to_string(row["creator"].get<int64_t>()) == userId ? "user" : "opponent";
        played[genreId][sender] = played[genreId][sender].get<int64_t>() + 1;
    }
    // Asking for the current week adds it if it has no results yet, so the history is never empty
    // and ends with this week unless a result is dated later.
    week(weekOf(nowSeconds()));
    json history = json::array();
    for (auto& [id, entry] : weeks)
        history.push_back(entry);
    return json {{"history", history}};
}

// Does its work once per week: the merge at the end stores this week as "scoreWeek", and later
// calls in the same week return early. An unknown player is left alone.
void GameChallenges::closeWeek(const std::string& userId)
{
    auto record = _players.record(userId);
    if (!record)
        return;
    const int64_t thisWeek = weekOf(nowSeconds());
    const int64_t seen = record->value("scoreWeek", int64_t {0});
    if (seen == thisWeek)
        return;
    json changes {{"scoreWeek", thisWeek}};
    // A record that never saw a week, or one dated ahead of a clock set back, has no week to close.
    if (seen != 0 && seen < thisWeek) {
        changes["bestWeeklyScore"] = 0;
        // Gives one row per pairing with a decided result last week. Undecided results are
        // filtered out, so a pairing that has only those gives no row. Only the week just before
        // this one is read, even if the player was last seen long ago.
        const auto rows
            = _db.query("SELECT sum(r.winner = ?) AS mine, sum(r.winner != ?) AS theirs FROM game_results r "
                        "JOIN game_challenges c ON c.id = r.challenge_id WHERE (c.a_id = ? OR c.b_id = ?) "
                        "AND r.week = ? AND r.winner IS NOT NULL GROUP BY r.challenge_id",
                nlohmann::json::array({idOf(userId), idOf(userId), idOf(userId), idOf(userId), thisWeek - WEEK}));
        int64_t beaten = 0;
        for (const auto& row : rows) {
            // A tie counts for the player. Pairings that ended 3:3, 1:2 and 4:0 give beaten = 2,
            // and so two more powerups.
            if (row["mine"].get<int64_t>() >= row["theirs"].get<int64_t>())
                ++beaten;
        }
        // The reset is announced only if last week had a decided result, even when no pairing was
        // beaten. The flag goes into a copy of the existing flags, so the others are passed along
        // with it.
        if (!rows.empty()) {
            json flags
                = record->contains("flags") && (*record)["flags"].is_object() ? (*record)["flags"] : json::object();
            flags["weeklyResetShouldShow"] = true;
            changes["flags"] = flags;
            changes["powerups"] = record->value("powerups", int64_t {0}) + beaten;
        }
    }
    _players.merge(userId, changes);
}

// Writes one result row per win asked for, then returns the pairing's new history. The rows add to
// those already there, so seeding the same weeks twice doubles the wins.
json GameChallenges::seedWeeks(const std::string& userId, const std::string& opponentId, const nlohmann::json& weeks)
{
    auto p = pairing(userId, opponentId);
    if (!p)
        throw std::invalid_argument("no pairing of " + userId + " and " + opponentId);
    if (!weeks.is_array())
        throw std::invalid_argument("weeks must be a list");
    const int64_t now = nowSeconds();
    for (const auto& week : weeks) {
        if (!week.is_object())
            throw std::invalid_argument("each week must be an object");
        for (const char* member : {"weeksAgo", "userWins", "opponentWins"})
            if (week.contains(member) && (!week[member].is_number_integer() || week[member].get<int64_t>() < 0))
                throw std::invalid_argument(std::string(member) + " must be a whole number, not negative");
        // Missing members have defaults: weeksAgo 0 is the current week, and wins left out are 0.
        // A genreId that is missing or not a text becomes "1".
        const int64_t ago = week.value("weeksAgo", int64_t {0});
        if (ago > 520)
            throw std::invalid_argument("weeksAgo must be at most 520");
        const std::string genreId
            = week.contains("genreId") && week["genreId"].is_string() ? week["genreId"].get<std::string>() : "1";
        const auto genre = _catalogue.genre(genreId);
        if (!genre)
            throw std::invalid_argument("unknown genreId " + genreId);
        const std::string genreName = genre->value("genreName", genreId);
        const int64_t at = now - ago * WEEK;
        // The winner is also entered as the creator, so a seeded win counts as a playlist that
        // player sent. userWins 2 and opponentWins 1 give three rows, and in stats() a score of
        // 2:1 with "user" 2 and "opponent" 1.
        for (const auto& [winner, member] : {std::pair {userId, "userWins"}, std::pair {opponentId, "opponentWins"}}) {
            for (int64_t i = 0; i < week.value(member, int64_t {0}); ++i)
                _db.run(
                    "INSERT INTO game_results (challenge_id, week, creator, winner, genre_id, genre_name, finished) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    nlohmann::json::array({p->id, weekOf(at), idOf(winner), idOf(winner), genreId, genreName, at}));
        }
    }
    return stats(userId, opponentId);
}

} // namespace devserver
