/*
 * Writes one standings row into ready-made art, finding its parts by name below the row's sprite.
 * The constructor notes the reward field's position, height and format before any caller can
 * change them, and resetRewardTextField puts them back. The text fields are looked up on each
 * call, while the badge views and the picture are kept between calls.
 */
#include "live/display/LeaderboardEntryView.h"

#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"

namespace brimble {

LeaderboardEntryView::LeaderboardEntryView(std::shared_ptr<rt::Sprite> spr)
    : _sprite(std::move(spr))
{
    auto reward = rewardTextField();
    _rewardY = reward->y();
    _rewardHeight = reward->height();
    _rewardTextFormat = reward->defaultTextFormat();
    _userBadgeView
        = std::make_unique<LiveBadgeView>(Screen::requirePart<rt::DisplayObjectContainer>(_sprite, "userBadge"));
    _rewardBadgeView
        = std::make_unique<LiveBadgeView>(Screen::requirePart<rt::DisplayObjectContainer>(_sprite, "badgeReward"));
}

std::shared_ptr<rt::TextField> LeaderboardEntryView::rewardTextField()
{
    return Screen::requirePart<rt::TextField>(_sprite, "_reward");
}
std::shared_ptr<rt::TextField> LeaderboardEntryView::nameTextField()
{
    return Screen::requirePart<rt::TextField>(_sprite, "_name");
}
std::shared_ptr<rt::TextField> LeaderboardEntryView::scoreTextField()
{
    return Screen::requirePart<rt::TextField>(_sprite, "_score");
}

void LeaderboardEntryView::setLevel(std::int32_t level)
{
    LiveArt::setText(_sprite, "_thumb._levelNum", "Lv." + rt::numberToString(level));
}

void LeaderboardEntryView::setUserId(const std::string& id)
{
    auto place = Screen::requirePart(_sprite, "_thumb._picContainer");
    // A placeholder outside any parent offers no place for a picture; the call ends and the
    // remembered player stays as it was.
    if (!place->parent())
        return;
    // Both tests are needed: before the first picture the id alone could match the initial empty
    // one and no picture would be made.
    if (_picture && _pictureUserId == id)
        return;
    // The old picture is taken out first, so a row refilled for another player does not gather
    // pictures. It may have been detached already, hence the check of its parent.
    if (_picture && _picture->parent())
        _picture->parent()->removeChild(_picture);
    _picture = ProfilePicture::replace(place, id, "", "white", nullptr);
    _pictureUserId = id;
}

void LeaderboardEntryView::resetRewardTextField()
{
    auto reward = rewardTextField();
    reward->setY(_rewardY);
    reward->setDefaultTextFormat(_rewardTextFormat);
    reward->setHeight(_rewardHeight);
}

void LeaderboardEntryView::setUserBadge(const std::shared_ptr<LiveEventBadge>& badge)
{
    _userBadgeView->setBadge(badge);
}

void LeaderboardEntryView::setRewardBadge(const std::shared_ptr<LiveEventBadge>& badge)
{
    _rewardBadgeView->setBadge(badge);
}

} // namespace brimble
