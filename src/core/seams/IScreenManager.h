#pragma once

// What the controllers and screens see of the screen manager: every operation that opens a screen
// or a popup, forwards fresh data to the one on display, or asks what is on display.

#include "async/Future.h"
#include "async/Signal.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
class Sprite;
class TextField;
struct ClassInfo;
} // namespace rt

namespace brim {
class BrimMe;
class BrimMessage;
} // namespace brim

namespace brimble {

template<typename T> class TriggerFuture;

class AdvancedSettingsData;
class BandsInTownEventData;
class Genre;
class IChoosePowerupsScreen;
class IEventDetailsScreen;
class IEventListScreen;
class ILiveEventLeaderboardScreen;
class IPlayQuizScreen;
class ITournamentFinalScreen;
class Interstitial;
class LiveEvent;
class LiveEventQuiz;
class MusicShopCategory;
class PlaylistInterstitial;
struct PowerUpPack;
class ProfileDetails;
class ProfileId;
class PvPStatus;
class QuizPresenter;
class ScreenshotData;
class Song;
class User;

class IScreenManager {
public:
    using Callback = std::function<void()>;
    using DataCallback = std::function<void(const rt::Value&)>;
    // Handed the popup's message field, to rewrite or restyle it before it is shown.
    using TextProcessFunction = std::function<void(const std::shared_ptr<rt::TextField>&)>;
    using FuturePtr = std::shared_ptr<Future<rt::Value>>;
    using ScreenChangeSignal = Signal<std::shared_ptr<rt::DisplayObject>, std::shared_ptr<rt::DisplayObject>>;
    using SelectionSignal = Signal<rt::Value>;
    // A popup class that takes its future first and, when further arguments were given, their array.
    using PopUpWithFutureFactory = std::function<std::shared_ptr<rt::Sprite>(
        const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest)>;
    using ProfileDetailsList = std::vector<std::shared_ptr<ProfileDetails>>;
    using MessageList = std::vector<std::shared_ptr<brim::BrimMessage>>;

    virtual ~IScreenManager() = default;

    // Screens and history.
    virtual std::shared_ptr<rt::DisplayObject> getCurrentScreen() = 0;
    virtual void showScreen(const rt::ClassInfo& screenClass, bool keepPreviousScreen = false) = 0;
    virtual ScreenChangeSignal& onCurrentScreenWillChange() = 0;
    virtual void showPreviousScreen() = 0;
    // Whether the current screen is drawn from a cached bitmap.
    virtual void setCacheScreenAsBitmap(bool value) = 0;
    virtual void clearPreviousScreensUntil(const rt::ClassInfo& screenType) = 0;
    // Any type but "warn" shows the information look.
    virtual FuturePtr toast(const std::string& message, const std::string& type = "") = 0;
    virtual void removePullUp() = 0;
    virtual std::shared_ptr<rt::Sprite> currentPullUp() = 0;
    // The popup shown now, or null.
    virtual std::shared_ptr<rt::Sprite> getCurrentPopUp() = 0;
    virtual void removePopup() = 0;

