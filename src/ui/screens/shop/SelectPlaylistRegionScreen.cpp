/*
 * Offers the catalogue's regions as a list and stores the one picked. The base list asks this
 * class for the rows, the current choice and the place to store a new one. Rows come from
 * MusicShopController, while the selection is read from and written to RegionController, so this
 * class holds no state of its own. Both controllers may be absent: the list is then empty, or the
 * default region stands in.
 */
#include "ui/screens/shop/SelectPlaylistRegionScreen.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/ShopController.h"
#include "ui/screens/ScreenArt.h"

#include <algorithm>

namespace brimble {

std::shared_ptr<SelectPlaylistRegionScreen> SelectPlaylistRegionScreen::create()
{
    std::shared_ptr<SelectPlaylistRegionScreen> screen(new SelectPlaylistRegionScreen());
    return screen;
}

SelectPlaylistRegionScreen::SelectPlaylistRegionScreen()
    : ChoiceListScreen({.titleKey = "SELECT_REGION_TITLE", .rowsName = "rows", .top = 30, .bottomRoom = 50})
{
}

const rt::ClassInfo& SelectPlaylistRegionScreen::classInfo() const
{
    // The static is set on the first call alone, so later calls return the same class info.
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().SelectPlaylistRegionScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void SelectPlaylistRegionScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.SelectPlaylistRegionScreen.qualifiedName, nullptr, [] { return create(); });
    registry.SelectPlaylistRegionScreen.factory = [] { return create(); };
}

std::string SelectPlaylistRegionScreen::currentChoice() const
{
    RegionController* regions = RegionController::instance();
    return regions ? regions->getSelectedRegion() : std::string("en-US");
}

std::vector<ChoiceListScreen::Choice> SelectPlaylistRegionScreen::choices() const
{
    std::vector<std::string> codes;
    MusicShopController* catalogue = MusicShopController::instance();
    if (catalogue)
        codes = catalogue->availableLocales();
    // sortWithCountryNames is a three-way comparison, so a negative result means that a comes
    // before b. The stable sort keeps the catalogue's order for codes that compare equal.
    std::stable_sort(codes.begin(), codes.end(),
        [](const std::string& a, const std::string& b) { return ShopController::sortWithCountryNames(a, b) < 0; });

    // A region without playlists is not offered.
    std::vector<Choice> rows;
    for (const std::string& code : codes) {
        auto playlists = catalogue ? catalogue->getPlaylistsByLocale(code) : nullptr;
        if (!playlists || playlists->empty())
            continue;
        // A code that has no entry in the translated country names is shown as the code itself
        // rather than dropped.
        const rt::Value* name = TranslationManager::COUNTRY_NAMES().isObject()
            ? TranslationManager::COUNTRY_NAMES().asObject()->find(code)
            : nullptr;
        rows.push_back({code, name ? name->toString() : code});
    }
    return rows;
}

// Without a RegionController the choice is silently not kept, and currentChoice() goes on
// answering en-US.
void SelectPlaylistRegionScreen::store(const std::string& code)
{
    if (RegionController* regions = RegionController::instance())
        regions->setSelectedRegion(code);
}

void SelectPlaylistRegionScreen::onBackButtonClick()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

} // namespace brimble
