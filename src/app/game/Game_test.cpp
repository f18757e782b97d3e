/*
 * Builds a whole Game on a manually driven loop and checks its construction order, version check,
 * logout, popups, return to the foreground, likes, tracking and logging. The GameTest fixture
 * holds the services handed to Game, mostly recording fakes, and a test replaces one before
 * build() to change what the game receives. Server calls are real requests to a shared local
 * DevServer, so tests run the loop until the request is in its log or a future completes. The
 * usual order is configure(), build(), player() and then serveGameCalls(). Singletons and
 * constants are reset before and after each test.
 */
#include "app/game/Game.h"
#include "logic/vo/CarouselViewInfo.h"

#include "async/TriggerFuture.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/TrackingService.h"
#include "core/log/Logger.h"
#include "core/scheduler/Scheduler.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "live/BBLiveManager.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ABTestingController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/TrackingController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/interstitials/Interstitial.h"
#include "logic/interstitials/InterstitialManager.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/OpponentDetails.h"
#include "media/Song.h"
#include "media/SongPlayerManager.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"
#include "testing/DevServer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceIdProvider.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/platform/FakePlatformServices.h"
#include "ui/SmileyManager.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"

#include "art/SymbolLibrary.h"

#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "logic/ServerCall.h"
#include "logic/vo/BandsInTownEventData.h"
#include "platform/FacebookMobile.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/Facebook.h"
#include "platform/native/halves/AirFacebook.h"
#include "platform/native/halves/SimulatedDevice.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "testing/GameServerPlayer.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/FeaturePopUps.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/YouTubePopUp.h"
#include "ui/screens/songdetails/SocialFeatureConcertDetailsScreen.h"
#include "ui/screens/songdetails/SongDetailScreen.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A challenge record with that opponent.
std::shared_ptr<PvPStatus> pvpStatusWith(const std::string& opponentId)
{
    // Only the opponent's id is filled in, which is enough for the tests here: they count the
    // records or find one by its opponent.
    auto status = std::make_shared<PvPStatus>();
    status->initWithOpponentData(rt::Value::object({{"opponentId", opponentId}}), false);
    return status;
}

// A device-id provider whose init the test completes by hand.
class PendingDeviceIdProvider : public brim::testing::FakeDeviceIdProvider {
public:
    // The returned future stays open until the test calls pending->complete(). Each call replaces
    // pending, so only the future of the latest init() can be completed through it.
    brimble::FuturePtr<rt::Value> init() override
    {
        ++initCalls;
        pending = TriggerFuture<rt::Value>::create();
        return pending;
    }
    // Null until init() has run, so a test has to reach the step that asks for the device ids,
    // here the logout, before it completes this.
    std::shared_ptr<TriggerFuture<rt::Value>> pending;
};

// Keeps each event's data as well.
class EventDataTracker : public testing::FakeTracker {
public:
    void logEvent(const std::string& type, const rt::Value& data) override
    {
        // The base class still records the call, so the event keeps its place in calls among the
        // other tracking calls while its data goes into events.
        FakeTracker::logEvent(type, data);
        events.emplace_back(type, data);
    }
    // Gives the data of the first event of that type. When there was none it gives an undefined
    // value, which is strictly equal to neither true nor false, so a check of a field cannot pass
    // because the event was missing.
    rt::Value dataOf(const std::string& type) const
    {
        for (const auto& [t, data] : events) {
            if (t == type)
                return data;
        }
        return rt::Value();
    }
    std::vector<std::pair<std::string, rt::Value>> events;
};

// An ad manager that looks at the game when it is initialised.
class ObservingAdManager : public AdManager {
public:
    // Runs while Game is still being constructed, when Game::instance() is already set but later
    // members are not. It notes what exists at that moment, or throws when failInit is set, so
    // that construction breaks off half-way.
    void init() override
    {
        AdManager::init();
        if (failInit)
            throw rt::Error("ad mediation unavailable");
        Game* game = Game::instance();
        trackingInitializedFirst = game && game->trackingController() && game->trackingController()->initialized();
        jsonUtilStoredYet = game && game->jsonUtil() != nullptr;
    }
    // Both flags start with the value the test rejects (false where true is expected, true where
    // false is expected), so an init() that never looked at the game cannot pass for the right
    // order.
    bool trackingInitializedFirst {false};
    bool jsonUtilStoredYet {true};
    bool failInit {false};
};

void resetEverything()
{
    rt::testing::resetAll();
}

// A loopback port that takes connections into its backlog and never reads or answers them.
class SilentHost {
public:
    SilentHost()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port asked for is 0 and the system picks a free one. Parallel test runs
        // therefore do not compete for a fixed port.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The order is fixed: the socket is bound, then listens, then getsockname reads back the
        // chosen port. Because accept is never called, the system itself completes up to about 16
        // waiting connections, and a client sees an open connection on which nothing arrives.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0
            || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port for the silent host");
        port_ = ntohs(address.sin_port);
    }
    ~SilentHost() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ {-1};
    int port_ {0};
};

// The order of the members matters: the loop comes first, so it exists before the services below
// it and is destroyed after them. A test changes a service by assigning the member before build();
// afterwards the game keeps the one it was given.
class GameTest : public ::testing::Test {
protected:
    GameTest()
    {
        // The members are already constructed here, so the reset runs with the manual loop and the
        // storage directory in place. The console is set after it, so the lines logged from then
        // on are collected in printed.
        resetEverything();
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
    }
    ~GameTest() override
    {
        // The game goes first, so that it starts no new work while the database drains.
        // closeDatabase() then needs the loop and the platform library still working, which is why
        // the second reset comes last.
        game.reset();
        closeDatabase();
        resetEverything();
    }

    // The model database's writes finish and its connection closes on the loop it was opened on.
    void closeDatabase()
    {
        // A machine loaded with the whole parallel run can take longer than the loop's default wait;
        // a wait given up on here would leave a write queued past the program's end.
        constexpr double patienceMs = 120000;
        // Platform requests still out (tracking batches) come back first: they touch the store.
        EXPECT_TRUE(loop->runUntil([] { return brim::BrimServerRequest::currentCalls().empty(); }, patienceMs));
        // A logout's purge may still be closing its connection: a statement waits for it.
        auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
        // These are EXPECT checks, so a wait that runs out is reported and the steps after it are
        // still carried out.
        EXPECT_TRUE(loop->runUntil([&] { return drained->isComplete(); }, patienceMs));
        auto purged = brim::LocalDatabase::purgeDatabase();
        EXPECT_TRUE(loop->runUntil([&] { return purged->isComplete(); }, patienceMs));
    }

    // Configures the platform library; with a user id, that user is signed in.
    void configure(const std::string& environment = "prod", const std::string& signedInUserId = {})
    {
        // The record is stored before Brim::config() runs, since that is when the platform library
        // picks up its signed-in user. After configure("prod", "me-1") Brim::me() is set; with the
        // empty default nothing is stored and nobody is signed in.
        if (!signedInUserId.empty()) {
            brim::StorageManager::instance().storeObject("brimMyUserData.amf",
                rt::Value::object({{"userId", signedInUserId}, {"username", "quizzer"}, {"authToken", "t0k3n"}}));
        }
        // The platform library reads the device's ids (the game's own provider is the test's).
        if (!anes->deviceIDProvider())
            anes->setDeviceIDProvider(std::make_shared<brim::testing::FakeDeviceIdProvider>());
        // Installed only where none is present, because configure() can run several times on the
        // same anes: the main screen test calls it once for each of its cases.
        if (!anes->deviceUtil())
            anes->setDeviceUtil(std::make_shared<brim::testing::FakeDeviceUtil>());
        // Tracking batches go to the local platform server.
        rt::URLRequestDefaults::setCAFile(testing::DevServer::shared().caFile());
        brim::BrimSdkConfig::setServerOverride(testing::DevServer::shared().url("platform"));
        auto configured = brim::Brim::config("Brimble", "free_prod", "1.2.3", environment, anes, {}, false, false);
        ASSERT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
        // Starts the record of tracked events that frontendLogs() reads later.
        brim::TrackingService::instance().recordForTesting();
    }

    // With no screen manager or social network given, the recording ones of the fixture.
    Game& build(std::shared_ptr<IScreenManager> screenManager = nullptr, std::shared_ptr<IBBFacebook> social = nullptr)
    {
        // Takes the fixture's members as they are now. No player for songs is passed, so the game
        // makes its own. The new game is constructed before an old one in the member is destroyed,
        // so a test that builds twice calls game.reset() first. If the constructor throws, the
        // member stays as it was.
        game = std::make_unique<Game>("1.2.3", stage, screenManager ? screenManager : screens,
            social ? social : facebook, storage, network, push, deviceUtil, deviceIds, purchases, ads, json, amazon,
            nullptr, discovery, interstitials, std::vector<std::shared_ptr<CarouselViewInfo>> {});
        return *game;
    }

    // A player record in the session.
    std::shared_ptr<User> player(const std::string& id = "p-1")
    {
        // Needs a built game, as the record goes into its session. The record has no server token;
        // a test that expects the logout to reach the game server sets one itself.
        auto user = std::make_shared<User>();
        user->setUserId(id);
        game->session()->setUser(user);
        return user;
    }

