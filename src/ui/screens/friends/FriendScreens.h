#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the screen manager's slots of the friend and contact pickers.
class FriendScreens {
public:
    FriendScreens() = delete;
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
