#pragma once

// The leaderboard's controller over the standings its event holds already: it refreshes the board
// each time the screen comes on the stage, with no request to a server.

#include "live/controller/LeaderboardScreenController.h"

#include <memory>

namespace brimble::testing {

class HeldStandings : public LeaderboardScreenController {
public:
    HeldStandings(std::shared_ptr<ILiveEventLeaderboardScreen> view, const std::shared_ptr<LiveEvent>& event)
        : LeaderboardScreenController(std::move(view), event, true)
    {
        begin();
    }

protected:
    void getLeaderboard() override { updateView(); }
};

} // namespace brimble::testing
