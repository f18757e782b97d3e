#pragma once

#include "runtime/loop/Event.h"

namespace rt {

// A gesture; the display list synthesises "gestureSwipe" from a quick drag (see Stage).
class TransformGestureEvent : public Event {
public:
    static constexpr std::string_view GESTURE_PAN = "gesturePan";
    static constexpr std::string_view GESTURE_ROTATE = "gestureRotate";
    static constexpr std::string_view GESTURE_SWIPE = "gestureSwipe";
    static constexpr std::string_view GESTURE_ZOOM = "gestureZoom";

    explicit TransformGestureEvent(std::string_view type, bool bubbles = true, bool cancelable = false,
        std::string phase = "all", double localX = 0, double localY = 0, double scaleX = 1, double scaleY = 1,
        double rotation = 0, double offsetX = 0, double offsetY = 0)
        : Event(type, bubbles, cancelable)
        , phase(std::move(phase))
        , localX(localX)
        , localY(localY)
        , scaleX(scaleX)
        , scaleY(scaleY)
        , rotation(rotation)
        , offsetX(offsetX)
        , offsetY(offsetY)
    {
    }

    std::string phase;
    double localX;
    double localY;
    double stageX {0};
    double stageY {0};
    double scaleX;
    double scaleY;
    double rotation;
    // A swipe: -1 or 1 along the axis it went (right and down positive), 0 along the other.
    double offsetX;
    double offsetY;

    std::shared_ptr<Event> clone() const override { return std::make_shared<TransformGestureEvent>(*this); }
    std::string toString() const override
    {
        return formatToString("TransformGestureEvent",
            "phase=\"" + phase + "\" offsetX=" + numberText(offsetX) + " offsetY=" + numberText(offsetY));
    }
};

} // namespace rt
