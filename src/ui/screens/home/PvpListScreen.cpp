#include "ui/screens/home/PvpListScreen.h"

#include "core/display/BitmapUtil.h"
#include "app/game/Game.h"
#include "core/seams/IGame.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/services/LoginService.h"
#include "live/BBLiveManager.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/PopUpController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/TrackingController.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/FacebookFriend.h"
#include "platform/native/Facebook.h"
#include "logic/User.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Multitouch.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/TransformGestureEvent.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "ui/FontManager.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "core/translations/TranslationManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/popups/header/NotTriedPlaylistUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/screens/home/HomeArt.h"
#include "ui/screens/home/PvpListScreenCarousel.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace brimble {

// One row of a turn section: placed by its definition, realised only while near the viewport.
struct PvpListScreen::ListElementDefinition {
    std::shared_ptr<PvPStatus> pvpStatus;
    double top {std::numeric_limits<double>::quiet_NaN()};
    double bottom {0};
    std::shared_ptr<PvpListElement> elementSprite;
    std::shared_ptr<rt::Sprite> container;
    bool isLast {false};
};

namespace {

constexpr double PANEL_HEIGHT = 500;
constexpr double PULL_TEXT_MAX_WIDTH = UIUtils::DEFAULT_WIDTH - 50;

// The row pool every home screen shares, and the listeners each pooled row carries, so that a row
// going back to the pool sheds them whichever screen added them.
std::vector<std::shared_ptr<PvpListElement>>& elementPool()
{
    static std::vector<std::shared_ptr<PvpListElement>> pool;
    static const rt::testing::ResetOnce resetRegistration {"brimble::PvpListScreen", &PvpListScreen::resetForTesting};
    return pool;
}

struct RowListener {
    std::weak_ptr<rt::EventDispatcher> target;
    rt::ListenerId id;
};
struct RowRecord {
    std::weak_ptr<PvpListElement> row;
    std::vector<RowListener> listeners;
    // The picture the row shows and what it shows: a relayout keeps it for the same player.
    std::weak_ptr<rt::MovieClip> picture;
    std::string pictureKey;
};
std::map<const PvpListElement*, RowRecord>& rowListeners()
{
    static std::map<const PvpListElement*, RowRecord> listeners;
    static const rt::testing::ResetOnce resetRegistration {"brimble::PvpListScreen", &PvpListScreen::resetForTesting};
    return listeners;
}
RowRecord& recordOf(const std::shared_ptr<PvpListElement>& row)
{
    RowRecord& record = rowListeners()[row.get()];
    if (record.row.lock() != row)
        record = RowRecord {row, {}, {}, {}};
    return record;
}
// Rows of a dropped list go with it: their records would only pile up.
void forgetGoneRows()
{
    std::erase_if(rowListeners(), [](const auto& entry) { return entry.second.row.expired(); });
}

// The mutual-friend answer and the sorted friends, kept for the player they were made for.
struct FriendsCache {
    std::string owner;
    bool hasDownloadedMutualFriends {false};
    std::optional<rt::Value> sortedFriends;
};
FriendsCache& friendsCache()
{
    static FriendsCache cache;
    static const rt::testing::ResetOnce resetRegistration {"brimble::PvpListScreen", &PvpListScreen::resetForTesting};
    return cache;
}
FriendsCache& friendsCacheForPlayer()
{
    FriendsCache& cache = friendsCache();
    IGame* game = IGame::instance();
    const std::string player = game ? game->getUserId() : std::string();
    if (cache.owner != player) {
        // Another account signed in: it sees none of the previous one's friends.
        cache = FriendsCache();
        cache.owner = player;
    }
    return cache;
}

void playClickSound() { HomeArt::playClickSound(); }

template <typename T = rt::DisplayObject>
std::shared_ptr<T> part(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return std::dynamic_pointer_cast<T>(HomeArt::child(from, name));
}

std::shared_ptr<rt::TextField> textOf(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return part<rt::TextField>(from, name);
}

void translate(const std::shared_ptr<rt::TextField>& field, std::string_view key, bool center = true)
{
    if (field)
        TranslationManager::setText(field, key, rt::Value::null(), true, center);
}

std::shared_ptr<rt::MovieClip> symbol(std::string_view name)
{
    return SymbolLibrary::instance().createAs<rt::MovieClip>(name);
}

bool isProfilePictureClip(const std::shared_ptr<rt::DisplayObject>& object)
{
    auto* art = dynamic_cast<Symbol*>(object.get());
    return art && art->manifest() && art->manifest()->name == "ProfilePictureClip";
}

std::string pictureKey(const PvPStatus& status, bool chat)
{
    return status.getOpponentBrimId().value_or("") + '\n' + status.getOpponentFacebookId().value_or("") + '\n'
        + (status.getIsOpponentVip() ? "vip" : "grey") + (chat ? "\nchat" : "");
}

// Sheds what a row took on while it showed a game (its picture, its playhead, its listeners, the
// visibility the viewport gave it), so that the next game it shows starts from the pooled look.
// The picture stays when it is the one `keepPicture` names (making one costs more than the rest of
// the row); it is handed back, without its listeners.
std::shared_ptr<rt::MovieClip> clearRow(const std::shared_ptr<PvpListElement>& element, const std::string& keepPicture = {})
{
    std::shared_ptr<rt::MovieClip> kept;
    if (auto found = rowListeners().find(element.get()); !keepPicture.empty() && found != rowListeners().end()
        && found->second.row.lock() == element && found->second.pictureKey == keepPicture) {
        kept = found->second.picture.lock();
        if (kept && kept->parent() != element)
            kept = nullptr;
    }
    for (int i = element->numChildren() - 1; i >= 0; --i)
        if (auto child = element->getChildAt(i); child != kept && isProfilePictureClip(child))
            element->removeChildAt(i);
    element->gotoAndStop(1);
    element->setVisible(true);
    if (auto found = rowListeners().find(element.get()); found != rowListeners().end()) {
        for (const RowListener& listener : found->second.listeners)
            if (auto target = listener.target.lock())
                target->removeEventListener(listener.id);
        rowListeners().erase(found);
    }
    return kept;
}

std::string actionLabel(const std::optional<std::string>& state)
{
    if (!state)
        return {};
    if (*state == PvpListElement::PLAY_STATE)
        return "PLAY_BTN";
    if (*state == PvpListElement::NUDGE_STATE)
        return "NUDGE_BTN";
    if (*state == PvpListElement::CHALLENGE_STATE)
        return "ACCEPT_BTN";
    if (*state == PvpListElement::GAME_OVER_STATE)
        return "GAME_OVER_BTN";
    return {};
}

std::string friendName(const rt::Value& f)
{
    std::string first = f.get("firstName").isNullish() ? std::string() : f.get("firstName").toString();
    std::string last = f.get("lastName").isNullish() ? std::string() : f.get("lastName").toString();
    return first + " " + last;
}

std::string textMember(const rt::Value& v, std::string_view name)
{
    const rt::Value m = v.get(name);
    return m.isNullish() ? std::string() : m.toString();
}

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
    auto home = [](rt::DisplayObject& screen) { return dynamic_cast<PvpListScreen*>(&screen); };
    slot.refreshPvpList = [home](rt::DisplayObject& s, const rt::Value& friends, const rt::Value& displayed) {
        if (auto* screen = home(s))
            screen->refreshPvpList(friends, displayed);
    };
    slot.refreshFriendsList = [home](rt::DisplayObject& s, const rt::Value& friends) {
        if (auto* screen = home(s))
            screen->refreshFriendsList(friends);
    };
    slot.refreshDisplayedFriends = [home](rt::DisplayObject& s, const rt::Value& displayed) {
        if (auto* screen = home(s))
            screen->refreshDisplayedFriends(displayed);
    };
    slot.coverPvpList = [home](rt::DisplayObject& s) {
        if (auto* screen = home(s))
            screen->coverPvpList();
    };
    slot.refreshPvpListAfterNudge = [home](rt::DisplayObject& s, const rt::Value& ids) {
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

PvpListScreen::PvpListScreen() = default;

PvpListScreen::~PvpListScreen()
{
    for (auto& definition : listDefinitions)
        if (definition->elementSprite)
            pushListElement(definition->elementSprite);
}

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
    std::weak_ptr<PvpListScreen> weak = self();
    addEventListenerSafe(self(), rt::Event::ADDED_TO_STAGE, [weak](rt::Event&) {
        if (auto screen = weak.lock())
            screen->onAddedToStage();
    });
    rt::Multitouch::setInputMode("gesture");
}

double PvpListScreen::scale() const { return UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH; }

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
    if (GameConstants::isPremium)
        if (auto badge = symbol("PremiumBadge"))
            banner->addChild(badge);
    const double width = UIUtils::DEFAULT_WIDTH * scale();
    const double height = DEFAULT_HEIGHT_FOR_HEADER * scale();
    if (width >= 1 && height >= 1)
        _topBanner->addChild(BitmapUtil::convertToBitmap(*banner, false, rt::Rectangle(0, 0, width, height)));
}

