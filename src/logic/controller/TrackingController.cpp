#include "logic/controller/TrackingController.h"

#include "logic/controller/ABTestingController.h"
#include "logic/vo/ABTest.h"

namespace brimble {

template<typename F> void TrackingController::each(F&& f)
{
    // Trackers are only ever appended, so one registered while another is called waits for the
    // next call, as a copy of the list would have it, without copying the list on every event.
    for (std::size_t i = 0, n = _trackers.size(); i < n; ++i) {
        ITracker* tracker = _trackers[i].get();
        f(*tracker);
    }
}

void TrackingController::addTracker(std::shared_ptr<ITracker> tracker)
{
    if (tracker)
        _trackers.push_back(std::move(tracker));
}

void TrackingController::init()
{
    _initialized = true;
    each([](ITracker& t) { t.init(); });
}

void TrackingController::logToEach(const std::string& type, const rt::Value& properties)
{
    // Looked at, not copied: a copy's count costs more than the rest of an event with no test
    // held.
    ABTestingController* abTests = ABTestingController::instance();
    const ABTest* test = abTests ? abTests->currentTest().get() : nullptr;
    if (!test) {
        each([&](ITracker& t) { t.logEvent(type, properties); });
        return;
    }
    rt::Value tagged = properties;
    if (tagged.isNullish())
        tagged = rt::Value::newObject();
    // An object is shared with the caller, who sees the tag as well.
    if (tagged.isReferenceType())
        tagged.set("currentAbTest", test->name());
    each([&](ITracker& t) { t.logEvent(type, tagged); });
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

void TrackingController::setUserId(const std::string& userId)
{
    each([&](ITracker& t) { t.setUserId(userId); });
}

void TrackingController::setUserInfo(int age, const std::string& gender)
{
    each([&](ITracker& t) { t.setUserInfo(age, gender); });
}

} // namespace brimble
