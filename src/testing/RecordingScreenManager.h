/*
 * Stands in for the screen manager without building a screen: each operation leaves its name in a
 * list and answers at once with a stored value, a null, a fixed number or flag, or a new future.
 * Operations funnel into three private helpers: one records, one also logs, and one also keeps the
 * message box. A test sets the public answer fields first, runs the code under test, then reads
 * the lists. No callback handed in is run here; the test has to call those that were kept.
 */
#pragma once

// A recording double of the screen manager for the tests of the start-up and the service locator:
// it records every call by name, keeps the message boxes asked for so that a test can press their
// buttons, and logs one line per screen or popup shown as the manager does. What the interface's
// operations open or pass on through the generic operation is recorded under the operation's name,
// and nothing is built.

#include "core/log/Logger.h"
#include "core/seams/IScreenManager.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble::testing {

// The helpers that fill the call list are private, so a subclass that overrides an operation must
// push the name into calls itself if a test is to see it there.
class RecordingScreenManager : public IScreenManager {
public:
    // A popup as it was asked for, with its buttons, so that a test can press them.
    struct Popup {
        // popupShown compares this with "error" and "oneButton" and treats any other word as a
        // two-button box, so a new kind needs a branch there too.
        std::string kind; // "error", "oneButton", "twoButton"
        std::string title;
        std::string text;
        // Either callback may be null: error and one-button boxes have no second one, and a caller
        // may pass none. A test should check before pressing.
        Callback yes;
        Callback no;
        // The label of the confirming button. It is empty for an error box, and for a two-button
        // box whose caller gave no text for yes; the text for no is not kept.
        std::string buttonText;
    };

    bool cacheScreenAsBitmap() const { return _cacheScreenAsBitmap; }
    bool loadingScreenShown() const { return _loadingScreens > 0; }

    // Every call by name, oldest first.
    std::vector<std::string> calls;
    // Boxes stay listed after removePopup, so the last one is the latest asked for and may already
    // be closed; getCurrentPopUp tells whether one is open.
    std::vector<Popup> popups;
    // The song of the last song-detail screen (null when it opened empty).
    std::shared_ptr<Song> lastSong;
    bool lastSongStartPlaying {false};
    // What isChatScreen answers.
    bool chatScreen {false};
    // What isPlayScreen answers.
    bool playScreen {false};

