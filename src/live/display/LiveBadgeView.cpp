/*
 * Turns a badge model into a framed icon with an optional count. The genre id picks a symbol name
 * from a fixed table, LiveArt builds it, and the icon is swapped inside the frame only when the
 * genre changes. The last badge is remembered to decide what needs redrawing.
 */
#include "live/display/LiveBadgeView.h"

#include "live/display/LiveArt.h"
#include "live/logic/model/LiveEventBadge.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/values/Number.h"

#include <map>

namespace brimble {

namespace {
// The art has no icon of the 1970s: "80s" and "90s" take the two icons after it, as drawn.
const std::map<std::string, std::string, std::less<>>& icons()
{
    static const std::map<std::string, std::string, std::less<>> table {{"50s", "BadgeIcon50s"},
        {"60s", "BadgeIcon60s"}, {"80s", "BadgeIcon70s"}, {"90s", "BadgeIcon80s"}, {"2000s", "BadgeIcon2000s"},
        {"2010s", "BadgeIcon2010s"}, {"top-hits", "BadgeIconTopHits"}, {"country", "BadgeIconCountry"},
        {"dance", "BadgeIconDance"}, {"local", "BadgeIconLocal"}, {"rap-rnb", "BadgeIconRnB"},
        {"rock", "BadgeIconRock"}, {"latin", "BadgeIconLatin"}, {"movies-tv", "BadgeIconMovie"},
        {"love", "BadgeIconLove"}, {"mix", "BadgeIconMix"}};
    return table;
}
} // namespace

LiveBadgeView::LiveBadgeView(std::shared_ptr<rt::DisplayObjectContainer> sprite, bool showBgWhenEmpty)
    : _sprite(std::move(sprite))
    , _showBgWhenEmpty(showBgWhenEmpty)
{
    LiveArt::setVisible(_sprite, "numContainer", false);
    if (_sprite)
        _sprite->setVisible(_showBgWhenEmpty);
}

// An id outside the table gives null, which setBadgeSprite takes as no icon.
std::shared_ptr<rt::DisplayObject> LiveBadgeView::getBadgeSprite(const std::string& id)
{
    auto found = icons().find(id);
    return found == icons().end() ? nullptr : LiveArt::create(found->second);
}

void LiveBadgeView::setBadgeSprite(std::shared_ptr<rt::DisplayObject> icon)
{
    // The old icon leaves first, so the child count used for the new one's index doesn't include
    // it.
    if (_badgeSprite) {
        if (auto parent = _badgeSprite->parent())
            parent->removeChild(_badgeSprite);
    }
    _badgeSprite = std::move(icon);
    // Index 1 puts the icon just above the frame's first child and below the others, such as a
    // count drawn later; in an empty frame the index falls to 0.
    if (_badgeSprite && _sprite)
        _sprite->addChildAt(_badgeSprite, std::min(1, _sprite->numChildren()));
}

void LiveBadgeView::setBadge(const std::shared_ptr<LiveEventBadge>& badge)
{
    // Compared by pointer: passing the same object again redraws nothing.
    if (badge == _badge)
        return;
    // Read before _badge is overwritten, since the genre comparison below needs the old value.
    std::optional<std::string> previous = _badge ? _badge->genreId() : std::nullopt;
    _badge = badge;
    if (!_badge) {
        LiveArt::setVisible(_sprite, "numContainer", false);
        if (_sprite)
            _sprite->setVisible(_showBgWhenEmpty);
        return;
    }
    if (_badge->genreId() != previous)
        setBadgeSprite(getBadgeSprite(_badge->genreId().value_or("")));
    if (_sprite)
        _sprite->setVisible(true);
    const std::int32_t times = _badge->timesEarned();
    if (times < 2) {
        LiveArt::setVisible(_sprite, "numContainer", false);
    } else {
        LiveArt::setVisible(_sprite, "numContainer", true);
        // Two to nine show as the number itself, ten and more as "9+"; 0 or 1 hides the count.
        LiveArt::setText(_sprite, "numContainer.numText", times > 9 ? "9+" : rt::numberToString(times));
    }
}

} // namespace brimble
