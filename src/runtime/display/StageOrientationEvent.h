#pragma once

#include "runtime/loop/Event.h"

#include <string>

namespace rt {

// The names of the device orientations a stage can take.
struct StageOrientation {
    static constexpr std::string_view DEFAULT = "default";
    static constexpr std::string_view ROTATED_LEFT = "rotatedLeft";
    static constexpr std::string_view ROTATED_RIGHT = "rotatedRight";
    static constexpr std::string_view UPSIDE_DOWN = "upsideDown";
    static constexpr std::string_view UNKNOWN = "unknown";
};

// The device is about to turn the stage ("orientationChanging", cancelable: preventing its default
// keeps the orientation) or has turned it ("orientationChange"). Dispatched on the stage.
class StageOrientationEvent : public Event {
public:
    static constexpr std::string_view ORIENTATION_CHANGE = "orientationChange";
    static constexpr std::string_view ORIENTATION_CHANGING = "orientationChanging";

    explicit StageOrientationEvent(std::string_view type, bool bubbles = false, bool cancelable = false,
        std::string beforeOrientation = {}, std::string afterOrientation = {})
        : Event(type, bubbles, cancelable)
        , _beforeOrientation(std::move(beforeOrientation))
        , _afterOrientation(std::move(afterOrientation))
    {
    }

    const std::string& beforeOrientation() const { return _beforeOrientation; }
    const std::string& afterOrientation() const { return _afterOrientation; }

    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<StageOrientationEvent>(
            type(), bubbles(), cancelable(), _beforeOrientation, _afterOrientation);
    }
    std::string toString() const override
    {
        return formatToString("StageOrientationEvent",
            "beforeOrientation=\"" + _beforeOrientation + "\" afterOrientation=\"" + _afterOrientation + "\"");
    }

private:
    std::string _beforeOrientation;
    std::string _afterOrientation;
};

} // namespace rt
