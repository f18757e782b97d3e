/*
 * Keeps the screen it is given and writes one log entry when built and one per dispose; a null
 * event is logged with empty parentheses.
 */
#include "live/controller/ChoosePowerupsScreenController.h"

#include "live/logic/model/LiveEvent.h"

namespace brimble {

ChoosePowerupsScreenController::ChoosePowerupsScreenController(std::shared_ptr<IChoosePowerupsScreen> screen, const std::shared_ptr<LiveEvent>& evt)
    : _screen(std::move(screen))
{
    LiveControllerLog::add("ChoosePowerupsScreenController(" + (evt ? evt->id() : std::string()) + ")");
}

void ChoosePowerupsScreenController::dispose()
{
    LiveControllerLog::add("ChoosePowerupsScreenController.dispose");
}

} // namespace brimble
