#include "ui/screens/shop/BasePlaylistListScreen.h"

#include "core/seams/IGame.h"
#include "art/SymbolLibrary.h"
#include "logic/controller/ShopController.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/text/LocaleCompare.h"
#include "runtime/values/Number.h"
#include "ui/ClickBlockTimer.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/ShopClasses.h"
#include "ui/shop/VerticalPlaylistList.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

double releaseTime(const Playlist& p)
{
    const double value = p.releaseDate() ? rt::stringToNumber(*p.releaseDate()) : 0;
    return std::isnan(value) ? 0 : value;
}

} // namespace

const rt::ClassInfo& BasePlaylistListScreen::baseClassInfo()
{
    static const rt::ClassInfo& info = ShopClasses::declare("ui.shop::BasePlaylistListScreen", nullptr);
    return info;
}

const rt::ClassInfo& BasePlaylistListScreen::classInfo() const { return baseClassInfo(); }

BasePlaylistListScreen::BasePlaylistListScreen() = default;

void BasePlaylistListScreen::attach()
{
    ClickBlockTimer::block(self<rt::DisplayObjectContainer>());
    std::weak_ptr<BasePlaylistListScreen> weak = self<BasePlaylistListScreen>();
    addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == me.get())
            me->init();
    });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [weak](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == me.get())
            me->onRemoved();
    });
}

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
    const double s = UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
    setScaleX(s);
    setScaleY(s);
    _scrollContent = rt::Sprite::create();
    addChild(_scrollContent);

    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("shopHeader");
    for (std::string_view hidden : {"search", "flags"})
        if (auto button = ScreenArt::child(_header, hidden))
            button->setVisible(false);
    std::weak_ptr<BasePlaylistListScreen> weak = self<BasePlaylistListScreen>();
    if (auto back = ScreenArt::child(_header, "back")) {
        back->addEventListener(rt::MouseEvent::CLICK, weak, [] {
            ScreenArt::playClick();
            if (IGame* game = IGame::instance(); game && game->screenManager())
                game->screenManager()->showPreviousScreen();
        });
    }
    auto header = _header.get();
    auto field = ScreenArt::child<rt::TextField>(ScreenArt::child(_header, "coins"), "cashValue");
    _header->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [field, header](rt::Event& event) {
        if (field && event.target() == header)
            CashAmountUIManager::addInstance(field);
    });
    _header->addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [field, header](rt::Event& event) {
        if (field && event.target() == header)
            CashAmountUIManager::removeInstance(field);
    });
    if (auto add = ScreenArt::child(ScreenArt::child(_header, "coins"), "addButton")) {
        add->addEventListener(rt::MouseEvent::CLICK, weak, [] {
            ScreenArt::playClick();
            if (auto* shop = ShopController::instance())
                shop->openCashShop("", true);
        });
    }
    addChild(_header);
    _scrollContent->setY(_header->height());

    createScreen();

    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
    _scroller = ScrollController::create();
    _scroller->horizontalScrollingEnabled = false;
    const double top = _header->height() * s;
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, UIUtils::stageHeight - top);
    rt::Rectangle contentRect(0, 0, _scrollContent->width(), _scrollContent->height());
    auto container = stage() ? std::static_pointer_cast<rt::DisplayObjectContainer>(stage()) : UIUtils::stage;
    _scroller->addScrollControll(_scrollContent, container, viewport, contentRect, -1);
}

void BasePlaylistListScreen::makeTop(const std::string& title, bool translated)
{
    _top = SymbolLibrary::instance().createAs<rt::MovieClip>("categoryScreenHeader");
    // Inside the screen, which is scaled once as a whole: design units only.
    _top->setY(20);
    if (auto field = ScreenArt::child<rt::TextField>(_top, "title")) {
        if (translated)
            TranslationManager::setText(field, title);
        else
            field->setText(title);
    }
}

void BasePlaylistListScreen::selectTab(std::string_view name)
{
    auto buttons = ScreenArt::child(_top, "buttons");
    for (std::string_view tab : {"alphabetical", "newest", "popular"})
        if (auto clip = ScreenArt::child<rt::MovieClip>(buttons, tab))
            clip->gotoAndStop(tab == name ? "Clicked" : "Normal");
}

void BasePlaylistListScreen::connectCatalogueTabs()
{
    auto buttons = ScreenArt::child(_top, "buttons");
    std::weak_ptr<BasePlaylistListScreen> weak = self<BasePlaylistListScreen>();
    struct Tab {
        std::string_view name;
        bool (*order)(const Playlist&, const Playlist&);
    };
    for (Tab tab : {Tab {"alphabetical", &byName}, Tab {"newest", &byNewest}, Tab {"popular", &byPopular}}) {
        if (auto clip = ScreenArt::child(buttons, tab.name)) {
            clip->addEventListener(rt::MouseEvent::CLICK, weak, [weak, tab] {
                if (auto me = weak.lock()) {
                    ScreenArt::playClick();
                    me->sortAndShow(tab.name, tab.order);
                }
            });
        }
    }
    selectTab("alphabetical");
    _scrollContent->addChild(_top);
}

void BasePlaylistListScreen::sortAndShow(std::string_view tab, bool (*order)(const Playlist&, const Playlist&))
{
    selectTab(tab);
    std::stable_sort(_playlists->begin(), _playlists->end(),
        [order](const std::shared_ptr<Playlist>& a, const std::shared_ptr<Playlist>& b) { return order(*a, *b); });
    createList();
}

void BasePlaylistListScreen::createList()
{
    auto buttons = ScreenArt::child(_top, "buttons");
    const auto labels = tabLabels();
    std::size_t i = 0;
    for (std::string_view tab : {"alphabetical", "newest", "popular"})
        TranslationManager::setText(ScreenArt::child<rt::TextField>(ScreenArt::child(buttons, tab), "txt"), labels[i++]);
    if (_list && _list->parent().get() == _scrollContent.get())
        UIUtils::removeFromParent(_list);
    _list = VerticalPlaylistList::create(_playlists, _pickPlaylist);
    _list->setY(_top->y() + 155);
    _scrollContent->addChild(_list);
}

void BasePlaylistListScreen::onRemoved()
{
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
}

} // namespace brimble
