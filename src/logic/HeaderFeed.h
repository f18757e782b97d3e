#pragma once

#include "async/Signal.h"

#include <cstdint>

namespace brimble {

// The counters and end moments the header shows, announced by the player's record and the
// controllers that learn them. The header's displays stand on a floor above and listen; whoever
// announces knows nothing of them. Every value is announced, equal ones too: the listener decides
// what a repeat changes. Never instantiated.
class HeaderFeed {
public:
    HeaderFeed() = delete;

    static Signal<int>& cashAmount();
    static Signal<int>& powerupAmount();
    static Signal<int>& bestWeeklyScore();
    static Signal<int>& genreCount();
    // The new-release playlists the player has not tried.
    static Signal<int>& notTriedCount();
    // End moments in whole seconds since 1970.
    static Signal<std::int64_t>& vipEnd();
    static Signal<std::int64_t>& bestMatchesReset();
    static Signal<std::int64_t>& weeklyScoreReset();
};

} // namespace brimble
