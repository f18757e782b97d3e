/*
 * Runs the program from its root display object: early tracking and logging, stage setup, the
 * start of the game, and its moves to and from the background. Control passes from construct() to
 * onAddedToStage(), then on the first frame to onStart(), which builds the services and the Game
 * and leaves the rest to futures. The login state, the version answer and the intro animation are
 * such futures, and later steps join them instead of polling. Callbacks that use this first test
 * the _alive token; others reach the game through Game::instance() and accept null.
 */
#include "app/main/Main.h"

#include "app/game/Game.h"
#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "art/widgets/WidgetBases.h"
#include "async/FutureTimer.h"
#include "async/TimerFuture.h"
#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "brimsdk/utils/BrimTools.h"
#include "core/log/AnalyticsConstants.h"
#include "core/log/Logger.h"
#include "core/log/Milestones.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/BackgroundFetchController.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/LocalRetentionController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/TrackingController.h"
#include "logic/interstitials/InterstitialsDefinition.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "media/SongPlayerManager.h"
#include "platform/AppsFlyerManager.h"
#include "platform/CrashlyticsController.h"
#include "platform/DeviceIdProvider.h"
#include "platform/FacebookMobile.h"
#include "platform/GameCenterManager.h"
#include "platform/MobileAdManager.h"
#include "platform/MobileAirCapabilities.h"
#include "platform/MobileAmazonMP3.h"
#include "platform/MobileDeviceUtil.h"
#include "platform/MobileFlurryTracker.h"
#include "platform/MobileJSonUtil.h"
#include "platform/MobileLocalDiscoveryManager.h"
#include "platform/MobileSongPlayerManager.h"
#include "platform/NetworkInfo.h"
#include "platform/PushNotificationManager.h"
#include "platform/SingleSignOnManager.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/Flurry.h"
#include "platform/native/PushNotification.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOrientationEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/InvokeEvent.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/loop/UncaughtErrorEvent.h"
#include "runtime/media/SoundMixer.h"
#include "runtime/text/Font.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUps.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/home/CarouselDefinitions.h"
#include "ui/tween/Tween.h"

#include <algorithm>
#include <array>

