#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/loop/EventDispatcher.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A screen base that records every listener added through it, so that the screen can drop them
// all in one call when it goes away.
class SafeEventDispatcher : public rt::Sprite {
public:
    using Callback = std::function<void(rt::Event&)>;

    static std::shared_ptr<SafeEventDispatcher> create();

    // Throws rt::ArgumentError for a null target, before anything is recorded. The record holds
    // the target and the callback until clearEventListeners, whatever `weak` says.
    void addEventListenerSafe(
        const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event, Callback callback, bool weak = true);
    void clearEventListeners();
    // Removes the recorded listeners of that target for that event, and forgets them.
    void removeEventListenerSafe(const std::shared_ptr<rt::EventDispatcher>& target, std::string_view event);
    std::size_t recordedListenerCount() const { return _eventList.size(); }

protected:
    SafeEventDispatcher() = default;

private:
    struct Entry {
        std::shared_ptr<rt::EventDispatcher> target;
        std::string event;
        std::shared_ptr<Callback> callback;
        rt::ListenerId id {0};
    };
    std::vector<Entry> _eventList;
};

} // namespace brimble
