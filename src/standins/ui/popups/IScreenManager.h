#pragma once

// The screen manager's interface, kept to the operations the start-up and the service locator
// call; the screen manager brings the rest of its operations with it.

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class EventDispatcher;
class Sprite;
}

namespace brimble {

class QuizPresenter;
class Song;

class IScreenManager {
public:
    using Callback = std::function<void()>;
    // Rewrites a popup's text before it is shown.
    using TextProcessFunction = std::function<std::string(const std::string&)>;

    virtual ~IScreenManager() = default;

    virtual void removeLowPopup() = 0;
    virtual void showLoadingScreen() = 0;
    virtual void removeLoadingScreen() = 0;
    virtual void removePopup() = 0;
    virtual void showPreviousScreen() = 0;
    virtual void showReturningUser() = 0;
    virtual void removePullUp() = 0;
    virtual void showFreeCoinsPopUp() = 0;
    virtual void cancelYouTubeSearch() = 0;
    virtual void removeYoutubeVideo() = 0;
    virtual void showSignupScreen() = 0;
    // The home screen with the player's social-network friends and the friends it displays.
    virtual void showPlayScreen(const rt::Value& fbFriends, const rt::Value& displayedFriends = rt::Value::null()) = 0;
    // A null song opens the screen empty.
    virtual void showSongDetailScreen(const std::shared_ptr<Song>& song, bool startPlaying = true,
        const std::optional<std::string>& playlist = std::nullopt, bool disposeSong = true)
        = 0;
    virtual std::shared_ptr<rt::Sprite> showPostToFriendPopUp(bool setPopUp = false) = 0;
    virtual void showErrorPopup(
        const std::string& title, const std::string& msg, Callback callback = nullptr, bool useNative = false)
        = 0;
    virtual void showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false)
        = 0;
    virtual void showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
        = 0;
    virtual bool isChatScreen() = 0;
    // The popup shown now, or null.
    virtual std::shared_ptr<rt::Sprite> getCurrentPopUp() = 0;
    // Whether the current screen is drawn from a cached bitmap.
    virtual void setCacheScreenAsBitmap(bool value) = 0;
    // Stop and restart the auto-scrolling banner carousel of the challenge list screen.
    virtual void pausePvpCarousel() = 0;
    virtual void resumePvpCarousel() = 0;
    // The popup offering power-ups for coins; completes when it closes.
    virtual std::shared_ptr<Future<rt::Value>> showBuyPowerUpsPopUp() { return Future<rt::Value>::completed(); }
    // The quiz result screen; it reports how the player leaves it by the event it dispatches.
    virtual void showResultScreen(const std::shared_ptr<QuizPresenter>&, const rt::Value& /*newHighscore*/,
        bool /*filterChat*/, bool /*isFirstChallenge*/, bool /*isResumedQuiz*/)
    {
    }
    // The screen shown now, or null.
    virtual std::shared_ptr<rt::EventDispatcher> getCurrentScreen() { return nullptr; }
};

} // namespace brimble
