#pragma once

// The live server's replies about its tournaments, read once: every member name of the event
// list, a round's finish, the leaderboard and the collection is spelled here alone. Entries that
// cannot be read are dropped with a warning that says what an entry needs; the rest is kept.

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

// One rank range of a tournament's rewards: members it leaves out pay nothing.
struct LiveEventRewardRange {
    static constexpr std::string_view DROPPED = "dropped a reward range that is no object";

    std::int32_t fromRank {0};
    std::int32_t toRank {0};
    std::int32_t coins {0};
    std::int32_t powerUps {0};
    std::int32_t vipDays {0};
    std::int32_t xp {0};
    std::int32_t tickets {0};
    // The genre ids of the badges the range earns; null when the range names none.
    std::shared_ptr<rt::Array> badges;

    static std::optional<LiveEventRewardRange> fromJson(const rt::Value& entry);
};

// One tournament as a reply carries it under its id: the event list carries every member, a
// round's finish only the rank and the count. What a reply leaves out stays as the tournament
// had it.
struct LiveEventUpdate {
    std::string id;
    std::optional<bool> claimReward;
    std::optional<std::string> description;
    std::optional<double> startTime;
    std::optional<double> endTime;
    std::optional<double> completeTime;
    std::optional<std::int32_t> myRank;
    std::optional<std::int32_t> numPlayers;
    std::optional<std::string> name;
    // (id, name) in the reply's order; a playlist without a name has "".
    std::optional<std::vector<std::pair<std::string, std::string>>> playlists;
    std::optional<std::vector<LiveEventRewardRange>> rewards;

    // None for an entry without an id or that is no object.
    static std::optional<LiveEventUpdate> fromJson(const std::string& id, const rt::Value& entry);
    // The tournaments of the reply's map by id; none, without a word, when the reply has no map
    // (the caller says what that means), each unreadable entry dropped with a warning.
    static std::optional<std::vector<LiveEventUpdate>> listFromJson(const rt::Value& reply, std::string_view logTitle);
};

// One player's line of a tournament's board, under the player's platform id.
struct LeaderboardRow {
    static constexpr std::string_view DROPPED = "dropped a board line that is no object";

    std::string userId;
    std::int32_t score {0};
    std::optional<std::int32_t> level;
    std::optional<std::string> brimbleId;
    // The badge the player shows: the last genre of the reply's set, earned that many times.
    std::optional<std::string> badgeGenre;
    std::int32_t badgeTimesEarned {0};
    double badgeLastUpdated {0};

    static std::optional<LeaderboardRow> fromJson(const std::string& userId, const rt::Value& entry);
};

// The board of one tournament (the first the reply names), as the leaderboard and the collection
// answer it.
struct LeaderboardReply {
    std::string eventId;
    std::vector<LeaderboardRow> rows;

    // None when the reply names no tournament.
    static std::optional<LeaderboardReply> fromJson(const rt::Value& reply, std::string_view logTitle);
};

} // namespace brimble
