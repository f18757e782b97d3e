#pragma once

#include "runtime/values/Value.h"

#include <string>

namespace brimble {

// An analytics tracker that the tracking controller fans its events out to.
class ITracker {
public:
    virtual ~ITracker() = default;

    // Starts the tracker's service; called once, when the game is built.
    virtual void init() = 0;
    virtual void logEvent(const std::string& type, const rt::Value& properties = rt::Value::null()) = 0;
    virtual void logError(const std::string& errorId, const std::string& message) = 0;
    virtual void startTimedEvent(const std::string& type) = 0;
    virtual void stopTimedEvent(const std::string& type) = 0;
    // The player the next events belong to, and the player's age and gender.
    virtual void setUserId(const std::string& userId) = 0;
    virtual void setUserInfo(int age, const std::string& gender) = 0;
};

} // namespace brimble
