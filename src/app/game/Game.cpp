/*
 * Builds the game's services, proxies and controllers in a fixed order and then serves as the
 * single entry point through which the rest of the program reaches them. The constructor publishes
 * the instance first, so code run by later steps can call back into a game whose members are
 * partly null; several getters test for that. After construction most methods hand their call to
 * one collaborator, such as the screen manager, the server call manager or the social-network
 * service. The methods with logic of their own deal with the return to the foreground, shared song
 * links, and questions about the current player, who is read from the session proxy.
 */
#include "app/game/Game.h"

#include "app/game/DebugKeys.h"
#include "app/game/DiskFullNotice.h"
#include "app/game/GameLikes.h"
#include "brimsdk/anes/IDeviceIdProvider.h"
#include "brimsdk/anes/IDeviceUtil.h"
#include "brimsdk/anes/INetworkInfo.h"
#include "brimsdk/anes/IStorageManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/TrackingService.h"
#include "core/display/BrimUtil.h"
#include "core/log/Logger.h"
#include "core/log/Milestones.h"
#include "core/scheduler/Scheduler.h"
#include "core/seams/IAmazonMP3.h"
#include "core/seams/IBBFacebook.h"
#include "core/seams/IJsonUtil.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/IPushNotificationManager.h"
#include "core/seams/IScreenManager.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "live/BBLiveManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ABTestingController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/TrackingController.h"
#include "logic/controller/WeeklyTournamentController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "media/Song.h"
#include "media/SongPlayerManager.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "ui/SmileyManager.h"
#include "ui/SoundManager.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/HeaderFeedListeners.h"
#include "ui/popups/header/VipTimeUIManager.h"

#include <utility>

