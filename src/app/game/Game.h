#pragma once

#include "app/game/FrontendLog.h"
#include "app/game/GameControllers.h"
#include "app/game/MainScreenFlow.h"
#include "app/game/VersionCheck.h"
#include "async/Future.h"
#include "core/seams/IGame.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Sprite;
class Stage;
class TextField;
} // namespace rt

namespace brim {
class IDeviceIdProvider;
class IDeviceUtil;
class INetworkInfo;
class IStorageManager;
} // namespace brim

namespace brimble {

class ABTestingController;
class AchievementController;
class AdManager;
class BBLiveManager;
class CarouselController;
class CarouselViewInfo;
class ChatController;
class DailySpinController;
class DebugKeys;
class DeepLinkingController;
class GameLikes;
class DiskFullNotice;
class IAmazonMP3;
class IBBFacebook;
class IJsonUtil;
class ILikeableObject;
class IsLikedSearchResults;
class ILocalDiscovery;
class IPushNotificationManager;
class IScreenManager;
class InGameMsgController;
class Interstitial;
class InterstitialController;
class InterstitialManager;
class MatchProxy;
class MusicShopController;
class OffersProxy;
class PlaylistPurchaseManager;
class ProfileController;
class ProfileProxy;
class PvPController;
class QuizController;
class RegionController;
class ScreenshotController;
class ServerCallManager;
class SessionController;
class SessionProxy;
class SettingsController;
class ShareController;
class ShopController;
class Song;
class SongPlayerManager;
class SoundManager;
class TrackingController;
class User;
class UserFlagsController;
class WeeklyTournamentController;

// The root object of the running game: one instance, built by the application root once the
// platform library is configured. It owns the four data proxies, the controllers, the game
// server client, the sound manager and the live-tournament manager, keeps the device and platform
// services the root hands it for the life of the process, and offers the shortcuts through which
// screens and controllers reach them. It also carries the application-wide flows that belong to no
// single feature: the main screen, the version check, logging out, the generic popups, the
// no-network popup, the store page, the remote log callback and the debug keys of test builds.
class Game final : public IGame {
public:
    using Callback = std::function<void()>;
    using DataCallback = std::function<void(const rt::Value&)>;
    using TextProcessFunction = std::function<void(const std::shared_ptr<rt::TextField>&)>;

    // Construction, in the given order of arguments: the application's version number, the stage,
    // then the services the application root built. Every service is required except
    // songPlayerManager: without one the game builds its own. `interstitials` is the front-end
    // interstitial table, `carousels` the array of carousel panel definitions. The new object is
    // Game::instance() (and IGame::instance()) before anything else is built, so that the
    // controllers built here reach it; the services are stored only after every controller exists.
    // The platform library's storage is passed as a non-owning pointer:
    // std::shared_ptr<brim::IStorageManager>(std::shared_ptr<void>(), &brim::Brim::storage()).
    Game(std::string appVersion, std::shared_ptr<rt::Stage> stage, std::shared_ptr<IScreenManager> screenManager,
        std::shared_ptr<IBBFacebook> facebookInterface, std::shared_ptr<brim::IStorageManager> storageManager,
        std::shared_ptr<brim::INetworkInfo> networkInfo,
        std::shared_ptr<IPushNotificationManager> pushNotificationManager,
        std::shared_ptr<brim::IDeviceUtil> deviceUtil, std::shared_ptr<brim::IDeviceIdProvider> deviceIdProvider,
        std::shared_ptr<PlaylistPurchaseManager> playlistPurchaseManager, std::shared_ptr<AdManager> adManager,
        std::shared_ptr<IJsonUtil> jsonUtil, std::shared_ptr<IAmazonMP3> amazonMP3Interface,
        std::shared_ptr<SongPlayerManager> songPlayerManager, std::shared_ptr<ILocalDiscovery> localDiscoveryManager,
        std::vector<std::shared_ptr<Interstitial>> interstitials = {},
        std::vector<std::shared_ptr<CarouselViewInfo>> carousels = {});
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The instance; null before the first construction (and after it is gone).
    static Game* instance() { return s_instance; }