    // From here on the game server calls reach the local game server, the handshake done.
    testing::DevServer& serveGameCalls()
    {
        // Needs a built game. Instead of sending a version request it hands the call manager a
        // ready answer that holds just the server's root, and later calls go there. The log mark
        // is taken last, so requests logged before it are not counted by sentToGame().
        auto& server = testing::DevServer::shared();
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game->serverCallManager()->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
        gameMark = server.logMark();
        return server;
    }
    // The requests the local game server received on that path since serveGameCalls, once there
    // are `expected` of them (or the wait is over).
    std::vector<testing::LoggedRequest> sentToGame(const std::string& path, size_t expected = 1, double waitMs = 10000)
    {
        // The result of the wait is left to the caller, who checks the number of requests. The log
        // is read again after the wait and may hold more than expected, which is how a duplicate
        // request shows up. For a request that must not come, the wait runs its full length, so
        // such a test passes a short one, for example 300 ms.
        auto& server = testing::DevServer::shared();
        loop->runUntil([&] { return server.log(gameMark, "game", path).size() >= expected; }, waitMs);
        return server.log(gameMark, "game", path);
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory directory;
    // A position in the shared server's log: sentToGame() looks at what came after it. It is set
    // by serveGameCalls(), or directly by tests that go through the version check instead.
    int64_t gameMark {0};
    std::vector<std::string> printed;
    std::shared_ptr<brim::BrimANEManager> anes {std::make_shared<brim::BrimANEManager>()};
    std::shared_ptr<rt::Stage> stage {rt::Stage::create()};
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<testing::FakeBBFacebook> facebook {std::make_shared<testing::FakeBBFacebook>()};
    // The aliasing constructor with an empty owner makes a pointer to the singleton that does not
    // own it, so dropping the last copy deletes nothing.
    std::shared_ptr<brim::IStorageManager> storage {
        std::shared_ptr<brim::IStorageManager>(std::shared_ptr<void>(), &brim::StorageManager::instance())};
    std::shared_ptr<brim::testing::FakeNetworkInfo> network {std::make_shared<brim::testing::FakeNetworkInfo>()};
    std::shared_ptr<testing::FakePushNotificationManager> push {
        std::make_shared<testing::FakePushNotificationManager>()};
    std::shared_ptr<brim::testing::FakeDeviceUtil> deviceUtil {std::make_shared<brim::testing::FakeDeviceUtil>()};
    std::shared_ptr<brim::testing::FakeDeviceIdProvider> deviceIds {
        std::make_shared<brim::testing::FakeDeviceIdProvider>()};
    std::shared_ptr<PlaylistPurchaseManager> purchases {std::make_shared<PlaylistPurchaseManager>()};
    std::shared_ptr<ObservingAdManager> ads {std::make_shared<ObservingAdManager>()};
    std::shared_ptr<testing::FakeJsonUtil> json {std::make_shared<testing::FakeJsonUtil>()};
    std::shared_ptr<testing::FakeAmazonMP3> amazon {std::make_shared<testing::FakeAmazonMP3>()};
    std::shared_ptr<testing::FakeLocalDiscovery> discovery {std::make_shared<testing::FakeLocalDiscovery>()};
    std::vector<std::shared_ptr<Interstitial>> interstitials {std::make_shared<Interstitial>("welcome")};
    std::unique_ptr<Game> game;
};

// Version checks against the local game server.
class GameVersionTest : public GameTest {
protected:
    GameVersionTest()
        : server(testing::DevServer::shared())
    {
        // Only the version address is set here, without a handshake, because in these tests the
        // scripted version answer supplies the server's root. The server is shared between tests,
        // so scripted replies are cleared before and after each one.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        server.clearScripts("game");
    }
    ~GameVersionTest() override { server.clearScripts("game"); }

    // `text` with "{root}" as the local game server's root URL.
    std::string withRoot(std::string text) const
    {
        // Each search starts again from the beginning, and the loop ends because the inserted
        // address does not contain the marker. The 6 is the length of "{root}". The text
        // {"serverUrl":"{root}"} thus gets the game server's address with a slash at its end.
        for (auto at = text.find("{root}"); at != std::string::npos; at = text.find("{root}"))
            text.replace(at, 6, server.url("game") + "/");
        return text;
    }
    // Checks the version against `answer`; the outcome of the game's future.
    Either<Failure, rt::Value> check(const std::string& answer)
    {
        // Scripts one reply and runs the loop until the future completes. The result is then read
        // through onResult; if the future is still open, the failed expectation is recorded and a
        // Left with "incomplete" is returned. It does not suit answers that leave the future open,
        // so the test of unreadable answers drives the check itself.
        server.script(testing::ScriptedReply("game", "/version/").withBody(withRoot(answer)));
        auto future = game->checkVersion();
        EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
        std::optional<Either<Failure, rt::Value>> outcome;
        future->onResult([&](const Either<Failure, rt::Value>& r) { outcome = r; });
        return outcome.value_or(Either<Failure, rt::Value>::Left(Failure("incomplete")));
    }

    testing::DevServer& server;
};

std::size_t count(const std::vector<std::string>& calls, const std::string& name)
{
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
}

TEST_F(GameTest, ControllersAreBuiltAfterTheProxiesAndBeforeAnyService)
{
    configure();
    // Each field starts with the value that the checks below reject, so a step that is never
    // announced fails the test instead of passing on defaults.
    struct Seen {
        bool instanceSet {false};
        bool proxies {false};
        bool serverCallManager {true};
        bool screenManager {true};
        bool sessionControllerBeforeProxies {true};
    };
    std::vector<std::string> steps;
    Seen atProxies;
    Seen atControllers;
    // The listener runs inside the constructor of Game, when the fixture's game member is still
    // empty, so it has to look at the game through Game::instance(). It writes to locals of this
    // test, which is why build() is called in the same scope.
    Game::setConstructionStepListenerForTesting([&](std::string_view step) {
        steps.emplace_back(step);
        Game* g = Game::instance();
        // Only "proxies" and "controllers" get a snapshot. The other steps add nothing but their
        // name to the list.
        Seen* seen = step == "proxies" ? &atProxies : step == "controllers" ? &atControllers : nullptr;
        if (!seen)
            return;
        seen->instanceSet = g != nullptr && IGame::instance() == g;
        seen->proxies = g->session() && g->offers() && g->matchProxy() && g->profileProxy();
        seen->serverCallManager = g->serverCallManager() != nullptr;
        seen->screenManager = g->screenManager() != nullptr;
        seen->sessionControllerBeforeProxies = g->sessionController() != nullptr;
    });
    build();

    EXPECT_TRUE(atProxies.instanceSet);
    EXPECT_TRUE(atProxies.proxies);
    EXPECT_FALSE(atProxies.sessionControllerBeforeProxies);
    // A controller reading the game's services while it is built finds none of them.
    EXPECT_TRUE(atControllers.instanceSet);
    EXPECT_FALSE(atControllers.serverCallManager);
    EXPECT_FALSE(atControllers.screenManager);
    // Compares the complete sequence, so a step added, removed or moved in the construction of
    // Game has to be changed here as well.
    EXPECT_EQ(steps,
        (std::vector<std::string> {"proxies", "controllers", "serverCallManager", "services", "trackingInit",
            "moreServices", "liveManager", "socialNetwork", "interstitialsAndLikes", "complete"}));
    // The controllers are reachable in two ways, through their own instance() and through the
    // game, and both must lead to the same object.
    EXPECT_EQ(SessionController::instance(), game->sessionController().get());
    EXPECT_EQ(PvPController::instance(), game->pvpController().get());
}

TEST_F(GameTest, TrackingIsInitialisedBeforeTheAdsAndTheRestIsWiredUp)
{
    configure();
    // Set before build(), because the suffix is chosen during construction: an id with
    // "BrimbleTest" in it gives "bbtest", and the suffix is registered before the social network
    // is started.
    GameConstants::bundleId = "com.quillbrooke.BrimbleTest.inhouse";
    build();

    EXPECT_EQ(ads->inits(), 1);
    EXPECT_TRUE(ads->trackingInitializedFirst);
    // The JSON helper is passed to the constructor but stored only after the ads are initialised,
    // so an ad manager cannot rely on it in init().
    EXPECT_FALSE(ads->jsonUtilStoredYet);
    EXPECT_TRUE(SmileyManager::initialized());
    EXPECT_TRUE(TranslationManager::initialized());
    // The live mode follows the platform logins from the start.
    EXPECT_GE(brim::LoginService::instance().loggedIn->numListeners(), 1);
    // Without a player for songs the game builds its own.
    EXPECT_NE(game->songPlayerManager(), nullptr);
    EXPECT_EQ(facebook->calls, (std::vector<std::string> {"registerSuffix", "initFacebook"}));
    EXPECT_EQ(facebook->suffixes, (std::vector<std::string> {"bbtest"}));
    EXPECT_EQ(facebook->facebookIds, (std::vector<std::string> {GameConfig::FB_APP_ID}));
    ASSERT_NE(InterstitialManager::instance(), nullptr);
    EXPECT_EQ(InterstitialManager::instance(), game->interstitialManager().get());
    EXPECT_EQ(InterstitialManager::instance()->frontendInterstitials().size(), 1u);
    EXPECT_TRUE(brim::TrackingService::instance().batchTimerEnabled());
    EXPECT_EQ(brim::TrackingService::instance().batchTimerDelay(), 10000u);
    EXPECT_TRUE(brim::TrackingService::instance().sendBatchOnFocusOut());
    // These two lines frame the construction. The check also requires that configure() logs
    // nothing before the first and that the constructor logs nothing after the last.
    EXPECT_EQ(printed.front(), "[Info] - Game_init");
    EXPECT_EQ(printed.back(), "[Info] - Game_init_complete");
}

TEST_F(GameTest, StoredPlayerRecordBecomesTheSessionUser)
{
    configure();
    auto stored = std::make_shared<User>();
    stored->setUserId("stored-7");
    stored->setLogin("stored");
    stored->setEmail("stored@example.com");
    stored->setServerToken("stored-token");
    // Saved before build(), as the game takes its session user from the stored record. player() is
    // not called here, since it would put another record in its place.
    stored->saveLocally();
    build();
    ASSERT_NE(game->getUser(), nullptr);
    EXPECT_EQ(game->getUserId(), "stored-7");
}

// What is not stored is lost at the next start: the player hears of a full disk, once a run.
TEST_F(GameTest, AFullDiskIsToldOnceAndNoLongerHeardOnceTheGameIsGone)
{
    configure();
    build();
    // Two reports with different keys give a single popup, and its text names the first key,
    // "data.db".
    brim::StorageManager::diskFull().dispatch("data.db");
    brim::StorageManager::diskFull().dispatch("brimMyUserData.amf");
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups[0].kind, "error");
    EXPECT_EQ(screens->popups[0].title, TranslationManager::getText("UPDATE_ERROR_POPUP_TITLE"));
    EXPECT_EQ(screens->popups[0].text, "Not enough space to store local file for key \"data.db\"");
    // The signal is static and outlives the game, so the game has to take its listener off when it
    // is destroyed. A listener left behind would work on a dead object.
    game.reset();
    brim::StorageManager::diskFull().dispatch("data.db");
    EXPECT_EQ(screens->popups.size(), 1u);
}

