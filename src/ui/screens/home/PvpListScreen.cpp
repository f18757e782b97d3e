/*
 * Builds the home screen and keeps it in step with the session, the match data and the live mode.
 * init() makes the parts; onArrive() subscribes, draws the first time, lays out and restores the
 * scroll position; clearEventListeners() releases the subscriptions. Data changes set
 * _needsUpdateLayout, and the frame handler does one layout for all of them. updateLayout() shows
 * either the framed game list or, under two tests, the turn sections with suggested friends. The
 * pull-to-refresh panel shares the list's scroll range, which updateScrollingContentRect()
 * recomputes after a layout or a panel change.
 */
#include "ui/screens/home/PvpListScreen.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/LoginService.h"
#include "core/display/BitmapUtil.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ILiveManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/PopUpController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/TrackingController.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/FacebookFriend.h"
#include "platform/native/Facebook.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/NotTriedPlaylistUIManager.h"
#include "ui/screens/home/HomeArt.h"
#include "ui/screens/home/PullToRefreshPanel.h"
#include "ui/screens/home/PvpListScreenArt.h"
#include "ui/screens/home/PvpListScreenCarousel.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace brimble {

using namespace pvplist;

namespace {

// The running game's live mode; null without a game or before the mode is built.
std::shared_ptr<ILiveManager> liveManager()
{
    IGame* game = IGame::instance();
    return game ? game->liveManagerInterface() : nullptr;
}

// Where the settings button stands on the banner, from the banner's left edge.
constexpr double SETTINGS_BUTTON_X = 548;
constexpr double SETTINGS_BUTTON_Y = 11;
// The list's frame pieces overlap their neighbours by this much, so that their edges meet.
constexpr double FRAME_OVERLAP = 3;
// The VIP notice's place under the pull-to-refresh panel.
constexpr double VIP_WARNING_TOP = 30;
// The space between the turn sections and the suggested friends.
constexpr double TURN_SECTION_GAP = 10;

} // namespace

RT_DISPLAY_CLASS_INFO(PvpListScreen, "ui.screens.home::PvpListScreen")

std::shared_ptr<PvpListScreen> PvpListScreen::create()
{
    std::shared_ptr<PvpListScreen> screen(new PvpListScreen());
    screen->init();
    return screen;
}

void PvpListScreen::registerScreen(ScreenRegistry& registry)
{
    // The class must be known by name before the manager asks whether a screen is this one.
    rt::displayClassInfo(QUALIFIED_NAME.data());
    auto& slot = registry.PvpListScreen;
    slot.factory = [] { return create(); };
    // The slot's functions accept any display object: the cast gives null for one that is not this
    // screen, and the call then does nothing.
    auto home = [](rt::DisplayObject& screen) { return dynamic_cast<PvpListScreen*>(&screen); };
    slot.refreshPvpList
        = [home](rt::DisplayObject& s, const std::vector<FacebookFriend>& friends, const DisplayedFriends& displayed) {
              if (auto* screen = home(s))
                  screen->refreshPvpList(friends, displayed);
          };
    slot.refreshFriendsList = [home](rt::DisplayObject& s, const std::vector<FacebookFriend>& friends) {
        if (auto* screen = home(s))
            screen->refreshFriendsList(friends);
    };
    slot.refreshDisplayedFriends = [home](rt::DisplayObject& s, const DisplayedFriends& displayed) {
        if (auto* screen = home(s))
            screen->refreshDisplayedFriends(displayed);
    };
    slot.coverPvpList = [home](rt::DisplayObject& s) {
        if (auto* screen = home(s))
            screen->coverPvpList();
    };
    slot.refreshPvpListAfterNudge = [home](rt::DisplayObject& s, const std::vector<std::string>& ids) {
        if (auto* screen = home(s))
            screen->refreshPvpListAfterNudge(ids);
    };
    slot.refreshCrossPromoCount = [home](rt::DisplayObject& s, int count) {
        if (auto* screen = home(s))
            screen->refreshCrossPromoCount(count);
    };
    slot.pausePvpCarousel = [home](rt::DisplayObject& s) {
        if (auto* screen = home(s))
            screen->pausePvpCarousel();
    };
    slot.resumePvpCarousel = [home](rt::DisplayObject& s) {
        if (auto* screen = home(s))
            screen->resumePvpCarousel();
    };
}

