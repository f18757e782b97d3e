#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the screen manager's slots of the game set-up screens.
class SetupScreens {
public:
    SetupScreens() = delete;
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
