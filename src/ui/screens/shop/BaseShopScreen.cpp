/*
 * Assembles the common frame of the shop tabs in init(): background, content, header, the
 * subclass's content, the tab bar and last the scroller, whose viewport depends on the heights of
 * header and tab bar. Arriving only hooks up the back key, while leaving drops the scroller and
 * the counters, so a further stay needs init() again to scroll. The virtual hooks let a subclass
 * change a step or a tap without touching the wiring. The static counter helpers also serve
 * headers of screens outside this class.
 */
#include "ui/screens/shop/BaseShopScreen.h"

#include "core/seams/ScreenDeclaration.h"
#include "runtime/display/KeyboardEvent.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "ui/ClickBlockTimer.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/screens/ScreenArt.h"
#include "ui/scroll/ScrollController.h"

namespace brimble {

const rt::ClassInfo& BaseShopScreen::baseClassInfo()
{
    static const rt::ClassInfo& info
        = declareScreenClass(ScreenRegistry::instance().BaseShopScreen.qualifiedName, nullptr);
    return info;
}

const rt::ClassInfo& BaseShopScreen::classInfo() const
{
    return baseClassInfo();
}

// The background container is made once and survives rebuilds, unlike content, header and tabs,
// which init() replaces.
BaseShopScreen::BaseShopScreen()
    : _bgContainer(rt::Sprite::create())
{
}

void BaseShopScreen::attach()
{
    ClickBlockTimer::block(weakSelf(this).lock());
}

// The call goes through the virtual onBack(), so an override changes the key and the header button
// together.
void BaseShopScreen::onArrive()
{
    // The device's back key leads where the header's back button does, while the tab is shown.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { onBack(); });
}

void BaseShopScreen::onLeave()
{
    _headerCounters.release();
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
}

double BaseShopScreen::screenScale() const
{
    return UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
}

void BaseShopScreen::init()
{
    removeChildren();
    // Added first so that it lies behind everything else; the content follows before the header
    // and so scrolls beneath it.
    addChild(_bgContainer);
    const double s = screenScale();
    setScaleX(s);
    setScaleY(s);
    _content = rt::Sprite::create();
    addChild(_content);

    _header = SymbolLibrary::instance().createAs<rt::MovieClip>("shopHeader");
    std::weak_ptr<BaseShopScreen> weak = weakSelf(this);
    requirePart(_header, "search")->setVisible(false);
    requirePart(_header, "flags")->setVisible(false);
    requirePart(_header, "back")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onBack();
    });
    requirePart(_header, "coins.addButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
        if (auto me = weak.lock())
            me->onClickCash();
    });
    addChild(_header);
    // The header replaced lets its counter go; a header built off the stage waits for the arrival.
    _headerCounters.release();
    if (arrived())
        enrolCoins(_headerCounters, _header);
    _content->setY(_header->height());

    // The order matters: resetScroller() measures the filled content and subtracts the tab bar, so
    // both must exist by then.
    createContent();
    initTabs();
    resetScroller();
}

// Returns the counter even when there is no header to hold it, in which case it has no parent, and
// may return null when the art gives none.
std::shared_ptr<rt::MovieClip> BaseShopScreen::addPowerupsCounter(const std::shared_ptr<rt::MovieClip>& header)
{
    auto counter = SymbolLibrary::instance().createAs<rt::MovieClip>("powerupsHeaderCounter");
    if (!counter || !header)
        return counter;
    header->addChild(counter);
    auto coins = requirePart(header, "coins");
    coins->setX(128);
    counter->setX(383);
    counter->setY(coins->y());
    return counter;
}

// The subscriptions are passed in, so BasePlaylistListScreen can enrol its own header without
// deriving from this class.
void BaseShopScreen::enrolCoins(Subscriptions& into, const std::shared_ptr<rt::MovieClip>& header)
{
    into.enrol(requirePart<rt::TextField>(header, "coins.cashValue"), &CashAmountUIManager::addInstance,
        &CashAmountUIManager::removeInstance);
}

// A null counter is skipped, so the result of addPowerupsCounter() can be passed on unchecked.
void BaseShopScreen::enrolPowerups(Subscriptions& into, const std::shared_ptr<rt::MovieClip>& counter)
{
    if (counter)
        into.enrol(requirePart<rt::TextField>(counter, "cashValue"), &PowerUpUIManager::addTextfieldInstance,
            &PowerUpUIManager::removeTextfieldInstance);
}

void BaseShopScreen::initTabs()
{
    _tabs = SymbolLibrary::instance().createAs<rt::MovieClip>("shopTabs");
    // The stage height is turned into design units first: at scale 1.5 a 1200 high stage is 800
    // units, so a bar 90 high sits at 710 and ends at the bottom edge.
    _tabs->setY(UIUtils::stageHeight / screenScale() - _tabs->height());
    addChild(_tabs);
    std::weak_ptr<BaseShopScreen> weak = weakSelf(this);
    const std::string selected = getTabName();
    // A subclass that leaves getTabName() empty matches none of the names, so all three tabs take
    // taps.
    for (std::string_view name : {COINS_TAB, POWERUP_TAB, PLAYLIST_TAB}) {
        auto tab = requirePart<rt::MovieClip>(_tabs, name);
        if (name == selected) {
            tab->gotoAndStop("selected");
            continue;
        }
        tab->gotoAndStop("Normal");
        // A pointer to a virtual member still dispatches on the object, so a subclass's override
        // of the goTo methods is the one called.
        void (BaseShopScreen::*go)() = name == COINS_TAB ? &BaseShopScreen::goToCoins
            : name == POWERUP_TAB                        ? &BaseShopScreen::goToPowerups
                                                         : &BaseShopScreen::goToPlaylists;
        tab->addEventListener(rt::MouseEvent::CLICK, weak, [weak, go] {
            if (auto me = weak.lock())
                ((*me).*go)();
        });
    }
}

// Passes false where onClickCash() passes true; keep the two apart, as one switches tabs and the
// other answers the header's add button. Without a shop controller the tap does nothing.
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

// Drops the old scroller before checking the parts, so a call with one missing leaves the screen
// without scrolling. The content is measured only here, so content that changes its height later
// needs another call.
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
    // With a 1200 high stage, scale 1.5, a header of 100 and tabs of 90, the viewport starts at
    // 150 and is 1200 - 150 - 135 = 915 high.
    rt::Rectangle viewport(0, top, UIUtils::stageWidth, UIUtils::stageHeight - top - _tabs->height() * s);
    rt::Rectangle contentRect(0, 0, _content->width(), _content->height());
    auto container = stage() ? std::static_pointer_cast<rt::DisplayObjectContainer>(stage()) : UIUtils::stage;
    _scroller->addScrollControll(_content, container, viewport, contentRect, -1);
}

} // namespace brimble
