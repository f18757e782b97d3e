#pragma once

// Stand-in of the screen manager, kept to the operations the start-up calls: it records every call
// and logs one line per screen or popup shown, so a run without screens shows where it got to.

#include "ui/popups/IScreenManager.h"

#include <memory>
#include <string>
#include <vector>

namespace rt {
class Stage;
}

namespace brimble {

class ScreenManager : public IScreenManager {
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

    explicit ScreenManager(std::shared_ptr<rt::Stage> stage);

    void removeLowPopup() override;
    void showLoadingScreen() override;
    void removeLoadingScreen() override;
    void removePopup() override;
    void showPreviousScreen() override;
    void showReturningUser() override;
    void removePullUp() override;
    void showFreeCoinsPopUp() override;
    void cancelYouTubeSearch() override;
    void removeYoutubeVideo() override;
    void showSignupScreen() override;
    void showPlayScreen(const rt::Value& fbFriends, const rt::Value& displayedFriends = rt::Value::null()) override;
    void showSongDetailScreen(const std::shared_ptr<Song>& song, bool startPlaying = true,
        const std::optional<std::string>& playlist = std::nullopt, bool disposeSong = true) override;
    std::shared_ptr<rt::Sprite> showPostToFriendPopUp(bool setPopUp = false) override;
    void showErrorPopup(
        const std::string& title, const std::string& msg, Callback callback = nullptr, bool useNative = false) override;
    void showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false) override;
    void showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr) override;
    bool isChatScreen() override { return chatScreen; }
    std::shared_ptr<rt::Sprite> getCurrentPopUp() override { return _currentPopUp; }
    void setCacheScreenAsBitmap(bool value) override;
    // Recorded as "showProfileScreen|ID|FBID|GRANDOID" and "showShopScreen".
    void showProfileScreen(const ProfileId& profileId, const std::shared_ptr<PvPStatus>& pvpStatus = nullptr) override;
    void showShopScreen(const std::optional<std::string>& tracker = std::nullopt) override;
    void pausePvpCarousel() override;
    void resumePvpCarousel() override;

    const std::shared_ptr<rt::Stage>& stage() const { return _stage; }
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

private:
    void record(const std::string& name);
    void shown(const std::string& name);
    void popupShown(Popup popup);

    std::shared_ptr<rt::Stage> _stage;
    std::shared_ptr<rt::Sprite> _currentPopUp;
    bool _cacheScreenAsBitmap {true};
    int _loadingScreens {0};
};

} // namespace brimble