// _turns is given the pool of _games, and members are constructed in declaration order, so _games
// has to stay declared before _turns. The callbacks hold a bare this: the helpers are members and
// end with the screen.
PvpListScreen::PvpListScreen()
    : _games([this](bool keepPlace) {
        // The position saved here is used by the next onArrive(); without keepPlace the list
        // returns to the top then.
        _savedScrollPosition = keepPlace ? _scrollController->scrollPosition().y : DEFAULT_SCROLLING_POSITION;
    })
    , _turns(_games.pool(), [this](const std::shared_ptr<PvPStatus>& status) { return _games.show(status); })
    , _vip([this] { return pullToRefresh()->height() + VIP_WARNING_TOP; }, [this] { showShopScreen(); })
    , _suggestedFriends(
          [this] {
              if (stage())
                  onStageResized();
          },
          [this] { _needsUpdateLayout = true; })
{
}

PvpListScreen::~PvpListScreen() = default;

std::shared_ptr<PvpListScreen> PvpListScreen::self()
{
    return std::static_pointer_cast<PvpListScreen>(shared_from_this());
}

void PvpListScreen::init()
{
    _scrollController = ScrollController::create();
    _scrollController->horizontalScrollingEnabled = false;
    _topBanner = rt::Sprite::create();
    _settingsBtn = symbol("PlayListSettingsButton");
    _scrollableContent = rt::Sprite::create();
    _pvpContent = symbol("PlayListAssembled");
    _carousel = PvpListScreenCarousel::create();
    _pvpListElementContainer = rt::Sprite::create();
    _createGameBtn = symbol("ShopCreateButtonArea");
    initViews();
    rt::Multitouch::setInputMode("gesture");
}

double PvpListScreen::scale() const
{
    // Layout is written in units of DEFAULT_WIDTH: on a stage twice that wide the scale is 2 and a
    // length of 10 covers 20.
    return UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH;
}

// Null means no game, no session or no list, which the layouts treat differently from an empty
// list: null hides the pieces, while an empty list still shows them. The pointer owns nothing, and
// the layouts ask for it afresh at each use.
const std::vector<std::shared_ptr<PvPStatus>>* PvpListScreen::pvpStatusArray() const
{
    IGame* game = IGame::instance();
    if (!game || !game->session())
        return nullptr;
    const auto& list = game->session()->getPvpStatusArray();
    return list.get();
}

// The header: the banner art, with the premium badge, as one opaque bitmap.
void PvpListScreen::initViews()
{
    auto banner = symbol("PlaylistTopBanner");
    if (!banner)
        return;
    banner->setScaleX(scale());
    banner->setScaleY(scale());
    // The badge has to be a child before the conversion below, which draws the banner once; one
    // added later would not be in the bitmap.
    if (GameConstants::isPremium)
        if (auto badge = symbol("PremiumBadge"))
            banner->addChild(badge);
    const double width = UIUtils::DEFAULT_WIDTH * scale();
    const double height = DEFAULT_HEIGHT_FOR_HEADER * scale();
    if (width >= 1 && height >= 1)
        _topBanner->addChild(BitmapUtil::convertToBitmap(*banner, false, rt::Rectangle(0, 0, width, height)));
}

