/*
 * Builds a playlist list screen from scratch on every arrival. The base puts up the scaled header
 * and an empty scroll content, the subclass fills that content in createScreen(), and only then is
 * the content measured for a new scroller. The sub-header has to be made before the tabs or the
 * list, because both look up parts inside it. A tap on a tab reorders the shared playlist vector
 * in place and replaces the list below the sub-header.
 */
#include "ui/screens/shop/BasePlaylistListScreen.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/text/LocaleCompare.h"
#include "runtime/values/Number.h"
#include "ui/ClickBlockTimer.h"
#include "ui/UIUtils.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/shop/BaseShopScreen.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/VerticalPlaylistList.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// A missing date gives 0, and so does a text that parses to NaN, since a NaN in the comparison
// would leave the sort without a usable order.
double releaseTime(const Playlist& p)
{
    const double value = p.releaseDate() ? rt::stringToNumber(*p.releaseDate()) : 0;
    return std::isnan(value) ? 0 : value;
}

} // namespace

const rt::ClassInfo& BasePlaylistListScreen::baseClassInfo()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.shop::BasePlaylistListScreen", nullptr);
    return info;
}

const rt::ClassInfo& BasePlaylistListScreen::classInfo() const
{
    return baseClassInfo();
}

BasePlaylistListScreen::BasePlaylistListScreen() = default;

void BasePlaylistListScreen::attach()
{
    ClickBlockTimer::block(weakSelf(this).lock());
}

void BasePlaylistListScreen::onArrive()
{
    // The phone's back key leads where the header's back button does, for each stay.
    _subscriptions.backKey([](rt::KeyboardEvent&) { back(); });
    init();
}

void BasePlaylistListScreen::back()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

// The scroller is detached before its pointer is dropped. Header and content stay as children
// until the next init() clears them.
void BasePlaylistListScreen::onLeave()
{
    _headerCounters.release();
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
}

// A playlist without a name compares as an empty string.
bool BasePlaylistListScreen::byName(const Playlist& a, const Playlist& b)
{
    return rt::localeCompare(a.name().value_or(""), b.name().value_or("")) < 0;
}

bool BasePlaylistListScreen::byNewest(const Playlist& a, const Playlist& b)
{
    return rt::toInt32(releaseTime(b) - releaseTime(a)) < 0;
}

bool BasePlaylistListScreen::byPopular(const Playlist& a, const Playlist& b)
{
    return static_cast<std::int32_t>(b.buyCount() - a.buyCount()) < 0;
}

void BasePlaylistListScreen::init()
{
    removeChildren();
    // The whole screen is scaled once, so children are placed in design units; a stage twice the
    // design width gives 2.
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    setScaleX(s);
    setScaleY(s);
    _scrollContent = rt::Sprite::create();
    addChild(_scrollContent);

    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("shopHeader");
    for (std::string_view hidden : {"search", "flags"})
        requirePart(_header, hidden)->setVisible(false);
    // The screen owns the header and the header its listeners, so they are given a weak reference;
    // a strong one would form a cycle that keeps the screen alive.
    std::weak_ptr<BasePlaylistListScreen> weak = weakSelf(this);
    requirePart(_header, "back")->addEventListener(rt::MouseEvent::CLICK, weak, [] { back(); });
    requirePart(_header, "coins.addButton")->addEventListener(rt::MouseEvent::CLICK, weak, [] {
        ScreenArt::playClick();
        if (auto* shop = ShopController::instance())
            shop->openCashShop("", true);
    });
    addChild(_header);
    // The header replaced lets its counter go; a header built off the stage waits for the arrival.
    _headerCounters.release();
    if (arrived())
        BaseShopScreen::enrolCoins(_headerCounters, _header);
    // Unscaled on purpose: header and content share the scaled parent, so the content starts right
    // below the header at any scale.
    _scrollContent->setY(_header->height());

    // Has to run before the scroller is made, because the content's size is read just once, below.
    createScreen();

    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
    _scroller = ScrollController::create();
    _scroller->horizontalScrollingEnabled = false;
    // The viewport is in stage units, hence the factor: a header 100 high at scale 1.5 gives a top
    // of 150, which leaves 1050 of a 1200 high stage.
    const double top = _header->height() * s;
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, UIUtils::stageHeight - top);
    rt::Rectangle contentRect(0, 0, _scrollContent->width(), _scrollContent->height());
    // A screen built before it stands on the stage has no stage of its own and falls back to the
    // shared one.
    auto container = stage() ? std::static_pointer_cast<rt::DisplayObjectContainer>(stage()) : UIUtils::stage;
    _scroller->addScrollControll(_scrollContent, container, viewport, contentRect, -1);
}

