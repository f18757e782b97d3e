/*
 * Relays tracking calls to the registered trackers in registration order, through one shared loop
 * over a snapshot of the list. A tracker added during a call therefore misses that call.
 */
#include "logic/controller/TrackingController.h"

namespace brimble {

template<typename F> void TrackingController::each(F&& f)
{
    // Over a copy: a tracker may register another while it is called.
    auto trackers = _trackers;
    for (const auto& tracker : trackers)
        f(*tracker);
}

void TrackingController::addTracker(std::shared_ptr<ITracker> tracker)
{
    // Null is dropped here because each() dereferences its entries unchecked.
    if (tracker)
        _trackers.push_back(std::move(tracker));
}

void TrackingController::init()
{
    // Set before the loop, so a tracker that causes initialized() to be read during its init()
    // already gets true.
    _initialized = true;
    each([](ITracker& t) { t.init(); });
}

void TrackingController::logEvent(const std::string& type, const rt::Value& properties)
{
    each([&](ITracker& t) { t.logEvent(type, properties); });
}

void TrackingController::logError(const std::string& errorId, const std::string& message)
{
    each([&](ITracker& t) { t.logError(errorId, message); });
}

void TrackingController::startTimedEvent(const std::string& type)
{
    each([&](ITracker& t) { t.startTimedEvent(type); });
}

void TrackingController::stopTimedEvent(const std::string& type)
{
    each([&](ITracker& t) { t.stopTimedEvent(type); });
}

} // namespace brimble
