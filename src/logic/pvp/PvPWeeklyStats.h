#pragma once

#include "logic/controller/ChosenPlaylist.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brimble {

// One week of results between the player and one opponent: both weekly scores and the playlists
// each chose that week, most chosen first.
class PvPWeeklyStats {
public:
    explicit PvPWeeklyStats(const rt::Value& data);

    // Rebuilds both playlist lists from the week's "playlistsPlayed"; the argument is not read.
    void process(const rt::Value& someplaylistPlayed = rt::Value::null());

    std::int32_t getUserScore() const { return userScore; }
    std::int32_t getOpponentScore() const { return opponentScore; }
    const rt::Value& getRawPlaylists() const { return playlistPlayed; }
    const std::optional<std::vector<ChosenPlaylist>>& getUserPlaylists() const { return userPlaylists; }
    const std::optional<std::vector<ChosenPlaylist>>& getOpponentPlaylists() const { return opponentPlaylists; }
    std::int32_t getMaxScore() const { return userScore > opponentScore ? userScore : opponentScore; }
    std::int32_t getMinScore() const { return userScore < opponentScore ? userScore : opponentScore; }

    std::int32_t weekId {0};
    rt::Value playlistPlayed {rt::Value::null()};
    std::int32_t userScore {0};
    std::int32_t opponentScore {0};
    std::optional<std::vector<ChosenPlaylist>> opponentPlaylists;
    std::optional<std::vector<ChosenPlaylist>> userPlaylists;
};

} // namespace brimble
