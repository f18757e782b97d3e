/*
 * Adds a summary, a badge reward and level progress to a standings page. Event texts must be
 * escaped before they go into setHTML.
 */
#pragma once

#include "live/display/ILiveEventLeaderboardScreen.h"

#include <string>

namespace brimble {

class ILevelProgressView;
class LiveEventBadge;

class ITournamentFinalScreen : public virtual ILiveEventLeaderboardScreen {
public:
    virtual void setHTML(const std::string& html) = 0;
    virtual void setBadgeReward(const std::shared_ptr<LiveEventBadge>& badge) = 0;
    virtual ILevelProgressView* progressView() = 0;
};

} // namespace brimble
