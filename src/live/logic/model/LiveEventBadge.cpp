/*
 * Registers the badge's fields for reflection and compares two badges by time, count and genre id
 * in turn.
 */
#include "live/logic/model/LiveEventBadge.h"

namespace brimble {

RT_REFLECT(LiveEventBadge, "com.corvane.games.brimble.live.logic.model::LiveEventBadge", rt::ScriptObject)
{
    RT_FIELD(_genreId);
    RT_FIELD(_timesEarned);
    RT_FIELD(_lastUpdated);
}

int LiveEventBadge::sort(const LiveEventBadge& a, const LiveEventBadge& b)
{
    // NaN differs from everything, itself included, so two undated badges must skip the time
    // comparison; otherwise each would rank after the other.
    const bool aDated = !std::isnan(a._lastUpdated);
    const bool bDated = !std::isnan(b._lastUpdated);
    if (aDated != bDated)
        return aDated ? -1 : 1;
    if (aDated && a._lastUpdated != b._lastUpdated)
        return a._lastUpdated > b._lastUpdated ? -1 : 1;
    if (a._timesEarned != b._timesEarned)
        return a._timesEarned > b._timesEarned ? -1 : 1;
    const std::string ga = a._genreId.value_or("");
    const std::string gb = b._genreId.value_or("");
    return ga < gb ? -1 : (gb < ga ? 1 : 0);
}

} // namespace brimble
