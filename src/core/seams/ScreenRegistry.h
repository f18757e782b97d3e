#pragma once

// The screens and popups the screen manager builds, one typed slot per class: its qualified name,
// a factory taking that class's constructor arguments, and the handlers of the operations the
// manager forwards to it while it is on display. Each feature fills its classes' slots in one
// registration file; until then a slot stays empty and the manager's operation reports it.

#include "core/seams/IScreenManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// Whether the object is of the named class or derives from it; false for a class not built yet.
bool isInstanceOfClass(const rt::DisplayObject* object, std::string_view qualifiedName);

template<typename... Args> struct ScreenSlot {
    using Ptr = std::shared_ptr<rt::Sprite>;
    using Handler = std::function<void(rt::DisplayObject&)>;

    explicit ScreenSlot(std::string qualified)
        : qualifiedName(std::move(qualified))
    {
    }

    std::string qualifiedName;
    std::function<Ptr(Args...)> factory;

    // The class name without its package.
    std::string name() const
    {
        auto at = qualifiedName.rfind("::");
        return at == std::string::npos ? qualifiedName : qualifiedName.substr(at + 2);
    }
    bool matches(const rt::DisplayObject* object) const { return isInstanceOfClass(object, qualifiedName); }
    bool matches(const std::shared_ptr<rt::DisplayObject>& object) const { return matches(object.get()); }
};

using SimpleScreenSlot = ScreenSlot<>;

template<typename... A> using On = std::function<void(rt::DisplayObject&, A...)>;

struct ScreenRegistry {
    using V = const rt::Value&;
    using S = const std::string&;
    using Packs = const std::optional<std::vector<PowerUpPack>>&;
    using Callback = IScreenManager::Callback;

    // The one registry of the game; tests reset it.
    static ScreenRegistry& instance();
    static void resetForTesting();

