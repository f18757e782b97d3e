/*
 * Ties the named operations of the screen manager to the registry slots they act on. An operation
 * that opens something looks up its slot and hands it to `open`, which wraps the slot's factory
 * and the arguments in a builder for the virtual `place`; the manager behind `place` does the
 * building and showing. An operation that updates something goes through `forwardTo` to the
 * virtual `forward`, which runs one hook of the slot on the object on display. Where a new screen
 * must be given something before it appears, the operation calls `place` itself with a longer
 * builder. Nothing is stored here: the slots live in the shared registry and must be filled before
 * an operation can have an effect.
 */
#include "core/seams/IScreenManager.h"

#include "core/seams/ScreenRegistry.h"
#include "runtime/display/Sprite.h"

// The operations that open one slot of the registry or pass a call on to the class on display:
// each is the generic operation over the slot of the class it builds, with the class's arguments.
namespace brimble {

namespace {

// The slot is looked up anew on each call, so a slot filled after the manager was made is still
// found.
ScreenRegistry& reg()
{
    return ScreenRegistry::instance();
}

// The screen through the interface the live mode drives it by; null when none was built.
template<typename I, typename Slot>
std::shared_ptr<I> asInterface(const Slot& slot, const std::shared_ptr<rt::Sprite>& screen)
{
    // Two things can be missing: the screen, when the slot is empty or the manager builds nothing,
    // and the slot's `asInterface` hook. In the second case the screen has already been placed, so
    // a null result does not prove that nothing was opened.
    return screen && slot.asInterface ? slot.asInterface(screen) : nullptr;
}

// Fetches the signal through which a selector screen reports the player's choice. The result is
// null without a screen or when the slot's `onSelectionDone` hook is empty, so a caller has to
// test it before connecting.
template<typename Slot>
std::shared_ptr<IScreenManager::SelectionSignal> selectionOf(
    const Slot& slot, const std::shared_ptr<rt::Sprite>& screen)
{
    return screen && slot.onSelectionDone ? slot.onSelectionDone(*screen) : nullptr;
}

} // namespace

// ---- Screens that become the current screen ----

void IScreenManager::showSettingsScreen()
{
    // The string is the name under which the manager reports the call and a test double records
    // it. Nothing ties it to the method at compile time, so renaming an operation means changing
    // both.
    open("showSettingsScreen", reg().SettingsScreen);
}
void IScreenManager::showVersionInfoScreen()
{
    open("showVersionInfoScreen", reg().VersionInfoScreen);
}
void IScreenManager::showAdvancedSettings(const std::shared_ptr<AdvancedSettingsData>& advancedSettingsData)
{
    // The pointer travels by reference through `open` to the slot's factory with no test for null
    // on the way; a null argument reaches the factory as it is.
    open("showAdvancedSettings", reg().AdvancedSettingsScreen, advancedSettingsData);
}
void IScreenManager::showLegalTermsScreen()
{
    open("showLegalTermsScreen", reg().LegalTermsScreen);
}
void IScreenManager::showChangePasswordScreen()
{
    open("showChangePasswordScreen", reg().ChangePasswordScreen);
}
void IScreenManager::showAccountSettingsScreen(const std::shared_ptr<User>& user)
{
    open("showAccountSettingsScreen", reg().AccountSettingsScreen, user);
}
void IScreenManager::showAccountSettingsFBScreen(const std::shared_ptr<User>& user)
{
    open("showAccountSettingsFBScreen", reg().AccountSettingsFBScreen, user);
}
void IScreenManager::showSelectLocaleScreen()
{
    open("showSelectLocaleScreen", reg().SelectLocaleScreen);
}
void IScreenManager::showInterstitials()
{
    open("showInterstitials", reg().InterstitialList);
}
void IScreenManager::showEmailUsernameInputScreen()
{
    open("showEmailUsernameInputScreen", reg().EmailUsernameInputScreen);
}
void IScreenManager::showCreateGameScreen(bool showBestMatch)
{
    open("showCreateGameScreen", reg().CreateGameScreen, showBestMatch);
}
void IScreenManager::showLocalMatchScreen(const ProfileDetailsList& foundPeers)
{
    open("showLocalMatchScreen", reg().IOSConnectScreen, foundPeers);
}
void IScreenManager::showBestMatchesScreen(const OpponentDetailsList& bestMatchesDetails, int selectedIndex)
{
    // The index goes to the factory unchecked against the size of the list, so an empty list or an
    // index beyond its end is left to the screen's class.
    open("showBestMatchesScreen", reg().BestMatchesScreen, bestMatchesDetails, selectedIndex);
}
void IScreenManager::showChatScreen(const std::shared_ptr<PvPStatus>& pvpStatus, const std::shared_ptr<User>& user,
    const std::string& additionalContext, const std::string& currentState)
{
    open("showChatScreen", reg().ChatAndStatsScreen, pvpStatus, user, additionalContext, currentState);
}
std::shared_ptr<IScreenManager::SelectionSignal> IScreenManager::showSelectMultipleFacebookFriends()
{
    // One reference serves both steps: the slot that builds the screen must also be the one whose
    // hook reads the signal. `open` runs first, as an argument of `selectionOf`, so the screen has
    // been placed by the time its signal is fetched.
    auto& slot = reg().SelectMultipleFacebookFriendsScreen;
    return selectionOf(slot, open("showSelectMultipleFacebookFriends", slot));
}
std::shared_ptr<IScreenManager::SelectionSignal> IScreenManager::showSelectMultipleChatFriends()
{
    auto& slot = reg().SelectMultipleChatFriendsScreen;
    return selectionOf(slot, open("showSelectMultipleChatFriends", slot));
}
// The profile and the opponents' list are told whose they are before they are shown.
void IScreenManager::showProfileScreen(
    const std::shared_ptr<ProfileId>& profileId, const std::shared_ptr<PvPStatus>& pvpStatus)
{
    // `open` would hand the finished screen straight to the manager, leaving no moment for
    // `setProfileId`. Calling `place` with a builder of its own puts that step between
    // construction and display.
    auto& slot = reg().ProfileScreen;
    // The lambda captures the slot and the parameters by reference, so it is valid only while this
    // call lasts. A manager's `place` must run it before returning and must not keep it for later.
    place("showProfileScreen", slot, [&] {
        // The factory is called without a test of its own because `place` runs the builder only
        // for a filled slot. `pvpStatus` is null when the caller left it out.
        auto screen = slot.factory(pvpStatus);
        // A factory may give null, and a class may leave the hook empty. With an empty hook the
        // screen is still returned and shown, only without having been told the profile.
        if (screen && slot.setProfileId)
            slot.setProfileId(*screen, profileId);
        return screen;
    });
}
void IScreenManager::showCurrentOpponentsScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    auto& slot = reg().CurrentOpponentsScreen;
    place("showCurrentOpponentsScreen", slot, [&] {
        // This factory takes no arguments, so `setProfileDetails` below is the only way the
        // details reach the screen.
        auto screen = slot.factory();
        if (screen && slot.setProfileDetails)
            slot.setProfileDetails(*screen, profileDetails);
        return screen;
    });
}
void IScreenManager::showLikedSongScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    open("showLikedSongScreen", reg().LikedSongScreen, profileDetails);
}
void IScreenManager::showMusicCompatibilityScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    open("showMusicCompatibilityScreen", reg().MusicCompatibilityScreen, profileDetails);
}
void IScreenManager::showProfileBigPicture(const std::string& facebookId, const std::string& brimId)
{
    // Both ids are strings and both default to empty, so swapping them would still compile; the
    // slot's factory expects the social-network id first.
    open("showProfileBigPicture", reg().BigProfilePictureScreen, facebookId, brimId);
}
void IScreenManager::showAchievements(bool isOwnProfile)
{
    open("showAchievements", reg().AchievementsScreen, isOwnProfile);
}
void IScreenManager::showOwnedPlaylistsScreen(const std::shared_ptr<ProfileDetails>& profileDetails, bool pickPlaylist)
{
    open("showOwnedPlaylistsScreen", reg().OwnedPlaylistViewScreen, profileDetails, pickPlaylist);
}
void IScreenManager::showPlaylistBrowseScreen()
{
    open("showPlaylistBrowseScreen", reg().PlaylistBrowseScreen);
}
void IScreenManager::showCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category)
{
    open("showCategoryViewScreen", reg().CategoryViewScreen, category);
}
void IScreenManager::showOldCategoryViewScreen(const std::shared_ptr<MusicShopCategory>& category)
{
    open("showOldCategoryViewScreen", reg().CategoryViewScreenOld, category);
}
void IScreenManager::showCategorySubListScreen(const std::shared_ptr<MusicShopCategory>& category)
{
    open("showCategorySubListScreen", reg().CategorySubListScreen, category);
}
void IScreenManager::showPlaylistListViewScreen(const PlaylistList& playlists, const std::string& name)
{
    open("showPlaylistListViewScreen", reg().PlaylistListScreen, playlists, name);
}
void IScreenManager::showPlaylistRegionScreen()
{
    open("showPlaylistRegionScreen", reg().SelectPlaylistRegionScreen);
}
// The concert page learns what to call when it closes before it is shown.
void IScreenManager::showArtistEventDetailsScreen(
    const std::shared_ptr<BandsInTownEventData>& event, Callback onCloseCallback)
{
    auto& slot = reg().SocialFeatureConcertDetailsScreen;
    // The builder is good for one run: it moves `onCloseCallback` out of the parameter it captured
    // by reference. A second run would pass on a moved-from function, whose content is
    // unspecified.
    place("showArtistEventDetailsScreen", slot, [&] {
        auto screen = slot.factory(event);
        // When the class has no `setCloseCallback` hook, the page opens all the same and the
        // callback is dropped when this operation returns.
        if (screen && slot.setCloseCallback)
            slot.setCloseCallback(*screen, std::move(onCloseCallback));
        return screen;
    });
}
void IScreenManager::showReportSongScreen(const std::shared_ptr<Song>& song, const std::string& playlist)
{
    open("showReportSongScreen", reg().ReportSongScreen, song, playlist);
}
void IScreenManager::showPlaylistInfo(const std::string& genreId, const std::string& refScreen, bool showOnOffButton)
{
    // `genreId` comes before `refScreen`; both are strings, so the compiler would not notice an
    // exchange.
    open("showPlaylistInfo", reg().PlaylistInfoScreen, genreId, refScreen, showOnOffButton);
}
void IScreenManager::showScreenshotPublishFacebook(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    open("showScreenshotPublishFacebook", reg().ScreenshotPublishFacebookScreen, screenshotData);
}
void IScreenManager::showScreenshotPublishTwitter(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    open("showScreenshotPublishTwitter", reg().ScreenshotPublishTwitterScreen, screenshotData);
}
std::shared_ptr<IEventListScreen> IScreenManager::setupEventListScreen()
{
    // Despite its name, this opens the screen as the `show` operations do, then gives the caller
    // the interface to drive it by. The same holds for the other `setup` operations below, and the
    // caller of each must expect null.
    return asInterface<IEventListScreen>(reg().EventListScreen, open("setupEventListScreen", reg().EventListScreen));
}
std::shared_ptr<IEventDetailsScreen> IScreenManager::setupEventDetailsScreen()
{
    return asInterface<IEventDetailsScreen>(
        reg().EventDetailsScreen, open("setupEventDetailsScreen", reg().EventDetailsScreen));
}
std::shared_ptr<IChoosePowerupsScreen> IScreenManager::setupChoosePowerupsScreen()
{
    return asInterface<IChoosePowerupsScreen>(
        reg().ChoosePowerupsScreen, open("setupChoosePowerupsScreen", reg().ChoosePowerupsScreen));
}
std::shared_ptr<ILiveEventLeaderboardScreen> IScreenManager::setupLeaderboardScreen()
{
    return asInterface<ILiveEventLeaderboardScreen>(
        reg().LeaderboardScreen, open("setupLeaderboardScreen", reg().LeaderboardScreen));
}
std::shared_ptr<ITournamentFinalScreen> IScreenManager::setupTournamentFinalScreen()
{
    return asInterface<ITournamentFinalScreen>(
        reg().TournamentFinalScreen, open("setupTournamentFinalScreen", reg().TournamentFinalScreen));
}
// The live quiz takes its event once it is shown.
void IScreenManager::startLiveEventQuiz(
    const std::shared_ptr<LiveEvent>& event, const std::shared_ptr<LiveEventQuiz>& quiz)
{
    auto& slot = reg().LiveQuizScreen;
    // `open` has returned before `setData` runs, so the screen must bear being placed without its
    // event and quiz. If no screen was built or the hook is empty, both are dropped without a
    // report.
    if (auto screen = open("startLiveEventQuiz", slot); screen && slot.setData)
        slot.setData(*screen, event, quiz);
}