TEST_F(GameTest, MissingRequiredServiceIsRefusedBeforeAnythingIsBuilt)
{
    configure();
    // One missing service is enough for the refusal. It comes before the game makes itself known,
    // so both instance pointers are still null afterwards.
    json = nullptr;
    EXPECT_THROW(build(), rt::ArgumentError);
    EXPECT_EQ(Game::instance(), nullptr);
    EXPECT_EQ(IGame::instance(), nullptr);
}

TEST_F(GameTest, StepThatThrowsLeavesNoInstanceBehind)
{
    configure();
    // The ad manager throws at a point where Game::instance() is already set. The destructor of an
    // object does not run when its own constructor throws, so the construction itself has to take
    // both instance pointers back.
    ads->failInit = true;
    EXPECT_THROW(build(), rt::Error);
    EXPECT_EQ(Game::instance(), nullptr);
    EXPECT_EQ(IGame::instance(), nullptr);
}

TEST_F(GameTest, DebugKeysPrintCountsOutsideProd)
{
    configure("stage");
    build();
    // This listener accounts for the 1 beside MatchProxy in the expected text. The 1 beside
    // SessionProxy comes from the game itself, as the test adds no listener there.
    game->matchProxy()->addListener(MatchProxy::onUpdateBestMatchesDetails, [] {});
    ::testing::internal::CaptureStdout();
    stage->keyUp(49);
    stage->keyUp(50);
    stage->keyUp(51);
    std::string out = ::testing::internal::GetCapturedStdout();
    // The counts go to standard output and not through the logger, so they are captured there and
    // not found in printed. The text is compared as a whole, so the padding of the names counts
    // too.
    EXPECT_EQ(out,
        "-----------------------------------\n"
        "BestMatchesClockUIManager: - 0\n"
        "BestWeeklyScoreUIManager:  - 0\n"
        "CashAmountUIManager:       - 0\n"
        "ClockUIManager:            - 0\n"
        "GenreCountUIManager:       - 0\n"
        "NotTriedPlaylistUIManager: - 0\n"
        "PowerUpUIManager:          - 0\n"
        "VipTimeUIManager:          - 0\n"
        "-----------------------------------\n"
        "MatchProxy:   - 1\n"
        "OffersProxy:  - 0\n"
        "ProfileProxy: - 0\n"
        "SessionProxy: - 1\n");
    // The keys no longer print once the game is gone.
    game.reset();
    ::testing::internal::CaptureStdout();
    stage->keyUp(49);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(GameTest, DebugKeysDoNothingInProd)
{
    // The environment alone decides here: key events that print counts on "stage" must print
    // nothing on "prod".
    configure("prod");
    build();
    ::testing::internal::CaptureStdout();
    stage->keyUp(49);
    stage->keyUp(50);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(GameVersionTest, RightVersionAppliesTheSettingsAndOnlyATruthyInterstitialTable)
{
    configure();
    build();
    InterstitialManager& interstitialsOf = *InterstitialManager::instance();

    // An answer without an interstitial table still applies its settings: shopHomeScreenCount
    // becomes 14 while updates() stays 0.
    auto result = check(R"({"serverUrl":"{root}","shopHomeScreenCount":14})");
    ASSERT_TRUE(result.isRight());
    EXPECT_TRUE(result.right().strictEquals(rt::Value(true)));
    EXPECT_EQ(GameConstants::shopHomeScreenCount, 14);
    EXPECT_EQ(interstitialsOf.updates(), 0);

    // Null, the empty text and 0 each count as no table, so the interstitials keep what they had.
    // An answer like these still completes the check successfully.
    for (const char* ignored : {R"("interstitials":null)", R"("interstitials":"")", R"("interstitials":0)"}) {
        SCOPED_TRACE(ignored);
        EXPECT_TRUE(check(std::string(R"({"serverUrl":"{root}",)") + ignored + "}").isRight());
        EXPECT_EQ(interstitialsOf.updates(), 0);
    }

    // Gives isVipOrPremium() its reason to be true further down, since this test signs in no VIP
    // player. It has to be set before the check, as the value is handed on together with the
    // table.
    GameConstants::isPremium = true;
    EXPECT_TRUE(check(R"({"serverUrl":"{root}","interstitials":[{"id":"b","priority":2},)"
                      R"({"id":"a","priority":1}]})")
                    .isRight());
    ASSERT_EQ(interstitialsOf.updates(), 1);
    EXPECT_TRUE(interstitialsOf.isVipOrPremium());
    ASSERT_TRUE(interstitialsOf.backEndInterstitials().isArray());
    ASSERT_EQ(interstitialsOf.backEndInterstitials().asArray()->items.size(), 2u);
    // "b" with priority 2 is still in front of "a" with priority 1: the table is kept in the order
    // of the answer and is not sorted when it is stored.
    EXPECT_EQ(interstitialsOf.backEndInterstitials().asArray()->items[0].get("id").toString(), "b");
    EXPECT_TRUE(screens->popups.empty());
}

TEST_F(GameVersionTest, WrongVersionLogsOutShowsTheUpdatePopupAndFailsWithTrue)
{
    configure("prod", "me-1");
    build();
    // Without a server token the logout would not be sent to the game server, and the count of
    // logout requests below would be 0.
    player()->setServerToken("server-token");
    // Marked directly because serveGameCalls() is not used here: it would do the handshake that
    // this test leaves to the version check.
    gameMark = server.logMark();
    std::vector<std::string> opened;
    // Records the addresses in place of opening them, so the test can compare what the button
    // asked for.
    Game::setUrlOpener([&](const std::string& url) { opened.push_back(url); });

    auto result = check(R"({"error":"DeprecatedVersion","shopHomeScreenCount":99})");
    ASSERT_TRUE(result.isLeft());
    // The failure carries the value true, not just an error text.
    EXPECT_TRUE(result.left().value().strictEquals(rt::Value(true)));
    // The answer's settings are not applied.
    EXPECT_EQ(GameConstants::shopHomeScreenCount, 10);
    // Logged out: the player record is gone (the session makes an empty one when asked) and the
    // game server was told.
    EXPECT_EQ(game->getUserId(), "");
    EXPECT_EQ(User::getStoredUser(), nullptr);
    // The logout call waits for a right answer; the next check gives one.
    EXPECT_EQ(sentToGame("/user/logout/").size(), 1u);
    ASSERT_EQ(screens->popups.size(), 1u);
    const auto& popup = screens->popups[0];
    EXPECT_EQ(popup.kind, "oneButton");
    EXPECT_EQ(popup.title, TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_TITLE"));
    EXPECT_EQ(popup.text, TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_BODY"));
    EXPECT_EQ(popup.buttonText, "Update");
    // A copy of the button's handler, so that it can be called once with the game and once more
    // after the game is gone.
    auto update = popup.yes;
    update();
    EXPECT_EQ(opened, (std::vector<std::string> {Game::DEFAULT_APP_URL()}));
    // The popup outlives the game: its button then opens nothing.
    game.reset();
    update();
    EXPECT_EQ(opened.size(), 1u);
}

// Bodies a proxy, a cut connection or a broken server give: none says the build is deprecated, so
// none may sign the player out or ask for an update.
TEST_F(GameVersionTest, UnreadableVersionAnswerKeepsThePlayerSignedIn)
{
    configure("prod", "me-1");
    build();
    // A web page, an empty body, JSON cut short, 5000 nested arrays and an object without a
    // serverUrl. The last one is well-formed, so an answer that can be parsed is not yet an
    // accepted one.
    const std::string bodies[] = {
        "<!DOCTYPE html><html><body>Service Unavailable</body></html>",
        "",
        R"({"serverUrl":)",
        std::string(5000, '[') + std::string(5000, ']'),
        "{}",
    };
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        // The popups are cleared and the player set again for each body, so that every round
        // begins signed in and expects exactly one new popup.
        screens->popups.clear();
        auto user = player("p-1");
        user->setServerToken("server-token");
        gameMark = server.logMark();
        server.script(testing::ScriptedReply("game", "/version/").withBody(body));
        auto future = game->checkVersion();
        // check() waits for the future to complete, and here it must stay open. The loop therefore
        // runs until the call manager has stopped checking, and then until idle, so that a logout
        // or popup that comes late is noticed as well.
        ASSERT_TRUE(loop->runUntil([&] { return !game->serverCallManager()->checkingVersion(); }));
        loop->runUntilIdle();

        EXPECT_FALSE(future->isComplete());
        ASSERT_EQ(screens->popups.size(), 1u);
        EXPECT_EQ(screens->popups[0].kind, "error");
        EXPECT_NE(screens->popups[0].title, TranslationManager::getText("UNSUPPORTED_VERSION_POPUP_TITLE"));
        EXPECT_EQ(game->getUserId(), "p-1");
        // The platform's stored sign-in has to survive too, not just the player record in the
        // session.
        EXPECT_TRUE(brim::StorageManager::instance().exists("brimMyUserData.amf"));
        EXPECT_TRUE(server.log(gameMark, "game", "/user/logout/").empty());
    }
}

TEST_F(GameVersionTest, NoNetworkPopupReturnsUntilTheDeviceIsOnlineThenChecksQuietly)
{
    configure();
    build();
    network->connected = false;
    game->showNoInternetConnectionPopup();
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups[0].title, "No connection");
    // The button is pressed while the device is still offline, so no check starts and the same
    // popup comes up again as a second entry.
    screens->popups[0].yes();
    ASSERT_EQ(screens->popups.size(), 2u);
    EXPECT_EQ(screens->popups[1].title, "No connection");

    network->connected = true;
    // The reply is scripted and the mark taken before the button is pressed, since the press
    // itself starts the request.
    server.script(testing::ScriptedReply("game", "/version/").withBody(withRoot(R"({"serverUrl":"{root}"})")));
    int64_t mark = server.logMark();
    // Online, the button leads to one version request and to no further popup. The count of 2 is
    // checked right after the press and again after the answer, so neither moment may add one.
    screens->popups[1].yes();
    EXPECT_EQ(screens->popups.size(), 2u);
    ASSERT_TRUE(loop->runUntil([&] { return !game->serverCallManager()->checkingVersion(); }));
    EXPECT_EQ(server.log(mark, "game", "/version/").size(), 1u);
    EXPECT_EQ(screens->popups.size(), 2u);
}

TEST_F(GameTest, MainScreenFollowsTheSignInStateTheGuestFlagAndTheTrialAccount)
{
    struct Case {
        const char* name;
        bool signedIn;
        bool isTrial;
        bool newTrialAccount;
        const char* screen;
    };
    // The play screen needs a signed-in user with neither the guest flag nor the trial flag on the
    // account. In the last two rows the user is signed in and the sign-up screen still comes up.
    const Case cases[] = {
        {"nobody signed in", false, false, false, "showSignupScreen"},
        {"signed in", true, false, false, "showPlayScreen"},
        {"guest without sign-up", true, true, false, "showSignupScreen"},
        {"new trial account", true, false, true, "showSignupScreen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, in the order of the fixture's destructor: the game is
        // destroyed, the database drained and the state reset. configure() then decides whether a
        // platform user is stored.
        game.reset();
        closeDatabase();
        resetEverything();
        configure("prod", c.signedIn ? "me-1" : "");
        build();
        auto user = player();
        if (c.newTrialAccount)
            user->setFlags({"NewTrialAccount"});
        // Set after build() and player(), directly before the call under test, and the screen
        // calls made up to here are dropped so that index 0 is the first call of showMainScreen().
        GameConstants::isTrial = c.isTrial;
        screens->calls.clear();

        game->showMainScreen();
        ASSERT_GE(screens->calls.size(), 4u);
        EXPECT_EQ(screens->calls[0], "removeLowPopup");
        EXPECT_EQ(screens->calls[1], "showLoadingScreen");
        // Counted from the end, because other calls may lie between putting up the loading screen
        // and taking it down. Only the two calls at each end are fixed.
        EXPECT_EQ(screens->calls[screens->calls.size() - 2], "removeLoadingScreen");
        EXPECT_EQ(screens->calls.back(), c.screen);
        EXPECT_EQ(game->pvpController()->discoveryDisabled(), 1);
        // The last case starts with isTrial false and ends with it true: the flag on the account
        // switches the guest mode on.
        EXPECT_EQ(GameConstants::isTrial, c.isTrial || c.newTrialAccount);
        // The user data is refreshed once, with false, when the play screen is shown, and not at
        // all on the way to the sign-up screen.
        EXPECT_EQ(game->sessionController()->refreshes,
            std::string(c.screen) == "showPlayScreen" ? std::vector<bool> {false} : std::vector<bool> {});
    }
}

TEST_F(GameTest, LogoutEmptiesTheGameAndShowsSignUpOnceBothFuturesHaveAnAnswer)
{
    configure("prod", "me-1");
    // Has to replace deviceIds before build(), which passes it to the game. The id set on it is
    // what makes isPresent true in the event tracked later.
    auto ids = std::make_shared<PendingDeviceIdProvider>();
    ids->idfa = "idfa-1";
    deviceIds = ids;
    build();
    auto tracker = std::make_shared<EventDataTracker>();
    game->trackingController()->addTracker(tracker);
    auto user = player();
    user->setServerToken("server-token");
    user->saveLocally();
    auto credentials = directory.storage() / std::string(User::CREDENTIALS_FILE);
    // Makes sure the file is there to begin with, so that its absence after the logout shows that
    // the logout removed it.
    ASSERT_TRUE(std::filesystem::exists(credentials));
    // From here each part of the game gets some state that the logout must clear. The values
    // themselves do not matter, as long as they differ from the empty ones expected afterwards.
    GameConstants::isTrial = true;
    game->quizController()->lastFetchFeaturedPlaylistTS = 5;
    game->chatController()->nudgedFriends.set("f", true);
    game->pvpController()->deletedPvps.set("p", true);
    game->pvpController()->bestMatchFetched = true;
    game->pvpController()->opponentsDetailsCache.push_back(std::make_shared<OpponentDetails>(rt::Value::newObject()));
    game->sessionController()->lastGetUserDataCallTimestamp = 9;
    game->storageManager()->storeText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY, "h");
    screens->calls.clear();
    // Called after the setup, so that the log mark lies directly before the logout.
    testing::DevServer& server = serveGameCalls();
    // The platform knows the signed-in user's token, so that its logout succeeds.
    server.control("POST", "/users", R"({"userId":"me-1","authToken":"t0k3n"})");

    game->logout();
    EXPECT_EQ(tracker->calls.front(), "event:Log Out");
    auto logouts = sentToGame("/user/logout/");
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].field("userId"), "p-1");
    EXPECT_EQ(User::getStoredUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(credentials));
    // The session makes a new, empty player when asked for one.
    EXPECT_NE(game->getUser(), user);
    EXPECT_EQ(game->getUserId(), "");
    EXPECT_EQ(brim::Brim::me(), nullptr);
    // The social network is logged out as well, exactly once.
    EXPECT_EQ(count(facebook->calls, "logout"), 1u);
    EXPECT_FALSE(GameConstants::isTrial);
    EXPECT_EQ(game->session()->purges(), 1);
    EXPECT_EQ(game->offers()->purges(), 1);
    EXPECT_EQ(game->matchProxy()->purges(), 1);
    EXPECT_EQ(game->profileProxy()->purges(), 1);
    EXPECT_EQ(game->storageManager()->loadText(MusicShopController::PLAYLISTS_CATALOG_BACKEND_RESPONSE_HASH_KEY),
        std::nullopt);
    EXPECT_EQ(game->quizController()->lastFetchFeaturedPlaylistTS, 0);
    EXPECT_TRUE(game->chatController()->nudgedFriends.asObject()->empty());
    EXPECT_EQ(game->chatController()->messagesManager->empties(), 1);
    EXPECT_TRUE(game->pvpController()->deletedPvps.asObject()->empty());
    EXPECT_FALSE(game->pvpController()->bestMatchFetched);
    EXPECT_TRUE(game->pvpController()->opponentsDetailsCache.empty());
    EXPECT_EQ(game->sessionController()->lastGetUserDataCallTimestamp, 0);
    EXPECT_EQ(discovery->calls, (std::vector<std::string> {"stop"}));

    // The platform logout is done; the device ids are not yet.
    // The local server's answer, as long as a machine loaded with the whole parallel run takes.
    ASSERT_TRUE(loop->runUntil([] { return brim::BrimServerRequest::currentCalls().empty(); }, 120000));
    // One of the two answers is there and the other is not, so the sign-up screen must still be
    // waiting.
    EXPECT_EQ(count(screens->calls, "showSignupScreen"), 0u);
    // The event is checked without running the loop in between: completing the device ids tracks
    // it at once.
    ids->pending->complete();
    EXPECT_EQ(tracker->calls.back(), "event:IDFA presence tracking");
    EXPECT_TRUE(tracker->dataOf("IDFA presence tracking").get("isPresent").strictEquals(rt::Value(true)));
    // Then the accounts this device used before.
    ASSERT_TRUE(loop->runUntil([&] { return count(screens->calls, "showSignupScreen") == 1; }, 120000));
    ASSERT_GE(screens->calls.size(), 2u);
    // The sign-up screen is shown before the loading screen is taken away. showMainScreen() does
    // it the other way round, so the two orders must not be mixed up.
    EXPECT_EQ(screens->calls[screens->calls.size() - 2], "showSignupScreen");
    EXPECT_EQ(screens->calls.back(), "removeLoadingScreen");
}

