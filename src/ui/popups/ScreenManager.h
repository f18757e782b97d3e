#pragma once

// The game's one navigation and dialog authority: five layers on the stage holding the current
// screen, the veil, the loading screen, the popup and the notifications; the back history; the
// message boxes; the banner rule; and the placing of every screen or popup the interface's
// operations open. The operations declared here do more than open one slot of the registry.

#include "core/seams/IScreenManager.h"
#include "ui/generic/Subscriptions.h"
#include "ui/popups/ScreenManagerFrozenTexts.h"
#include "ui/popups/ScreenManagerHistory.h"
#include "ui/popups/ScreenManagerMessageBoxes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Event;
class KeyboardEvent;
class Stage;
} // namespace rt

namespace brimble {

class LoadingScreen;
class ScreenManagerBanner;
class ScreenManagerNotifications;

// Held by a shared pointer (the application root makes it so): what answers after a call, a box's
// exit or a toast's end, holds it weakly and does nothing once it is gone.
class ScreenManager final : public IScreenManager, public std::enable_shared_from_this<ScreenManager> {
public:
    static constexpr std::string_view FREEZE_NATIVE_TEXTS_REASON_LOADING_SCREEN = "loadingScreen";
    static constexpr std::string_view FREEZE_NATIVE_TEXTS_REASON_POPUP = "popup";

    explicit ScreenManager(std::shared_ptr<rt::Stage> stage);
    ~ScreenManager() override;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // Whether the start-up intro is on the stage; the application root plugs its answer in.
    static void setIntroIsVisible(std::function<bool()> introIsVisible);

    // Screens and history.
    std::shared_ptr<rt::DisplayObject> getCurrentScreen() override;
    void showScreen(const rt::ClassInfo& screenClass, bool keepPreviousScreen = false) override;
    void setCurrentScreen(const std::shared_ptr<rt::Sprite>& screen, bool keepPreviousScreen = false);
    ScreenChangeSignal& onCurrentScreenWillChange() override { return *_onCurrentScreenWillChange; }
    void showPreviousScreen() override;
    void setCacheScreenAsBitmap(bool value) override;
    void addPreviousScreen(const std::shared_ptr<rt::Sprite>& screen) { _history.add(screen); }
    void emptyPreviousScreens() { _history.clear(); }
    void clearPreviousScreensUntil(const rt::ClassInfo& screenType) override { _history.clearUntil(screenType); }
    void removeCurrentScreen();
    FuturePtr toast(const std::string& message, const std::string& type = "info") override;
    void removePullUp() override { }
    std::shared_ptr<rt::Sprite> currentPullUp() override { return nullptr; }
    std::shared_ptr<rt::Sprite> getCurrentPopUp() override { return _currentPopUp; }
    void setCurrentPopUp(const std::shared_ptr<rt::Sprite>& popup);
    void setCurrentTutorialOverlay(const std::shared_ptr<rt::Sprite>& popup);
    void removePopup() override;

