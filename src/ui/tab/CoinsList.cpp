/*
 * Builds the coins tab once, on first arrival: a full-size backdrop and a centred button whose
 * click opens the offer wall. The button is kept as a member because the click handler works on it
 * again.
 */
#include "ui/tab/CoinsList.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Shape.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/tab/OfferWall.h"

namespace brimble {

std::shared_ptr<CoinsList> CoinsList::create()
{
    return std::shared_ptr<CoinsList>(new CoinsList());
}

void CoinsList::onFirstArrival()
{
    // Invisible: gives the list the full design size.
    auto background = rt::Shape::create();
    background->graphics().beginFill(0x000000, 0);
    background->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, UIUtils::DEFAULT_HEIGHT);
    background->graphics().endFill();
    addChild(background);

    _freeCoins = SymbolLibrary::instance().createAs<Button>("EarnFreeCoinsButton");
    if (!_freeCoins)
        return;
    // The button is held by this list, so its listener holds the list weakly; a strong pointer
    // would form a cycle and neither would be freed.
    auto weak = weakSelf(this);
    _freeCoins->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onClickFreeCoins();
    });
    if (_freeCoins->text)
        TranslationManager::setText(_freeCoins->text, "FREE_COINS");
    _freeCoins->setX((UIUtils::DEFAULT_WIDTH - _freeCoins->width()) / 2);
    _freeCoins->setY(40);
    addChild(_freeCoins);
}

void CoinsList::onClickFreeCoins()
{
    _freeCoins->gotoAndStop("normal");
    ScreenArt::playClick();
    // The event is logged only when the wall opened; the click sound plays either way.
    if (!OfferWall::open())
        return;
    if (IGame* game = IGame::instance())
        game->logEvent("Open Offerwall Tapjoy", rt::Value::object({{"type", "Soft Cash Shop"}}));
}

} // namespace brimble