void PvpListScreen::onAddedToStage()
{
    std::weak_ptr<PvpListScreen> weak = self();
    IGame* game = IGame::instance();
    onLiveEnabledChanged();
    if (Game* live = Game::instance(); live && live->liveManager()) {
        live->liveManager()->onEnabledChanged.add(self(), &PvpListScreen::onLiveEnabledChanged);
        live->liveManager()->checkEnabled();
    }
    PictureManager::clearShopCache();
    PopUpController::showEmailValidationPopUp();
    ProxyCallback update([weak] {
        if (auto screen = weak.lock())
            screen->onDataUpdated();
    });
    _dataListener = update;
    if (SessionProxy* session = SessionProxy::instance())
        session->addListener(SessionProxy::onUpdatePvpStatusArray, update);
    if (MatchProxy* matches = MatchProxy::instance())
        matches->addListener(MatchProxy::onUpdateBestMatchesDetails, update);
    recreateSuggestedFriends = true;
    removeEventListenerSafe(self(), rt::Event::ADDED_TO_STAGE);
    addEventListenerSafe(self(), rt::Event::REMOVED_FROM_STAGE, [weak](rt::Event&) {
        if (auto screen = weak.lock())
            screen->onRemovedFromStage();
    });
    addEventListenerSafe(self(), rt::Event::ENTER_FRAME, [weak](rt::Event&) {
        if (auto screen = weak.lock())
            screen->onEnterFrame();
    });
    if (auto stage = this->stage()) {
        addEventListenerSafe(stage, "mouseUp", [weak](rt::Event&) {
            if (auto screen = weak.lock())
                screen->onMouseUp();
        });
        addEventListenerSafe(stage, rt::Event::RESIZE, [weak](rt::Event&) {
            if (auto screen = weak.lock())
                screen->onStageResized();
        });
        _scrollController->addScrollControll(_scrollableContent, stage, std::nullopt, std::nullopt, -1);
    }
    addEventListenerSafe(_scrollController, ScrollController::SCROLL_POSITION_CHANGE, [weak](rt::Event&) {
        if (auto screen = weak.lock())
            screen->onScrollChange();
    });
    if (game && game->trackingController())
        game->trackingController()->logEvent("Main Screen");
    if (!_alreadyDrawn) {
        drawScreen();
        _alreadyDrawn = true;
    }
    updateLayout();
    if (_savedScrollPosition != DEFAULT_SCROLLING_POSITION)
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition), false);
    else
        _scrollController->scrollToTop(false);
    if (auto amount = part<rt::MovieClip>(_createGameBtn, "amount")) {
        NotTriedPlaylistUIManager::removeInstance(amount);
        NotTriedPlaylistUIManager::addInstance(amount);
    }
}

void PvpListScreen::drawScreen()
{
    removeChildren();
    if (auto stage = this->stage())
        stage->setColor(0xE8F0F4);
    rt::Multitouch::setInputMode("gesture");
    _settingsBtn->setScaleX(scale());
    _settingsBtn->setScaleY(scale());
    _scrollableContent->setScaleX(scale());
    _scrollableContent->setScaleY(scale());
    _settingsBtn->setMouseChildren(false);
    _createGameBtn->gotoAndStop(2);
    _storeButton = part<rt::MovieClip>(_createGameBtn, "shopButton2");
    _startButton = part<rt::MovieClip>(_createGameBtn, "startButton2");
    auto createGameBottom = part<rt::MovieClip>(_pvpContent, "createGameBottom");
    for (const std::shared_ptr<rt::DisplayObject>& cached :
        std::initializer_list<std::shared_ptr<rt::DisplayObject>> {_topBanner, _settingsBtn, pullToRefresh(),
            _storeButton, _startButton, createGameBottom, vipExpirationWarning()})
        if (cached)
            cached->setCacheAsBitmap(true);
    std::weak_ptr<PvpListScreen> weak = self();
    // The screen is drawn again on a stage resize and after the mutual-friends answer: each button
    // keeps one click handler, so that one tap acts once.
    auto on = [this, weak](const std::shared_ptr<rt::DisplayObject>& target, void (PvpListScreen::*handler)()) {
        if (!target)
            return;
        removeEventListenerSafe(target, "click");
        addEventListenerSafe(target, "click", [weak, handler](rt::Event&) {
            if (auto screen = weak.lock())
                (screen.get()->*handler)();
        });
    };
    removeEventListenerSafe(_topBanner, "click");
    addEventListenerSafe(_topBanner, "click", [weak](rt::Event& event) {
        if (auto screen = weak.lock())
            screen->onClickOnTopBanner(event);
    });
    on(_settingsBtn, &PvpListScreen::showSettingsScreen);
    on(_startButton, &PvpListScreen::onClickCreateGame);
    on(createGameBottom, &PvpListScreen::onClickCreateGame);
    on(_storeButton, &PvpListScreen::showShopScreen);
    translate(textOf(_startButton, "textfield"), "START_CHALLENGE_BUTTON");
    translate(textOf(createGameBottom, "textfield"), "CREATE_GAME_BTN");
    auto myGamesTop = part(_pvpContent, "myGamesTop");
    translate(textOf(myGamesTop, "textfield"), "MY_GAMES_TITLE");
    if (auto gameText = textOf(myGamesTop, "gameText"))
        gameText->setVisible(false);
    translate(textOf(_storeButton, "textfield"), "SHOP_BTN");
    setupOnlineStatus();
    addChild(_scrollableContent);
    addChild(_topBanner);
    addChild(_settingsBtn);
    _scrollableContent->addChild(pullToRefresh());
    _scrollableContent->addChild(_pvpContent);
    _pvpContent->addChild(_carousel);
    _pvpContent->addChild(_createGameBtn);
    onLiveEnabledChanged();
}

