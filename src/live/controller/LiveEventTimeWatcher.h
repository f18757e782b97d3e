#pragma once

#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Timer;
}

namespace brimble {

class LiveEvent;

// Follows one event through time: re-evaluates it on a timer whose period it recomputes after
// every evaluation, reports "updateState" when the event's state changed and then "updateTime".
// Its timer never keeps it alive: the watcher unregisters from it when disposed or destroyed.
class LiveEventTimeWatcher : public rt::EventDispatcher {
public:
    static constexpr std::string_view UPDATE_TIME = "updateTime";
    static constexpr std::string_view UPDATE_STATE = "updateState";

    LiveEventTimeWatcher() = default;
    ~LiveEventTimeWatcher() override;

    const std::shared_ptr<LiveEvent>& event() const { return _event; }
    // The event held already: nothing; another one is evaluated at once; null disposes.
    virtual void setEvent(const std::shared_ptr<LiveEvent>& value);
    virtual void dispose();
    // The timer's delay, for those who draw from it; NaN without a timer.
    double timerDelay() const;

protected:
    virtual void onUpdateTime() { }
    virtual void onUpdateState() { }

    std::shared_ptr<LiveEvent> _event;

private:
    void update();
    std::shared_ptr<rt::Timer> setTimerDelay(double ms);

    std::shared_ptr<rt::Timer> _changeTimer;
    std::optional<std::string> _lastState;
};

} // namespace brimble