// ---- Screens of a class built without arguments ----

void IScreenManager::showFriendListScreen()
{
    // This slot's factory takes one value although the operation has none to offer, so an explicit
    // null value fills the place.
    open("showFriendListScreen", reg().FriendsListScreen, rt::Value::null());
}
void IScreenManager::showNatterlyFriendsList()
{
    open("showNatterlyFriendsList", reg().NatterlyFriendsListScreen);
}
void IScreenManager::showSocialFeaturesFriendListScreen()
{
    open("showSocialFeaturesFriendListScreen", reg().SocialFeaturesFriendSelectorScreen, rt::Value::null());
}
void IScreenManager::showResetWeeklyScoreAnimation()
{
    open("showResetWeeklyScoreAnimation", reg().ResetWeeklyScoreAnimation);
}
void IScreenManager::showSelectGenreScreenBeginner()
{
    open("showSelectGenreScreenBeginner", reg().SelectGenreScreenBeginner);
}
void IScreenManager::showSelectGenreScreen()
{
    // The general genre selection opens the `PickAPlaylistScreen` slot, while the beginner's one
    // above has a slot under its own name. `showPickAPlaylistPopUp` uses yet another slot, so a
    // change to one of the three leaves the others alone.
    open("showSelectGenreScreen", reg().PickAPlaylistScreen);
}