namespace brimble {

namespace {

// On Android a return shortly after a nudge leaves the chat and the clocks alone.
constexpr int NUDGE_GRACE_MS = 30000;

// Returns a reference so that callers can replace or clear the listener in place. As a
// function-local static it exists from the first call on, and that first call also registers the
// reset that empties it between tests.
std::function<void(std::string_view)>& stepListener()
{
    static std::function<void(std::string_view)> listener;
    static const rt::testing::ResetOnce resetRegistration {"brimble::Game", &Game::resetForTesting};
    return listener;
}

// The signed-in platform user, or null (also while the library is not configured).
std::shared_ptr<brim::BrimMe> signedInMe()
{
    // The environment is tested first, so me() is not called on a library that has not been
    // configured.
    if (!brim::Brim::environment())
        return nullptr;
    return brim::Brim::me();
}

bool isProdEnvironment()
{
    return brim::Brim::environment().value_or(std::string()) == brim::Brim::ENVIRONMENT_PROD;
}

// Throws when the pointer is null, with the name completing the message: a null stage gives "Game
// needs a stage". The pointer is taken by reference, so the check leaves the argument intact for
// the later move.
template<typename T> void require(const std::shared_ptr<T>& service, const char* name)
{
    if (!service)
        throw rt::ArgumentError(std::string("Game needs ") + name);
}

} // namespace

void Game::setConstructionStepListenerForTesting(std::function<void(std::string_view step)> listener)
{
    // Passing an empty function turns the notices off again.
    stepListener() = std::move(listener);
}

// Reports a finished stage of the constructor to the test listener, "proxies" first and "complete"
// last. Not every numbered step reports. What the listener throws leaves through the constructor's
// handler, like a failure of the step itself.
void Game::constructionStep(std::string_view step)
{
    // Calling an empty std::function throws, so a run without a listener has to be told apart
    // here.
    if (stepListener())
        stepListener()(step);
}

// The services come in by value and are moved into members along the way. Once a step has moved a
// parameter it is null, so later steps must use the member. Moving a step also changes what code
// called back during construction finds: a member not yet assigned is still null.
Game::Game(std::string appVersion, std::shared_ptr<rt::Stage> stage, std::shared_ptr<IScreenManager> screenManager,
    std::shared_ptr<IBBFacebook> facebookInterface, std::shared_ptr<brim::IStorageManager> storageManager,
    std::shared_ptr<brim::INetworkInfo> networkInfo, std::shared_ptr<IPushNotificationManager> pushNotificationManager,
    std::shared_ptr<brim::IDeviceUtil> deviceUtil, std::shared_ptr<brim::IDeviceIdProvider> deviceIdProvider,
    std::shared_ptr<PlaylistPurchaseManager> playlistPurchaseManager, std::shared_ptr<AdManager> adManager,
    std::shared_ptr<IJsonUtil> jsonUtil, std::shared_ptr<IAmazonMP3> amazonMP3Interface,
    std::shared_ptr<SongPlayerManager> songPlayerManager, std::shared_ptr<ILocalDiscovery> localDiscoveryManager,
    std::vector<std::shared_ptr<Interstitial>> interstitials, std::vector<std::shared_ptr<CarouselViewInfo>> carousels)
try {
    // The arguments are checked before anything is built, so a refused construction leaves no
    // half-built game behind as the instance.
    require(stage, "a stage");
    require(screenManager, "a screen manager");
    require(facebookInterface, "a social-network service");
    require(storageManager, "a storage manager");
    require(networkInfo, "a network-status service");
    require(pushNotificationManager, "a push-notification manager");
    require(deviceUtil, "a device utility");
    require(deviceIdProvider, "a device-id provider");
    require(playlistPurchaseManager, "a playlist purchase manager");
    require(adManager, "an ad manager");
    require(jsonUtil, "a JSON utility");
    require(amazonMP3Interface, "a music-store service");
    require(localDiscoveryManager, "a nearby-player discovery manager");

    // 1. The instance first: everything built below may already reach it.
    s_instance = this;
    // Being static, the registration happens once per process, however many games are built. It
    // stands before the first reported step, so it is in place even if an early step throws.
    static const rt::testing::ResetOnce resetRegistration {"brimble::Game", &Game::resetForTesting};
    IGame::setInstance(this);
    // The header's displays hear the player's counters before any record announces one.
    HeaderFeedListeners::listen();
    // 2.
    Logger::info(Milestones::GAME_INIT);
    // 3.
    _appVersion = std::move(appVersion);
    _stage = std::move(stage);
    // The member is passed because the move above has emptied the parameter.
    Scheduler::setStage(_stage);
    // 4.
    _session = std::make_shared<SessionProxy>();
    _offers = std::make_shared<OffersProxy>();
    _matchProxy = std::make_shared<MatchProxy>();
    _profileProxy = std::make_shared<ProfileProxy>();
    constructionStep("proxies");
    // 5. The controllers see the game under construction, without its services yet.
    _controllers.build(std::move(carousels), storageManager);
    constructionStep("controllers");
    // 6.
    _serverCallManager = std::make_shared<ServerCallManager>();
    // The session proxy is dereferenced here, so step 4 must have made it.
    _soundManager = std::make_shared<SoundManager>(*_session);
    SmileyManager::init();
    constructionStep("serverCallManager");
    // 7.
    _screenManager = std::move(screenManager);
    _facebookInterface = std::move(facebookInterface);
    // Moved only now because step 5 still had to hand the parameter to the controllers.
    _storageManager = std::move(storageManager);
    _networkInfo = std::move(networkInfo);
    _pushNotificationManager = std::move(pushNotificationManager);
    // The tournament controller was built in step 5, before the game held its services, so it is
    // given the push manager afterwards.
    _controllers.weeklyTournament()->pushNotificationManager = _pushNotificationManager;
    _deviceUtil = std::move(deviceUtil);
    _deviceIdProvider = std::move(deviceIdProvider);
    _playlistPurchaseManager = std::move(playlistPurchaseManager);
    _adManager = std::move(adManager);
    constructionStep("services");
    // 8.
    _controllers.tracking()->init();
    // Runs with the services of step 7 in place but before those of step 9: the JSON utility, song
    // player, discovery manager and music store are still null on the game at this point.
    _adManager->init();
    constructionStep("trackingInit");
    // 9.
    _jsonUtil = std::move(jsonUtil);
    _songPlayerManager = std::move(songPlayerManager);
    _localDiscoveryManager = std::move(localDiscoveryManager);
    _amazonMP3Interface = std::move(amazonMP3Interface);
    constructionStep("moreServices");
    // 10.
    _liveManager = std::make_shared<BBLiveManager>();
    // The manager is stored before init() runs, so code that init() calls can already reach it
    // through the game.
    _liveManager->init();
    // The song player is the one service the checks at the top let through as null; a default one
    // is made for it here. Until this line _songPlayerManager may be null.
    if (!_songPlayerManager)
        _songPlayerManager = std::make_shared<SongPlayerManager>();
    constructionStep("liveManager");
    // 11.
    if (auto suffix = urlSchemeSuffix())
        _facebookInterface->registerSuffix(*suffix);
    // Comes after registerSuffix(), so a suffix is known before the service starts. A build
    // without a suffix goes straight to this call.
    _facebookInterface->initFacebook(GameConfig::FB_APP_ID);
    constructionStep("socialNetwork");
    // 12.
    _interstitialManager = std::make_shared<InterstitialManager>(std::move(interstitials));
    // Uses the member, since step 7 moved the parameter away; the likes share the service with the
    // game.
    _likes = std::make_shared<GameLikes>(*this, _facebookInterface);
    constructionStep("interstitialsAndLikes");
    // 13. The player's local copy lives in the game's storage.
    User::useStorage(_storageManager);
    // Must follow useStorage(), which says where the stored player is to be read from. From here
    // on getUser() answers with this user.
    _session->setUser(User::getStoredUser());
    // 14.
    TranslationManager::init();
    // 15.
    _frontendLog->install();
    // The notice takes its title from TranslationManager and shows its popup through the screen
    // manager, so it comes after steps 7 and 14.
    _diskFullNotice = std::make_shared<DiskFullNotice>(*this);
    _diskFullNotice->listen();
    // 16.
    if (!isProdEnvironment()) {
        // Stays null in production. The keys read the proxies through the game, which exist since
        // step 4.
        _debugKeys = std::make_shared<DebugKeys>(*this);
        _debugKeys->listen(_stage);
    }
    // 17.
    brim::Brim::tracking().setBatchTimer(true, 10000);
    brim::Brim::tracking().setSendBatchOnFocusOut(true);
    // 18.
    Logger::info(Milestones::GAME_INIT_COMPLETE);
    constructionStep("complete");
} catch (...) {
    // A step that throws leaves no game behind: the instance must not point at the freed object.
    // The callbacks installed so far hold the game weakly and are dead already.
    if (s_instance == this)
        s_instance = nullptr;
    // Only statics may be touched here, because the members are already destroyed when a
    // constructor's handler runs. The comparisons matter too: a refused argument throws before
    // step 1, and an earlier game must then stay the instance. The exception is rethrown by itself
    // at the end of the handler.
    if (IGame::instance() == this)
        IGame::setInstance(nullptr);
}

Game::~Game()
{
    // Cleared only while it still points here. If game B was built while game A lived, B is the
    // instance, and destroying A must leave it so.
    if (s_instance == this)
        s_instance = nullptr;
    if (IGame::instance() == this)
        IGame::setInstance(nullptr);
}

// Picks the suffix by the first match, so the order decides when several apply: a premium build
// whose bundle id contains "Brimble2" gets "bb2", not "premium". The search is case-sensitive. No
// match gives nullopt, and step 11 then registers nothing.
std::optional<std::string> Game::urlSchemeSuffix()
{
    const std::string id = GameConstants::bundleId.value_or(std::string());
    auto contains = [&](std::string_view part) { return id.find(part) != std::string::npos; };
    if (contains("BrimbleTest"))
        return "bbtest";
    if (contains("BrimbleAlpha"))
        return "bbalpha";
    if (contains("Brimble2"))
        return "bb2";
    if (contains("inhouse"))
        return "bbbeta";
    if (GameConstants::isPremium)
        return "premium";
    return std::nullopt;
}

void Game::showMainScreen()
{
    _mainScreenFlow->showMainScreen();
}

FuturePtr<rt::Value> Game::checkVersion()
{
    return _versionCheck->check();
}

void Game::logout()
{
    _mainScreenFlow->logout();
}

// Runs when the app comes back to the foreground. The first three calls happen on every return;
// the rest is skipped on Android soon after a nudge.
void Game::onFocusIn()
{
    _facebookInterface->activateApp();
    removeYoutubeVideo();
    _liveManager->checkEnabled();

    // With a nudge at 100000 ms, a return at 120000 gives 20000 and stops here, while one at
    // 130000 gives 30000, which is not below the limit, and goes on. Stopping also skips the
    // request clean-up, the player discovery and the quiz below.
    if (DeviceUtil::isAndroid() && rt::getTimer() - _controllers.chat()->lastNudgeTimestamp < NUDGE_GRACE_MS)
        return;
    if (_screenManager->isChatScreen())
        _controllers.chat()->refreshMessages();
    BestMatchesClockUIManager::sync();
    ClockUIManager::sync();
    VipTimeUIManager::sync();
    clearFacebookRequests();
    auto me = signedInMe();
    auto user = getUser();
    // Discovery announces the platform user's id but obeys a setting of the game's own user, so
    // both must be present.
    if (_localDiscoveryManager->isSupported() && me && user && user->getIsLocalDiscoveryEnabled())
        _localDiscoveryManager->startAssistant(GameConstants::LOCAL_DISCOVERY_SERVICE_NAME, me->id());
    // An open popup keeps the quiz from being resumed. There may also be no quiz at all, hence the
    // test of the instance.
    if (DeviceUtil::isAndroid() && !_screenManager->getCurrentPopUp()) {
        if (QuizController* quiz = QuizController::instance())
            quiz->resumeGame();
    }
}

void Game::goToAppStore()
{
    _versionCheck->goToAppStore();
}

void Game::showNoInternetConnectionPopup()
{
    _versionCheck->showNoInternetConnectionPopup();
}

void Game::onShowNoInternetConnectionPopupDismissed()
{
    _versionCheck->onNoInternetConnectionPopupDismissed();
}

void Game::processYouTubePermalink(const std::string& songId)
{
    // The null song opens the detail screen empty at once; the server's answer fills it later.
    _screenManager->showSongDetailScreen(nullptr);
    // The answer may arrive after this game is destroyed. The weak token expires with the game, so
    // the callback can find that out without touching its bare this.
    std::weak_ptr<int> alive = _alive;
    _serverCallManager->processYouTubePermalink(songId, getUserId(), [this, alive](const rt::Value& data) {
        if (!alive.expired())
            onYouTubePermalinkDataFromServer(data);
    });
}

void Game::onYouTubePermalinkDataFromServer(const rt::Value& data)
{
    rt::Value object;
    try {
        // Text is decoded as it stands; any other value is first turned into text. A decoding
        // failure is caught and logged, so it does not reach the server call's callback.
        object = _jsonUtil->decode(data.isString() ? data.asString() : data.toString());
    } catch (const std::exception&) {
        Logger::error("youtube permalink", "Wrong data sent");
        return;
    }
    // A null answer has no song to show. Only an object can describe one: any other answer is as
    // wrong as text that is not JSON, and both leave the empty screen as it is.
    if (object.isNullish())
        return;
    if (!object.isObject()) {
        Logger::error("youtube permalink", "Wrong data sent");
        return;
    }
    // The answer carries the address as soundUrl. It is copied to songUrl, over any value already
    // there, before the Song is built from the object.
    object.set("songUrl", object.get("soundUrl"));
    // The false keeps the song from starting to play by itself.
    _screenManager->showSongDetailScreen(std::make_shared<Song>(object), false);
}

void Game::showErrorPopup(
    const std::string& title, const std::optional<std::string>& msg, Callback callback, bool useNative)
{
    // Only a missing message is replaced by the authentication text; an empty one is shown as it
    // is.
    std::string text = msg ? *msg : TranslationManager::getText("AUTHENTICATION_ERROR_POPUP_BODY");
    _screenManager->showErrorPopup(title, text, std::move(callback), useNative);
}

void Game::showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
    const std::optional<std::string>& buttonText, bool error, bool useNative)
{
    // Here an empty label counts as missing too, unlike the message in showErrorPopup(), so the
    // button is not left blank.
    std::string button = buttonText && !buttonText->empty() ? *buttonText : TranslationManager::getText("OK_BTN");
    _screenManager->showOneButtonPopup(title, text, std::move(buttonCallback), button, error, useNative);
}

