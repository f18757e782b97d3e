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

// What the screen manager shows and forwards by name, each screen or popup built from its slot in the
// registry.
namespace brimble {

namespace {

ScreenRegistry& reg()
{
    return ScreenRegistry::instance();
}

} // namespace

template<typename Slot, typename... A>
std::shared_ptr<rt::Sprite> ScreenManager::build(std::string_view operation, const Slot& slot, A&&... args)
{
    if (!slot.factory) {
        Logger::error(std::string(operation) + ": " + slot.name() + " is not available yet");
        return nullptr;
    }
    return slot.factory(std::forward<A>(args)...);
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
    auto screen = build("showQuizLoadingScreen", reg().QuizScreen, opponentName, genreName, opponentfbuid,
        opponentBrimId, isOpponentVip);
    if (!screen)
        return nullptr;
    emptyPreviousScreens();
    setCurrentScreen(screen, false);
    shown("showQuizLoadingScreen");
    return reg().playQuizScreenOf ? reg().playQuizScreenOf(screen) : nullptr;
}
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

#define SHOW_SCREEN(op, slot, keep, ...)                                                                               \
    if (auto screen = build(op, reg().slot __VA_OPT__(, ) __VA_ARGS__)) {                                              \
        setCurrentScreen(screen, keep);                                                                                \
        shown(op);                                                                                                     \
    }
#define SHOW_POPUP(op, slot, ...)                                                                                      \
    if (auto popup = build(op, reg().slot __VA_OPT__(, ) __VA_ARGS__)) {                                               \
        setCurrentPopUp(popup);                                                                                        \
        shown(op);                                                                                                     \
    }
#define FORWARD(slot, handler, ...)                                                                                    \
    do {                                                                                                               \
        auto& s = reg().slot;                                                                                          \
        if (s.handler && s.matches(_currentScreen))                                                                    \
            s.handler(*_currentScreen __VA_OPT__(, ) __VA_ARGS__);                                                     \
    } while (false)

void ScreenManager::showSettingsScreen()
{
    SHOW_SCREEN("showSettingsScreen", SettingsScreen, true)
}
void ScreenManager::showVersionInfoScreen()
{
    SHOW_SCREEN("showVersionInfoScreen", VersionInfoScreen, true)
}
void ScreenManager::showAdvancedSettings(const std::shared_ptr<AdvancedSettingsData>& data)
{
    SHOW_SCREEN("showAdvancedSettings", AdvancedSettingsScreen, true, data)
}
void ScreenManager::showLegalTermsScreen()
{
    SHOW_SCREEN("showLegalTermsScreen", LegalTermsScreen, true)
}
void ScreenManager::showChangePasswordScreen()
{
    SHOW_SCREEN("showChangePasswordScreen", ChangePasswordScreen, true)
}
void ScreenManager::showAccountSettingsScreen(const std::shared_ptr<User>& user)
{
    SHOW_SCREEN("showAccountSettingsScreen", AccountSettingsScreen, true, user)
}
void ScreenManager::showAccountSettingsFBScreen(const std::shared_ptr<User>& user)
{
    SHOW_SCREEN("showAccountSettingsFBScreen", AccountSettingsFBScreen, true, user)
}
void ScreenManager::showSelectLocaleScreen()
{
    SHOW_SCREEN("showSelectLocaleScreen", SelectLocaleScreen, false)
}
void ScreenManager::showInterstitials()
{
    SHOW_SCREEN("showInterstitials", InterstitialList, true)
}
void ScreenManager::showEmailUsernameInputScreen()
{
    SHOW_SCREEN("showEmailUsernameInputScreen", EmailUsernameInputScreen, false)
}
void ScreenManager::showCreateGameScreen(bool showBestMatch)
{
    SHOW_SCREEN("showCreateGameScreen", CreateGameScreen, false, showBestMatch)
}
void ScreenManager::showLocalMatchScreen(const ProfileDetailsList& foundPeers)
{
    SHOW_SCREEN("showLocalMatchScreen", IOSConnectScreen, true, foundPeers)
}
void ScreenManager::showBestMatchesScreen(const rt::Value& details, int selectedIndex) {
    SHOW_SCREEN("showBestMatchesScreen", BestMatchesScreen, true, details,
        selectedIndex)} std::shared_ptr<rt::DisplayObject> ScreenManager::showNewChallengeDetailsScreen(const rt::Value&
                                                                                                            oppDetails,
    const rt::Value& pvpStatusArray, bool startWhenClosing)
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
void ScreenManager::showChatScreen(const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>& user,
    const std::string& additionalContext, const std::string& currentState) {SHOW_SCREEN("showChatScreen",
    ChatAndStatsScreen, true, pvpStatus, user, additionalContext,
    currentState)} std::shared_ptr<IScreenManager::SelectionSignal> ScreenManager::showSelectMultipleFacebookFriends()
{
    auto& slot = reg().SelectMultipleFacebookFriendsScreen;
    auto screen = build("showSelectMultipleFacebookFriends", slot);
    if (!screen)
        return nullptr;
    setCurrentScreen(screen, true);
    shown("showSelectMultipleFacebookFriends");
    return slot.onSelectionDone ? slot.onSelectionDone(*screen) : nullptr;
}
std::shared_ptr<IScreenManager::SelectionSignal> ScreenManager::showSelectMultipleChatFriends()
{
    auto& slot = reg().SelectMultipleChatFriendsScreen;
    auto screen = build("showSelectMultipleChatFriends", slot);
    if (!screen)
        return nullptr;
    setCurrentScreen(screen, true);
    shown("showSelectMultipleChatFriends");
    return slot.onSelectionDone ? slot.onSelectionDone(*screen) : nullptr;
}
void ScreenManager::showProfileScreen(
    const std::shared_ptr<ProfileId>& profileId, const std::shared_ptr<PvPStatus>& pvpStatus)
{
    auto& slot = reg().ProfileScreen;
    if (auto screen = build("showProfileScreen", slot, pvpStatus)) {
        if (slot.setProfileId)
            slot.setProfileId(*screen, profileId);
        setCurrentScreen(screen, true);
        shown("showProfileScreen");
    }
}
void ScreenManager::showCurrentOpponentsScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    auto& slot = reg().CurrentOpponentsScreen;
    if (auto screen = build("showCurrentOpponentsScreen", slot)) {
        if (slot.setProfileDetails)
            slot.setProfileDetails(*screen, profileDetails);
        setCurrentScreen(screen, true);
        shown("showCurrentOpponentsScreen");
    }
}
void ScreenManager::showLikedSongScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    SHOW_SCREEN("showLikedSongScreen", LikedSongScreen, true, profileDetails)
}
void ScreenManager::showMusicCompatibilityScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    SHOW_SCREEN("showMusicCompatibilityScreen", MusicCompatibilityScreen, true, profileDetails)
}
void ScreenManager::showProfileBigPicture(const std::string& facebookId, const std::string& brimId)
{
    SHOW_SCREEN("showProfileBigPicture", BigProfilePictureScreen, true, facebookId, brimId)
}
void ScreenManager::showEditProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails,
    const std::shared_ptr<User>& user, const std::shared_ptr<brim::BrimMe>& brimUser)
{
    if (GameConstants::isNatterlyOut) {
        SHOW_SCREEN("showEditProfileScreen", EditProfileScreen, true, profileDetails, user, brimUser)
    } else {
        SHOW_SCREEN("showEditProfileScreen", OldEditProfileScreen, true, profileDetails, user, brimUser)
    }
}
void ScreenManager::showAchievements(bool isOwnProfile)
{
    SHOW_SCREEN("showAchievements", AchievementsScreen, true, isOwnProfile)
}
void ScreenManager::showOwnedPlaylistsScreen(const std::shared_ptr<ProfileDetails>& profileDetails, bool pickPlaylist)
{
    SHOW_SCREEN("showOwnedPlaylistsScreen", OwnedPlaylistViewScreen, true, profileDetails, pickPlaylist)
}
void ScreenManager::showPlaylistBrowseScreen()
{
    SHOW_SCREEN("showPlaylistBrowseScreen", PlaylistBrowseScreen, true)
}
void ScreenManager::showCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category)
{
    SHOW_SCREEN("showCategoryViewScreen", CategoryViewScreen, true, category)
}
void ScreenManager::showOldCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category)
{
    SHOW_SCREEN("showOldCategoryViewScreen", CategoryViewScreenOld, true, category)
}
void ScreenManager::showCategorySubListScreen(const std::shared_ptr<MusicShopCategory>& category)
{
    SHOW_SCREEN("showCategorySubListScreen", CategorySubListScreen, true, category)
}
void ScreenManager::showPlaylistListViewScreen(const rt::Value& data, const std::string& name)
{
    SHOW_SCREEN("showPlaylistListViewScreen", PlaylistListScreen, true, data, name)
}
void ScreenManager::showPlaylistRegionScreen()
{
    SHOW_SCREEN("showPlaylistRegionScreen", SelectPlaylistRegionScreen, true)
}
// Moving between the shop's tabs adds no history: going back leaves the shop.
void ScreenManager::showShopScreen(const std::string&)
{
    bool keep = !reg().BaseShopScreen.matches(_currentScreen);
    SHOW_SCREEN("showShopScreen", ShopPlaylistScreen, keep)
}
void ScreenManager::showPowerUpsScreen()
{
    bool keep = !reg().BaseShopScreen.matches(_currentScreen);
    SHOW_SCREEN("showPowerUpsScreen", ShopPowerupsScreen, keep)
}
void ScreenManager::showCashScreen(const rt::Value&)
{
    bool keep = !reg().BaseShopScreen.matches(_currentScreen);
    SHOW_SCREEN("showCashScreen", ShopCoinsScreen, keep)
}
void ScreenManager::showStandaloneGetNatterlyIntersitial()
{
    auto record = std::make_shared<Interstitial>("getNatterly");
    SHOW_SCREEN("showStandaloneGetNatterlyIntersitial", NatterlyInterstitial1, true, record)
}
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
    if (slot.matches(_currentScreen)) {
        if (slot.updateContent)
            slot.updateContent(*_currentScreen, song);
        return;
    }
    SHOW_SCREEN("showSongDetailScreen", SongDetailScreen, true, song, startPlaying, playlist, disposeSong)
}
void ScreenManager::showArtistEventDetailsScreen(
    const std::shared_ptr<BandsInTownEventData>& event, Callback onCloseCallback)
{
    auto& slot = reg().SocialFeatureConcertDetailsScreen;
    if (auto screen = build("showArtistEventDetailsScreen", slot, event)) {
        if (slot.setCloseCallback)
            slot.setCloseCallback(*screen, std::move(onCloseCallback));
        setCurrentScreen(screen, true);
        shown("showArtistEventDetailsScreen");
    }
}
void ScreenManager::showReportSongScreen(const std::shared_ptr<Song>& song, const std::string& playlist)
{
    SHOW_SCREEN("showReportSongScreen", ReportSongScreen, true, song, playlist)
}
void ScreenManager::showPlaylistInfo(const std::string& genreId, const std::string& refScreen, bool showOnOffButton)
{
    SHOW_SCREEN("showPlaylistInfo", PlaylistInfoScreen, true, genreId, refScreen, showOnOffButton)
}
void ScreenManager::showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    SHOW_SCREEN("showScreenshotPublishFacebook", ScreenshotPublishFacebookScreen, true, screenshotData)
}
void ScreenManager::showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    SHOW_SCREEN("showScreenshotPublishTwitter", ScreenshotPublishTwitterScreen, true, screenshotData)
}

