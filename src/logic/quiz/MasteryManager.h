#pragma once

#include "logic/quiz/MasteryItem.h"

#include <array>
#include <cstdint>

namespace brimble {

// Turns a player's experience on a playlist into a mastery level and completion.
class MasteryManager {
public:
    MasteryManager() = delete;

    // Experience needed to reach levels 1 to 5.
    static constexpr std::array<std::int32_t, 5> LEVEL_THRESHOLD {6, 30, 100, 500, 2000};

    static MasteryItem getMasteryFromXp(std::int32_t value);
};

} // namespace brimble