void Game::showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
    Callback buttonNoCallback, const std::optional<std::string>& buttonYesText,
    const std::optional<std::string>& buttonNoText, bool useNative, TextProcessFunction textProcessFunction)
{
    // The labels are passed on even when missing; no default is chosen at this level.
    _screenManager->showTwoButtonPopup(title, text, std::move(buttonYesCallback), std::move(buttonNoCallback),
        buttonYesText, buttonNoText, useNative, std::move(textProcessFunction));
}

void Game::showLoadingScreen()
{
    Logger::info("showLoadingScreen");
    _screenManager->showLoadingScreen();
}
void Game::removeLoadingScreen()
{
    _screenManager->removeLoadingScreen();
}
void Game::removePopup()
{
    _screenManager->removePopup();
}
void Game::showPreviousScreen()
{
    _screenManager->showPreviousScreen();
}
void Game::showReturningUser()
{
    _screenManager->showReturningUser();
}
void Game::removePullUp()
{
    _screenManager->removePullUp();
}
void Game::showFreeCoinsPopUp()
{
    _screenManager->showFreeCoinsPopUp();
}
void Game::cancelYouTubeSearch()
{
    _screenManager->cancelYouTubeSearch();
}
void Game::removeYoutubeVideo()
{
    _screenManager->removeYoutubeVideo();
}
std::shared_ptr<rt::Sprite> Game::showPostToFriendPopUp(bool setupPopUp)
{
    return _screenManager->showPostToFriendPopUp(setupPopUp);
}
void Game::showSongDetails(const std::shared_ptr<Song>& song, bool startPlayingSong)
{
    _screenManager->showSongDetailScreen(song, startPlayingSong);
}