    // Showing a screen does not fire this signal. A test that needs its listeners to run has to
    // fire it through the returned reference, which is valid as long as this object lives.
    ScreenChangeSignal& onCurrentScreenWillChange() override { return _screenChange; }
    // Neither this query nor getCurrentPopUp below leaves an entry in calls, unlike isPlayScreen
    // and the other queries further down.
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
        // Resets the count instead of lowering it: after two calls of showLoadingScreen, a single
        // removal brings it from 2 to 0 and loadingScreenShown() turns false.
        _loadingScreens = 0;
        record("removeLoadingScreen");
    }
    void removePopup() override
    {
        // Only one current box is remembered, so after two boxes in a row one removal leaves none
        // open. Without an open box this does nothing but record.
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
        // Asking is recorded like acting, so a test that compares the whole list must expect an
        // entry for each such query as well.
        record("getCurrentScreen");
        return nullptr;
    }
    void showScreen(const rt::ClassInfo&, bool) override { record("showScreen"); }
    void showPreviousScreen() override { shown("showPreviousScreen"); }
    void clearPreviousScreensUntil(const rt::ClassInfo&) override { record("clearPreviousScreensUntil"); }
    FuturePtr toast(const std::string&, const std::string&) override
    {
        record("toast");
        // No handle to this future is kept, so a test cannot settle it from here, and code that
        // waits for the answer does not go on. Override the operation, keeping a TriggerFuture,
        // where the answer matters.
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
        // Boxes asked for through a future go neither into popups nor into the current box; only
        // the name shows that they were requested.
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
    void showSignupScreen() override { shown("showSignupScreen"); }
    void showSignupWithFacebookScreen(const std::string&) override { record("showSignupWithFacebookScreen"); }
    void showReturningUser() override { shown("showReturningUser"); }
    void updateWelcomeDisplayForNewUser() override { record("updateWelcomeDisplayForNewUser"); }
    void showPlayScreen(const FriendList&, const DisplayedFriends&) override { shown("showPlayScreen"); }
    bool isPlayScreen() override
    {
        record("isPlayScreen");
        return playScreen;
    }
    void showDailySpinScreen() override { record("showDailySpinScreen"); }
    std::shared_ptr<IPlayQuizScreen> getQuizView() override
    {
        record("getQuizView");
        return nullptr;
    }
    std::shared_ptr<IPlayQuizScreen> showQuizLoadingScreen(const std::string&, const std::string&, const std::string&,
        const std::string&, bool, const std::string&, bool, const std::string&) override
    {
        record("showQuizLoadingScreen");
        // Null here and from getQuizView, so code under test that goes on to use the quiz screen
        // must cope with having none.
        return nullptr;
    }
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
    FuturePtr showShareVuriVirup(const std::shared_ptr<Song>&) override
    {
        record("showShareVuriVirup");
        return Future<rt::Value>::create();
    }
    void updateFriendsList(const rt::Value&, DataCallback, Callback) override { record("updateFriendsList"); }
    void showCashScreen() override { record("showCashScreen"); }
    void updateCashList(const std::vector<PowerUpPack>&) override { record("updateCashList"); }
    void showPowerUpsScreen() override { record("showPowerUpsScreen"); }
    void updatePowerUpList(const std::optional<std::vector<PowerUpPack>>&) override { record("updatePowerUpList"); }
    void showShopScreen(const std::string&) override { record("showShopScreen"); }
    void showEmailInputScreen() override { record("showEmailInputScreen"); }
    void showUsernameInputScreen() override { record("showUsernameInputScreen"); }
    void toggleCurrentSongUI(bool) override { record("toggleCurrentSongUI"); }
    bool canDisplayReferralScreen() override
    {
        record("canDisplayReferralScreen");
        return false;
    }
    void showValidationEmailSentPopup() override { record("showValidationEmailSentPopup"); }
    void showYouTubePopUp(const std::shared_ptr<Song>&, const std::string&, Callback) override
    {
        record("showYouTubePopUp");
    }
    void showEditPicturePopup() override { record("showEditPicturePopup"); }
    void showBuyCoinsPopUp(const CoinPurchase&) override { shown("showBuyCoinsPopUp"); }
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
        // A fixed answer: it stays 0 even after queueAchievementNotification has been called.
        return 0;
    }
    void queueAchievementNotification(const std::string&, const std::string&) override
    {
        record("queueAchievementNotification");
    }
    std::shared_ptr<rt::Sprite> showInterstitial(const std::shared_ptr<Interstitial>&) override
    {
        record("showInterstitial");
        // Null unless the test has set the field beforehand. Both interstitial operations hand out
        // the same sprite, so a test that must tell them apart has to look at calls.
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
    bool shouldDisplayBanner() override
    {
        record("shouldDisplayBanner");
        return false;
    }
    void showSendMessageError() override { record("showSendMessageError"); }
    void showSendMessageSuccess() override { record("showSendMessageSuccess"); }
    void showStandaloneGetNatterlyIntersitial() override { record("showStandaloneGetNatterlyIntersitial"); }
    void showGenreListAtLocale(const std::vector<std::string>&) override { record("showGenreListAtLocale"); }
    void updateBestMatchesList(const OpponentDetailsList&, const OpponentDetailsList&) override
    {
        record("updateBestMatchesList");
    }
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
    void showEditProfileScreen(const std::shared_ptr<ProfileDetails>&, const std::shared_ptr<User>&,
        const std::shared_ptr<brim::BrimMe>&) override
    {
        record("showEditProfileScreen");
    }
    void updateLikedSongs() override { record("updateLikedSongs"); }
    void closePlaylistInfo() override { record("closePlaylistInfo"); }
    void removeLowPopup() override { record("removeLowPopup"); }
    void showOwnedPlaylists() override { record("showOwnedPlaylists"); }
    bool isCurrentScreen(const rt::ClassInfo&) override
    {
        record("isCurrentScreen");
        // False for whatever class is asked about, even one just passed to showScreen, since no
        // current screen is tracked.
        return false;
    }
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

protected:
    // The builder function is dropped without being run, so the screen's constructor and its side
    // effects do not happen, and the caller gets null.
    std::shared_ptr<rt::Sprite> place(
        std::string_view operation, const ScreenClass&, const std::function<std::shared_ptr<rt::Sprite>()>&) override
    {
        shown(std::string(operation));
        return nullptr;
    }
    // The function meant for the screen is not run either. Unlike place, this writes no log line,
    // as nothing new is shown.
    void forward(
        std::string_view operation, const ScreenClass&, const std::function<void(rt::DisplayObject&)>&) override
    {
        record(std::string(operation));
    }

private:
    void record(const std::string& name) { calls.push_back(name); }
    void shown(const std::string& name)
    {
        // Recorded under the bare name but logged with a prefix: showPlayScreen is
        // "showPlayScreen" in calls and "ScreenManager.showPlayScreen" in the log.
        record(name);
        Logger::info("ScreenManager." + name);
    }
    void popupShown(Popup popup)
    {
        // The kind has to be read before the popup is moved into the list below, because a
        // moved-from string no longer has a dependable value.
        shown(popup.kind == "error"         ? "showErrorPopup"
                : popup.kind == "oneButton" ? "showOneButtonPopup"
                                            : "showTwoButtonPopup");
        popups.push_back(std::move(popup));
        // An empty sprite serves as the sign that a box is open. Each box gets a new one, so a
        // pointer held from an earlier box differs from the current one.
        _currentPopUp = rt::Sprite::create();
    }

    ScreenChangeSignal _screenChange;
    std::shared_ptr<rt::Sprite> _currentPopUp;
    // Starts out true, so reading true does not prove that the setter ran; look for its name in
    // calls for that.
    bool _cacheScreenAsBitmap {true};
    int _loadingScreens {0};
};

} // namespace brimble::testing
