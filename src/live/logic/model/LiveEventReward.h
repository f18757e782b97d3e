/*
 * Couples a rank range with what it pays; LiveEvent::willIGetReward tests the player's rank
 * against the bounds, both included.
 */
#pragma once

#include "runtime/reflect/Reflection.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace brimble {

// The reward of one rank range of a tournament.
class LiveEventReward : public rt::ScriptObject {
    RT_CLASS(LiveEventReward)
public:
    // The spelling differs from the server's reply, which says "powerUps" where this says
    // "powerups".
    static constexpr std::string_view COINS = "coins";
    static constexpr std::string_view POWERUPS = "powerups";
    static constexpr std::string_view VIP_DAYS = "vipDays";
    static constexpr std::string_view XP_BONUS = "xpBonus";
    static constexpr std::string_view TICKETS = "tickets";
    static constexpr std::string_view BADGE = "badge";

    LiveEventReward() = default;
    // The ranks come first here although they are declared last, and the amounts after them may be
    // left out: (1, 3, 50) pays 50 coins for ranks 1 to 3.
    LiveEventReward(std::int32_t fromRank_, std::int32_t toRank_, std::int32_t coins_ = 0, std::int32_t powerups_ = 0,
        std::int32_t vipDays_ = 0, std::int32_t xpBonus_ = 0, std::int32_t tickets_ = 0,
        std::shared_ptr<rt::Array> badges_ = nullptr)
        : coins(coins_)
        , powerups(powerups_)
        , vipDays(vipDays_)
        , xpBonus(xpBonus_)
        , tickets(tickets_)
        , badges(std::move(badges_))
        , fromRank(fromRank_)
        , toRank(toRank_)
    {
    }

    // 1 when the range awards a badge, else 0.
    std::int32_t badge() const { return badges && badges->length() > 0 ? 1 : 0; }

    std::int32_t coins {0};
    std::int32_t powerups {0};
    std::int32_t vipDays {0};
    std::int32_t xpBonus {0};
    std::int32_t tickets {0};
    // Null and an empty array both mean no badge, and badge() gives 1 whether there is one or
    // several.
    std::shared_ptr<rt::Array> badges;
    std::int32_t fromRank {-1};
    std::int32_t toRank {-1};
};

} // namespace brimble