std::shared_ptr<User> Game::getUser() const
{
    // The instance is public from step 1 but the session exists only from step 4, so a call in
    // between gets null.
    return _session ? _session->getUser() : nullptr;
}

// Without a user this logs a warning and returns an empty string. Callers here, such as
// sendRateFeedback() and getPushToken(), pass that empty id on to the server call and do not stop.
std::string Game::getUserId() const
{
    auto user = getUser();
    if (!user) {
        Logger::warn("No User", "cannot get user id");
        return {};
    }
    return user->getUserId();
}

std::optional<std::string> Game::getUserFacebookId() const
{
    auto user = getUser();
    if (!user)
        return std::nullopt;
    return user->getFacebookId();
}

// Tries three sources in turn: the signed-in platform profile, then first and last name, then the
// login. Both names must be filled: "Ann" with an empty last name falls through to the login.
std::optional<std::string> Game::getUserName() const
{
    if (auto me = signedInMe())
        return BrimUtil::getBrimDisplayName(me->profile().get());
    auto user = getUser();
    if (!user)
        return std::nullopt;
    if (!user->getFirstName().empty() && !user->getLastName().empty())
        return User::getFbName(user->getFirstName(), user->getLastName());
    return user->getLogin();
}

// No user, or one without a positive creation time, counts as new.
bool Game::isNewPlayer() const
{
    auto user = getUser();
    if (!user || !(user->getCreationTimestamp() > 0))
        return true;
    // The clock gives milliseconds and the creation time is in seconds. Created at 1000000 and
    // asked at 1000600000 ms, the age is 1000600 - 1000000 = 600 seconds. An age equal to the time
    // frame is no longer new.
    return rt::now() / 1000 - user->getCreationTimestamp() < GameConstants::newUserTimeFrame;
}

