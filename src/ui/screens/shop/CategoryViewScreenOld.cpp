/*
 * Shows a category's playlists in a scroll list that asks for rows through callbacks and gives
 * them back to a pool for reuse. setup() fetches the playlists and clears what the earlier list
 * left, then setUpList() creates the new list with its background, mask and click handling. A
 * per-frame check holds back the cover images until scrolling is slow enough. For the local
 * category the header also offers the region flag, and a region change rebuilds the list while the
 * screen is on the stage.
 */
#include "ui/screens/shop/CategoryViewScreenOld.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/MusicShopCategory.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollList.h"
#include "ui/scroll/ScrollListEvent.h"
#include "ui/shop/BrowseCategoryList.h"
#include "ui/shop/PlayListItem.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Serves both as the data of the list's last element and as the name of its spacer, by which the
// spacer is kept out of the pool.
constexpr std::string_view BOTTOM_AREA = "bottomArea";

// The row size, from one row art made once.
const rt::Rectangle& rowBounds()
{
    // Measured on the first call and kept; if the art cannot be made, 610 by 115 is used.
    static const rt::Rectangle bounds = [] {
        auto item = SymbolLibrary::instance().createAs<rt::MovieClip>("newPlaylistItem");
        return item ? rt::Rectangle(0, 0, item->width(), item->height()) : rt::Rectangle(0, 0, 610, 115);
    }();
    return bounds;
}

} // namespace

std::shared_ptr<CategoryViewScreenOld> CategoryViewScreenOld::create(const std::shared_ptr<MusicShopCategory>& category)
{
    std::shared_ptr<CategoryViewScreenOld> screen(new CategoryViewScreenOld());
    screen->_category = category;
    return screen;
}

const rt::ClassInfo& CategoryViewScreenOld::classInfo() const
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().CategoryViewScreenOld.qualifiedName, &baseClassInfo());
    return info;
}

void CategoryViewScreenOld::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.CategoryViewScreenOld.qualifiedName, &baseClassInfo());
    registry.CategoryViewScreenOld.factory
        = [](const std::shared_ptr<MusicShopCategory>& category) { return create(category); };
}

bool CategoryViewScreenOld::isLocal() const
{
    return _category && _category->id() == LOCAL_CATEGORY;
}

// The base makes the header first, since the flag is a part of it. Other categories keep the
// header as the base left it.
void CategoryViewScreenOld::makeHeader()
{
    GenericShopScreen::makeHeader();
    if (!isLocal())
        return;
    auto flags = requirePart(_header, "flags");
    flags->setVisible(true);
    std::weak_ptr<CategoryViewScreenOld> weak = weakSelf(this);
    flags->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onSelectPlaylistRegion();
    });
}

void CategoryViewScreenOld::onArrive()
{
    GenericShopScreen::onArrive();
    _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { onUpdate(); });
    // The local list follows region changes only while the screen stands on the stage.
    RegionController* regions = RegionController::instance();
    if (!isLocal() || !regions)
        return;
    // The listener captures this directly, so it must come off the signal when the stay's
    // subscriptions end. The signal is held weakly there, as it may be gone by then.
    auto rebuild = brimble::Listener<>::create([this] { onRegionsUpdated(); });
    regions->regionsUpdated()->add(rebuild);
    std::weak_ptr<Signal<>> updated = regions->regionsUpdated();
    _subscriptions.own([updated, rebuild] {
        if (auto signal = updated.lock())
            signal->remove(rebuild);
    });
}

void CategoryViewScreenOld::setup()
{
    ++_setups;
    MusicShopController* catalogue = MusicShopController::instance();
    MusicShopController::PlaylistListPtr list;
    if (isLocal()) {
        RegionController* regions = RegionController::instance();
        if (catalogue)
            list = catalogue->getPlaylistsByLocale(regions ? regions->getSelectedRegion() : std::string("en-US"));
        setCurrentRegion();
    } else if (catalogue && _category) {
        list = catalogue->getPlaylistsByCategory(*_category);
    }
    // A copy, unlike the vector CategoryViewScreen shares with the catalogue; a missing list
    // becomes an empty one.
    _playlists = list ? *list : std::vector<std::shared_ptr<Playlist>> {};
    if (!_screen)
        _screen = rt::MovieClip::create();
    if (_scrollList)
        _scrollList->dispose();
    _scrollList = nullptr;
    _screen->removeChildren();
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    _screen->setScaleX(s);
    _screen->setScaleY(s);
    _screen->setY(_header->height());
    // Cleared after the old list is disposed of, so rows it may hand back meanwhile are dropped as
    // well.
    _pool.clear();
    // Makes the next slow or still frame load the images of the new rows.
    _shouldLoadImagesOnStop = true;
    setUpList();
}