TEST_F(GameTest, LogoutTracksThatTheDeviceHasNoAdvertisingId)
{
    configure();
    // No advertising id is set on this provider, in contrast to the test before, so isPresent is
    // expected to be false. The strict comparison also tells this from an event that was never
    // tracked, where the field would be undefined.
    auto ids = std::make_shared<PendingDeviceIdProvider>();
    deviceIds = ids;
    build();
    auto tracker = std::make_shared<EventDataTracker>();
    game->trackingController()->addTracker(tracker);
    player();
    game->logout();
    ids->pending->complete();
    EXPECT_TRUE(tracker->dataOf("IDFA presence tracking").get("isPresent").strictEquals(rt::Value(false)));
}

TEST_F(GameTest, LogoutAnsweredOnceTheGameIsGoneLeavesTheScreensAlone)
{
    configure();
    auto ids = std::make_shared<PendingDeviceIdProvider>();
    deviceIds = ids;
    build();
    player();
    game->logout();
    // The device ids are still pending when the game goes, so completing them runs the rest of the
    // logout without a game. The platform's answer comes after that as well.
    game.reset();
    screens->calls.clear();
    ids->pending->complete();
    EXPECT_TRUE(loop->runUntil([] { return brim::BrimServerRequest::currentCalls().empty(); }, 120000));
    loop->runUntilIdle();
    // The list was emptied after the game was destroyed, so a single call of any kind, and not
    // just the sign-up screen, would fail here.
    EXPECT_EQ(screens->calls, std::vector<std::string> {});
}