bool Game::isBeginnerPlayer() const
{
    const auto& list = _session->getPvpStatusArray();
    // A missing list means no, but an empty one means yes. The limit itself still counts as a
    // beginner.
    return list && list->size() <= static_cast<std::size_t>(GameConstants::MAX_PVP_AS_BEGINNER);
}

bool Game::isFacebookLoggedIn() const
{
    // The service is null until step 7, and a question asked before that is answered with no.
    return _facebookInterface && _facebookInterface->isLogIn();
}

bool Game::isCurrentUserVip() const
{
    auto me = signedInMe();
    // The platform user may have no VIP record, so it is tested before its state is read.
    return me && me->vip() && me->vip()->isActive();
}

// Answers from the user's online-status setting, not from the network; hasInternetConnection() is
// the one to ask about that.
bool Game::isCurrentUserOnline() const
{
    auto user = getUser();
    return user && user->getIsOnlineStatusShown();
}

bool Game::hasInternetConnection() const
{
    return _serverCallManager->hasInternetConnection();
}

bool Game::isTestEnabled(const std::string& name) const
{
    // Reads as off while the A/B controller does not exist yet.
    return _controllers.abTesting() && _controllers.abTesting()->isTestEnabled(name);
}

std::string Game::getDeviceModel() const
{
    return _deviceUtil->getDeviceModel();
}

// Joins manufacturer and model without a separator: "Acme" and "X1" give "AcmeX1". getPushToken()
// sends this same text, so its form is part of what the server receives.
std::string Game::getDeviceType() const
{
    return DeviceUtil::getManufacturer() + _deviceUtil->getDeviceModel();
}

std::shared_ptr<ILiveManager> Game::liveManagerInterface() const
{
    return _liveManager;
}

bool Game::isAmazon() const
{
    // Looks in the model only, not in the manufacturer, and with exact case; the word may stand
    // anywhere in it.
    return getDeviceModel().find("Amazon") != std::string::npos;
}

bool Game::isAndroidWithoutAmazon() const
{
    return DeviceUtil::isAndroid() && !isAmazon();
}