    // Session, sign-in and settings.
    SimpleScreenSlot SettingsScreen {"ui.screens.settings::SettingsScreen"};
    SimpleScreenSlot VersionInfoScreen {"ui.screens.settings::VersionInfoScreen"};
    ScreenSlot<const std::shared_ptr<AdvancedSettingsData>&> AdvancedSettingsScreen {
        "ui.screens.settings::AdvancedSettingsScreen"};
    SimpleScreenSlot LegalTermsScreen {"ui.screens.settings::LegalTermsScreen"};
    SimpleScreenSlot ChangePasswordScreen {"ui.screens.settings::ChangePasswordScreen"};
    ScreenSlot<const std::shared_ptr<User>&> AccountSettingsScreen {"ui.screens.settings::AccountSettingsScreen"};
    ScreenSlot<const std::shared_ptr<User>&> AccountSettingsFBScreen {"ui.screens.settings::AccountSettingsFBScreen"};
    SimpleScreenSlot SelectLocaleScreen {"ui.screens.settings::SelectLocaleScreen"};
    SimpleScreenSlot InterstitialList {"ui.screens.settings::InterstitialList"};
    // The sign-in screen stack has one instance, which the slot hands out.
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        Handler showWelcomeScreen;
        Handler showSignUpWithFacebookScreen;
        // The e-mail address of the social-network sign-up in progress.
        std::function<void(S)> setCurrentFacebookEmail;
    } AuthNavigationContainer {"ui.screens.signin::AuthNavigationContainer"};

    // Home and game set-up.
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<V, V> refreshPvpList;
        On<V> refreshFriendsList;
        On<V> refreshDisplayedFriends;
        Handler coverPvpList;
        On<V> refreshPvpListAfterNudge;
        On<int> refreshCrossPromoCount;
        Handler pausePvpCarousel;
        Handler resumePvpCarousel;
    } PvpListScreen {"ui.screens.home::PvpListScreen"};
    SimpleScreenSlot EmailUsernameInputScreen {"ui.screens.home::EmailUsernameInputScreen"};
    ScreenSlot<bool> CreateGameScreen {"ui.screens.home::CreateGameScreen"};
    struct : ScreenSlot<const IScreenManager::ProfileDetailsList&> {
        using ScreenSlot::ScreenSlot;
        On<const IScreenManager::ProfileDetailsList&> update;
    } IOSConnectScreen {"ui.screens.home::IOSConnectScreen"};
    struct : ScreenSlot<V, int> {
        using ScreenSlot::ScreenSlot;
        On<V> updateBestMatchesList;
    } BestMatchesScreen {"ui.screens.home::BestMatchesScreen"};
    ScreenSlot<V, V, bool> NewChallengeDetailsScreen {"ui.screens.home::NewChallengeDetailsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        Handler updateLoadingCount;
        Handler startLoadingSongs;
    } FirstTimeLoadingScreen {"ui.screens.home::FirstTimeLoadingScreen"};
    SimpleScreenSlot SelectGenreScreenBeginner {"ui.screens.home::SelectGenreScreenBeginner"};
    SimpleScreenSlot PickAPlaylistScreen {"ui.screens.home::PickAPlaylistScreen"};

    // Chat and friends.
    struct : ScreenSlot<const std::shared_ptr<PvPStatus>&, const std::shared_ptr<User>&, S, S> {
        using ScreenSlot::ScreenSlot;
        On<const IScreenManager::MessageList&, bool, bool> updateChatScreen;
        Handler undoLastMessage;
        On<V> updateStatsScreen;
    } ChatAndStatsScreen {"ui.screens.chat::ChatAndStatsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        std::function<std::shared_ptr<IScreenManager::SelectionSignal>(rt::DisplayObject&)> onSelectionDone;
        On<V> loadFriends;
    } SelectMultipleFacebookFriendsScreen {"ui.screens.chat::SelectMultipleFacebookFriendsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        std::function<std::shared_ptr<IScreenManager::SelectionSignal>(rt::DisplayObject&)> onSelectionDone;
    } SelectMultipleChatFriendsScreen {"ui.screens.chat::SelectMultipleChatFriendsScreen"};
    // Built without the friends while they load, and again with them.
    ScreenSlot<V> FriendsListScreen {"ui.screens.chat::FriendsListScreen"};
    SimpleScreenSlot NatterlyFriendsListScreen {"ui.screens.chat::NatterlyFriendsListScreen"};
    struct : ScreenSlot<V> {
        using ScreenSlot::ScreenSlot;
        On<IScreenManager::DataCallback> setSelectionCallback;
        On<Callback> setCloseCallback;
    } SocialFeaturesFriendSelectorScreen {"ui.screens.chat::SocialFeaturesFriendSelectorScreen"};

    // Profile and social features.
    struct : ScreenSlot<const std::shared_ptr<PvPStatus>&> {
        using ScreenSlot::ScreenSlot;
        On<const std::shared_ptr<ProfileId>&> setProfileId;
        On<const std::shared_ptr<ProfileDetails>&> update;
        Handler showSendMessageSuccess;
        Handler showSendMessageError;
    } ProfileScreen {"ui.screens.profile::ProfileScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<const std::shared_ptr<ProfileDetails>&> setProfileDetails;
        On<V> update;
    } CurrentOpponentsScreen {"ui.screens.profile::CurrentOpponentsScreen"};
    struct : ScreenSlot<const std::shared_ptr<ProfileDetails>&> {
        using ScreenSlot::ScreenSlot;
        Handler onLikedSongsUpdated;
    } LikedSongScreen {"ui.screens.profile::LikedSongScreen"};
    struct : ScreenSlot<const std::shared_ptr<ProfileDetails>&> {
        using ScreenSlot::ScreenSlot;
        Handler onLikedSongsUpdated;
    } MusicCompatibilityScreen {"ui.screens.profile::MusicCompatibilityScreen"};
    ScreenSlot<S, S> BigProfilePictureScreen {"ui.screens.profile::BigProfilePictureScreen"};
    using EditProfileSlot = ScreenSlot<const std::shared_ptr<ProfileDetails>&, const std::shared_ptr<User>&,
        const std::shared_ptr<brim::BrimMe>&>;
    EditProfileSlot EditProfileScreen {"ui.screens.profile::EditProfileScreen"};
    EditProfileSlot OldEditProfileScreen {"ui.screens.profile::OldEditProfileScreen"};
    struct : ScreenSlot<bool> {
        using ScreenSlot::ScreenSlot;
        On<V> setAchievementsList;
    } AchievementsScreen {"ui.screens.profile::AchievementsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        Handler refreshPlaylists;
    } PlaylistOwnedScreen {"ui.screens.profile::PlaylistOwnedScreen"};
    // The messaging-app popups of the profile pages, opened through showPopUpWithFuture.
    IScreenManager::PopUpWithFutureFactory OpenProfileNatterlyPopUp;
    IScreenManager::PopUpWithFutureFactory EditProfileInNatterlyPopUp;

    // Shop and music catalogue.
    ScreenSlot<const std::shared_ptr<ProfileDetails>&, bool> OwnedPlaylistViewScreen {
        "ui.shop::OwnedPlaylistViewScreen"};
    SimpleScreenSlot PlaylistBrowseScreen {"ui.shop::PlaylistBrowseScreen"};
    ScreenSlot<const std::shared_ptr<MusicShopCategory>&> CategoryViewScreen {"ui.shop::CategoryViewScreen"};
    ScreenSlot<const std::shared_ptr<MusicShopCategory>&> CategoryViewScreenOld {"ui.shop::CategoryViewScreenOld"};
    ScreenSlot<const std::shared_ptr<MusicShopCategory>&> CategorySubListScreen {"ui.shop::CategorySubListScreen"};
    ScreenSlot<V, S> PlaylistListScreen {"ui.shop::PlaylistListScreen"};
    SimpleScreenSlot SelectPlaylistRegionScreen {"ui.shop::SelectPlaylistRegionScreen"};
    // The base of the three shop tabs: a class test only.
    SimpleScreenSlot BaseShopScreen {"ui.shop::BaseShopScreen"};
    SimpleScreenSlot ShopPlaylistScreen {"ui.shop::ShopPlaylistScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<Packs> updatePowerupsList;
    } ShopPowerupsScreen {"ui.shop::ShopPowerupsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<V> updateCashList;
    } ShopCoinsScreen {"ui.shop::ShopCoinsScreen"};
    // The shop's slide-up sheet, hosting a page of the named class.
    struct : ScreenSlot<S, V, const std::shared_ptr<TriggerFuture<rt::Value>>&> {
        using ScreenSlot::ScreenSlot;
        std::function<std::shared_ptr<rt::DisplayObject>(rt::DisplayObject&)> contentPopUp;
    } GenericPopUp {"ui.shop::GenericPopUp"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<Packs> refreshPowerups;
    } PowerUpShopPopUp {"ui.shop::PowerUpShopPopUp"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<V> refreshCoins;
    } CoinShopPopUp {"ui.shop::CoinShopPopUp"};

    // Interstitials.
    ScreenSlot<const std::shared_ptr<Interstitial>&> NatterlyInterstitial1 {"ui.interstitials::NatterlyInterstitial1"};
    ScreenSlot<const std::shared_ptr<PlaylistInterstitial>&> PlaylistInterstitialScreen {
        "ui.interstitials::PlaylistInterstitialScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<V> updateBestMatchesList;
    } BestMatchesInterstitial {"ui.interstitials::BestMatchesInterstitial"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        Handler showSendMessageSuccess;
        Handler showSendMessageError;
    } ThankYouInterstitialScreen {"ui.interstitials::ThankYouInterstitialScreen"};

    // Song details and music services.
    struct : ScreenSlot<const std::shared_ptr<Song>&, bool, const std::optional<std::string>&, bool> {
        using ScreenSlot::ScreenSlot;
        On<const std::shared_ptr<Song>&> updateContent;
    } SongDetailScreen {"ui.screens.song::SongDetailScreen"};
    struct : ScreenSlot<const std::shared_ptr<BandsInTownEventData>&> {
        using ScreenSlot::ScreenSlot;
        On<Callback> setCloseCallback;
    } SocialFeatureConcertDetailsScreen {"ui.screens.song::SocialFeatureConcertDetailsScreen"};
    ScreenSlot<const std::shared_ptr<Song>&, S> ReportSongScreen {"ui.screens.song::ReportSongScreen"};
    struct : ScreenSlot<S, S, bool> {
        using ScreenSlot::ScreenSlot;
        On<const std::shared_ptr<Genre>&> updateWithPlaylist;
        On<V, bool> updateWithSongs;
        On<const std::shared_ptr<Genre>&> hasBoughtPlaylist;
        On<bool> displayActivationState;
    } PlaylistInfoScreen {"ui.screens.song::PlaylistInfoScreen"};
    ScreenSlot<const std::shared_ptr<ScreenshotData>&> ScreenshotPublishFacebookScreen {
        "ui.screens.song::ScreenshotPublishFacebookScreen"};
    ScreenSlot<const std::shared_ptr<ScreenshotData>&> ScreenshotPublishTwitterScreen {
        "ui.screens.song::ScreenshotPublishTwitterScreen"};
    // The playlist page's activation confirmation, opened through showPopUpWithFuture.
    IScreenManager::PopUpWithFutureFactory ConfirmPlaylistDeactivationPopUp;

    // Quiz play and results.
    ScreenSlot<const std::shared_ptr<QuizPresenter>&, V, bool, bool, bool> QuizResultScreen {
        "ui.quiz::QuizResultScreen"};
    ScreenSlot<S, S, S, S, bool> QuizScreen {"ui.quiz::QuizScreen"};
    SimpleScreenSlot ResetWeeklyScoreAnimation {"ui.quiz::ResetWeeklyScoreAnimation"};
    SimpleScreenSlot DailySpinScreen {"ui.screens::DailySpinScreen"};
    // The quiz view a screen offers, or null when it offers none.
    std::function<std::shared_ptr<IPlayQuizScreen>(const std::shared_ptr<rt::DisplayObject>&)> playQuizScreenOf;

    // Live tournament mode: each screen is handed out through its interface.
    template<typename I> struct LiveSlot : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        std::function<std::shared_ptr<I>(const std::shared_ptr<rt::Sprite>&)> asInterface;
    };
    LiveSlot<IEventListScreen> EventListScreen {"live.screens::EventListScreen"};
    LiveSlot<IEventDetailsScreen> EventDetailsScreen {"live.screens::EventDetailsScreen"};
    LiveSlot<IChoosePowerupsScreen> ChoosePowerupsScreen {"live.screens::ChoosePowerupsScreen"};
    LiveSlot<ILiveEventLeaderboardScreen> LeaderboardScreen {"live.screens::LeaderboardScreen"};
    LiveSlot<ITournamentFinalScreen> TournamentFinalScreen {"live.screens::TournamentFinalScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<const std::shared_ptr<LiveEvent>&, const std::shared_ptr<LiveEventQuiz>&> setData;
    } LiveQuizScreen {"live.screens::LiveQuizScreen"};

    // The feature popups.
    ScreenSlot<S, V> NudgePopUp {"ui.popups::NudgePopUp"};
    ScreenSlot<const std::shared_ptr<ScreenshotData>&> ScreenshotPublishOptionsPopUp {
        "ui.popups::ScreenshotPublishOptionsPopUp"};
    SimpleScreenSlot NoPictureExplanationPopUp {"ui.popups::NoPictureExplanationPopUp"};
    ScreenSlot<const std::shared_ptr<PvPStatus>&> DeleteUserConfirmationPopup {
        "ui.popups::DeleteUserConfirmationPopup"};
    ScreenSlot<Callback, Callback> UsePowerUpConfirmationPopup {"ui.popups::UsePowerUpConfirmationPopup"};
    SimpleScreenSlot InfoBannedUserPopup {"ui.popups::InfoBannedUserPopup"};
    ScreenSlot<S, int, int> InfoChatMessageEnabledInPopup {"ui.popups::InfoChatMessageEnabledInPopup"};
    SimpleScreenSlot ShopFreePlaylistThanksPopUp {"ui.popups::ShopFreePlaylistThanksPopUp"};
    SimpleScreenSlot ShopDudeAllowPermissionPopUp {"ui.popups::ShopDudeAllowPermissionPopUp"};
    SimpleScreenSlot ShopDudeFreePlaylistPopUp {"ui.popups::ShopDudeFreePlaylistPopUp"};
    SimpleScreenSlot ShopFreeCoinsOrPlaylistPopUp {"ui.popups::ShopFreeCoinsOrPlaylistPopUp"};
    SimpleScreenSlot ValidateEmailPopUp {"ui.popups::ValidateEmailPopUp"};
    SimpleScreenSlot WhatsVipPopUp {"ui.popups::WhatsVipPopUp"};
    ScreenSlot<S, int> BonusPopUp {"ui.popups::BonusPopUp"};
    SimpleScreenSlot FreeCoinsPopUp {"ui.popups::FreeCoinsPopUp"};
    SimpleScreenSlot TooManyChallengesPopUp {"ui.popups::TooManyChallengesPopUp"};
    SimpleScreenSlot TooManyChallengesVipPopUp {"ui.popups::TooManyChallengesVipPopUp"};
    SimpleScreenSlot EmailActionPopUp {"ui.popups::EmailActionPopUp"};
    SimpleScreenSlot InviteFriendPopUp {"ui.popups::InviteFriendPopUp"};
    ScreenSlot<S, Callback> NotSignedWithFBPopUp {"ui.popups::NotSignedWithFBPopUp"};
    struct : ScreenSlot<S, bool> {
        using ScreenSlot::ScreenSlot;
        On<V> setData;
        On<Callback> setCloseCallback;
    } SocialFeaturePopUp {"ui.popups::SocialFeaturePopUp"};
    struct : ScreenSlot<S, S, Callback> {
        using ScreenSlot::ScreenSlot;
        Handler closeVideo;
        Handler cancelYouTubeSearch;
    } YouTubePopUp {"ui.popups::YouTubePopUp"};
    struct : ScreenSlot<const std::shared_ptr<Song>&> {
        using ScreenSlot::ScreenSlot;
        std::function<IScreenManager::FuturePtr(rt::DisplayObject&)> onComplete;
    } ShareVuriVirup {"ui.popups::ShareVuriVirup"};
    SimpleScreenSlot PickAPlaylistPopUp {"ui.popups::PickAPlaylistPopUp"};
};

} // namespace brimble
