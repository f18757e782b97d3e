/*
 * Holds the amounts granted for one tournament level as plain reflected integers that are zero
 * until set.
 */
#pragma once

#include "runtime/reflect/Reflection.h"

#include <cstdint>

namespace brimble {

// What reaching a tournament level gives.
class LevelRewardData : public rt::ScriptObject {
    RT_CLASS(LevelRewardData)
public:
    LevelRewardData() = default;
    // All five arguments share one type, so a swapped pair still compiles: (3, 100, 2, 0, 1) is
    // level 3 with 100 coins, 2 power-ups and 1 ticket.
    LevelRewardData(
        std::int32_t level_, std::int32_t coins_, std::int32_t powerUps_, std::int32_t vipDays_, std::int32_t tickets_)
        : level(level_)
        , coins(coins_)
        , powerUps(powerUps_)
        , vipDays(vipDays_)
        , tickets(tickets_)
    {
    }

    std::int32_t level {0};
    std::int32_t coins {0};
    std::int32_t powerUps {0};
    std::int32_t vipDays {0};
    std::int32_t tickets {0};
};

} // namespace brimble
