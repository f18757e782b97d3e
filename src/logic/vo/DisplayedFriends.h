#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// The home's friend slots the game server chose: a social-network friend's id, or a best match's
// place.
struct DisplayedFriends {
    static constexpr std::string_view BEST_MATCH = "bestMatch";

    std::vector<std::string> slots;

    bool operator==(const DisplayedFriends&) const = default;

    // None, logged under `logTitle`, for a reply without its "display" list; a slot that is no
    // text is left out.
    static std::optional<DisplayedFriends> fromJson(const rt::Value& reply, std::string_view logTitle);
    // The slots of the list the home is handed; none for any other value.
    static std::optional<DisplayedFriends> fromValue(const rt::Value& slots);
};

} // namespace brimble
