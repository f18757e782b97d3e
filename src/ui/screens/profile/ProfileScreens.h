#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the registry slots of the profile screen, its sub-pages, editors and popups.
class ProfileScreens {
public:
    ProfileScreens() = delete;
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