TEST_F(GameTest, GameServerShortcutsPassThePlayersIdFirst)
{
    configure();
    build();
    player("p-7");
    serveGameCalls();
    game->sendRateFeedback("great", 5);
    game->sendMobileVersionText("5550100", nullptr);
    game->sendMobileVersionEmail("ada@example.com", nullptr);
    // Two rows look at the same request, as the feedback and its rating travel together. This is
    // why each path is expected once even though "/user/rate-feedback/" is listed twice.
    struct Row {
        const char* path;
        const char* field;
        const char* value;
    } rows[] = {
        {"/user/rate-feedback/", "feedback", "great"},
        {"/user/rate-feedback/", "rate", "5"},
        {"/interstitial/mobile-version-text/", "phoneNumber", "5550100"},
        {"/interstitial/mobile-version-email/", "emailAddress", "ada@example.com"},
    };
    for (const auto& row : rows) {
        auto calls = sentToGame(row.path);
        ASSERT_EQ(calls.size(), 1u) << row.path;
        // The id comes from the session's player and is not an argument of the shortcuts called
        // above.
        EXPECT_EQ(calls[0].field("userId"), "p-7") << row.path;
        EXPECT_EQ(calls[0].field(row.field), row.value) << row.path << " " << row.field;
    }
}

TEST_F(GameTest, LogoutWithoutAServerTokenLeavesTheGameServerAlone)
{
    configure();
    build();
    player();
    serveGameCalls();
    game->logout();
    // No request is expected, so the wait runs to its end. With 300 ms it stays short, where the
    // default would take ten seconds.
    EXPECT_TRUE(sentToGame("/user/logout/", 1, 300).empty());
    // Nobody was signed in on the platform: the sign-up screen still follows.
    EXPECT_EQ(count(screens->calls, "showSignupScreen"), 1u);
}

TEST_F(GameTest, UrlSchemeSuffixByBundleIdInTheOrderOfTheTests)
{
    struct Case {
        std::optional<std::string> bundleId;
        bool premium;
        std::optional<std::string> suffix;
    };
    // The order shows where an id meets more than one rule. "BrimbleTest.inhouse" gives "bbtest"
    // and not the "bbbeta" of other inhouse ids, and "BrimbleAlpha" gives "bbalpha" even for the
    // premium edition. "premium" is used only when no rule for the id applies, and without it
    // there is no suffix.
    const Case cases[] = {
        {"com.x.BrimbleTest.inhouse", false, "bbtest"},
        {"com.x.BrimbleAlpha", true, "bbalpha"},
        {"com.x.Brimble2", false, "bb2"},
        {"com.x.brimble.inhouse", false, "bbbeta"},
        {"com.x.brimble", true, "premium"},
        {"com.x.brimble", false, std::nullopt},
        {std::nullopt, false, std::nullopt},
        {std::nullopt, true, "premium"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bundleId.value_or("(none)"));
        GameConstants::bundleId = c.bundleId;
        GameConstants::isPremium = c.premium;
        // The function is static and reads the constants at the time of the call, so this test
        // needs no game.
        EXPECT_EQ(Game::urlSchemeSuffix(), c.suffix);
    }
}

TEST_F(GameTest, WithoutASuffixOnlyTheSocialNetworkIsStarted)
{
    configure();
    build();
    // With the constants at their defaults there is no suffix, so registerSuffix is missing from
    // the calls and the network is still initialised.
    EXPECT_EQ(facebook->calls, (std::vector<std::string> {"initFacebook"}));
}

TEST_F(GameTest, StorePageByDeviceAndEdition)
{
    configure();
    build();
    std::vector<std::string> opened;
    Game::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* profile;
        const char* model;
        bool premium;
        std::string page;
    };
    // The first three kinds of device have a page for each edition. The last row is premium and
    // still leads to the default page, so the edition does not count on a device without a store
    // of its own.
    const Case cases[] = {
        {"KindleFire", "Amazon Kindle Fire", true, GameConstants::PREMIUM_AMAZON_APP_URL},
        {"KindleFire", "Amazon Kindle Fire", false, GameConstants::FREE_AMAZON_APP_URL},
        {"Android", "Nexus 5", true, GameConstants::PREMIUM_GOOGLE_PLAY_APP_URL},
        {"Android", "Nexus 5", false, GameConstants::FREE_GOOGLE_PLAY_APP_URL},
        {"iPhone4", "iPhone3,1", true, GameConstants::PREMIUM_ITUNES_APP_URL},
        {"iPad2", "iPad2,1", false, GameConstants::FREE_ITUNES_APP_URL},
        {"Desktop", "Desktop", true, Game::DEFAULT_APP_URL()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + (c.premium ? " paid" : " free"));
        // The profile stands for the system and the model for the device. Both are set for each
        // row, since the Amazon store is told from the other Android one by the device.
        rt::Capabilities::useProfile(c.profile);
        deviceUtil->model = c.model;
        GameConstants::isPremium = c.premium;
        opened.clear();
        game->goToAppStore();
        EXPECT_EQ(opened, (std::vector<std::string> {c.page}));
    }
    // The support page goes the same way.
    opened.clear();
    game->sendUnblockRequest();
    EXPECT_EQ(opened, (std::vector<std::string> {Game::HELP_URL()}));
}

TEST_F(GameTest, DeviceTypeJoinsManufacturerAndModelWithoutSeparator)
{
    configure();
    build();
    rt::Capabilities::useProfile("Android");
    deviceUtil->model = "Nexus 5";
    EXPECT_EQ(game->getDeviceType(), rt::Capabilities::manufacturer() + "Nexus 5");
    EXPECT_FALSE(game->isAmazon());
    EXPECT_TRUE(game->isAndroidWithoutAmazon());
    // Changed after the game was built and asked again at once: the answer follows the device's
    // current model and is not remembered from construction.
    deviceUtil->model = "Amazon Kindle Fire";
    EXPECT_TRUE(game->isAmazon());
    EXPECT_FALSE(game->isAndroidWithoutAmazon());

    player("p-9");
    serveGameCalls();
    GameConstants::isPremium = true;
    game->getPushToken([](const rt::Value&) {});
    auto sent = sentToGame("/user/pushToken/");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("userId"), "p-9");
    // The same joined text that getDeviceType() returns goes to the server, here with the second
    // model. The two flags beside it arrive as the texts "true" and "false".
    EXPECT_EQ(sent[0].field("deviceType"), rt::Capabilities::manufacturer() + "Amazon Kindle Fire");
    EXPECT_EQ(sent[0].field("isPremium"), "true");
    EXPECT_EQ(sent[0].field("isDev"), "false");
}

TEST_F(GameTest, NewPlayerByCreationTimeAndTheServerTimeFrame)
{
    configure();
    build();
    EXPECT_TRUE(game->isNewPlayer()); // no player at all
    auto user = player();
    EXPECT_TRUE(game->isNewPlayer()); // no creation time stamp
    // The clock gives milliseconds while the creation time is kept in seconds, hence the division.
    double nowSeconds = rt::now() / 1000;
    user->setCreationTimestamp(nowSeconds - 100);
    // With the default time frame of 0 nobody with a creation time is new.
    EXPECT_FALSE(game->isNewPlayer());
    // The player is 100 seconds old, or slightly more by the time of the call. A time frame of
    // 100.5 leaves half a second of room, so the player is new. With 100 the age has reached the
    // frame and the player is not new any more.
    GameConstants::newUserTimeFrame = 100.5;
    EXPECT_TRUE(game->isNewPlayer());
    GameConstants::newUserTimeFrame = 100;
    EXPECT_FALSE(game->isNewPlayer());
}

