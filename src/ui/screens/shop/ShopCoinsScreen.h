#pragma once

#include "ui/screens/shop/BaseShopScreen.h"

namespace brimble {

struct ScreenRegistry;

// The coins tab: the coin balance in the header, without its shortcut to this very tab, over the
// free-coins list.
class ShopCoinsScreen : public BaseShopScreen {
public:
    static std::shared_ptr<ShopCoinsScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    std::string getTabName() const override { return std::string(COINS_TAB); }
    void init() override;

protected:
    void onArrive() override;
    void createContent() override;

private:
    ShopCoinsScreen() = default;
};

} // namespace brimble
