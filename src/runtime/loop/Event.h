#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class EventDispatcher;

// An event as dispatched by EventDispatcher. Events live in shared pointers (dispatchEvent takes
// one), so a listener may keep the event it received: `event.shared_from_this()`.
class Event : public std::enable_shared_from_this<Event> {
public:
    // Event phases, numbered as the original's EventPhase.
    enum class Phase : std::uint8_t { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view ADDED = "added";
    static constexpr std::string_view ADDED_TO_STAGE = "addedToStage";
    static constexpr std::string_view CANCEL = "cancel";
    static constexpr std::string_view CHANGE = "change";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view COMPLETE = "complete";
    static constexpr std::string_view CONNECT = "connect";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    static constexpr std::string_view ENTER_FRAME = "enterFrame";
    static constexpr std::string_view EXIT_FRAME = "exitFrame";
    static constexpr std::string_view FRAME_CONSTRUCTED = "frameConstructed";
    static constexpr std::string_view FULLSCREEN = "fullScreen";
    static constexpr std::string_view ID3 = "id3";
    static constexpr std::string_view INIT = "init";
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view REMOVED = "removed";
    static constexpr std::string_view REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr std::string_view RENDER = "render";
    static constexpr std::string_view RESIZE = "resize";
    static constexpr std::string_view SCROLL = "scroll";
    static constexpr std::string_view SELECT = "select";
    static constexpr std::string_view SOUND_COMPLETE = "soundComplete";
    static constexpr std::string_view UNLOAD = "unload";

    explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;

    const std::string& type() const { return _type; }
    bool bubbles() const { return _bubbles; }
    bool cancelable() const { return _cancelable; }
    // The dispatcher the event was dispatched on; null before dispatch and once it is gone.
    EventDispatcher* target() const;
    // The dispatcher whose listeners are running; null outside a dispatch.
    EventDispatcher* currentTarget() const;
    template<typename T> T* targetAs() const { return dynamic_cast<T*>(target()); }
    template<typename T> T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget()); }
    Phase eventPhase() const { return _phase; }

    // Only a cancelable event can have its default prevented.
    void preventDefault()
    {
        if (_cancelable)
            _defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return _defaultPrevented; }
    // The current dispatcher's remaining listeners still run; later ones in the path do not.
    void stopPropagation() { _stopPropagation = true; }
    // No further listener runs, not even the current dispatcher's.
    void stopImmediatePropagation()
    {
        _stopPropagation = true;
        _stopImmediate = true;
    }

    // A fresh copy, not yet dispatched, of the same class and data. Every subclass overrides it.
    virtual std::shared_ptr<Event> clone() const;
    // "[Event type="complete" bubbles=false cancelable=false eventPhase=2]"
    virtual std::string toString() const;

protected:
    // Formats "[Name type=... bubbles=... cancelable=... eventPhase=...]" plus extra fields.
    std::string formatToString(std::string_view className, std::string_view extra = {}) const;
    // Shortest round-tripping text of a number, for toString() of subclasses.
    static std::string numberText(double n);

private:
    friend class EventDispatcher;

    std::string _type;
    bool _bubbles {false};
    bool _cancelable {false};
    bool _defaultPrevented {false};
    bool _stopPropagation {false};
    bool _stopImmediate {false};
    bool _dispatched {false};
    Phase _phase {Phase::None};
    std::weak_ptr<EventDispatcher> _target;
    std::weak_ptr<EventDispatcher> _currentTarget;
};

} // namespace rt
