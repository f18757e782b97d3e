#pragma once

#include "logic/vo/PowerUpPack.h"
#include "ui/popups/PopUpContent.h"

#include <array>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace brimble {

struct ScreenRegistry;

// The power-up page of the shop sheet: four packs bought with coins, the player's coins and
// power-ups; hidden until the offers arrive. A pack the player cannot afford, or the coin button,
// pushes the coin page. Rows without a pack hide, and a bargain shows only for a positive price
// and amount.
class PowerUpShopPopUp : public PopUpContent {
public:
    static constexpr std::string_view POWERUP_ABTEST_NAME = "powerupPopUpShort";

    static std::shared_ptr<PowerUpShopPopUp> create(const std::shared_ptr<GenericPopUp>& sheet);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void init() override;
    void refreshTitle(const std::shared_ptr<rt::TextField>& title) override;
    void onFocusIn() override { _clicked = false; }

    void refreshPowerups(const std::optional<PowerUpPacks>& packs);
    void onBuy(int position);
    void onSeeCoinShop();
    bool isABTestingOneByOne() const;
    bool showInABTest(const PowerUpPack& pack) const;

    const PowerUpPacks& powerupArray() const { return _powerupArray; }
    double powerupPerCoin() const { return _powerupPerCoin; }
    bool clicked() const { return _clicked; }

private:
    explicit PowerUpShopPopUp(const std::shared_ptr<GenericPopUp>& sheet)
        : PopUpContent(sheet)
    {
    }
    void onArrive() override;
    void followCounters();
    void updateContent();
    void initItem(const std::shared_ptr<rt::MovieClip>& row, int position);

    PowerUpPacks _powerupArray;
    double _powerupPerCoin {std::numeric_limits<double>::quiet_NaN()};
    bool _clicked {false};
    std::shared_ptr<rt::TextField> _coinCount;
    std::shared_ptr<rt::TextField> _powerupCount;
    std::array<std::pair<std::weak_ptr<rt::DisplayObject>, rt::ListenerId>, 4> _buyListeners {};
};

} // namespace brimble