// The listeners added here go into _subscriptions together with their removal. The scroll position
// is set after updateLayout(), because that call sets the range it moves in.
void PvpListScreen::onArrive()
{
    IGame* game = IGame::instance();
    onLiveEnabledChanged();
    if (auto live = liveManager()) {
        // The cleanup holds the manager weakly, so a live mode that ended meanwhile is neither
        // kept alive nor called.
        std::weak_ptr<ILiveManager> manager = live;
        live->onEnabledChanged.add(self(), &PvpListScreen::onLiveEnabledChanged);
        _subscriptions.own([manager, key = this] {
            if (auto m = manager.lock())
                m->onEnabledChanged.remove(key, &PvpListScreen::onLiveEnabledChanged);
        });
        // Subscribed first, so that a change announced during this check reaches
        // onLiveEnabledChanged().
        live->checkEnabled();
    }
    PictureManager::clearShopCache();
    PopUpController::showEmailValidationPopUp();
    std::weak_ptr<PvpListScreen> weak = self();
    // One callback serves both proxies, and the cleanups keep a copy to name it when removing. It
    // holds the screen weakly, so an update arriving after the screen's end does nothing.
    ProxyCallback update([weak] {
        if (auto screen = weak.lock())
            screen->onDataUpdated();
    });
    if (SessionProxy* session = SessionProxy::instance()) {
        session->addListener(SessionProxy::onUpdatePvpStatusArray, update);
        _subscriptions.own([update] {
            // The proxy is looked up again instead of captured, since it may be gone by the time
            // the cleanup runs.
            if (SessionProxy* session = SessionProxy::instance())
                session->removeListener(SessionProxy::onUpdatePvpStatusArray, update);
        });
    }
    if (MatchProxy* matches = MatchProxy::instance()) {
        matches->addListener(MatchProxy::onUpdateBestMatchesDetails, update);
        _subscriptions.own([update] {
            if (MatchProxy* matches = MatchProxy::instance())
                matches->removeListener(MatchProxy::onUpdateBestMatchesDetails, update);
        });
    }
    _suggestedFriends.rebuild();
    _subscriptions.listen(*this, rt::Event::ENTER_FRAME, [this] { onEnterFrame(); });
    if (auto stage = this->stage()) {
        _subscriptions.listen(stage, "mouseUp", [this] { onMouseUp(); });
        _subscriptions.listen(stage, rt::Event::RESIZE, [this] { onStageResized(); });
        _scrollController->addScrollControll(_scrollableContent, stage, std::nullopt, std::nullopt, -1);
    }
    _subscriptions.listen(_scrollController, ScrollController::SCROLL_POSITION_CHANGE, [this] { onScrollChange(); });
    if (game && game->trackingController())
        game->trackingController()->logEvent("Main Screen");
    // Later arrivals keep the drawn tree and only lay it out again; a stage resize draws it anew
    // whatever this flag says.
    if (!_alreadyDrawn) {
        drawScreen();
        _alreadyDrawn = true;
    }
    updateLayout();
    if (_savedScrollPosition != DEFAULT_SCROLLING_POSITION)
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition), false);
    else
        _scrollController->scrollToTop(false);
    _subscriptions.enrol(
        requirePart<rt::MovieClip>(_createGameBtn, "amount"),
        [](const std::shared_ptr<rt::MovieClip>& clip) {
            // Removing before adding keeps the clip registered once, even if it is enrolled again
            // on a later arrival.
            NotTriedPlaylistUIManager::removeInstance(clip);
            NotTriedPlaylistUIManager::addInstance(clip);
        },
        [](const std::shared_ptr<rt::MovieClip>& clip) { NotTriedPlaylistUIManager::removeInstance(clip); });
}