    // Message boxes.
    void showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false) override
    {
        _messageBoxes->showOneButton(title, text, std::move(buttonCallback), buttonText, error, useNative);
    }
    FuturePtr showOneButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::string& buttonText, bool error = false, bool useNative = false) override
    {
        return _messageBoxes->showOneButtonWithFuture(title, text, buttonText, error, useNative);
    }
    void showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr) override
    {
        _messageBoxes->showTwoButton(title, text, std::move(buttonYesCallback), std::move(buttonNoCallback),
            buttonYesText, buttonNoText, useNative, std::move(textProcessFunction));
    }
    FuturePtr showTwoButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr) override
    {
        return _messageBoxes->showTwoButtonWithFuture(
            title, text, buttonYesText, buttonNoText, useNative, std::move(textProcessFunction));
    }
    void showErrorPopup(
        const std::string& title, const std::string& msg, Callback callback = nullptr, bool useNative = false) override
    {
        _messageBoxes->showError(title, msg, std::move(callback), useNative);
    }
    FuturePtr showErrorPopupWithFuture(
        const std::string& title, const std::string& msg, bool useNative = false) override
    {
        return _messageBoxes->showErrorWithFuture(title, msg, useNative);
    }
    FuturePtr showPopUpWithFuture(const PopUpWithFutureFactory& popupClass, std::vector<rt::Value> rest = {}) override;

    // The loading screen.
    void showLoadingScreen() override;
    void updateLoading() override;
    void removeLoadingScreen() override;

    // Show and update operations.
    void showSignupScreen() override;
    void showSignupWithFacebookScreen(const std::string& email) override;
    void showReturningUser() override { }
    void updateWelcomeDisplayForNewUser() override { }
    void showPlayScreen(const FriendList& fbFriends, const DisplayedFriends& displayedFriends) override;
    bool isPlayScreen() override;
    void showDailySpinScreen() override;
    void showFirstTimeLoadingScreen();
    std::shared_ptr<IPlayQuizScreen> getQuizView() override;
    std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string& opponentName,
        const std::string& genreName, const std::string& opponentfbuid = "", const std::string& opponentBrimId = "",
        bool isOpponentVip = false, const std::string& userfbuid = "", bool isQuizDataReady = false,
        const std::string& message = "") override;
    bool isShopScreen() override { return false; }
    void showAnswersScreen() { }
    std::shared_ptr<rt::DisplayObject> showResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter,
        const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz = false) override;
    FuturePtr showShareVuriVirup(const std::shared_ptr<Song>& song) override;
    void updateFriendsList(const rt::Value& friendsArray, DataCallback selectionCallback = nullptr,
        Callback closeCallback = nullptr) override;
    void showCashScreen() override;
    void updateCashList(const std::vector<PowerUpPack>& coinPacks) override;
    void showPowerUpsScreen() override;
    void updatePowerUpList(const std::optional<std::vector<PowerUpPack>>& powerUpsList) override;
    void showShopScreen(const std::string& tracker = "") override;
    void showEmailInputScreen() override { }
    void showUsernameInputScreen() override { }
    void toggleCurrentSongUI(bool) override { }
    void showSongDetailScreen(const std::shared_ptr<Song>& song, bool startPlaying = true,
        const std::optional<std::string>& playlist = std::nullopt, bool disposeSong = true) override;
    bool canDisplayReferralScreen() override;
    void showValidationEmailSentPopup() override;
    void onShownValidationSentPopup() { }
    void showYouTubePopUp(
        const std::shared_ptr<Song>& songData, const std::string& userId, Callback onCloseCallback) override;
    void showEditPicturePopup() override { }
    void showBuyCoinsPopUp(const CoinPurchase& purchase) override;
    void showBuyCoinsForPackPopUp(const PowerUpPack& pack) override;
    FuturePtr showBuyPowerUpsPopUp(const std::shared_ptr<TriggerFuture<rt::Value>>& previousFuture = nullptr) override;

    // Toasts and achievement notifications.
    bool isAchievementNotificationDisplayed() override;
    int numberOfAchievementNotificationsQueued() override;
    void queueAchievementNotification(const std::string& name, const std::string& imageUrl) override;

    std::shared_ptr<rt::Sprite> showInterstitial(const std::shared_ptr<Interstitial>& interstitial) override;
    std::shared_ptr<rt::Sprite> showPlaylistInterstitial(
        const std::shared_ptr<PlaylistInterstitial>& interstitial) override;
    std::shared_ptr<rt::Sprite> showPostToFriendPopUp(bool = false) override { return nullptr; }
    bool shouldDisplayBanner() override;
    void onOrientationChanging(rt::Event& event);
    // Above the screens' own back-key listeners (priority 0).
    static constexpr int BACK_KEY_PRIORITY = 10;
    void onBackKey(rt::KeyboardEvent& event);
    bool isChatScreen() override;
    void showSendMessageError() override;
    void showSendMessageSuccess() override;
    void showStandaloneGetNatterlyIntersitial() override;
    void showGenreListAtLocale(const std::vector<std::string>&) override { }
    void updateBestMatchesList(
        const OpponentDetailsList& bestMatchesDetails, const OpponentDetailsList& availableBestMatchesDetails) override;
    bool isBestMatchesScreen() override;
    std::shared_ptr<rt::DisplayObject> showNewChallengeDetailsScreen(
        const rt::Value& oppDetails, const rt::Value& pvpStatusArray, bool startWhenClosing) override;
    void showEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails, const std::shared_ptr<User>& user,
        const std::shared_ptr<brim::BrimMe>& brimUser) override;
    void updateLikedSongs() override;
    void closePlaylistInfo() override { }
    void removeLowPopup() override { }
    void showOwnedPlaylists() override { }
    bool isCurrentScreen(const rt::ClassInfo& testScreen) override;
    void showBigOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false) override
    {
        _messageBoxes->showOneButton(title, text, std::move(buttonCallback), buttonText, error, useNative);
    }
    void showBigTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr) override
    {
        _messageBoxes->showTwoButton(title, text, std::move(buttonYesCallback), std::move(buttonNoCallback),
            buttonYesText, buttonNoText, useNative, std::move(textProcessFunction));
    }

    // What the layers and the history hold (tests and the diagnostics read them).
    const std::shared_ptr<rt::Sprite>& currentScreenLayer() const { return _currentScreenLayer; }
    const std::shared_ptr<rt::Sprite>& overlayLayer() const { return _overlayLayer; }
    const std::shared_ptr<rt::Sprite>& loadingScreenLayer() const { return _loadingScreenLayer; }
    const std::shared_ptr<rt::Sprite>& popupLayer() const { return _popupLayer; }
    const std::shared_ptr<rt::Sprite>& notificationLayer() const { return _notificationLayer; }
    const std::shared_ptr<rt::Sprite>& overlay() const { return _overlay; }
    const std::shared_ptr<LoadingScreen>& loadingScreen() const { return _loadingScreen; }
    // Null until the first entry is pushed.
    const std::vector<std::shared_ptr<rt::Sprite>>* previousScreens() const { return _history.entries(); }

