/*
 * Logs its event and whether a reward result came with it, without storing either: id 42 and no
 * result give "TournamentFinalScreenController(42, no result)", a null event with a result
 * "TournamentFinalScreenController(, result)".
 */
#include "live/controller/TournamentFinalScreenController.h"

#include "live/logic/model/LiveEvent.h"

namespace brimble {

TournamentFinalScreenController::TournamentFinalScreenController(std::shared_ptr<ITournamentFinalScreen> screen, const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventRewardResult>& rslt)
    : _screen(std::move(screen))
{
    LiveControllerLog::add("TournamentFinalScreenController(" + (evt ? evt->id() : std::string()) + (rslt ? ", result" : ", no result") + ")");
}

void TournamentFinalScreenController::dispose()
{
    LiveControllerLog::add("TournamentFinalScreenController.dispose");
}

} // namespace brimble