void PvpListScreen::drawScreen()
{
    // This also takes off the leaderboard button; onLiveEnabledChanged() at the end makes a new
    // one if the live mode is enabled.
    removeChildren();
    if (auto stage = this->stage())
        stage->setColor(0xE8F0F4);
    rt::Multitouch::setInputMode("gesture");
    _settingsBtn->setScaleX(scale());
    _settingsBtn->setScaleY(scale());
    _scrollableContent->setScaleX(scale());
    _scrollableContent->setScaleY(scale());
    _settingsBtn->setMouseChildren(false);
    // A clip's named children depend on the frame it stands on, so frame 2 is chosen before
    // shopButton2 and startButton2 are looked up.
    _createGameBtn->gotoAndStop(2);
    _storeButton = requirePart<rt::MovieClip>(_createGameBtn, "shopButton2");
    _startButton = requirePart<rt::MovieClip>(_createGameBtn, "startButton2");
    auto createGameBottom = requirePart<rt::MovieClip>(_pvpContent, "createGameBottom");
    for (const std::shared_ptr<rt::DisplayObject>& cached :
        std::initializer_list<std::shared_ptr<rt::DisplayObject>> {_topBanner, _settingsBtn, pullToRefresh(),
            _storeButton, _startButton, createGameBottom, vipExpirationWarning()})
        if (cached)
            cached->setCacheAsBitmap(true);
    onClick(_topBanner, [this](rt::Event& event) { onClickOnTopBanner(event); });
    onClick(_settingsBtn, [this](rt::Event&) { showSettingsScreen(); });
    onClick(_startButton, [this](rt::Event&) { onClickCreateGame(); });
    onClick(createGameBottom, [this](rt::Event&) { onClickCreateGame(); });
    onClick(_storeButton, [this](rt::Event&) { showShopScreen(); });
    translate(requirePart<rt::TextField>(_startButton, "textfield"), "START_CHALLENGE_BUTTON");
    translate(requirePart<rt::TextField>(createGameBottom, "textfield"), "CREATE_GAME_BTN");
    auto myGamesTop = requirePart(_pvpContent, "myGamesTop");
    translate(requirePart<rt::TextField>(myGamesTop, "textfield"), "MY_GAMES_TITLE");
    requirePart<rt::TextField>(myGamesTop, "gameText")->setVisible(false);
    translate(requirePart<rt::TextField>(_storeButton, "textfield"), "SHOP_BTN");
    setupOnlineStatus();
    // Child order is drawing order: the header goes on after the scrolled content, so the list
    // passes beneath it.
    addChild(_scrollableContent);
    addChild(_topBanner);
    addChild(_settingsBtn);
    _scrollableContent->addChild(pullToRefresh());
    _scrollableContent->addChild(_pvpContent);
    _pvpContent->addChild(_carousel);
    _pvpContent->addChild(_createGameBtn);
    onLiveEnabledChanged();
}

// The screen is drawn again on a stage resize and after the mutual-friends answer: each button
// keeps one click handler, so that one tap acts once.
void PvpListScreen::onClick(const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::Event&)> handler)
{
    if (!target)
        return;
    _controls.stopListening(target, "click");
    _controls.listen(target, "click", std::move(handler));
}

