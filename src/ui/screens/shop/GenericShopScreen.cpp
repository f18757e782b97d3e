/*
 * Supplies what the shop screens share: a header made from one art symbol, scaled to the stage
 * width, with its back button, add button and coin counter hooked up. The click handlers, the
 * counter and the back key are registered through _subscriptions. Derived screens pass
 * baseClassInfo as their parent when they declare their own class.
 */
#include "ui/screens/shop/GenericShopScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/ScreenDeclaration.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/shop/BaseShopScreen.h"

namespace brimble {

const rt::ClassInfo& GenericShopScreen::baseClassInfo()
{
    // The static reference makes the declaration run once, on the first call.
    static const rt::ClassInfo& info = declareScreenClass("ui.shop::GenericShopScreen", nullptr);
    return info;
}

const rt::ClassInfo& GenericShopScreen::classInfo() const
{
    return baseClassInfo();
}

void GenericShopScreen::makeHeader()
{
    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("shopHeader");
    for (std::string_view hidden : {"search", "flags"})
        requirePart(_header, hidden)->setVisible(false);
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _header->setScaleX(s);
    _header->setScaleY(s);
    // The click handlers hold the screen weakly, so a pending subscription does not keep it alive.
    std::weak_ptr<GenericShopScreen> weak = weakSelf(this);
    _subscriptions.click(requirePart(_header, "back"), [weak] {
        ScreenArt::playClick();
        if (auto me = weak.lock())
            me->back();
    });
    _subscriptions.click(requirePart(_header, "coins.addButton"), [weak] {
        if (auto me = weak.lock())
            me->onClickCash();
    });
    // The header is made as each stay begins: what it registers lasts for that stay.
    BaseShopScreen::enrolCoins(_subscriptions, _header);
    // This handler captures the bare this, so the subscription must end before the screen does.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { back(); });
}

void GenericShopScreen::onClickCash()
{
    ScreenArt::playClick();
    if (auto* shop = ShopController::instance())
        shop->openCashShop("", true);
}

} // namespace brimble
