#pragma once

#include "runtime/reflect/Reflection.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brimble {

// One full screen that may be shown between games: the built-in table fixes its id, condition and
// screen; the interstitial manager merges the server's period, priority and parameters into it.
class Interstitial : public rt::ScriptObject {
    RT_CLASS(Interstitial)
public:
    static constexpr std::string_view AD_ID = "ad";
    static constexpr std::string_view CANVAS_VIDEO_AD_ID = "canvasVideoAd";

    // Takes (history, params); no function means always.
    using Condition = std::function<bool(const rt::Value& history, const rt::Value& params)>;

    explicit Interstitial(std::string id = {}, Condition condition = nullptr, std::string displayClass = {});

    const std::string& id() const { return _id; }

    Condition conditionFunction;
    // The qualified name of the screen class; the screen manager takes its factory from the class
    // registry and builds it with this record as its one argument.
    std::string displayClass;
    // The display counter at the last display, or the starting offset; -1: never shown.
    std::int32_t lastDisplay {-1};
    // Negative: disabled.
    std::int32_t period {-1};
    std::int32_t priority {0};
    rt::Value params {rt::Value::newObject()};

    bool isConditionTrue(const rt::Value& history) const;
    bool isPaidAd() const;

private:
    std::string _id;
};

} // namespace brimble
