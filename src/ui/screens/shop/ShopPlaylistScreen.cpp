/*
 * Runs the shop home, which has two views over one header: the rows of home content and the
 * results of a search. Arrival subscribes to the catalogue's home updates, asks for fresh data and
 * builds from what is held; a later update rebuilds through init(). The search toggle creates the
 * bar and an empty result list, and onSearchChange() then switches between the views. Each view
 * has its own scroller, and the page's is paused while results show.
 */
#include "ui/screens/shop/ShopPlaylistScreen.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/ProfileId.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/ShopHomeContent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/shop/PlaylistShopSearchBar.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/BrowsePlaylistButton.h"
#include "ui/shop/HorizontalShopList.h"
#include "ui/shop/OwnedPlaylistButton.h"
#include "ui/shop/VerticalPlaylistList.h"

namespace brimble {

std::shared_ptr<ShopPlaylistScreen> ShopPlaylistScreen::create()
{
    std::shared_ptr<ShopPlaylistScreen> screen(new ShopPlaylistScreen());
    screen->attach();
    return screen;
}

const rt::ClassInfo& ShopPlaylistScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().ShopPlaylistScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    return info;
}

void ShopPlaylistScreen::registerScreen(ScreenRegistry& registry)
{
    // Declared here as well as in classInfo(), so the class is known before the first screen is
    // made.
    declareScreenClass(registry.ShopPlaylistScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    registry.ShopPlaylistScreen.factory = [] { return create(); };
}

// Every display builds the page anew and follows the catalogue's home content while it stands.
void ShopPlaylistScreen::onArrive()
{
    BaseShopScreen::onArrive();
    MusicShopController* catalogue = MusicShopController::instance();
    if (catalogue) {
        // The listener captures this directly, so it must be off the catalogue before the screen
        // is gone. Its removal is handed to _subscriptions, and looks the controller up again
        // because that may have gone first.
        auto rebuild = brimble::Listener<>::create([this] { init(); });
        catalogue->homePageUpdated.add(rebuild);
        _subscriptions.own([rebuild] {
            if (MusicShopController* shop = MusicShopController::instance())
                shop->homePageUpdated.remove(rebuild);
        });
        // The listener is already in place here, so an update raised during these calls also
        // rebuilds the page.
        catalogue->refreshHomePageIfNecessary(false);
        catalogue->refreshCategoriesIfNecessary(false);
        catalogue->refreshPlaylistsCatalogIfNecessary(false);
        if (!catalogue->isCatalogLoaded())
            catalogue->loadHardcodedInformations();
    }
    init();
}

namespace {
// Between two sections of the page, in the page's own units (the screen scales the page once).
constexpr double SECTION_GAP = 20;
} // namespace

void ShopPlaylistScreen::createContent()
{
    IGame* game = IGame::instance();
    MusicShopController* catalogue = MusicShopController::instance();
    auto home = catalogue ? catalogue->homeContent() : nullptr;
    const std::vector<ShopHomeSection> sections = home ? home->homeSections() : std::vector<ShopHomeSection> {};
    // With no sections yet the loading screen stays up and nothing is built. The next
    // homePageUpdated runs init() again, and once there are sections the loading screen is taken
    // away.
    if (sections.empty()) {
        if (game)
            game->showLoadingScreen();
        return;
    }
    if (game)
        game->removeLoadingScreen();
    std::weak_ptr<ShopPlaylistScreen> weak = weakSelf(this);
    auto search = requirePart<rt::MovieClip>(_header, "search");
    search->setVisible(true);
    search->gotoAndStop("normal");
    search->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onSearch();
    });
    // The list holds the rows of the current build alone, since resetScroller() walks it.
    _horizontalLists.clear();
    double y = 0;
    for (const ShopHomeSection& section : sections) {
        auto list = HorizontalShopList::create(section, _scroller);
        list->setY(y);
        _content->addChild(list);
        _horizontalLists.push_back(list);
        // y is the top of the next item. Two rows 200 high stand at 0 and 220 and leave y at 440
        // for the browse button; if that is 100 high, the owned button stands at 440 + 100 + 20 =
        // 560.
        y += list->height() + SECTION_GAP;
    }
    _browse = BrowsePlaylistButton::create();
    _owned = OwnedPlaylistButton::create();
    _browse->setX(20);
    _owned->setX(20);
    _browse->setY(y);
    _owned->setY(y + _browse->height() + SECTION_GAP);
    _browse->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onClickBrowse();
    });
    _owned->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onClickOwned();
    });
    _content->addChild(_browse);
    _content->addChild(_owned);
    _bgContainer->graphics().clear();
    _bgContainer->graphics().beginFill(0xFFFFFF, 0.001);
    _bgContainer->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, _owned->y());
    _bgContainer->graphics().endFill();
}

