/*
 * Registers a rank range's amounts, badges and bounds with reflection under the same names as the
 * C++ members.
 */
#include "live/logic/model/LiveEventReward.h"

namespace brimble {

RT_REFLECT(LiveEventReward, "com.corvane.games.brimble.live.logic.model::LiveEventReward", rt::ScriptObject)
{
    RT_FIELD(coins);
    RT_FIELD(powerups);
    RT_FIELD(vipDays);
    RT_FIELD(xpBonus);
    RT_FIELD(tickets);
    RT_FIELD(badges);
    RT_FIELD(fromRank);
    RT_FIELD(toRank);
}

} // namespace brimble
