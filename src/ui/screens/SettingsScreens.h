#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the screen manager's slots of the settings screens.
class SettingsScreens {
public:
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
