/*
 * Keeps one object of typed slots through which code can build and update a screen while knowing
 * just its argument types and rt::DisplayObject. fillScreenSlot puts the class's create() behind a
 * slot's factory; it leaves a slot's plain function members alone, and these need their own
 * assignment. A built screen is then handed as a display object to the Step members, while the On
 * members are forwards listed by their slot. The slots share the registry's lifetime, so a reset
 * in the tests empties them together and they have to be filled again before use.
 */
#pragma once

// The screens and popups that the screen manager's named operations build without seeing their
// classes, one typed slot per class (ScreenSlot.h): its qualified name, how it takes the stage, a
// factory taking that class's constructor arguments, and the forwards of the operations the manager
// passes on to it while it is on display. Each class fills its slot beside itself, called by its
// feature's registration; until then the slot stays empty and the manager's operation reports it.
// A class that no named operation builds needs no slot here: it declares its own
// (ScreenDeclaration.h).

#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenSlot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// A step the manager takes on a screen it builds, before or after showing it, or on a popup's page.
template<typename... A> using Step = std::function<void(rt::DisplayObject&, A...)>;

// Members are built in the order they stand here, after the ScreenSlotList base. V, S and Packs
// are references, so a function that receives one has to copy the value if it needs it after the
// call.
struct ScreenRegistry : ScreenSlotList {
    using V = const rt::Value&;
    using S = const std::string&;
    using Packs = const std::optional<std::vector<PowerUpPack>>&;
    using Callback = IScreenManager::Callback;

    // The one registry of the game; tests reset it.
    static ScreenRegistry& instance();
    // The address stays the same, so references to the registry still lead to it, but every
    // factory and hook assigned before is gone and the registrations have to run again. It must
    // not be called from inside one of those functions, as it would destroy the function while it
    // runs.
    static void resetForTesting();

    // The body runs after the default initialisers of all the slots below, which is why
    // endCollecting() belongs there: called any earlier, for instance from the base's constructor,
    // it would end the collecting before the first slot existed.
    ScreenRegistry();

