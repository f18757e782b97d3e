#include "ui/screens/shop/ShopCoinsScreen.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/ScreenArt.h"
#include "ui/shop/ShopClasses.h"
#include "ui/tab/CoinsList.h"

namespace brimble {

std::shared_ptr<ShopCoinsScreen> ShopCoinsScreen::create()
{
    std::shared_ptr<ShopCoinsScreen> screen(new ShopCoinsScreen());
    screen->attach();
    std::weak_ptr<ShopCoinsScreen> weak = screen;
    screen->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == me.get())
            me->init();
    });
    return screen;
}

const rt::ClassInfo& ShopCoinsScreen::classInfo() const
{
    static const rt::ClassInfo& info = ShopClasses::declare(
        ScreenRegistry::instance().ShopCoinsScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    return info;
}

void ShopCoinsScreen::registerScreen(ScreenRegistry& registry)
{
    ShopClasses::declare(registry.ShopCoinsScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    registry.ShopCoinsScreen.factory = [] { return create(); };
}

void ShopCoinsScreen::init()
{
    BaseShopScreen::init();
    auto coins = ScreenArt::child(_header, "coins");
    if (auto add = ScreenArt::child<rt::InteractiveObject>(coins, "addButton")) {
        add->setVisible(false);
        add->setMouseEnabled(false);
    }
    if (auto field = ScreenArt::child<rt::TextField>(coins, "cashValue"))
        field->setWidth(149);
}

void ShopCoinsScreen::createContent() { _content->addChild(CoinsList::create()); }

} // namespace brimble