namespace brimble {

namespace {

constexpr std::string_view APP_ID = "Brimble";
constexpr std::string_view ENVIRONMENT = "prod";
constexpr std::string_view QUALITY_LOW = "low";
constexpr std::string_view QUALITY_MEDIUM = "medium";
// These ids go out in the error reports for a failed platform configuration and a failed version
// check, which keeps the two apart.
constexpr int BRIM_CONFIG_ERROR_ID = 1001;
constexpr int CHECK_VERSION_ERROR_ID = 1002;

// introIsVisible() recognises the intro by these names, and showIntroAnimation() picks from the
// same three. A name added there must be added here too, or that intro counts as not visible.
constexpr std::array<std::string_view, 3> INTRO_SYMBOLS {"Intro640x960", "Intro640x1136", "Intro1536x2048"};

using Result = Either<Failure, rt::Value>;

ErrorReport errorReport(int id, std::string message)
{
    ErrorReport report;
    report.errorID = id;
    report.message = std::move(message);
    return report;
}

bool hasText(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// The signed-in platform user; null also while the library is not configured.
bool platformUserSignedIn()
{
    // The environment is tested first, so me() is not called before the library is configured.
    return brim::Brim::environment().has_value() && brim::Brim::me() != nullptr;
}

} // namespace

RT_DISPLAY_CLASS_INFO(Main, "brimble::Main")

Main::Main() = default;

// Construction has two steps so that construct() registers its listeners on an object a shared_ptr
// already owns.
std::shared_ptr<Main> Main::create()
{
    std::shared_ptr<Main> main(new Main());
    main->construct();
    return main;
}

// The order matters: tracking is prepared first, then the logger gets its mask and its event sink,
// and only then is the first line logged. The stage is not available yet, so everything that needs
// it waits for onAddedToStage().
void Main::construct()
{
    // 1-3.
    _lastFocusIn = rt::getTimer();
    _flurryTracker = std::make_shared<MobileFlurryTracker>();
    // Lets the static introIsVisible() find the root object; the destructor clears it again.
    s_instance = this;
    // 4. Tracking is usable before the platform library is configured.
    brim::Brim::tracking().preInitConfig(
        std::string(APP_ID), std::string(ENVIRONMENT), rt::NativeApplication::instance().descriptor().versionNumber);
    // 5. Before the first line: credentials never leave in clear, and remote lines join the
    // platform's tracking batch.
    Logger::setMask([](std::string_view text) { return brim::LogMask::mask(text); });
    Logger::setTrackEvent([](const std::string& eventName, const rt::Value& data) {
        brim::Brim::tracking().trackEvent(eventName, data, false);
    });
    Logger::init(std::make_shared<DeviceIdProvider>(), std::make_shared<MobileAirCapabilities>(), Logger::LEVEL_INFO,
        Logger::LEVEL_ERROR);
    // 6.
    Logger::milestone(Milestones::START_EXECUTION);
    // 7.
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &Main::onAddedToStage, false, 0, true);
    // The pre-loader hands launch events on by dispatching them here, possibly before the game
    // can take them.
    addEventListener(rt::InvokeEvent::INVOKE, this, &Main::onInvokeDispatchedHere);
}

Main::~Main()
{
    // Cleared only if it still points at this object, so destroying an older root does not unset a
    // newer one.
    if (s_instance == this)
        s_instance = nullptr;
    // The timer repeats without end, so it has to be stopped if the root goes while the intro is
    // still up.
    if (loadingTimer)
        loadingTimer->stop();
}

// Handed to the ScreenManager in onStart() as a plain function, which is why it works through
// s_instance and answers false without one. Only direct children are searched, and that is where
// showIntroAnimation() puts the symbol.
bool Main::introIsVisible()
{
    if (!s_instance)
        return false;
    for (const auto& child : s_instance->children()) {
        // The cast gives null for children that are not symbols, and the manifest can be null too;
        // both are passed over.
        const auto* symbol = dynamic_cast<const Symbol*>(child.get());
        const SymbolManifest* manifest = symbol ? symbol->manifest() : nullptr;
        if (manifest && std::find(INTRO_SYMBOLS.begin(), INTRO_SYMBOLS.end(), manifest->name) != INTRO_SYMBOLS.end())
            return true;
    }
    return false;
}

// Prepares the stage once and arms the first-frame handler that starts the game. Without a stage
// it returns early, and neither that handler nor the error listener is registered.
void Main::onAddedToStage()
{
    // 1.
    Logger::info(Milestones::ADDED_TO_STAGE);
    rt::SoundMixer::setAudioPlaybackMode(rt::SoundMixer::AUDIO_PLAYBACK_MODE_MEDIA);
    // 2.
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &Main::onAddedToStage);
    std::shared_ptr<rt::Stage> stage = this->stage();
    if (!stage)
        return;
    computeSize(stage);
    // 3.
    stage->setQuality(std::string(QUALITY_MEDIUM));
    // Top-left alignment without scaling keeps stage coordinates equal to screen pixels, so the
    // layout does its own scaling with the ratio from computeSize().
    stage->setAlign("TL");
    stage->setScaleMode("noScale");
    // 4.
    stage->addEventListener(rt::StageOrientationEvent::ORIENTATION_CHANGING, this, &Main::onOrientationChanging);
    addEventListener(rt::Event::ENTER_FRAME, this, &Main::frameHandler, false, 0, true);
    rt::NativeApplication::instance().uncaughtErrorEvents().addEventListener(
        rt::UncaughtErrorEvent::UNCAUGHT_ERROR, this, &Main::uncaughtErrorHandler);
}

// Fills the shared layout values, which showIntroAnimation() reads later. The smaller of the two
// ratios wins, so the default layout fits both ways: 2.0 across and 1.5 down gives 1.5. The Kindle
// Fire correction has to come first, since a height of 600 counts as 580 in the ratio.
void Main::computeSize(const std::shared_ptr<rt::Stage>& stage)
{
    UIUtils::stageWidth = rt::toInt32(stage->fullScreenWidth());
    UIUtils::stageHeight = rt::toInt32(stage->fullScreenHeight());
    // The Kindle Fire's system bar takes the bottom of its full-screen height.
    if (AirCapabilities::instance().getDeviceModel() == KINDLE_FIRE_MODEL)
        UIUtils::stageHeight -= 20;
    UIUtils::scaleRatio
        = std::min(UIUtils::stageWidth / UIUtils::DEFAULT_WIDTH, UIUtils::stageHeight / UIUtils::DEFAULT_HEIGHT);
    UIUtils::stage = stage;
    // Taken once from the stage. The frame rate changes in onFocusOut() and onFocusIn() do not
    // update it.
    Tween::FRAME_RATE = rt::toUint32(stage->frameRate());
}

