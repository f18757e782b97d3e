/*
 * Builds the coins tab on top of the shared shop frame. Arrival runs init(), which lets the base
 * class set up the frame and then adapts the header's coin counter, while createContent() supplies
 * the list.
 */
#include "ui/screens/shop/ShopCoinsScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/tab/CoinsList.h"

namespace brimble {

std::shared_ptr<ShopCoinsScreen> ShopCoinsScreen::create()
{
    std::shared_ptr<ShopCoinsScreen> screen(new ShopCoinsScreen());
    // attach() runs here, when a shared_ptr already owns the screen and virtual calls reach this
    // class, neither of which holds in a base constructor.
    screen->attach();
    return screen;
}

// Every display builds the tab anew, with the balance as it is then.
void ShopCoinsScreen::onArrive()
{
    BaseShopScreen::onArrive();
    init();
}

const rt::ClassInfo& ShopCoinsScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().ShopCoinsScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    return info;
}

void ShopCoinsScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.ShopCoinsScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    registry.ShopCoinsScreen.factory = [] { return create(); };
}

void ShopCoinsScreen::init()
{
    BaseShopScreen::init();
    // The header parts exist only after the base init(), so they are looked up afterwards.
    auto add = requirePart<rt::InteractiveObject>(_header, "coins.addButton");
    add->setVisible(false);
    add->setMouseEnabled(false);
    requirePart<rt::TextField>(_header, "coins.cashValue")->setWidth(149);
}

void ShopCoinsScreen::createContent()
{
    _content->addChild(CoinsList::create());
}

} // namespace brimble
