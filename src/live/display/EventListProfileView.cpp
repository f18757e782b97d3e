/*
 * Writes the player's level, progress and badges into named parts of the art it is given. The
 * constructor wraps the badge frames it finds, so the number of slots follows the art, and the
 * setters fill them later. Values are shown as they come, neither computed nor limited here.
 */
#include "live/display/EventListProfileView.h"

#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"

#include <string>

namespace brimble {

EventListProfileView::EventListProfileView(std::shared_ptr<rt::DisplayObject> sprite)
    : _sprite(std::move(sprite))
{
    for (int i = 0; i < 12; ++i) {
        auto frame = Screen::part<rt::DisplayObjectContainer>(_sprite, "allBadges.badge_" + std::to_string(i),
            "the shelf shows as many badges as the art has frames for");
        // The first missing number ends the search: art with badge_0 to badge_7 gives 8 slots.
        if (!frame)
            break;
        _badgeViews.push_back(std::make_unique<LiveBadgeView>(frame, true));
    }
    _mainBadgeView
        = std::make_unique<LiveBadgeView>(Screen::requirePart<rt::DisplayObjectContainer>(_sprite, "profileBadge"));
    if (auto frame = Screen::requirePart(_sprite, "_picBubble._imgFrame"); frame->parent())
        ProfilePicture::replaceMyPicture(frame, "");
}

void EventListProfileView::setLevelDataVisible(bool visible)
{
    for (auto name : {"_progressBar", "_levelBubble", "_levelRewardText"})
        LiveArt::setVisible(_sprite, name, visible);
}

void EventListProfileView::setLevelText(const std::string& levelText)
{
    LiveArt::setText(_sprite, "_levelBubble._text", levelText);
}

void EventListProfileView::setXPToNextLevelText(const std::string& xpText)
{
    LiveArt::setText(_sprite, "_progressBar._levelText", xpText);
}

void EventListProfileView::setCurrentProgress(double currentProgress)
{
    // The fill is scaled along its width, so 0.25 draws a quarter of it and 1 all of it.
    Screen::requirePart(_sprite, "_progressBar._fill")->setScaleX(currentProgress);
}

void EventListProfileView::setLevelRewardText(const std::string& rewardText)
{
    LiveArt::setText(_sprite, "_levelRewardText", rewardText);
}

void EventListProfileView::setBadges(const std::vector<std::shared_ptr<LiveEventBadge>>& badges)
{
    // Walks the slots, not the badges: with 12 slots and 3 badges, slots 3 to 11 are given null,
    // and badges beyond the last slot are left out.
    for (std::size_t i = 0; i < _badgeViews.size(); ++i)
        _badgeViews[i]->setBadge(i < badges.size() ? badges[i] : nullptr);
    // The first badge is the main one, so the order of the list matters.
    _mainBadgeView->setBadge(badges.empty() ? nullptr : badges[0]);
}

} // namespace brimble