// With translated set, the title is a translation key; otherwise it is shown as it stands. The
// sub-header is only created here and gets its parent in connectCatalogueTabs().
void BasePlaylistListScreen::makeTop(const std::string& title, bool translated)
{
    _top = SymbolLibrary::instance().createAs<rt::MovieClip>("categoryScreenHeader");
    // Inside the screen, which is scaled once as a whole: design units only.
    _top->setY(20);
    auto field = requirePart<rt::TextField>(_top, "title");
    if (translated)
        TranslationManager::setText(field, title);
    else
        field->setText(title);
}

void BasePlaylistListScreen::selectTab(std::string_view name)
{
    auto buttons = requirePart(_top, "buttons");
    for (std::string_view tab : {"alphabetical", "newest", "popular"})
        requirePart<rt::MovieClip>(buttons, tab)->gotoAndStop(tab == name ? "Clicked" : "Normal");
}

void BasePlaylistListScreen::connectCatalogueTabs()
{
    auto buttons = requirePart(_top, "buttons");
    std::weak_ptr<BasePlaylistListScreen> weak = weakSelf(this);
    // Captured by value in each click listener, which outlives the loop; the names view string
    // literals and so stay valid.
    struct Tab {
        std::string_view name;
        bool (*order)(const Playlist&, const Playlist&);
    };
    for (Tab tab : {Tab {"alphabetical", &byName}, Tab {"newest", &byNewest}, Tab {"popular", &byPopular}}) {
        requirePart(buttons, tab.name)->addEventListener(rt::MouseEvent::CLICK, weak, [weak, tab] {
            if (auto me = weak.lock()) {
                ScreenArt::playClick();
                me->sortAndShow(tab.name, tab.order);
            }
        });
    }
    selectTab("alphabetical");
    _scrollContent->addChild(_top);
}

// Sorts through the shared pointer, so every holder of the same vector sees the new order. Ties
// keep the order of the tab shown before: two equally bought playlists stay alphabetical after a
// switch from the first tab. The entries are dereferenced and must not be null.
void BasePlaylistListScreen::sortAndShow(std::string_view tab, bool (*order)(const Playlist&, const Playlist&))
{
    selectTab(tab);
    std::stable_sort(_playlists->begin(), _playlists->end(),
        [order](const std::shared_ptr<Playlist>& a, const std::shared_ptr<Playlist>& b) { return order(*a, *b); });
    createList();
}

void BasePlaylistListScreen::createList()
{
    auto buttons = requirePart(_top, "buttons");
    // Labels are matched by position, so an override of tabLabels() must keep the order
    // alphabetical, newest, popular.
    const auto labels = tabLabels();
    std::size_t i = 0;
    for (std::string_view tab : {"alphabetical", "newest", "popular"})
        TranslationManager::setText(requirePart<rt::TextField>(buttons, std::string(tab) + ".txt"), labels[i++]);
    // After a rebuild the old list still hangs in the discarded content, so it is taken out only
    // when its parent is the current one.
    if (_list && _list->parent().get() == _scrollContent.get())
        UIUtils::removeFromParent(_list);
    _list = VerticalPlaylistList::create(_playlists, _pickPlaylist);
    // With the sub-header at y 20 the list starts at 175.
    _list->setY(_top->y() + 155);
    _scrollContent->addChild(_list);
}

} // namespace brimble
