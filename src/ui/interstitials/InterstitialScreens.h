#pragma once

namespace brimble {

struct ScreenRegistry;

// Makes every screen of the interstitial table known to the class registry by its qualified name,
// and fills the screen manager's slots of the screens it builds or forwards to itself.
class InterstitialScreens {
public:
    InterstitialScreens() = delete;
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
