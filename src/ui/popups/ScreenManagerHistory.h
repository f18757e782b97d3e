#pragma once

// The screens the player can go back to, newest last: a screen kept as it stood, or an unstackable
// screen's record of its class and data, built into a new screen on the way back. What the
// history drops goes as a replaced screen does.

#include <memory>
#include <vector>

namespace rt {
class ClassInfo;
class Sprite;
} // namespace rt

namespace brimble {

class ScreenManagerHistory {
public:
    // What the screen registered with others goes with it, even when it never reached the stage.
    static void release(const std::shared_ptr<rt::Sprite>& screen);

    void add(const std::shared_ptr<rt::Sprite>& screen);
    // Keeps the screen to go back to, an unstackable one as its record only: true when the screen
    // itself is not kept.
    bool keep(const std::shared_ptr<rt::Sprite>& screen);
    // The newest entry taken off, a record built into its screen; null when there is none, and
    // when a record's class cannot be built yet the record stays, so that what lies below it
    // stays reachable once it can.
    std::shared_ptr<rt::Sprite> takeBack();
    void clear();
    // Drops entries until the newest is a screen of the class, or none is left.
    void clearUntil(const rt::ClassInfo& screenType);
    // Null until the first entry is added.
    const std::vector<std::shared_ptr<rt::Sprite>>* entries() const { return _started ? &_entries : nullptr; }

private:
    std::vector<std::shared_ptr<rt::Sprite>> _entries;
    bool _started {false};
};

} // namespace brimble