    // The deployment addresses and the opening of pages are the core's (IGame), so that the
    // screens reach them without the game.

    // Fields.
    const std::shared_ptr<rt::Stage>& stage() const { return _stage; }
    std::string appVersion() override { return _appVersion; }
    const std::shared_ptr<IScreenManager>& screenManager() const override { return _screenManager; }
    const std::shared_ptr<ServerCallManager>& serverCallManager() const override { return _serverCallManager; }
    const std::shared_ptr<SoundManager>& soundManager() const { return _soundManager; }
    const std::shared_ptr<IBBFacebook>& facebookInterface() const override { return _facebookInterface; }
    const std::shared_ptr<brim::IStorageManager>& storageManager() const override { return _storageManager; }
    // The network-status service; null until it is stored.
    brim::INetworkInfo* networkInfo() override { return _networkInfo.get(); }
    const std::shared_ptr<IPushNotificationManager>& pushNotificationManager() const override
    {
        return _pushNotificationManager;
    }
    const std::shared_ptr<IAmazonMP3>& amazonMP3Interface() const override { return _amazonMP3Interface; }
    const std::shared_ptr<BBLiveManager>& liveManager() const { return _liveManager; }
    std::shared_ptr<ILiveManager> liveManagerInterface() const override;
    const std::shared_ptr<InterstitialManager>& interstitialManager() const { return _interstitialManager; }
    const std::shared_ptr<brim::IDeviceUtil>& deviceUtil() const { return _deviceUtil; }
    const std::shared_ptr<brim::IDeviceIdProvider>& deviceIdProvider() const override { return _deviceIdProvider; }
    const std::shared_ptr<PlaylistPurchaseManager>& playlistPurchaseManager() const override
    {
        return _playlistPurchaseManager;
    }
    const std::shared_ptr<AdManager>& adManager() const { return _adManager; }
    AdManager* adService() const override { return _adManager.get(); }
    const std::shared_ptr<IJsonUtil>& jsonUtil() const override { return _jsonUtil; }
    const std::shared_ptr<SongPlayerManager>& songPlayerManager() const override { return _songPlayerManager; }
    const std::shared_ptr<ILocalDiscovery>& localDiscoveryManager() const override { return _localDiscoveryManager; }
    // Slot for the push device token; the game itself never sets it.
    const std::optional<std::string>& deviceToken() const override { return _deviceToken; }
    void setDeviceToken(std::optional<std::string> value) { _deviceToken = std::move(value); }

    const std::shared_ptr<AchievementController>& achievementController() const { return _controllers.achievement(); }
    const std::shared_ptr<ChatController>& chatController() const override { return _controllers.chat(); }
    const std::shared_ptr<InterstitialController>& interstitialController() const
    {
        return _controllers.interstitial();
    }
    const std::shared_ptr<PvPController>& pvpController() const { return _controllers.pvp(); }
    const std::shared_ptr<QuizController>& quizController() const { return _controllers.quiz(); }
    const std::shared_ptr<ScreenshotController>& screenshotController() const { return _controllers.screenshot(); }
    const std::shared_ptr<SessionController>& sessionController() const { return _controllers.session(); }
    const std::shared_ptr<SettingsController>& settingsController() const { return _controllers.settings(); }
    const std::shared_ptr<ShopController>& shopController() const { return _controllers.shop(); }
    const std::shared_ptr<WeeklyTournamentController>& weeklyTournamentController() const override
    {
        return _controllers.weeklyTournament();
    }
    const std::shared_ptr<ProfileController>& profileController() const { return _controllers.profile(); }
    const std::shared_ptr<ShareController>& shareController() const { return _controllers.share(); }
    const std::shared_ptr<UserFlagsController>& userFlagsController() const { return _controllers.userFlags(); }
    const std::shared_ptr<CarouselController>& carouselController() const override { return _controllers.carousel(); }
    const std::shared_ptr<MusicShopController>& musicShopController() const { return _controllers.musicShop(); }
    const std::shared_ptr<RegionController>& regionController() const { return _controllers.region(); }
    const std::shared_ptr<DeepLinkingController>& deepLinkingController() const override
    {
        return _controllers.deepLinking();
    }
    const std::shared_ptr<DailySpinController>& dailySpinController() const override
    {
        return _controllers.dailySpin();
    }
    const std::shared_ptr<ABTestingController>& abTestingController() const { return _controllers.abTesting(); }
    const std::shared_ptr<InGameMsgController>& inGameMsgController() const override
    {
        return _controllers.inGameMsg();
    }
    const std::shared_ptr<TrackingController>& trackingController() const override { return _controllers.tracking(); }