void PvpListScreen::layoutHeader()
{
    _carousel->loadCarousel();
    _topBanner->setX(0);
    _topBanner->setY(0);
    _settingsBtn->setX(548 * scale());
    _settingsBtn->setY(11 * scale());
    _scrollableContent->setY(DEFAULT_HEIGHT_FOR_HEADER * scale());
    placePullToRefreshText();
    _pvpContent->setX((UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
    const auto& warning = vipExpirationWarning();
    const bool warn = VipTimeUIManager::isVipStatusExpiringSoon();
    warning->setVisible(warn);
    _pvpContent->setY(warning->y() + (warn ? warning->height() + 10 : 0));
}

void PvpListScreen::updateLayout()
{
    ++_layoutCount;
    IGame* game = IGame::instance();
    if (game && (game->isTestEnabled("newSuggestedFriendsMiddle") || game->isTestEnabled("newSuggestedFriendsBottom"))) {
        updateLayoutNewSuggestedFriends();
        return;
    }
    layoutHeader();
    _createGameBtn->setY(_carousel->y() + _carousel->height() + 20);
    auto myGamesTop = part(_pvpContent, "myGamesTop");
    auto myGamesBottom = part(_pvpContent, "myGamesBottom");
    auto createGameBottom = part(_pvpContent, "createGameBottom");
    if (myGamesTop)
        myGamesTop->setY(_createGameBtn->y() + _createGameBtn->height() + 20);
    if (_pvpCells.empty() || _pvpListElementContainer->parent() != _pvpContent) {
        detachList();
        _pvpListElementContainer = createPvPList();
    } else {
        fillPvPList(*_pvpListElementContainer);
    }
    _pvpContent->addChild(_pvpListElementContainer);
    _pvpListElementContainer->setY(myGamesTop ? myGamesTop->y() + myGamesTop->height() - 3 : 0);
    if (createGameBottom)
        createGameBottom->setVisible(false);
    if (myGamesBottom) {
        myGamesBottom->setVisible(true);
        myGamesBottom->setY(_pvpListElementContainer->y() + _pvpListElementContainer->height() - 3);
    }
    const bool hasList = pvpStatusArray() != nullptr;
    for (const auto& piece : {std::shared_ptr<rt::DisplayObject>(_carousel), myGamesTop, myGamesBottom,
             std::shared_ptr<rt::DisplayObject>(_pvpListElementContainer), std::shared_ptr<rt::DisplayObject>(_createGameBtn)})
        if (piece)
            piece->setVisible(hasList && piece->visible());
    if (hasList) {
        _carousel->setVisible(true);
        _createGameBtn->setVisible(true);
        _pvpListElementContainer->setVisible(true);
        if (myGamesTop)
            myGamesTop->setVisible(true);
    }
    updateScrollingContentRect(false);
    setupOnlineStatus();
}

void PvpListScreen::onEnterFrame()
{
    if (_needsUpdateLayout) {
        updateLayout();
        _needsUpdateLayout = false;
    } else if (_needsPullToRefreshReset) {
        setUpdateState(PULL_TO_REFRESH_STATE);
        _needsPullToRefreshReset = false;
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
    if (!stage())
        return;
    _needsUpdateLayout = true;
    _needsPullToRefreshReset = true;
}

void PvpListScreen::onRemovedFromStage()
{
    if (Game* live = Game::instance(); live && live->liveManager())
        live->liveManager()->onEnabledChanged.remove(self(), &PvpListScreen::onLiveEnabledChanged);
    if (_dataListener) {
        if (SessionProxy* session = SessionProxy::instance())
            session->removeListener(SessionProxy::onUpdatePvpStatusArray, _dataListener);
        if (MatchProxy* matches = MatchProxy::instance())
            matches->removeListener(MatchProxy::onUpdateBestMatchesDetails, _dataListener);
    }
    if (auto amount = part<rt::MovieClip>(_createGameBtn, "amount"))
        NotTriedPlaylistUIManager::removeInstance(amount);
    if (auto info = part<rt::MovieClip>(vipExpirationWarning(), "vipInfo"))
        VipTimeUIManager::unRegisterVipShopMobileStatus(info);
    _vipRegistered = false;
    _scrollController->removeScrollControll();
    std::weak_ptr<PvpListScreen> weak = self();
    removeEventListenerSafe(self(), rt::Event::REMOVED_FROM_STAGE);
    addEventListenerSafe(self(), rt::Event::ADDED_TO_STAGE, [weak](rt::Event&) {
        if (auto screen = weak.lock())
            screen->onAddedToStage();
    });
    removeEventListenerSafe(self(), rt::Event::ENTER_FRAME);
    if (UIUtils::stage) {
        removeEventListenerSafe(UIUtils::stage, "mouseUp");
        removeEventListenerSafe(UIUtils::stage, rt::Event::RESIZE);
    }
    removeEventListenerSafe(_scrollController, ScrollController::SCROLL_POSITION_CHANGE);
    returnRealisedRows();
}

void PvpListScreen::detachList()
{
    if (_pvpListElementContainer && _pvpListElementContainer->parent() == _pvpContent)
        _pvpContent->removeChild(_pvpListElementContainer);
}

void PvpListScreen::returnRealisedRows()
{
    for (auto& definition : listDefinitions) {
        if (!definition->elementSprite)
            continue;
        UIUtils::removeFromParent(definition->elementSprite);
        pushListElement(definition->elementSprite);
        definition->elementSprite = nullptr;
    }
}

void PvpListScreen::clearEventListeners()
{
    SafeEventDispatcher::clearEventListeners();
    if (_carousel) {
        _carousel->dispose();
        _carousel = nullptr;
    }
    returnRealisedRows();
    listDefinitions.clear();
    for (const auto& row : elementPool())
        rowListeners().erase(row.get());
    elementPool().clear();
    if (friendScroll) {
        friendScroll->removeScrollControll();
        friendScroll = nullptr;
    }
}

void PvpListScreen::refreshPvpList(const rt::Value& friendsArray, const rt::Value& displayedFriends)
{
    setupVipWarning();
    if (!friendsArray.strictEquals(_friendsArray))
        refreshFriendsList(friendsArray);
    refreshDisplayedFriends(displayedFriends);
    _needsPullToRefreshReset = true;
    isChatEnabled = GameConstants::isChatActivated;
    rt::Multitouch::setInputMode("gesture");
}

void PvpListScreen::refreshFriendsList(const rt::Value& friendsArray)
{
    if (friendsArray.strictEquals(_friendsArray))
        return;
    _friendsArray = friendsArray;
    _needsUpdateLayout = true;
}

void PvpListScreen::refreshDisplayedFriends(const rt::Value& displayedFriends)
{
    if (displayedFriends.strictEquals(_displayedFriends))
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

// --- Header, scrolling and pull-to-refresh ---

void PvpListScreen::onClickOnTopBanner(rt::Event& event)
{
    auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
    if (!mouse)
        return;
    const rt::Point tap = _topBanner->globalToLocal(rt::Point(mouse->stageX, mouse->stageY));
    const rt::Point origin = _topBanner->globalToLocal(_settingsBtn->localToGlobal(rt::Point(0, 0)));
    if (tap.x < origin.x - _settingsBtn->width())
        _scrollController->scrollToTop(true);
}

void PvpListScreen::updateScrollingContentRect(bool animated)
{
    const double s = scale();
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
    const double panel = pullToRefresh()->height();
    rect.y += panel;
    rect.height -= panel;
    if (_updateState == UPDATING_GAMES_STATE) {
        rect.y -= DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH;
        rect.height += DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH;
    }
    _scrollController->setContentRect(rect, animated);
}

const std::shared_ptr<rt::Sprite>& PvpListScreen::pullToRefresh()
{
    if (_pullToRefresh)
        return _pullToRefresh;
    _pullToRefresh = rt::Sprite::create();
    auto fill = rt::Shape::create();
    fill->graphics().beginFill(0xA1BCC8, 1);
    fill->graphics().drawRect(0, 0, UIUtils::DEFAULT_WIDTH, PANEL_HEIGHT);
    fill->graphics().endFill();
    fill->setCacheAsBitmap(true);
    _pullToRefresh->addChild(fill);
    _pullToRefreshText = rt::TextField::create();
    _pullToRefreshText->setEmbedFonts(true);
    rt::TextFormat format(std::string("Futura-Bold"), 30, 0xFFFFFF);
    format.align = "left";
    _pullToRefreshText->setDefaultTextFormat(format);
    auto widest = [this] {
        double widest = 0;
        for (std::string_view key : {"PULL_TO_REFRESH", "RELEASE_TO_REFRESH", "UPDATE_GAMES"}) {
            TranslationManager::setText(_pullToRefreshText, key, rt::Value::null(), false, false);
            widest = std::max(widest, _pullToRefreshText->textWidth());
        }
        return widest;
    };
    double width = widest();
    if (width > PULL_TEXT_MAX_WIDTH) {
        format.size = 25;
        _pullToRefreshText->setDefaultTextFormat(format);
        _pullToRefreshText->setTextFormat(format);
        width = widest();
    }
    _pullToRefreshText->setWidth(width + 6);
    _pullToRefreshText->setHeight(_pullToRefreshText->textHeight() + 6);
    _pullToRefresh->addChild(_pullToRefreshText);
    placePullToRefreshText();
    setUpdateState(PULL_TO_REFRESH_STATE);
    return _pullToRefresh;
}

void PvpListScreen::placePullToRefreshText()
{
    if (!_pullToRefreshText)
        return;
    _pullToRefreshText->setX(40 + (PANEL_HEIGHT > 0 ? (UIUtils::DEFAULT_WIDTH - _pullToRefreshText->width() - 40) * 0.5 : 0));
    _pullToRefreshText->setY(PANEL_HEIGHT - 45 - _pullToRefreshText->height() * 0.5);
}

void PvpListScreen::setUpdateState(std::string_view value)
{
    if (value == _updateState)
        return;
    _updateState = std::string(value);
    pullToRefresh();
    if (_pullToRefreshIcon)
        UIUtils::removeFromParent(_pullToRefreshIcon);
    struct Look {
        std::string_view state, key, icon;
        double dx, dy, scale;
    };
    static constexpr Look Looks[] = {
        {PULL_TO_REFRESH_STATE, "PULL_TO_REFRESH", "RotatingArrowDown", -40, 0, 1},
        {RELEASE_TO_REFRESH_STATE, "RELEASE_TO_REFRESH", "RotatingArrowUp", -40, 0, 1},
        {UPDATING_GAMES_STATE, "UPDATE_GAMES", "RotatingLoadingWheelCentered", -30, 15, 0.65},
    };
    for (const Look& look : Looks) {
        if (look.state != value)
            continue;
        TranslationManager::setText(_pullToRefreshText, look.key, rt::Value::null(), false, false);
        auto icon = symbol(look.icon);
        if (icon) {
            icon->setScaleX(look.scale);
            icon->setScaleY(look.scale);
            icon->setX(_pullToRefreshText->x() + look.dx);
            icon->setY(_pullToRefreshText->y() + look.dy);
        }
        _pullToRefreshIcon = icon;
    }
    if (value == UPDATING_GAMES_STATE) {
        if (SessionController* session = SessionController::instance()) {
            std::weak_ptr<PvpListScreen> weak = self();
            // A refresh that fails brings no data, so nothing else would end the wait: the
            // panel goes back to idle on the next frame.
            if (auto refresh = session->refreshSession(true))
                refresh->onError([weak] {
                    if (auto screen = weak.lock())
                        screen->_needsPullToRefreshReset = true;
                });
        }
    }
    if (_pullToRefreshIcon) {
        _pullToRefresh->addChild(_pullToRefreshIcon);
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(_pullToRefreshIcon))
            clip->play();
    }
    if (_scrollController)
        updateScrollingContentRect(true);
}

void PvpListScreen::onScrollChange()
{
    const double y = _scrollController->scrollPosition().y;
    const double trigger = pullToRefresh()->height() - DEFAULT_TRIGGER_HEIGHT_FOR_PULL_TO_REFRESH;
    if (y < trigger && _updateState == PULL_TO_REFRESH_STATE)
        setUpdateState(RELEASE_TO_REFRESH_STATE);
    if (y > trigger && _updateState == RELEASE_TO_REFRESH_STATE)
        setUpdateState(PULL_TO_REFRESH_STATE);
}

void PvpListScreen::onMouseUp()
{
    const double y = _scrollController->scrollPosition().y;
    const double trigger = pullToRefresh()->height() - DEFAULT_TRIGGER_HEIGHT_FOR_PULL_TO_REFRESH;
    if (y < trigger && _updateState != UPDATING_GAMES_STATE)
        setUpdateState(UPDATING_GAMES_STATE);
}

void PvpListScreen::coverPvpList()
{
    _needsPullToRefreshReset = false;
    const double panel = pullToRefresh()->height();
    if (_savedScrollPosition > DEFAULT_SCROLLING_POSITION + DEFAULT_VISIBLE_HEIGHT_FOR_PULL_TO_REFRESH)
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition), false);
    else
        _scrollController->scrollTo(rt::Point(0, _savedScrollPosition - panel), false);
    setUpdateState(UPDATING_GAMES_STATE);
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
}

// --- Buttons, VIP warning, online line, live button ---

void PvpListScreen::onClickCreateGame()
{
    IGame* game = IGame::instance();
    if (game && game->trackingController())
        game->trackingController()->logEvent("Show Create Game Screen");
    playClickSound();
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

void PvpListScreen::onOwnProfileClicked()
{
    playClickSound();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showUserProfile();
}

const std::shared_ptr<rt::MovieClip>& PvpListScreen::vipExpirationWarning()
{
    if (!_vipExpirationWarning) {
        _vipExpirationWarning = symbol("VIPExpirationWarning");
        _vipExpirationWarning->setX((UIUtils::DEFAULT_WIDTH - _vipExpirationWarning->width()) * 0.5);
        _vipExpirationWarning->setY(pullToRefresh()->height() + 30);
    }
    return _vipExpirationWarning;
}

// Every refresh calls this: the picture, its click listener and the time registration are made
// once while the screen is on stage, not stacked up one per refresh.
void PvpListScreen::setupVipWarning()
{
    const auto& warning = vipExpirationWarning();
    if (warning->parent() != _scrollableContent)
        _scrollableContent->addChild(warning);
    if (auto info = part<rt::MovieClip>(warning, "vipInfo")) {
        info->setMouseEnabled(false);
        info->setMouseChildren(false);
        if (!_vipRegistered) {
            VipTimeUIManager::registerVipShopMobileStatus(info);
            _vipRegistered = true;
        }
    }
    // The notice's shop button leads to the shop, as the screen's own shop button does; one
    // handler however often the list refreshes.
    if (auto shop = part(warning, "shopButton")) {
        std::weak_ptr<PvpListScreen> weak = self();
        removeEventListenerSafe(shop, "click");
        addEventListenerSafe(shop, "click", [weak](rt::Event&) {
            if (auto screen = weak.lock())
                screen->showShopScreen();
        });
    }
    if (_vipPicture)
        return;
    if (auto picture = part(warning, "picture")) {
        _vipPicture = ProfilePicture::replaceMyPicture(picture, "vip");
        std::weak_ptr<PvpListScreen> weak = self();
        if (_vipPicture)
            addEventListenerSafe(_vipPicture, "click", [weak](rt::Event&) {
                if (auto screen = weak.lock())
                    screen->onOwnProfileClicked();
            });
    }
}

void PvpListScreen::setupOnlineStatus()
{
    auto bottom = part(_pvpContent, "myGamesBottom");
    IGame* game = IGame::instance();
    const bool online = game && game->isCurrentUserOnline();
    translate(textOf(bottom, "textfield"), online ? "ONLINE_STATUS_DESC" : "OFFLINE_STATUS_DESC");
    if (auto status = part<rt::MovieClip>(bottom, "status"))
        status->gotoAndStop(online ? "online" : "offline");
}

void PvpListScreen::onLiveEnabledChanged()
{
    Game* game = Game::instance();
    if (game && game->liveManager() && game->liveManager()->isEnabled())
        addLeaderboardButton();
    else
        removeLeaderboardButton();
}

void PvpListScreen::addLeaderboardButton()
{
    removeLeaderboardButton();
    _lbButton = SymbolLibrary::instance().create("assets.live.TournamentButton");
    const double ratio = std::isfinite(UIUtils::scaleRatio) ? UIUtils::scaleRatio : 1;
    _lbButton->setScaleX(ratio);
    _lbButton->setScaleY(ratio);
    addChild(_lbButton);
    std::weak_ptr<PvpListScreen> weak = self();
    addEventListenerSafe(_lbButton, "click", [weak](rt::Event&) {
        if (auto screen = weak.lock())
            screen->leaderboardClicked();
    });
    if (!_loggingOutListened) {
        _loggingOutListened = true;
        brim::Brim::loginService().loggingOut->add(self(), &PvpListScreen::removeLeaderboardButton);
    }
}

void PvpListScreen::removeLeaderboardButton()
{
    if (!_lbButton)
        return;
    removeEventListenerSafe(_lbButton, "click");
    UIUtils::removeFromParent(_lbButton);
    _lbButton = nullptr;
}

void PvpListScreen::leaderboardClicked()
{
    Game* game = Game::instance();
    if (!game || !game->liveManager())
        return;
    const auto& live = game->liveManager();
    if (live->didUserOptIn()) {
        live->showLiveEventsList();
        return;
    }
    std::weak_ptr<BBLiveManager> weak = live;
    live->showOptInPopup()->onSuccess([weak] {
        if (auto manager = weak.lock())
            manager->showLiveEventsList();
    });
}

// --- The challenge list ---

std::shared_ptr<PvpListElement> PvpListScreen::popListElement()
{
    auto& pool = elementPool();
    if (pool.empty())
        return SymbolLibrary::instance().createAs<PvpListElement>("PvpListElement");
    auto row = pool.back();
    pool.pop_back();
    return row;
}

void PvpListScreen::pushListElement(const std::shared_ptr<PvpListElement>& element)
{
    if (!element)
        return;
    clearRow(element);
    elementPool().push_back(element);
}

std::size_t PvpListScreen::elementPoolSize() { return elementPool().size(); }

void PvpListScreen::listenRow(
    const std::shared_ptr<PvpListElement>& row, std::string_view type, void (PvpListScreen::*handler)(rt::Event&))
{
    std::weak_ptr<PvpListScreen> weak = self();
    std::shared_ptr<rt::EventDispatcher> target = row;
    if (type == "click")
        target = row->action;
    if (!target)
        return;
    rt::ListenerId id = target->addEventListener(type, weak, [weak, handler](rt::Event& event) {
        if (auto screen = weak.lock())
            (screen.get()->*handler)(event);
    });
    recordOf(row).listeners.push_back({target, id});
}

std::shared_ptr<PvpListElement> PvpListScreen::createNewPvpElement(const std::shared_ptr<PvPStatus>& pvpStatus, bool isLast)
{
    auto row = popListElement();
    if (row && pvpStatus)
        showGame(row, pvpStatus, isLast);
    return row;
}

void PvpListScreen::showGame(const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<PvPStatus>& pvpStatus,
    bool isLast, std::shared_ptr<rt::MovieClip> picture)
{
    const std::string name = pvpStatus->getOpponentName();
    FontManager::setFormatedText(row->friendsName, name);
    // The name ends where the scores begin: a longer one is cut with "...".
    UIUtils::truncate(row->friendsName);
    row->friendsNameString = name;
    if (row->friendsScore)
        row->friendsScore->setText(std::to_string(pvpStatus->getOpponentScoreWithoutSpoiler()));
    if (row->userScore)
        row->userScore->setText(std::to_string(pvpStatus->getUserScoreWithoutSpoiler()));
    translate(row->userName, "ME");
    translate(row->waitingTextfield, "WAITING_LABEL");
    if (!picture && row->friendsPicture)
        picture = ProfilePicture::replace(row->friendsPicture, pvpStatus->getOpponentBrimId().value_or(""),
            pvpStatus->getOpponentFacebookId().value_or(""), pvpStatus->getIsOpponentVip() ? "vip" : "grey");
    if (row->vip)
        row->vip->setVisible(false);
    row->opponentId = pvpStatus->getOpponentId();
    const bool deleted = pvpStatus->isOpponentDeleter();
    if (!deleted)
        listenRow(row, rt::TransformGestureEvent::GESTURE_SWIPE, &PvpListScreen::onDelete);
    row->shouldNudge = false;
    row->shouldDelete = false;
    auto label = row->action ? row->action->textfield : nullptr;
    auto setLabel = [&label](std::string_view key) {
        if (label)
            TranslationManager::setText(label, key, rt::Value::null(), true, false);
    };
    if (deleted) {
        row->currentState = PvpListElement::GAME_OVER_STATE;
        row->shouldDelete = true;
        setLabel("GAME_OVER_BTN");
    } else if (pvpStatus->getIsUserTurn() && pvpStatus->isFirstChallenge()) {
        row->currentState = PvpListElement::CHALLENGE_STATE;
        setLabel("ACCEPT_BTN");
        listenRow(row, "NEW_CHALLENGE_ADDED", &PvpListScreen::onNewChallengeAdded);
    } else if (pvpStatus->getIsUserTurn()) {
        row->currentState = PvpListElement::PLAY_STATE;
        setLabel("PLAY_BTN");
    } else if (pvpStatus->canNudge()) {
        row->currentState = PvpListElement::NUDGE_STATE;
        row->shouldNudge = true;
        setLabel("NUDGE_BTN");
    } else {
        row->currentState = PvpListElement::WAITING_STATE;
    }
    if (row->status)
        row->status->gotoAndStop(pvpStatus->getIsOpponentOnline() ? "online" : "offline");
    if (row->flavorStatus)
        row->flavorStatus->setVisible(false);
    if (row->action) {
        row->action->setMouseChildren(false);
        listenRow(row, "click", &PvpListScreen::onActionClicked);
    }
    if (picture) {
        std::weak_ptr<PvpListScreen> weak = self();
        if (isChatEnabled) {
            std::weak_ptr<rt::MovieClip> weakPicture = picture;
            rt::ListenerId click = picture->addEventListener("click", weak, [weak](rt::Event& event) {
                if (auto screen = weak.lock())
                    screen->onChatClicked(event);
            });
            // A picture leaving the stage sheds its listeners.
            auto removed = std::make_shared<rt::ListenerId>(0);
            *removed = picture->addEventListener(rt::Event::REMOVED_FROM_STAGE, [weakPicture, click, removed] {
                if (auto p = weakPicture.lock()) {
                    p->removeEventListener(click);
                    p->removeEventListener(*removed);
                }
            });
            // A picture kept for the next game sheds them with the row's own.
            RowRecord& record = recordOf(row);
            record.listeners.push_back({picture, click});
            record.listeners.push_back({picture, *removed});
            picture->setMouseChildren(false);
            const int unread = pvpStatus->getUnreadMessageCount();
            if (row->chatIndicator)
                row->chatIndicator->setVisible(false);
            if (unread < 1) {
                if (row->messageIndicator)
                    row->messageIndicator->setVisible(false);
                if (row->chatIndicator)
                    row->chatIndicator->setVisible(pvpStatus->hasAlreadyChatAgainstOpponent());
            } else if (row->messageIndicator) {
                row->messageIndicator->setVisible(true);
                if (auto amount = textOf(row->messageIndicator, "messageAmount"))
                    amount->setText(unread >= 100 ? "+99" : std::to_string(unread));
            }
            for (const auto& mark : {row->chatIndicator, row->messageIndicator}) {
                if (mark) {
                    mark->setMouseChildren(false);
                    mark->setMouseEnabled(false);
                }
            }
        } else {
            picture->setMouseEnabled(false);
            picture->setFilters({});
            if (row->chatIndicator)
                row->chatIndicator->setVisible(false);
            if (row->messageIndicator)
                row->messageIndicator->setVisible(false);
        }
    }
    if (picture) {
        RowRecord& record = recordOf(row);
        record.picture = picture;
        record.pictureKey = pictureKey(*pvpStatus, isChatEnabled);
    }
    if (row->action)
        row->action->setVisible(true);
    row->updateState();
    row->setCacheAsBitmap(true);
    if (isLast) {
        row->bottomBg->setVisible(true);
        if (row->middleBg)
            row->middleBg->setVisible(false);
    }
}

std::shared_ptr<rt::Sprite> PvpListScreen::createPvPList()
{
    auto list = rt::Sprite::create();
    fillPvPList(*list);
    return list;
}

void PvpListScreen::fillPvPList(rt::Sprite& list)
{
    // The rows already in the list show the new games in order: building a row and putting it on
    // the stage costs far more than showing another game in it, and a relayout comes with every
    // change of the games while the player looks at the list.
    std::vector<std::shared_ptr<PvpListElement>> kept;
    kept.swap(_pvpCells);
    // The row in delete mode shows another game from now on.
    _swipedElement.reset();
    std::size_t next = 0;
    forgetGoneRows();
    const auto* entries = pvpStatusArray();
    double y = 0;
    if (entries) {
        for (const auto& entry : *entries) {
            std::shared_ptr<PvpListElement> row;
            if (entry && next < kept.size()) {
                row = kept[next++];
                showGame(row, entry, false, clearRow(row, pictureKey(*entry, isChatEnabled)));
            } else {
                row = createNewPvpElement(entry, false);
            }
            if (!row)
                continue;
            list.addChild(row);
            row->setY(y);
            y += row->middleBg ? row->middleBg->height() : row->height();
            _pvpCells.push_back(row);
        }
    }
    for (; next < kept.size(); ++next) {
        UIUtils::removeFromParent(kept[next]);
        pushListElement(kept[next]);
    }
}

std::shared_ptr<rt::Sprite> PvpListScreen::createPvPListByTurn(bool yours)
{
    auto section = rt::Sprite::create();
    auto heading = symbol("BestMatchPlaylistTop");
    auto band = rt::Shape::create();
    section->addChild(heading);
    section->addChild(band);
    if (_pvpCellHeight == 0) {
        auto row = popListElement();
        if (row && row->middleBg)
            _pvpCellHeight = rt::toInt32(row->middleBg->height());
        pushListElement(row);
    }
    double y = heading->height();
    int count = 0;
    ListElementDefinition* last = nullptr;
    if (const auto* entries = pvpStatusArray()) {
        for (const auto& entry : *entries) {
            if (!entry || entry->getIsUserTurn() != yours)
                continue;
            auto definition = std::make_unique<ListElementDefinition>();
            definition->pvpStatus = entry;
            definition->top = y;
            definition->bottom = y + _pvpCellHeight;
            definition->container = section;
            last = definition.get();
            listDefinitions.push_back(std::move(definition));
            ++count;
            y += _pvpCellHeight;
        }
    }
    if (last)
        last->isLast = true;
    else
        section->removeChild(heading);
    band->graphics().beginFill(0, 0);
    band->graphics().drawRect(0, 0, 5, y);
    band->graphics().endFill();
    translate(textOf(heading, "textfield"), yours ? "HEADING_YOUR_TURN" : "HEADING_THEIR_TURN");
    if (auto gameText = textOf(heading, "gameText"))
        TranslationManager::setText(gameText, "HEADING_GAME_COUNT", rt::Value::object({{"value", count}}));
    return section;
}

std::size_t PvpListScreen::listDefinitionCount() const { return listDefinitions.size(); }

int PvpListScreen::realisedRowCount() const
{
    return static_cast<int>(std::count_if(listDefinitions.begin(), listDefinitions.end(),
        [](const auto& definition) { return definition->elementSprite != nullptr; }));
}

void PvpListScreen::updateVisibleCells()
{
    const double stageHeight = UIUtils::stageHeight;
    const double stageWidth = UIUtils::stageWidth;
    const double s = scale();
    if (const auto& rect = _scrollableContent->scrollRect()) {
        const double offset = _scrollableContent->y()
            + s * (DEFAULT_SCROLLING_POSITION - rect->y + _pvpListElementContainer->y()
                + 0.5454545 * static_cast<double>(listDefinitions.size()));
        for (auto& definition : listDefinitions) {
            const double containerY = definition->container->y();
            const bool onScreen = offset + s * (definition->bottom + containerY) >= 0
                && offset + s * (definition->top + containerY) <= stageHeight;
            if (onScreen && !definition->elementSprite) {
                auto row = createNewPvpElement(definition->pvpStatus, false);
                if (!row)
                    continue;
                row->setY(definition->top);
                row->bottomBg->setVisible(definition->isLast);
                if (row->middleBg)
                    row->middleBg->setVisible(!definition->isLast);
                definition->container->addChild(row);
                definition->elementSprite = row;
            } else if (!onScreen && definition->elementSprite) {
                UIUtils::removeFromParent(definition->elementSprite);
                pushListElement(definition->elementSprite);
                definition->elementSprite = nullptr;
            }
        }
        for (const auto& row : _pvpCells) {
            const rt::Rectangle bounds = row->getBounds(stage().get());
            row->setVisible(bounds.y >= 0 && bounds.y + bounds.height <= stageHeight);
        }
    }
    if (_suggestedFriendScrollArea) {
        for (int i = 1; i < _suggestedFriendScrollArea->numChildren(); ++i) {
            auto panel = _suggestedFriendScrollArea->getChildAt(i);
            const rt::Rectangle bounds = panel->getBounds(stage().get());
            panel->setVisible(bounds.x >= -stageWidth && bounds.x + bounds.width <= 2 * stageWidth);
        }
    }
}

void PvpListScreen::refreshPvpListAfterNudge(const rt::Value& opponentIds)
{
    std::vector<std::string> ids;
    if (opponentIds.isArray())
        for (std::size_t i = 0; i < opponentIds.asArray()->length(); ++i)
            ids.push_back(opponentIds.at(i).toString());
    for (const auto& row : _pvpCells) {
        if (row->opponentId && std::find(ids.begin(), ids.end(), *row->opponentId) != ids.end()) {
            row->currentState = PvpListElement::WAITING_STATE;
            row->updateState();
        }
    }
    _needsUpdateLayout = true;
}

void PvpListScreen::onActionClicked(rt::Event& event)
{
    playClickSound();
    _savedScrollPosition = DEFAULT_SCROLLING_POSITION;
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    const std::string opponentId = *row->opponentId;
    if (row->shouldDelete) {
        if (PvPController* pvp = PvPController::instance())
            pvp->showDeleteConfirmationPopup(opponentId);
    } else if (row->shouldNudge) {
        if (ChatController* chat = ChatController::instance())
            chat->nudgeUser(opponentId);
    } else {
        const double height = row->middleBg ? row->middleBg->height() : row->height();
        if (IGame* game = IGame::instance())
            game->logEvent("Started/Resumed a game from the main screen",
                rt::Value::object({{"position", height > 0 ? std::ceil((row->y() + 10) / height) : 0.0}}));
        if (QuizController* quiz = QuizController::instance())
            quiz->playChallengeWithBrimbleId(opponentId);
    }
}

void PvpListScreen::onChatClicked(rt::Event& event)
{
    auto* target = dynamic_cast<rt::DisplayObject*>(event.target());
    auto row = target ? std::dynamic_pointer_cast<PvpListElement>(target->parent()) : nullptr;
    if (!row || !row->opponentId)
        return;
    _savedScrollPosition = _scrollController->scrollPosition().y;
    playClickSound();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showProfileFromId(*row->opponentId);
}

void PvpListScreen::onNewChallengeAdded(rt::Event& event)
{
    auto* row = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!row)
        return;
    translate(row->friendsScore, "NEW_CHALLENGE");
    FontManager::setFormatedText(row->friendsName, row->friendsNameString.value_or(""));
    UIUtils::truncate(row->friendsName);
}

void PvpListScreen::onDelete(rt::Event& event)
{
    auto* current = dynamic_cast<PvpListElement*>(event.currentTarget());
    if (!current)
        return;
    auto swiped = std::static_pointer_cast<PvpListElement>(current->shared_from_this());
    auto* gesture = dynamic_cast<rt::TransformGestureEvent*>(&event);
    std::shared_ptr<PvpListElement> left;
    if (auto previous = _swipedElement.lock()) {
        std::optional<std::string> state = previous->makeDeleteDisappear();
        if (previous->action && previous->action->textfield) {
            previous->action->textfield->setVisible(true);
            if (std::string key = actionLabel(state); !key.empty())
                translate(previous->action->textfield, key);
        }
        left = previous;
        _swipedElement.reset();
    }
    if (swiped != left && gesture && gesture->offsetX != 0) {
        swiped->makeDeleteAppear();
        _swipedElement = swiped;
        if (swiped->action)
            translate(swiped->action->textfield, "DELETE_BTN");
    }
}

// --- Suggested friends ---

const rt::Value* PvpListScreen::sortedFriends()
{
    FriendsCache& cache = friendsCacheForPlayer();
    return cache.sortedFriends ? &*cache.sortedFriends : nullptr;
}

bool PvpListScreen::hasDownloadedMutualFriends() { return friendsCacheForPlayer().hasDownloadedMutualFriends; }

void PvpListScreen::resetForTesting()
{
    friendsCache() = FriendsCache();
    rowListeners().clear();
    elementPool().clear();
}

void PvpListScreen::updateLayoutNewSuggestedFriends()
{
    layoutHeader();
    const bool middle = IGame::instance() && IGame::instance()->isTestEnabled("newSuggestedFriendsMiddle");
    for (std::string_view name : {"myGamesTop", "myGamesBottom", "createGameBottom"})
        if (auto piece = part(_pvpContent, name))
            piece->setVisible(false);
    _createGameBtn->setY(_carousel->y() + _carousel->height() + 20);
    detachList();
    _pvpListElementContainer = rt::Sprite::create();
    _pvpContent->addChild(_pvpListElementContainer);
    _pvpListElementContainer->setY(_createGameBtn->y() + _createGameBtn->height());
    _pvpCells.clear();
    returnRealisedRows();
    listDefinitions.clear();
    auto yourTurn = createPvPListYourTurn();
    _pvpListElementContainer->addChild(yourTurn);
    if (_suggestedFriends && !recreateSuggestedFriends) {
        if (_suggestedFriends->parent() != _pvpListElementContainer)
            _pvpListElementContainer->addChild(_suggestedFriends);
    } else {
        if (_suggestedFriends)
            UIUtils::removeFromParent(_suggestedFriends);
        _suggestedFriends = createSuggestedFriendsArea();
        _pvpListElementContainer->addChild(_suggestedFriends);
        suggestedFriendsHeight = _suggestedFriends->height();
        if (_suggestedFriendContainer && _suggestedFriendScrollArea) {
            _suggestedFriends->setX(-(UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
            if (friendScroll)
                friendScroll->removeScrollControll();
            friendScroll = ScrollController::create();
            friendScroll->displayName = "Horizontal";
            friendScroll->horizontalScrollingEnabled = true;
            friendScroll->verticalScrollingEnabled = false;
            friendScroll->displayHorizontalScrollbar = false;
            friendScroll->displayVerticalScrollbar = false;
            friendScroll->addPartnerScroller(_scrollController);
            _scrollController->addPartnerScroller(friendScroll);
            _scrollController->lockPartnerThreshold = 70;
            friendScroll->lockPartnerThreshold = 20;
            rt::Rectangle content = _suggestedFriendScrollArea->getBounds(_suggestedFriendScrollArea.get());
            const double widen = (std::isfinite(UIUtils::scaleRatio) ? UIUtils::scaleRatio : 1) * 20;
            content.width += widen;
            rt::Rectangle viewport = _suggestedFriendContainer->getBounds(_pvpContent.get());
            viewport.x = 0;
            viewport.width = UIUtils::DEFAULT_WIDTH;
            friendScroll->addScrollControll(_suggestedFriendScrollArea, _suggestedFriendContainer, viewport, content, 1);
        }
    }
    auto theirTurn = createPvPListTheirTurn();
    _pvpListElementContainer->addChild(theirTurn);
    if (middle) {
        _suggestedFriends->setY(yourTurn->y() + yourTurn->height() + 10);
        theirTurn->setY(_suggestedFriends->y() + suggestedFriendsHeight + 10);
    } else {
        theirTurn->setY(yourTurn->y() + yourTurn->height() + 10);
        _suggestedFriends->setY(theirTurn->y() + theirTurn->height() + 10);
    }
    if (!pvpStatusArray()) {
        for (const auto& piece : {_suggestedFriends, std::shared_ptr<rt::DisplayObject>(_carousel),
                 std::shared_ptr<rt::DisplayObject>(_pvpListElementContainer), std::shared_ptr<rt::DisplayObject>(_createGameBtn)})
            piece->setVisible(false);
    }
    updateScrollingContentRect(false);
    setupOnlineStatus();
}

std::shared_ptr<rt::DisplayObject> PvpListScreen::createSuggestedFriendsArea()
{
    recreateSuggestedFriends = false;
    std::shared_ptr<brim::BrimMe> me = HomeArt::signedInPlatformUser();
    IGame* game = IGame::instance();
    const bool connected = me && me->profile() && me->profile()->facebookID() && !me->profile()->facebookID()->empty()
        && game && game->isFacebookLoggedIn();
    if (!connected) {
        auto button = symbol("connectWithFacebookBTN");
        button->setMouseChildren(false);
        translate(textOf(button, "connectText"), "CONNECT_WITH_FB");
        translate(textOf(button, "textfield"), "FB_CONNECT_BUTTON_PLAY");
        std::weak_ptr<PvpListScreen> weak = self();
        addEventListenerSafe(button, "click", [weak](rt::Event&) {
            if (auto screen = weak.lock())
                screen->onFacebookConnect();
        });
        _suggestedFriendContainer = nullptr;
        _suggestedFriendScrollArea = nullptr;
        return button;
    }
    _suggestedFriendContainer = nullptr;
    _suggestedFriendScrollArea = nullptr;
    auto area = rt::Sprite::create();
    const rt::Value& friends = game->session() ? game->session()->getFriendsArray() : _friendsArray;
    if (!friends.isArray() || friends.asArray()->length() == 0) {
        recreateSuggestedFriends = true;
        return area;
    }
    if (!hasDownloadedMutualFriends()) {
        downloadMutualFriends();
        return area;
    }
    auto heading = symbol("BestMatchPlaylistTop");
    translate(textOf(heading, "textfield"), "HEADING_SUGGESTED_FRIENDS");
    if (auto gameText = textOf(heading, "gameText"))
        gameText->setVisible(false);
    heading->setX((UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
    area->addChild(heading);
    auto bottom = symbol("suggestedFriendsBottom");
    bottom->setName("bottom");
    bottom->setY(heading->height());
    area->addChild(bottom);
    _suggestedFriendContainer = bottom;
    _suggestedFriendScrollArea = part<rt::DisplayObjectContainer>(bottom, "container");
    updateSuggestedFriendsArea(friends);
    return area;
}

void PvpListScreen::downloadMutualFriends()
{
    std::weak_ptr<PvpListScreen> weak = self();
    Facebook::getInstance().requestWithGraphPath("fql",
        rt::Value::object({{"q", "SELECT name,mutual_friend_count,uid FROM user WHERE uid IN(SELECT uid2 FROM friend "
                                 "WHERE uid1=me()) order by name asc"}}),
        "GET", [weak](const rt::Value& response) {
            if (auto screen = weak.lock())
                screen->onDownloadMutualFriends(response);
        });
}

void PvpListScreen::onDownloadMutualFriends(const rt::Value& response)
{
    FriendsCache& cache = friendsCacheForPlayer();
    cache.hasDownloadedMutualFriends = true;
    IGame* game = IGame::instance();
    const rt::Value friends = game && game->session() ? game->session()->getFriendsArray() : _friendsArray;
    if (response.isObject() && response.hasOwn("data")) {
        const rt::Value data = response.get("data");
        if (!data.isArray()) {
            Logger::warn("PvpListScreen", "the mutual friends' \"data\" is not a list: no counts");
        } else if (friends.isArray()) {
            const std::size_t friendCount = friends.asArray()->length();
            const std::size_t n = std::min(friendCount, data.asArray()->length());
            for (std::size_t i = 0; i < n; ++i) {
                const rt::Value record = data.at(i);
                if (!record.isObject() || !record.hasOwn("mutual_friend_count") || !record.hasOwn("uid"))
                    continue;
                const rt::Value count = record.get("mutual_friend_count");
                const double number = count.isNumber() || count.isString() ? count.toNumber() : NAN;
                if (!std::isfinite(number)) {
                    Logger::warn("PvpListScreen", "a mutual friend count is not a number: ignored");
                    continue;
                }
                const std::string uid = record.get("uid").toString();
                for (std::size_t step = 0; step < friendCount; ++step) {
                    const rt::Value candidate = friends.at((i + step) % friendCount);
                    if (candidate.isObject() && textMember(candidate, "id") == uid) {
                        candidate.set("mutualFriendCount", rt::toInt32(number));
                        break;
                    }
                }
            }
        }
    }
    recreateSuggestedFriends = true;
    if (stage())
        onStageResized();
}

bool PvpListScreen::isPlayerInPvpArray(const rt::Value& friendData) const
{
    const auto* entries = pvpStatusArray();
    if (!entries)
        return false;
    const std::string id = textMember(friendData, "id");
    return std::any_of(entries->begin(), entries->end(), [&id](const std::shared_ptr<PvPStatus>& entry) {
        return entry && entry->getOpponentFacebookId() && *entry->getOpponentFacebookId() == id;
    });
}

std::vector<rt::Value> PvpListScreen::suggestFriends() const
{
    FriendsCache& cache = friendsCacheForPlayer();
    if (!cache.sortedFriends)
        return {};
    std::vector<rt::Value> players;
    std::vector<rt::Value> others;
    const rt::Value& sorted = *cache.sortedFriends;
    for (std::size_t i = 0; i < sorted.asArray()->length(); ++i) {
        const rt::Value f = sorted.at(i);
        if (!f.isObject() || f.get("isPlayingAgainstUser").toBoolean() || isPlayerInPvpArray(f))
            continue;
        (f.get("isPlaying").toBoolean() ? players : others).push_back(f);
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(0, GameConstants::facebookFriendDisplayCount));
    std::vector<rt::Value> suggestions;
    for (std::size_t i = 0; i < limit; ++i) {
        if (i < players.size())
            suggestions.push_back(players[i]);
        if (i < others.size())
            suggestions.push_back(others[i]);
    }
    return suggestions;
}

void PvpListScreen::updateSuggestedFriendsArea(const rt::Value& friendsArray)
{
    FriendsCache& cache = friendsCacheForPlayer();
    if (!cache.sortedFriends) {
        std::vector<rt::Value> copy;
        if (friendsArray.isArray())
            copy = friendsArray.asArray()->items;
        std::stable_sort(copy.begin(), copy.end(), [](const rt::Value& a, const rt::Value& b) {
            return a.get("mutualFriendCount").toNumber() > b.get("mutualFriendCount").toNumber();
        });
        rt::Value sorted = rt::Value::newArray();
        for (auto& f : copy)
            sorted.asArray()->push(f);
        cache.sortedFriends = sorted;
    }
    const std::vector<rt::Value> suggestions = suggestFriends();
    const std::size_t limit = static_cast<std::size_t>(std::max(0, GameConstants::facebookFriendDisplayCount));
    const std::size_t count = std::min(suggestions.size(), limit);
    if (!_suggestedFriendScrollArea)
        return;
    _suggestedFriendScrollArea->removeChildren();
    auto band = rt::Shape::create();
    _suggestedFriendScrollArea->addChild(band);
    double x = std::trunc((UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
    if (count > 0) {
        double height = 0;
        for (std::size_t i = 0; i < count; ++i) {
            auto panel = createSuggestedFriendPanel(suggestions[i]);
            panel->setX(x);
            _suggestedFriendScrollArea->addChild(panel);
            x += std::trunc(panel->width());
            height = panel->height();
        }
        band->graphics().beginFill(0xFF0000, 0);
        band->graphics().drawRect(0, 0, x, height);
        band->graphics().endFill();
        if (friendScroll) {
            rt::Rectangle content = _suggestedFriendScrollArea->getBounds(_suggestedFriendScrollArea.get());
            content.width += (std::isfinite(UIUtils::scaleRatio) ? UIUtils::scaleRatio : 1) * 20;
            friendScroll->setContentRect(content, false);
        }
    } else if (_suggestedFriendContainer) {
        _suggestedFriendContainer->removeChildren();
        if (auto area = _suggestedFriendContainer->parent())
            area->removeChildren();
        _suggestedFriendScrollArea = nullptr;
    }
}

std::shared_ptr<rt::DisplayObject> PvpListScreen::createSuggestedFriendPanel(const rt::Value& friendData)
{
    auto panel = symbol("suggestedFriendPanel");
    auto name = textOf(panel, "nameText");
    if (name) {
        name->setText(friendName(friendData));
        UIUtils::truncate(name);
        name->setY(name->y() + 20);
    }
    auto active = textOf(panel, "activeText");
    if (active)
        active->setVisible(false);
    if (friendData.get("isPlaying").toBoolean()) {
        if (name)
            name->setY(name->y() - 20);
        if (active) {
            active->setVisible(true);
            translate(active, "IM_PLAYING_LABEL");
        }
    }
    if (auto button = part<PlayQuizButton>(panel, "playButton")) {
        translate(button->textfield, "CHALLENGE_BTN");
        button->gotoAndStop("FBChallengeNormal");
        std::weak_ptr<PvpListScreen> weak = self();
        button->addEventListener("click", weak, [weak, friendData] {
            if (auto screen = weak.lock())
                screen->onClickSuggestedFriend(friendData);
        });
    }
    if (auto pic = part<rt::MovieClip>(panel, "pic")) {
        PictureManager::loadOtherUserPicture(textMember(friendData, "id"), {},
            [](const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container) {
                auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
                if (!clip || !bitmapData)
                    return;
                auto bitmap = rt::Bitmap::create(bitmapData, "auto", true);
                bitmap->setWidth(160);
                bitmap->setHeight(160);
                clip->removeChildren();
                clip->addChild(bitmap);
            },
            pic, true);
    }
    return panel;
}

void PvpListScreen::onClickSuggestedFriend(const rt::Value& friendData)
{
    PvPController* pvp = PvPController::instance();
    if (pvp && !pvp->checkCanStartNewChallenge(true))
        return;
    FriendsCache& cache = friendsCacheForPlayer();
    if (cache.sortedFriends) {
        rt::Value kept = rt::Value::newArray();
        for (std::size_t i = 0; i < cache.sortedFriends->asArray()->length(); ++i)
            if (!cache.sortedFriends->at(i).strictEquals(friendData))
                kept.asArray()->push(cache.sortedFriends->at(i));
        cache.sortedFriends = kept;
    }
    FacebookFriend facebookFriend;
    facebookFriend.fillWithFbData(friendData);
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithSuggestedFacebookFriend(facebookFriend);
}

void PvpListScreen::onFacebookConnect()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Pair Facebok Account", rt::Value::object({{"ref", "Suggested Friend Banner Clicked"}}));
    MobileAuthController* auth = MobileAuthController::instance();
    if (!auth)
        return;
    std::weak_ptr<PvpListScreen> weak = self();
    auth->pairWithFacebook("Pair Facebok Account", "Suggested Friend Banner Success")
        ->onSuccess([] {
            IGame* game = IGame::instance();
            if (!game)
                return;
            if (ShopController* shop = ShopController::instance())
                shop->addFreePlaylistAvailable();
            if (auto user = game->getUser())
                user->setHasReceivedOneTimeFacebookOffer(true);
            game->showLoadingScreen();
        })
        ->onResult([weak] {
            if (auto screen = weak.lock()) {
                screen->_needsUpdateLayout = true;
                screen->recreateSuggestedFriends = true;
            }
        });
}

} // namespace brimble
