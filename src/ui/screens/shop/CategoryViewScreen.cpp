/*
 * Fills the playlist list frame with one category's playlists, or with those of the selected
 * region when the category is the local one. createScreen() makes the sub-header, wires its tabs,
 * fetches the vector and ends with the alphabetical sort, which also builds the list.
 */
#include "ui/screens/shop/CategoryViewScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/RegionController.h"
#include "logic/vo/MusicShopCategory.h"

namespace brimble {

std::shared_ptr<CategoryViewScreen> CategoryViewScreen::create(const std::shared_ptr<MusicShopCategory>& category)
{
    std::shared_ptr<CategoryViewScreen> screen(new CategoryViewScreen());
    screen->_category = category;
    screen->attach();
    return screen;
}

const rt::ClassInfo& CategoryViewScreen::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().CategoryViewScreen.qualifiedName, &baseClassInfo());
    return info;
}

void CategoryViewScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.CategoryViewScreen.qualifiedName, &baseClassInfo());
    registry.CategoryViewScreen.factory
        = [](const std::shared_ptr<MusicShopCategory>& category) { return create(category); };
}

void CategoryViewScreen::createScreen()
{
    // The label is shown as it stands, not as a translation key; a missing category or label gives
    // an empty title.
    makeTop(_category ? _category->label().value_or("") : std::string(), false);
    connectCatalogueTabs();
    MusicShopController* catalogue = MusicShopController::instance();
    MusicShopController::PlaylistListPtr list;
    if (catalogue && _category) {
        if (_category->id() == LOCAL_CATEGORY) {
            RegionController* regions = RegionController::instance();
            // Without a region controller the region falls back to en-US.
            list = catalogue->getPlaylistsByLocale(regions ? regions->getSelectedRegion() : std::string("en-US"));
        } else {
            list = catalogue->getPlaylistsByCategory(*_category);
        }
    }
    // The catalogue's cached vector itself: the order chosen stays for its later readers.
    _playlists = list ? list : std::make_shared<PlaylistList>();
    // Needs the sub-header made above and a vector to sort, which is why a missing list was
    // replaced by an empty one.
    sortAndShow("alphabetical", &byName);
}

} // namespace brimble