    const std::shared_ptr<SessionProxy>& session() const override { return _session; }
    const std::shared_ptr<OffersProxy>& offers() const override { return _offers; }
    const std::shared_ptr<MatchProxy>& matchProxy() const { return _matchProxy; }
    const std::shared_ptr<ProfileProxy>& profileProxy() const { return _profileProxy; }

    // Flows.
    // Chooses the main screen: sign-up for a guest or nobody signed in, else the home screen.
    void showMainScreen() override;
    // Succeeds with true for a served build (settings and interstitials applied); for a build that
    // is no longer served logs out, shows the update popup and fails with true.
    FuturePtr<rt::Value> checkVersion();
    void logout() override;
    // The application came back to the foreground (after the version check).
    void onFocusIn();
    // Opens this build's store page.
    void goToAppStore();
    void showNoInternetConnectionPopup() override;
    void onShowNoInternetConnectionPopupDismissed();
    // Opens the song detail screen for a shared song link.
    void processYouTubePermalink(const std::string& songId) override;

    // Popups and navigation.
    // Without a message the popup says that the session has ended.
    void showErrorPopup(const std::string& title, const std::optional<std::string>& msg = std::nullopt,
        Callback callback = nullptr, bool useNative = false) override;
    void showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback = nullptr,
        const std::optional<std::string>& buttonText = std::nullopt, bool error = false, bool useNative = false);
    void showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback = nullptr, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr);
    void showLoadingScreen() override;
    void removeLoadingScreen() override;
    void removePopup();
    void showPreviousScreen();
    void showReturningUser();
    void removePullUp();
    void showFreeCoinsPopUp();
    void cancelYouTubeSearch();
    void removeYoutubeVideo();
    std::shared_ptr<rt::Sprite> showPostToFriendPopUp(bool setupPopUp = false);
    void showSongDetails(const std::shared_ptr<Song>& song, bool startPlayingSong);

    // Player shortcuts.
    std::shared_ptr<User> getUser() const override;
    // The empty text (and a warning) without a player.
    std::string getUserId() const override;
    std::optional<std::string> getUserFacebookId() const override;
    // The platform profile's display name when a platform user is signed in; else the player's
    // short name or login; none without a player.
    std::optional<std::string> getUserName() const;
    bool isNewPlayer() const override;
    bool isBeginnerPlayer() const override;
    bool isCurrentUserVip() const override;
    bool isFacebookLoggedIn() const override;
    bool isCurrentUserOnline() const override;
    bool hasInternetConnection() const override;
    bool isTestEnabled(const std::string& name) const override;

    // Device and store.
    std::string getDeviceModel() const;
    // The manufacturer text followed directly by the device model.
    std::string getDeviceType() const override;
    bool isAmazon() const override;
    bool isAndroidWithoutAmazon() const;

    // Tracking and logging.
    void logEvent(const std::string& type, const rt::Value& properties) override;
    void logEvent(const std::string& type) { logEvent(type, rt::Value::null()); }
    void logError(const std::string& errorId, const std::string& message) override;
    void logStartTimedEvent(const std::string& id) override;
    void logEndTimedEvent(const std::string& id) override;
    void trackCampaignClick(int counter, const std::string& campaignId);

    // Game server shortcuts.
    void sendRateFeedback(const std::string& feedback, int rate);
    void sendMobileVersionText(const std::string& phoneNumber, DataCallback callback);
    void sendMobileVersionEmail(const std::string& emailAddress, DataCallback callback);
    void getPushToken(DataCallback callback);
    void sendUnblockRequest();

    // Social network.
    bool hasFbPermissions(const rt::Value& permissions);
    bool userLikePage(const std::string& pageId) override;
    void postOnWallWithoutUI(const std::string& name, const std::string& picture, const std::string& link = {},
        const std::string& caption = " ", const std::string& description = {},
        const std::optional<std::string>& to = std::nullopt, DataCallback callback = nullptr,
        const std::string& message = {}, const rt::Value& actions = rt::Value::null());
    void storeFbPostStatus(bool value, const std::string& opponentId);
    void clearFacebookRequests();

    // Likes.
    void like(const std::shared_ptr<ILikeableObject>& object) override;
    void unlike(const std::shared_ptr<ILikeableObject>& object) override;
    void isLiked(const rt::Value& objects, const std::string& userId) override;
    void isLikedDataReady(std::function<void(const std::shared_ptr<IsLikedSearchResults>&)> isReadyCallback) override;

    // The URL-scheme suffix of this build, or none.
    static std::optional<std::string> urlSchemeSuffix();

    // IGame.
    void logoutSession() override;
    std::string getText(const std::string& key) override;

    // Called after each numbered construction step with its name ("proxies", "controllers",
    // "serverCallManager", "services", "trackingInit", ...), so tests can look at the game between
    // steps.
    static void setConstructionStepListenerForTesting(std::function<void(std::string_view step)> listener);
    // Every deployment setting and the opener back to their defaults; clears the instance.
    static void resetForTesting();

