#pragma once

#include "ui/generic/Part.h"

#include <memory>

namespace brimble {

class Button;

// The content of the coins tab: the free-coins button, which opens the outside offer wall.
class CoinsList : public Part {
public:
    static std::shared_ptr<CoinsList> create();

    const std::shared_ptr<Button>& freeCoins() const { return _freeCoins; }

private:
    CoinsList() = default;
    void onFirstArrival() override;
    void onClickFreeCoins();

    std::shared_ptr<Button> _freeCoins;
};

} // namespace brimble