void Main::frameHandler()
{
    Logger::info(Milestones::START_LOADING_SWF);
    // The game's code is linked into the program: it is all there as soon as the root is on the
    // stage, so the start comes on the first frame.
    removeEventListener(rt::Event::ENTER_FRAME, this, &Main::frameHandler);
    // The listener is already removed at this point, so later frames do not come back here.
    onStart();
}

void Main::initFonts()
{
    // The art's text formats name the game's fonts; DejaVu stands for them.
    for (auto [name, file] : {std::pair {FONT_FUTURA_BOLD, FONT_FUTURA_BOLD_FILE},
             std::pair {FONT_FUTURA, FONT_FUTURA_FILE}, std::pair {FONT_AIRSTREAM, FONT_AIRSTREAM_FILE}}) {
        // The try is inside the loop, so one font that fails to register does not keep the others
        // from being tried.
        try {
            rt::Font::registerFont(std::string(name), file);
        } catch (const std::exception& e) {
            // Text then falls back to the renderer's default face; the game goes on.
            Logger::warn("Main.initFonts", e.what());
        }
    }
}

// Builds everything the game needs in one pass, in an order later steps rely on: services first,
// then the build facts in GameConstants, the platform configuration, the Game, and last the
// futures that bring in a player. Nothing here waits for an answer. The main screen is requested
// while login state and version may still be open, and the chains at the end continue from
// whatever arrives.
void Main::onStart()
{
    // A second call would build a second Game and register the services again, so the flag is set
    // before any work.
    if (_started)
        return;
    _started = true;
    // A weak view of a token this object owns. Once the object is destroyed the token expires, and
    // a late callback sees that before it touches this.
    std::weak_ptr<int> alive = _alive;
    std::shared_ptr<rt::Stage> stage = this->stage();

    // 1.
    Logger::milestone(Milestones::ON_START);
    initFonts();
    // Symbols built on the widget bases get their behaviour from here on.
    WidgetBases::registerAll(SymbolLibrary::instance());
    // 2.
    rt::NativeApplication& application = rt::NativeApplication::instance();
    application.addEventListener(rt::Event::DEACTIVATE, this, &Main::onFocusOut, false, 0, true);

    // 3.
    ScreenManager::setIntroIsVisible(&Main::introIsVisible);
    // A factory set beforehand supplies the screen manager instead of the real one. The intro test
    // is installed first, so it is in place when either is created.
    std::shared_ptr<IScreenManager> screenManager
        = s_screenManagerFactory ? s_screenManagerFactory(stage) : std::make_shared<ScreenManager>(stage);
    FeaturePopUps::registerAll(screenManager);
    auto facebook = std::make_shared<FacebookMobile>();
    auto networkInfo = std::make_shared<NetworkInfo>();
    auto pushNotificationManager = std::make_shared<PushNotificationManager>();
    auto interstitials = InterstitialsDefinition::getInterstitials();
    auto deviceUtil = std::make_shared<MobileDeviceUtil>();
    auto playlistPurchaseManager = std::make_shared<PlaylistPurchaseManager>();
    auto adManager = std::make_shared<MobileAdManager>();
    auto jsonUtil = std::make_shared<MobileJSonUtil>();
    auto deviceIdProvider = std::make_shared<DeviceIdProvider>();
    auto songPlayerManager = std::make_shared<MobileSongPlayerManager>();
    auto localDiscoveryManager = std::make_shared<MobileLocalDiscoveryManager>();
    auto amazonMP3 = std::make_shared<MobileAmazonMP3>(GameConfig::AMAZON_MP3_REFERRER_NAME);
    auto airCapabilities = std::make_shared<MobileAirCapabilities>();
    GameCenterManager::create();
    auto carousels = CarouselDefinitions::getPool();

    // 4-8. The build's facts from the application descriptor.
    const rt::ApplicationDescriptor& descriptor = application.descriptor();
    const std::string id = descriptor.id;
    GameConstants::bundleId = id;
    GameConstants::isMobile = true;
    GameConstants::mobileDeviceModel = airCapabilities->getDeviceModel();
    // A case-sensitive search in the file name. It has to be settled before the client type below
    // is built and before the version check, which reads it to choose interstitials and the store
    // page.
    GameConstants::isPremium = hasText(descriptor.filename, "Ridu");
    std::size_t development = descriptor.entitlements.find("development");
    // npos is the largest size_t and would pass the >= 1 test, so it is ruled out separately. A
    // match at index 0 does not count, one at index 1 does.
    GameConstants::isDev = development != std::string::npos && development >= 1 && DeviceUtil::isiOS();
    // When both flags are set, dev wins in the client type below: a premium build then reports
    // "premium_dev", not "premium_inhouse".
    GameConstants::isInHouse = hasText(id, "inhouse") && DeviceUtil::isiOS();
    const std::string appVersion = descriptor.versionNumber;
    Logger::info("just processed app descriptor");
    Logger::info("about to initialize BrimSDK");

    // 9. The Pinterest and picture-upload slots stay empty.
    auto registry = std::make_shared<brim::BrimANEManager>();
    // The registry is filled before it goes to Brim::config. The same device id provider, Facebook
    // and network objects are later given to the Game, so both sides share their state.
    registry->setDeviceUtil(deviceUtil);
    registry->setNetworkInfo(networkInfo);
    registry->setDeviceIDProvider(deviceIdProvider);
    registry->setAirCapabilities(airCapabilities);
    registry->setFacebook(facebook);
    registry->setSingleSignOn(std::make_shared<SingleSignOnManager>());

    // 10.
    const std::string clientType = std::string(GameConstants::isPremium ? "premium" : "free") + "_"
        + (GameConstants::isDev            ? "dev"
                : GameConstants::isInHouse ? "inhouse"
                                           : "prod");

    // 11. The model database is written but never read back in this game.
    Logger::info("about to do Brim.config");
    // The start does not wait for this answer: the Game is built straight after the call, and a
    // failure is reported without stopping anything.
    brim::Brim::config(
        std::string(APP_ID), clientType, appVersion, std::string(ENVIRONMENT), registry, {}, false, false)
        ->onSuccess([] {
            Logger::info("Main.onStart.Brim.config-SUCCESS");
            brim::Brim::realTime().setEnabled(false);
        })
        ->onError([] { Logger::raiseError(errorReport(BRIM_CONFIG_ERROR_ID, "Brim.config-ERROR")); });

    // 12.
    Logger::info("about to do new Game()");
    // A shared_ptr built on an empty owner points at the platform's storage without owning it. It
    // never deletes the object and does not keep it alive, so the storage has to outlast the Game.
    std::shared_ptr<brim::IStorageManager> storage(std::shared_ptr<void>(), &brim::Brim::storage());
    // The interstitials are moved in, so the local must not be used after this. From here on the
    // callbacks find the game through Game::instance().
    _game = std::make_unique<Game>(appVersion, stage, screenManager, facebook, storage, networkInfo,
        pushNotificationManager, deviceUtil, deviceIdProvider, playlistPurchaseManager, adManager, jsonUtil, amazonMP3,
        songPlayerManager, localDiscoveryManager, std::move(interstitials), carousels);
    Game& game = *_game;
    Logger::info("new Game() - complete");

    // 13-14.
    CrashlyticsController::start();
    // Must exist before chainReturningPlayer(), whose login callback uses it without a null test.
    _backgroundFetchController = std::make_shared<BackgroundFetchController>();

    // 15.
    game.trackingController()->addTracker(_flurryTracker);
    _flurryTracker->init();
    _flurryTracker->startSession();
    Flurry::getInstance().setLogEnabled(false);

    // 16.
    facebook->publishInstall(GameConfig::FB_APP_ID);

    // 17.
    PushNotification::getInstance().setIsAppInForeground(true);
    Logger::info("about to registerForPushNotifications()");
    game.pushNotificationManager()->registerForPushNotifications();
    Logger::info("registerForPushNotifications() complete");

    // 18.
    FuturePtr<rt::Value> isUserLoggedIn = brim::Brim::loginService().isUserLoggedIn();
    screenManager->setCacheScreenAsBitmap(false);

    // 19. A logged-in player sees no intro.
    _introAnimation = isUserLoggedIn->chainResult([this, alive](const Result& result) -> FuturePtr<rt::Value> {
        // An already completed future stands for no intro, so the chains that join _introAnimation
        // go straight on.
        if (result.isRight() || alive.expired())
            return Future<rt::Value>::completed(rt::Value::null());
        return showIntroAnimation();
    });

    // 20. The pre-loader removes the splash.
    dispatchEvent(rt::Event::COMPLETE);
    Logger::info(Milestones::REMOVE_PRELOADER);

    // 21.
    FuturePtr<rt::Value> checkVersionFuture = game.checkVersion();
    // These callbacks only log and report. The same future is joined again below, where it holds
    // back the returning player's session.
    checkVersionFuture->onSuccess([] { Logger::info(Milestones::CHECK_VERSION_SUCCESS); })->onError([] {
        Logger::raiseError(errorReport(CHECK_VERSION_ERROR_ID, "checkVersionError"));
    });

    // 22.
    setupDeepLinking();
    setupLocalRetention();
    AppsFlyerManager::instance();
    facebook->openDeferredAppLink();

    // 23.
    game.showMainScreen();
    Logger::milestone(Milestones::SHOW_MAIN_SCREEN);
    Logger::info("about to call loginService");

    // 24. A returning player's session starts once both the login state and the version answer are known.
    chainReturningPlayer(isUserLoggedIn, checkVersionFuture);

    // 25. A new player: the device ids for tracking, then the accounts this device can sign in with.
    FuturePtr<rt::Value> introAnimation = _introAnimation;
    // The lambda captures the provider and the intro future by value and does not use this, so it
    // needs no _alive test.
    isUserLoggedIn->onError([deviceIdProvider, introAnimation] {
        // The event is sent whether or not init() succeeded; isPresent tells if an id could be
        // read afterwards.
        deviceIdProvider->init()->onResult([deviceIdProvider] {
            if (Game* g = Game::instance()) {
                g->trackingController()->logEvent(std::string(AnalyticsConstants::IDFA_TRACKING),
                    rt::Value::object({{"isPresent", deviceIdProvider->getIDFA().has_value()}}));
            }
        });
        brim::Brim::loginService().getPotentialAccounts()->unless(introAnimation)->onSuccess([] {
            if (Game* g = Game::instance())
                g->showMainScreen();
        });
    });
}