// Places what both layouts share. The banner, the settings button and the top of
// _scrollableContent are measured on the stage and so multiplied by scale(); children of
// _scrollableContent use unscaled units, because their parent carries the scale.
void PvpListScreen::layoutHeader()
{
    _carousel->loadCarousel();
    _topBanner->setX(0);
    _topBanner->setY(0);
    _settingsBtn->setX(SETTINGS_BUTTON_X * scale());
    _settingsBtn->setY(SETTINGS_BUTTON_Y * scale());
    _scrollableContent->setY(DEFAULT_HEIGHT_FOR_HEADER * scale());
    if (_pullToRefresh)
        _pullToRefresh->placeText();
    _pvpContent->setX((UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
    _pvpContent->setY(_vip.show());
}

// Refills and restacks the content from the current session data. Either of the suggested-friends
// tests hands the work to the other layout; both paths finish by setting the scroll range and the
// online line.
void PvpListScreen::updateLayout()
{
    ++_layoutCount;
    IGame* game = IGame::instance();
    if (game
        && (game->isTestEnabled("newSuggestedFriendsMiddle") || game->isTestEnabled("newSuggestedFriendsBottom"))) {
        updateLayoutNewSuggestedFriends();
        return;
    }
    layoutHeader();
    auto myGamesTop = requirePart(_pvpContent, "myGamesTop");
    auto myGamesBottom = requirePart(_pvpContent, "myGamesBottom");
    auto createGameBottom = requirePart(_pvpContent, "createGameBottom");
    // The container is kept only while there are listed rows and it hangs in _pvpContent;
    // otherwise filling starts in an empty one.
    if (_games.listed().empty() || _pvpListElementContainer->parent() != _pvpContent) {
        detachList();
        _pvpListElementContainer = rt::Sprite::create();
    }
    _games.fill(*_pvpListElementContainer, pvpStatusArray());
    _pvpContent->addChild(_pvpListElementContainer);
    if (createGameBottom)
        createGameBottom->setVisible(false);
    // The pieces are placed as they show with a list; without one they hide once placed, so that
    // the scroll range stays the placed list's.
    const std::initializer_list<std::shared_ptr<rt::DisplayObject>> pieces {
        _carousel, _createGameBtn, myGamesTop, _pvpListElementContainer, myGamesBottom};
    for (const auto& piece : pieces)
        if (piece)
            piece->setVisible(true);
    // Stacking starts from the carousel's own y, and the button and heading follow with
    // SECTION_GAP between. With listTop at 400 the rows start at 397, and the foot likewise
    // reaches 3 into the rows.
    const double listTop = ScreenLayout::stackDown({_carousel.get(), _createGameBtn.get(), myGamesTop.get()},
        _carousel->y(), SECTION_GAP, ScreenLayout::StackBy::Origin);
    // The list's frame: its heading, its rows and its foot, edges overlapping.
    ScreenLayout::stackDown({_pvpListElementContainer.get(), myGamesBottom.get()},
        myGamesTop ? listTop - FRAME_OVERLAP : 0, -FRAME_OVERLAP, ScreenLayout::StackBy::Origin);
    const bool hasList = pvpStatusArray() != nullptr;
    for (const auto& piece : pieces)
        if (piece)
            piece->setVisible(hasList);
    updateScrollingContentRect(false);
    setupOnlineStatus();
}

void PvpListScreen::onEnterFrame()
{
    // Requests made since the last frame are met by one layout. A pending panel reset waits for a
    // frame without layout: new data is laid out on one frame and the panel closes on the next,
    // unless another layout is due.
    if (_needsUpdateLayout) {
        updateLayout();
        _needsUpdateLayout = false;
    } else {
        pullToRefresh()->settle();
    }
    updateVisibleCells();
}

void PvpListScreen::onStageResized()
{
    drawScreen();
    updateLayout();
    _scrollController->scrollToTop(false);
}

void PvpListScreen::onDataUpdated()
{
    // Off stage the update is dropped, as onArrive() lays out from current data anyway. On stage
    // both effects wait for the frame handler.
    if (!stage())
        return;
    _needsUpdateLayout = true;
    pullToRefresh()->resetOnNextFrame();
}

void PvpListScreen::onLeave()
{
    _vip.leave();
    _scrollController->removeScrollControll();
    _turns.returnRows();
}

void PvpListScreen::detachList()
{
    if (_pvpListElementContainer && _pvpListElementContainer->parent() == _pvpContent)
        _pvpContent->removeChild(_pvpListElementContainer);
}

// Ends the screen's working life: the carousel is gone afterwards, and no layout may follow, since
// layoutHeader() needs it. Pausing and resuming test for it and then do nothing.
void PvpListScreen::clearEventListeners()
{
    _controls.release();
    _subscriptions.release();
    _vip.release();
    if (_carousel) {
        _carousel->dispose();
        _carousel = nullptr;
    }
    // _turns shares the pool of _games, so it is cleared first; any rows it gives back are then
    // idle and dropped with the rest.
    _turns.clear();
    _games.pool().dropIdle();
    _suggestedFriends.release();
}

// Takes in fresh data without laying out here: the refreshes set the flag when something changed,
// and the panel goes idle once a frame passes without a layout.
void PvpListScreen::refreshPvpList(
    const std::vector<FacebookFriend>& friendsArray, const DisplayedFriends& displayedFriends)
{
    _vip.setUp(*_scrollableContent);
    refreshFriendsList(friendsArray);
    refreshDisplayedFriends(displayedFriends);
    pullToRefresh()->resetOnNextFrame();
    _games.setChatEnabled(GameConstants::isChatActivated);
    rt::Multitouch::setInputMode("gesture");
}

void PvpListScreen::refreshFriendsList(const std::vector<FacebookFriend>& friendsArray)
{
    if (_suggestedFriends.setFriends(friendsArray))
        _needsUpdateLayout = true;
}

void PvpListScreen::refreshDisplayedFriends(const DisplayedFriends& displayedFriends)
{
    if (displayedFriends == _displayedFriends)
        return;
    _displayedFriends = displayedFriends;
    _needsUpdateLayout = true;
}

void PvpListScreen::pausePvpCarousel()
{
    if (_carousel)
        _carousel->stopAutoscroll();
}

void PvpListScreen::resumePvpCarousel()
{
    if (_carousel)
        _carousel->startAutoscroll();
}

// --- Buttons, VIP warning, online line, live button ---

void PvpListScreen::onClickCreateGame()
{
    IGame* game = IGame::instance();
    if (game && game->trackingController())
        game->trackingController()->logEvent("Show Create Game Screen");
    playClickSound();
    // Leaving by this button forgets the kept place, so the next arrival starts at the top; the
    // shop and settings buttons do the same.
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
    if (PvPController* pvp = PvPController::instance())
        pvp->showCreateGameScreen();
}

void PvpListScreen::showShopScreen()
{
    playClickSound();
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("pvpScreen", true);
}

void PvpListScreen::showSettingsScreen()
{
    playClickSound();
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
    if (SettingsController* settings = SettingsController::instance())
        settings->showSettingsScreen();
}

void PvpListScreen::setupOnlineStatus()
{
    auto bottom = requirePart(_pvpContent, "myGamesBottom");
    IGame* game = IGame::instance();
    const bool online = game && game->isCurrentUserOnline();
    translate(requirePart<rt::TextField>(bottom, "textfield"), online ? "ONLINE_STATUS_DESC" : "OFFLINE_STATUS_DESC");
    requirePart<rt::MovieClip>(bottom, "status")->gotoAndStop(online ? "online" : "offline");
}

void PvpListScreen::onLiveEnabledChanged()
{
    // Matches the button to the live mode, and without a live manager there is none. It can be
    // called repeatedly: adding starts by removing, so at most one button exists.
    auto live = liveManager();
    if (live && live->isEnabled())
        addLeaderboardButton();
    else
        removeLeaderboardButton();
}

void PvpListScreen::addLeaderboardButton()
{
    removeLeaderboardButton();
    _lbButton = SymbolLibrary::instance().create("assets.live.TournamentButton");
    // A scaleRatio that is infinite or not a number falls back to 1, which keeps the button at its
    // drawn size.
    const double ratio = std::isfinite(UIUtils::scaleRatio) ? UIUtils::scaleRatio : 1;
    _lbButton->setScaleX(ratio);
    _lbButton->setScaleY(ratio);
    addChild(_lbButton);
    onClick(_lbButton, [this](rt::Event&) { leaderboardClicked(); });
    // The button is remade on redraws, while the logout listener is added once per screen; the
    // flag outlives each button.
    if (!_loggingOutListened) {
        _loggingOutListened = true;
        brim::Brim::loginService().loggingOut->add(self(), &PvpListScreen::removeLeaderboardButton);
    }
}

void PvpListScreen::removeLeaderboardButton()
{
    if (!_lbButton)
        return;
    _controls.stopListening(_lbButton, "click");
    UIUtils::removeFromParent(_lbButton);
    _lbButton = nullptr;
}

void PvpListScreen::leaderboardClicked()
{
    auto live = liveManager();
    if (!live)
        return;
    if (live->didUserOptIn()) {
        live->showLiveEventsList();
        return;
    }
    // The player may answer the popup after the live mode has ended; the weak pointer then turns
    // success into nothing.
    std::weak_ptr<ILiveManager> weak = live;
    live->showOptInPopup()->onSuccess([weak] {
        if (auto manager = weak.lock())
            manager->showLiveEventsList();
    });
}

// --- The header's tap, the scroll range and the pull-to-refresh panel ---

void PvpListScreen::onClickOnTopBanner(rt::Event& event)
{
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    if (!mouse)
        return;
    // Both points are compared in the banner's own coordinates. A strip as wide as the settings
    // button is left out on its left: with the button at 548 and 60 wide, a tap at 480 scrolls to
    // the top and one at 500 does not.
    const rt::Point tap = _topBanner->globalToLocal(rt::Point(mouse->stageX, mouse->stageY));
    const rt::Point origin = _topBanner->globalToLocal(_settingsBtn->localToGlobal(rt::Point(0, 0)));
    if (tap.x < origin.x - _settingsBtn->width())
        _scrollController->scrollToTop(true);
}

void PvpListScreen::updateScrollingContentRect(bool animated)
{
    const double s = scale();
    // The viewport is what remains of the stage under the header, less the ad banner for players
    // who are neither premium nor VIP; without a game a player counts as not VIP.
    rt::Rectangle viewport(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    viewport.y += DEFAULT_HEIGHT_FOR_HEADER * s;
    viewport.height -= DEFAULT_HEIGHT_FOR_HEADER * s;
    IGame* game = IGame::instance();
    if (!GameConstants::isPremium && !(game && game->isCurrentUserVip()))
        viewport.height -= (DeviceUtil::isiPad() ? ADS_BANNER_HEIGHT_IPAD : ADS_BANNER_HEIGHT) * s;
    _scrollController->setContainerViewport(viewport);
    std::optional<rt::Rectangle> bounds = _scrollController->contentBounds();
    if (!bounds)
        return;
    rt::Rectangle rect = *bounds;
    rect.height += MARGIN_BOTTOM;
    // The panel lies above the resting range. With bounds from 0, 2000 high before the margin, and
    // a panel of 500, the range starts at 500 and is 1500 plus the margin; while updating it
    // starts at 410 and is 1590 plus the margin, so the panel's last 90 stay in view.
    const double panel = pullToRefresh()->height();
    rect.y += panel;
    rect.height -= panel;
    if (_pullToRefresh->isUpdating()) {
        rect.y -= PullToRefreshPanel::VISIBLE_HEIGHT_WHILE_UPDATING;
        rect.height += PullToRefreshPanel::VISIBLE_HEIGHT_WHILE_UPDATING;
    }
    _scrollController->setContentRect(rect, animated);
}

const std::shared_ptr<PullToRefreshPanel>& PvpListScreen::pullToRefresh()
{
    if (_pullToRefresh)
        return _pullToRefresh;
    // The member is set before setState(), whose callback reaches updateScrollingContentRect() and
    // so pullToRefresh() again: that call must find this panel and not make another.
    _pullToRefresh = PullToRefreshPanel::create();
    // The panel's first state already moves the scroll range, so the range is followed from before it.
    _pullToRefresh->onStateChanged([weak = weakSelf(this)] {
        if (auto screen = weak.lock())
            screen->updateScrollingContentRect(true);
    });
    _pullToRefresh->setState(PullToRefreshPanel::PULL_TO_REFRESH_STATE);
    return _pullToRefresh;
}

void PvpListScreen::onScrollChange()
{
    pullToRefresh()->scrolled(_scrollController->scrollPosition().y);
}

void PvpListScreen::onMouseUp()
{
    pullToRefresh()->released(_scrollController->scrollPosition().y);
}

void PvpListScreen::coverPvpList()
{
    // A reset left pending would put the panel back to idle on a coming frame and end the updating
    // state early.
    pullToRefresh()->cancelReset();
    const double panel = _pullToRefresh->height();
    // A place more than 90 past the default is kept; a nearer one moves up by the panel's height,
    // from 520 to 20 with a panel of 500, to bring the panel into view.
    if (_savedScrollPosition > DEFAULT_SCROLLING_POSITION + PullToRefreshPanel::VISIBLE_HEIGHT_WHILE_UPDATING)
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition), false);
    else
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition - panel), false);
    _pullToRefresh->setState(PullToRefreshPanel::UPDATING_GAMES_STATE);
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
}