namespace {
template<typename I, typename Slot>
std::shared_ptr<I> asInterface(const Slot& slot, const std::shared_ptr<rt::Sprite>& screen)
{
    return screen && slot.asInterface ? slot.asInterface(screen) : nullptr;
}
} // namespace

#define SETUP_LIVE(op, slot, Interface)                                                                                \
    std::shared_ptr<Interface> ScreenManager::op()                                                                     \
    {                                                                                                                  \
        auto screen = build(#op, reg().slot);                                                                          \
        if (!screen)                                                                                                   \
            return nullptr;                                                                                            \
        setCurrentScreen(screen, true);                                                                                \
        shown(#op);                                                                                                    \
        return asInterface<Interface>(reg().slot, screen);                                                             \
    }
SETUP_LIVE(setupEventListScreen, EventListScreen, IEventListScreen)
SETUP_LIVE(setupEventDetailsScreen, EventDetailsScreen, IEventDetailsScreen)
SETUP_LIVE(setupChoosePowerupsScreen, ChoosePowerupsScreen, IChoosePowerupsScreen)
SETUP_LIVE(setupLeaderboardScreen, LeaderboardScreen, ILiveEventLeaderboardScreen)
SETUP_LIVE(setupTournamentFinalScreen, TournamentFinalScreen, ITournamentFinalScreen)
#undef SETUP_LIVE

void ScreenManager::startLiveEventQuiz(
    const std::shared_ptr<LiveEvent>& event, const std::shared_ptr<LiveEventQuiz>& quiz)
{
    auto& slot = reg().LiveQuizScreen;
    if (auto screen = build("startLiveEventQuiz", slot)) {
        setCurrentScreen(screen, true);
        shown("startLiveEventQuiz");
        if (slot.setData)
            slot.setData(*screen, event, quiz);
    }
}

// Screens shown by class.
void ScreenManager::showFriendListScreen()
{
    SHOW_SCREEN("showFriendListScreen", FriendsListScreen, true, rt::Value::null())
}
void ScreenManager::showNatterlyFriendsList()
{
    SHOW_SCREEN("showNatterlyFriendsList", NatterlyFriendsListScreen, true)
}
void ScreenManager::showSocialFeaturesFriendListScreen()
{
    SHOW_SCREEN("showSocialFeaturesFriendListScreen", SocialFeaturesFriendSelectorScreen, true, rt::Value::null())
}
void ScreenManager::showResetWeeklyScoreAnimation()
{
    SHOW_SCREEN("showResetWeeklyScoreAnimation", ResetWeeklyScoreAnimation, false)
}
void ScreenManager::showFirstTimeLoadingScreen()
{
    SHOW_SCREEN("showFirstTimeLoadingScreen", FirstTimeLoadingScreen, false)
}
void ScreenManager::showSelectGenreScreenBeginner()
{
    SHOW_SCREEN("showSelectGenreScreenBeginner", SelectGenreScreenBeginner, false)
}
void ScreenManager::showSelectGenreScreen()
{
    SHOW_SCREEN("showSelectGenreScreen", PickAPlaylistScreen, false)
}
void ScreenManager::showDailySpinScreen()
{
    if (!reg().PvpListScreen.matches(_currentScreen))
        return;
    if (IGame* game = IGame::instance())
        game->logEvent("Daily Spin Show Screen", rt::Value::null());
    SHOW_SCREEN("showDailySpinScreen", DailySpinScreen, false)
}
void ScreenManager::showPlayScreen(const rt::Value& fbFriends, const rt::Value& displayedFriends)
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
    if (slot.setCurrentFacebookEmail)
        slot.setCurrentFacebookEmail(email);
    if (slot.showSignUpWithFacebookScreen)
        slot.showSignUpWithFacebookScreen(*container);
    setCurrentScreen(container, false);
    shown("showSignupWithFacebookScreen");
}

void ScreenManager::updateFriendsList(
    const rt::Value& friendsArray, DataCallback selectionCallback, Callback closeCallback)
{
    auto& r = reg();
    if (r.SocialFeaturesFriendSelectorScreen.matches(_currentScreen)) {
        auto& slot = r.SocialFeaturesFriendSelectorScreen;
        if (auto screen = build("updateFriendsList", slot, friendsArray)) {
            setCurrentScreen(screen, false);
            if (slot.setSelectionCallback)
                slot.setSelectionCallback(*screen, std::move(selectionCallback));
            if (slot.setCloseCallback)
                slot.setCloseCallback(*screen, std::move(closeCallback));
        }
    } else if (r.FriendsListScreen.matches(_currentScreen)) {
        if (auto screen = build("updateFriendsList", r.FriendsListScreen, friendsArray))
            setCurrentScreen(screen, false);
    } else {
        FORWARD(SelectMultipleFacebookFriendsScreen, loadFriends, friendsArray);
    }
}

// Popups.
void ScreenManager::showNudgePopup(const std::string& opponentId, const rt::Value& messages)
{
    SHOW_POPUP("showNudgePopup", NudgePopUp, opponentId, messages)
}
void ScreenManager::showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    SHOW_POPUP("showScreenshotPublishOptions", ScreenshotPublishOptionsPopUp, screenshotData)
}
void ScreenManager::showNoPictureExplanationPopUp()
{
    SHOW_POPUP("showNoPictureExplanationPopUp", NoPictureExplanationPopUp)
}
void ScreenManager::showDeleteUserConfirmationPopUp(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    SHOW_POPUP("showDeleteUserConfirmationPopUp", DeleteUserConfirmationPopup, pvpStatus)
}
void ScreenManager::showUserPowerUpConfirmationPopup(Callback yesCallback, Callback noCallback)
{
    SHOW_POPUP(
        "showUserPowerUpConfirmationPopup", UsePowerUpConfirmationPopup, std::move(yesCallback), std::move(noCallback))
}
void ScreenManager::showInfoBannedUserPopup()
{
    SHOW_POPUP("showInfoBannedUserPopup", InfoBannedUserPopup)
}
void ScreenManager::showInfoChatMessageEnabledInPopup(const std::string& opponentName, int remaining, int target)
{
    SHOW_POPUP("showInfoChatMessageEnabledInPopup", InfoChatMessageEnabledInPopup, opponentName, remaining, target)
}
void ScreenManager::showShopFreePlaylistThanksPopUp()
{
    SHOW_POPUP("showShopFreePlaylistThanksPopUp", ShopFreePlaylistThanksPopUp)
}
void ScreenManager::showShopDudeAllowPermissionPopUp()
{
    SHOW_POPUP("showShopDudeAllowPermissionPopUp", ShopDudeAllowPermissionPopUp)
}
void ScreenManager::showShopDudeFreePlaylistPopUp()
{
    SHOW_POPUP("showShopDudeFreePlaylistPopUp", ShopDudeFreePlaylistPopUp)
}
void ScreenManager::showShopFreeCoinsOrPlaylistPopUp()
{
    SHOW_POPUP("showShopFreeCoinsOrPlaylistPopUp", ShopFreeCoinsOrPlaylistPopUp)
}
void ScreenManager::showValidateEmailPopUp()
{
    SHOW_POPUP("showValidateEmailPopUp", ValidateEmailPopUp)
}
void ScreenManager::showVipPopUp()
{
    SHOW_POPUP("showVipPopUp", WhatsVipPopUp)
}
void ScreenManager::showBonusPopUp(const std::string& type, int amount)
{
    SHOW_POPUP("showBonusPopUp", BonusPopUp, type, amount)
}
void ScreenManager::showFreeCoinsPopUp()
{
    SHOW_POPUP("showFreeCoinsPopUp", FreeCoinsPopUp)
}
void ScreenManager::showTooManyChallengesPopUp()
{
    SHOW_POPUP("showTooManyChallengesPopUp", TooManyChallengesPopUp)
}
void ScreenManager::showTooManyChallengesVipPopUp()
{
    SHOW_POPUP("showTooManyChallengesVipPopUp", TooManyChallengesVipPopUp)
}
void ScreenManager::showEmailActionPopUp()
{
    SHOW_POPUP("showEmailActionPopUp", EmailActionPopUp)
}
void ScreenManager::showInviteFriendPopUp()
{
    SHOW_POPUP("showInviteFriendPopUp", InviteFriendPopUp)
}
void ScreenManager::showNotSignedWithFBPopUp(const std::string& type, Callback closeCallback)
{
    SHOW_POPUP("showNotSignedWithFBPopUp", NotSignedWithFBPopUp, type, std::move(closeCallback))
}
void ScreenManager::showSocialFeaturePopUp(
    const std::string& type, bool isSignedOnFB, const rt::Value& data, Callback closeCallback)
{
    auto& slot = reg().SocialFeaturePopUp;
    if (auto popup = build("showSocialFeaturePopUp", slot, type, isSignedOnFB)) {
        if (slot.setData)
            slot.setData(*popup, data);
        if (slot.setCloseCallback)
            slot.setCloseCallback(*popup, std::move(closeCallback));
        setCurrentPopUp(popup);
        shown("showSocialFeaturePopUp");
    }
}
void ScreenManager::showYouTubePopUp(
    const std::shared_ptr<Song>& songData, const std::string&, Callback onCloseCallback)
{
    if (!songData) {
        Logger::error("showYouTubePopUp: no song");
        return;
    }
    SHOW_POPUP("showYouTubePopUp", YouTubePopUp, songData->getArtist().value_or(""), songData->getTitle().value_or(""),
        std::move(onCloseCallback))
}
IScreenManager::FuturePtr ScreenManager::showShareVuriVirup(const std::shared_ptr<Song>& song)
{
    auto& slot = reg().ShareVuriVirup;
    auto popup = build("showShareVuriVirup", slot, song);
    if (!popup) {
        auto failed = TriggerFuture<rt::Value>::create();
        failed->fail(Failure(rt::Value("ShareVuriVirup is not available yet")));
        return failed;
    }
    setCurrentPopUp(popup);
    shown("showShareVuriVirup");
    return slot.onComplete ? slot.onComplete(*popup) : nullptr;
}
IScreenManager::FuturePtr ScreenManager::showBuyPowerUpsPopUp(const std::shared_ptr<TriggerFuture<rt::Value>>& previous)
{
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
void ScreenManager::showBuyCoinsPopUp(const rt::Value& purchase)
{
    SHOW_POPUP("showBuyCoinsPopUp", GenericPopUp, reg().CoinShopPopUp.qualifiedName, purchase, nullptr)
}
void ScreenManager::showBuyCoinsForPackPopUp(const PowerUpPack& pack)
{
    showBuyCoinsPopUp(pack.asValue());
}
void ScreenManager::showPickAPlaylistPopUp()
{
    if (auto popup = build("showPickAPlaylistPopUp", reg().PickAPlaylistPopUp)) {
        setCurrentTutorialOverlay(popup);
        shown("showPickAPlaylistPopUp");
    }
}
void ScreenManager::showValidationEmailSentPopup()
{
    std::weak_ptr<int> alive = _alive;
    showOneButtonPopup(
        TranslationManager::getText("EMAIL_SENT_POPUP_TITLE"), TranslationManager::getText("EMAIL_SENT_POPUP_MSG"),
        [this, alive] {
            if (!alive.expired())
                onShownValidationSentPopup();
        },
        TranslationManager::getText("OK_BTN"), false, false);
}

// Forwards to the screen on display.
void ScreenManager::refreshPlayScreen(const rt::Value& fbFriends, const rt::Value& displayedFriends)
{
    FORWARD(PvpListScreen, refreshPvpList, fbFriends, displayedFriends);
}
void ScreenManager::refreshFriendsList(const rt::Value& fbFriends)
{
    FORWARD(PvpListScreen, refreshFriendsList, fbFriends);
}
void ScreenManager::refreshDisplayedFriends(const rt::Value& displayedFriends)
{
    FORWARD(PvpListScreen, refreshDisplayedFriends, displayedFriends);
}
void ScreenManager::coverPvpListOnPlayScreen()
{
    FORWARD(PvpListScreen, coverPvpList);
}
void ScreenManager::refreshPvpListAfterNudge(const rt::Value& opponentIds)
{
    FORWARD(PvpListScreen, refreshPvpListAfterNudge, opponentIds);
}
void ScreenManager::refreshCrossPromoCount(int count)
{
    FORWARD(PvpListScreen, refreshCrossPromoCount, count);
}
void ScreenManager::pausePvpCarousel()
{
    FORWARD(PvpListScreen, pausePvpCarousel);
}
void ScreenManager::resumePvpCarousel()
{
    FORWARD(PvpListScreen, resumePvpCarousel);
}
void ScreenManager::updateLocalMatchScreen(const ProfileDetailsList& peers)
{
    FORWARD(IOSConnectScreen, update, peers);
}
void ScreenManager::updateBestMatchesList(const rt::Value& details, const rt::Value& availableDetails)
{
    FORWARD(BestMatchesScreen, updateBestMatchesList, details);
    FORWARD(BestMatchesInterstitial, updateBestMatchesList, availableDetails);
}
void ScreenManager::updateLoadingScreenCounter()
{
    FORWARD(FirstTimeLoadingScreen, updateLoadingCount);
}
void ScreenManager::updateLoadingScreenQuizData(const std::string&, bool, bool)
{
    FORWARD(FirstTimeLoadingScreen, startLoadingSongs);
}
void ScreenManager::updateChatScreen(const MessageList& messages, bool hasMore, bool scrollToBottom)
{
    FORWARD(ChatAndStatsScreen, updateChatScreen, messages, hasMore, scrollToBottom);
}
void ScreenManager::undoLastMessage()
{
    FORWARD(ChatAndStatsScreen, undoLastMessage);
}
void ScreenManager::updateStatsScreen(const rt::Value& stats)
{
    FORWARD(ChatAndStatsScreen, updateStatsScreen, stats);
}
void ScreenManager::updateProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    FORWARD(ProfileScreen, update, profileDetails);
}
void ScreenManager::updateOpponentListScreen(const rt::Value& data)
{
    FORWARD(CurrentOpponentsScreen, update, data);
}
void ScreenManager::updateLikedSongs()
{
    if (reg().LikedSongScreen.matches(_currentScreen))
        FORWARD(LikedSongScreen, onLikedSongsUpdated);
    else
        FORWARD(MusicCompatibilityScreen, onLikedSongsUpdated);
}
void ScreenManager::showAchievementsList(const rt::Value& achievements)
{
    FORWARD(AchievementsScreen, setAchievementsList, achievements);
}
void ScreenManager::updateGenreList(const rt::Value&, const rt::Value&)
{
    FORWARD(PlaylistOwnedScreen, refreshPlaylists);
}
void ScreenManager::updatePowerUpList(const std::optional<PowerUpPacks>& powerUpsList)
{
    FORWARD(ShopPowerupsScreen, updatePowerupsList, powerUpsList);
    auto& r = reg();
    if (r.GenericPopUp.matches(_currentPopUp) && r.GenericPopUp.contentPopUp) {
        auto content = r.GenericPopUp.contentPopUp(*_currentPopUp);
        if (content && r.PowerUpShopPopUp.matches(content) && r.PowerUpShopPopUp.refreshPowerups)
            r.PowerUpShopPopUp.refreshPowerups(*content, powerUpsList);
    }
}
void ScreenManager::updateCashList(const rt::Value& cashList)
{
    FORWARD(ShopCoinsScreen, updateCashList, cashList);
    auto& r = reg();
    if (r.GenericPopUp.matches(_currentPopUp) && r.GenericPopUp.contentPopUp) {
        auto content = r.GenericPopUp.contentPopUp(*_currentPopUp);
        if (content && r.CoinShopPopUp.matches(content) && r.CoinShopPopUp.refreshCoins)
            r.CoinShopPopUp.refreshCoins(*content, cashList);
    }
}
void ScreenManager::showSendMessageSuccess()
{
    if (reg().ThankYouInterstitialScreen.matches(_currentScreen))
        FORWARD(ThankYouInterstitialScreen, showSendMessageSuccess);
    else
        FORWARD(ProfileScreen, showSendMessageSuccess);
}
void ScreenManager::showSendMessageError()
{
    if (reg().ThankYouInterstitialScreen.matches(_currentScreen))
        FORWARD(ThankYouInterstitialScreen, showSendMessageError);
    else
        FORWARD(ProfileScreen, showSendMessageError);
}
void ScreenManager::updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>& genre)
{
    FORWARD(PlaylistInfoScreen, updateWithPlaylist, genre);
}
void ScreenManager::updatePlaylistInfoWithSongs(const rt::Value& songs, bool hasReachedEnd, bool)
{
    FORWARD(PlaylistInfoScreen, updateWithSongs, songs, hasReachedEnd);
}
void ScreenManager::hasBoughtPlaylist(const std::shared_ptr<Genre>& genre)
{
    FORWARD(PlaylistInfoScreen, hasBoughtPlaylist, genre);
}
void ScreenManager::setPlaylistActivationState(bool activated, bool)
{
    FORWARD(PlaylistInfoScreen, displayActivationState, activated);
}
void ScreenManager::removeYoutubeVideo()
{
    auto& slot = reg().YouTubePopUp;
    if (slot.closeVideo && slot.matches(_currentPopUp))
        slot.closeVideo(*_currentPopUp);
}
void ScreenManager::cancelYouTubeSearch()
{
    auto& slot = reg().YouTubePopUp;
    if (slot.cancelYouTubeSearch && slot.matches(_currentPopUp))
        slot.cancelYouTubeSearch(*_currentPopUp);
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
std::shared_ptr<IPlayQuizScreen> ScreenManager::getQuizView()
{
    return _currentScreen && reg().playQuizScreenOf ? reg().playQuizScreenOf(_currentScreen) : nullptr;
}

#undef SHOW_SCREEN
#undef SHOW_POPUP
#undef FORWARD

} // namespace brimble
