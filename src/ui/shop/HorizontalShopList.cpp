/*
 * Builds a shop home section in one pass on its first arrival: header, items, then a sideways
 * scroller around them. The section record decides the title, the kind of item, the row's length
 * and where the see-all button leads. After that a frame listener compares each item's place with
 * the stage and switches it on or off, which is what starts the picture loads. setParentScroller
 * has work to do once the scroller exists, so it belongs after that first arrival.
 */
#include "ui/shop/HorizontalShopList.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/shop/PlaylistListScreen.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/CategoryListItem.h"
#include "ui/shop/PlaylistListItem.h"

#include <algorithm>
#include <cmath>

namespace brimble {

std::shared_ptr<HorizontalShopList> HorizontalShopList::create(
    const ShopHomeSection& section, const std::shared_ptr<ScrollController>&)
{
    return std::shared_ptr<HorizontalShopList>(new HorizontalShopList(section));
}

HorizontalShopList::HorizontalShopList(ShopHomeSection section)
    : _section(std::move(section))
{
    // A label wins over the id even when it yields no localized text: the title is then empty and
    // the id is not used.
    if (_section.label) {
        rt::Value label = TranslationManager::getLocalizedString(*_section.label);
        _titleText = label.isNullish() ? std::string() : label.toString();
    } else if (_section.id) {
        _titleText = *_section.id;
    }
}

int HorizontalShopList::maximum() const
{
    return _section.homePageCount.value_or(GameConstants::shopHomeScreenCount);
}

bool HorizontalShopList::shouldShowSeeAll() const
{
    // A non-empty link is enough on its own. Otherwise the raw entries are counted, skipped
    // records included: with a maximum of 10, ten entries show no button and eleven do.
    if (_section.seeAllLink && !_section.seeAllLink->empty())
        return true;
    const rt::Value& data = _section.entries;
    return data.isArray() && static_cast<double>(data.asArray()->length()) > maximum();
}

HorizontalShopList::ItemClass HorizontalShopList::getItemClassType() const
{
    switch (_section.kind) {
    case ShopHomeSection::Kind::Playlists:
        return ItemClass::Playlist;
    case ShopHomeSection::Kind::Categories:
        return ItemClass::Category;
    case ShopHomeSection::Kind::None:
        break;
    }
    return ItemClass::None;
}

void HorizontalShopList::onFirstArrival()
{
    // The items follow the scrolling for the first stay alone, as they always have: the section
    // comes back with its items as they were left.
    _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { onScrollUpdate(); });

    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("horizontalListHeader");
    Screen::requirePart<rt::TextField>(_header, "titleText")->setText(_titleText);
    auto seeAll = Screen::requirePart<rt::MovieClip>(_header, "seeAllButton");
    if (shouldShowSeeAll()) {
        seeAll->setVisible(true);
        TranslationManager::setText(Screen::requirePart<rt::TextField>(seeAll, "txt"), "SEE_ALL_LABEL");
        // Heard for the row's life, not a stay: the header is built once.
        seeAll->addEventListener(rt::MouseEvent::CLICK, weakSelf(this), [this] { onClickSeeAll(); });
    } else {
        seeAll->setVisible(false);
    }
    addChild(_header);
    _listContainer = rt::Sprite::create();
    _listContainer->setY(_header->height() + 10 * UIUtils::scaleRatio);
    addChild(_listContainer);
    createList();
}

void HorizontalShopList::createList()
{
    const rt::Value& data = _section.entries;
    const ItemClass cls = getItemClassType();
    // Leaving here means no scroller either, so setParentScroller later does nothing for this row.
    if (cls == ItemClass::None || !data.isArray())
        return;
    // Counts records, not items: with a maximum of 5 and one record skipped below, the row holds
    // four.
    const int count = std::min(static_cast<int>(data.asArray()->length()), maximum());
    _items.clear();
    double x = 20;
    MusicShopController* catalogue = MusicShopController::instance();
    for (int i = 0; i < count; ++i) {
        const rt::Value record = data.at(static_cast<std::size_t>(i));
        std::shared_ptr<HorizontalListItem> item;
        if (cls == ItemClass::Playlist) {
            // A record without a playlist id names no playlist: it is skipped.
            auto playlist = record.as<Playlist>();
            // The entry may already hold a Playlist; a raw record goes through the catalogue, and
            // without a catalogue it is skipped like one lacking an id.
            if (!playlist && catalogue)
                playlist = catalogue->processPlaylistData(record);
            if (!playlist) {
                Logger::warn("HorizontalShopList", "a playlist record without an id: skipped");
                continue;
            }
            item = PlaylistListItem::create(playlist);
        } else {
            item = CategoryListItem::create(ShopCategoryLink::fromJson(record));
        }
        item->setX(x);
        _listContainer->addChild(item);
        _items.push_back(item);
        x += item->width() + 10;
    }
    createScroller();
}

