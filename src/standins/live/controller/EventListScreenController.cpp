/*
 * Logs its construction with empty parentheses, since no event is passed in, and logs dispose
 * without letting go of the screen.
 */
#include "live/controller/EventListScreenController.h"

#include "live/logic/model/LiveEvent.h"

namespace brimble {

EventListScreenController::EventListScreenController(std::shared_ptr<IEventListScreen> screen)
    : _screen(std::move(screen))
{
    LiveControllerLog::add("EventListScreenController(" + std::string() + ")");
}

void EventListScreenController::dispose()
{
    LiveControllerLog::add("EventListScreenController.dispose");
}

} // namespace brimble
