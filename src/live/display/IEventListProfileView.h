#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class LiveEventBadge;

// The player's level, XP to the next level, progress, level reward text and badges.
class IEventListProfileView {
public:
    virtual ~IEventListProfileView() = default;
    virtual void setLevelDataVisible(bool visible) = 0;
    virtual void setLevelText(const std::string& levelText) = 0;
    virtual void setXPToNextLevelText(const std::string& xpText) = 0;
    virtual void setCurrentProgress(double currentProgress) = 0;
    virtual void setLevelRewardText(const std::string& rewardText) = 0;
    virtual void setBadges(const std::vector<std::shared_ptr<LiveEventBadge>>& badges) = 0;
};

} // namespace brimble