    // Message boxes.
    virtual void showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false)
        = 0;
    virtual FuturePtr showOneButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::string& buttonText, bool error = false, bool useNative = false)
        = 0;
    virtual void showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
        = 0;
    virtual FuturePtr showTwoButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
        = 0;
    virtual void showErrorPopup(
        const std::string& title, const std::string& msg, Callback callback = nullptr, bool useNative = false)
        = 0;
    virtual FuturePtr showErrorPopupWithFuture(const std::string& title, const std::string& msg, bool useNative = false)
        = 0;
    virtual FuturePtr showPopUpWithFuture(const PopUpWithFutureFactory& popupClass, std::vector<rt::Value> rest = {})
        = 0;

    // The loading screen.
    virtual void showLoadingScreen() = 0;
    virtual void updateLoading() = 0;
    virtual void removeLoadingScreen() = 0;

    // Show and update operations.
    virtual void refreshCrossPromoCount(int count) = 0;
    virtual void showSignupScreen() = 0;
    virtual void showSignupWithFacebookScreen(const std::string& email) = 0;
    virtual void showReturningUser() = 0;
    virtual void updateWelcomeDisplayForNewUser() = 0;
    // The home screen with the player's social-network friends and the friends it displays.
    virtual void showPlayScreen(const rt::Value& fbFriends, const rt::Value& displayedFriends = rt::Value::null()) = 0;
    virtual void refreshPlayScreen(const rt::Value& fbFriends, const rt::Value& displayedFriends = rt::Value::null())
        = 0;
    virtual void refreshFriendsList(const rt::Value& fbFriends) = 0;
    virtual void refreshDisplayedFriends(const rt::Value& displayedFriends) = 0;
    virtual void coverPvpListOnPlayScreen() = 0;
    virtual void refreshPvpListAfterNudge(const rt::Value& opponentIds) = 0;
    virtual bool isPlayScreen() = 0;
    virtual void showDailySpinScreen() = 0;
    virtual void showSelectGenreScreen() = 0;
    virtual void showSelectGenreScreenBeginner() = 0;
    virtual void updateLoadingScreenQuizData(
        const std::string& message = "", bool isOpponentPremium = false, bool isOpponentOnline = false)
        = 0;
    virtual std::shared_ptr<IPlayQuizScreen> getQuizView() = 0;
    virtual std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string& opponentName,
        const std::string& genreName, const std::string& opponentfbuid = "", const std::string& opponentBrimId = "",
        bool isOpponentVip = false, const std::string& userfbuid = "", bool isQuizDataReady = false,
        const std::string& message = "")
        = 0;
    virtual void updateLoadingScreenCounter() = 0;
    virtual bool isShopScreen() = 0;
    // The result screen built, which may wait under a page the player has open; null when it
    // cannot be built.
    virtual std::shared_ptr<rt::DisplayObject> showResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter,
        const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz = false)
        = 0;
    virtual void showFriendListScreen() = 0;
    virtual void showNatterlyFriendsList() = 0;
    virtual std::shared_ptr<SelectionSignal> showSelectMultipleChatFriends() = 0;
    virtual std::shared_ptr<SelectionSignal> showSelectMultipleFacebookFriends() = 0;
    virtual FuturePtr showShareVuriVirup(const std::shared_ptr<Song>& song) = 0;
    virtual void showSocialFeaturesFriendListScreen() = 0;
    virtual void updateFriendsList(
        const rt::Value& friendsArray, DataCallback selectionCallback = nullptr, Callback closeCallback = nullptr)
        = 0;
    virtual void showCashScreen(const rt::Value& cashList = rt::Value::null()) = 0;
    virtual void updateCashList(const rt::Value& cashList) = 0;
    virtual void showPowerUpsScreen() = 0;
    // None until the packs come, or after a sign-out.
    virtual void updatePowerUpList(const std::optional<std::vector<PowerUpPack>>& powerUpsList) = 0;
    virtual void showShopScreen(const std::string& tracker = "") = 0;
    virtual void showPlaylistBrowseScreen() = 0;
    virtual void showCategorySubListScreen(const std::shared_ptr<MusicShopCategory>& category) = 0;
    virtual void showCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category) = 0;
    virtual void showOldCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category) = 0;
    virtual void showPlaylistListViewScreen(const rt::Value& data, const std::string& name) = 0;
    virtual void updateGenreList(
        const rt::Value& genreList = rt::Value::null(), const rt::Value& availableLocales = rt::Value::null())
        = 0;
    virtual void showAccountSettingsScreen(const std::shared_ptr<User>& user) = 0;
    virtual void showAccountSettingsFBScreen(const std::shared_ptr<User>& user) = 0;
    virtual void showChangePasswordScreen() = 0;
    virtual void showLegalTermsScreen() = 0;
    virtual void showCreateGameScreen(bool showBestMatch) = 0;
    virtual void showEmailInputScreen() = 0;
    virtual void showUsernameInputScreen() = 0;
    virtual void showEmailUsernameInputScreen() = 0;
    virtual void showSelectLocaleScreen() = 0;
    virtual void showPlaylistRegionScreen() = 0;
    virtual void showResetWeeklyScoreAnimation() = 0;
    virtual void showAchievements(bool isOwnProfile = true) = 0;
    virtual void showAchievementsList(const rt::Value& achievements) = 0;
    virtual void toggleCurrentSongUI(bool stop) = 0;
    virtual void showArtistEventDetailsScreen(
        const std::shared_ptr<BandsInTownEventData>& event, Callback onCloseCallback)
        = 0;
    // A null song opens the screen empty.
    virtual void showSongDetailScreen(const std::shared_ptr<Song>& song, bool startPlaying = true,
        const std::optional<std::string>& playlist = std::nullopt, bool disposeSong = true)
        = 0;
    virtual void showSettingsScreen() = 0;
    virtual bool canDisplayReferralScreen() = 0;
    virtual void showValidationEmailSentPopup() = 0;
    virtual void showNotSignedWithFBPopUp(const std::string& type = "", Callback closeCallback = nullptr) = 0;
    virtual void showSocialFeaturePopUp(const std::string& type, bool isSignedOnFB,
        const rt::Value& data = rt::Value::null(), Callback closeCallback = nullptr)
        = 0;
    virtual void showInviteFriendPopUp() = 0;
    virtual void showEmailActionPopUp() = 0;
    virtual void showTooManyChallengesVipPopUp() = 0;
    virtual void showTooManyChallengesPopUp() = 0;
    virtual void showYouTubePopUp(
        const std::shared_ptr<Song>& songData, const std::string& userId, Callback onCloseCallback)
        = 0;
    virtual void cancelYouTubeSearch() = 0;
    virtual void showFreeCoinsPopUp() = 0;
    virtual void showBonusPopUp(const std::string& type = "", int amount = 0) = 0;
    virtual void showEditPicturePopup() = 0;
    virtual void removeYoutubeVideo() = 0;
    virtual void showVipPopUp() = 0;
    virtual void showValidateEmailPopUp() = 0;
    virtual void showPickAPlaylistPopUp() = 0;
    virtual void showShopFreeCoinsOrPlaylistPopUp() = 0;
    virtual void showShopDudeFreePlaylistPopUp() = 0;
    virtual void showShopDudeAllowPermissionPopUp() = 0;
    virtual void showShopFreePlaylistThanksPopUp() = 0;
    virtual void showBuyCoinsPopUp(const rt::Value& purchase) = 0;
    // The coin page for a pack of power-ups the player's coins do not reach.
    virtual void showBuyCoinsForPackPopUp(const PowerUpPack& pack) = 0;
    virtual FuturePtr showBuyPowerUpsPopUp(const std::shared_ptr<TriggerFuture<rt::Value>>& previousFuture = nullptr)
        = 0;

    // Toasts and achievement notifications.
    virtual bool isAchievementNotificationDisplayed() = 0;
    virtual int numberOfAchievementNotificationsQueued() = 0;
    virtual void queueAchievementNotification(const std::string& name, const std::string& imageUrl) = 0;

    // Each gives the screen it made current, or null when that screen is not built.
    virtual std::shared_ptr<rt::Sprite> showInterstitial(const std::shared_ptr<Interstitial>& interstitial) = 0;
    virtual std::shared_ptr<rt::Sprite> showPlaylistInterstitial(
        const std::shared_ptr<PlaylistInterstitial>& interstitial)
        = 0;
    virtual std::shared_ptr<rt::Sprite> showPostToFriendPopUp(bool setPopUp = false) = 0;
    virtual void showChatScreen(const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>& user,
        const std::string& additionalContext = "", const std::string& currentState = "")
        = 0;
    virtual bool shouldDisplayBanner() = 0;
    virtual void showAdvancedSettings(const std::shared_ptr<AdvancedSettingsData>& advancedSettingsData) = 0;
    virtual void showVersionInfoScreen() = 0;
    virtual void updateChatScreen(const MessageList& messages, bool hasMore = false, bool scrollToBottom = false) = 0;
    virtual void undoLastMessage() = 0;
    virtual bool isChatScreen() = 0;
    virtual void showInfoChatMessageEnabledInPopup(const std::string& opponentName, int remaining, int target) = 0;
    virtual void showInfoBannedUserPopup() = 0;
    virtual void showUserPowerUpConfirmationPopup(Callback yesCallback, Callback noCallback) = 0;
    virtual void showDeleteUserConfirmationPopUp(const std::shared_ptr<PvPStatus>& pvpStatus) = 0;
    virtual void updateStatsScreen(const rt::Value& pvpWeeklyStats) = 0;
    virtual void showSendMessageError() = 0;
    virtual void showSendMessageSuccess() = 0;
    virtual void showStandaloneGetNatterlyIntersitial() = 0;
    virtual void showGenreListAtLocale(const rt::Value& locales) = 0;
    virtual void showBestMatchesScreen(const rt::Value& bestMatchesDetails, int selectedIndex) = 0;
    virtual void updateBestMatchesList(
        const rt::Value& bestMatchesDetails, const rt::Value& availableBestMatchesDetails)
        = 0;
    virtual bool isBestMatchesScreen() = 0;
    virtual std::shared_ptr<rt::DisplayObject> showNewChallengeDetailsScreen(
        const rt::Value& oppDetails, const rt::Value& pvpStatusArray, bool startWhenClosing)
        = 0;
    virtual void showNoPictureExplanationPopUp() = 0;
    virtual void showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData) = 0;
    virtual void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData) = 0;
    virtual void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData) = 0;
    virtual void showNudgePopup(const std::string& opponentId, const rt::Value& messages) = 0;
    virtual void showPlaylistInfo(const std::string& genreId, const std::string& refScreen, bool showOnOffButton) = 0;
    virtual void updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>& genre) = 0;
    virtual void setPlaylistActivationState(bool activated, bool transition = true) = 0;
    virtual void hasBoughtPlaylist(const std::shared_ptr<Genre>& genre) = 0;
    virtual void updatePlaylistInfoWithSongs(const rt::Value& songs, bool hasReachedEnd, bool hasLooped) = 0;
    virtual void showProfileScreen(
        const std::shared_ptr<ProfileId>& profileId, const std::shared_ptr<PvPStatus>& pvpStatus = nullptr)
        = 0;
    virtual void updateProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails = nullptr) = 0;
    virtual void showMusicCompatibilityScreen(const std::shared_ptr<ProfileDetails>& profileDetails) = 0;
    virtual void showOwnedPlaylistsScreen(
        const std::shared_ptr<ProfileDetails>& profileDetails, bool pickPlaylist = false)
        = 0;
    virtual void showLikedSongScreen(const std::shared_ptr<ProfileDetails>& profileDetails) = 0;
    virtual void showCurrentOpponentsScreen(const std::shared_ptr<ProfileDetails>& profileDetails) = 0;
    virtual void showEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails,
        const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
        = 0;
    virtual void updateOpponentListScreen(const rt::Value& data) = 0;
    virtual void showProfileBigPicture(const std::string& facebookId = "", const std::string& brimId = "") = 0;
    virtual void updateLikedSongs() = 0;
    virtual void closePlaylistInfo() = 0;
    virtual void removeLowPopup() = 0;
    virtual void showOwnedPlaylists() = 0;
    virtual void showLocalMatchScreen(const ProfileDetailsList& foundPeers) = 0;
    virtual void updateLocalMatchScreen(const ProfileDetailsList& peers) = 0;
    virtual void showInterstitials() = 0;
    virtual void showReportSongScreen(const std::shared_ptr<Song>& song, const std::string& playlist = "") = 0;
    virtual bool isCurrentScreen(const rt::ClassInfo& testScreen) = 0;
    // Stop and restart the auto-scrolling banner carousel of the challenge list screen.
    virtual void pausePvpCarousel() = 0;
    virtual void resumePvpCarousel() = 0;
    virtual void showBigOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false)
        = 0;
    virtual void showBigTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
        = 0;

    // The live-event screens.
    virtual std::shared_ptr<IEventListScreen> setupEventListScreen() = 0;
    virtual std::shared_ptr<IEventDetailsScreen> setupEventDetailsScreen() = 0;
    virtual std::shared_ptr<IChoosePowerupsScreen> setupChoosePowerupsScreen() = 0;
    virtual void startLiveEventQuiz(const std::shared_ptr<LiveEvent>& event, const std::shared_ptr<LiveEventQuiz>& quiz)
        = 0;
    virtual std::shared_ptr<ILiveEventLeaderboardScreen> setupLeaderboardScreen() = 0;
    virtual std::shared_ptr<ITournamentFinalScreen> setupTournamentFinalScreen() = 0;
};

} // namespace brimble
