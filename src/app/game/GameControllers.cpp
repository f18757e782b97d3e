/*
 * Builds the controllers in one fixed sequence, registers the screens partway through it, and
 * later resets the few controller fields that belong to the signed-in player. The sequence matters
 * because a controller's constructor may look up another through the game, and finds null for one
 * that comes later. Building must therefore be complete before the player's state can be reset,
 * since the reset goes straight through the quiz, chat, PvP and session controllers. The reset
 * changes values inside those controllers and never replaces the controllers themselves, so
 * pointers held elsewhere stay valid.
 */
#include "app/game/GameControllers.h"

#include "core/seams/ScreenRegistry.h"
#include "live/display/LiveScreenRegistration.h"
#include "logic/controller/ABTestingController.h"
#include "logic/controller/AchievementController.h"
#include "logic/controller/CarouselController.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/DailySpinController.h"
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/InGameMsgController.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/PopUpController.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/RegionController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/ShareController.h"
#include "logic/controller/ShopController.h"
#include "logic/controller/TrackingController.h"
#include "logic/controller/UserFlagsController.h"
#include "logic/controller/WeeklyTournamentController.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/quiz/QuizScreen.h"
#include "ui/screens/DailySpinScreen.h"
#include "ui/screens/SettingsScreens.h"
#include "ui/screens/authentication/AuthNavigationContainer.h"
#include "ui/screens/chat/ChatAndStatsScreen.h"
#include "ui/screens/friends/FriendScreens.h"
#include "ui/screens/home/PvpListScreen.h"
#include "ui/screens/profile/AchievementsScreen.h"
#include "ui/screens/profile/ProfileScreens.h"
#include "ui/screens/result/QuizResultScreen.h"
#include "ui/screens/result/ResetWeeklyScoreAnimation.h"
#include "ui/screens/setup/SetupScreens.h"
#include "ui/screens/shop/ShopScreens.h"
#include "ui/screens/songdetails/SongDetailsScreens.h"

#include <utility>

namespace brimble {

GameControllers::GameControllers() = default;
// Members are released in reverse order of declaration, which matches the build order: _tracking
// goes first and _achievement last. A controller that someone else still shares outlives this
// object.
GameControllers::~GameControllers() = default;

// Storage comes in as an argument because the game stores its services only after the controllers
// exist, so asking the game for it here would give null.
void GameControllers::build(std::vector<std::shared_ptr<CarouselViewInfo>> carousels,
    const std::shared_ptr<brim::IStorageManager>& storageManager)
{
    _achievement = std::make_shared<AchievementController>();
    _chat = std::make_shared<ChatController>();
    _interstitial = std::make_shared<InterstitialController>();
    _pvp = std::make_shared<PvPController>();
    _quiz = std::make_shared<QuizController>();
    _screenshot = std::make_shared<ScreenshotController>();
    _session = std::make_shared<SessionController>();
    _settings = std::make_shared<SettingsController>();
    _shop = std::make_shared<ShopController>();
    _weeklyTournament = std::make_shared<WeeklyTournamentController>();
    _profile = std::make_shared<ProfileController>();
    _share = std::make_shared<ShareController>();
    _userFlags = std::make_shared<UserFlagsController>();
    _mobileAuth = std::make_shared<MobileAuthController>();
    _popUp = std::make_shared<PopUpController>();
    _carousel = std::make_shared<CarouselController>(std::move(carousels));
    _musicShop = std::make_shared<MusicShopController>();
    _region = std::make_shared<RegionController>();
    _deepLinking = DeepLinkingController::create();
    // Set right after creation, before the in-game message callback below is given a way to pass
    // paths to this controller.
    _deepLinking->holdUntilSessionStarts();
    _dailySpin = std::make_shared<DailySpinController>();
    // At this point the A/B testing, in-game message and tracking controllers are still null, so
    // registration must not depend on them.
    registerScreens();
    _abTesting = std::make_shared<ABTestingController>(storageManager);
    // The weak pointer is copied here, so _deepLinking must already be set; taken from a null
    // pointer it would never lock, and paths would be dropped silently. Being weak, it also keeps
    // the message controller from prolonging the life of the deep-link controller.
    _inGameMsg = std::make_shared<InGameMsgController>(
        [links = std::weak_ptr<DeepLinkingController>(_deepLinking)](const std::string& path) {
            if (auto controller = links.lock())
                controller->setPath(path);
        });
    _tracking = std::make_shared<TrackingController>();
}

// Static, so it can use no controller held here; its only target is the shared registry.
void GameControllers::registerScreens()
{
    ScreenRegistry& registry = ScreenRegistry::instance();
    DailySpinScreen::registerScreen(registry);
    QuizScreen::registerScreen(registry);
    QuizResultScreen::registerScreen(registry);
    ResetWeeklyScoreAnimation::registerScreen(registry);
    LiveScreenRegistration::registerScreens(registry);
    SettingsScreens::registerAll(registry);
    AchievementsScreen::registerScreen(registry);
    ProfileScreens::registerAll(registry);
    ShopScreens::registerAll(registry);
    PvpListScreen::registerScreen(registry);
    SetupScreens::registerAll(registry);
    AuthNavigationContainer::registerScreen(registry);
    ChatAndStatsScreen::registerScreen(registry);
    FriendScreens::registerAll(registry);
    InterstitialScreens::registerAll(registry);
    SongDetailsScreens::registerAll(registry);
}

// Needs a finished build, as no pointer is checked for null.
void GameControllers::forgetPlayer()
{
    _quiz->lastFetchFeaturedPlaylistTS = 0;
    // Replaced by an empty object rather than null, so the field still holds an object for the
    // next player.
    _chat->nudgedFriends = rt::Value::newObject();
    _chat->messagesManager->emptyMessage();
    _pvp->deletedPvps = rt::Value::newObject();
    // Reset together with the opponents cache, so that the flag does not stay true once the
    // previous player's data is gone.
    _pvp->bestMatchFetched = false;
    _pvp->opponentsDetailsCache.clear();
    _session->lastGetUserDataCallTimestamp = 0;
}

} // namespace brimble
