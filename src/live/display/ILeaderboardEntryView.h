#pragma once

namespace brimble {

// One row of a leaderboard list.
class ILeaderboardEntryView {
public:
    virtual ~ILeaderboardEntryView() = default;
};

} // namespace brimble