private:
    // Places what is built as the slot says and reports it, or reports the empty slot.
    std::shared_ptr<rt::Sprite> place(std::string_view operation, const ScreenClass& slot,
        const std::function<std::shared_ptr<rt::Sprite>()>& make) override;
    void forward(std::string_view operation, const ScreenClass& slot,
        const std::function<void(rt::DisplayObject&)>& call) override;
    // Builds the screen with the slot's factory and shows it, or reports the empty slot.
    template<typename Slot, typename... A>
    std::shared_ptr<rt::Sprite> build(std::string_view operation, const Slot& slot, A&&... args);
    void shown(std::string_view operation, std::string_view detail = {});
    void showShopTab(std::string_view operation, const SimpleScreenSlot& tab);
    // A playlist page the player opened is shown: what the flow brings meanwhile waits under it.
    bool playlistPageOnTop() const;

    std::shared_ptr<rt::Sprite> _currentScreenLayer;
    std::shared_ptr<rt::Sprite> _overlayLayer;
    std::shared_ptr<rt::Sprite> _loadingScreenLayer;
    std::shared_ptr<rt::Sprite> _popupLayer;
    std::shared_ptr<rt::Sprite> _notificationLayer;
    std::shared_ptr<rt::Sprite> _currentScreen;
    ScreenManagerHistory _history;
    std::shared_ptr<rt::Sprite> _overlay;
    std::shared_ptr<LoadingScreen> _loadingScreen;
    std::shared_ptr<rt::Sprite> _currentPopUp;
    std::shared_ptr<rt::Stage> _stage;
    std::shared_ptr<ScreenChangeSignal> _onCurrentScreenWillChange;
    // The native text fields frozen while a popup or the loading screen stands over the screen.
    ScreenManagerFrozenTexts _frozenTexts;
    // The toasts and the achievement banners on the notification layer.
    std::shared_ptr<ScreenManagerNotifications> _notifications;
    // The ad banner following shouldDisplayBanner on the stage's frames.
    std::unique_ptr<ScreenManagerBanner> _banner;
    // The manager's own message boxes and the futures of those not answered yet.
    std::shared_ptr<ScreenManagerMessageBoxes> _messageBoxes;
    // What the manager hears of the stage and the application, which goes with it; declared last
    // so that it goes before what it reaches.
    Subscriptions _subscriptions;
};

} // namespace brimble
