#pragma once

// What the controllers and screens see of the screen manager: every operation that opens a screen
// or a popup, forwards fresh data to the one on display, or asks what is on display.
//
// Any screen or popup opens through one generic operation, `open`, over the class's slot
// (ScreenSlot.h): it builds the class with its typed arguments and places it as the slot says.
// A class that declares its own slot opens with `show<Class>(arguments...)`. The operations named
// by the game are one-line calls of it over the registry's slots (ScreenRegistry.h), written once
// in IScreenManager.cpp, so that neither the manager nor a test double spells them out again; the
// ones left abstract below do more than open one slot. A manager places what is built (`place`) and
// passes calls on to what it shows (`forward`); a test double records both by operation name.

#include "async/Future.h"
#include "async/Signal.h"
#include "core/seams/ScreenSlot.h"
#include "runtime/values/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

struct Achievement;
class AdvancedSettingsData;
class BandsInTownEventData;
struct CoinPurchase;
struct DisplayedFriends;
class FacebookFriend;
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
class OpponentDetails;
struct OpponentActivity;
class Playlist;
class PlaylistInterstitial;
class PresetMessage;
struct PowerUpPack;
class ProfileDetails;
class ProfileId;
class PvPStatus;
class QuizPresenter;
class ScreenshotData;
class Song;
class User;
struct WeeklyStats;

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
    using PresetMessageList = std::vector<std::shared_ptr<PresetMessage>>;
    using SongList = std::vector<std::shared_ptr<Song>>;
    using OpponentDetailsList = std::vector<std::shared_ptr<OpponentDetails>>;
    using PlaylistList = std::vector<std::shared_ptr<Playlist>>;
    using GenreList = std::vector<std::shared_ptr<Genre>>;
    using FriendList = std::vector<FacebookFriend>;
    // By opponent id.
    using OpponentActivities = std::map<std::string, OpponentActivity>;

    virtual ~IScreenManager() = default;

    // The one way to open a screen or popup: builds the slot's class with the arguments and places
    // it as the slot says, reported under `operation`. Null when the slot is empty (an error names
    // it) or when the manager builds nothing (a test double).
    template<typename... Args, typename... A>
    std::shared_ptr<rt::Sprite> open(std::string_view operation, const ScreenSlot<Args...>& slot, A&&... args)
    {
        return place(
            operation, slot, [&]() -> std::shared_ptr<rt::Sprite> { return slot.factory(std::forward<A>(args)...); });
    }
    // A class with a slot of its own (ScreenDeclaration.h), reported as "show" and its name.
    template<typename T, typename... A> std::shared_ptr<T> show(A&&... args)
    {
        const auto& slot = T::slot();
        return std::dynamic_pointer_cast<T>(open("show" + slot.name(), slot, std::forward<A>(args)...));
    }
    // Runs the forward on the screen on display (on a popup's slot, the popup) when it is of the
    // slot's class and the class has filled the forward; does nothing otherwise.
    template<typename... H, typename... A>
    void forwardTo(std::string_view operation, const ScreenClass& slot, const On<H...>& handler, A&&... args)
    {
        forward(operation, slot, [&](rt::DisplayObject& target) {
            if (handler)
                handler(target, std::forward<A>(args)...);
        });
    }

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
    virtual void refreshCrossPromoCount(int count);
    virtual void showSignupScreen() = 0;
    virtual void showSignupWithFacebookScreen(const std::string& email) = 0;
    virtual void showReturningUser() = 0;
    virtual void updateWelcomeDisplayForNewUser() = 0;
    // The home screen with the player's social-network friends and the friend slots it displays.
    virtual void showPlayScreen(const FriendList& fbFriends, const DisplayedFriends& displayedFriends) = 0;
    virtual void refreshPlayScreen(const FriendList& fbFriends, const DisplayedFriends& displayedFriends);
    virtual void refreshFriendsList(const FriendList& fbFriends);
    virtual void refreshDisplayedFriends(const DisplayedFriends& displayedFriends);
    virtual void coverPvpListOnPlayScreen();
    // The games against these opponents wait for them after the player nudged them.
    virtual void refreshPvpListAfterNudge(const std::vector<std::string>& opponentIds);
    virtual bool isPlayScreen() = 0;
    virtual void showDailySpinScreen() = 0;
    virtual void showSelectGenreScreen();
    virtual void showSelectGenreScreenBeginner();
    virtual void updateLoadingScreenQuizData(
        const std::string& message = "", bool isOpponentPremium = false, bool isOpponentOnline = false);
    virtual std::shared_ptr<IPlayQuizScreen> getQuizView() = 0;
    virtual std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string& opponentName,
        const std::string& genreName, const std::string& opponentfbuid = "", const std::string& opponentBrimId = "",
        bool isOpponentVip = false, const std::string& userfbuid = "", bool isQuizDataReady = false,
        const std::string& message = "")
        = 0;
    virtual void updateLoadingScreenCounter();
    virtual bool isShopScreen() = 0;
    // The result screen built, which may wait under a page the player has open; null when it
    // cannot be built.
    virtual std::shared_ptr<rt::DisplayObject> showResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter,
        const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz = false)
        = 0;
    virtual void showFriendListScreen();
    virtual void showNatterlyFriendsList();
    virtual std::shared_ptr<SelectionSignal> showSelectMultipleChatFriends();
    virtual std::shared_ptr<SelectionSignal> showSelectMultipleFacebookFriends();
    virtual FuturePtr showShareVuriVirup(const std::shared_ptr<Song>& song) = 0;
    virtual void showSocialFeaturesFriendListScreen();
    virtual void updateFriendsList(
        const rt::Value& friendsArray, DataCallback selectionCallback = nullptr, Callback closeCallback = nullptr)
        = 0;
    virtual void showCashScreen() = 0;
    // The coin packs, to the coins tab and the shop sheet's coin page on display.
    virtual void updateCashList(const std::vector<PowerUpPack>& coinPacks) = 0;
    virtual void showPowerUpsScreen() = 0;
    // None until the packs come, or after a sign-out.
    virtual void updatePowerUpList(const std::optional<std::vector<PowerUpPack>>& powerUpsList) = 0;
    virtual void showShopScreen(const std::string& tracker = "") = 0;
    virtual void showPlaylistBrowseScreen();
    virtual void showCategorySubListScreen(const std::shared_ptr<MusicShopCategory>& category);
    virtual void showCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category);
    virtual void showOldCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category);
    // A shop home section's playlists under its title.
    virtual void showPlaylistListViewScreen(const PlaylistList& playlists, const std::string& name);
    // The game's playlists changed: newest first, then those without a date by name.
    virtual void updateGenreList(const GenreList& genres = {});
    virtual void showAccountSettingsScreen(const std::shared_ptr<User>& user);
    virtual void showAccountSettingsFBScreen(const std::shared_ptr<User>& user);
    virtual void showChangePasswordScreen();
    virtual void showLegalTermsScreen();
    virtual void showCreateGameScreen(bool showBestMatch);
    virtual void showEmailInputScreen() = 0;
    virtual void showUsernameInputScreen() = 0;
    virtual void showEmailUsernameInputScreen();
    virtual void showSelectLocaleScreen();
    virtual void showPlaylistRegionScreen();
    virtual void showResetWeeklyScoreAnimation();
    virtual void showAchievements(bool isOwnProfile = true);
    virtual void showAchievementsList(const std::vector<Achievement>& achievements);
    virtual void toggleCurrentSongUI(bool stop) = 0;
    virtual void showArtistEventDetailsScreen(
        const std::shared_ptr<BandsInTownEventData>& event, Callback onCloseCallback);
    // A null song opens the screen empty.
    virtual void showSongDetailScreen(const std::shared_ptr<Song>& song, bool startPlaying = true,
        const std::optional<std::string>& playlist = std::nullopt, bool disposeSong = true)
        = 0;
    virtual void showSettingsScreen();
    virtual bool canDisplayReferralScreen() = 0;
    virtual void showValidationEmailSentPopup() = 0;
    virtual void showNotSignedWithFBPopUp(const std::string& type = "", Callback closeCallback = nullptr);
    virtual void showSocialFeaturePopUp(const std::string& type, bool isSignedOnFB,
        const rt::Value& data = rt::Value::null(), Callback closeCallback = nullptr);
    virtual void showInviteFriendPopUp();
    virtual void showEmailActionPopUp();
    virtual void showTooManyChallengesVipPopUp();
    virtual void showTooManyChallengesPopUp();
    virtual void showYouTubePopUp(
        const std::shared_ptr<Song>& songData, const std::string& userId, Callback onCloseCallback)
        = 0;
    virtual void cancelYouTubeSearch();
    virtual void showFreeCoinsPopUp();
    virtual void showBonusPopUp(const std::string& type = "", int amount = 0);
    virtual void showEditPicturePopup() = 0;
    virtual void removeYoutubeVideo();
    virtual void showVipPopUp();
    virtual void showValidateEmailPopUp();
    virtual void showPickAPlaylistPopUp();
    virtual void showShopFreeCoinsOrPlaylistPopUp();
    virtual void showShopDudeFreePlaylistPopUp();
    virtual void showShopDudeAllowPermissionPopUp();
    virtual void showShopFreePlaylistThanksPopUp();
    // The shop sheet's coin page for what the player's coins do not reach.
    virtual void showBuyCoinsPopUp(const CoinPurchase& purchase) = 0;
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
        const std::string& additionalContext = "", const std::string& currentState = "");
    virtual bool shouldDisplayBanner() = 0;
    virtual void showAdvancedSettings(const std::shared_ptr<AdvancedSettingsData>& advancedSettingsData);
    virtual void showVersionInfoScreen();
    virtual void updateChatScreen(const MessageList& messages, bool hasMore = false, bool scrollToBottom = false);
    virtual void undoLastMessage();
    virtual bool isChatScreen() = 0;
    virtual void showInfoChatMessageEnabledInPopup(const std::string& opponentName, int remaining, int target);
    virtual void showInfoBannedUserPopup();
    virtual void showUserPowerUpConfirmationPopup(Callback yesCallback, Callback noCallback);
    virtual void showDeleteUserConfirmationPopUp(const std::shared_ptr<PvPStatus>& pvpStatus);
    // The weeks of the chat's statistics, oldest first.
    virtual void updateStatsScreen(const std::vector<WeeklyStats>& weeks);
    virtual void showSendMessageError() = 0;
    virtual void showSendMessageSuccess() = 0;
    virtual void showStandaloneGetNatterlyIntersitial() = 0;
    virtual void showGenreListAtLocale(const std::vector<std::string>& locales) = 0;
    // The player's best matches, and those of them the player has no challenge with.
    virtual void showBestMatchesScreen(const OpponentDetailsList& bestMatchesDetails, int selectedIndex);
    virtual void updateBestMatchesList(
        const OpponentDetailsList& bestMatchesDetails, const OpponentDetailsList& availableBestMatchesDetails)
        = 0;
    virtual bool isBestMatchesScreen() = 0;
    virtual std::shared_ptr<rt::DisplayObject> showNewChallengeDetailsScreen(
        const rt::Value& oppDetails, const rt::Value& pvpStatusArray, bool startWhenClosing)
        = 0;
    virtual void showNoPictureExplanationPopUp();
    virtual void showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData);
    virtual void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData);
    virtual void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData);
    virtual void showNudgePopup(const std::string& opponentId, const PresetMessageList& messages);
    virtual void showPlaylistInfo(const std::string& genreId, const std::string& refScreen, bool showOnOffButton);
    virtual void updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>& genre);
    virtual void setPlaylistActivationState(bool activated, bool transition = true);
    virtual void hasBoughtPlaylist(const std::shared_ptr<Genre>& genre);
    virtual void updatePlaylistInfoWithSongs(const SongList& songs, bool hasReachedEnd, bool hasLooped);
    virtual void showProfileScreen(
        const std::shared_ptr<ProfileId>& profileId, const std::shared_ptr<PvPStatus>& pvpStatus = nullptr);
    virtual void updateProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails = nullptr);
    virtual void showMusicCompatibilityScreen(const std::shared_ptr<ProfileDetails>& profileDetails);
    virtual void showOwnedPlaylistsScreen(
        const std::shared_ptr<ProfileDetails>& profileDetails, bool pickPlaylist = false);
    virtual void showLikedSongScreen(const std::shared_ptr<ProfileDetails>& profileDetails);
    virtual void showCurrentOpponentsScreen(const std::shared_ptr<ProfileDetails>& profileDetails);
    virtual void showEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails,
        const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
        = 0;
    virtual void updateOpponentListScreen(const OpponentActivities& activities);
    virtual void showProfileBigPicture(const std::string& facebookId = "", const std::string& brimId = "");
    virtual void updateLikedSongs() = 0;
    virtual void closePlaylistInfo() = 0;
    virtual void removeLowPopup() = 0;
    virtual void showOwnedPlaylists() = 0;
    virtual void showLocalMatchScreen(const ProfileDetailsList& foundPeers);
    virtual void updateLocalMatchScreen(const ProfileDetailsList& peers);
    virtual void showInterstitials();
    virtual void showReportSongScreen(const std::shared_ptr<Song>& song, const std::string& playlist = "");
    virtual bool isCurrentScreen(const rt::ClassInfo& testScreen) = 0;
    // Stop and restart the auto-scrolling banner carousel of the challenge list screen.
    virtual void pausePvpCarousel();
    virtual void resumePvpCarousel();
    virtual void showBigOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false)
        = 0;
    virtual void showBigTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
        = 0;

    // The live-event screens.
    virtual std::shared_ptr<IEventListScreen> setupEventListScreen();
    virtual std::shared_ptr<IEventDetailsScreen> setupEventDetailsScreen();
    virtual std::shared_ptr<IChoosePowerupsScreen> setupChoosePowerupsScreen();
    virtual void startLiveEventQuiz(
        const std::shared_ptr<LiveEvent>& event, const std::shared_ptr<LiveEventQuiz>& quiz);
    virtual std::shared_ptr<ILiveEventLeaderboardScreen> setupLeaderboardScreen();
    virtual std::shared_ptr<ITournamentFinalScreen> setupTournamentFinalScreen();

protected:
    // Builds (when the slot is filled) and shows what `build` makes as the slot says; the shown
    // object, or null.
    virtual std::shared_ptr<rt::Sprite> place(
        std::string_view operation, const ScreenClass& slot, const std::function<std::shared_ptr<rt::Sprite>()>& make)
        = 0;
    // Hands `call` the screen (or popup) on display when it is of the slot's class.
    virtual void forward(
        std::string_view operation, const ScreenClass& slot, const std::function<void(rt::DisplayObject&)>& call)
        = 0;
};

} // namespace brimble