void CategoryViewScreenOld::setUpList()
{
    ScrollList::Items elements;
    for (const auto& playlist : _playlists)
        elements.emplace_back(playlist);
    // The one string among the playlists adds a 15 unit tail after the last row.
    elements.emplace_back(std::string(BOTTOM_AREA));
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    // In design units, as the parent is scaled: a 1200 high stage with a header of 120 at scale
    // 1.5 gives (1200 - 120) / 1.5 = 720. The 15 off the width makes room for the list's x of 15.
    rt::Rectangle viewport(0, 0, UIUtils::DEFAULT_WIDTH - 15, (UIUtils::stageHeight - _header->height()) / s);
    std::weak_ptr<CategoryViewScreenOld> weak = weakSelf(this);
    const rt::Rectangle row = rowBounds();
    _scrollList = ScrollList::create(
        "vertical", elements, viewport,
        [row](const rt::Value& data) {
            return data.isString() ? rt::Rectangle(0, 0, row.width, 15) : rt::Rectangle(0, 0, row.width, row.height);
        },
        [weak](const rt::Value& data) -> std::shared_ptr<rt::DisplayObject> {
            auto me = weak.lock();
            // A spacer is also returned when the screen is already gone, so the list gets an
            // object in either case.
            if (data.isString() || !me) {
                auto spacer = rt::Sprite::create();
                spacer->setName(std::string(BOTTOM_AREA));
                return spacer;
            }
            std::shared_ptr<PlayListItem> item;
            // A pooled row still carries its former playlist until setData() below overwrites it.
            if (!me->_pool.empty()) {
                item = me->_pool.back();
                me->_pool.pop_back();
            } else {
                item = PlayListItem::create();
            }
            auto playlist = data.as<Playlist>();
            // Finds the row's position by pointer, so a playlist listed twice takes its first
            // position for both rows. Of three playlists, the first passes false and true, the
            // middle one true twice, the last true and false.
            auto found = std::find(me->_playlists.begin(), me->_playlists.end(), playlist);
            const auto i = static_cast<std::size_t>(found - me->_playlists.begin());
            item->setData(playlist, i != 0, i + 1 != me->_playlists.size(), !me->isLocal(), true, false);
            return item;
        },
        [weak](const std::shared_ptr<rt::DisplayObject>& element) {
            auto me = weak.lock();
            if (!me || !element || element->name() == BOTTOM_AREA)
                return;
            if (auto item = std::dynamic_pointer_cast<PlayListItem>(element))
                me->_pool.push_back(item);
        });
    _scrollList->setX(15);
    if (!_playlists.empty()) {
        // Background and mask start at the first row: the list has no top band.
        const double n = static_cast<double>(_playlists.size());
        auto background = rt::Shape::create();
        background->graphics().beginFill(0xE8F0F4, 1);
        // Ten rows 115 high give 15 + 115.3 * 10 = 1168. The mask below spans 1149 from y 2, so it
        // ends at 1151, inside the background.
        background->graphics().drawRect(0, 0, 640, 15 + (row.height + 0.3) * n);
        background->graphics().endFill();
        _scrollList->addExtraContent(background);
        auto mask = rt::Shape::create();
        mask->graphics().lineStyle(2, 0xFFFFFF, 1);
        mask->graphics().beginFill(0xFFFFFF, 1);
        mask->graphics().drawRoundRect(3, 2, row.width - 4, (row.height + 0.3) * n - 4, 20, 20);
        mask->graphics().endFill();
        _scrollList->setListMask(mask);
    }
    _scrollList->addEventListener(ScrollListEvent::CLICK, weak, [weak](rt::Event& event) {
        ScreenArt::playClick();
        auto* clicked = dynamic_cast<ScrollListEvent*>(&event);
        auto playlist = clicked ? clicked->data.as<Playlist>() : nullptr;
        // An element without a playlist makes the click sound but opens nothing; the lock only
        // tests that the screen still exists.
        if (playlist && weak.lock())
            if (ShopController* shop = ShopController::instance())
                shop->showPlaylistInfo(playlist->id(), rt::Value("Browse Categories"), true, true);
    });
    _screen->addChild(_scrollList);
}

void CategoryViewScreenOld::onUpdate()
{
    if (!stage() || !_scrollList)
        return;
    // The sign is dropped so that both scroll directions count alike.
    const double speed = std::abs(_scrollList->speed().y);
    // The flag lets a list at rest load once and then stay quiet. While it creeps at a speed above
    // 0 but within the limit, the flag flips each frame, so images load every second frame and
    // rows newly in view get theirs.
    if (_shouldLoadImagesOnStop && speed <= PHOTO_LOAD_SPEED) {
        for (const auto& element : _scrollList->elements())
            if (auto item = std::dynamic_pointer_cast<PlayListItem>(element))
                item->doLoadImage();
        _shouldLoadImagesOnStop = false;
    } else if (!_shouldLoadImagesOnStop && speed > 0) {
        _shouldLoadImagesOnStop = true;
    }
}

void CategoryViewScreenOld::setCurrentRegion()
{
    BrowseCategoryList::setCurrentRegion(requirePart<rt::MovieClip>(_header, "flags.flagMc"));
}

void CategoryViewScreenOld::onSelectPlaylistRegion()
{
    ScreenArt::playClick();
    // The list is built anew when the screen comes back to the stage, with the region chosen then.
    if (SettingsController* settings = SettingsController::instance())
        settings->showSelectPlaylistRegionScreen();
}

// Off the stage a change is ignored, because the next display fetches the list for the region
// selected by then.
void CategoryViewScreenOld::onRegionsUpdated()
{
    if (stage())
        setup();
}

// The list is taken from its parent before it is disposed of, and the null pointer then makes
// onUpdate() return early. Pooled rows stay until the next setup() clears them.
void CategoryViewScreenOld::onLeave()
{
    GenericShopScreen::onLeave();
    if (_scrollList) {
        UIUtils::removeFromParent(_scrollList);
        _scrollList->dispose();
        _scrollList = nullptr;
    }
}

} // namespace brimble
