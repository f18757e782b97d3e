/*
 * Builds the power-ups tab from the offers last delivered. A delivery reaches updatePowerupsList()
 * through the registry slot, is stored and rebuilds the tab with init(); arrival rebuilds it from
 * the same stored value.
 */
#include "ui/screens/shop/ShopPowerupsScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/tab/PowerUpList.h"

namespace brimble {

std::shared_ptr<ShopPowerupsScreen> ShopPowerupsScreen::create()
{
    std::shared_ptr<ShopPowerupsScreen> screen(new ShopPowerupsScreen());
    screen->attach();
    return screen;
}

const rt::ClassInfo& ShopPowerupsScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().ShopPowerupsScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    return info;
}

void ShopPowerupsScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.ShopPowerupsScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    registry.ShopPowerupsScreen.factory = [] { return create(); };
    registry.ShopPowerupsScreen.updatePowerupsList
        = [](rt::DisplayObject& screen, const std::optional<PowerUpPacks>& list) {
              // The slot receives a plain display object, so a call made for another kind of
              // screen is ignored.
              if (auto* tab = dynamic_cast<ShopPowerupsScreen*>(&screen))
                  tab->updatePowerupsList(list);
          };
}

void ShopPowerupsScreen::onArrive()
{
    BaseShopScreen::onArrive();
    // The offers held so far (maybe none): the frame does not wait for the list.
    init();
}

void ShopPowerupsScreen::updatePowerupsList(const std::optional<PowerUpPacks>& list)
{
    // An empty optional replaces earlier offers too, and the rebuilt tab then has no list.
    _powerupsList = list;
    init();
}

void ShopPowerupsScreen::init()
{
    BaseShopScreen::init();
    _powerups = addPowerupsCounter(_header);
    // Offers can be delivered before the screen arrives. The counter is then built but not
    // enrolled, and the init() in onArrive() does that later.
    if (arrived())
        enrolPowerups(_headerCounters, _powerups);
}

void ShopPowerupsScreen::createContent()
{
    if (_powerupsList)
        _content->addChild(PowerUpList::create(*_powerupsList));
}

} // namespace brimble
