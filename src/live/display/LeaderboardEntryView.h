#pragma once

#include "live/display/ILeaderboardEntryView.h"
#include "live/display/LiveBadgeView.h"
#include "runtime/text/TextFormat.h"

namespace rt {
class DisplayObject;
class MovieClip;
} // namespace rt

namespace brimble {

// One leaderboard row over its art: rank and name, score, level and picture, the player's badge
// and the reward that the rank earns.
class LeaderboardEntryView : public ILeaderboardEntryView {
public:
    explicit LeaderboardEntryView(std::shared_ptr<rt::Sprite> spr);

    std::shared_ptr<rt::Sprite> sprite() override { return _sprite; }
    std::shared_ptr<rt::TextField> rewardTextField() override;
    std::shared_ptr<rt::TextField> nameTextField() override;
    std::shared_ptr<rt::TextField> scoreTextField() override;
    void setLevel(std::int32_t level) override;
    // The picture of the player shown is kept while the row shows the same player, and replaced
    // (not stacked) when it shows another.
    void setUserId(const std::string& id) override;
    void resetRewardTextField() override;
    void setUserBadge(const std::shared_ptr<LiveEventBadge>& badge) override;
    void setRewardBadge(const std::shared_ptr<LiveEventBadge>& badge) override;
    // A row on its own always shows: it is written at once.
    void fillWith(std::function<void(ILeaderboardEntryView&)> fill) override
    {
        if (fill)
            fill(*this);
    }

private:
    std::shared_ptr<rt::Sprite> _sprite;
    double _rewardY {0};
    std::unique_ptr<LiveBadgeView> _userBadgeView;
    std::unique_ptr<LiveBadgeView> _rewardBadgeView;
    rt::TextFormat _rewardTextFormat;
    double _rewardHeight {0};
    std::string _pictureUserId;
    std::shared_ptr<rt::MovieClip> _picture;
};

} // namespace brimble
