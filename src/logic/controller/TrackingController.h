#pragma once

// The game's one entry point for analytics: every call goes to each registered tracker in
// registration order, events tagged with the player's running A/B test.

#include "core/controller/AbstractController.h"
#include "core/seams/ITracker.h"
#include "logic/controller/ABTestingController.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class TrackingController : public AbstractController, public ITracker {
public:
    TrackingController() = default;

    // Appends the tracker; one added twice hears every call twice.
    void addTracker(std::shared_ptr<ITracker> tracker);
    void init() override;
    // Sets "currentAbTest" on the properties (made an object when null) while a test runs; the
    // caller's object is changed in place.
    void logEvent(const std::string& type, const rt::Value& properties = rt::Value::null()) override
    {
        // The game's event, no test held and its one tracker, is handed on here in the caller:
        // every event of the game passes, and the calls around it cost more than the event.
        const ABTestingController* abTests = ABTestingController::instance();
        if ((!abTests || abTests->knownToHoldNoTest()) && _trackers.size() == 1) {
            _trackers.front()->logEvent(type, properties);
            return;
        }
        logToEach(type, properties);
    }
    void logError(const std::string& errorId, const std::string& message) override;
    void startTimedEvent(const std::string& type) override;
    void stopTimedEvent(const std::string& type) override;
    void setUserId(const std::string& userId) override;
    void setUserInfo(int age, const std::string& gender) override;

    bool initialized() const { return _initialized; }
    const std::vector<std::shared_ptr<ITracker>>& trackers() const { return _trackers; }

private:
    template<typename F> void each(F&& f);
    // Every other event: the test read from the device when not yet known, the tag, each tracker.
    void logToEach(const std::string& type, const rt::Value& properties);

    std::vector<std::shared_ptr<ITracker>> _trackers;
    bool _initialized {false};
};

} // namespace brimble
