/*
 * Ties the meter's three buttons to signals and passes texts straight to named parts of the art,
 * keeping no values of its own. A click plays the button sound and then dispatches the signal, on
 * which the owner acts.
 */
#include "live/display/TicketView.h"

#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/generic/Screen.h"

namespace brimble {

TicketView::TicketView(std::shared_ptr<rt::DisplayObject> spr)
    : _sprite(std::move(spr))
{
    const std::pair<std::string_view, Signal<>*> buttons[] {{"_buyButton", &_onBuyClicked},
        {"bonusHeader.addBonusButton", &_onMorePowerupsClicked}, {"coinsHeader.addCoinsButton", &_onMoreCoinsClicked}};
    for (const auto& [path, signal] : buttons) {
        // Each handler captures a pointer to a member signal, so it must be released before the
        // view goes. This is also why the view cannot be copied.
        _clicks.listen(Screen::requirePart(_sprite, path), rt::MouseEvent::CLICK, [signal] {
            // There may be no sound manager; the click still has to reach its signal.
            if (SoundManager::instance())
                SoundManager::instance()->play(SoundBundler::SoundButtonClick);
            signal->dispatch();
        });
    }
}

TicketView::~TicketView()
{
    destroy();
}

void TicketView::setBuyButtonVisible(bool visible)
{
    LiveArt::setVisible(_sprite, "_buyButton", visible);
}

void TicketView::setTokenTimeString(const std::string& timeString)
{
    LiveArt::setText(_sprite, "_tokenTimer", timeString);
}

void TicketView::setTokensLeftString(const std::string& tokensLeftString)
{
    LiveArt::setText(_sprite, "_tokensLeft", tokensLeftString);
}

std::shared_ptr<rt::TextField> TicketView::coinsTextField()
{
    return Screen::requirePart<rt::TextField>(_sprite, "coinsHeader.coinsAmount");
}

std::shared_ptr<rt::TextField> TicketView::powerupsTextField()
{
    return Screen::requirePart<rt::TextField>(_sprite, "bonusHeader.bonusAmount");
}

// Clicks are released before the signals lose their listeners. The destructor calls this again
// after an explicit destroy, so each step has to bear being repeated.
void TicketView::destroy()
{
    _clicks.release();
    _onBuyClicked.removeAll();
    _onMorePowerupsClicked.removeAll();
    _onMoreCoinsClicked.removeAll();
}

} // namespace brimble
