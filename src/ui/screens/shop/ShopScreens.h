#pragma once

namespace brimble {

struct ScreenRegistry;

// Fills the screen manager's slots of the shop: the three tabs, the region choice, the shop sheet
// and its pages.
class ShopScreens {
public:
    ShopScreens() = delete;
    static void registerAll(ScreenRegistry& registry);
};

} // namespace brimble