// Runs the returning player's start as one chain: cached data, loading screen, version answer,
// session, then the extras. The loading screen raised near the top is lowered by onResult, so a
// failed session does not leave it standing. The special event comes last, after the intro, so
// that it does not appear underneath it.
void Main::chainReturningPlayer(const FuturePtr<rt::Value>& isUserLoggedIn, const FuturePtr<rt::Value>& checkVersion)
{
    std::weak_ptr<int> alive = _alive;
    isUserLoggedIn
        ->onSuccess([this, alive] {
            if (!alive.expired())
                _backgroundFetchController->consumeCachedUserData();
        })
        ->onSuccess([] {
            if (Game* g = Game::instance())
                g->showLoadingScreen();
        })
        ->join(checkVersion)
        ->chain([]() -> FuturePtr<rt::Value> {
            SessionController* session = SessionController::instance();
            // Without a session controller the chain goes on as a failure: the loading screen is
            // still removed, but the success steps after it are skipped.
            return session ? session->startSession() : Future<rt::Value>::failed();
        })
        ->onResult([] {
            if (Game* g = Game::instance())
                g->removeLoadingScreen();
            Logger::info("removeLoadingScreen");
            // Logged after a failed session as well, because onResult runs for both outcomes.
            Logger::milestone(Milestones::GAME_READY);
        })
        ->onSuccess([] {
            if (GameCenterManager* gameCenter = GameCenterManager::instance())
                gameCenter->authenticateReturningUser();
        })
        ->join(_introAnimation)
        ->onSuccess([] {
            Logger::info("show special event if necessary");
            if (SessionController* session = SessionController::instance())
                session->displaySpecialEventIfNecessary();
        });
}

