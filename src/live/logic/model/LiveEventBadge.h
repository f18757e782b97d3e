#pragma once

#include "runtime/reflect/Reflection.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace brimble {

// A genre award of the tournament mode.
class LiveEventBadge : public rt::ScriptObject {
    RT_CLASS(LiveEventBadge)
public:
    LiveEventBadge() = default;
    LiveEventBadge(std::optional<std::string> genreId, std::int32_t timesEarned, double lastUpdated)
        : _genreId(std::move(genreId))
        , _timesEarned(timesEarned)
        , _lastUpdated(lastUpdated)
    {
    }

    const std::optional<std::string>& genreId() const { return _genreId; }
    std::int32_t timesEarned() const { return _timesEarned; }
    double lastUpdated() const { return _lastUpdated; }

    // The order of a player's badge list: the newest first, a badge without a time after every
    // dated one; among equal times the one earned more often; then by genre id, so that the
    // order is total and a sort never depends on the comparison's direction.
    static int sort(const LiveEventBadge& a, const LiveEventBadge& b);

    std::optional<std::string> _genreId;
    std::int32_t _timesEarned {0};
    double _lastUpdated {NAN};
};

} // namespace brimble
