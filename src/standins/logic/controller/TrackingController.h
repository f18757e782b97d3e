#pragma once

// Stand-in of the tracking controller, kept to the operations the start-up calls: it fans every
// call out to the analytics trackers registered with it.

#include "app/controller/AbstractController.h"
#include "platform/ITracker.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class TrackingController : public AbstractController {
public:
    TrackingController() = default;

    void addTracker(std::shared_ptr<ITracker> tracker);
    // Initialises every registered tracker.
    void init();
    void logEvent(const std::string& type, const rt::Value& properties = rt::Value::null());
    void logError(const std::string& errorId, const std::string& message);
    void startTimedEvent(const std::string& type);
    void stopTimedEvent(const std::string& type);

    bool initialized() const { return _initialized; }
    const std::vector<std::shared_ptr<ITracker>>& trackers() const { return _trackers; }

private:
    template<typename F> void each(F&& f);

    std::vector<std::shared_ptr<ITracker>> _trackers;
    bool _initialized {false};
};

} // namespace brimble