TEST_F(GameTest, PlayerShortcutsWithAndWithoutAPlayer)
{
    configure();
    build();
    printed.clear();
    // Without a stored player the session makes an empty one: no ids, no name, no challenge yet.
    EXPECT_EQ(game->getUserId(), "");
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(game->getUserFacebookId(), "");
    EXPECT_EQ(game->getUserName(), "");
    EXPECT_TRUE(game->isBeginnerPlayer());
    EXPECT_TRUE(game->isCurrentUserOnline());
    EXPECT_FALSE(game->isCurrentUserVip());

    auto user = player();
    user->setLogin("quizzer");
    // The login stands in until both names are known: "Ada" alone still shows "quizzer", and with
    // "Lovelace" added the name becomes "Ada L.", the last name cut to its initial.
    EXPECT_EQ(game->getUserName(), "quizzer");
    user->setFirstName("Ada");
    EXPECT_EQ(game->getUserName(), "quizzer");
    user->setLastName("Lovelace");
    EXPECT_EQ(game->getUserName(), "Ada L.");
    user->setIsOnlineStatusShown(true);
    EXPECT_TRUE(game->isCurrentUserOnline());

    // Three challenges still make a beginner and a fourth ends it. The list holds the same record
    // three times, so it is the number of entries that counts and not the number of different
    // opponents.
    SessionProxy::PvPStatusList list(3, pvpStatusWith("o"));
    game->session()->setPvpStatusArray(list);
    EXPECT_TRUE(game->isBeginnerPlayer());
    list.push_back(pvpStatusWith("o2"));
    game->session()->setPvpStatusArray(list);
    EXPECT_FALSE(game->isBeginnerPlayer());
}

TEST_F(GameTest, SignedInPlatformUserNamesThePlayerAndDecidesVip)
{
    configure("prod", "me-1");
    build();
    // The game's own record has a login, so "Grace H." below shows that the platform profile's
    // name goes before it.
    player()->setLogin("quizzer");
    auto me = brim::Brim::me();
    ASSERT_NE(me, nullptr);
    auto profile = std::make_shared<brim::BrimProfile>(me->id());
    profile->changeProperty("_firstName", "Grace");
    profile->changeProperty("_lastName", "Hopper");
    me->changeProperty("_profile", rt::Value(profile));
    EXPECT_EQ(game->getUserName(), "Grace H.");
    EXPECT_FALSE(game->isCurrentUserVip());
    // Having a VIP record is not enough, as it must also be active. The test keeps its pointer to
    // the record after handing it over, so the later change of _isActive is seen through the
    // signed-in user.
    auto vip = std::make_shared<brim::BrimVip>(me->id());
    me->changeProperty("_vip", rt::Value(vip));
    EXPECT_FALSE(game->isCurrentUserVip());
    vip->changeProperty("_isActive", true);
    EXPECT_TRUE(game->isCurrentUserVip());
}

TEST_F(GameTest, PopupsFillInTheirDefaultTexts)
{
    configure();
    build();
    // Without a text the popup falls back to the translated authentication error, whatever the
    // title is.
    game->showErrorPopup("Oops");
    game->showErrorPopup("Oops", std::string("Broken"));
    game->showOneButtonPopup("Title", "Text");
    // An empty button text is treated like a missing one: both give "OK", so a popup never comes
    // up with a blank button.
    game->showOneButtonPopup("Title", "Text", nullptr, std::string());
    game->showOneButtonPopup("Title", "Text", nullptr, std::string("Go"));
    ASSERT_EQ(screens->popups.size(), 5u);
    EXPECT_EQ(screens->popups[0].text, TranslationManager::getText("AUTHENTICATION_ERROR_POPUP_BODY"));
    EXPECT_EQ(screens->popups[1].text, "Broken");
    EXPECT_EQ(screens->popups[2].buttonText, "OK");
    EXPECT_EQ(screens->popups[3].buttonText, "OK");
    EXPECT_EQ(screens->popups[4].buttonText, "Go");
}

TEST_F(GameTest, ReturnToTheForegroundOnAndroidWaitsOutTheNudgeGrace)
{
    configure("prod", "me-1");
    build();
    // The version check reaches a host that takes the connection and never answers, so its
    // failure comes from the call's own timeout on the loop's clock: a real host's lookup failing
    // at the machine's pace could put the server error popup up in the middle of the steps below.
    SilentHost silent;
    GameConfig::setCHECK_VERSION_URL(silent.url() + "/version/");
    rt::Capabilities::useProfile("Android");
    auto user = player();
    // These settings open the way for the later checks: local discovery may start, the access
    // token allows the invites to be deleted, and the chat screen counts as being on show.
    user->setIsLocalDiscoveryEnabled(true);
    facebook->accessToken = "fb";
    screens->chatScreen = true;
    // A best-matches countdown that has already run out and stopped.
    BestMatchesClockUIManager::initClock(0);
    loop.advance(10000);
    // The grace period is counted from this moment, 10000 ms into the test.
    game->chatController()->lastNudgeTimestamp = rt::getTimer();

    user->addFlag("isLiveUser", true);
    // Brings the time since the nudge to 29999 ms, one short of the 30000 at which the return does
    // its full work. The first onFocusIn() therefore does only a part of it, and the advance by 1
    // ms further down reaches the limit.
    loop.advance(29999);
    // The countdown's end fetched the best matches again; with no game server here that failed
    // with the server error popup, which the player closes.
    EXPECT_EQ(game->pvpController()->bestMatchExpirations, 1);
    // Removed here because a popup on screen would keep the quiz paused, and the second return is
    // expected to resume it.
    screens->removePopup();
    // Remembers how much was printed already, so that the search for the flags request covers only
    // the lines caused by the return to the foreground.
    const auto beforeFocus = printed.size();
    game->onFocusIn();
    EXPECT_EQ(count(facebook->calls, "activateApp"), 1u);
    // The player's flags are asked of the game server again, for the live mode.
    EXPECT_TRUE(std::any_of(printed.begin() + static_cast<std::ptrdiff_t>(beforeFocus), printed.end(),
        [](const std::string& line) { return line.find("user/flags/get/") != std::string::npos; }));
    EXPECT_EQ(count(screens->calls, "removeYoutubeVideo"), 1u);
    // Taken after the first return, so that the growth by one below belongs to the second return
    // alone.
    const int empties = game->chatController()->messagesManager->empties();
    // Within the grace period the clocks are left standing. They are checked again after the
    // limit, where they must run.
    EXPECT_FALSE(ClockUIManager::running());
    EXPECT_FALSE(BestMatchesClockUIManager::running());

    loop.advance(1);
    game->chatController()->_currentMessageOpponentBrimId = "b-open";
    game->onFocusIn();
    EXPECT_EQ(game->chatController()->messagesManager->empties(), empties + 1) << "the open chat was refreshed";
    // The clocks caught up: each runs again.
    EXPECT_TRUE(BestMatchesClockUIManager::running());
    EXPECT_TRUE(ClockUIManager::running());
    EXPECT_TRUE(VipTimeUIManager::running());
    EXPECT_EQ(count(facebook->calls, "deleteInvites"), 1u);
    EXPECT_EQ(game->sessionController()->displayedFriendsFetches, (std::vector<bool> {true}));
    EXPECT_EQ(discovery->calls, (std::vector<std::string> {"start:brimdiscovery:me-1"}));
    EXPECT_EQ(game->quizController()->resumes(), 1);

    // A popup on screen keeps the quiz paused.
    game->showErrorPopup("t");
    game->onFocusIn();
    EXPECT_EQ(game->quizController()->resumes(), 1);
}

TEST_F(GameTest, ReturnToTheForegroundOnIosIgnoresTheNudgeAndNeverResumesTheQuiz)
{
    configure();
    build();
    rt::Capabilities::useProfile("iPhone5");
    // One return is enough here: the clock runs at once, without a wait. The quiz is not resumed
    // although no popup is on screen.
    game->onFocusIn();
    EXPECT_TRUE(ClockUIManager::running());
    EXPECT_EQ(game->quizController()->resumes(), 0);
    // Nobody signed in on the platform: no discovery advertising.
    EXPECT_TRUE(discovery->calls.empty());
}

