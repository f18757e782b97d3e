/*
 * Turns each request for a screen into an entry in `calls`, so the list shows what was asked for
 * and in what order. Requests go either straight to record(), which leaves no log line, or through
 * shown(), which records and then logs. The three popup methods build a Popup and pass it to
 * popupShown(), which keeps it with its callbacks and sets the current popup sprite.
 */
#include "ui/popups/ScreenManager.h"

#include "app/log/Logger.h"
#include "logic/ProfileId.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace brimble {

ScreenManager::ScreenManager(std::shared_ptr<rt::Stage> stage)
    : _stage(std::move(stage))
{
}

void ScreenManager::record(const std::string& name)
{
    calls.push_back(name);
}

void ScreenManager::shown(const std::string& name)
{
    record(name);
    Logger::info("ScreenManager." + name);
}

void ScreenManager::popupShown(Popup popup)
{
    // The kind picks the recorded name, and anything but "error" or "oneButton" counts as
    // two-button. This must come before the move below, which empties `popup`.
    shown(popup.kind == "error"         ? "showErrorPopup"
            : popup.kind == "oneButton" ? "showOneButtonPopup"
                                        : "showTwoButtonPopup");
    popups.push_back(std::move(popup));
    // A blank sprite is enough to make getCurrentPopUp() non-null; a later popup replaces it.
    _currentPopUp = rt::Sprite::create();
}

void ScreenManager::removeLowPopup()
{
    record("removeLowPopup");
}
void ScreenManager::showLoadingScreen()
{
    ++_loadingScreens;
    shown("showLoadingScreen");
}
void ScreenManager::removeLoadingScreen()
{
    // Clears the count rather than lowering it: after three shows, one removal makes
    // loadingScreenShown() false.
    _loadingScreens = 0;
    record("removeLoadingScreen");
}
void ScreenManager::removePopup()
{
    // Only the sprite goes. The entry stays in `popups`, so its callbacks can still be run.
    _currentPopUp.reset();
    record("removePopup");
}
void ScreenManager::showPreviousScreen()
{
    shown("showPreviousScreen");
}
void ScreenManager::showReturningUser()
{
    shown("showReturningUser");
}
void ScreenManager::removePullUp()
{
    record("removePullUp");
}
void ScreenManager::showFreeCoinsPopUp()
{
    shown("showFreeCoinsPopUp");
}
void ScreenManager::cancelYouTubeSearch()
{
    record("cancelYouTubeSearch");
}
void ScreenManager::removeYoutubeVideo()
{
    record("removeYoutubeVideo");
}
void ScreenManager::showSignupScreen()
{
    shown("showSignupScreen");
}
void ScreenManager::showPlayScreen(const rt::Value&, const rt::Value&)
{
    shown("showPlayScreen");
}
void ScreenManager::showSongDetailScreen(
    const std::shared_ptr<Song>& song, bool startPlaying, const std::optional<std::string>&, bool)
{
    lastSong = song;
    lastSongStartPlaying = startPlaying;
    shown("showSongDetailScreen");
}
std::shared_ptr<rt::Sprite> ScreenManager::showPostToFriendPopUp(bool)
{
    shown("showPostToFriendPopUp");
    // Callers get null here, and neither `popups` nor the current popup changes.
    return nullptr;
}
void ScreenManager::showErrorPopup(const std::string& title, const std::string& msg, Callback callback, bool)
{
    popupShown({"error", title, msg, std::move(callback), nullptr, {}});
}
void ScreenManager::showOneButtonPopup(const std::string& title, const std::string& text, Callback buttonCallback,
    const std::string& buttonText, bool, bool)
{
    popupShown({"oneButton", title, text, std::move(buttonCallback), nullptr, buttonText});
}
void ScreenManager::showTwoButtonPopup(const std::string& title, const std::string& text, Callback buttonYesCallback,
    Callback buttonNoCallback, const std::optional<std::string>& buttonYesText, const std::optional<std::string>&, bool,
    TextProcessFunction)
{
    // A missing yes text is stored as an empty string; the no text is not kept.
    popupShown({"twoButton", title, text, std::move(buttonYesCallback), std::move(buttonNoCallback),
        buttonYesText.value_or(std::string())});
}
void ScreenManager::setCacheScreenAsBitmap(bool value)
{
    _cacheScreenAsBitmap = value;
    record("setCacheScreenAsBitmap");
}
void ScreenManager::showProfileScreen(const ProfileId& profileId, const std::shared_ptr<PvPStatus>&)
{
    // Missing ids become empty strings, so the three separators stay in place: only a Facebook id
    // of 42 gives "showProfileScreen||42|".
    record("showProfileScreen|" + profileId.getOpponentId().value_or("") + "|"
        + profileId.getOpponentFacebookId().value_or("") + "|" + profileId.getOpponentGrandoId().value_or(""));
}
void ScreenManager::showShopScreen(const std::optional<std::string>&)
{
    record("showShopScreen");
}
void ScreenManager::pausePvpCarousel()
{
    record("pausePvpCarousel");
}
void ScreenManager::resumePvpCarousel()
{
    record("resumePvpCarousel");
}

} // namespace brimble
