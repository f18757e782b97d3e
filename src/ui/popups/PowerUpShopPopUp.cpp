/*
 * Runs the power-up page from offers to purchase. `init` builds the art hidden and asks for the
 * offers; `refreshPowerups` filters them, fills the rows and shows the page. A tap on a row either
 * starts a purchase or, when coins are short, pushes the coin page. `_clicked` is shared by the
 * buy and coin buttons and blocks further taps until the page gets the focus again.
 */
#include "ui/popups/PowerUpShopPopUp.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"
#include "ui/popups/GenericPopUp.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"

#include <cmath>

namespace brimble {

std::shared_ptr<PowerUpShopPopUp> PowerUpShopPopUp::create(const std::shared_ptr<GenericPopUp>& sheet)
{
    return std::shared_ptr<PowerUpShopPopUp>(new PowerUpShopPopUp(sheet));
}

const rt::ClassInfo& PowerUpShopPopUp::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().PowerUpShopPopUp.qualifiedName, &baseClassInfo());
    return info;
}

// Besides the page's factory, this gives the registry a hook for passing on new offers without
// knowing the page's type; the cast ignores other pages.
void PowerUpShopPopUp::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.PowerUpShopPopUp.qualifiedName, &baseClassInfo());
    GenericPopUp::registerPage(registry.PowerUpShopPopUp.qualifiedName,
        [](const std::shared_ptr<GenericPopUp>& sheet, const rt::Value&) { return create(sheet); });
    registry.PowerUpShopPopUp.refreshPowerups = [](rt::DisplayObject& page, const std::optional<PowerUpPacks>& list) {
        if (auto* powerups = dynamic_cast<PowerUpShopPopUp*>(&page))
            powerups->refreshPowerups(list);
    };
}

void PowerUpShopPopUp::init()
{
    _popup = SymbolLibrary::instance().createAs<rt::MovieClip>("PowerUpPopUpContent");
    addChild(_popup);
    auto sheet = genericPopup();
    setY(sheet ? sheet->topBarHeight() : GenericPopUp::TOP_BAR_HEIGHT);
    // Must come before the offers are requested below: an answer that comes at once makes the page
    // visible through `refreshPowerups`.
    _popup->setVisible(false);

    _coinCount = requirePart<rt::TextField>(_popup, "coins.txt");
    _powerupCount = requirePart<rt::TextField>(_popup, "powerupCount.count.textfield");
    // The page builds its art inside a sheet that already stands on the stage: its arrival came
    // before the fields were there, and they would otherwise stay blank.
    if (arrived())
        followCounters();
    auto description = requirePart<rt::TextField>(_popup, "descriptionText");
    description->setText(UIUtils::replaceAll(TranslationManager::getText("POWERUP_POPUP_SHOP"), "\\n", "\n"));
    // Each of its two lines stands on its own: a longer language's may run past the field.
    TranslationManager::adjustLocalizedTextfield(description, false);
    std::weak_ptr<PowerUpShopPopUp> weak = weakSelf(this);
    requirePart(_popup, "coins.addButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onSeeCoinShop();
    });
    // The offers may come at once, from the controller's store.
    if (ShopController* shop = ShopController::instance())
        shop->refreshOffersListsIfNecessary(false);
}

void PowerUpShopPopUp::onArrive()
{
    // Arrival and `init` may come in either order. If the fields do not exist yet, `init`
    // subscribes them itself.
    if (_coinCount)
        followCounters();
}

// The header's counters fill the page's coin and power-up fields while it stands on the stage.
void PowerUpShopPopUp::followCounters()
{
    _subscriptions.enrol(_coinCount, &CashAmountUIManager::addInstance, &CashAmountUIManager::removeInstance);
    _subscriptions.enrol(
        _powerupCount, &PowerUpUIManager::addTextfieldInstance, &PowerUpUIManager::removeTextfieldInstance);
}

void PowerUpShopPopUp::refreshTitle(const std::shared_ptr<rt::TextField>& title)
{
    TranslationManager::setText(title, "POWER_UP_HEADER");
}

bool PowerUpShopPopUp::isABTestingOneByOne() const
{
    IGame* game = IGame::instance();
    return game && game->isTestEnabled(std::string(POWERUP_ABTEST_NAME));
}

bool PowerUpShopPopUp::showInABTest(const PowerUpPack& pack) const
{
    // A pack is left out only when the test is on and the pack is marked hidden; otherwise it
    // stays.
    return !(isABTestingOneByOne() && pack.hideInPopUp);
}

void PowerUpShopPopUp::refreshPowerups(const std::optional<PowerUpPacks>& packs)
{
    // No list, or a call before `init`, changes nothing. An empty list is different: the page
    // shows with its rows hidden.
    if (!packs || !_popup)
        return;
    _powerupArray.clear();
    for (const auto& pack : *packs)
        if (showInABTest(pack))
            _powerupArray.push_back(pack);
    updateContent();
    _popup->setVisible(true);
    if (auto sheet = genericPopup())
        sheet->onContentRefreshed();
}