void Main::setupDeepLinking()
{
    rt::NativeApplication::instance().addEventListener(rt::InvokeEvent::INVOKE, this, &Main::onInvoke);
    // Set right after the application listener is added: from now on onInvokeDispatchedHere()
    // ignores the copies, and the event it kept earlier is handled just below.
    _deepLinkingReady = true;
    // A launch event that came before the game could take it is handed on now, once.
    if (std::shared_ptr<rt::InvokeEvent> kept = std::move(_invokeEvent)) {
        // The member is emptied before the event is handled, so the launch link is not handed on a
        // second time.
        _invokeEvent.reset();
        handleDeepLink(*kept);
    }
}

void Main::onInvoke(rt::InvokeEvent& event)
{
    handleDeepLink(event);
}

void Main::onInvokeDispatchedHere(rt::InvokeEvent& event)
{
    // Once deep links are set up, the application object delivers every launch event itself;
    // the pre-loader's copy of it would hand the same link on twice.
    if (_deepLinkingReady)
        return;
    // A clone is kept because the event has to outlive its dispatch. There is one slot, so of
    // several early events the last one counts.
    _invokeEvent = std::static_pointer_cast<rt::InvokeEvent>(event.clone());
}

// Passes the first argument to the game as the link path; the others appear only in the log. For
// the arguments a and b the log shows both and the path becomes a.
void Main::handleDeepLink(const rt::InvokeEvent& event)
{
    const std::vector<std::string>& arguments = event.arguments();
    // An event without arguments carries no link, and front() below needs at least one element.
    if (arguments.empty())
        return;
    rt::Value list = rt::Value::newArray();
    for (const std::string& argument : arguments)
        list.asArray()->push(argument);
    Logger::debug("[Main.onInvoke] - we have a deep link" + rt::JSON::stringify(list));
    if (Game* g = Game::instance())
        g->deepLinkingController()->setPath(arguments.front());
}