// ---- Popups ----

void IScreenManager::showNudgePopup(const std::string& opponentId, const PresetMessageList& messages)
{
    // The list of messages is passed on even when it is empty; no operation here falls back to
    // preset ones.
    open("showNudgePopup", reg().NudgePopUp, opponentId, messages);
}
void IScreenManager::showScreenshotPublishOptions(const std::shared_ptr<ScreenshotData>& screenshotData)
{
    open("showScreenshotPublishOptions", reg().ScreenshotPublishOptionsPopUp, screenshotData);
}
void IScreenManager::showNoPictureExplanationPopUp()
{
    open("showNoPictureExplanationPopUp", reg().NoPictureExplanationPopUp);
}
void IScreenManager::showDeleteUserConfirmationPopUp(const std::shared_ptr<PvPStatus>& pvpStatus)
{
    open("showDeleteUserConfirmationPopUp", reg().DeleteUserConfirmationPopup, pvpStatus);
}
void IScreenManager::showUserPowerUpConfirmationPopup(Callback yesCallback, Callback noCallback)
{
    // The callbacks are taken by value and moved on, which spares a copy. Their order decides
    // which answer runs which: both have the same type, so exchanging them would compile and turn
    // yes into no.
    open("showUserPowerUpConfirmationPopup", reg().UsePowerUpConfirmationPopup, std::move(yesCallback),
        std::move(noCallback));
}
void IScreenManager::showInfoBannedUserPopup()
{
    open("showInfoBannedUserPopup", reg().InfoBannedUserPopup);
}
void IScreenManager::showInfoChatMessageEnabledInPopup(const std::string& opponentName, int remaining, int target)
{
    // The two numbers keep their order up to the factory: a call with remaining 3 and target 10
    // passes 3, then 10. Both are `int`, so a swap would go unnoticed by the compiler.
    open("showInfoChatMessageEnabledInPopup", reg().InfoChatMessageEnabledInPopup, opponentName, remaining, target);
}
void IScreenManager::showShopFreePlaylistThanksPopUp()
{
    open("showShopFreePlaylistThanksPopUp", reg().ShopFreePlaylistThanksPopUp);
}
void IScreenManager::showShopDudeAllowPermissionPopUp()
{
    open("showShopDudeAllowPermissionPopUp", reg().ShopDudeAllowPermissionPopUp);
}
void IScreenManager::showShopDudeFreePlaylistPopUp()
{
    open("showShopDudeFreePlaylistPopUp", reg().ShopDudeFreePlaylistPopUp);
}
void IScreenManager::showShopFreeCoinsOrPlaylistPopUp()
{
    open("showShopFreeCoinsOrPlaylistPopUp", reg().ShopFreeCoinsOrPlaylistPopUp);
}
void IScreenManager::showValidateEmailPopUp()
{
    open("showValidateEmailPopUp", reg().ValidateEmailPopUp);
}
void IScreenManager::showVipPopUp()
{
    open("showVipPopUp", reg().WhatsVipPopUp);
}
void IScreenManager::showBonusPopUp(const std::string& type, int amount)
{
    open("showBonusPopUp", reg().BonusPopUp, type, amount);
}
void IScreenManager::showFreeCoinsPopUp()
{
    open("showFreeCoinsPopUp", reg().FreeCoinsPopUp);
}
void IScreenManager::showTooManyChallengesPopUp()
{
    open("showTooManyChallengesPopUp", reg().TooManyChallengesPopUp);
}
void IScreenManager::showTooManyChallengesVipPopUp()
{
    open("showTooManyChallengesVipPopUp", reg().TooManyChallengesVipPopUp);
}
void IScreenManager::showEmailActionPopUp()
{
    open("showEmailActionPopUp", reg().EmailActionPopUp);
}
void IScreenManager::showInviteFriendPopUp()
{
    open("showInviteFriendPopUp", reg().InviteFriendPopUp);
}
void IScreenManager::showNotSignedWithFBPopUp(const std::string& type, Callback closeCallback)
{
    // `closeCallback` is empty when the caller gives none, and it is passed on in that state;
    // whoever calls it has to test it first.
    open("showNotSignedWithFBPopUp", reg().NotSignedWithFBPopUp, type, std::move(closeCallback));
}
// The social sheet takes its data and its close callback before it is shown.
void IScreenManager::showSocialFeaturePopUp(
    const std::string& type, bool isSignedOnFB, const rt::Value& data, Callback closeCallback)
{
    auto& slot = reg().SocialFeaturePopUp;
    // Only the type and the sign-in flag go to the factory. The data and the callback follow
    // through hooks, each tested by itself, so a class that fills just one of them still gets that
    // one. As the callback is moved, the builder must not run twice.
    place("showSocialFeaturePopUp", slot, [&] {
        auto popup = slot.factory(type, isSignedOnFB);
        if (popup && slot.setData)
            slot.setData(*popup, data);
        if (popup && slot.setCloseCallback)
            slot.setCloseCallback(*popup, std::move(closeCallback));
        return popup;
    });
}
void IScreenManager::showPickAPlaylistPopUp()
{
    open("showPickAPlaylistPopUp", reg().PickAPlaylistPopUp);
}

