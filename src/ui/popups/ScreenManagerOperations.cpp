/*
 * Opens screens and popups from the slots of the screen registry, and passes updates on to
 * whichever screen or popup is on display. An operation builds its sprite from a slot first and
 * touches the history or the display only once it has one, so an empty slot costs a log line and
 * changes nothing on screen. The slot's placement, or the operation itself, then decides whether
 * the outgoing screen is kept in the history. Updates compare the current screen or popup with a
 * slot's class before they call it, so they come to nothing when another class is on display.
 */
#include "ui/popups/ScreenManager.h"

#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/interstitials/Interstitial.h"
#include "logic/vo/PowerUpPack.h"
#include "media/Song.h"
#include "runtime/display/Sprite.h"

// How the screen manager places what the interface's operations open, and the operations that do more
// than open one slot of the registry (IScreenManager.cpp holds the others).
namespace brimble {

namespace {

ScreenRegistry& reg()
{
    return ScreenRegistry::instance();
}

} // namespace

// Calls the slot's factory with the arguments. A slot without a factory logs an error such as
// "showPlayScreen: PvpListScreen is not available yet" and gives null, so callers have to test the
// result before they empty the history or place anything.
template<typename Slot, typename... A>
std::shared_ptr<rt::Sprite> ScreenManager::build(std::string_view operation, const Slot& slot, A&&... args)
{
    if (!slot.factory) {
        Logger::error(std::string(operation) + ": " + slot.name() + " is not available yet");
        return nullptr;
    }
    return slot.factory(std::forward<A>(args)...);
}

// The common path for operations that just open one slot: check the slot, make the sprite, place
// it as the slot says, log it. The arguments are already bound inside make, which keeps this
// function free of templates. A null from make ends it without placing or logging.
std::shared_ptr<rt::Sprite> ScreenManager::place(
    std::string_view operation, const ScreenClass& slot, const std::function<std::shared_ptr<rt::Sprite>()>& make)
{
    if (!slot.available()) {
        Logger::error(std::string(operation) + ": " + slot.name() + " is not available yet");
        return nullptr;
    }
    auto built = make();
    if (!built)
        return nullptr;
    switch (slot.placement) {
    case Placement::Screen:
        // The second argument tells whether the outgoing screen goes into the history: false drops
        // it, true keeps it so that going back can return to it.
        setCurrentScreen(built, false);
        break;
    case Placement::StoredScreen:
        setCurrentScreen(built, true);
        break;
    case Placement::PopUp:
        setCurrentPopUp(built);
        break;
    case Placement::TutorialOverlay:
        setCurrentTutorialOverlay(built);
        break;
    }
    shown(operation);
    return built;
}

// Aims at the current popup for a popup slot and at the current screen for the others. The target
// is dereferenced right after the match, so matches() has to turn down an empty pointer. The
// operation's name is not used here.
void ScreenManager::forward(
    std::string_view, const ScreenClass& slot, const std::function<void(rt::DisplayObject&)>& call)
{
    const auto& target = slot.isPopUp() ? _currentPopUp : _currentScreen;
    if (slot.matches(target))
        call(*target);
}

// ---- Show and update operations ----

bool ScreenManager::playlistPageOnTop() const
{
    return _currentScreen && reg().PlaylistInfoScreen.matches(_currentScreen);
}

std::shared_ptr<IPlayQuizScreen> ScreenManager::showQuizLoadingScreen(const std::string& opponentName,
    const std::string& genreName, const std::string& opponentfbuid, const std::string& opponentBrimId,
    bool isOpponentVip, const std::string&, bool, const std::string&)
{
    // Built before the history is emptied, so that a missing quiz screen leaves the player where
    // they were with the history whole. The unnamed parameters are not handed on to the screen.
    auto screen = build("showQuizLoadingScreen", reg().QuizScreen, opponentName, genreName, opponentfbuid,
        opponentBrimId, isOpponentVip);
    if (!screen)
        return nullptr;
    emptyPreviousScreens();
    setCurrentScreen(screen, false);
    shown("showQuizLoadingScreen");
    // The registry's hook turns the plain sprite into the quiz interface; without the hook the
    // screen is still shown, but the caller gets null.
    return reg().playQuizScreenOf ? reg().playQuizScreenOf(screen) : nullptr;
}
// Builds the result screen and either shows it in place of the current one, which is not kept, or
// slips it into the history under an open playlist page. In the second case the returned screen is
// not on the stage yet, and an open popup or loading screen stays, because no screen change takes
// place. Both ways are logged as shown.
std::shared_ptr<rt::DisplayObject> ScreenManager::showResultScreen(const std::shared_ptr<QuizPresenter>& quizPresenter,
    const rt::Value& newHighscore, bool isChatFiltered, bool isFirstChallenge, bool isResumedQuiz)
{
    auto screen = build("showResultScreen", reg().QuizResultScreen, quizPresenter, newHighscore, isChatFiltered,
        isFirstChallenge, isResumedQuiz);
    if (!screen)
        return screen;
    // The next opponent's last round, shown as the flow goes on behind a playlist page the player
    // opened from an offer, waits under that page as a challenge does: leaving the page leads to it.
    if (playlistPageOnTop())
        addPreviousScreen(screen);
    else
        setCurrentScreen(screen, false);
    shown("showResultScreen");
    return screen;
}

// Works as showResultScreen does, except that the outgoing screen is kept: when the challenge is
// shown at once, going back returns to where the player came from.
std::shared_ptr<rt::DisplayObject> ScreenManager::showNewChallengeDetailsScreen(
    const rt::Value& oppDetails, const rt::Value& pvpStatusArray, bool startWhenClosing)
{
    auto screen = build(
        "showNewChallengeDetailsScreen", reg().NewChallengeDetailsScreen, oppDetails, pvpStatusArray, startWhenClosing);
    if (!screen)
        return screen;
    // A challenge that comes in while the player looks at a playlist page they chose to open (an
    // offer's button does so as it lets the challenge flow go on) waits under that page: leaving
    // the page leads to it.
    if (playlistPageOnTop())
        addPreviousScreen(screen);
    else
        setCurrentScreen(screen, true);
    shown("showNewChallengeDetailsScreen");
    return screen;
}
void ScreenManager::showEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails,
    const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
{
    // The flag picks between two slots that take the same arguments, so a single call opens either
    // one.
    auto& slot = GameConstants::isNatterlyOut ? reg().EditProfileScreen : reg().OldEditProfileScreen;
    open("showEditProfileScreen", slot, profileDetails, user, brimUser);
}
// Moving between the shop's tabs adds no history: going back leaves the shop.
void ScreenManager::showShopTab(std::string_view operation, const SimpleScreenSlot& tab)
{
    // Has to be read before the new tab becomes the current screen. From the settings, the first
    // tab gives keep = true and stores the settings; a second tab gives keep = false, so the
    // history still ends with the settings.
    bool keep = !reg().BaseShopScreen.matches(_currentScreen);
    if (auto screen = build(operation, tab)) {
        setCurrentScreen(screen, keep);
        shown(operation);
    }
}
void ScreenManager::showShopScreen(const std::string&)
{
    showShopTab("showShopScreen", reg().ShopPlaylistScreen);
}
void ScreenManager::showPowerUpsScreen()
{
    showShopTab("showPowerUpsScreen", reg().ShopPowerupsScreen);
}
void ScreenManager::showCashScreen()
{
    showShopTab("showCashScreen", reg().ShopCoinsScreen);
}
void ScreenManager::showStandaloneGetNatterlyIntersitial()
{
    open("showStandaloneGetNatterlyIntersitial", reg().NatterlyInterstitial1,
        std::make_shared<Interstitial>("getNatterly"));
}
// Builds a screen from the class name carried by the record instead of from a registry slot. A
// null record, an unknown class, a class that cannot create, an exception while building and an
// object that is not a sprite each log an error and return null before the current screen is
// touched.
std::shared_ptr<rt::Sprite> ScreenManager::showInterstitial(const std::shared_ptr<Interstitial>& interstitial)
{
    if (!interstitial) {
        Logger::error("showInterstitial: no interstitial");
        return nullptr;
    }
    // The screen class comes from the class registry, where the screens register themselves.
    const rt::ClassInfo* screenClass = rt::ClassInfo::forName(interstitial->displayClass);
    if (!screenClass || !screenClass->canCreate()) {
        Logger::error("showInterstitial: " + interstitial->displayClass + " is not available yet");
        return nullptr;
    }
    std::shared_ptr<rt::Sprite> screen;
    try {
        // The factory takes its arguments as a list of values, here the record alone. The cast
        // gives null when the object made is not a sprite, which is reported separately below.
        screen = std::dynamic_pointer_cast<rt::Sprite>(screenClass->create({rt::Value(interstitial)}));
    } catch (const std::exception& e) {
        Logger::error("showInterstitial: " + interstitial->displayClass + " could not be built", e.what());
        return nullptr;
    }
    if (!screen) {
        Logger::error("showInterstitial: " + interstitial->displayClass + " is not a screen");
        return nullptr;
    }
    setCurrentScreen(screen, false);
    shown("showInterstitial", interstitial->id());
    return screen;
}
// Here null has two sources: an empty slot, which build() has already logged, and a constructor
// that threw, logged in the handler. The screen is placed outside the try block, so an exception
// from the screen change itself is not caught.
std::shared_ptr<rt::Sprite> ScreenManager::showPlaylistInterstitial(
    const std::shared_ptr<PlaylistInterstitial>& interstitial)
{
    std::shared_ptr<rt::Sprite> screen;
    try {
        screen = build("showPlaylistInterstitial", reg().PlaylistInterstitialScreen, interstitial);
    } catch (const std::exception& e) {
        Logger::error("showPlaylistInterstitial: the screen could not be built", e.what());
        return nullptr;
    }
    if (screen) {
        setCurrentScreen(screen, false);
        shown("showPlaylistInterstitial");
    }
    return screen;
}
void ScreenManager::showSongDetailScreen(
    const std::shared_ptr<Song>& song, bool startPlaying, const std::optional<std::string>& playlist, bool disposeSong)
{
    auto& slot = reg().SongDetailScreen;
    // With a song detail screen already up, just the song is exchanged: no new screen, no history
    // entry, and the other arguments are not used. It returns even when the slot has no
    // updateContent.
    if (slot.matches(_currentScreen)) {
        if (slot.updateContent)
            slot.updateContent(*_currentScreen, song);
        return;
    }
    open("showSongDetailScreen", slot, song, startPlaying, playlist, disposeSong);
}

// Screens shown by class.
void ScreenManager::showFirstTimeLoadingScreen()
{
    open("showFirstTimeLoadingScreen", reg().FirstTimeLoadingScreen);
}
void ScreenManager::showDailySpinScreen()
{
    // The home screen's class is the one place this opens from; elsewhere the call does nothing
    // and logs no event. The event goes out before the slot is tried.
    if (!reg().PvpListScreen.matches(_currentScreen))
        return;
    if (IGame* game = IGame::instance())
        game->logEvent("Daily Spin Show Screen", rt::Value::null());
    open("showDailySpinScreen", reg().DailySpinScreen);
}
// Makes sure the home screen is on display, then refreshes it with the friends. When it is already
// there, the screen and the history stay as they are; when it cannot be built, the refresh is
// skipped as well.
void ScreenManager::showPlayScreen(const FriendList& fbFriends, const DisplayedFriends& displayedFriends)
{
    if (!reg().PvpListScreen.matches(_currentScreen)) {
        auto screen = build("showPlayScreen", reg().PvpListScreen);
        if (!screen)
            return;
        emptyPreviousScreens();
        setCurrentScreen(screen, false);
        shown("showPlayScreen");
    }
    refreshPlayScreen(fbFriends, displayedFriends);
}

// The sign-in flow starts with an empty history.
void ScreenManager::showSignupScreen()
{
    auto& slot = reg().AuthNavigationContainer;
    auto container = build("showSignupScreen", slot);
    if (!container)
        return;
    emptyPreviousScreens();
    // The container is told which page to open on before it is placed, so it comes onto the stage
    // with that page chosen. Slots whose hook is not set skip this step.
    if (slot.showWelcomeScreen)
        slot.showWelcomeScreen(*container);
    setCurrentScreen(container, false);
    shown("showSignupScreen");
}
void ScreenManager::showSignupWithFacebookScreen(const std::string& email)
{
    auto& slot = reg().AuthNavigationContainer;
    auto container = build("showSignupWithFacebookScreen", slot);
    if (!container)
        return;
    emptyPreviousScreens();
    // The address is handed over before the page that follows is opened. This hook takes no
    // container, unlike the one that opens the page.
    if (slot.setCurrentFacebookEmail)
        slot.setCurrentFacebookEmail(email);
    if (slot.showSignUpWithFacebookScreen)
        slot.showSignUpWithFacebookScreen(*container);
    setCurrentScreen(container, false);
    shown("showSignupWithFacebookScreen");
}

// Brings a new friend list to whichever friend screen is on display. Two of the screens are
// rebuilt with the new list and replaced without touching the history; the third takes the list
// through loadFriends. On other screens the call has no effect.
void ScreenManager::updateFriendsList(
    const rt::Value& friendsArray, DataCallback selectionCallback, Callback closeCallback)
{
    auto& r = reg();
    if (r.SocialFeaturesFriendSelectorScreen.matches(_currentScreen)) {
        auto& slot = r.SocialFeaturesFriendSelectorScreen;
        if (auto screen = build("updateFriendsList", slot, friendsArray)) {
            setCurrentScreen(screen, false);
            // The rebuilt screen starts without the callbacks of the one it replaces, so they are
            // set on it anew. Each is moved, and so must not be read after this.
            if (slot.setSelectionCallback)
                slot.setSelectionCallback(*screen, std::move(selectionCallback));
            if (slot.setCloseCallback)
                slot.setCloseCallback(*screen, std::move(closeCallback));
        }
    } else if (r.FriendsListScreen.matches(_currentScreen)) {
        // This list takes no callbacks; both arguments are dropped here.
        if (auto screen = build("updateFriendsList", r.FriendsListScreen, friendsArray))
            setCurrentScreen(screen, false);
    } else {
        forwardTo("updateFriendsList", r.SelectMultipleFacebookFriendsScreen,
            r.SelectMultipleFacebookFriendsScreen.loadFriends, friendsArray);
    }
}

// Popups.
void ScreenManager::showYouTubePopUp(
    const std::shared_ptr<Song>& songData, const std::string&, Callback onCloseCallback)
{
    if (!songData) {
        Logger::error("showYouTubePopUp: no song");
        return;
    }
    // Artist and title are optional on a song; the popup gets empty strings in their place.
    open("showYouTubePopUp", reg().YouTubePopUp, songData->getArtist().value_or(""), songData->getTitle().value_or(""),
        std::move(onCloseCallback));
}
// Returns the popup's own completion future. If the popup cannot be built, the caller gets a
// future that has already failed, and if the slot has no onComplete hook it gets null, so the
// result has to be checked before use.
IScreenManager::FuturePtr ScreenManager::showShareVuriVirup(const std::shared_ptr<Song>& song)
{
    auto& slot = reg().ShareBrimbleup;
    auto popup = build("showShareVuriVirup", slot, song);
    if (!popup) {
        auto failed = TriggerFuture<rt::Value>::create();
        failed->fail(Failure(rt::Value("ShareBrimbleup is not available yet")));
        return failed;
    }
    setCurrentPopUp(popup);
    shown("showShareVuriVirup");
    return slot.onComplete ? slot.onComplete(*popup) : nullptr;
}
IScreenManager::FuturePtr ScreenManager::showBuyPowerUpsPopUp(const std::shared_ptr<TriggerFuture<rt::Value>>& previous)
{
    // A caller's own future is used again when given, so handlers already added to it hear this
    // sheet's answer. The same future goes into the popup and back to the caller, and it fails at
    // once when the sheet cannot be built.
    auto future = previous ? previous : TriggerFuture<rt::Value>::create();
    auto popup = build(
        "showBuyPowerUpsPopUp", reg().GenericPopUp, reg().PowerUpShopPopUp.qualifiedName, rt::Value::null(), future);
    if (!popup) {
        future->fail(Failure(rt::Value("GenericPopUp is not available yet")));
        return future;
    }
    setCurrentPopUp(popup);
    shown("showBuyPowerUpsPopUp");
    return future;
}
void ScreenManager::showBuyCoinsForPackPopUp(const PowerUpPack& pack)
{
    showBuyCoinsPopUp(CoinPurchase::ofPack(pack));
}
// The sheet hands its page one value: the purchase travels held in it.
void ScreenManager::showBuyCoinsPopUp(const CoinPurchase& purchase)
{
    // The sheet is told by class name which page to hold. Its future is null here, so unlike the
    // power-ups sheet it has nobody to answer to.
    open("showBuyCoinsPopUp", reg().GenericPopUp, reg().CoinShopPopUp.qualifiedName, purchase.asValue(), nullptr);
}
void ScreenManager::showValidationEmailSentPopup()
{
    // The callback holds the manager weakly because a pressed box can still answer after the
    // manager is gone. The two false flags ask for the plain look instead of the error look, and
    // for the game's own box instead of the native alert.
    showOneButtonPopup(
        TranslationManager::getText("EMAIL_SENT_POPUP_TITLE"), TranslationManager::getText("EMAIL_SENT_POPUP_MSG"),
        [weak = weakSelf(this)] {
            if (auto self = weak.lock())
                self->onShownValidationSentPopup();
        },
        TranslationManager::getText("OK_BTN"), false, false);
}

// Forwards to the screen on display.
void ScreenManager::updateBestMatchesList(
    const OpponentDetailsList& details, const OpponentDetailsList& availableDetails)
{
    auto& r = reg();
    // Both forwards are tried and the class on display decides which one lands. The screen gets
    // the full list, the interstitial the available opponents.
    forwardTo("updateBestMatchesList", r.BestMatchesScreen, r.BestMatchesScreen.updateBestMatchesList, details);
    forwardTo("updateBestMatchesList", r.BestMatchesInterstitial, r.BestMatchesInterstitial.updateBestMatchesList,
        availableDetails);
}
void ScreenManager::updateLikedSongs()
{
    auto& r = reg();
    if (r.LikedSongScreen.matches(_currentScreen))
        forwardTo("updateLikedSongs", r.LikedSongScreen, r.LikedSongScreen.onLikedSongsUpdated);
    else
        forwardTo("updateLikedSongs", r.MusicCompatibilityScreen, r.MusicCompatibilityScreen.onLikedSongsUpdated);
}
void ScreenManager::updatePowerUpList(const std::optional<PowerUpPacks>& powerUpsList)
{
    auto& r = reg();
    forwardTo("updatePowerUpList", r.ShopPowerupsScreen, r.ShopPowerupsScreen.updatePowerupsList, powerUpsList);
    // The same list may also be open in the sheet popup, which can hold the power-ups page or the
    // coins page. The inner page's class is therefore checked too, after the sheet's own, and an
    // empty page is skipped.
    if (r.GenericPopUp.matches(_currentPopUp) && r.GenericPopUp.contentPopUp) {
        auto content = r.GenericPopUp.contentPopUp(*_currentPopUp);
        if (content && r.PowerUpShopPopUp.matches(content) && r.PowerUpShopPopUp.refreshPowerups)
            r.PowerUpShopPopUp.refreshPowerups(*content, powerUpsList);
    }
}
void ScreenManager::updateCashList(const std::vector<PowerUpPack>& coinPacks)
{
    auto& r = reg();
    forwardTo("updateCashList", r.ShopCoinsScreen, r.ShopCoinsScreen.updateCashList, coinPacks);
    if (r.GenericPopUp.matches(_currentPopUp) && r.GenericPopUp.contentPopUp) {
        auto content = r.GenericPopUp.contentPopUp(*_currentPopUp);
        if (content && r.CoinShopPopUp.matches(content) && r.CoinShopPopUp.refreshCoins)
            r.CoinShopPopUp.refreshCoins(*content, coinPacks);
    }
}
void ScreenManager::showSendMessageSuccess()
{
    auto& r = reg();
    if (r.ThankYouInterstitialScreen.matches(_currentScreen))
        forwardTo("showSendMessageSuccess", r.ThankYouInterstitialScreen,
            r.ThankYouInterstitialScreen.showSendMessageSuccess);
    else
        forwardTo("showSendMessageSuccess", r.ProfileScreen, r.ProfileScreen.showSendMessageSuccess);
}
void ScreenManager::showSendMessageError()
{
    auto& r = reg();
    if (r.ThankYouInterstitialScreen.matches(_currentScreen))
        forwardTo(
            "showSendMessageError", r.ThankYouInterstitialScreen, r.ThankYouInterstitialScreen.showSendMessageError);
    else
        forwardTo("showSendMessageError", r.ProfileScreen, r.ProfileScreen.showSendMessageError);
}

// Queries.
bool ScreenManager::isPlayScreen()
{
    return _currentScreen && reg().PvpListScreen.matches(_currentScreen);
}
bool ScreenManager::isChatScreen()
{
    return reg().ChatAndStatsScreen.matches(_currentScreen);
}
bool ScreenManager::isBestMatchesScreen()
{
    return reg().BestMatchesScreen.matches(_currentScreen);
}
bool ScreenManager::canDisplayReferralScreen()
{
    return !reg().QuizResultScreen.matches(_currentScreen) && !reg().AuthNavigationContainer.matches(_currentScreen);
}
// Null without a current screen or without the registry's hook; otherwise the hook decides what
// the current screen gives.
std::shared_ptr<IPlayQuizScreen> ScreenManager::getQuizView()
{
    return _currentScreen && reg().playQuizScreenOf ? reg().playQuizScreenOf(_currentScreen) : nullptr;
}

} // namespace brimble