void Main::setupLocalRetention()
{
    // Its listeners hold it weakly: it is kept here for the run.
    _localRetention = LocalRetentionController::create();
}

// Puts the intro on the root object, animates its loading text and returns a future that completes
// once the intro is off the screen again. onStart() and onFocusIn() join that future to hold back
// the special event.
FuturePtr<rt::Value> Main::showIntroAnimation()
{
    // 1. The symbol drawn for the screen's shape.
    const double width = UIUtils::stageWidth;
    const double height = UIUtils::stageHeight;
    const double ratio = width / height;
    // The ratio is width over height, so taller screens give smaller values. 640 by 1136 is about
    // 0.56 and takes the first symbol, 640 by 960 about 0.67 the second, and 1536 by 2048 is 0.75
    // and takes the third.
    std::string_view symbolName = ratio < 0.6 ? "Intro640x1136" : ratio < 0.7 ? "Intro640x960" : "Intro1536x2048";
    std::shared_ptr<rt::DisplayObject> intro = SymbolLibrary::instance().create(symbolName);

    // 2. Its registration point is its centre.
    intro->setWidth(width);
    intro->setHeight(height);
    // With the origin at the centre, half the width and half the height make the symbol cover the
    // screen: on a width of 640 it sits at x 320.
    intro->setX(width * 0.5);
    intro->setY(height * 0.5);
    Logger::info("adding intro animation");
    addChild(intro);

    // 3.
    std::shared_ptr<rt::TextField> loadingText;
    // Stays null if the symbol is not a container or has no text field of that name; the timer
    // below then finds no field to write to.
    if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(intro))
        loadingText = std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("loadingText"));
    TranslationManager::setText(loadingText, "LOADING_DATA", rt::Value::null(), true, true);

    // 4. The trailing dots appear one by one.
    auto dots = std::make_shared<int>(3);
    // A repeat count of 0 keeps the timer running until it is stopped, either by the callback at
    // the end of the intro or by the destructor.
    loadingTimer = rt::Timer::create(LOADING_DOTS_INTERVAL_MS, 0);
    std::weak_ptr<rt::TextField> weakText = loadingText;
    loadingTimer->addEventListener(rt::TimerEvent::TIMER, [dots, weakText] {
        // The counter is the number of characters to cut off: 2, 1, 0, then back to 3. For a text
        // of 10 characters ending in three dots, the ticks show 8, 9, 10 and then 7 of them.
        if (--*dots < 0)
            *dots = 3;
        std::string text = TranslationManager::getText("LOADING_DATA");
        // The lower bound of 0 covers a translation shorter than the number of characters to cut.
        double kept = std::max(0.0, static_cast<double>(rt::utf16Length(text)) - *dots);
        if (auto field = weakText.lock())
            field->setText(rt::utf16Substring(text, 0, kept));
    });
    loadingTimer->start();

    // 5.
    auto ended = TriggerFuture<rt::Value>::create();
    std::weak_ptr<int> alive = _alive;
    std::weak_ptr<rt::DisplayObject> weakIntro = intro;
    FutureTimer::delay(INTRO_DURATION_MS)->onSuccess([this, alive, weakIntro, ended] {
        // If the root is gone, its destructor has already stopped the timer, and the members below
        // must not be touched.
        if (alive.expired())
            return;
        if (loadingTimer) {
            loadingTimer->stop();
            loadingTimer.reset();
        }
        if (Game* g = Game::instance())
            g->screenManager()->setCacheScreenAsBitmap(false);
        UIUtils::removeFromParent(weakIntro.lock());
        Logger::info(Milestones::REMOVE_INTRO_ANIMATION);
        // Completed after the symbol is removed, so whatever waits on the intro no longer finds it
        // on the stage.
        ended->complete(rt::Value::null());
    });
    return ended;
}

