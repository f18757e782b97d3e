#pragma once

#include <string_view>

namespace brimble {

// Why a part of the round's art may be missing when it is looked for: the round moves and replaces
// its parts as it plays (the mastery meter between panels, the pictures, the answers' frames).
inline constexpr std::string_view PARTS_MOVE = "the round moves and replaces its parts as it plays";

} // namespace brimble
