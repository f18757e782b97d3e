#pragma once

// A recording double of the screen manager for the tests of the start-up and the service locator:
// it records every call by name, keeps the message boxes asked for so that a test can press their
// buttons, and logs one line per screen or popup shown as the manager does.

#include "core/log/Logger.h"
#include "core/seams/IScreenManager.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

class RecordingScreenManager : public IScreenManager {
public:
    // A popup as it was asked for, with its buttons, so that a test can press them.
    struct Popup {
        std::string kind; // "error", "oneButton", "twoButton"
        std::string title;
        std::string text;
        Callback yes;
        Callback no;
        std::string buttonText;
    };

    bool cacheScreenAsBitmap() const { return _cacheScreenAsBitmap; }
    bool loadingScreenShown() const { return _loadingScreens > 0; }

    // Every call by name, oldest first.
    std::vector<std::string> calls;
    std::vector<Popup> popups;
    // The song of the last song-detail screen (null when it opened empty).
    std::shared_ptr<Song> lastSong;
    bool lastSongStartPlaying {false};
    // What isChatScreen answers.
    bool chatScreen {false};
    // What isPlayScreen answers.
    bool playScreen {false};

    ScreenChangeSignal& onCurrentScreenWillChange() override { return _screenChange; }
    bool isChatScreen() override { return chatScreen; }
    std::shared_ptr<rt::Sprite> getCurrentPopUp() override { return _currentPopUp; }
    void setCacheScreenAsBitmap(bool value) override
    {
        _cacheScreenAsBitmap = value;
        record("setCacheScreenAsBitmap");
    }
    void showLoadingScreen() override
    {
        ++_loadingScreens;
        shown("showLoadingScreen");
    }
    void removeLoadingScreen() override
    {
        _loadingScreens = 0;
        record("removeLoadingScreen");
    }
    void removePopup() override
    {
        _currentPopUp.reset();
        record("removePopup");
    }
    void showSongDetailScreen(const std::shared_ptr<Song>& song, bool startPlaying = true,
        const std::optional<std::string>& = std::nullopt, bool = true) override
    {
        lastSong = song;
        lastSongStartPlaying = startPlaying;
        shown("showSongDetailScreen");
    }
    void showErrorPopup(
        const std::string& title, const std::string& msg, Callback callback = nullptr, bool = false) override
    {
        popupShown({"error", title, msg, std::move(callback), nullptr, {}});
    }
    void showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool = false, bool = false) override
    {
        popupShown({"oneButton", title, text, std::move(buttonCallback), nullptr, buttonText});
    }
    void showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& = std::nullopt, bool = false, TextProcessFunction = nullptr) override
    {
        popupShown({"twoButton", title, text, std::move(buttonYesCallback), std::move(buttonNoCallback),
            buttonYesText.value_or(std::string())});
    }

    // The rest only records.
    std::shared_ptr<rt::DisplayObject> getCurrentScreen() override
    {
        record("getCurrentScreen");
        return nullptr;
    }
    void showScreen(const rt::ClassInfo&, bool) override { record("showScreen"); }
    void showPreviousScreen() override { shown("showPreviousScreen"); }
    void clearPreviousScreensUntil(const rt::ClassInfo&) override { record("clearPreviousScreensUntil"); }
    FuturePtr toast(const std::string&, const std::string&) override
    {
        record("toast");
        return Future<rt::Value>::create();
    }
    void removePullUp() override { record("removePullUp"); }
    std::shared_ptr<rt::Sprite> currentPullUp() override
    {
        record("currentPullUp");
        return nullptr;
    }
    FuturePtr showOneButtonPopupWithFuture(
        const std::string&, const std::string&, const std::string&, bool, bool) override
    {
        record("showOneButtonPopupWithFuture");
        return Future<rt::Value>::create();
    }
    FuturePtr showTwoButtonPopupWithFuture(const std::string&, const std::string&, const std::optional<std::string>&,
        const std::optional<std::string>&, bool, TextProcessFunction) override
    {
        record("showTwoButtonPopupWithFuture");
        return Future<rt::Value>::create();
    }
    FuturePtr showErrorPopupWithFuture(const std::string&, const std::string&, bool) override
    {
        record("showErrorPopupWithFuture");
        return Future<rt::Value>::create();
    }
    FuturePtr showPopUpWithFuture(const PopUpWithFutureFactory&, std::vector<rt::Value>) override
    {
        record("showPopUpWithFuture");
        return Future<rt::Value>::create();
    }
    void updateLoading() override { record("updateLoading"); }
    void refreshCrossPromoCount(int) override { record("refreshCrossPromoCount"); }
    void showSignupScreen() override { shown("showSignupScreen"); }
    void showSignupWithFacebookScreen(const std::string&) override { record("showSignupWithFacebookScreen"); }
    void showReturningUser() override { shown("showReturningUser"); }
    void updateWelcomeDisplayForNewUser() override { record("updateWelcomeDisplayForNewUser"); }
    void showPlayScreen(const rt::Value&, const rt::Value&) override { shown("showPlayScreen"); }
    void refreshPlayScreen(const rt::Value&, const rt::Value&) override { record("refreshPlayScreen"); }
    void refreshFriendsList(const rt::Value&) override { record("refreshFriendsList"); }
    void refreshDisplayedFriends(const rt::Value&) override { record("refreshDisplayedFriends"); }
    void coverPvpListOnPlayScreen() override { record("coverPvpListOnPlayScreen"); }
    void refreshPvpListAfterNudge(const rt::Value&) override { record("refreshPvpListAfterNudge"); }
    bool isPlayScreen() override
    {
        record("isPlayScreen");
        return playScreen;
    }
    void showDailySpinScreen() override { record("showDailySpinScreen"); }
    void showSelectGenreScreen() override { record("showSelectGenreScreen"); }
    void showSelectGenreScreenBeginner() override { record("showSelectGenreScreenBeginner"); }
    void updateLoadingScreenQuizData(const std::string&, bool, bool) override { record("updateLoadingScreenQuizData"); }
    std::shared_ptr<IPlayQuizScreen> getQuizView() override
    {
        record("getQuizView");
        return nullptr;
    }
    std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string&, const std::string&, const std::string&,
        const std::string&, bool, const std::string&, bool, const std::string&) override
    {
        record("showQuizLoadingScreen");
        return nullptr;
    }
    void updateLoadingScreenCounter() override { record("updateLoadingScreenCounter"); }
    bool isShopScreen() override
    {
        record("isShopScreen");
        return false;
    }
    std::shared_ptr<rt::DisplayObject> showResultScreen(
        const std::shared_ptr<QuizPresenter>&, const rt::Value&, bool, bool, bool) override
    {
        record("showResultScreen");
        return nullptr;
    }
    void showFriendListScreen() override { record("showFriendListScreen"); }
    void showNatterlyFriendsList() override { record("showNatterlyFriendsList"); }
    std::shared_ptr<SelectionSignal> showSelectMultipleChatFriends() override
    {
        record("showSelectMultipleChatFriends");
        return nullptr;
    }
    std::shared_ptr<SelectionSignal> showSelectMultipleFacebookFriends() override
    {
        record("showSelectMultipleFacebookFriends");
        return nullptr;
    }
    FuturePtr showShareVuriVirup(const std::shared_ptr<Song>&) override
    {
        record("showShareVuriVirup");
        return Future<rt::Value>::create();
    }
    void showSocialFeaturesFriendListScreen() override { record("showSocialFeaturesFriendListScreen"); }
    void updateFriendsList(const rt::Value&, DataCallback, Callback) override { record("updateFriendsList"); }
    void showCashScreen(const rt::Value&) override { record("showCashScreen"); }
    void updateCashList(const rt::Value&) override { record("updateCashList"); }
    void showPowerUpsScreen() override { record("showPowerUpsScreen"); }
    void updatePowerUpList(const std::optional<std::vector<PowerUpPack>>&) override { record("updatePowerUpList"); }
    void showShopScreen(const std::string&) override { record("showShopScreen"); }
    void showPlaylistBrowseScreen() override { record("showPlaylistBrowseScreen"); }
    void showCategorySubListScreen(const std::shared_ptr<MusicShopCategory>&) override
    {
        record("showCategorySubListScreen");
    }
    void showCategoryViewScreen(const std::shared_ptr<MusicShopCategory>&) override
    {
        record("showCategoryViewScreen");
    }
    void showOldCategoryViewScreen(const std::shared_ptr<MusicShopCategory>&) override
    {
        record("showOldCategoryViewScreen");
    }
    void showPlaylistListViewScreen(const rt::Value&, const std::string&) override
    {
        record("showPlaylistListViewScreen");
    }
    void updateGenreList(const rt::Value&, const rt::Value&) override { record("updateGenreList"); }
    void showAccountSettingsScreen(const std::shared_ptr<User>&) override { record("showAccountSettingsScreen"); }
    void showAccountSettingsFBScreen(const std::shared_ptr<User>&) override { record("showAccountSettingsFBScreen"); }
    void showChangePasswordScreen() override { record("showChangePasswordScreen"); }
    void showLegalTermsScreen() override { record("showLegalTermsScreen"); }
    void showCreateGameScreen(bool) override { record("showCreateGameScreen"); }
    void showEmailInputScreen() override { record("showEmailInputScreen"); }
    void showUsernameInputScreen() override { record("showUsernameInputScreen"); }
    void showEmailUsernameInputScreen() override { record("showEmailUsernameInputScreen"); }
    void showSelectLocaleScreen() override { record("showSelectLocaleScreen"); }
    void showPlaylistRegionScreen() override { record("showPlaylistRegionScreen"); }
    void showResetWeeklyScoreAnimation() override { record("showResetWeeklyScoreAnimation"); }
    void showAchievements(bool) override { record("showAchievements"); }
    void showAchievementsList(const rt::Value&) override { record("showAchievementsList"); }
    void toggleCurrentSongUI(bool) override { record("toggleCurrentSongUI"); }
    void showArtistEventDetailsScreen(const std::shared_ptr<BandsInTownEventData>&, Callback) override
    {
        record("showArtistEventDetailsScreen");
    }
    void showSettingsScreen() override { record("showSettingsScreen"); }
    bool canDisplayReferralScreen() override
    {
        record("canDisplayReferralScreen");
        return false;
    }
    void showValidationEmailSentPopup() override { record("showValidationEmailSentPopup"); }
    void showNotSignedWithFBPopUp(const std::string&, Callback) override { record("showNotSignedWithFBPopUp"); }
    void showSocialFeaturePopUp(const std::string&, bool, const rt::Value&, Callback) override
    {
        record("showSocialFeaturePopUp");
    }
    void showInviteFriendPopUp() override { record("showInviteFriendPopUp"); }
    void showEmailActionPopUp() override { record("showEmailActionPopUp"); }
    void showTooManyChallengesVipPopUp() override { record("showTooManyChallengesVipPopUp"); }
    void showTooManyChallengesPopUp() override { record("showTooManyChallengesPopUp"); }
    void showYouTubePopUp(const std::shared_ptr<Song>&, const std::string&, Callback) override
    {
        record("showYouTubePopUp");
    }
    void cancelYouTubeSearch() override { record("cancelYouTubeSearch"); }
    void showFreeCoinsPopUp() override { shown("showFreeCoinsPopUp"); }
    void showBonusPopUp(const std::string&, int) override { record("showBonusPopUp"); }
    void showEditPicturePopup() override { record("showEditPicturePopup"); }
    void removeYoutubeVideo() override { record("removeYoutubeVideo"); }
    void showVipPopUp() override { record("showVipPopUp"); }
    void showValidateEmailPopUp() override { record("showValidateEmailPopUp"); }
    void showPickAPlaylistPopUp() override { record("showPickAPlaylistPopUp"); }
    void showShopFreeCoinsOrPlaylistPopUp() override { record("showShopFreeCoinsOrPlaylistPopUp"); }
    void showShopDudeFreePlaylistPopUp() override { record("showShopDudeFreePlaylistPopUp"); }
    void showShopDudeAllowPermissionPopUp() override { record("showShopDudeAllowPermissionPopUp"); }
    void showShopFreePlaylistThanksPopUp() override { record("showShopFreePlaylistThanksPopUp"); }
    void showBuyCoinsPopUp(const rt::Value&) override { record("showBuyCoinsPopUp"); }
    void showBuyCoinsForPackPopUp(const PowerUpPack&) override { record("showBuyCoinsPopUp"); }
    FuturePtr showBuyPowerUpsPopUp(const std::shared_ptr<TriggerFuture<rt::Value>>&) override
    {
        record("showBuyPowerUpsPopUp");
        return Future<rt::Value>::create();
    }
    bool isAchievementNotificationDisplayed() override
    {
        record("isAchievementNotificationDisplayed");
        return false;
    }
    int numberOfAchievementNotificationsQueued() override
    {
        record("numberOfAchievementNotificationsQueued");
        return 0;
    }
    void queueAchievementNotification(const std::string&, const std::string&) override
    {
        record("queueAchievementNotification");
    }
    std::shared_ptr<rt::Sprite> showInterstitial(const std::shared_ptr<Interstitial>&) override
    {
        record("showInterstitial");
        return interstitialScreen;
    }
    // What showInterstitial and showPlaylistInterstitial answer; null: the screen is not built.
    std::shared_ptr<rt::Sprite> interstitialScreen;
    std::shared_ptr<rt::Sprite> showPlaylistInterstitial(const std::shared_ptr<PlaylistInterstitial>&) override
    {
        record("showPlaylistInterstitial");
        return interstitialScreen;
    }
    std::shared_ptr<rt::Sprite> showPostToFriendPopUp(bool) override
    {
        shown("showPostToFriendPopUp");
        return nullptr;
    }
    void showChatScreen(const std::shared_ptr<PvPStatus>&, const std::shared_ptr<User>&, const std::string&,
        const std::string&) override
    {
        record("showChatScreen");
    }
    bool shouldDisplayBanner() override
    {
        record("shouldDisplayBanner");
        return false;
    }
    void showAdvancedSettings(const std::shared_ptr<AdvancedSettingsData>&) override { record("showAdvancedSettings"); }
    void showVersionInfoScreen() override { record("showVersionInfoScreen"); }
    void updateChatScreen(const MessageList&, bool, bool) override { record("updateChatScreen"); }
    void undoLastMessage() override { record("undoLastMessage"); }
    void showInfoChatMessageEnabledInPopup(const std::string&, int, int) override
    {
        record("showInfoChatMessageEnabledInPopup");
    }
    void showInfoBannedUserPopup() override { record("showInfoBannedUserPopup"); }
    void showUserPowerUpConfirmationPopup(Callback, Callback) override { record("showUserPowerUpConfirmationPopup"); }
    void showDeleteUserConfirmationPopUp(const std::shared_ptr<PvPStatus>&) override
    {
        record("showDeleteUserConfirmationPopUp");
    }
    void updateStatsScreen(const rt::Value&) override { record("updateStatsScreen"); }
    void showSendMessageError() override { record("showSendMessageError"); }
    void showSendMessageSuccess() override { record("showSendMessageSuccess"); }
    void showStandaloneGetNatterlyIntersitial() override { record("showStandaloneGetNatterlyIntersitial"); }
    void showGenreListAtLocale(const rt::Value&) override { record("showGenreListAtLocale"); }
    void showBestMatchesScreen(const rt::Value&, int) override { record("showBestMatchesScreen"); }
    void updateBestMatchesList(const rt::Value&, const rt::Value&) override { record("updateBestMatchesList"); }
    bool isBestMatchesScreen() override
    {
        record("isBestMatchesScreen");
        return false;
    }
    std::shared_ptr<rt::DisplayObject> showNewChallengeDetailsScreen(const rt::Value&, const rt::Value&, bool) override
    {
        record("showNewChallengeDetailsScreen");
        return nullptr;
    }
    void showNoPictureExplanationPopUp() override { record("showNoPictureExplanationPopUp"); }
    void showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>&) override
    {
        record("showScreenshotPublishOptions");
    }
    void showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>&) override
    {
        record("showScreenshotPublishFacebook");
    }
    void showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>&) override
    {
        record("showScreenshotPublishTwitter");
    }
    void showNudgePopup(const std::string&, const rt::Value&) override { record("showNudgePopup"); }
    void showPlaylistInfo(const std::string&, const std::string&, bool) override { record("showPlaylistInfo"); }
    void updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>&) override
    {
        record("updatePlaylistInfoWithDetails");
    }
    void setPlaylistActivationState(bool, bool) override { record("setPlaylistActivationState"); }
    void hasBoughtPlaylist(const std::shared_ptr<Genre>&) override { record("hasBoughtPlaylist"); }
    void updatePlaylistInfoWithSongs(const rt::Value&, bool, bool) override { record("updatePlaylistInfoWithSongs"); }
    void showProfileScreen(const std::shared_ptr<ProfileId>&, const std::shared_ptr<PvPStatus>&) override
    {
        record("showProfileScreen");
    }
    void updateProfileScreen(const std::shared_ptr<ProfileDetails>&) override { record("updateProfileScreen"); }
    void showMusicCompatibilityScreen(const std::shared_ptr<ProfileDetails>&) override
    {
        record("showMusicCompatibilityScreen");
    }
    void showOwnedPlaylistsScreen(const std::shared_ptr<ProfileDetails>&, bool) override
    {
        record("showOwnedPlaylistsScreen");
    }
    void showLikedSongScreen(const std::shared_ptr<ProfileDetails>&) override { record("showLikedSongScreen"); }
    void showCurrentOpponentsScreen(const std::shared_ptr<ProfileDetails>&) override
    {
        record("showCurrentOpponentsScreen");
    }
    void showEditProfileScreen(const std::shared_ptr<ProfileDetails>&, const std::shared_ptr<User>&,
        const std::shared_ptr<brim::BrimMe>&) override
    {
        record("showEditProfileScreen");
    }
    void updateOpponentListScreen(const rt::Value&) override { record("updateOpponentListScreen"); }
    void showProfileBigPicture(const std::string&, const std::string&) override { record("showProfileBigPicture"); }
    void updateLikedSongs() override { record("updateLikedSongs"); }
    void closePlaylistInfo() override { record("closePlaylistInfo"); }
    void removeLowPopup() override { record("removeLowPopup"); }
    void showOwnedPlaylists() override { record("showOwnedPlaylists"); }
    void showLocalMatchScreen(const ProfileDetailsList&) override { record("showLocalMatchScreen"); }
    void updateLocalMatchScreen(const ProfileDetailsList&) override { record("updateLocalMatchScreen"); }
    void showInterstitials() override { record("showInterstitials"); }
    void showReportSongScreen(const std::shared_ptr<Song>&, const std::string&) override
    {
        record("showReportSongScreen");
    }
    bool isCurrentScreen(const rt::ClassInfo&) override
    {
        record("isCurrentScreen");
        return false;
    }
    void pausePvpCarousel() override { record("pausePvpCarousel"); }
    void resumePvpCarousel() override { record("resumePvpCarousel"); }
    void showBigOneButtonPopup(
        const std::string&, const std::string&, Callback, const std::string&, bool, bool) override
    {
        record("showBigOneButtonPopup");
    }
    void showBigTwoButtonPopup(const std::string&, const std::string&, Callback, Callback,
        const std::optional<std::string>&, const std::optional<std::string>&, bool, TextProcessFunction) override
    {
        record("showBigTwoButtonPopup");
    }
    std::shared_ptr<IEventListScreen> setupEventListScreen() override
    {
        record("setupEventListScreen");
        return nullptr;
    }
    std::shared_ptr<IEventDetailsScreen> setupEventDetailsScreen() override
    {
        record("setupEventDetailsScreen");
        return nullptr;
    }
    std::shared_ptr<IChoosePowerupsScreen> setupChoosePowerupsScreen() override
    {
        record("setupChoosePowerupsScreen");
        return nullptr;
    }
    void startLiveEventQuiz(const std::shared_ptr<LiveEvent>&, const std::shared_ptr<LiveEventQuiz>&) override
    {
        record("startLiveEventQuiz");
    }
    std::shared_ptr<ILiveEventLeaderboardScreen> setupLeaderboardScreen() override
    {
        record("setupLeaderboardScreen");
        return nullptr;
    }
    std::shared_ptr<ITournamentFinalScreen> setupTournamentFinalScreen() override
    {
        record("setupTournamentFinalScreen");
        return nullptr;
    }

private:
    void record(const std::string& name) { calls.push_back(name); }
    void shown(const std::string& name)
    {
        record(name);
        Logger::info("ScreenManager." + name);
    }
    void popupShown(Popup popup)
    {
        shown(popup.kind == "error"         ? "showErrorPopup"
                : popup.kind == "oneButton" ? "showOneButtonPopup"
                                            : "showTwoButtonPopup");
        popups.push_back(std::move(popup));
        _currentPopUp = rt::Sprite::create();
    }

    ScreenChangeSignal _screenChange;
    std::shared_ptr<rt::Sprite> _currentPopUp;
    bool _cacheScreenAsBitmap {true};
    int _loadingScreens {0};
};

} // namespace brimble::testing
