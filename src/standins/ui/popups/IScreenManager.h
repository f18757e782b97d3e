#pragma once

// The screen manager's interface, kept to the operations the start-up and the service locator
// call; the screen manager brings the rest of its operations with it.

#include "async/Signal.h"
#include "async/TriggerFuture.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class DisplayObject;
class Sprite;
}

namespace brimble {

class Song;
class IChoosePowerupsScreen;
class IEventDetailsScreen;
class IEventListScreen;
class ILiveEventLeaderboardScreen;
class ITournamentFinalScreen;
class LiveEvent;
class LiveEventQuiz;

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

    // The live screens: each becomes the current screen, keeping the previous one in the
    // history; a manager without them answers null and shows nothing.
    virtual std::shared_ptr<IEventListScreen> setupEventListScreen() { return nullptr; }
    virtual std::shared_ptr<IEventDetailsScreen> setupEventDetailsScreen() { return nullptr; }
    virtual std::shared_ptr<IChoosePowerupsScreen> setupChoosePowerupsScreen() { return nullptr; }
    virtual std::shared_ptr<ILiveEventLeaderboardScreen> setupLeaderboardScreen() { return nullptr; }
    virtual std::shared_ptr<ITournamentFinalScreen> setupTournamentFinalScreen() { return nullptr; }
    virtual void startLiveEventQuiz(const std::shared_ptr<LiveEvent>&, const std::shared_ptr<LiveEventQuiz>&) { }
    // Dispatched with (new screen, old screen) before every change of the current screen; null
    // for a manager that does not announce them.
    using ScreenChangeSignal = Signal<std::shared_ptr<rt::DisplayObject>, std::shared_ptr<rt::DisplayObject>>;
    virtual ScreenChangeSignal* onCurrentScreenWillChange() { return nullptr; }

    // The popups with a future, in terms of the plain ones: the future completes on the first
    // button (or the only one) and fails on the second.
    virtual void showBigOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
        const std::string& buttonText, bool error = false, bool useNative = false)
    {
        showOneButtonPopup(title, text, std::move(buttonCallback), buttonText, error, useNative);
    }
    virtual FuturePtr<rt::Value> showOneButtonPopupWithFuture(
        const std::string& title, const std::string& text, const std::string& buttonText)
    {
        auto pressed = TriggerFuture<rt::Value>::create();
        showOneButtonPopup(title, text, [pressed] { pressed->complete(rt::Value()); }, buttonText);
        return pressed;
    }
    virtual FuturePtr<rt::Value> showErrorPopupWithFuture(
        const std::string& title, const std::string& msg, bool useNative = false)
    {
        auto pressed = TriggerFuture<rt::Value>::create();
        showErrorPopup(title, msg, [pressed] { pressed->fail(Failure()); }, useNative);
        return pressed;
    }
    virtual FuturePtr<rt::Value> showTwoButtonPopupWithFuture(const std::string& title, const std::string& text,
        const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
    {
        auto answer = TriggerFuture<rt::Value>::create();
        showTwoButtonPopup(
            title, text, [answer] { answer->complete(rt::Value()); }, [answer] { answer->fail(Failure()); },
            buttonYesText, buttonNoText, useNative, std::move(textProcessFunction));
        return answer;
    }
    virtual void showBigTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
        Callback buttonNoCallback, const std::optional<std::string>& buttonYesText = std::nullopt,
        const std::optional<std::string>& buttonNoText = std::nullopt, bool useNative = false,
        TextProcessFunction textProcessFunction = nullptr)
    {
        showTwoButtonPopup(title, text, std::move(buttonYesCallback), std::move(buttonNoCallback), buttonYesText,
            buttonNoText, useNative, std::move(textProcessFunction));
    }
};

} // namespace brimble
