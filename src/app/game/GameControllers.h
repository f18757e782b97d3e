#pragma once

// The game's controllers, built in the order in which each may reach those before it through the
// game, with the screens the game registers among them; and what of the signed-in player's state
// they keep across screens, forgotten as the player leaves.

#include <memory>
#include <vector>

namespace brim {
class IStorageManager;
}

namespace brimble {

class ABTestingController;
class AchievementController;
class CarouselController;
class CarouselViewInfo;
class ChatController;
class DailySpinController;
class DeepLinkingController;
class InGameMsgController;
class InterstitialController;
class MobileAuthController;
class MusicShopController;
class PopUpController;
class ProfileController;
class PvPController;
class QuizController;
class RegionController;
class ScreenshotController;
class SessionController;
class SettingsController;
class ShareController;
class ShopController;
class TrackingController;
class UserFlagsController;
class WeeklyTournamentController;

class GameControllers {
public:
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Each is null until built: a controller built here sees only those built before it. A link
    // taken before a session has started waits for it.
    void build(std::vector<std::shared_ptr<CarouselViewInfo>> carousels,
        const std::shared_ptr<brim::IStorageManager>& storageManager);
    // The player's caches, nudges, messages and fetch times, as a fresh start has none.
    void forgetPlayer();

    const std::shared_ptr<AchievementController>& achievement() const { return _achievement; }
    const std::shared_ptr<ChatController>& chat() const { return _chat; }
    const std::shared_ptr<InterstitialController>& interstitial() const { return _interstitial; }
    const std::shared_ptr<PvPController>& pvp() const { return _pvp; }
    const std::shared_ptr<QuizController>& quiz() const { return _quiz; }
    const std::shared_ptr<ScreenshotController>& screenshot() const { return _screenshot; }
    const std::shared_ptr<SessionController>& session() const { return _session; }
    const std::shared_ptr<SettingsController>& settings() const { return _settings; }
    const std::shared_ptr<ShopController>& shop() const { return _shop; }
    const std::shared_ptr<WeeklyTournamentController>& weeklyTournament() const { return _weeklyTournament; }
    const std::shared_ptr<ProfileController>& profile() const { return _profile; }
    const std::shared_ptr<ShareController>& share() const { return _share; }
    const std::shared_ptr<UserFlagsController>& userFlags() const { return _userFlags; }
    const std::shared_ptr<CarouselController>& carousel() const { return _carousel; }
    const std::shared_ptr<MusicShopController>& musicShop() const { return _musicShop; }
    const std::shared_ptr<RegionController>& region() const { return _region; }
    const std::shared_ptr<DeepLinkingController>& deepLinking() const { return _deepLinking; }
    const std::shared_ptr<DailySpinController>& dailySpin() const { return _dailySpin; }
    const std::shared_ptr<ABTestingController>& abTesting() const { return _abTesting; }
    const std::shared_ptr<InGameMsgController>& inGameMsg() const { return _inGameMsg; }
    const std::shared_ptr<TrackingController>& tracking() const { return _tracking; }

private:
    static void registerScreens();

    std::shared_ptr<AchievementController> _achievement;
    std::shared_ptr<ChatController> _chat;
    std::shared_ptr<InterstitialController> _interstitial;
    std::shared_ptr<PvPController> _pvp;
    std::shared_ptr<QuizController> _quiz;
    std::shared_ptr<ScreenshotController> _screenshot;
    std::shared_ptr<SessionController> _session;
    std::shared_ptr<SettingsController> _settings;
    std::shared_ptr<ShopController> _shop;
    std::shared_ptr<WeeklyTournamentController> _weeklyTournament;
    std::shared_ptr<ProfileController> _profile;
    std::shared_ptr<ShareController> _share;
    std::shared_ptr<UserFlagsController> _userFlags;
    // The sign-in flows and the scheduled popups: nothing reaches them through the game.
    std::shared_ptr<MobileAuthController> _mobileAuth;
    std::shared_ptr<PopUpController> _popUp;
    std::shared_ptr<CarouselController> _carousel;
    std::shared_ptr<MusicShopController> _musicShop;
    std::shared_ptr<RegionController> _region;
    std::shared_ptr<DeepLinkingController> _deepLinking;
    std::shared_ptr<DailySpinController> _dailySpin;
    std::shared_ptr<ABTestingController> _abTesting;
    std::shared_ptr<InGameMsgController> _inGameMsg;
    std::shared_ptr<TrackingController> _tracking;
};

} // namespace brimble