void Game::logEvent(const std::string& type, const rt::Value& properties)
{
    // Events logged before the tracking controller is built are dropped silently.
    if (_controllers.tracking())
        _controllers.tracking()->logEvent(type, properties);
}

void Game::logError(const std::string& errorId, const std::string& message)
{
    // Errors logged while the controllers are still being built have nowhere to go yet.
    if (_controllers.tracking())
        _controllers.tracking()->logError(errorId, message);
}

// Needs the tracking controller, so unlike logEvent() it may be called only once the controllers
// are built. The same id has to be given to logEndTimedEvent() to stop the event.
void Game::logStartTimedEvent(const std::string& id)
{
    _controllers.tracking()->startTimedEvent(id);
}

void Game::logEndTimedEvent(const std::string& id)
{
    _controllers.tracking()->stopTimedEvent(id);
}

void Game::trackCampaignClick(int counter, const std::string& campaignId)
{
    _serverCallManager->trackCampaignClick(counter, campaignId);
}

void Game::sendRateFeedback(const std::string& feedback, int rate)
{
    _serverCallManager->sendRateFeedback(getUserId(), feedback, rate);
}

void Game::sendMobileVersionText(const std::string& phoneNumber, DataCallback callback)
{
    _serverCallManager->sendMobileVersionText(getUserId(), phoneNumber, std::move(callback));
}

void Game::sendMobileVersionEmail(const std::string& emailAddress, DataCallback callback)
{
    _serverCallManager->sendMobileVersionEmail(getUserId(), emailAddress, std::move(callback));
}

void Game::getPushToken(DataCallback callback)
{
    rt::Value data = rt::Value::object({
        {"userId", getUserId()},
        {"deviceType", getDeviceType()},
        {"isPremium", GameConstants::isPremium},
        {"isDev", GameConstants::isDev},
    });
    _serverCallManager->getPushToken(data, std::move(callback));
}

void Game::sendUnblockRequest()
{
    // Opens the help page; no request goes to the server from here.
    openUrl(HELP_URL());
}

bool Game::hasFbPermissions(const rt::Value& permissions)
{
    return _facebookInterface->hasPermissions(permissions);
}

bool Game::userLikePage(const std::string& pageId)
{
    return _facebookInterface->isLikingPageOnFacebook(pageId);
}

void Game::postOnWallWithoutUI(const std::string& name, const std::string& picture, const std::string& link,
    const std::string& caption, const std::string& description, const std::optional<std::string>& to,
    DataCallback callback, const std::string& message, const rt::Value& actions)
{
    _facebookInterface->postWithGraphApi(
        name, picture, link, caption, description, to, std::move(callback), message, actions);
}

void Game::storeFbPostStatus(bool value, const std::string& opponentId)
{
    auto user = getUser();
    if (!user)
        return;
    // The choice is kept on the user and, when there is a match status for this opponent, copied
    // to that as well, so the two agree.
    user->setPostOnFbWallForOpponentId(value, opponentId);
    if (auto status = _controllers.pvp()->getPvpStatus(opponentId))
        status->setFbPostSettings(value);
}

void Game::clearFacebookRequests()
{
    // Called on each return to the foreground that gets that far, hence the test for a user and a
    // login before the service is used.
    if (getUser() && _facebookInterface->isLogIn()) {
        _facebookInterface->deleteInvites();
        _controllers.session()->fetchDisplayedFriends(true);
    }
}

void Game::like(const std::shared_ptr<ILikeableObject>& object)
{
    _likes->like(object);
}

void Game::unlike(const std::shared_ptr<ILikeableObject>& object)
{
    _likes->unlike(object);
}

void Game::isLiked(const rt::Value& objects, const std::string& userId)
{
    _likes->isLiked(objects, userId);
}

void Game::isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> isReadyCallback)
{
    _likes->isLikedDataReady(std::move(isReadyCallback));
}

void Game::logoutSession()
{
    // Ends the session only, without the main-screen flow that logout() uses. With no session
    // controller there is nothing to end.
    if (SessionController* session = SessionController::instance())
        session->logout();
}

std::string Game::getText(const std::string& key)
{
    return TranslationManager::getText(key);
}

// Forgets the instance without destroying it. A game still alive then no longer matches
// s_instance, and its destructor leaves a newer one in place. Clearing the listener keeps one
// test's listener from hearing the next test's construction.
void Game::resetForTesting()
{
    IGame::resetLinksForTesting();
    stepListener() = nullptr;
    s_instance = nullptr;
}

} // namespace brimble