// --- The turn sections and the suggested friends ---

void PvpListScreen::updateLayoutNewSuggestedFriends()
{
    layoutHeader();
    // When both tests are on, the middle placement wins.
    const bool middle = IGame::instance() && IGame::instance()->isTestEnabled("newSuggestedFriendsMiddle");
    for (std::string_view name : {"myGamesTop", "myGamesBottom", "createGameBottom"})
        requirePart(_pvpContent, name)->setVisible(false);
    const double listTop = ScreenLayout::stackDown(
        {_carousel.get(), _createGameBtn.get()}, _carousel->y(), SECTION_GAP, ScreenLayout::StackBy::Origin);
    detachList();
    _pvpListElementContainer = rt::Sprite::create();
    _pvpContent->addChild(_pvpListElementContainer);
    _pvpListElementContainer->setY(listTop);
    // Rows go back before new sections are built, because _turns draws on the pool _games uses and
    // shows the same games.
    _games.returnAll();
    _turns.clear();
    auto yourTurn = _turns.build(true, pvpStatusArray());
    _pvpListElementContainer->addChild(yourTurn);
    auto friends
        = _suggestedFriends.showIn(*_pvpListElementContainer, _createGameBtn->width(), _scrollController, *_pvpContent);
    auto theirTurn = _turns.build(false, pvpStatusArray());
    _pvpListElementContainer->addChild(theirTurn);
    // In the middle placement, friends at 600 with a built height of 200 put the other section at
    // 600 + 200 + 10 = 810.
    if (middle) {
        ScreenLayout::stackDown(
            {yourTurn.get(), friends.get()}, yourTurn->y(), TURN_SECTION_GAP, ScreenLayout::StackBy::Origin);
        // The friends' strip is as tall as it was made: the pictures it loads later add no height.
        theirTurn->setY(friends->y() + _suggestedFriends.builtHeight() + TURN_SECTION_GAP);
    } else {
        ScreenLayout::stackDown({yourTurn.get(), theirTurn.get(), friends.get()}, yourTurn->y(), TURN_SECTION_GAP,
            ScreenLayout::StackBy::Origin);
    }
    if (!pvpStatusArray()) {
        for (const auto& piece : {friends, std::shared_ptr<rt::DisplayObject>(_carousel),
                 std::shared_ptr<rt::DisplayObject>(_pvpListElementContainer),
                 std::shared_ptr<rt::DisplayObject>(_createGameBtn)})
            piece->setVisible(false);
    }
    updateScrollingContentRect(false);
    setupOnlineStatus();
}

void PvpListScreen::updateVisibleCells()
{
    const double stageHeight = UIUtils::stageHeight;
    if (const auto& rect = _scrollableContent->scrollRect()) {
        // Moves the list's top into the scrolled window: scrolling 100 further lowers this offset
        // by 100, from which _turns can tell the rows near the visible part.
        _turns.showNear(_scrollableContent->y(), DEFAULT_SCROLLING_POSITION - rect->y + _pvpListElementContainer->y(),
            scale(), stageHeight);
        _games.hideCrossing(stage().get(), stageHeight);
    }
    _suggestedFriends.cull(stage().get(), UIUtils::stageWidth);
}

void PvpListScreen::refreshPvpListAfterNudge(const std::vector<std::string>& opponentIds)
{
    // Marking comes first; the next frame's layout then works from the marked state.
    _games.markNudged(opponentIds);
    _needsUpdateLayout = true;
}

} // namespace brimble
