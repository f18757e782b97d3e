/*
 * The power-up shop as its controller sees it: items and balances go in through setters, and
 * presses come back as signals. A buy press carries the item's id, the kind of string that
 * setItemBought takes.
 */
#pragma once

#include "live/display/ILiveEventScreen.h"
#include "live/logic/model/LiveQuizMod.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brimble {

class IChoosePowerupsScreen : public virtual ILiveEventScreen {
public:
    virtual void setShopItems(const std::vector<LiveQuizMod>& items) = 0;
    virtual void setItemBought(const std::string& itemId) = 0;
    virtual void setCoinBalance(std::int32_t numCoins) = 0;
    virtual void setPowerupBalance(std::int32_t numPowerups) = 0;
    virtual ISignal<>& playClicked() = 0;
    virtual ISignal<std::string>& buyPowerupClicked() = 0;
    virtual ISignal<>& morePowerupsClicked() = 0;
    virtual ISignal<>& moreCoinsClicked() = 0;
};

} // namespace brimble
