/*
 * Registers the five integers of a level reward with reflection under their C++ member names.
 */
#include "live/logic/model/LevelRewardData.h"

namespace brimble {

RT_REFLECT(LevelRewardData, "com.corvane.games.brimble.live.logic.model::LevelRewardData", rt::ScriptObject)
{
    RT_FIELD(level);
    RT_FIELD(coins);
    RT_FIELD(powerUps);
    RT_FIELD(vipDays);
    RT_FIELD(tickets);
}

} // namespace brimble
