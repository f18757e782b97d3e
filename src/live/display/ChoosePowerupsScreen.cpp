/*
 * Offers the two round modifiers for sale and turns taps into signals; what a tap leads to is left
 * to the listeners. build() places the art and wires its five buttons, and the setters then write
 * prices, balances and bought marks into named parts of it. offerOf() ties a modifier's id to its
 * part, so that price and purchase updates reach the same offer. A purchase shows only when
 * setItemBought() is called, not on the tap itself.
 */
#include "live/display/ChoosePowerupsScreen.h"

#include "core/translations/TranslationManager.h"
#include "live/display/LiveArt.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/values/Number.h"

namespace brimble {

std::shared_ptr<ChoosePowerupsScreen> ChoosePowerupsScreen::create()
{
    // The lifecycle is attached once a shared_ptr owns the screen, since the weak handle taken in
    // build() needs an owner. make_shared cannot be used here, as the constructor is protected.
    std::shared_ptr<ChoosePowerupsScreen> screen(new ChoosePowerupsScreen());
    screen->attachLifecycle();
    return screen;
}

const rt::ClassInfo& ChoosePowerupsScreen::classInfo() const
{
    // The static makes the registration happen on the first call only; later calls return the same
    // info.
    static const rt::ClassInfo& info = registerLiveClass(CLASS_NAME, [] { return create(); });
    return info;
}

ChoosePowerupsScreen::ChoosePowerupsScreen()
{
}

void ChoosePowerupsScreen::build()
{
    _sprite = LiveArt::create("ChoosePowerupScreenSprite");
    addChild(_sprite);
    // An offer shows its chosen mark only once it is picked.
    LiveArt::setVisible(_sprite, "_buy_doubleDown._selected", false);
    LiveArt::setVisible(_sprite, "_buy_xpBoost._selected", false);
    // Both offers are one symbol: only the screen knows which is which.
    LiveArt::setText(_sprite, "_buy_doubleDown._title", TranslationManager::getText("LIVE_DOUBLE_DOWN"));
    LiveArt::setText(_sprite, "_buy_xpBoost._title", TranslationManager::getText("LIVE_XP_BOOST"));
    // The lambdas capture a bare this, so each listener is tied to this weak handle. A strong one,
    // held by a button inside the screen, would keep the screen alive through its own child.
    auto self = weakSelf(this);
    requirePart(_sprite, "_buy_doubleDown._selectButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _buyPowerupClicked.dispatch(std::string(LiveQuizMod::ID_DOUBLE_DOWN));
    });
    requirePart(_sprite, "_buy_xpBoost._selectButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _buyPowerupClicked.dispatch(std::string(LiveQuizMod::ID_XP_BOOST));
    });
    requirePart(_sprite, "_playButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _playClicked.dispatch();
    });
    requirePart(_sprite, "bonusHeader.addBonusButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _morePowerupsClicked.dispatch();
    });
    requirePart(_sprite, "coinsHeader.addCoinsButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _moreCoinsClicked.dispatch();
    });
}

ChoosePowerupsScreen::~ChoosePowerupsScreen() = default;

void ChoosePowerupsScreen::init()
{
    // Scaled before it is centred, because the scale changes the width that the art takes up on
    // the stage.
    scaleSprite(_sprite);
    centerX(_sprite);
}

// Gives the name of the part, to which callers append the rest of a path, such as
// "_buy_xpBoost._cost". An unknown id gives an empty string, and both callers then draw nothing.
std::string ChoosePowerupsScreen::offerOf(std::string_view id)
{
    if (id == LiveQuizMod::ID_DOUBLE_DOWN)
        return "_buy_doubleDown";
    if (id == LiveQuizMod::ID_XP_BOOST)
        return "_buy_xpBoost";
    return {};
}

void ChoosePowerupsScreen::setShopItems(const std::vector<LiveQuizMod>& items)
{
    for (const auto& item : items) {
        const std::string offer = offerOf(item.id());
        // Items without a place on this screen are skipped, so the list may hold other modifiers
        // too.
        if (offer.empty())
            continue;
        // Anything not priced in coins counts as priced in power-ups. An item for 200 coins shows
        // "200" with the coin icon and hides the other; both are set each time, so a changed
        // resource leaves no old icon behind.
        const bool coins = item.resource() == LiveQuizMod::RESOURCE_COINS;
        LiveArt::setText(_sprite, offer + "._cost", rt::numberToString(item.cost()));
        LiveArt::setVisible(_sprite, offer + "._resource._coins", coins);
        LiveArt::setVisible(_sprite, offer + "._resource._powerups", !coins);
    }
}

void ChoosePowerupsScreen::setItemBought(const std::string& itemId)
{
    const std::string offer = offerOf(itemId);
    if (offer.empty())
        return;
    // Without its button the offer cannot be tapped a second time. Nothing in this class turns it
    // back to unbought.
    LiveArt::setVisible(_sprite, offer + "._selectButton", false);
    LiveArt::setVisible(_sprite, offer + "._selected", true);
}

void ChoosePowerupsScreen::setCoinBalance(std::int32_t numCoins)
{
    LiveArt::setText(_sprite, "coinsHeader.coinsAmount", rt::numberToString(numCoins));
}

void ChoosePowerupsScreen::setPowerupBalance(std::int32_t numPowerups)
{
    LiveArt::setText(_sprite, "bonusHeader.bonusAmount", rt::numberToString(numPowerups));
}

void ChoosePowerupsScreen::destroy()
{
    // Listeners are dropped here and not left to the destructor, so a destroyed screen that is
    // still held somewhere no longer calls them.
    _buyPowerupClicked.removeAll();
    _playClicked.removeAll();
    _morePowerupsClicked.removeAll();
    _moreCoinsClicked.removeAll();
    MobileLiveEventScreen::destroy();
}

} // namespace brimble
