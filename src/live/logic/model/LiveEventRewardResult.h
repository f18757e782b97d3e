#pragma once

#include "live/logic/model/LiveEventBadge.h"

#include <cstdint>
#include <memory>

namespace brimble {

class LiveEvent;

// What one player gets from one tournament: the sum of every reward range holding the rank.
struct LiveEventRewardResult {
    LiveEventRewardResult(std::shared_ptr<LiveEvent> event_, std::int32_t coins_, std::int32_t powerups_,
        std::int32_t vipDays_, std::int32_t xpBonus_, std::int32_t tickets_, std::shared_ptr<LiveEventBadge> badge_)
        : event(std::move(event_))
        , coins(coins_)
        , powerups(powerups_)
        , vipDays(vipDays_)
        , xpBonus(xpBonus_)
        , tickets(tickets_)
        , badge(std::move(badge_))
    {
    }

    std::shared_ptr<LiveEvent> event;
    std::int32_t coins {0};
    std::int32_t powerups {0};
    std::int32_t vipDays {0};
    std::int32_t xpBonus {0};
    std::int32_t tickets {0};
    std::shared_ptr<LiveEventBadge> badge;
};

} // namespace brimble
