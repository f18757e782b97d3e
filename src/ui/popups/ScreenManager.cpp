#include "ui/popups/ScreenManager.h"

#include "ui/generic/Screen.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/util/DeviceUtil.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/TapjoyAIR.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOrientationEvent.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/reflect/Reflection.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/ScreenManagerBanner.h"
#include "ui/popups/ScreenManagerNotifications.h"
#include "ui/screens/LoadingScreen.h"

namespace brimble {

namespace {

std::function<bool()>& introHook()
{
    static std::function<bool()> hook;
    return hook;
}

ScreenRegistry& reg()
{
    return ScreenRegistry::instance();
}

} // namespace

void ScreenManager::setIntroIsVisible(std::function<bool()> introIsVisible)
{
    introHook() = std::move(introIsVisible);
}

ScreenManager::ScreenManager(std::shared_ptr<rt::Stage> stage)
{
    // 1.
    _onCurrentScreenWillChange = std::make_shared<ScreenChangeSignal>();
    // 2.
    _currentScreen = rt::Sprite::create();
    _stage = std::move(stage);
    // 3.
    _currentScreenLayer = rt::Sprite::create();
    _overlayLayer = rt::Sprite::create();
    _loadingScreenLayer = rt::Sprite::create();
    _popupLayer = rt::Sprite::create();
    _notificationLayer = rt::Sprite::create();
    _overlay = rt::Sprite::create();
    _overlay->graphics().beginFill(0, 0.8);
    _overlay->graphics().drawRect(0, 0, UIUtils::stageWidth, UIUtils::stageHeight);
    _overlay->graphics().endFill();
    // 4.
    _stage->addChildAt(_currentScreenLayer, 0);
    _stage->addChildAt(_overlayLayer, 1);
    _stage->addChildAt(_loadingScreenLayer, 2);
    _stage->addChildAt(_popupLayer, 3);
    _stage->addChildAt(_notificationLayer, 4);
    _notifications = std::make_shared<ScreenManagerNotifications>(_notificationLayer);
    _messageBoxes = std::make_shared<ScreenManagerMessageBoxes>(
        ScreenManagerMessageBoxes::PopUps {[this](const std::shared_ptr<rt::Sprite>& box) { setCurrentPopUp(box); },
            [this] { return _currentPopUp; }, [this] { removePopup(); }});
    // 5. The listeners live as long as this manager. The stage is the orientation event's target,
    // where only listeners of the target phase hear it.
    _subscriptions.listen(
        _stage, rt::StageOrientationEvent::ORIENTATION_CHANGING, [this](rt::Event& e) { onOrientationChanging(e); },
        false, 99);
    _banner = std::make_unique<ScreenManagerBanner>(_stage, [this] { return shouldDisplayBanner(); });
    // One press of the back key is one step back: a popup on top is that step, before the screen's
    // own back action (which would leave the screen as well) and before the phone's default. The
    // application object may be replaced while the manager lives on, so nothing is taken off it at
    // the manager's end: the listener expires with the manager's subscriptions.
    rt::NativeApplication::instance().addEventListener(
        rt::KeyboardEvent::KEY_DOWN, _subscriptions.lifetime(), [this](rt::KeyboardEvent& e) { onBackKey(e); }, false,
        BACK_KEY_PRIORITY);
    // 6. The offer wall's connection values are settings and are never logged.
    const GameConfig::ServiceKeys& keys = GameConfig::serviceKeys();
    if (DeviceUtil::isiOS())
        TapjoyAIR::requestTapjoyConnect(keys.TAPJOY_IOS_APP_ID, keys.TAPJOY_IOS_APP_SECRET_KEY, nullptr);
    else
        TapjoyAIR::requestTapjoyConnect(keys.TAPJOY_ANDROID_APP_ID, keys.TAPJOY_ANDROID_APP_SECRET_KEY, nullptr);
}

ScreenManager::~ScreenManager() = default;

void ScreenManager::shown(std::string_view operation, std::string_view detail)
{
    Logger::info("ScreenManager." + std::string(operation), detail);
}

// ---- Screens and history ----

std::shared_ptr<rt::DisplayObject> ScreenManager::getCurrentScreen()
{
    return _currentScreen;
}

void ScreenManager::showScreen(const rt::ClassInfo& screenClass, bool keepPreviousScreen)
{
    auto screen = std::dynamic_pointer_cast<rt::Sprite>(screenClass.create());
    if (!screen) {
        Logger::error("showScreen: " + std::string(screenClass.name()) + " is not available yet");
        return;
    }
    setCurrentScreen(screen, keepPreviousScreen);
}

void ScreenManager::setCurrentScreen(const std::shared_ptr<rt::Sprite>& screen, bool keepPreviousScreen)
{
    // 1.
    _onCurrentScreenWillChange->dispatch(screen, _currentScreen);
    // 2.
    bool droppedUnstackable = keepPreviousScreen && _currentScreen && _history.keep(_currentScreen);
    // 3.
    std::shared_ptr<rt::Sprite> outgoing = _currentScreen;
    // 4. - 6.
    removePopup();
    removeLoadingScreen();
    removeCurrentScreen();
    // 7.
    _currentScreen = screen;
    _currentScreenLayer->addChild(screen);
    // 8. An unstackable screen lives on only as its record: it goes like a replaced one, so that
    // its listeners do not keep it reacting.
    if (outgoing && outgoing != screen && (!keepPreviousScreen || droppedUnstackable))
        ScreenManagerHistory::release(outgoing);
}

void ScreenManager::showPreviousScreen()
{
    std::shared_ptr<rt::Sprite> entry = _history.takeBack();
    if (!entry)
        return;
    setCurrentScreen(entry, false);
    // Back at the home the history starts again, from the main flow.
    if (reg().PvpListScreen.matches(entry)) {
        emptyPreviousScreens();
        if (IGame* game = IGame::instance())
            game->showMainScreen();
    }
    shown("showPreviousScreen");
}

void ScreenManager::setCacheScreenAsBitmap(bool value)
{
    if (_currentScreen)
        _currentScreen->setCacheAsBitmap(value);
}

void ScreenManager::removeCurrentScreen()
{
    if (_currentScreen && _currentScreenLayer->contains(_currentScreen)) {
        UIUtils::removeFromParent(_currentScreen);
        _currentScreen = nullptr;
    }
}

bool ScreenManager::isCurrentScreen(const rt::ClassInfo& testScreen)
{
    // The class itself: a class whose name merely contains the current one's is another screen.
    return _currentScreen && _currentScreen->classInfo().qualifiedName == testScreen.qualifiedName;
}

// ---- Popups ----

void ScreenManager::setCurrentPopUp(const std::shared_ptr<rt::Sprite>& popup)
{
    removePopup();
    removeLoadingScreen();
    _frozenTexts.freeze(FREEZE_NATIVE_TEXTS_REASON_POPUP);
    if (_currentScreen)
        _currentScreen->setCacheAsBitmap(true);
    _overlayLayer->addChild(_overlay);
    _currentPopUp = popup;
    _popupLayer->addChild(popup);
}

void ScreenManager::onBackKey(rt::KeyboardEvent& event)
{
    if (event.keyCode != MobileUIUtils::BACK_KEY_CODE || !_currentPopUp)
        return;
    event.stopImmediatePropagation();
    event.preventDefault();
    removePopup();
}

void ScreenManager::setCurrentTutorialOverlay(const std::shared_ptr<rt::Sprite>& popup)
{
    removePopup();
    removeLoadingScreen();
    if (_currentScreen)
        _currentScreen->setCacheAsBitmap(true);
    _currentPopUp = popup;
    _popupLayer->addChild(popup);
}

void ScreenManager::removePopup()
{
    if (!_currentPopUp)
        return;
    std::shared_ptr<rt::Sprite> removed = _currentPopUp;
    if (_currentScreen)
        _currentScreen->setCacheAsBitmap(false);
    _overlayLayer->removeChildren();
    _popupLayer->removeChildren();
    _currentPopUp = nullptr;
    _frozenTexts.unfreeze(FREEZE_NATIVE_TEXTS_REASON_POPUP);
    // A box answered through a future and taken away unanswered would leave its caller waiting.
    _messageBoxes->removed(removed);
}

IScreenManager::FuturePtr ScreenManager::showPopUpWithFuture(
    const PopUpWithFutureFactory& popupClass, std::vector<rt::Value> rest)
{
    auto future = TriggerFuture<rt::Value>::create();
    std::optional<rt::Value> array;
    if (!rest.empty()) {
        array = rt::Value::newArray();
        for (auto& value : rest)
            array->asArray()->push(std::move(value));
    }
    if (auto popup = popupClass ? popupClass(future, array) : nullptr) {
        setCurrentPopUp(popup);
        shown("showPopUpWithFuture");
    }
    return future;
}

// ---- Loading screen, notification layer, banner ----

void ScreenManager::showLoadingScreen()
{
    _frozenTexts.freeze(FREEZE_NATIVE_TEXTS_REASON_LOADING_SCREEN);
    // The box taken away first: its caller hears of it at once and may show or remove the loading
    // screen itself (a shop's load error going back to the main screen) before this one is made.
    if (!reg().GenericPopUp.matches(_currentPopUp))
        removePopup();
    if (!_loadingScreen)
        _loadingScreen = LoadingScreen::create();
    _overlayLayer->addChild(_overlay);
    _loadingScreenLayer->addChild(_loadingScreen);
    shown("showLoadingScreen");
}

void ScreenManager::updateLoading()
{
    if (_loadingScreen)
        _loadingScreen->updateLoading();
}

void ScreenManager::removeLoadingScreen()
{
    _loadingScreen = nullptr;
    _loadingScreenLayer->removeChildren();
    if (!_currentPopUp)
        _overlayLayer->removeChildren();
    _frozenTexts.unfreeze(FREEZE_NATIVE_TEXTS_REASON_LOADING_SCREEN);
}

IScreenManager::FuturePtr ScreenManager::toast(const std::string& message, const std::string& type)
{
    return _notifications->toast(message, type);
}

bool ScreenManager::isAchievementNotificationDisplayed()
{
    return _notifications->isAchievementNotificationDisplayed();
}

int ScreenManager::numberOfAchievementNotificationsQueued()
{
    return _notifications->numberQueued();
}

void ScreenManager::queueAchievementNotification(const std::string& name, const std::string& imageUrl)
{
    _notifications->queueAchievementNotification(name, imageUrl);
}

bool ScreenManager::shouldDisplayBanner()
{
    IGame* game = IGame::instance();
    return reg().PvpListScreen.matches(_currentScreen) && !_currentPopUp && !GameConstants::isPremium
        && !(game && game->isCurrentUserVip()) && !(_loadingScreen && _loadingScreenLayer->contains(_loadingScreen))
        && !(introHook() && introHook()());
}

void ScreenManager::onOrientationChanging(rt::Event& event)
{
    if (event.cancelable() && AirCapabilities::instance().getDeviceModel().find("iPad") == std::string::npos)
        event.preventDefault();
}

} // namespace brimble