// Quietens the app when it loses focus and arms onFocusIn() for the return. It can run before the
// Game exists, because the listener is added early in onStart(), hence the null tests.
void Main::onFocusOut()
{
    // 1.
    rt::NativeApplication& application = rt::NativeApplication::instance();
    // Added here and not at the start, so the activation that belongs to the launch does not run
    // the return handling.
    application.addEventListener(rt::Event::ACTIVATE, this, &Main::onFocusIn, false, 0, true);
    Game* game = Game::instance();
    // 2. The badge counts the pending challenges of a signed-in player only.
    if (game && platformUserSignedIn())
        game->pushNotificationManager()->setBadgeNumberValue(game->quizController()->getPendingChallengeNumber());
    // 3.
    PushNotification::getInstance().setIsAppInForeground(false);
    // 4. Android keeps running in the background: it is quietened by hand.
    if (DeviceUtil::isAndroid()) {
        // Rate 0 and low quality cut the drawing work in the background. onFocusIn() sets both
        // back when the player returns.
        if (auto stage = this->stage()) {
            stage->setFrameRate(0);
            stage->setQuality(std::string(QUALITY_LOW));
        }
        if (QuizController* quiz = QuizController::instance())
            quiz->pauseGame();
        SongPlayerManager::pauseAll();
        if (game)
            game->screenManager()->pausePvpCarousel();
    }
    // 5.
    if (game)
        game->removeYoutubeVideo();
    _flurryTracker->stopSession();
}

