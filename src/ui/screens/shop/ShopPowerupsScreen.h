#pragma once

#include "runtime/values/Value.h"
#include "ui/screens/shop/BaseShopScreen.h"

namespace brimble {

struct ScreenRegistry;

// The power-ups tab: the coin and power-up counters side by side in the header over the packs
// bought with coins. The frame stands from the screen's arrival, so a list that never comes still
// leaves the header's back button and the tab bar; each delivery of the offers rebuilds it.
class ShopPowerupsScreen : public BaseShopScreen {
public:
    static std::shared_ptr<ShopPowerupsScreen> create();
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    std::string getTabName() const override { return std::string(POWERUP_TAB); }
    void init() override;
    void updatePowerupsList(const rt::Value& list);

    const rt::Value& powerupsList() const { return _powerupsList; }
    const std::shared_ptr<rt::MovieClip>& powerups() const { return _powerups; }

protected:
    void createContent() override;

private:
    ShopPowerupsScreen() = default;
    void onAdded();

    rt::Value _powerupsList {rt::Value::null()};
    std::shared_ptr<rt::MovieClip> _powerups;
};

} // namespace brimble
