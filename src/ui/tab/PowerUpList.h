#pragma once

#include "logic/vo/PowerUpPack.h"
#include "runtime/display/Sprite.h"
#include "ui/generic/Part.h"

#include <memory>

namespace brimble {

// The content of the power-ups tab: one row per pack in a rounded panel, each with its amount
// and its price button, which buys that pack with coins.
class PowerUpList : public Part {
public:
    static std::shared_ptr<PowerUpList> create(PowerUpPacks powerupsList);

    const std::shared_ptr<rt::Sprite>& powerUpContainer() const { return _powerUpContainer; }

private:
    explicit PowerUpList(PowerUpPacks list)
        : _powerupsList(std::move(list))
    {
    }
    // The backdrop is drawn once; the rows are built anew on each arrival, their taps held for the stay.
    void onFirstArrival() override;
    void onArrive() override;
    std::shared_ptr<rt::Sprite> createPowerUpList();
    void addPowerUpListToDisplayList();
    void onBuy(int position);

    PowerUpPacks _powerupsList;
    std::shared_ptr<rt::Sprite> _powerUpContainer;
};

} // namespace brimble
