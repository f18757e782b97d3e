#pragma once

#include "async/Signal.h"

#include <memory>
#include <string>

namespace rt {
class TextField;
}

namespace brimble {

// The ticket meter with the coin and power-up headers; its controller keeps it up to date.
class ITicketView {
public:
    virtual ~ITicketView() = default;
    virtual ISignal<>& onMorePowerupsClicked() = 0;
    virtual ISignal<>& onMoreCoinsClicked() = 0;
    virtual ISignal<>& onBuyClicked() = 0;
    virtual void setBuyButtonVisible(bool visible) = 0;
    virtual void setTokenTimeString(const std::string& timeString) = 0;
    virtual void setTokensLeftString(const std::string& tokensLeftString) = 0;
    virtual std::shared_ptr<rt::TextField> coinsTextField() = 0;
    virtual std::shared_ptr<rt::TextField> powerupsTextField() = 0;
};

} // namespace brimble
