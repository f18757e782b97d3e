#include "live/display/TicketView.h"

#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"

namespace brimble {

TicketView::TicketView(std::shared_ptr<rt::DisplayObject> spr)
    : _sprite(std::move(spr))
{
    listen("_buyButton", _onBuyClicked);
    listen("bonusHeader.addBonusButton", _onMorePowerupsClicked);
    listen("coinsHeader.addCoinsButton", _onMoreCoinsClicked);
}

TicketView::~TicketView() { destroy(); }

void TicketView::listen(std::string_view path, Signal<>& signal)
{
    auto button = LiveArt::part(_sprite, path);
    if (!button)
        return;
    auto id = button->addEventListener(rt::MouseEvent::CLICK, [&signal] {
        if (SoundManager::instance())
            SoundManager::instance()->play(SoundBundler::SoundButtonClick);
        signal.dispatch();
    });
    _clicks.emplace_back(button, id);
}

void TicketView::setBuyButtonVisible(bool visible) { LiveArt::setVisible(_sprite, "_buyButton", visible); }

void TicketView::setTokenTimeString(const std::string& timeString) { LiveArt::setText(_sprite, "_tokenTimer", timeString); }

void TicketView::setTokensLeftString(const std::string& tokensLeftString)
{
    LiveArt::setText(_sprite, "_tokensLeft", tokensLeftString);
}

std::shared_ptr<rt::TextField> TicketView::coinsTextField() { return LiveArt::field(_sprite, "coinsHeader.coinsAmount"); }

std::shared_ptr<rt::TextField> TicketView::powerupsTextField()
{
    return LiveArt::field(_sprite, "bonusHeader.bonusAmount");
}

void TicketView::destroy()
{
    for (auto& [button, id] : _clicks) {
        if (auto b = button.lock())
            b->removeEventListener(id);
    }
    _clicks.clear();
    _onBuyClicked.removeAll();
    _onMorePowerupsClicked.removeAll();
    _onMoreCoinsClicked.removeAll();
}

} // namespace brimble