// The rows were given the scroller that stood when they were created. Once the base class has
// reset it they must be pointed at the current one, or they would keep working with the former.
void ShopPlaylistScreen::resetScroller()
{
    BaseShopScreen::resetScroller();
    for (const auto& list : _horizontalLists)
        list->setParentScroller(_scroller);
}

void ShopPlaylistScreen::onSearch()
{
    auto toggle = requirePart<rt::MovieClip>(_header, "search");
    ScreenArt::playClick();
    // The toggle's frame label is the state of the search: normal means closed, and any other
    // label takes the closing path below.
    if (toggle->currentLabel().value_or("") == "normal") {
        _searchBar = PlaylistShopSearchBar::create();
        _searchBar->setY(_header->height());
        std::weak_ptr<ShopPlaylistScreen> weak = weakSelf(this);
        _searchBar->onTextChange = [weak](const std::string& text) {
            if (auto me = weak.lock())
                me->onSearchChange(text);
        };
        addChild(_searchBar);
        // The result list starts empty and the rows stay visible until the first query that is not
        // empty.
        _searchContent = VerticalPlaylistList::create(nullptr, false);
        _searchContent->setY(_searchBar->y() + _searchBar->getHeight());
        addChild(_searchContent);
        toggle->gotoAndStop("clicked");
        return;
    }
    // An empty query brings the rows back and detaches the result scroller. This comes first,
    // while the list that scroller moves is still in place.
    onSearchChange("");
    if (_searchBar)
        _searchBar->hide();
    UIUtils::removeFromParent(_searchContent);
    _searchContent = nullptr;
    _searchBar = nullptr;
    toggle->gotoAndStop("normal");
}

void ShopPlaylistScreen::onSearchChange(const std::string& text)
{
    if (text.empty()) {
        _content->setVisible(true);
        if (_scroller)
            _scroller->resumeScrolling();
        // Results may never have been shown when this runs, so both the scroller and the list can
        // be null.
        disablePlaylistScroller();
        if (_searchContent)
            _searchContent->setVisible(false);
        return;
    }
    // A query after the search closed has no list to show in.
    if (!_searchContent)
        return;
    _content->setVisible(false);
    if (_scroller)
        _scroller->pauseScrolling();
    _searchContent->setVisible(true);
    MusicShopController* catalogue = MusicShopController::instance();
    _searchContent->updateList(catalogue ? catalogue->getPlaylistsByTextSearch(text) : nullptr);
    // The scroll range depends on the height of the new results, so the scroller is rebuilt after
    // the list is updated.
    resetPlaylistScroller();
}

void ShopPlaylistScreen::disablePlaylistScroller()
{
    if (_playlistScroller) {
        // The controller is told to let go before the pointer is dropped.
        _playlistScroller->removeScrollControll();
        _playlistScroller = nullptr;
    }
}

void ShopPlaylistScreen::resetPlaylistScroller()
{
    disablePlaylistScroller();
    _playlistScroller = ScrollController::create();
    _playlistScroller->horizontalScrollingEnabled = false;
    const double s = screenScale();
    const double bar = _searchBar ? _searchBar->getHeight() : 0;
    const double top = _header->height() + bar;
    // The stage size is divided by the page scale to get page units. With a stage 1280 high, scale
    // 2, header 80, tabs 60 and bar 50, the viewport starts at 130 and is 640 - 80 - 60 - 50 = 450
    // high, which leaves 60 at the foot for the tabs.
    rt::Rectangle viewport(
        0, top, UIUtils::stageWidth / s, UIUtils::stageHeight / s - _header->height() - _tabs->height() - bar);
    rt::Rectangle contentRect(0, 0, _searchContent->width(), _searchContent->getContentHeight());
    _playlistScroller->addScrollControll(_searchContent, weakSelf(this).lock(), viewport, contentRect, -1);
}

void ShopPlaylistScreen::onClickBrowse()
{
    if (!BrowsePlaylistButton::isActive())
        return;
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPlaylistBrowseScreen();
}

void ShopPlaylistScreen::onClickOwned()
{
    if (!OwnedPlaylistButton::isActive())
        return;
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    ProfileController* profiles = ProfileController::instance();
    if (!game || !profiles)
        return;
    game->showLoadingScreen();
    // The callback holds no reference to this screen and fetches the game anew, so it also works
    // if the screen has gone by the time the answer comes. The loading screen is removed on
    // failure too; only a successful result opens the next screen.
    profiles->fetchProfileDetails(ProfileId::createFromId(game->getUserId()))->onResult([](const auto& result) {
        IGame* g = IGame::instance();
        if (!g)
            return;
        g->removeLoadingScreen();
        if (result.isRight() && g->screenManager())
            g->screenManager()->showOwnedPlaylistsScreen(result.getRight(), false);
    });
}

} // namespace brimble
