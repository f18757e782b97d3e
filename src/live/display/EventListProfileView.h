#pragma once

#include "live/display/IEventListProfileView.h"
#include "live/display/LiveBadgeView.h"

#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
}

namespace brimble {

// The player's own standing on top of the event list: picture, main badge, level, progress,
// next reward and up to twelve genre badges.
class EventListProfileView : public IEventListProfileView {
public:
    explicit EventListProfileView(std::shared_ptr<rt::DisplayObject> sprite);

    void setLevelDataVisible(bool visible) override;
    void setLevelText(const std::string& levelText) override;
    void setXPToNextLevelText(const std::string& xpText) override;
    void setCurrentProgress(double currentProgress) override;
    void setLevelRewardText(const std::string& rewardText) override;
    void setBadges(const std::vector<std::shared_ptr<LiveEventBadge>>& badges) override;

    std::size_t numBadgeSlots() const { return _badgeViews.size(); }

private:
    std::shared_ptr<rt::DisplayObject> _sprite;
    std::vector<std::unique_ptr<LiveBadgeView>> _badgeViews;
    std::unique_ptr<LiveBadgeView> _mainBadgeView;
};

} // namespace brimble