// Undoes onFocusOut() first, then, unless the return came very soon after the previous one,
// repeats the version check and starts the player's session again. Both the session chain and the
// game's own return handling join that one version answer.
void Main::onFocusIn(rt::Event&)
{
    // 1.
    Logger::milestone("onFocusIn");
    rt::NativeApplication& application = rt::NativeApplication::instance();
    // Removed on each return and added again by onFocusOut(), so one trip to the background leads
    // to one call.
    application.removeEventListener(rt::Event::ACTIVATE, this, &Main::onFocusIn);
    // 2.
    std::shared_ptr<rt::Stage> stage = this->stage();
    if (stage)
        stage->setFrameRate(TARGET_FRAMERATE);
    rt::SoundMixer::setAudioPlaybackMode(rt::SoundMixer::AUDIO_PLAYBACK_MODE_MEDIA);
    PushNotification::getInstance().setIsAppInForeground(true);
    if (stage && brim::BrimTools::isAndroid())
        stage->setQuality(std::string(QUALITY_MEDIUM));
    // 3.
    const int previous = _lastFocusIn;
    _lastFocusIn = rt::getTimer();
    // The time runs from the previous return, or from construct() the first time, not from when
    // focus was lost. It is stored before this test, so each quick return starts the interval
    // again. The frame rate, audio mode and foreground flag are already restored here.
    if (_lastFocusIn - previous < FOCUS_IN_GRACE_MS)
        return;
    Game* game = Game::instance();
    if (!game)
        return;
    // 4.
    _flurryTracker->startSession();
    FuturePtr<rt::Value> checkVersionFuture = game->checkVersion();
    // 5.
    std::weak_ptr<int> alive = _alive;
    brim::Brim::loginService()
        .isUserLoggedIn()
        ->onSuccess([this, alive] {
            if (!alive.expired() && _backgroundFetchController)
                _backgroundFetchController->consumeCachedUserData();
        })
        ->join(checkVersionFuture)
        ->chain([]() -> FuturePtr<rt::Value> {
            SessionController* session = SessionController::instance();
            // As at the start, a missing session controller becomes a failed future, so the
            // special event is not shown.
            return session ? session->startSession() : Future<rt::Value>::failed();
        })
        ->join(_introAnimation)
        ->onSuccess([] {
            if (SessionController* session = SessionController::instance())
                session->displaySpecialEventIfNecessary();
        });
    // 6. The game's own return handling waits for the next frame and the version answer.
    Future<rt::Value>::nextEvent(*this, rt::Event::ENTER_FRAME)->join(checkVersionFuture)->onSuccess([] {
        if (Game* g = Game::instance())
            g->onFocusIn();
    });
    // 7. A social-network login flow the user left: given up once it is still pending 3000 ms later.
    auto facebook = std::dynamic_pointer_cast<FacebookMobile>(brim::Brim::anes().facebook());
    // A negative value means that no login flow is open, and then no timeout is started.
    if (facebook && facebook->openOrReauthorizeSessionFlowInProgress() >= 0) {
        const int flow = facebook->openOrReauthorizeSessionFlowInProgress();
        std::weak_ptr<FacebookMobile> weakFacebook = facebook;
        TimerFuture::delay(LEFT_LOGIN_FLOW_TIMEOUT_MS)->onSuccess([weakFacebook, flow] {
            auto fb = weakFacebook.lock();
            // The number is compared again after the delay. If flow 2 was open and it is still 2,
            // the flow is given up; any other value means it ended or a new one began, and that is
            // left alone.
            if (!fb || fb->openOrReauthorizeSessionFlowInProgress() != flow)
                return;
            // The callbacks are cleared before the logout, so the logout cannot set off those of
            // the abandoned flow.
            fb->clearOpenOrReauthorizeSessionCallbacks();
            fb->logout();
            if (Game* g = Game::instance()) {
                g->removeLoadingScreen();
                g->logEvent(std::string(AnalyticsConstants::LEFT_FACEBOOK_FLOW_EVENT));
            }
        });
    }
    // 8.
    if (DeviceUtil::isAndroid())
        game->screenManager()->resumePvpCarousel();
}

// Cancelling the changing event keeps the stage from turning. Both landscape positions are refused
// on every device, and upside down is refused everywhere but on an iPad.
void Main::onOrientationChanging(rt::StageOrientationEvent& event)
{
    const std::string& after = event.afterOrientation();
    const bool landscape = after == rt::StageOrientation::ROTATED_LEFT || after == rt::StageOrientation::ROTATED_RIGHT;
    const bool upsideDown = after == rt::StageOrientation::UPSIDE_DOWN;
    if (landscape || (upsideDown && !DeviceUtil::isiPad()))
        event.preventDefault();
}

void Main::uncaughtErrorHandler(rt::UncaughtErrorEvent& event)
{
    // Other thrown values are ignored; the runtime's own handling is left as it is.
    if (!event.isErrorObject() || !event.error())
        return;
    try {
        // The error arrives as an exception_ptr, and rethrowing it is how its type and message are
        // reached. Anything not derived from std::exception ends in the empty catch, so nothing is
        // thrown out of the handler.
        std::rethrow_exception(event.error());
    } catch (const std::exception& e) {
        // The two providers are created on the spot because this listener is registered before
        // onStart(), when there may be no Game to take them from.
        Logger::uncaughtError(
            e, std::make_shared<DeviceIdProvider>(), std::make_shared<MobileAirCapabilities>(), event.stackTrace());
    } catch (...) {
    }
}

} // namespace brimble