TEST_F(GameTest, PermalinkOpensTheEmptyDetailScreenThenTheDecodedSong)
{
    configure();
    build();
    player("p-3");
    auto& server = serveGameCalls();
    // Each answer comes to its own permalink request; the lines besides the server's are kept.
    auto answer = [&](const std::string& body) {
        server.script(testing::ScriptedReply("game", "/youtube/permalink/").withBody(body));
        // Emptied before the request, so the success line waited for below belongs to this request
        // and not to the previous one.
        printed.clear();
        game->processYouTubePermalink("s-42");
        // Checked before the loop runs: the detail screen opens at once, without waiting for the
        // server's answer.
        EXPECT_EQ(screens->calls.back(), "showSongDetailScreen");
        EXPECT_TRUE(loop->runUntil([&] {
            return std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
                return line.rfind("[Server] - [ServerCall.onLoaderComplete] SUCCESS", 0) == 0;
            });
        }));
        // rfind with position 0 tests whether the line begins with the given text, so this drops
        // the lines that are not errors. What remains can be compared as a whole list.
        std::erase_if(printed, [](const std::string& line) { return line.rfind("[Error]", 0) != 0; });
    };
    // One text that is not JSON, then a number, a string, an array and a boolean. Each of the last
    // four is valid JSON, but a song has to be an object, and an array with an object inside does
    // not count.
    for (const char* wrong : {"not json", "5", R"("a song")", R"([{"soundUrl":"x"}])", "true"}) {
        SCOPED_TRACE(wrong);
        answer(wrong);
        EXPECT_EQ(printed, (std::vector<std::string> {"[Error] - youtube permalink - Wrong data sent"}));
        EXPECT_EQ(screens->lastSong, nullptr);
    }
    auto sent = sentToGame("/youtube/permalink/");
    // One request for each of the five wrong answers, so a wrong answer is not asked for again.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].field("userId"), "p-3");
    EXPECT_EQ(sent[0].field("songId"), "s-42");

    // Null is the server's way to say there is no song: the screen stays empty, as after a wrong
    // answer, but no error is logged.
    answer("null");
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(screens->lastSong, nullptr);

    answer(R"({"id":"s-42","soundUrl":"https://samples.example/s-42.mp3"})");
    ASSERT_NE(screens->lastSong, nullptr);
    EXPECT_EQ(screens->lastSong->getFullUrl(), "https://samples.example/s-42.mp3");
    // The song is handed to the screen without being started.
    EXPECT_FALSE(screens->lastSongStartPlaying);
}

TEST_F(GameTest, LikesGoToTheGameServerWithTheAccessToken)
{
    configure();
    build();
    player("me");
    serveGameCalls();
    facebook->accessToken = "fb-token";
    // Each object goes through the like manager first. The requests on the game server below
    // therefore show that its callbacks ran with the game's user id and token.
    game->like(std::make_shared<Song>(rt::Value::object({{"id", "song-1"}})));
    game->unlike(std::make_shared<Song>(rt::Value::object({{"id", "song-2"}})));
    game->isLiked(rt::Value::array({"song-3"}), "me");
    game->isLiked(rt::Value::array({"song-3"}), "friend");
    auto likes = sentToGame("/user/likes/like/");
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(likes[0].field("userId"), "me");
    EXPECT_EQ(likes[0].field("songs"), R"(["song-1"])");
    // The server keeps the token masked in its log, so the expected value is masked in the same
    // way before the comparison.
    EXPECT_EQ(likes[0].field("fbAccessToken"), testing::DevServer::masked("fb-token"));
    EXPECT_EQ(sentToGame("/user/likes/unlike/").size(), 1u);
    auto asked = sentToGame("/user/likes/is-liking/", 2);
    ASSERT_EQ(asked.size(), 2u);
    // The two queries may arrive in either order, so their user lists are compared as a set.
    // Asking about "me" names one user, and asking about "friend" adds the player.
    std::set<std::string> users {*asked[0].field("users"), *asked[1].field("users")};
    EXPECT_EQ(users, (std::set<std::string> {R"(["me"])", R"(["friend","me"])"}));
}

TEST_F(GameTest, SocialNetworkShortcutsForwardAndStoreThePostStatus)
{
    configure();
    build();
    game->storeFbPostStatus(true, "o-1"); // no player: nothing to store
    auto user = player();
    auto status = pvpStatusWith("o-1");
    // The status is shared with the session, so storing the setting must reach both the player's
    // record and this challenge record, which the checks below read separately.
    game->session()->setPvpStatusArray({status});
    game->storeFbPostStatus(true, "o-1");
    ASSERT_TRUE(user->postOnFbWallForOpponentId("o-1").has_value());
    EXPECT_TRUE(*user->postOnFbWallForOpponentId("o-1"));
    EXPECT_TRUE(status->getFbPostSettings());

    game->postOnWallWithoutUI("name", "picture");
    // The name and the picture are the two arguments given. The other entries are what the social
    // network receives for the ones left out.
    EXPECT_EQ(facebook->lastPost, (std::vector<std::string> {"name", "picture", "", " ", "", "(none)", ""}));
    facebook->permissions = true;
    EXPECT_TRUE(game->hasFbPermissions(rt::Value::array({"publish_actions"})));
    EXPECT_FALSE(game->userLikePage("page"));

    // Logged out of the social network: the requests stay.
    game->clearFacebookRequests();
    EXPECT_EQ(count(facebook->calls, "deleteInvites"), 0u);
}

TEST_F(GameTest, TrackingShortcutsReachEveryTracker)
{
    configure();
    build();
    auto tracker = std::make_shared<testing::FakeTracker>();
    game->trackingController()->addTracker(tracker);
    game->logEvent("Open Help");
    game->logError("e-1", "broken");
    game->logStartTimedEvent("quiz");
    game->logEndTimedEvent("quiz");
    // An error logged through the logger reaches the trackers too, with the title and the info as
    // its two parts.
    Logger::error("title", "info");
    EXPECT_EQ(tracker->calls,
        (std::vector<std::string> {
            "event:Open Help", "error:e-1:broken", "start:quiz", "stop:quiz", "error:title:info"}));
    serveGameCalls();
    game->trackCampaignClick(3, "c-1");
    auto clicks = sentToGame("/campaign/track/");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].field("clicks"), "3");
    EXPECT_EQ(clicks[0].field("cId"), "c-1");
}

std::vector<brim::TrackingService::Event> frontendLogs()
{
    // The log lines share the tracking record with other events, so they are picked out by name.
    // The events are copied, so the result stays as it is when more are tracked.
    std::vector<brim::TrackingService::Event> found;
    for (const auto& event : brim::TrackingService::instance().trackedForTesting()) {
        if (event.name == "Frontend Log")
            found.push_back(event);
    }
    return found;
}

TEST_F(GameTest, FrontendLogIsSentOnStageMaskedAndCutForTwoHours)
{
    configure("stage");
    Logger::setMask([](std::string_view text) { return brim::LogMask::mask(text); });
    build();
    // Counted after build(), because lines logged while the game is constructed may already be in
    // the record. The tests compare with this number and do not expect an empty list.
    const auto before = frontendLogs().size();

    Logger::warn("request", "authToken=abc123secret&page=2");
    auto logs = frontendLogs();
    ASSERT_EQ(logs.size(), before + 1);
    const auto& sent = logs.back();
    EXPECT_FALSE(sent.forceSend);
    EXPECT_EQ(sent.data.get("title").toString(), "request");
    EXPECT_EQ(sent.data.get("level").toNumber(), Logger::LEVEL_WARN);
    std::string message = sent.data.get("message").toString();
    // The mask takes the token out of the text but leaves the harmless part, so "page=2" must
    // still be there.
    EXPECT_EQ(message.find("abc123secret"), std::string::npos);
    EXPECT_NE(message.find("page=2"), std::string::npos);

    // Cut to 5000 UTF-16 units, not bytes; an empty info sends the empty text.
    std::string longInfo;
    // The character takes two bytes but one UTF-16 unit: 5001 of them are 10002 bytes and 5001
    // units, cut to 5000 units. A cut at 5000 bytes would leave only 2500.
    for (int i = 0; i < 5001; ++i)
        longInfo += "\xc3\xa9";
    Logger::info("long", longInfo);
    EXPECT_EQ(rt::utf16Length(frontendLogs().back().data.get("message").toString()), 5000u);
    Logger::info("short");
    EXPECT_EQ(frontendLogs().back().data.get("message").toString(), "");

    // Two hours are 7200000 ms. The clock has not been advanced since build(), so this stops 1 ms
    // before the end and a line is still sent; after the next advance(1) nothing is sent.
    loop.advance(7199999);
    Logger::info("still");
    EXPECT_EQ(frontendLogs().back().data.get("title").toString(), "still");
    loop.advance(1);
    const auto atEnd = frontendLogs().size();
    Logger::info("too late");
    EXPECT_EQ(frontendLogs().size(), atEnd);
    // At the end of the time the callback is taken off the logger, so later lines do not reach the
    // game at all.
    EXPECT_FALSE(static_cast<bool>(Logger::logCallback));
}

TEST_F(GameTest, FrontendLogInProdOnlyWithItsABTest)
{
    configure("prod");
    build();
    Logger::info("quiet");
    EXPECT_TRUE(frontendLogs().empty());
    // Deployed after build(), so the game has to react to the test at runtime and not only look
    // for it while it is constructed. The line logged before stays unsent.
    game->abTestingController()->loadDeployedTestsFromObjects(
        rt::Value::array({rt::Value::object({{"name", "trackFrontendLogs"}})}));
    Logger::info("heard");
    // The deployment's own line may come first: the test is deployed when it is logged.
    ASSERT_FALSE(frontendLogs().empty());
    EXPECT_EQ(frontendLogs().back().data.get("title").toString(), "heard");
    // The logger no longer reaches a game that is gone.
    game.reset();
    EXPECT_FALSE(static_cast<bool>(Logger::logCallback));
}

