#pragma once

#include "logic/vo/PowerUpPack.h"
#include "ui/screens/shop/BaseShopScreen.h"

#include <optional>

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
    void updatePowerupsList(const std::optional<PowerUpPacks>& list);

    const std::optional<PowerUpPacks>& powerupsList() const { return _powerupsList; }
    const std::shared_ptr<rt::MovieClip>& powerups() const { return _powerups; }

protected:
    void onArrive() override;
    void createContent() override;

private:
    ShopPowerupsScreen() = default;

    std::optional<PowerUpPacks> _powerupsList;
    std::shared_ptr<rt::MovieClip> _powerups;
};

} // namespace brimble
