/*
 * Carries one touch point's identity, position, size and pressure through the event system. The
 * constructor sets only the id, the primary flag and the local position, so a sender fills in the
 * remaining fields before dispatching.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <cmath>
#include <memory>

namespace rt {

class InteractiveObject;

// Raw touch points, sent only while Multitouch.inputMode is "touchPoint".
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
    static constexpr std::string_view TOUCH_END = "touchEnd";
    static constexpr std::string_view TOUCH_MOVE = "touchMove";
    static constexpr std::string_view TOUCH_OUT = "touchOut";
    static constexpr std::string_view TOUCH_OVER = "touchOver";
    static constexpr std::string_view TOUCH_ROLL_OUT = "touchRollOut";
    static constexpr std::string_view TOUCH_ROLL_OVER = "touchRollOver";
    static constexpr std::string_view TOUCH_TAP = "touchTap";

    // The local coordinates default to NaN rather than 0, so a position that was not given differs
    // from the object's origin. NaN compares unequal even to itself, so test for it with
    // std::isnan.
    explicit TouchEvent(std::string_view type, bool bubbles = true, bool cancelable = false, int touchPointID = 0,
        bool isPrimaryTouchPoint = false, double localX = NAN, double localY = NAN)
        : Event(type, bubbles, cancelable)
        , touchPointID(touchPointID)
        , isPrimaryTouchPoint(isPrimaryTouchPoint)
        , localX(localX)
        , localY(localY)
    {
    }

    int touchPointID {0};
    bool isPrimaryTouchPoint {false};
    double localX;
    double localY;
    double stageX {0};
    double stageY {0};
    double sizeX {0};
    double sizeY {0};
    double pressure {0};
    std::shared_ptr<InteractiveObject> relatedObject;

    std::shared_ptr<Event> clone() const override
    {
        // The copy constructor also carries over the fields set after construction, and the copy
        // shares ownership of relatedObject instead of duplicating it.
        auto e = std::make_shared<TouchEvent>(*this);
        return e;
    }
    std::string toString() const override
    {
        return formatToString("TouchEvent",
            "touchPointID=" + std::to_string(touchPointID) + " localX=" + numberText(localX)
                + " localY=" + numberText(localY) + " stageX=" + numberText(stageX) + " stageY=" + numberText(stageY));
    }
};

} // namespace rt
