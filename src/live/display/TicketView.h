#pragma once

#include "async/IDestroyable.h"
#include "async/Signal.h"
#include "live/display/ITicketView.h"
#include "ui/generic/Subscriptions.h"

namespace rt {
class DisplayObject;
}

namespace brimble {

// The ticket meter symbol as a passive view: the tickets left, the time to the next ticket, the
// buy button and the two balance headers with their buttons.
class TicketView : public ITicketView, public IDestroyable {
public:
    explicit TicketView(std::shared_ptr<rt::DisplayObject> spr);
    ~TicketView() override;
    TicketView(const TicketView&) = delete;
    TicketView& operator=(const TicketView&) = delete;

    ISignal<>& onMorePowerupsClicked() override { return _onMorePowerupsClicked; }
    ISignal<>& onMoreCoinsClicked() override { return _onMoreCoinsClicked; }
    ISignal<>& onBuyClicked() override { return _onBuyClicked; }
    void setBuyButtonVisible(bool visible) override;
    void setTokenTimeString(const std::string& timeString) override;
    void setTokensLeftString(const std::string& tokensLeftString) override;
    std::shared_ptr<rt::TextField> coinsTextField() override;
    std::shared_ptr<rt::TextField> powerupsTextField() override;
    void destroy() override;

private:
    std::shared_ptr<rt::DisplayObject> _sprite;
    Signal<> _onBuyClicked;
    Signal<> _onMorePowerupsClicked;
    Signal<> _onMoreCoinsClicked;
    // Its buttons are the meter's, a part of the screen's art that outlives this view.
    Subscriptions _clicks;
};

} // namespace brimble
