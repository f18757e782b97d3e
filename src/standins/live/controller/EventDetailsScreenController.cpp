/*
 * Holds on to its screen and logs its lifetime: an event with id 42 adds
 * "EventDetailsScreenController(42)", a null event "EventDetailsScreenController()", and dispose
 * adds its own entry.
 */
#include "live/controller/EventDetailsScreenController.h"

#include "live/logic/model/LiveEvent.h"

namespace brimble {

EventDetailsScreenController::EventDetailsScreenController(std::shared_ptr<IEventDetailsScreen> screen, const std::shared_ptr<LiveEvent>& evt)
    : _screen(std::move(screen))
{
    LiveControllerLog::add("EventDetailsScreenController(" + (evt ? evt->id() : std::string()) + ")");
}

void EventDetailsScreenController::dispose()
{
    LiveControllerLog::add("EventDetailsScreenController.dispose");
}

} // namespace brimble