private:
    void onYouTubePermalinkDataFromServer(const rt::Value& data);
    static void constructionStep(std::string_view step);

    static inline Game* s_instance {nullptr};

    std::shared_ptr<rt::Stage> _stage;
    std::string _appVersion;
    std::shared_ptr<IScreenManager> _screenManager;
    std::shared_ptr<ServerCallManager> _serverCallManager;
    std::shared_ptr<SoundManager> _soundManager;
    std::shared_ptr<IBBFacebook> _facebookInterface;
    std::shared_ptr<brim::IStorageManager> _storageManager;
    std::shared_ptr<brim::INetworkInfo> _networkInfo;
    std::shared_ptr<IPushNotificationManager> _pushNotificationManager;
    std::shared_ptr<IAmazonMP3> _amazonMP3Interface;
    std::shared_ptr<BBLiveManager> _liveManager;
    std::shared_ptr<InterstitialManager> _interstitialManager;
    std::shared_ptr<brim::IDeviceUtil> _deviceUtil;
    std::shared_ptr<brim::IDeviceIdProvider> _deviceIdProvider;
    std::shared_ptr<PlaylistPurchaseManager> _playlistPurchaseManager;
    std::shared_ptr<AdManager> _adManager;
    std::shared_ptr<GameLikes> _likes;
    std::shared_ptr<IJsonUtil> _jsonUtil;
    std::shared_ptr<SongPlayerManager> _songPlayerManager;
    std::shared_ptr<ILocalDiscovery> _localDiscoveryManager;
    std::optional<std::string> _deviceToken;

    GameControllers _controllers;
    std::shared_ptr<MainScreenFlow> _mainScreenFlow {std::make_shared<MainScreenFlow>(*this, _controllers)};
    std::shared_ptr<VersionCheck> _versionCheck {std::make_shared<VersionCheck>(*this)};

    std::shared_ptr<SessionProxy> _session;
    std::shared_ptr<OffersProxy> _offers;
    std::shared_ptr<MatchProxy> _matchProxy;
    std::shared_ptr<ProfileProxy> _profileProxy;

    // Callbacks of timers, futures and listeners hold it weakly, so none runs after the game is gone.
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
    std::shared_ptr<DiskFullNotice> _diskFullNotice;
    // Only outside production.
    std::shared_ptr<DebugKeys> _debugKeys;
    // Last, so that the logger no longer reaches the game as the rest of it goes.
    std::shared_ptr<FrontendLog> _frontendLog {std::make_shared<FrontendLog>(_controllers)};
};

} // namespace brimble
