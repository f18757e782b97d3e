#pragma once

#include <memory>
#include <string>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
} // namespace rt

namespace brimble {

class LiveEventBadge;

// One genre badge in a badge frame: the genre's icon, and a count when it was earned more than once.
class LiveBadgeView {
public:
    explicit LiveBadgeView(std::shared_ptr<rt::DisplayObjectContainer> sprite, bool showBgWhenEmpty = false);

    const std::shared_ptr<rt::DisplayObjectContainer>& sprite() const { return _sprite; }
    void setBadge(const std::shared_ptr<LiveEventBadge>& badge);
    const std::shared_ptr<rt::DisplayObject>& badgeSprite() const { return _badgeSprite; }

    // A new icon for the genre, or null for a genre without one.
    static std::shared_ptr<rt::DisplayObject> getBadgeSprite(const std::string& id);

private:
    void setBadgeSprite(std::shared_ptr<rt::DisplayObject> icon);

    std::shared_ptr<rt::DisplayObjectContainer> _sprite;
    std::shared_ptr<rt::DisplayObject> _badgeSprite;
    std::shared_ptr<LiveEventBadge> _badge;
    bool _showBgWhenEmpty {false};
};

} // namespace brimble
