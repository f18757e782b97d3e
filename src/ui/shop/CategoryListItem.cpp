/*
 * Makes a tappable category picture from a link record. Creation picks the picture's localized
 * address, activate() starts its load when the row first brings the item near the visible area,
 * and a tap looks the id up in the catalogue.
 */
#include "ui/shop/CategoryListItem.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

std::shared_ptr<CategoryListItem> CategoryListItem::create(const ShopCategoryLink& link)
{
    std::shared_ptr<CategoryListItem> item(new CategoryListItem());
    item->listenForClicks();
    item->_id = link.id;
    if (!link.urls.isNullish()) {
        const rt::Value url = TranslationManager::getLocalizedString(link.urls);
        if (url.isString())
            item->_url = url.asString();
    }
    item->graphics().beginFill(0xE8F0F4, 1);
    // Spans x from -20 to 264 and gives the item a width before the picture arrives; the row
    // places the next item by that width.
    item->graphics().drawRect(-20, 0, 284, 103);
    item->graphics().endFill();
    return item;
}

void CategoryListItem::activate()
{
    setVisible(true);
    if (_isLoaded)
        return;
    // Set ahead of the load, as the row calls activate() again on later frames.
    _isLoaded = true;
    if (!_url.empty())
        PictureManager::loadImage(_url, UIUtils::loadRectangularPicture(264, 103), sharedDisplayObject(), false, false);
}

void CategoryListItem::deactivate()
{
    setVisible(false);
}

void CategoryListItem::onItemClicked()
{
    ScreenArt::playClick();
    MusicShopController* catalogue = MusicShopController::instance();
    IGame* game = IGame::instance();
    // An id the category tree does not hold opens nothing.
    auto category = catalogue ? catalogue->getCategoryById(_id) : nullptr;
    if (category && game && game->screenManager())
        game->screenManager()->showCategoryViewScreen(category);
}

} // namespace brimble
