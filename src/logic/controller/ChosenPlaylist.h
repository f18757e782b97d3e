#pragma once

#include <cstdint>
#include <string>

namespace brimble {

// A playlist a player chose, and how often.
struct ChosenPlaylist {
    std::string name;
    std::int32_t count {0};
};

} // namespace brimble
