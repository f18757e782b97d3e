#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// One tile of the daily bonus board: its prize text, art frame and picture, and whether it is the
// current win or was handed out by an earlier spin of the same board.
class DailySpinItem {
public:
    DailySpinItem() = default;

    // A new tile; each key only when present.
    static std::shared_ptr<DailySpinItem> getFromObject(const rt::Value& object);

    // The name in that language, else the English one, else none.
    std::optional<std::string> getLocalizedName(std::string_view language) const;
    // The English name, used for tracking.
    std::optional<std::string> name() const { return getLocalizedName("en"); }

    std::optional<std::string> label;
    std::optional<std::string> frameName;
    std::optional<std::string> picUrl;
    bool winner {false};
    bool hasBeenGiven {false};
    // The prize name per interface language; null until set.
    rt::Value _name {rt::Value::null()};
};

} // namespace brimble
