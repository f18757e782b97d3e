#pragma once

#include "live/display/IChoosePowerupsScreen.h"
#include "live/display/MobileLiveEventScreen.h"

namespace brimble {

// Before a round: the two round modifiers with their prices, the player's balances with the
// buttons to the shops, and the play button. Its taps are wired for the screen's whole life.
class ChoosePowerupsScreen : public MobileLiveEventScreen, public virtual IChoosePowerupsScreen {
public:
    static constexpr std::string_view CLASS_NAME = "live.screens::ChoosePowerupsScreen";

    static std::shared_ptr<ChoosePowerupsScreen> create();
    ~ChoosePowerupsScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void setShopItems(const std::vector<LiveQuizMod>& items) override;
    void setItemBought(const std::string& itemId) override;
    void setCoinBalance(std::int32_t numCoins) override;
    void setPowerupBalance(std::int32_t numPowerups) override;
    ISignal<>& playClicked() override { return _playClicked; }
    ISignal<std::string>& buyPowerupClicked() override { return _buyPowerupClicked; }
    ISignal<>& morePowerupsClicked() override { return _morePowerupsClicked; }
    ISignal<>& moreCoinsClicked() override { return _moreCoinsClicked; }
    void destroy() override;

    const std::shared_ptr<rt::DisplayObject>& sprite() const { return _sprite; }

protected:
    ChoosePowerupsScreen();
    void build() override;
    void init() override;

private:
    static std::string offerOf(std::string_view id);

    std::shared_ptr<rt::DisplayObject> _sprite;
    Signal<std::string> _buyPowerupClicked;
    Signal<> _playClicked;
    Signal<> _morePowerupsClicked;
    Signal<> _moreCoinsClicked;
};

} // namespace brimble
