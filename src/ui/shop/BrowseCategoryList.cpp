/*
 * Fills a column with one button per shop category, showing its label and playlist count, and
 * opens the matching screen when a button is tapped. create() builds the object and then runs
 * init(), which lays out the rows and remembers the "local" one with its category. resetLocale()
 * uses that pair to refresh the flag and count for the selected region without rebuilding the
 * column. Flag and count both fall back to "en-US" when there is no region controller, so they
 * stay in step.
 */
#include "ui/shop/BrowseCategoryList.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/TrackingController.h"
#include "logic/vo/MusicShopCategory.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"

namespace brimble {

std::shared_ptr<BrowseCategoryList> BrowseCategoryList::create()
{
    std::shared_ptr<BrowseCategoryList> list(new BrowseCategoryList());
    list->init();
    return list;
}

void BrowseCategoryList::init()
{
    MusicShopController* catalogue = MusicShopController::instance();
    if (!catalogue)
        return;
    const auto categories = catalogue->categories();
    double y = 0;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const auto& category = categories[i];
        auto row = SymbolLibrary::instance().createAs<rt::MovieClip>("playlistSlideUpButton");
        // Every row uses the same symbol, so when it cannot be made the loop ends instead of
        // trying the remaining categories.
        if (!row)
            break;
        // The server's label in the player's language: in a font that draws it, shrunk to the row.
        auto name = Screen::requirePart<rt::TextField>(row, "playlistName");
        FontManager::setFormatedText(name, category->label().value_or(""));
        TranslationManager::adjustLocalizedTextfield(name, false);
        auto flags = Screen::requirePart<rt::MovieClip>(row, "flags");
        // Only this category depends on the region, so the other rows hide their flag.
        if (category->id() == "local") {
            _localTab = row;
            _localCategory = category;
            setCurrentRegion(flags);
        } else {
            flags->setVisible(false);
        }
        Screen::requirePart<rt::TextField>(row, "count")->setText(std::to_string(getPlaylistCount(*category)));
        row->setY(y);
        row->setName(std::to_string(i));
        const double height = row->height();
        // Taps are reported on the row itself, not on the text fields or flag inside it.
        row->setMouseChildren(false);
        row->setCacheAsBitmap(true);
        // The handler does not keep the category alive: if it is gone by the time of a tap, the
        // click sound plays and nothing opens. The list is not captured either.
        std::weak_ptr<MusicShopCategory> weakCategory = category;
        _taps.click(row, [weakCategory] {
            ScreenArt::playClick();
            if (auto c = weakCategory.lock())
                onClickItem(c);
        });
        // The outer lines of the column are hidden: the first row's white one and the last row's
        // gray one. A single category loses both.
        if (i == 0)
            Screen::requirePart(row, "whiteLine")->setVisible(false);
        if (i + 1 == categories.size())
            Screen::requirePart(row, "grayLine")->setVisible(false);
        addChild(row);
        y += height;
    }
}

// A category with children counts as the sum of theirs, at any depth, and playlists filed directly
// under it are not added: children with 3 and 4 give 7. "local" is tested first and counted by
// region instead. A null list counts as 0.
int BrowseCategoryList::getPlaylistCount(const MusicShopCategory& category)
{
    MusicShopController* catalogue = MusicShopController::instance();
    if (!catalogue)
        return 0;
    if (category.id() == "local") {
        RegionController* regions = RegionController::instance();
        auto list = catalogue->getPlaylistsByLocale(regions ? regions->getSelectedRegion() : std::string("en-US"));
        return list ? static_cast<int>(list->size()) : 0;
    }
    const auto children = category.children();
    if (!children.empty()) {
        int sum = 0;
        for (const auto& child : children)
            sum += getPlaylistCount(*child);
        return sum;
    }
    auto list = catalogue->getPlaylistsByCategory(category);
    return list ? static_cast<int>(list->size()) : 0;
}

void BrowseCategoryList::setCurrentRegion(const std::shared_ptr<rt::MovieClip>& flag)
{
    if (!flag)
        return;
    RegionController* regions = RegionController::instance();
    const std::string region = regions ? regions->getSelectedRegion() : std::string("en-US");
    // The label is looked up before the jump, so a region without a frame leaves the flag where it
    // was and logs a warning.
    for (const auto& label : flag->currentLabels()) {
        if (label.name == region) {
            flag->gotoAndStop(region);
            return;
        }
    }
    Logger::warn("PlaylistList Flag", "wrong flag displayed");
}

void BrowseCategoryList::resetLocale()
{
    if (!_localTab || !_localCategory)
        return;
    // Bitmap caching is off while the flag and count change and on again afterwards, so the cached
    // picture is made from the new contents.
    _localTab->setCacheAsBitmap(false);
    setCurrentRegion(Screen::requirePart<rt::MovieClip>(_localTab, "flags"));
    Screen::requirePart<rt::TextField>(_localTab, "count")->setText(std::to_string(getPlaylistCount(*_localCategory)));
    _localTab->setCacheAsBitmap(true);
}

void BrowseCategoryList::onClickItem(const std::shared_ptr<MusicShopCategory>& category)
{
    if (!category)
        return;
    IGame* game = IGame::instance();
    if (!game)
        return;
    // Tracking is optional: without it the tap still goes on to open a screen.
    if (const auto& tracking = game->trackingController())
        tracking->logEvent("Shop Category Click", rt::Value::object({{"category", category->id()}}));
    const auto& screens = game->screenManager();
    if (!screens)
        return;
    // A category with children leads to a list of them; one without goes straight to its own view.
    if (!category->children().empty())
        screens->showCategorySubListScreen(category);
    else
        screens->showOldCategoryViewScreen(category);
}

} // namespace brimble