// A song's page opened through the game against the local servers: its likes, its concert, its
// video and a like on the game server and the social network.
class song_details_e2e : public GameTest {
protected:
    song_details_e2e()
        : server(testing::DevServer::shared())
    {
        // The parts a running program would set up for its screens are set by hand here: the
        // widgets, the stage and its size, at scale 1 so that sizes need no conversion.
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        // Records what the game asks of the device, such as opening an address, so the test can
        // read it back.
        deviceAsked = native::installRecorder(AirCapabilities::instance().askedSeam());
        GameConfig::VIDEO_SEARCH_ROOT = server.url("music");
        GameConfig::GRAPH_URL = server.url("social");
        // The concerts live on the shared server, so they are reset before this test and again
        // after it.
        server.control("POST", "/music/concerts", R"({"reset": true})");
    }
    ~song_details_e2e() override
    {
        // This body runs before the fixture's destructor, while the game still exists. Open server
        // calls are waited for first, then the screens leave the stage and the loop settles, and
        // only then are the simulated device and the extension taken down, as the earlier steps
        // may still use them.
        pump([] { return ServerCall::CURRENT_CALLS().empty(); });
        stage->removeChildren();
        loop->runUntilIdle();
        server.control("POST", "/music/concerts", R"({"reset": true})");
        Facebook::resetForTesting();
        native::AirFacebook::sharedInstance().reset();
        rt::NativeExtensionRegistry::unregisterExtension(native::AirFacebook::EXTENSION_ID);
        native::SimulatedDevice::reset();
        AirCapabilities::instance().askedSeam().install(nullptr);
    }
    // Runs the loop, its clock moving on too, until `done` holds or twenty seconds have passed.
    template<typename F> bool pump(const F& done) { return testing::pumpUntil(loop, done); }
    // Gives null when the screen on show is of another type, so the caller's check of the pointer
    // is also the check that the right screen opened.
    template<typename T> std::shared_ptr<T> current()
    {
        return std::dynamic_pointer_cast<T>(manager->getCurrentScreen());
    }

    testing::DevServer& server;
    // A real screen manager in place of the recording one, since this test looks at the parts of
    // real screens and clicks them.
    std::shared_ptr<ScreenManager> manager {std::make_shared<ScreenManager>(stage)};
    std::shared_ptr<native::TestRecorder<AirCapabilities::Asked>> deviceAsked;
};

TEST_F(song_details_e2e, AnOnTourSongShowsItsConcertItsOfficialVideoAndIsLikedOnBothServices)
{
    configure();
    // The program registers the feature popups beside the game.
    FeaturePopUps::registerAll(manager);
    build(manager, std::make_shared<FacebookMobile>());
    auto& calls = serveGameCalls();
    GameConstants::isYouTubeActivated = true;
    GameConstants::isBandsInTownActivated = true;
    // The process id keeps the player's name and the device directory made from it apart from
    // those of a parallel run.
    const std::string name = "song_e2e_" + std::to_string(::getpid());
    rt::Value record = testing::signInNewPlayer(
        calls, *game->serverCallManager(), name, [this](const std::function<bool()>& done) { return pump(done); });
    ASSERT_TRUE(record.isObject());
    player(record.get("id").toString())->setServerToken(record.get("token").toString());
    // The social network's session: this device's account, logged in through the extension on a
    // phone (which is where the extension runs).
    const std::filesystem::path deviceDir = server.dataDir() / ("device-" + name);
    // The simulated device and the address of the social network are set before the extension is
    // registered and a session is opened through it.
    native::SimulatedDevice::current().deviceDir = deviceDir;
    native::AirFacebook::sharedInstance().setGraphUrl(server.url("social"));
    native::AirFacebook::registerHalf();
    server.control("POST", "/social/users",
        rt::JSON::stringify(rt::Value::object({{"device", native::AirFacebook::deviceName().value_or("")}})));
    // The phone profile is needed only while the extension is called, and the desktop profile
    // comes back straight after. The tap on the like button below is wrapped in the same way.
    rt::Capabilities::useProfile("iPhone5");
    Facebook::getInstance().init(GameConfig::FB_APP_ID);
    bool signedIn = false;
    Facebook::getInstance().openSessionWithReadPermissions(
        {"email"}, [&](bool success, bool, const std::optional<std::string>&) { signedIn = success; });
    rt::Capabilities::useProfile("Desktop");
    // The answer to the login comes through the loop. The callback writes to a local of this test,
    // so the wait for it belongs in this scope.
    ASSERT_TRUE(pump([&] { return signedIn; }));

    // A catalogue song, its artist on tour.
    rt::Value page;
    game->serverCallManager()->getNextSongsInfo(game->getUserId(), "1", 0, [&](const rt::Value& v) { page = v; });
    ASSERT_TRUE(pump([&] { return !page.isUndefined(); }));
    // The answer arrives as text, so it is parsed here before the songs are read from it.
    rt::Value songs = rt::JSON::parse(page.toString()).get("songs");
    ASSERT_TRUE(songs.isArray() && songs.asArray()->length() > 0) << page.toString();
    auto song = std::make_shared<Song>(songs.asArray()->at(0));
    const std::string artist = song->getArtist().value_or("");
    const std::string title = song->getTitle().value_or("");
    // The event is sent empty and read back from the server's reply, so the date compared at the
    // end is the one the server keeps for this artist.
    rt::Value concert = rt::JSON::parse(server.control("POST", "/music/concerts",
        rt::JSON::stringify(rt::Value::object({{"artist", artist}, {"event", rt::Value::newObject()}}))));
    const std::string datetime = concert.get("event").get("datetime").toString();

    // Taken after the setup, so that the counts below cover only what opening the page and using
    // its options sends.
    const int64_t mark = server.logMark();
    game->showSongDetails(song, false);
    auto details = current<SongDetailScreen>();
    ASSERT_TRUE(details);
    // The label is reached only when the login and the concert are both known, so the wait covers
    // the answers that come in after the screen has opened.
    ASSERT_TRUE(pump([&] { return details->songDetail()->currentLabel() == "loggedInWithFBOnTour"; }));
    EXPECT_EQ(server.log(mark, "game", "/user/likes/is-liking/").size(), 1u);
    auto asked = server.log(mark, "game", "/music/bandsintown/");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].field("artists"), rt::JSON::stringify(rt::Value::array({artist})));
    for (const char* option : {"amazon", "spotify", "youTube", "bandsInTown"}) {
        auto button = Screen::requirePart(details->songDetail(), option);
        ASSERT_TRUE(button) << option;
        EXPECT_TRUE(button->visible()) << option;
    }

    // The video option: one search of the artist and the title, the official video opened.
    auto tap = [](const std::shared_ptr<rt::DisplayObject>& target) {
        ASSERT_TRUE(target);
        // A bubbling click, so a listener on a parent of the button hears it as well.
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
    };
    tap(Screen::requirePart(details->songDetail(), "youTube"));
    ASSERT_TRUE(pump([&] { return !AirCapabilities::valuesOf(*deviceAsked, "openURL").empty(); }));
    const auto opened = AirCapabilities::valuesOf(*deviceAsked, "openURL");
    auto searches = server.log(mark, "music", "/feeds/api/videos");
    // A single search is expected, with the artist and the title joined by one space.
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].field("q"), artist + " " + title);
    EXPECT_EQ(searches[0].field("v"), "2");
    EXPECT_EQ(searches[0].field("alt"), "json");
    EXPECT_NE(opened.back().find("watch?v=v" + song->getBackEndLikeId() + "o"), std::string::npos) << opened.back();
    // The popup is closed if one is on show, so that it does not stay over the page for the steps
    // that follow.
    if (auto popup = std::dynamic_pointer_cast<YouTubePopUp>(manager->getCurrentPopUp()))
        popup->closeVideo();

    // A like: the game server's, then the social network's like of the song's object.
    auto like = Screen::requirePart(details->songDetail(), "likeSongButton");
    ASSERT_TRUE(pump([&] { return like && like->visible(); }));
    rt::Capabilities::useProfile("iPhone5");
    tap(like);
    rt::Capabilities::useProfile("Desktop");
    // A like is complete only when both services have it in their logs. The two requests go out
    // separately, so the wait asks for both.
    ASSERT_TRUE(pump([&] {
        return !server.log(mark, "game", "/user/likes/like/").empty()
            && !server.log(mark, "social", "/me/og.likes").empty();
    }));
    auto liked = server.log(mark, "game", "/user/likes/like/");
    EXPECT_EQ(liked[0].field("songs"), rt::JSON::stringify(rt::Value::array({song->getBackEndLikeId()})));
    auto social = server.log(mark, "social", "/me/og.likes");
    ASSERT_EQ(social.size(), 1u);
    EXPECT_EQ(social[0].method, "POST");
    // The two services know the song by different names: the game server gets its like id, the
    // social network the address of its page.
    EXPECT_EQ(social[0].field("object"), song->getOpenGraphUrl().value_or(""));

    // The concert option: the concert's page with its date.
    tap(Screen::requirePart(details->songDetail(), "bandsInTown"));
    auto concertPage = current<SocialFeatureConcertDetailsScreen>();
    ASSERT_TRUE(concertPage);
    auto date = Screen::requirePart<rt::TextField>(concertPage->concertDetails(), "dateTxt");
    ASSERT_TRUE(date);
    // The expected text is formatted from the same event as on the page. The two checks after it
    // rule out an empty text and the server's raw date.
    EXPECT_EQ(date->text(), BandsInTownEventData(concert.get("event")).getDatetime("MMMM dd, h:mm a"));
    EXPECT_FALSE(date->text().empty());
    EXPECT_NE(date->text(), datetime);
}

} // namespace
} // namespace brimble
