#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One playlist of a week's rounds between two players, and how many rounds each chose it for.
struct WeeklyPlaylistCount {
    std::string genreId;
    std::string name;
    // A count sent as a number or as decimal text; anything else counts 0.
    std::int32_t user {0};
    std::int32_t opponent {0};
};

// One week of the chat's statistics between the player and an opponent: both weekly scores and
// the playlists played, in the order the server sent them.
struct WeeklyStats {
    std::int32_t weekId {0};
    std::int32_t userScore {0};
    std::int32_t opponentScore {0};
    // Empty when the week's "playlistsPlayed" is missing or no map; an entry that is no record
    // is left out.
    std::vector<WeeklyPlaylistCount> playlists;

    static constexpr std::string_view DROPPED = "a week that is not a record is left out";

    // None for an entry that is no record.
    static std::optional<WeeklyStats> fromJson(const rt::Value& entry);
    // The weeks of a "quiz/stats/" reply, oldest first; none, logged under `logTitle`, for a reply
    // without the "history" list.
    static std::optional<std::vector<WeeklyStats>> listFromJson(const rt::Value& reply, std::string_view logTitle);
    // The weeks of the list the chat's statistics are handed; none for any other value.
    static std::vector<WeeklyStats> listFromValue(const rt::Value& weeks, std::string_view logTitle);
};

} // namespace brimble