// ---- Forwards to the screen (or popup) on display ----

void IScreenManager::refreshPlayScreen(const FriendList& fbFriends, const DisplayedFriends& displayedFriends)
{
    // The slot is named twice for two purposes: the first tells the manager which class must be on
    // display, the second is the hook to run on it. Both must come from the same slot, since the
    // hook is handed whatever object passed the first one's class test. With another screen on
    // display the call does nothing, and the data is not kept for later.
    forwardTo(
        "refreshPlayScreen", reg().PvpListScreen, reg().PvpListScreen.refreshPvpList, fbFriends, displayedFriends);
}
void IScreenManager::refreshFriendsList(const FriendList& fbFriends)
{
    // Replaces only the friends, while `refreshDisplayedFriends` passes only the displayed slots;
    // `refreshPlayScreen` hands over both in one call.
    forwardTo("refreshFriendsList", reg().PvpListScreen, reg().PvpListScreen.refreshFriendsList, fbFriends);
}
void IScreenManager::refreshDisplayedFriends(const DisplayedFriends& displayedFriends)
{
    forwardTo(
        "refreshDisplayedFriends", reg().PvpListScreen, reg().PvpListScreen.refreshDisplayedFriends, displayedFriends);
}
void IScreenManager::coverPvpListOnPlayScreen()
{
    forwardTo("coverPvpListOnPlayScreen", reg().PvpListScreen, reg().PvpListScreen.coverPvpList);
}
void IScreenManager::refreshPvpListAfterNudge(const std::vector<std::string>& opponentIds)
{
    forwardTo(
        "refreshPvpListAfterNudge", reg().PvpListScreen, reg().PvpListScreen.refreshPvpListAfterNudge, opponentIds);
}
void IScreenManager::refreshCrossPromoCount(int count)
{
    forwardTo("refreshCrossPromoCount", reg().PvpListScreen, reg().PvpListScreen.refreshCrossPromoCount, count);
}
void IScreenManager::pausePvpCarousel()
{
    forwardTo("pausePvpCarousel", reg().PvpListScreen, reg().PvpListScreen.pausePvpCarousel);
}
void IScreenManager::resumePvpCarousel()
{
    forwardTo("resumePvpCarousel", reg().PvpListScreen, reg().PvpListScreen.resumePvpCarousel);
}
void IScreenManager::updateLocalMatchScreen(const ProfileDetailsList& peers)
{
    // Reaches the screen that `showLocalMatchScreen` opens, as both use the same slot. Peers that
    // arrive after the player has left it are dropped, so the next opening needs the current list
    // as its argument.
    forwardTo("updateLocalMatchScreen", reg().IOSConnectScreen, reg().IOSConnectScreen.update, peers);
}
void IScreenManager::updateLoadingScreenCounter()
{
    forwardTo(
        "updateLoadingScreenCounter", reg().FirstTimeLoadingScreen, reg().FirstTimeLoadingScreen.updateLoadingCount);
}
// The loading screen starts on its own data: the arguments are not passed on.
void IScreenManager::updateLoadingScreenQuizData(const std::string&, bool, bool)
{
    // The hook run here is `startLoadingSongs`, so a call sets the loading going on the screen
    // rather than changing a text on it.
    forwardTo(
        "updateLoadingScreenQuizData", reg().FirstTimeLoadingScreen, reg().FirstTimeLoadingScreen.startLoadingSongs);
}
void IScreenManager::updateChatScreen(const MessageList& messages, bool hasMore, bool scrollToBottom)
{
    // `hasMore` and `scrollToBottom` are neighbouring flags of one type and must stay in this
    // order: false, true means no further messages and a jump to the end.
    forwardTo("updateChatScreen", reg().ChatAndStatsScreen, reg().ChatAndStatsScreen.updateChatScreen, messages,
        hasMore, scrollToBottom);
}
void IScreenManager::undoLastMessage()
{
    forwardTo("undoLastMessage", reg().ChatAndStatsScreen, reg().ChatAndStatsScreen.undoLastMessage);
}
void IScreenManager::updateStatsScreen(const std::vector<WeeklyStats>& weeks)
{
    // Chat and statistics share one slot, so this hook and the two message hooks above act on the
    // same screen object.
    forwardTo("updateStatsScreen", reg().ChatAndStatsScreen, reg().ChatAndStatsScreen.updateStatsScreen, weeks);
}
void IScreenManager::updateProfileScreen(const std::shared_ptr<ProfileDetails>& profileDetails)
{
    // The details default to null and are forwarded even then, so the screen's `update` hook has
    // to accept a null pointer.
    forwardTo("updateProfileScreen", reg().ProfileScreen, reg().ProfileScreen.update, profileDetails);
}
void IScreenManager::updateOpponentListScreen(const OpponentActivities& activities)
{
    forwardTo(
        "updateOpponentListScreen", reg().CurrentOpponentsScreen, reg().CurrentOpponentsScreen.update, activities);
}
void IScreenManager::showAchievementsList(const std::vector<Achievement>& achievements)
{
    // Opens nothing, unlike other operations whose names start with `show`: it fills the screen
    // opened by `showAchievements`. Called before that screen is on display, it has no effect and
    // the list is lost.
    forwardTo(
        "showAchievementsList", reg().AchievementsScreen, reg().AchievementsScreen.setAchievementsList, achievements);
}
// The owned playlists read the player's playlists themselves: the list is not passed on.
void IScreenManager::updateGenreList(const GenreList&)
{
    // This is the `PlaylistOwnedScreen` slot, not the `OwnedPlaylistViewScreen` one that
    // `showOwnedPlaylistsScreen` opens.
    forwardTo("updateGenreList", reg().PlaylistOwnedScreen, reg().PlaylistOwnedScreen.refreshPlaylists);
}
void IScreenManager::updatePlaylistInfoWithDetails(const std::shared_ptr<Genre>& genre)
{
    forwardTo(
        "updatePlaylistInfoWithDetails", reg().PlaylistInfoScreen, reg().PlaylistInfoScreen.updateWithPlaylist, genre);
}
// The unnamed last flag, `hasLooped` in the declaration, is not passed on; the screen learns only
// the songs and whether the end was reached.
void IScreenManager::updatePlaylistInfoWithSongs(const SongList& songs, bool hasReachedEnd, bool)
{
    forwardTo("updatePlaylistInfoWithSongs", reg().PlaylistInfoScreen, reg().PlaylistInfoScreen.updateWithSongs, songs,
        hasReachedEnd);
}
void IScreenManager::hasBoughtPlaylist(const std::shared_ptr<Genre>& genre)
{
    forwardTo("hasBoughtPlaylist", reg().PlaylistInfoScreen, reg().PlaylistInfoScreen.hasBoughtPlaylist, genre);
}
// The second flag, `transition` in the declaration, stops here: the screen shows the new state in
// the same way whether it is true or false.
void IScreenManager::setPlaylistActivationState(bool activated, bool)
{
    forwardTo("setPlaylistActivationState", reg().PlaylistInfoScreen, reg().PlaylistInfoScreen.displayActivationState,
        activated);
}
void IScreenManager::removeYoutubeVideo()
{
    // For a popup's slot the target is the popup on display, not the screen beneath it. If another
    // popup or none is showing, the call does nothing, so it can be made without asking first.
    forwardTo("removeYoutubeVideo", reg().YouTubePopUp, reg().YouTubePopUp.closeVideo);
}
void IScreenManager::cancelYouTubeSearch()
{
    forwardTo("cancelYouTubeSearch", reg().YouTubePopUp, reg().YouTubePopUp.cancelYouTubeSearch);
}

} // namespace brimble
