/*
 * Makes one leaderboard row's data readable by field name through reflection, and derives the
 * shown name from the row's user.
 */
#include "live/logic/model/LeaderboardEntry.h"

#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"

namespace brimble {

RT_REFLECT(LeaderboardEntry, "com.corvane.games.brimble.live.logic.model::LeaderboardEntry", rt::ScriptObject)
{
    RT_FIELD(score);
    RT_FIELD(user);
    RT_FIELD(brimbleId);
    RT_FIELD(rank);
    RT_FIELD(level);
    RT_FIELD(badge);
}

LeaderboardEntry::LeaderboardEntry(std::shared_ptr<brim::BrimUser> user_, std::optional<std::string> brimbleId_,
    std::int32_t score_, std::int32_t level_, std::shared_ptr<LiveEventBadge> badge_)
    : score(score_)
    , user(std::move(user_))
    , brimbleId(std::move(brimbleId_))
    , level(level_)
    , badge(std::move(badge_))
{
}

// Gives an empty string when the user or its profile is absent, so callers need no null check of
// their own.
std::string LeaderboardEntry::displayName() const
{
    return user && user->profile() ? user->profile()->displayName() : std::string();
}

} // namespace brimble
