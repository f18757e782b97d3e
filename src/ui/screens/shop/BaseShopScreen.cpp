#include "ui/screens/shop/BaseShopScreen.h"

#include "runtime/display/KeyboardEvent.h"
#include "ui/MobileUIUtils.h"

#include "core/seams/IGame.h"
#include "art/SymbolLibrary.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/ClickBlockTimer.h"
#include "ui/UIUtils.h"
#include "core/seams/IScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"
#include "ui/shop/ShopClasses.h"

namespace brimble {

const rt::ClassInfo& BaseShopScreen::baseClassInfo()
{
    static const rt::ClassInfo& info = ShopClasses::declare(ScreenRegistry::instance().BaseShopScreen.qualifiedName, nullptr);
    return info;
}

const rt::ClassInfo& BaseShopScreen::classInfo() const { return baseClassInfo(); }

BaseShopScreen::BaseShopScreen()
    : _bgContainer(rt::Sprite::create())
{
}

void BaseShopScreen::attach()
{
    ClickBlockTimer::block(self<rt::DisplayObjectContainer>());
    std::weak_ptr<BaseShopScreen> weak = self<BaseShopScreen>();
    addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [weak](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == me.get())
            me->onRemoved();
    });
}

double BaseShopScreen::screenScale() const { return UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH; }

std::shared_ptr<rt::TextField> BaseShopScreen::cashValue() const
{
    return ScreenArt::child<rt::TextField>(ScreenArt::child(_header, "coins"), "cashValue");
}

void BaseShopScreen::init()
{
    removeChildren();
    addChild(_bgContainer);
    const double s = screenScale();
    setScaleX(s);
    setScaleY(s);
    _content = rt::Sprite::create();
    addChild(_content);

    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("shopHeader");
    std::weak_ptr<BaseShopScreen> weak = self<BaseShopScreen>();
    if (auto search = ScreenArt::child(_header, "search"))
        search->setVisible(false);
    if (auto flags = ScreenArt::child(_header, "flags"))
        flags->setVisible(false);
    if (auto back = ScreenArt::child(_header, "back")) {
        back->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto me = weak.lock())
                me->onBack();
        });
    }
    // The device's back key leads where the header's back button does, while the tab is shown.
    _backKey = MobileUIUtils::registerBackButtonForAndroid([weak](rt::KeyboardEvent&) {
        if (auto me = weak.lock())
            me->onBack();
    });
    // Only the header's own arrival and departure count, not those of its children.
    auto header = _header.get();
    _header->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [weak, header](rt::Event& event) {
        auto me = weak.lock();
        if (me && event.target() == header && me->_header.get() == header)
            me->onAddHeader();
    });
    auto field = cashValue();
    _header->addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [field, header](rt::Event& event) {
        if (event.target() == header && field)
            CashAmountUIManager::removeInstance(field);
    });
    if (auto add = ScreenArt::child(ScreenArt::child(_header, "coins"), "addButton")) {
        add->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto me = weak.lock())
                me->onClickCash();
        });
    }
    addChild(_header);
    _content->setY(_header->height());

    createContent();
    initTabs();
    resetScroller();
}

std::shared_ptr<rt::MovieClip> BaseShopScreen::addPowerupsCounter(const std::shared_ptr<rt::MovieClip>& header)
{
    auto counter = SymbolLibrary::instance().createAs<rt::MovieClip>("powerupsHeaderCounter");
    if (!counter || !header)
        return counter;
    auto field = ScreenArt::child<rt::TextField>(counter, "cashValue");
    auto raw = counter.get();
    std::weak_ptr<rt::MovieClip> weak = counter;
    counter->addEventListener(rt::Event::ADDED_TO_STAGE, weak, [field, raw](rt::Event& event) {
        if (field && event.target() == raw)
            PowerUpUIManager::addTextfieldInstance(field);
    });
    counter->addEventListener(rt::Event::REMOVED_FROM_STAGE, weak, [field, raw](rt::Event& event) {
        if (field && event.target() == raw)
            PowerUpUIManager::removeTextfieldInstance(field);
    });
    header->addChild(counter);
    if (auto coins = ScreenArt::child(header, "coins")) {
        coins->setX(128);
        counter->setX(383);
        counter->setY(coins->y());
    }
    return counter;
}

void BaseShopScreen::initTabs()
{
    _tabs = SymbolLibrary::instance().createAs<rt::MovieClip>("shopTabs");
    _tabs->setY(UIUtils::stageHeight / screenScale() - _tabs->height());
    addChild(_tabs);
    std::weak_ptr<BaseShopScreen> weak = self<BaseShopScreen>();
    const std::string selected = getTabName();
    for (std::string_view name : {COINS_TAB, POWERUP_TAB, PLAYLIST_TAB}) {
        auto tab = ScreenArt::child<rt::MovieClip>(_tabs, name);
        if (!tab)
            continue;
        if (name == selected) {
            tab->gotoAndStop("selected");
            continue;
        }
        tab->gotoAndStop("Normal");
        void (BaseShopScreen::*go)() = name == COINS_TAB ? &BaseShopScreen::goToCoins
            : name == POWERUP_TAB                        ? &BaseShopScreen::goToPowerups
                                                         : &BaseShopScreen::goToPlaylists;
        tab->addEventListener(rt::MouseEvent::CLICK, weak, [weak, go] {
            if (auto me = weak.lock())
                ((*me).*go)();
        });
    }
}

void BaseShopScreen::goToCoins()
{
    if (auto* shop = ShopController::instance())
        shop->openCashShop("", false);
}

void BaseShopScreen::goToPowerups()
{
    if (auto* shop = ShopController::instance())
        shop->openPowerupShop("", false);
}

void BaseShopScreen::goToPlaylists()
{
    if (auto* shop = ShopController::instance())
        shop->openPlaylistShop("", false);
}

void BaseShopScreen::onBack()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void BaseShopScreen::onClickCash()
{
    ScreenArt::playClick();
    if (auto* shop = ShopController::instance())
        shop->openCashShop("", true);
}

void BaseShopScreen::onAddHeader()
{
    if (auto field = cashValue())
        CashAmountUIManager::addInstance(field);
}

void BaseShopScreen::onRemoveHeader()
{
    if (auto field = cashValue())
        CashAmountUIManager::removeInstance(field);
}

void BaseShopScreen::resetScroller()
{
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
    if (!_header || !_tabs || !_content)
        return;
    const double s = screenScale();
    _scroller = ScrollController::create();
    _scroller->horizontalScrollingEnabled = false;
    const double top = _header->height() * s;
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, UIUtils::stageHeight - top - _tabs->height() * s);
    rt::Rectangle contentRect(0, 0, _content->width(), _content->height());
    auto container = stage() ? std::static_pointer_cast<rt::DisplayObjectContainer>(stage()) : UIUtils::stage;
    _scroller->addScrollControll(_content, container, viewport, contentRect, -1);
}

void BaseShopScreen::onRemoved()
{
    MobileUIUtils::unRegisterBackButtonForAndroid(_backKey);
    _backKey = 0;
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
}

} // namespace brimble
