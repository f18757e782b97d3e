#include "app/game/Game.h"

#include "app/async/Scheduler.h"
#include "app/log/Logger.h"
#include "app/settings/GameConfig.h"
#include "app/settings/GameConstants.h"
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/FakeDeviceIdProvider.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/datastore/StorageTestDirectory.h"
#include "brimsdk/server/LogMask.h"
#include "brimsdk/services/TrackingService.h"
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
#include "logic/proxy/MatchProxy.h"
#include "logic/proxy/OffersProxy.h"
#include "logic/proxy/ProfileProxy.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "media/Song.h"
#include "media/SongPlayerManager.h"
#include "platform/FakePlatformServices.h"
#include "runtime/Capabilities.h"
#include "runtime/ManualLoop.h"
#include "runtime/Stage.h"
#include "ui/SmileyManager.h"
#include "ui/TranslationManager.h"
#include "ui/interstitials/AdManager.h"
#include "ui/interstitials/Interstitial.h"
#include "ui/interstitials/InterstitialManager.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/shop/PlaylistPurchaseManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brimble {
namespace {

// An ad manager that looks at the game when it is initialised.
class ObservingAdManager : public AdManager {
public:
    void init() override
    {
        AdManager::init();
        Game* game = Game::instance();
        trackingInitializedFirst = game && game->trackingController() && game->trackingController()->initialized();
        jsonUtilStoredYet = game && game->jsonUtil() != nullptr;
    }
    bool trackingInitializedFirst {false};
    bool jsonUtilStoredYet {true};
};

void resetEverything()
{
    brim::Brim::resetForTesting();
    brim::Store::resetForTesting();
    brim::BrimSignalQueue::resetForTesting();
    brim::LocalDatabase::resetForTesting();
    brim::BrimSdkConfig::resetForTesting();
    GameConstants::resetToDefaults();
    GameConfig::resetForTesting();
    Game::resetForTesting();
    Logger::resetForTesting();
    Scheduler::resetForTesting();
    User::resetForTesting();
    ServerCallManager::resetForTesting();
    InterstitialManager::resetForTesting();
    TranslationManager::resetForTesting();
    SmileyManager::resetForTesting();
    SongPlayerManager::resetForTesting();
    BestMatchesClockUIManager::resetForTesting();
    ClockUIManager::resetForTesting();
    VipTimeUIManager::resetForTesting();
}

class GameTest : public ::testing::Test {
protected:
    GameTest()
    {
        resetEverything();
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
    }
    ~GameTest() override
    {
        game.reset();
        // The database connection closes on the loop it was opened on.
        auto purged = brim::LocalDatabase::purgeDatabase();
        loop->runUntil([&] { return purged->isComplete(); });
        resetEverything();
    }

    // Configures the platform library; with a user id, that user is signed in.
    void configure(const std::string& environment = "prod", const std::string& signedInUserId = {})
    {
        if (!signedInUserId.empty()) {
            brim::StorageManager::instance().storeObject("brimMyUserData.amf",
                rt::Value::object({{"userId", signedInUserId}, {"username", "quizzer"}, {"authToken", "t0k3n"}}));
        }
        auto configured = brim::Brim::config("Brimble", "free_prod", "1.2.3", environment, anes, {}, false, false);
        ASSERT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
    }

    Game& build()
    {
        game = std::make_unique<Game>("1.2.3", stage, screens, facebook, storage, network, push, deviceUtil, deviceIds,
            purchases, ads, json, amazon, nullptr, discovery, interstitials, rt::Value::newArray());
        return *game;
    }

    // A player record in the session.
    std::shared_ptr<User> player(const std::string& id = "p-1")
    {
        auto user = std::make_shared<User>();
        user->setUserId(id);
        game->session()->setUser(user);
        return user;
    }

    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory directory;
    std::vector<std::string> printed;
    std::shared_ptr<brim::BrimANEManager> anes {std::make_shared<brim::BrimANEManager>()};
    std::shared_ptr<rt::Stage> stage {rt::Stage::create()};
    std::shared_ptr<ScreenManager> screens {std::make_shared<ScreenManager>(stage)};
    std::shared_ptr<testing::FakeBBFacebook> facebook {std::make_shared<testing::FakeBBFacebook>()};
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

TEST_F(GameTest, ControllersAreBuiltAfterTheProxiesAndBeforeAnyService)
{
    configure();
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
    Game::setConstructionStepListenerForTesting([&](std::string_view step) {
        steps.emplace_back(step);
        Game* g = Game::instance();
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
    EXPECT_EQ(steps,
        (std::vector<std::string> {"proxies", "controllers", "serverCallManager", "services", "trackingInit",
            "moreServices", "liveManager", "socialNetwork", "interstitialsAndLikes", "complete"}));
    EXPECT_EQ(SessionController::instance(), game->sessionController().get());
    EXPECT_EQ(PvPController::instance(), game->pvpController().get());
}

TEST_F(GameTest, TrackingIsInitialisedBeforeTheAdsAndTheRestIsWiredUp)
{
    configure();
    GameConstants::bundleId = "com.quillbrooke.BrimbleTest.inhouse";
    build();

    EXPECT_EQ(ads->inits(), 1);
    EXPECT_TRUE(ads->trackingInitializedFirst);
    EXPECT_FALSE(ads->jsonUtilStoredYet);
    EXPECT_TRUE(SmileyManager::initialized());
    EXPECT_TRUE(TranslationManager::initialized());
    EXPECT_EQ(game->liveManager()->inits(), 1);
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
    EXPECT_EQ(printed.front(), "[Info] - Game_init");
    EXPECT_EQ(printed.back(), "[Info] - Game_init_complete");
}

TEST_F(GameTest, StoredPlayerRecordBecomesTheSessionUser)
{
    configure();
    auto stored = std::make_shared<User>();
    stored->setUserId("stored-7");
    stored->saveLocally();
    build();
    ASSERT_NE(game->getUser(), nullptr);
    EXPECT_EQ(game->getUserId(), "stored-7");
}

TEST_F(GameTest, MissingRequiredServiceIsRefusedBeforeAnythingIsBuilt)
{
    configure();
    json = nullptr;
    EXPECT_THROW(build(), rt::ArgumentError);
    EXPECT_EQ(Game::instance(), nullptr);
    EXPECT_EQ(IGame::instance(), nullptr);
}

TEST_F(GameTest, DebugKeysPrintCountsOutsideProd)
{
    configure("stage");
    build();
    game->matchProxy()->addListener([] {});
    ::testing::internal::CaptureStdout();
    stage->keyUp(49);
    stage->keyUp(50);
    stage->keyUp(51);
    std::string out = ::testing::internal::GetCapturedStdout();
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
        "SessionProxy: - 0\n");
}

TEST_F(GameTest, DebugKeysDoNothingInProd)
{
    configure("prod");
    build();
    ::testing::internal::CaptureStdout();
    stage->keyUp(49);
    stage->keyUp(50);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

} // namespace
} // namespace brimble
