#pragma once

#include <string>
#include <string_view>

namespace rt {

// The application-wide touch input mode: "gesture" (the default: touches arrive as mouse events and
// quick drags as swipe gestures), "touchPoint" (touch events as well, no gestures) or "none".
class Multitouch {
public:
    static const std::string& inputMode();
    // Unknown modes raise rt::ArgumentError.
    static void setInputMode(std::string_view mode);
    static bool supportsGestureEvents() { return true; }
    static bool supportsTouchEvents() { return true; }
    static int maxTouchPoints() { return 1; }
};

} // namespace rt