void PowerUpShopPopUp::updateContent()
{
    // The first pack sets the rate that the rows' bargains are measured against. Not-a-number
    // means no rate, and the finite check in `initItem` then hides the bargains.
    _powerupPerCoin = std::numeric_limits<double>::quiet_NaN();
    if (!_powerupArray.empty()) {
        const double amount = _powerupArray.front().amount;
        const double price = _powerupArray.front().price;
        // A first pack without a positive price and amount gives no rate to compare with.
        if (amount > 0 && price > 0)
            _powerupPerCoin = amount / price;
    }
    // The count matches the size of `_buyListeners`; packs after the fourth get no row.
    for (int i = 0; i < 4; ++i)
        initItem(requirePart<rt::MovieClip>(_popup, "item" + std::to_string(i)), i);
}

void PowerUpShopPopUp::initItem(const std::shared_ptr<rt::MovieClip>& row, int position)
{
    if (static_cast<std::size_t>(position) >= _powerupArray.size()) {
        row->setVisible(false);
        return;
    }
    row->setVisible(true);
    const PowerUpPack& pack = _powerupArray[static_cast<std::size_t>(position)];
    const double amount = pack.amount;
    const double price = pack.price;
    // Percentage gained over the first pack's rate, rounded down. If the first pack is 10 for 20
    // coins, the rate is 0.5; a pack of 30 for 40 gives 30 / 20 * 100 - 100 = 50.
    const double bonus = std::floor(amount / (_powerupPerCoin * price) * 100 - 100);
    auto bargain = requirePart<rt::TextField>(row, "bargainText");
    // A zero price would divide by zero above; these checks keep such a result, and a bargain of
    // 0, off the screen.
    const bool show = price > 0 && amount > 0 && std::isfinite(bonus) && bonus != 0;
    bargain->setVisible(show);
    if (show)
        TranslationManager::setText(bargain, "PERCENT_DISCOUNT", rt::Value::object({{"percent", bonus}}));
    requirePart<rt::TextField>(row, "itemText")->setText(rt::numberToString(amount));
    auto button = requirePart(row, "purchaseButton");
    requirePart<rt::TextField>(button, "price")->setText(UIUtils::getFormattedNumber(price));
    std::weak_ptr<PowerUpShopPopUp> weak = weakSelf(this);
    // Refreshes fill the rows anew, not their buttons: one listener per button.
    auto& wired = _buyListeners[static_cast<std::size_t>(position)];
    // Without removing the old listener, one tap after a refresh would call `onBuy` twice.
    if (auto old = wired.first.lock())
        old->removeEventListener(rt::MouseEvent::CLICK, wired.second);
    wired.first = button;
    // The listener captures the position rather than the pack, so a tap buys what the row holds at
    // that moment.
    wired.second = button->addEventListener(rt::MouseEvent::CLICK, weak, [weak, position] {
        if (auto me = weak.lock())
            me->onBuy(position);
    });
}

void PowerUpShopPopUp::onBuy(int position)
{
    if (_clicked)
        return;
    if (position < 0 || static_cast<std::size_t>(position) >= _powerupArray.size())
        return;
    // Set before anything else happens, so a double tap cannot buy twice; `onFocusIn` clears it.
    _clicked = true;
    ScreenArt::playClick();
    // A copy, because a refresh during the purchase would clear the array under a reference.
    const PowerUpPack pack = _powerupArray[static_cast<std::size_t>(position)];
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    auto sheet = genericPopup();
    // With a price of 100, a player with 99 coins goes to the coin page and one with exactly 100
    // buys. Past this check `game` is not null, since the user came from it.
    if (!user || user->cash() < pack.price) {
        if (sheet)
            sheet->openPopUp(ScreenRegistry::instance().CoinShopPopUp.qualifiedName, pack.asValue());
        return;
    }
    ShopController* shop = ShopController::instance();
    if (!shop)
        return;
    auto result = shop->makePowerUpPurchase(pack);
    game->showLoadingScreen();
    if (result.future) {
        // The purchase may outlast the sheet, so its result only closes a sheet that still exists.
        std::weak_ptr<GenericPopUp> weakSheet = sheet;
        result.future->onResult([weakSheet] {
            if (auto s = weakSheet.lock())
                s->quit();
        });
        // Kept apart from the sheet's handler, so the loading screen goes even when the sheet is
        // already gone.
        result.future->onResult([] {
            if (IGame* g = IGame::instance())
                g->removeLoadingScreen();
        });
    }
}

void PowerUpShopPopUp::onSeeCoinShop()
{
    if (_clicked)
        return;
    // Shares the flag with `onBuy`, so quick taps on both buttons push the coin page only once.
    _clicked = true;
    ScreenArt::playClick();
    if (auto sheet = genericPopup())
        sheet->openPopUp(ScreenRegistry::instance().CoinShopPopUp.qualifiedName, rt::Value::newObject());
}

} // namespace brimble