    // Session, sign-in and settings.
    SimpleScreenSlot SettingsScreen {"ui.screens.settings::SettingsScreen"};
    // In the string, the package stands before the two colons and the class after them.
    // fillScreenSlot does not compare it with the name in the class's own record, so a class that
    // is renamed or moved needs the change in both places.
    SimpleScreenSlot VersionInfoScreen {"ui.screens.settings::VersionInfoScreen"};
    // The template arguments are what the factory is called with. The class's create() has to
    // accept them in this order, otherwise fillScreenSlot does not compile for it.
    ScreenSlot<const std::shared_ptr<AdvancedSettingsData>&> AdvancedSettingsScreen {
        "ui.screens.settings::AdvancedSettingsScreen"};
    SimpleScreenSlot LegalTermsScreen {"ui.screens.settings::LegalTermsScreen"};
    SimpleScreenSlot ChangePasswordScreen {"ui.screens.settings::ChangePasswordScreen"};
    ScreenSlot<const std::shared_ptr<User>&> AccountSettingsScreen {"ui.screens.settings::AccountSettingsScreen"};
    // Takes the same argument as AccountSettingsScreen, so the compiler cannot tell when the wrong
    // one of the two is opened.
    ScreenSlot<const std::shared_ptr<User>&> AccountSettingsFBScreen {"ui.screens.settings::AccountSettingsFBScreen"};
    // Placement is named where it matters to the slot; a slot without it, such as
    // SelectLocaleScreen's neighbours, gets the default of the slot type's constructor.
    SimpleScreenSlot SelectLocaleScreen {"ui.screens.settings::SelectLocaleScreen", Placement::Screen};
    SimpleScreenSlot InterstitialList {"ui.screens.settings::InterstitialList"};
    // The sign-in screen stack has one instance, which the slot hands out.
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Carries no forward name, unlike the On members of other slots, and is not set by
        // fillScreenSlot. The registration has to assign it and the two members after it.
        Handler showWelcomeScreen;
        Handler showSignUpWithFacebookScreen;
        // The e-mail address of the social-network sign-up in progress.
        std::function<void(S)> setCurrentFacebookEmail;
    } AuthNavigationContainer {"ui.screens.signin::AuthNavigationContainer", Placement::Screen};

    // Home and game set-up.
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        using Friends = const IScreenManager::FriendList&;
        // Replaces both lists in one call; the two forwards after it carry one list each, for when
        // the other has not changed.
        On<Friends, const DisplayedFriends&> refreshPvpList {"refreshPvpList"};
        On<Friends> refreshFriendsList {"refreshFriendsList"};
        On<const DisplayedFriends&> refreshDisplayedFriends {"refreshDisplayedFriends"};
        On<> coverPvpList {"coverPvpList"};
        On<const std::vector<std::string>&> refreshPvpListAfterNudge {"refreshPvpListAfterNudge"};
        On<int> refreshCrossPromoCount {"refreshCrossPromoCount"};
        // Paired with resumePvpCarousel. Neither carries a count, so nothing in the signature
        // tells how nested pauses are treated.
        On<> pausePvpCarousel {"pausePvpCarousel"};
        On<> resumePvpCarousel {"resumePvpCarousel"};
    } PvpListScreen {"ui.screens.home::PvpListScreen", Placement::Screen};
    SimpleScreenSlot EmailUsernameInputScreen {"ui.screens.home::EmailUsernameInputScreen", Placement::Screen};
    ScreenSlot<bool> CreateGameScreen {"ui.screens.home::CreateGameScreen", Placement::Screen};
    struct : ScreenSlot<const IScreenManager::ProfileDetailsList&> {
        using ScreenSlot::ScreenSlot;
        // Has the factory's own argument type, so a screen on display can be given new details
        // without being built again.
        On<const IScreenManager::ProfileDetailsList&> update {"update"};
    } IOSConnectScreen {"ui.screens.home::IOSConnectScreen"};
    using Matches = const IScreenManager::OpponentDetailsList&;
    struct : ScreenSlot<Matches, int> {
        using ScreenSlot::ScreenSlot;
        // BestMatchesInterstitial has a forward of the same name and type. A forward's name is
        // unique within its slot only, and a search by name has to start from the slot.
        On<Matches> updateBestMatchesList {"updateBestMatchesList"};
    } BestMatchesScreen {"ui.screens.home::BestMatchesScreen"};
    // Both leading arguments are plain script values, so swapping them still compiles; their order
    // has to be checked against create().
    ScreenSlot<V, V, bool> NewChallengeDetailsScreen {"ui.screens.home::NewChallengeDetailsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Passes no number, so the screen has to get the count from elsewhere when this arrives.
        On<> updateLoadingCount {"updateLoadingCount"};
        On<> startLoadingSongs {"startLoadingSongs"};
    } FirstTimeLoadingScreen {"ui.screens.home::FirstTimeLoadingScreen", Placement::Screen};
    SimpleScreenSlot SelectGenreScreenBeginner {"ui.screens.home::SelectGenreScreenBeginner", Placement::Screen};
    SimpleScreenSlot PickAPlaylistScreen {"ui.screens.home::PickAPlaylistScreen", Placement::Screen};

    // Chat and friends.
    struct : ScreenSlot<const std::shared_ptr<PvPStatus>&, const std::shared_ptr<User>&, S, S> {
        using ScreenSlot::ScreenSlot;
        // Two flags in a row: a call with them exchanged compiles and shows no error.
        On<const IScreenManager::MessageList&, bool, bool> updateChatScreen {"updateChatScreen"};
        On<> undoLastMessage {"undoLastMessage"};
        On<const std::vector<WeeklyStats>&> updateStatsScreen {"updateStatsScreen"};
    } ChatAndStatsScreen {"ui.screens.chat::ChatAndStatsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Gets the screen as a plain DisplayObject, so the function assigned here has to find the
        // real class itself. The signal is returned by shared pointer and may outlive the screen.
        std::function<std::shared_ptr<IScreenManager::SelectionSignal>(rt::DisplayObject&)> onSelectionDone;
        On<V> loadFriends {"loadFriends"};
    } SelectMultipleFacebookFriendsScreen {"ui.screens.chat::SelectMultipleFacebookFriendsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Same type as the hook of the Facebook selector above, but a member of its own: filling
        // one leaves the other empty.
        std::function<std::shared_ptr<IScreenManager::SelectionSignal>(rt::DisplayObject&)> onSelectionDone;
    } SelectMultipleChatFriendsScreen {"ui.screens.chat::SelectMultipleChatFriendsScreen"};
    // Built without the friends while they load, and again with them.
    ScreenSlot<V> FriendsListScreen {"ui.screens.chat::FriendsListScreen"};
    // Has no friends argument, so the two-stage build of FriendsListScreen does not apply here.
    SimpleScreenSlot NatterlyFriendsListScreen {"ui.screens.chat::NatterlyFriendsListScreen"};
    struct : ScreenSlot<V> {
        using ScreenSlot::ScreenSlot;
        // Callbacks come by value, unlike the V and S references, so the step may move one into
        // the screen and keep it there.
        Step<IScreenManager::DataCallback> setSelectionCallback;
        Step<Callback> setCloseCallback;
    } SocialFeaturesFriendSelectorScreen {"ui.screens.chat::SocialFeaturesFriendSelectorScreen"};

    // Profile and social features.
    struct : ScreenSlot<const std::shared_ptr<PvPStatus>&> {
        using ScreenSlot::ScreenSlot;
        // The factory receives only the PvPStatus. The profile's id enters through this step, and
        // the details through the update forward, so the screen has to cope with being built
        // before it has either.
        Step<const std::shared_ptr<ProfileId>&> setProfileId;
        On<const std::shared_ptr<ProfileDetails>&> update {"update"};
        On<> showSendMessageSuccess {"showSendMessageSuccess"};
        On<> showSendMessageError {"showSendMessageError"};
    } ProfileScreen {"ui.screens.profile::ProfileScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // The factory takes no arguments, so until this step has run the screen has no profile to
        // show activities for.
        Step<const std::shared_ptr<ProfileDetails>&> setProfileDetails;
        On<const IScreenManager::OpponentActivities&> update {"update"};
    } CurrentOpponentsScreen {"ui.screens.profile::CurrentOpponentsScreen"};
    struct : ScreenSlot<const std::shared_ptr<ProfileDetails>&> {
        using ScreenSlot::ScreenSlot;
        // Tells that something changed, not what: the screen still holds the details it was built
        // with and has to look up the songs anew.
        On<> onLikedSongsUpdated {"onLikedSongsUpdated"};
    } LikedSongScreen {"ui.screens.profile::LikedSongScreen"};
    struct : ScreenSlot<const std::shared_ptr<ProfileDetails>&> {
        using ScreenSlot::ScreenSlot;
        On<> onLikedSongsUpdated {"onLikedSongsUpdated"};
    } MusicCompatibilityScreen {"ui.screens.profile::MusicCompatibilityScreen"};
    // Two strings in a row, so only the order in create() says which is which.
    ScreenSlot<S, S> BigProfilePictureScreen {"ui.screens.profile::BigProfilePictureScreen"};
    using EditProfileSlot = ScreenSlot<const std::shared_ptr<ProfileDetails>&, const std::shared_ptr<User>&,
        const std::shared_ptr<brim::BrimMe>&>;
    // Shares one alias with OldEditProfileScreen. Changing the arguments changes both slots, and
    // both create() functions have to follow.
    EditProfileSlot EditProfileScreen {"ui.screens.profile::EditProfileScreen"};
    EditProfileSlot OldEditProfileScreen {"ui.screens.profile::OldEditProfileScreen"};
    struct : ScreenSlot<bool> {
        using ScreenSlot::ScreenSlot;
        // The list is not among the factory's arguments, so the screen is built without it and
        // receives it here.
        On<const std::vector<Achievement>&> setAchievementsList {"setAchievementsList"};
    } AchievementsScreen {"ui.screens.profile::AchievementsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        On<> refreshPlaylists {"refreshPlaylists"};
    } PlaylistOwnedScreen {"ui.screens.profile::PlaylistOwnedScreen"};
    // The messaging-app popups of the profile pages, opened through showPopUpWithFuture.
    IScreenManager::PopUpWithFutureFactory OpenProfileNatterlyPopUp;
    // Not a ScreenSlot: it has no qualified name or placement of its own, and fillScreenSlot
    // cannot be used on it.
    IScreenManager::PopUpWithFutureFactory EditProfileInNatterlyPopUp;

    // Shop and music catalogue.
    ScreenSlot<const std::shared_ptr<ProfileDetails>&, bool> OwnedPlaylistViewScreen {
        "ui.shop::OwnedPlaylistViewScreen"};
    SimpleScreenSlot PlaylistBrowseScreen {"ui.shop::PlaylistBrowseScreen"};
    ScreenSlot<const std::shared_ptr<MusicShopCategory>&> CategoryViewScreen {"ui.shop::CategoryViewScreen"};
    // A separate slot with its own name and factory, so filling CategoryViewScreen does not make
    // this one available.
    ScreenSlot<const std::shared_ptr<MusicShopCategory>&> CategoryViewScreenOld {"ui.shop::CategoryViewScreenOld"};
    ScreenSlot<const std::shared_ptr<MusicShopCategory>&> CategorySubListScreen {"ui.shop::CategorySubListScreen"};
    // The list is passed by reference and not as a shared pointer; a screen that keeps it needs
    // its own copy.
    ScreenSlot<const IScreenManager::PlaylistList&, S> PlaylistListScreen {"ui.shop::PlaylistListScreen"};
    SimpleScreenSlot SelectPlaylistRegionScreen {"ui.shop::SelectPlaylistRegionScreen"};
    // The base of the three shop tabs: a class test only.
    SimpleScreenSlot BaseShopScreen {"ui.shop::BaseShopScreen"};
    // Declares no forward, whereas the power-up and coin tabs below receive their packs through
    // one.
    SimpleScreenSlot ShopPlaylistScreen {"ui.shop::ShopPlaylistScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Packs is optional, so two cases have to be handled apart: no value at all, and a list
        // with zero entries.
        On<Packs> updatePowerupsList {"updatePowerupsList"};
    } ShopPowerupsScreen {"ui.shop::ShopPowerupsScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // A plain vector, so unlike updatePowerupsList it cannot say that there is no list; an
        // empty one is simply a list of zero packs.
        On<const std::vector<PowerUpPack>&> updateCashList {"updateCashList"};
    } ShopCoinsScreen {"ui.shop::ShopCoinsScreen"};
    // The shop's slide-up sheet, hosting a page of the named class.
    struct : ScreenSlot<S, V, const std::shared_ptr<TriggerFuture<rt::Value>>&> {
        using ScreenSlot::ScreenSlot;
        // Leads from the sheet to the page inside it. The result is a pointer and has to be tested
        // before it is dereferenced and handed to a step such as refreshPowerups.
        std::function<std::shared_ptr<rt::DisplayObject>(rt::DisplayObject&)> contentPopUp;
    } GenericPopUp {"ui.shop::GenericPopUp", Placement::PopUp};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // A step and not a forward, since the popup may be a page within another sheet: the caller
        // names the object to refresh instead of relying on what is on display.
        Step<Packs> refreshPowerups;
    } PowerUpShopPopUp {"ui.shop::PowerUpShopPopUp", Placement::PopUp};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Works on the object it is given, like refreshPowerups, but always with a list.
        Step<const std::vector<PowerUpPack>&> refreshCoins;
    } CoinShopPopUp {"ui.shop::CoinShopPopUp", Placement::PopUp};

    // Interstitials.
    ScreenSlot<const std::shared_ptr<Interstitial>&> NatterlyInterstitial1 {"ui.interstitials::NatterlyInterstitial1"};
    ScreenSlot<const std::shared_ptr<PlaylistInterstitial>&> PlaylistInterstitialScreen {
        "ui.interstitials::PlaylistInterstitialScreen", Placement::Screen};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Here the matches come only through this forward, whereas BestMatchesScreen is also built
        // with them.
        On<Matches> updateBestMatchesList {"updateBestMatchesList"};
    } BestMatchesInterstitial {"ui.interstitials::BestMatchesInterstitial"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Success and error are separate forwards without a message text, so the wording is up to
        // the screen. ProfileScreen has the same pair.
        On<> showSendMessageSuccess {"showSendMessageSuccess"};
        On<> showSendMessageError {"showSendMessageError"};
    } ThankYouInterstitialScreen {"ui.interstitials::ThankYouInterstitialScreen"};

    // Song details and music services.
    struct : ScreenSlot<const std::shared_ptr<Song>&, bool, const std::optional<std::string>&, bool> {
        using ScreenSlot::ScreenSlot;
        // Carries the song alone; the flags and the optional string given to the factory cannot be
        // changed this way.
        On<const std::shared_ptr<Song>&> updateContent {"updateContent"};
    } SongDetailScreen {"ui.screens.song::SongDetailScreen"};
    struct : ScreenSlot<const std::shared_ptr<BandsInTownEventData>&> {
        using ScreenSlot::ScreenSlot;
        // Not an argument of the factory, so a screen whose step is skipped has no close callback.
        Step<Callback> setCloseCallback;
    } SocialFeatureConcertDetailsScreen {"ui.screens.song::SocialFeatureConcertDetailsScreen"};
    ScreenSlot<const std::shared_ptr<Song>&, S> ReportSongScreen {"ui.screens.song::ReportSongScreen"};
    struct : ScreenSlot<S, S, bool> {
        using ScreenSlot::ScreenSlot;
        // The playlist arrives as a Genre and its songs apart, through updateWithSongs. The
        // factory takes just two strings and a flag, so the page has to stand without either.
        On<const std::shared_ptr<Genre>&> updateWithPlaylist {"updateWithPlaylist"};
        On<const IScreenManager::SongList&, bool> updateWithSongs {"updateWithSongs"};
        // Reads like a question, but it takes the playlist as its argument and passes it on to the
        // screen.
        On<const std::shared_ptr<Genre>&> hasBoughtPlaylist {"hasBoughtPlaylist"};
        On<bool> displayActivationState {"displayActivationState"};
    } PlaylistInfoScreen {"ui.screens.song::PlaylistInfoScreen"};
    ScreenSlot<const std::shared_ptr<ScreenshotData>&> ScreenshotPublishFacebookScreen {
        "ui.screens.song::ScreenshotPublishFacebookScreen"};
    ScreenSlot<const std::shared_ptr<ScreenshotData>&> ScreenshotPublishTwitterScreen {
        "ui.screens.song::ScreenshotPublishTwitterScreen"};
    // The playlist page's activation confirmation, opened through showPopUpWithFuture.
    IScreenManager::PopUpWithFutureFactory ConfirmPlaylistDeactivationPopUp;

    // Quiz play and results.
    ScreenSlot<const std::shared_ptr<QuizPresenter>&, V, bool, bool, bool> QuizResultScreen {
        "ui.quiz::QuizResultScreen", Placement::Screen};
    // Four strings in a row: any of their 24 orders compiles, so a change to create() has to be
    // carried to the callers by hand.
    ScreenSlot<S, S, S, S, bool> QuizScreen {"ui.quiz::QuizScreen", Placement::Screen};
    SimpleScreenSlot ResetWeeklyScoreAnimation {"ui.quiz::ResetWeeklyScoreAnimation", Placement::Screen};
    // Its package is ui.screens, not the ui.quiz of the slots above.
    SimpleScreenSlot DailySpinScreen {"ui.screens::DailySpinScreen", Placement::Screen};
    // The quiz view a screen offers, or null when it offers none.
    std::function<std::shared_ptr<IPlayQuizScreen>(const std::shared_ptr<rt::DisplayObject>&)> playQuizScreenOf;

    // Live tournament mode: each screen is handed out through its interface.
    template<typename I> struct LiveSlot : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // The conversion is left to a function because the sprite's real class is not known here.
        // It takes a shared pointer so that the interface pointer it returns can share ownership
        // of the sprite. An unassigned one throws std::bad_function_call when called.
        std::function<std::shared_ptr<I>(const std::shared_ptr<rt::Sprite>&)> asInterface;
    };
    LiveSlot<IEventListScreen> EventListScreen {"live.screens::EventListScreen"};
    LiveSlot<IEventDetailsScreen> EventDetailsScreen {"live.screens::EventDetailsScreen"};
    LiveSlot<IChoosePowerupsScreen> ChoosePowerupsScreen {"live.screens::ChoosePowerupsScreen"};
    // Member and class are called LeaderboardScreen while the interface is
    // ILiveEventLeaderboardScreen, so one name cannot be derived from the other.
    LiveSlot<ILiveEventLeaderboardScreen> LeaderboardScreen {"live.screens::LeaderboardScreen"};
    LiveSlot<ITournamentFinalScreen> TournamentFinalScreen {"live.screens::TournamentFinalScreen"};
    struct : SimpleScreenSlot {
        using SimpleScreenSlot::SimpleScreenSlot;
        // Event and quiz come in together through one step, and this slot offers no interface as
        // the LiveSlot ones do.
        Step<const std::shared_ptr<LiveEvent>&, const std::shared_ptr<LiveEventQuiz>&> setData;
    } LiveQuizScreen {"live.screens::LiveQuizScreen"};

    // The feature popups.
    ScreenSlot<S, const IScreenManager::PresetMessageList&> NudgePopUp {"ui.popups::NudgePopUp", Placement::PopUp};
    ScreenSlot<const std::shared_ptr<ScreenshotData>&> ScreenshotPublishOptionsPopUp {
        "ui.popups::ScreenshotPublishOptionsPopUp", Placement::PopUp};
    SimpleScreenSlot NoPictureExplanationPopUp {"ui.popups::NoPictureExplanationPopUp", Placement::PopUp};
    // Spelled Popup, not PopUp, in both the member and the string; the slots here use both
    // spellings, and a lookup by name needs the exact one.
    ScreenSlot<const std::shared_ptr<PvPStatus>&> DeleteUserConfirmationPopup {
        "ui.popups::DeleteUserConfirmationPopup", Placement::PopUp};
    // Both arguments have the same type, so exchanged callbacks would go unnoticed by the
    // compiler.
    ScreenSlot<Callback, Callback> UsePowerUpConfirmationPopup {
        "ui.popups::UsePowerUpConfirmationPopup", Placement::PopUp};
    SimpleScreenSlot InfoBannedUserPopup {"ui.popups::InfoBannedUserPopup", Placement::PopUp};
    // The two integers can be exchanged without an error, so follow the order in create().
    ScreenSlot<S, int, int> InfoChatMessageEnabledInPopup {
        "ui.popups::InfoChatMessageEnabledInPopup", Placement::PopUp};
    SimpleScreenSlot ShopFreePlaylistThanksPopUp {"ui.popups::ShopFreePlaylistThanksPopUp", Placement::PopUp};
    SimpleScreenSlot ShopDudeAllowPermissionPopUp {"ui.popups::ShopDudeAllowPermissionPopUp", Placement::PopUp};
    SimpleScreenSlot ShopDudeFreePlaylistPopUp {"ui.popups::ShopDudeFreePlaylistPopUp", Placement::PopUp};
    SimpleScreenSlot ShopFreeCoinsOrPlaylistPopUp {"ui.popups::ShopFreeCoinsOrPlaylistPopUp", Placement::PopUp};
    SimpleScreenSlot ValidateEmailPopUp {"ui.popups::ValidateEmailPopUp", Placement::PopUp};
    SimpleScreenSlot WhatsVipPopUp {"ui.popups::WhatsVipPopUp", Placement::PopUp};
    ScreenSlot<S, int> BonusPopUp {"ui.popups::BonusPopUp", Placement::PopUp};
    SimpleScreenSlot FreeCoinsPopUp {"ui.popups::FreeCoinsPopUp", Placement::PopUp};
    SimpleScreenSlot TooManyChallengesPopUp {"ui.popups::TooManyChallengesPopUp", Placement::PopUp};
    SimpleScreenSlot TooManyChallengesVipPopUp {"ui.popups::TooManyChallengesVipPopUp", Placement::PopUp};
    SimpleScreenSlot EmailActionPopUp {"ui.popups::EmailActionPopUp", Placement::PopUp};
    SimpleScreenSlot InviteFriendPopUp {"ui.popups::InviteFriendPopUp", Placement::PopUp};
    // Takes its callback when it is built, so no step is needed afterwards, unlike
    // SocialFeaturePopUp.
    ScreenSlot<S, Callback> NotSignedWithFBPopUp {"ui.popups::NotSignedWithFBPopUp", Placement::PopUp};
    struct : ScreenSlot<S, bool> {
        using ScreenSlot::ScreenSlot;
        // The data is not part of the factory's arguments: the popup exists first and is filled by
        // this step.
        Step<V> setData;
        Step<Callback> setCloseCallback;
    } SocialFeaturePopUp {"ui.popups::SocialFeaturePopUp", Placement::PopUp};
    struct : ScreenSlot<S, S, Callback> {
        using ScreenSlot::ScreenSlot;
        // Closing the video and cancelling the search are two forwards, so either can be asked for
        // without the other.
        On<> closeVideo {"closeVideo"};
        On<> cancelYouTubeSearch {"cancelYouTubeSearch"};
    } YouTubePopUp {"ui.popups::YouTubePopUp", Placement::PopUp};
    struct : ScreenSlot<const std::shared_ptr<Song>&> {
        using ScreenSlot::ScreenSlot;
        // Takes the popup already built and returns its future; the factory's own result is just
        // the sprite.
        std::function<IScreenManager::FuturePtr(rt::DisplayObject&)> onComplete;
    } ShareBrimbleup {"ui.popups::ShareBrimbleup", Placement::PopUp};
    // The only slot here placed as a TutorialOverlay. PickAPlaylistScreen is a different class
    // with a slot of its own.
    SimpleScreenSlot PickAPlaylistPopUp {"ui.popups::PickAPlaylistPopUp", Placement::TutorialOverlay};
};

} // namespace brimble