void HorizontalShopList::createScroller()
{
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
    _scroller = ScrollController::create();
    _scroller->displayName = "Horizontal" + std::to_string(s_scrollerId++);
    _scroller->horizontalScrollingEnabled = true;
    _scroller->verticalScrollingEnabled = false;
    _scroller->displayHorizontalScrollbar = false;
    _scroller->displayVerticalScrollbar = false;
    // Measured in the container's own coordinates, while the viewport below is measured in the
    // row's, so that it sits under the header.
    rt::Rectangle contentRect = _listContainer->getBounds(_listContainer);
    contentRect.x = 0;
    // The width does not include the left gap: content from 20 to 1020 measures 1000, and at scale
    // 1 becomes 1035, which leaves 15 past the last item.
    contentRect.width += 35 * UIUtils::scaleRatio;
    rt::Rectangle viewport = _listContainer->getBounds(this);
    viewport.x = 0;
    viewport.width = UIUtils::DEFAULT_WIDTH;
    _scroller->addScrollControll(_listContainer,
        std::static_pointer_cast<rt::DisplayObjectContainer>(sharedDisplayObject()), viewport, contentRect, 1);
}

void HorizontalShopList::setParentScroller(const std::shared_ptr<ScrollController>& parentScroll)
{
    if (!_scroller || !parentScroll)
        return;
    // Each scroller has to know the other, so the partnership is made from both sides.
    _scroller->addPartnerScroller(parentScroll);
    parentScroll->addPartnerScroller(_scroller);
    parentScroll->lockPartnerThreshold = 70;
    _scroller->lockPartnerThreshold = 20;
}

void HorizontalShopList::onScrollUpdate()
{
    if (!stage())
        return;
    const double w = UIUtils::stageWidth;
    const double h = UIUtils::stageHeight;
    // Half a stage is added on every side: a width of 1000 gives -500 to 1500. Items within that
    // margin are activated before they scroll into view.
    const double left = std::trunc(-0.5 * w);
    const double right = std::trunc(1.5 * w);
    const double top = std::trunc(-0.5 * h);
    const double bottom = std::trunc(1.5 * h);
    auto stageObject = stage();
    for (const auto& item : _items) {
        rt::Rectangle b = item->getBounds(stageObject.get());
        // Touching an edge counts as inside. The calls repeat on each frame, so the items must
        // bear repeated activation.
        if (b.x + b.width >= left && b.x <= right && b.y + b.height >= top && b.y <= bottom)
            item->activate();
        else
            item->deactivate();
    }
}

void HorizontalShopList::onClickSeeAll()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    const auto& screens = game ? game->screenManager() : nullptr;
    if (!screens)
        return;
    // Any other link is taken as a category id, and an unknown one opens nothing instead of
    // falling back to the entries.
    if (_section.seeAllLink && !_section.seeAllLink->empty()) {
        if (*_section.seeAllLink == "browseAll") {
            screens->showPlaylistBrowseScreen();
        } else if (MusicShopController* catalogue = MusicShopController::instance()) {
            if (auto category = catalogue->getCategoryById(*_section.seeAllLink))
                screens->showCategoryViewScreen(category);
        }
        return;
    }
    // All the entries are handed over, not just those the row had room for.
    if (_section.entries.isArray())
        screens->showPlaylistListViewScreen(PlaylistListScreen::playlistsOf(_section.entries), _titleText);
}

void HorizontalShopList::onLeave()
{
    // Playlist items drop their playlist and picture here and stop any sale countdown; category
    // items hold on to theirs.
    for (const auto& item : _items)
        if (auto playlist = std::dynamic_pointer_cast<PlaylistListItem>(item))
            playlist->cleanUp();
}

} // namespace brimble
