#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/values/Value.h"

#include <memory>

namespace brimble {

// The content of the power-ups tab: one row per pack in a rounded panel, each with its amount
// and its price button, which buys that pack with coins.
class PowerUpList : public rt::Sprite {
public:
    static std::shared_ptr<PowerUpList> create(const rt::Value& powerupsList);

    const std::shared_ptr<rt::Sprite>& powerUpContainer() const { return _powerUpContainer; }

private:
    explicit PowerUpList(rt::Value list)
        : _powerupsList(std::move(list))
    {
    }
    void addedToStage();
    std::shared_ptr<rt::Sprite> createPowerUpList();
    void addPowerUpListToDisplayList();
    void onBuy(int position);

    rt::Value _powerupsList;
    std::shared_ptr<rt::Sprite> _powerUpContainer;
    bool _isAlreadyDrawn {false};
};

} // namespace brimble
