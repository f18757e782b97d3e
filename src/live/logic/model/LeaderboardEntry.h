#pragma once

#include "live/logic/model/LiveEventBadge.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brim {
class BrimUser;
}

namespace brimble {

// One line of a tournament leaderboard.
class LeaderboardEntry : public rt::ScriptObject {
    RT_CLASS(LeaderboardEntry)
public:
    LeaderboardEntry() = default;
    LeaderboardEntry(std::shared_ptr<brim::BrimUser> user_, std::optional<std::string> brimbleId_, std::int32_t score_,
        std::int32_t level_, std::shared_ptr<LiveEventBadge> badge_);

    // The display name of the player's platform profile ("" without one).
    std::string displayName() const;

    std::int32_t score {0};
    std::shared_ptr<brim::BrimUser> user;
    std::optional<std::string> brimbleId;
    std::int32_t rank {-1};
    std::int32_t level {-1};
    std::shared_ptr<LiveEventBadge> badge;
};

} // namespace brimble
