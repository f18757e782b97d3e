/*
 * Shares ownership of its screen from construction on; dispose only adds a log entry, so the
 * screen stays held until the controller itself is destroyed.
 */
#include "live/controller/LeaderboardScreenController.h"

#include "live/logic/model/LiveEvent.h"

namespace brimble {

LeaderboardScreenController::LeaderboardScreenController(std::shared_ptr<ILiveEventLeaderboardScreen> screen, const std::shared_ptr<LiveEvent>& evt)
    : _screen(std::move(screen))
{
    LiveControllerLog::add("LeaderboardScreenController(" + (evt ? evt->id() : std::string()) + ")");
}

void LeaderboardScreenController::dispose()
{
    LiveControllerLog::add("LeaderboardScreenController.dispose");
}

} // namespace brimble
