/*
 * Drives a real ScreenManager on a 640 by 960 stage with a hand-stepped loop, and checks what it
 * builds, where it places it, what it keeps in the history and what it logs. Registry slots are
 * filled with recording fakes, so the tests can compare names instead of real screens. Two tables
 * cover the plain opening and forwarding operations row by row; the other tests take up the
 * history, popups and message boxes, the loading screen, toasts, achievements, the ad banner and
 * orientation. The registries and several settings are global, so the fixture resets them before
 * and after each test.
 */
#include "ui/generic/Screen.h"
#include "ui/popups/ScreenManager.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "async/IDestroyable.h"
#include "async/TriggerFuture.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/UnstackableScreenData.h"
#include "logic/controller/AchievementController.h"
#include "logic/interstitials/AdManager.h"
#include "logic/interstitials/Interstitial.h"
#include "logic/vo/Achievement.h"
#include "logic/vo/DisplayedFriends.h"
#include "logic/vo/FacebookFriend.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/PowerUpPack.h"
#include "logic/vo/WeeklyStats.h"
#include "media/Song.h"
#include "platform/GameCenterManager.h"
#include "platform/native/AirAlert.h"
#include "platform/native/GameCenter.h"
#include "platform/native/TapjoyAIR.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageOrientationEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/reflect/Reflection.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/ScreenManagerTesting.h"
#include "ui/MobileUIUtils.h"
#include "ui/NativeText.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"
#include "ui/screens/LoadingScreen.h"
#include "ui/screens/UnstackableScreen.h"

#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/RecordingSocialControllers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimble {
namespace {

using testing::classNamed;
using testing::FakeProfile;
using testing::FakeScreen;

// A popup that no named operation builds: it declares a slot of its own and opens with show<>().
class OwnSlotPopUp final : public FeaturePopUp {
public:
    // The constructor is private, which rules out std::make_shared; the new expression works
    // because it stands inside the class.
    static std::shared_ptr<OwnSlotPopUp> create(const std::string& name, int count)
    {
        return std::shared_ptr<OwnSlotPopUp>(new OwnSlotPopUp(name, count));
    }
    static ScreenSlot<const std::string&, int>& slot();
    static const rt::ClassInfo& classRecord();
    const rt::ClassInfo& classInfo() const override;

    std::string name;
    int count;
    // Counts the calls of build(), so that a test can tell that showing the popup built its
    // content once.
    int builds {0};

private:
    OwnSlotPopUp(std::string n, int c)
        : name(std::move(n))
        , count(c)
    {
    }
    void build() override { ++builds; }
};

// Supplies the slot, the class record and classInfo() that the class above just declares.
// Placement::PopUp is what makes show<OwnSlotPopUp>() open it as a popup over the veil and leave
// the current screen alone.
BRIMBLE_SCREEN_CLASS(OwnSlotPopUp, "testing::OwnSlotPopUp", FeaturePopUp, Placement::PopUp)

struct ScreenManagerTest : ::testing::Test {
    // Time passes when a test steps frames or advances milliseconds, so animations, toasts and
    // banners end at moments the test chooses.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::FakeGame game;
    SoundManager sounds;
    AdManager ads;
    // The log lines in the form the console gets them, such as "[Info] -
    // ScreenManager.showVipPopUp". Tests compare whole lines through printedLine().
    std::vector<std::string> printed;
    // Slot names in the order their fakes were made. An operation that should reuse the screen on
    // display is checked by this list staying empty.
    std::vector<std::string> built;
    // Names of the forwards that were called, in order, once recordForwards() has replaced them.
    std::vector<std::string> forwarded;
    std::shared_ptr<ScreenManager> manager;
    std::shared_ptr<FakeScreen> start;

    // The order matters: the reset comes first so that nothing from an earlier test remains, then
    // the classes, the stage and the ads are put in place, and the manager is made last because it
    // works with them. It ends with StartScreen on display and nothing in the history.
    ScreenManagerTest()
    {
        rt::testing::resetAll();
        FakeProfile::profileClass();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        game.ads = &ads;
        // Captured before the manager exists, so that the lines it logs while being constructed
        // are recorded too; the offer wall test searches them.
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        // The sink is reached through a static function and outlives a test, so sounds started
        // earlier would otherwise be counted.
        clickSounds().clearStarts();
        manager = std::make_shared<ScreenManager>(stage);
        start = FakeScreen::create(classNamed("test::StartScreen"));
        manager->setCurrentScreen(start);
    }
    ~ScreenManagerTest() override
    {
        // The manager goes while the stage, the game and the ads it uses are still alive, and
        // before the global state is reset.
        manager.reset();
        rt::testing::resetAll();
    }

    static rt::media::NullAudioOutput& clickSounds() { return rt::media::AudioOutput::nullSink(); }
    // A recording fake of the slot's class.
    void fill(ScreenClass& slot)
    {
        // The lambda captures this reference by reference, which binds to the class record itself
        // and not to the local name. The record therefore has to live as long as the slot's
        // factory, while the slot's name is copied.
        const rt::ClassInfo& cls = classNamed(slot.qualifiedName);
        slot.fillForTesting([this, &cls, name = slot.name()]() -> std::shared_ptr<rt::Sprite> {
            built.push_back(name);
            return FakeScreen::create(cls);
        });
    }
    // Every slot of the registry filled with a recording fake.
    void fillAll()
    {
        ScreenRegistry& r = ScreenRegistry::instance();
        for (ScreenClass* slot : r.slots())
            fill(*slot);
        // The sign-in stack has one instance.
        auto container = FakeScreen::create(classNamed(r.AuthNavigationContainer.qualifiedName));
        // Both sign-in operations get the same container, as one object shared by every call. Its
        // factory is set directly and not through fill(), so it has to record the name itself.
        r.AuthNavigationContainer.factory = [this, container] {
            built.push_back("AuthNavigationContainer");
            return container;
        };
        // The profile is rebuilt from a stored record when the player goes back to it, which a
        // plain FakeScreen does not do; hence a fake of its own.
        r.ProfileScreen.factory = [this](const std::shared_ptr<PvPStatus>&) {
            built.push_back("ProfileScreen");
            return FakeProfile::create();
        };
    }
    // Every forward of the registry records its name.
    void recordForwards()
    {
        for (ScreenClass* slot : ScreenRegistry::instance().slots()) {
            // The replacement takes no arguments and notes just the forward's name, so the tests
            // show that a call arrived, not what it carried.
            for (ScreenForward* forward : slot->forwards())
                forward->replaceForTesting([this, name = forward->name] { forwarded.push_back(name); });
        }
    }
    // The short class name, without the package: "PvpListScreen" for
    // "ui.screens.home::PvpListScreen". That makes it comparable with the slot names in the
    // tables.
    std::string currentName() const
    {
        auto screen = manager->getCurrentScreen();
        return screen ? std::string(screen->classInfo().name()) : "(none)";
    }
    std::string popupName() const
    {
        auto popup = manager->getCurrentPopUp();
        return popup ? std::string(popup->classInfo().name()) : "(none)";
    }
    // A manager that has stored nothing may have no list at all, which counts as an empty history
    // here.
    std::size_t history() const { return manager->previousScreens() ? manager->previousScreens()->size() : 0; }
    bool printedLine(const std::string& line) const
    {
        return std::find(printed.begin(), printed.end(), line) != printed.end();
    }
    // Puts a fake of the named class on display without going through an operation. By default the
    // outgoing screen is dropped; with keep it goes into the history.
    std::shared_ptr<FakeScreen> show(const std::string& qualifiedName, bool keep = false)
    {
        auto screen = FakeScreen::create(classNamed(qualifiedName));
        manager->setCurrentScreen(screen, keep);
        return screen;
    }
    // The message box on display and its inner popup.
    std::shared_ptr<rt::MovieClip> box() const
    {
        // Null when no popup is shown or when the popup is not a movie clip, as with the plain
        // sprites some tests use.
        return std::dynamic_pointer_cast<rt::MovieClip>(manager->getCurrentPopUp());
    }
    static std::shared_ptr<rt::MovieClip> inner(const std::shared_ptr<rt::MovieClip>& container)
    {
        // The manager's current popup is an outer container; the title, text and buttons are
        // children of the clip named "popup" inside it.
        return std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName("popup"));
    }
    static std::shared_ptr<Button> button(const std::shared_ptr<rt::MovieClip>& container, const char* name)
    {
        return std::dynamic_pointer_cast<Button>(inner(container)->getChildByName(name));
    }
    static std::string label(const std::shared_ptr<rt::MovieClip>& container, const char* name)
    {
        auto b = button(container, name);
        // A button's label may sit in either of two fields, so the first one that is set is read.
        auto field = b->text ? b->text : b->textfield;
        return field ? field->text() : "(no label)";
    }
    void press(const std::shared_ptr<rt::MovieClip>& container, const char* name)
    {
        // The click is sent straight to the button, with no pointer position involved. The box
        // answers after its exit animation, so a test has to call exitAnimation() before it looks
        // for the callback.
        button(container, name)->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // Past the box's exit animation.
    void exitAnimation() { loop.stepFrames(12); }
};

// What a row expects of its operation. Stored keeps the outgoing screen in the history and
// NotStored destroys it; Popup leaves the screen and adds the veil; Tutorial is a popup without
// the veil.
enum class Kind { Stored, NotStored, Popup, Tutorial };

// One row of the table. The name is also the one the operation logs itself under, and builds is
// the short name of the class it should open, so both serve as expected values.
struct Operation {
    const char* name;
    std::function<void(ScreenManager&)> call;
    const char* builds;
    Kind kind;
};

// The operations that open something when called from StartScreen. showDailySpinScreen is not
// among them because it opens from the home screen alone. An operation that opens one slot in the
// plain way needs just a row here to be covered by the two tests that follow.
const std::vector<Operation>& operations()
{
    using M = ScreenManager;
    // Static, so that the lambdas in the table can use it without capturing it.
    static const auto array = rt::Value::newArray();
    static const std::vector<Operation> table {
        {"showSettingsScreen", [](M& m) { m.showSettingsScreen(); }, "SettingsScreen", Kind::Stored},
        {"showVersionInfoScreen", [](M& m) { m.showVersionInfoScreen(); }, "VersionInfoScreen", Kind::Stored},
        {"showAdvancedSettings", [](M& m) { m.showAdvancedSettings(nullptr); }, "AdvancedSettingsScreen", Kind::Stored},
        {"showLegalTermsScreen", [](M& m) { m.showLegalTermsScreen(); }, "LegalTermsScreen", Kind::Stored},
        {"showChangePasswordScreen", [](M& m) { m.showChangePasswordScreen(); }, "ChangePasswordScreen", Kind::Stored},
        {"showAccountSettingsScreen", [](M& m) { m.showAccountSettingsScreen(nullptr); }, "AccountSettingsScreen",
            Kind::Stored},
        {"showAccountSettingsFBScreen", [](M& m) { m.showAccountSettingsFBScreen(nullptr); }, "AccountSettingsFBScreen",
            Kind::Stored},
        {"showSelectLocaleScreen", [](M& m) { m.showSelectLocaleScreen(); }, "SelectLocaleScreen", Kind::NotStored},
        {"showInterstitials", [](M& m) { m.showInterstitials(); }, "InterstitialList", Kind::Stored},
        {"showEmailUsernameInputScreen", [](M& m) { m.showEmailUsernameInputScreen(); }, "EmailUsernameInputScreen",
            Kind::NotStored},
        {"showCreateGameScreen", [](M& m) { m.showCreateGameScreen(true); }, "CreateGameScreen", Kind::NotStored},
        {"showLocalMatchScreen", [](M& m) { m.showLocalMatchScreen({}); }, "IOSConnectScreen", Kind::Stored},
        {"showBestMatchesScreen", [](M& m) { m.showBestMatchesScreen({}, 0); }, "BestMatchesScreen", Kind::Stored},
        {"showNewChallengeDetailsScreen", [](M& m) { m.showNewChallengeDetailsScreen(array, array, true); },
            "NewChallengeDetailsScreen", Kind::Stored},
        {"showChatScreen", [](M& m) { m.showChatScreen(nullptr, nullptr); }, "ChatAndStatsScreen", Kind::Stored},
        {"showSelectMultipleFacebookFriends", [](M& m) { m.showSelectMultipleFacebookFriends(); },
            "SelectMultipleFacebookFriendsScreen", Kind::Stored},
        {"showSelectMultipleChatFriends", [](M& m) { m.showSelectMultipleChatFriends(); },
            "SelectMultipleChatFriendsScreen", Kind::Stored},
        {"showProfileScreen", [](M& m) { m.showProfileScreen(nullptr); }, "ProfileScreen", Kind::Stored},
        {"showCurrentOpponentsScreen", [](M& m) { m.showCurrentOpponentsScreen(nullptr); }, "CurrentOpponentsScreen",
            Kind::Stored},
        {"showLikedSongScreen", [](M& m) { m.showLikedSongScreen(nullptr); }, "LikedSongScreen", Kind::Stored},
        {"showMusicCompatibilityScreen", [](M& m) { m.showMusicCompatibilityScreen(nullptr); },
            "MusicCompatibilityScreen", Kind::Stored},
        {"showProfileBigPicture", [](M& m) { m.showProfileBigPicture("fb", "brim"); }, "BigProfilePictureScreen",
            Kind::Stored},
        {"showEditProfileScreen", [](M& m) { m.showEditProfileScreen(nullptr, nullptr, nullptr); }, "EditProfileScreen",
            Kind::Stored},
        {"showAchievements", [](M& m) { m.showAchievements(); }, "AchievementsScreen", Kind::Stored},
        {"showOwnedPlaylistsScreen", [](M& m) { m.showOwnedPlaylistsScreen(nullptr); }, "OwnedPlaylistViewScreen",
            Kind::Stored},
        {"showPlaylistBrowseScreen", [](M& m) { m.showPlaylistBrowseScreen(); }, "PlaylistBrowseScreen", Kind::Stored},
        {"showCategoryViewScreen", [](M& m) { m.showCategoryViewScreen(nullptr); }, "CategoryViewScreen", Kind::Stored},
        {"showOldCategoryViewScreen", [](M& m) { m.showOldCategoryViewScreen(nullptr); }, "CategoryViewScreenOld",
            Kind::Stored},
        {"showCategorySubListScreen", [](M& m) { m.showCategorySubListScreen(nullptr); }, "CategorySubListScreen",
            Kind::Stored},
        {"showPlaylistListViewScreen", [](M& m) { m.showPlaylistListViewScreen({}, "n"); }, "PlaylistListScreen",
            Kind::Stored},
        {"showPlaylistRegionScreen", [](M& m) { m.showPlaylistRegionScreen(); }, "SelectPlaylistRegionScreen",
            Kind::Stored},
        {"showShopScreen", [](M& m) { m.showShopScreen(); }, "ShopPlaylistScreen", Kind::Stored},
        {"showPowerUpsScreen", [](M& m) { m.showPowerUpsScreen(); }, "ShopPowerupsScreen", Kind::Stored},
        {"showCashScreen", [](M& m) { m.showCashScreen(); }, "ShopCoinsScreen", Kind::Stored},
        {"showStandaloneGetNatterlyIntersitial", [](M& m) { m.showStandaloneGetNatterlyIntersitial(); },
            "NatterlyInterstitial1", Kind::Stored},
        {"showPlaylistInterstitial", [](M& m) { m.showPlaylistInterstitial(nullptr); }, "PlaylistInterstitialScreen",
            Kind::NotStored},
        {"showSongDetailScreen", [](M& m) { m.showSongDetailScreen(nullptr); }, "SongDetailScreen", Kind::Stored},
        {"showArtistEventDetailsScreen", [](M& m) { m.showArtistEventDetailsScreen(nullptr, nullptr); },
            "SocialFeatureConcertDetailsScreen", Kind::Stored},
        {"showReportSongScreen", [](M& m) { m.showReportSongScreen(nullptr); }, "ReportSongScreen", Kind::Stored},
        {"showPlaylistInfo", [](M& m) { m.showPlaylistInfo("g", "ref", true); }, "PlaylistInfoScreen", Kind::Stored},
        {"showScreenshotPublishFacebook", [](M& m) { m.showScreenshotPublishFacebook(nullptr); },
            "ScreenshotPublishFacebookScreen", Kind::Stored},
        {"showScreenshotPublishTwitter", [](M& m) { m.showScreenshotPublishTwitter(nullptr); },
            "ScreenshotPublishTwitterScreen", Kind::Stored},
        {"showResultScreen", [](M& m) { m.showResultScreen(nullptr, rt::Value::null(), false, false); },
            "QuizResultScreen", Kind::NotStored},
        {"showQuizLoadingScreen", [](M& m) { m.showQuizLoadingScreen("o", "g"); }, "QuizScreen", Kind::NotStored},
        {"setupEventListScreen", [](M& m) { m.setupEventListScreen(); }, "EventListScreen", Kind::Stored},
        {"setupEventDetailsScreen", [](M& m) { m.setupEventDetailsScreen(); }, "EventDetailsScreen", Kind::Stored},
        {"setupChoosePowerupsScreen", [](M& m) { m.setupChoosePowerupsScreen(); }, "ChoosePowerupsScreen",
            Kind::Stored},
        {"setupLeaderboardScreen", [](M& m) { m.setupLeaderboardScreen(); }, "LeaderboardScreen", Kind::Stored},
        {"setupTournamentFinalScreen", [](M& m) { m.setupTournamentFinalScreen(); }, "TournamentFinalScreen",
            Kind::Stored},
        {"startLiveEventQuiz", [](M& m) { m.startLiveEventQuiz(nullptr, nullptr); }, "LiveQuizScreen", Kind::Stored},
        {"showFriendListScreen", [](M& m) { m.showFriendListScreen(); }, "FriendsListScreen", Kind::Stored},
        {"showNatterlyFriendsList", [](M& m) { m.showNatterlyFriendsList(); }, "NatterlyFriendsListScreen",
            Kind::Stored},
        {"showSocialFeaturesFriendListScreen", [](M& m) { m.showSocialFeaturesFriendListScreen(); },
            "SocialFeaturesFriendSelectorScreen", Kind::Stored},
        {"showResetWeeklyScoreAnimation", [](M& m) { m.showResetWeeklyScoreAnimation(); }, "ResetWeeklyScoreAnimation",
            Kind::NotStored},
        {"showFirstTimeLoadingScreen", [](M& m) { m.showFirstTimeLoadingScreen(); }, "FirstTimeLoadingScreen",
            Kind::NotStored},
        {"showSelectGenreScreenBeginner", [](M& m) { m.showSelectGenreScreenBeginner(); }, "SelectGenreScreenBeginner",
            Kind::NotStored},
        {"showSelectGenreScreen", [](M& m) { m.showSelectGenreScreen(); }, "PickAPlaylistScreen", Kind::NotStored},
        {"showPlayScreen", [](M& m) { m.showPlayScreen({}, {}); }, "PvpListScreen", Kind::NotStored},
        {"showSignupScreen", [](M& m) { m.showSignupScreen(); }, "AuthNavigationContainer", Kind::NotStored},
        {"showSignupWithFacebookScreen", [](M& m) { m.showSignupWithFacebookScreen("a@b.c"); },
            "AuthNavigationContainer", Kind::NotStored},
        {"showNudgePopup", [](M& m) { m.showNudgePopup("o", {}); }, "NudgePopUp", Kind::Popup},
        {"showScreenshotPublishOptions", [](M& m) { m.showScreenshotPublishOptions(nullptr); },
            "ScreenshotPublishOptionsPopUp", Kind::Popup},
        {"showNoPictureExplanationPopUp", [](M& m) { m.showNoPictureExplanationPopUp(); }, "NoPictureExplanationPopUp",
            Kind::Popup},
        {"showDeleteUserConfirmationPopUp", [](M& m) { m.showDeleteUserConfirmationPopUp(nullptr); },
            "DeleteUserConfirmationPopup", Kind::Popup},
        {"showUserPowerUpConfirmationPopup", [](M& m) { m.showUserPowerUpConfirmationPopup(nullptr, nullptr); },
            "UsePowerUpConfirmationPopup", Kind::Popup},
        {"showInfoBannedUserPopup", [](M& m) { m.showInfoBannedUserPopup(); }, "InfoBannedUserPopup", Kind::Popup},
        {"showInfoChatMessageEnabledInPopup", [](M& m) { m.showInfoChatMessageEnabledInPopup("o", 1, 2); },
            "InfoChatMessageEnabledInPopup", Kind::Popup},
        {"showShopFreePlaylistThanksPopUp", [](M& m) { m.showShopFreePlaylistThanksPopUp(); },
            "ShopFreePlaylistThanksPopUp", Kind::Popup},
        {"showShopDudeAllowPermissionPopUp", [](M& m) { m.showShopDudeAllowPermissionPopUp(); },
            "ShopDudeAllowPermissionPopUp", Kind::Popup},
        {"showShopDudeFreePlaylistPopUp", [](M& m) { m.showShopDudeFreePlaylistPopUp(); }, "ShopDudeFreePlaylistPopUp",
            Kind::Popup},
        {"showShopFreeCoinsOrPlaylistPopUp", [](M& m) { m.showShopFreeCoinsOrPlaylistPopUp(); },
            "ShopFreeCoinsOrPlaylistPopUp", Kind::Popup},
        {"showValidateEmailPopUp", [](M& m) { m.showValidateEmailPopUp(); }, "ValidateEmailPopUp", Kind::Popup},
        {"showVipPopUp", [](M& m) { m.showVipPopUp(); }, "WhatsVipPopUp", Kind::Popup},
        {"showBonusPopUp", [](M& m) { m.showBonusPopUp("coins", 5); }, "BonusPopUp", Kind::Popup},
        {"showFreeCoinsPopUp", [](M& m) { m.showFreeCoinsPopUp(); }, "FreeCoinsPopUp", Kind::Popup},
        {"showTooManyChallengesPopUp", [](M& m) { m.showTooManyChallengesPopUp(); }, "TooManyChallengesPopUp",
            Kind::Popup},
        {"showTooManyChallengesVipPopUp", [](M& m) { m.showTooManyChallengesVipPopUp(); }, "TooManyChallengesVipPopUp",
            Kind::Popup},
        {"showEmailActionPopUp", [](M& m) { m.showEmailActionPopUp(); }, "EmailActionPopUp", Kind::Popup},
        {"showInviteFriendPopUp", [](M& m) { m.showInviteFriendPopUp(); }, "InviteFriendPopUp", Kind::Popup},
        {"showNotSignedWithFBPopUp", [](M& m) { m.showNotSignedWithFBPopUp(); }, "NotSignedWithFBPopUp", Kind::Popup},
        {"showSocialFeaturePopUp", [](M& m) { m.showSocialFeaturePopUp("fb", true); }, "SocialFeaturePopUp",
            Kind::Popup},
        {"showYouTubePopUp", [](M& m) { m.showYouTubePopUp(std::make_shared<Song>(), "u", nullptr); }, "YouTubePopUp",
            Kind::Popup},
        {"showShareVuriVirup", [](M& m) { m.showShareVuriVirup(nullptr); }, "ShareBrimbleup", Kind::Popup},
        {"showBuyPowerUpsPopUp", [](M& m) { m.showBuyPowerUpsPopUp(); }, "GenericPopUp", Kind::Popup},
        {"showBuyCoinsPopUp", [](M& m) { m.showBuyCoinsPopUp({}); }, "GenericPopUp", Kind::Popup},
        {"showPickAPlaylistPopUp", [](M& m) { m.showPickAPlaylistPopUp(); }, "PickAPlaylistPopUp", Kind::Tutorial},
    };
    return table;
}

// Runs each row from the same starting point and checks three things: that exactly one class was
// built, that it went where the row says, and that the operation was logged by name. The switch
// has no default, so a new Kind needs its own case here to be checked.
TEST_F(ScreenManagerTest, EveryOperationBuildsItsClassAndPlacesIt)
{
    fillAll();
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        // Puts back the starting point for each row. A popup left by the row before would
        // otherwise be on display, and its stored screen would be counted in the history.
        manager->removePopup();
        manager->emptyPreviousScreens();
        auto from = show("test::StartScreen");
        // Cleared after the start screen is shown, so that the list holds what the operation alone
        // built.
        built.clear();
        op.call(*manager);
        EXPECT_EQ(built, std::vector<std::string> {op.builds});
        switch (op.kind) {
        case Kind::Stored:
            EXPECT_EQ(currentName(), op.builds);
            ASSERT_EQ(history(), 1u);
            // The single entry has to be the very screen that was left, not merely one of its
            // class.
            EXPECT_EQ(manager->previousScreens()->back(), from);
            break;
        case Kind::NotStored:
            EXPECT_EQ(currentName(), op.builds);
            EXPECT_EQ(history(), 0u);
            // A screen that is not stored must be destroyed, and once: 0 would mean it was left
            // behind, 2 that it was torn down twice.
            EXPECT_EQ(from->destroyed, 1);
            break;
        case Kind::Popup:
        case Kind::Tutorial:
            EXPECT_EQ(currentName(), "StartScreen");
            EXPECT_EQ(popupName(), op.builds);
            // The veil is the overlay layer's one child. A popup brings it; the tutorial overlay
            // must not, so its count stays at 0.
            EXPECT_EQ(manager->overlayLayer()->numChildren(), op.kind == Kind::Popup ? 1 : 0);
            break;
        }
        EXPECT_TRUE(printedLine(std::string("[Info] - ScreenManager.") + op.name));
    }
}

// The registry is left unfilled here, so each operation meets a slot without a factory. It must
// report itself, as in "[Error] - showVipPopUp: WhatsVipPopUp is not available yet", and leave the
// screen, the popup and the history as they were, including operations that would empty the
// history on success.
TEST_F(ScreenManagerTest, AnEmptySlotReportsItselfAndChangesNothing)
{
    for (const Operation& op : operations()) {
        SCOPED_TRACE(op.name);
        printed.clear();
        op.call(*manager);
        EXPECT_TRUE(printedLine(std::string("[Error] - ") + op.name + ": " + op.builds + " is not available yet"));
        EXPECT_EQ(manager->getCurrentScreen(), start);
        EXPECT_EQ(manager->getCurrentPopUp(), nullptr);
        EXPECT_EQ(history(), 0u);
    }
    // The operations that answer with something answer with nothing, or a failed future.
    EXPECT_EQ(manager->showNewChallengeDetailsScreen(rt::Value::null(), rt::Value::null(), false), nullptr);
    auto future = manager->showBuyPowerUpsPopUp();
    bool failed = false;
    // The future failed before this handler was added, and the handler still has to run, at once.
    // Otherwise a caller could not learn of a failure that came during the call.
    future->onError([&] { failed = true; });
    EXPECT_TRUE(failed);
}

// Checks the moment at which a slot's extra hook runs. Each hook records whether its screen
// already has a stage, which tells a call made before placing from one made after it.
TEST_F(ScreenManagerTest, ExtraStepsAroundShowing)
{
    fillAll();
    ScreenRegistry& r = ScreenRegistry::instance();
    std::vector<std::string> steps;
    r.ProfileScreen.setProfileId = [&](rt::DisplayObject& s, auto&&) {
        steps.push_back(std::string("setProfileId:") + (s.stage() ? "shown" : "not shown"));
    };
    r.SocialFeaturePopUp.setData = [&](rt::DisplayObject& s, auto&&) {
        steps.push_back(std::string("data:") + (s.stage() ? "shown" : "not shown"));
    };
    r.LiveQuizScreen.setData = [&](rt::DisplayObject& s, auto&&, auto&&) {
        steps.push_back(std::string("setData:") + (s.stage() ? "shown" : "not shown"));
    };
    manager->showProfileScreen(nullptr);
    manager->showSocialFeaturePopUp("fb", false, rt::Value("song"));
    manager->startLiveEventQuiz(nullptr, nullptr);
    // The profile and the social popup get their data before they are shown, the live quiz after.
    // Moving either step across the placement changes one of these strings.
    EXPECT_EQ(steps, (std::vector<std::string> {"setProfileId:not shown", "data:not shown", "setData:shown"}));

    // The power-up sheet answers through the future it was given.
    auto given = TriggerFuture<rt::Value>::create();
    // The caller's own future has to come back, not a new one, or handlers already added to it
    // would wait for nothing.
    EXPECT_EQ(manager->showBuyPowerUpsPopUp(given), given);

    // The quiz and the sign-in flow start with an empty history.
    manager->showSettingsScreen();
    // Makes sure there is something to lose first; without it the empty history after the quiz
    // starts would prove nothing.
    ASSERT_GT(history(), 0u);
    manager->showQuizLoadingScreen("o", "g");
    EXPECT_EQ(history(), 0u);
}

// Covers operations that look at the current screen before they build, and so do less, or nothing,
// when the right screen is already up or the wrong one is.
TEST_F(ScreenManagerTest, ScreensThatDecideBeforeBuilding)
{
    fillAll();
    recordForwards();
    // The song detail screen on display only changes its song.
    manager->showSongDetailScreen(nullptr);
    std::size_t before = history();
    built.clear();
    manager->showSongDetailScreen(nullptr);
    // The second call finds the song detail screen on display: nothing is built, nothing is stored
    // and updateContent alone is called.
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(history(), before);
    EXPECT_EQ(forwarded, std::vector<std::string> {"updateContent"});

    // Moving between the shop's tabs stores nothing.
    manager->emptyPreviousScreens();
    manager->showShopScreen();
    EXPECT_EQ(history(), 1u);
    show("ui.shop::ShopPlaylistScreen", false);
    // A tab class that no slot names, derived from the shop's base class. It shows that the base
    // decides whether the player is inside the shop, so the move to the power-ups leaves the
    // history at 1.
    const rt::ClassInfo& tab = classNamed("test::PlaylistTab", &classNamed("ui.shop::BaseShopScreen"));
    manager->setCurrentScreen(FakeScreen::create(tab), false);
    manager->showPowerUpsScreen();
    EXPECT_EQ(history(), 1u);

    // The daily spin opens from the home screen only, and is counted first.
    built.clear();
    manager->showDailySpinScreen();
    // A shop tab is on display, so the daily spin refuses to open.
    EXPECT_TRUE(built.empty());
    show("ui.screens.home::PvpListScreen");
    manager->showDailySpinScreen();
    EXPECT_EQ(built, std::vector<std::string> {"DailySpinScreen"});
    // One event for two calls: the refused one must not be counted.
    EXPECT_EQ(game.events, std::vector<std::string> {"Daily Spin Show Screen"});

    // The home screen on display is only refreshed; from elsewhere the history goes first.
    auto home = show("ui.screens.home::PvpListScreen", true);
    forwarded.clear();
    built.clear();
    manager->showPlayScreen({}, {});
    EXPECT_TRUE(built.empty());
    EXPECT_EQ(manager->getCurrentScreen(), home);
    // With home already on display the call comes down to this one refresh, and the screen object
    // stays the same.
    EXPECT_EQ(forwarded, std::vector<std::string> {"refreshPvpList"});
    show("test::Other", true);
    manager->showPlayScreen({}, {});
    EXPECT_EQ(built, std::vector<std::string> {"PvpListScreen"});
    // Coming from another screen, home is built anew and what was stored on the way is dropped, so
    // there is no way back past it.
    EXPECT_EQ(history(), 0u);
}

// A new friend list must not look like a new step to the player: the selector is rebuilt, yet the
// history stays as long as it was. The other selection screen keeps its object and is handed the
// list.
TEST_F(ScreenManagerTest, TheFriendListsAreReplacedInPlace)
{
    fillAll();
    recordForwards();
    ScreenRegistry& r = ScreenRegistry::instance();
    int selection = 0;
    // Counts how often the rebuilt screen is given its selection callback, which it would
    // otherwise lack.
    r.SocialFeaturesFriendSelectorScreen.setSelectionCallback = [&](rt::DisplayObject&, auto&&) { ++selection; };
    manager->showSocialFeaturesFriendListScreen();
    auto first = manager->getCurrentScreen();
    std::size_t before = history();
    manager->updateFriendsList(rt::Value::newArray(), [](const rt::Value&) {});
    // Another object of the same class, which tells a rebuild from an update in place.
    EXPECT_NE(manager->getCurrentScreen(), first);
    EXPECT_EQ(currentName(), "SocialFeaturesFriendSelectorScreen");
    EXPECT_EQ(history(), before);
    EXPECT_EQ(selection, 1);

    show("ui.screens.chat::SelectMultipleFacebookFriendsScreen");
    manager->updateFriendsList(rt::Value::newArray());
    EXPECT_EQ(forwarded, std::vector<std::string> {"loadFriends"});
}

// One row: the class that has to be on display, the manager's call, and the name of the forward
// that should then run.
struct Forward {
    const char* target;
    std::function<void(ScreenManager&)> call;
    const char* handler;
};

// Each row is tried twice, with its class on display and with an unrelated one. The first run must
// give exactly one forward, which also catches an operation that reaches two; the second must give
// none. Operations that serve two classes, such as updateLikedSongs and updateBestMatchesList,
// have a row for each.
TEST_F(ScreenManagerTest, ForwardsReachTheirClassOnly)
{
    recordForwards();
    const std::vector<Forward> table {
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.refreshPlayScreen({}, {}); }, "refreshPvpList"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.refreshFriendsList({}); }, "refreshFriendsList"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.refreshDisplayedFriends({}); },
            "refreshDisplayedFriends"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.coverPvpListOnPlayScreen(); }, "coverPvpList"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.refreshPvpListAfterNudge({"o1"}); },
            "refreshPvpListAfterNudge"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.refreshCrossPromoCount(3); },
            "refreshCrossPromoCount"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.pausePvpCarousel(); }, "pausePvpCarousel"},
        {"ui.screens.home::PvpListScreen", [](ScreenManager& m) { m.resumePvpCarousel(); }, "resumePvpCarousel"},
        {"ui.screens.home::IOSConnectScreen", [](ScreenManager& m) { m.updateLocalMatchScreen({}); }, "update"},
        {"ui.screens.home::BestMatchesScreen", [](ScreenManager& m) { m.updateBestMatchesList({}, {}); },
            "updateBestMatchesList"},
        {"ui.interstitials::BestMatchesInterstitial", [](ScreenManager& m) { m.updateBestMatchesList({}, {}); },
            "updateBestMatchesList"},
        {"ui.screens.home::FirstTimeLoadingScreen", [](ScreenManager& m) { m.updateLoadingScreenCounter(); },
            "updateLoadingCount"},
        {"ui.screens.home::FirstTimeLoadingScreen", [](ScreenManager& m) { m.updateLoadingScreenQuizData("x"); },
            "startLoadingSongs"},
        {"ui.screens.chat::ChatAndStatsScreen", [](ScreenManager& m) { m.updateChatScreen({}); }, "updateChatScreen"},
        {"ui.screens.chat::ChatAndStatsScreen", [](ScreenManager& m) { m.undoLastMessage(); }, "undoLastMessage"},
        {"ui.screens.chat::ChatAndStatsScreen", [](ScreenManager& m) { m.updateStatsScreen({}); }, "updateStatsScreen"},
        {"ui.screens.profile::ProfileScreen", [](ScreenManager& m) { m.updateProfileScreen(); }, "update"},
        {"ui.screens.profile::ProfileScreen", [](ScreenManager& m) { m.showSendMessageSuccess(); },
            "showSendMessageSuccess"},
        {"ui.interstitials::ThankYouInterstitialScreen", [](ScreenManager& m) { m.showSendMessageError(); },
            "showSendMessageError"},
        {"ui.screens.profile::CurrentOpponentsScreen", [](ScreenManager& m) { m.updateOpponentListScreen({}); },
            "update"},
        {"ui.screens.profile::LikedSongScreen", [](ScreenManager& m) { m.updateLikedSongs(); }, "onLikedSongsUpdated"},
        {"ui.screens.profile::MusicCompatibilityScreen", [](ScreenManager& m) { m.updateLikedSongs(); },
            "onLikedSongsUpdated"},
        {"ui.screens.profile::AchievementsScreen", [](ScreenManager& m) { m.showAchievementsList({}); },
            "setAchievementsList"},
        {"ui.screens.profile::PlaylistOwnedScreen", [](ScreenManager& m) { m.updateGenreList(); }, "refreshPlaylists"},
        {"ui.shop::ShopPowerupsScreen", [](ScreenManager& m) { m.updatePowerUpList(PowerUpPacks {}); },
            "updatePowerupsList"},
        {"ui.shop::ShopCoinsScreen", [](ScreenManager& m) { m.updateCashList({}); }, "updateCashList"},
        {"ui.screens.song::PlaylistInfoScreen", [](ScreenManager& m) { m.updatePlaylistInfoWithDetails(nullptr); },
            "updateWithPlaylist"},
        {"ui.screens.song::PlaylistInfoScreen", [](ScreenManager& m) { m.updatePlaylistInfoWithSongs({}, true, true); },
            "updateWithSongs"},
        {"ui.screens.song::PlaylistInfoScreen", [](ScreenManager& m) { m.hasBoughtPlaylist(nullptr); },
            "hasBoughtPlaylist"},
        {"ui.screens.song::PlaylistInfoScreen", [](ScreenManager& m) { m.setPlaylistActivationState(true); },
            "displayActivationState"},
    };
    for (const Forward& f : table) {
        SCOPED_TRACE(std::string(f.target) + " " + f.handler);
        show(f.target);
        forwarded.clear();
        f.call(*manager);
        EXPECT_EQ(forwarded, std::vector<std::string> {f.handler});
        // A class that belongs to no slot, so that nothing should match it.
        show("test::Other");
        forwarded.clear();
        f.call(*manager);
        EXPECT_TRUE(forwarded.empty());
    }
    // The video popup's forwards aim at the current popup.
    manager->setCurrentPopUp(FakeScreen::create(classNamed("ui.popups::YouTubePopUp")));
    forwarded.clear();
    // The current screen is still the unrelated one, so these two can arrive only through the
    // popup.
    manager->removeYoutubeVideo();
    manager->cancelYouTubeSearch();
    EXPECT_EQ(forwarded, (std::vector<std::string> {"closeVideo", "cancelYouTubeSearch"}));
}

// The sheet on display holds the power-ups page. Updating both lists must refresh that page alone,
// because the coins update checks the class of the page inside the sheet and not just the sheet.
TEST_F(ScreenManagerTest, TheShopSheetsPageIsUpdated)
{
    ScreenRegistry& r = ScreenRegistry::instance();
    auto page = FakeScreen::create(classNamed(r.PowerUpShopPopUp.qualifiedName));
    // Stands in for the sheet's own lookup of its page and gives the same page to both updates.
    r.GenericPopUp.contentPopUp = [&](rt::DisplayObject&) { return page; };
    r.PowerUpShopPopUp.refreshPowerups = [&](rt::DisplayObject&, auto&&) { forwarded.push_back("refreshPowerups"); };
    r.CoinShopPopUp.refreshCoins = [&](rt::DisplayObject&, auto&&) { forwarded.push_back("refreshCoins"); };
    manager->setCurrentPopUp(FakeScreen::create(classNamed(r.GenericPopUp.qualifiedName)));
    manager->updatePowerUpList(PowerUpPacks {});
    manager->updateCashList({});
    EXPECT_EQ(forwarded, std::vector<std::string> {"refreshPowerups"});
}

// Walks through screens and asks after each one. The referral screen may be shown over
// StartScreen, but not over a quiz result or the sign-in flow.
TEST_F(ScreenManagerTest, QueriesAnswerFromTheCurrentScreen)
{
    EXPECT_FALSE(manager->isPlayScreen());
    EXPECT_TRUE(manager->canDisplayReferralScreen());
    show("ui.screens.home::PvpListScreen");
    EXPECT_TRUE(manager->isPlayScreen());
    show("ui.screens.chat::ChatAndStatsScreen");
    EXPECT_TRUE(manager->isChatScreen());
    show("ui.screens.home::BestMatchesScreen");
    EXPECT_TRUE(manager->isBestMatchesScreen());
    EXPECT_FALSE(manager->isShopScreen());
    show("ui.quiz::QuizResultScreen");
    EXPECT_FALSE(manager->canDisplayReferralScreen());
    show("ui.screens.signin::AuthNavigationContainer");
    EXPECT_FALSE(manager->canDisplayReferralScreen());
    EXPECT_EQ(manager->getQuizView(), nullptr);
}

TEST_F(ScreenManagerTest, IsCurrentScreenMatchesTheClassExactly)
{
    show("test.pkg::Profile");
    EXPECT_TRUE(manager->isCurrentScreen(classNamed("test.pkg::Profile")));
    // Its name contains the current one's, but it is another class.
    EXPECT_FALSE(manager->isCurrentScreen(classNamed("test.pkg::ProfileScreen")));
}

// An interstitial's record names its screen class, and the screen is made by that class's
// registered factory, with no registry slot involved. The test supplies such a factory and then
// breaks it, to see that a failure leaves the interstitial already on display in place.
TEST_F(ScreenManagerTest, InterstitialsAreBuiltFromTheirRegisteredClass)
{
    std::shared_ptr<Interstitial> builtWith;
    bool throwing = false;
    // The screens register their classes with a factory taking the record.
    auto& cls = const_cast<rt::ClassInfo&>(classNamed("test::SpinInterstitial"));
    // The factory refers to local variables of this test, and the class record outlives them,
    // which is why it is cleared on the last line.
    cls.factory = [&](const std::vector<rt::Value>& args) -> std::shared_ptr<rt::ScriptObject> {
        if (throwing)
            throw std::runtime_error("no art");
        builtWith = args.at(0).as<Interstitial>();
        return FakeScreen::create(classNamed("test::SpinInterstitial"));
    };
    auto record = std::make_shared<Interstitial>("spin", nullptr, "test::SpinInterstitial");
    EXPECT_NE(manager->showInterstitial(record), nullptr);
    // The factory must receive the caller's own record, unwrapped from the single value in the
    // argument list.
    EXPECT_EQ(builtWith, record);
    EXPECT_EQ(currentName(), "SpinInterstitial");
    // Interstitials are shown without storing the screen they replace.
    EXPECT_EQ(history(), 0u);
    // A class nobody registered, or one whose screen cannot be built, changes nothing.
    EXPECT_EQ(manager->showInterstitial(std::make_shared<Interstitial>("other", nullptr, "test::Missing")), nullptr);
    throwing = true;
    // The exception from the factory has to end inside showInterstitial and come out as null.
    EXPECT_EQ(manager->showInterstitial(record), nullptr);
    EXPECT_EQ(currentName(), "SpinInterstitial");
    cls.factory = nullptr;
}

// ---- History ----

TEST_F(ScreenManagerTest, GoingBackWithoutHistoryChangesNothing)
{
    int changes = 0;
    // Counts announced screen changes. Going back with nothing stored must not announce one, even
    // though the current screen would stay the same.
    manager->onCurrentScreenWillChange().add([&](auto, auto) { ++changes; });
    manager->showPreviousScreen();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(manager->getCurrentScreen(), start);
}

// Some screens are not stored as objects. The history takes a record of their data, the screen
// itself is destroyed, and going back builds a new one from that record.
TEST_F(ScreenManagerTest, BackToAnUnstackableScreenBuildsANewOne)
{
    auto profile = FakeProfile::create();
    profile->data.set("profile", "p-1");
    manager->setCurrentScreen(profile);
    show("test::Next", true);
    ASSERT_EQ(history(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<UnstackableScreenData>(manager->previousScreens()->back()));
    // The unstackable screen lives on only as its record: it went as a replaced one.
    EXPECT_EQ(profile->destroyed, 1);
    manager->showPreviousScreen();
    auto back = std::dynamic_pointer_cast<FakeProfile>(manager->getCurrentScreen());
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, profile);
    // The data set before leaving has to reach the new screen; the new object alone would not show
    // that anything was carried over.
    EXPECT_EQ(back->rendered.get("profile").toString(), "p-1");
    EXPECT_EQ(history(), 0u);
}

// An offer's button opens a playlist page as it lets the challenge flow go on to the next
// challenge; the challenge that then comes waits under the page instead of covering it.
TEST_F(ScreenManagerTest, ANextChallengeArrivingOverAPlaylistPageWaitsUnderIt)
{
    // The history runs as follows: opening the page stores the start screen, and the challenge is
    // then added above it. The first step back takes the challenge, the second the start screen.
    fillAll();
    auto from = show("test::StartScreen");
    manager->showPlaylistInfo("g", "Buy Playlist Interstitial", true);
    auto page = manager->getCurrentScreen();
    auto challenge = manager->showNewChallengeDetailsScreen(rt::Value::newArray(), rt::Value::newArray(), false);
    ASSERT_NE(challenge, nullptr);
    // The challenge was built and returned, but the page is still what the player sees.
    EXPECT_EQ(manager->getCurrentScreen(), page);
    EXPECT_EQ(currentName(), "PlaylistInfoScreen");
    manager->showPreviousScreen();
    EXPECT_EQ(manager->getCurrentScreen(), challenge);
    manager->showPreviousScreen();
    EXPECT_EQ(manager->getCurrentScreen(), from);
}

// The flow goes on behind that page to the next opponent's last round: its result screen waits
// under the page too, and the page keeps its loading screen until its details come.
TEST_F(ScreenManagerTest, TheNextOpponentsLastRoundWaitsUnderAPlaylistPage)
{
    fillAll();
    show("test::StartScreen");
    manager->showPlaylistInfo("g", "Buy Playlist Interstitial", true);
    auto page = manager->getCurrentScreen();
    // Shown after the page, as when its details are still loading. A real screen change would
    // close it, so it also tells whether the result screen went the quiet way.
    manager->showLoadingScreen();
    auto result = manager->showResultScreen(nullptr, rt::Value::null(), false, false);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(manager->getCurrentScreen(), page);
    EXPECT_EQ(currentName(), "PlaylistInfoScreen");
    // Without a parent the result screen is not on any layer; it just waits in the history.
    EXPECT_EQ(result->parent(), nullptr);
    EXPECT_NE(manager->loadingScreen(), nullptr);
    manager->showPreviousScreen();
    EXPECT_EQ(manager->getCurrentScreen(), result);
    EXPECT_EQ(currentName(), "QuizResultScreen");
}

// A record whose screen cannot be built yet stays in the history: going back changes nothing,
// and a later back, once the screen can be built, still finds it and the entries below it.
TEST_F(ScreenManagerTest, BackToARecordThatCannotBeBuiltKeepsItAndTheScreenShown)
{
    auto below = show("test::Below");
    auto profile = FakeProfile::create();
    manager->setCurrentScreen(profile, true);
    auto next = show("test::Next", true);
    // The start screen was dropped by the first show(), so the two entries are the screen below
    // and the profile's record.
    ASSERT_EQ(history(), 2u);
    auto& cls = const_cast<rt::ClassInfo&>(FakeProfile::profileClass());
    // Taking the factory out makes the profile impossible to build for one step back. It is put
    // back right after that call, before the checks, so that a failed assertion cannot leave the
    // class without it for later tests.
    auto factory = std::exchange(cls.factory, nullptr);
    manager->showPreviousScreen();
    cls.factory = factory;
    EXPECT_EQ(manager->getCurrentScreen(), next);
    ASSERT_EQ(history(), 2u);
    // The entry that could not be built must still be the record at the top; losing it would send
    // the next step back one screen too far.
    EXPECT_TRUE(std::dynamic_pointer_cast<UnstackableScreenData>(manager->previousScreens()->back()));
    manager->showPreviousScreen();
    EXPECT_TRUE(std::dynamic_pointer_cast<FakeProfile>(manager->getCurrentScreen()));
    manager->showPreviousScreen();
    EXPECT_EQ(manager->getCurrentScreen(), below);
}

// One press of the back key, one step back: a popup on top goes alone, and only the next press
// reaches the screen's own back action.
TEST_F(ScreenManagerTest, TheBackKeyClosesThePopupOnTopBeforeTheScreenHearsIt)
{
    int screenBacks = 0;
    // Plays the part of the current screen's own back action. It refers to a local counter, so it
    // is unregistered at the end of the test.
    MobileUIUtils::registerBackButtonForAndroid([&screenBacks](rt::KeyboardEvent&) { ++screenBacks; });
    auto press = [] {
        // The result tells whether the key was taken; true keeps the phone from running its own
        // back action.
        return rt::NativeApplication::instance().dispatchKey(rt::KeyboardEvent::KEY_DOWN, MobileUIUtils::BACK_KEY_CODE);
    };
    struct Case {
        const char* name;
        std::function<void(ScreenManager&)> show;
    };
    for (const Case& c : {Case {"a message", [](ScreenManager& m) { m.showOneButtonPopup("Note", "", nullptr, "OK"); }},
             Case {"a question", [](ScreenManager& m) { m.showTwoButtonPopup("Sure?", "", nullptr, nullptr); }}}) {
        screenBacks = 0;
        c.show(*manager);
        ASSERT_TRUE(manager->getCurrentPopUp()) << c.name;
        EXPECT_TRUE(press()) << c.name << ": the phone's default does not run";
        EXPECT_FALSE(manager->getCurrentPopUp()) << c.name;
        // The press that closed the popup must not reach the screen as well, or a single press
        // would go back two steps.
        EXPECT_EQ(screenBacks, 0) << c.name;
        EXPECT_TRUE(press()) << c.name;
        EXPECT_EQ(screenBacks, 1) << c.name;
    }
    MobileUIUtils::unRegisterBackButtonForAndroid();
}

// Home is put at the top of the history, above other stored screens. Going back to it must keep
// that very object, empty the rest of the history and call the game's showMainScreen, which the
// fake game records.
TEST_F(ScreenManagerTest, BackHomeKeepsTheHomeScreenAndRunsTheMainFlow)
{
    auto home = show("ui.screens.home::PvpListScreen");
    show("test::A", true);
    show("test::B", true);
    manager->addPreviousScreen(home);
    manager->showPreviousScreen();
    EXPECT_EQ(manager->getCurrentScreen(), home);
    EXPECT_EQ(history(), 0u);
    EXPECT_EQ(game.calls, std::vector<std::string> {"showMainScreen"});
}

// Each show with keep stores the screen before it, so the history is start, A, B, C with D on
// display. Clearing until B drops C and stops, which leaves 3 entries with B at the top. A class
// that is not in the history stops nothing, so all entries go.
TEST_F(ScreenManagerTest, ClearingTheHistoryUntilAClass)
{
    auto a = show("test::A", true);
    auto b = show("test::B", true);
    auto c = show("test::C", true);
    show("test::D", true);
    // Gives the two screens listeners to lose, so that the test can tell a dropped entry, whose
    // listeners are cleared, from one that stays.
    b->listen();
    c->listen();
    manager->clearPreviousScreensUntil(classNamed("test::B"));
    ASSERT_EQ(history(), 3u);
    EXPECT_EQ(manager->previousScreens()->back(), b);
    // Dropped entries go as replaced ones do.
    EXPECT_EQ(c->destroyed, 1);
    EXPECT_EQ(c->recordedListenerCount(), 0u);
    // The class that was asked for is kept, not just reached: its listener is untouched.
    EXPECT_EQ(b->recordedListenerCount(), 1u);
    manager->clearPreviousScreensUntil(classNamed("test::Absent"));
    EXPECT_EQ(history(), 0u);
    EXPECT_EQ(b->destroyed, 1);
    EXPECT_EQ(b->recordedListenerCount(), 0u);
    EXPECT_EQ(a->destroyed, 1);
}

// Compares the two ways a screen can leave. A kept one holds on to its listeners while it is in
// the history; a replaced one is cleared and destroyed, but not until its successor is on the
// layer.
TEST_F(ScreenManagerTest, KeepingKeepsListenersAndReplacingClearsThemAfterTheNewScreenIsOn)
{
    auto kept = show("test::Kept");
    auto next = show("test::Next", true);
    // A screen lets go of its stay's listeners itself as it leaves the stage; what a kept screen
    // holds in the history stays held until the history drops it.
    kept->listen();
    EXPECT_EQ(kept->recordedListenerCount(), 1u);
    EXPECT_EQ(kept->destroyed, 0);

    next->listen();
    std::shared_ptr<FakeScreen> incoming = FakeScreen::create(classNamed("test::Incoming"));
    bool incomingOnLayer = false;
    // Looks at the layer at the very moment the old screen is destroyed, since the end state alone
    // would not show the order.
    next->onDestroy = [&] { incomingOnLayer = manager->currentScreenLayer()->contains(incoming); };
    manager->setCurrentScreen(incoming, false);
    EXPECT_EQ(next->recordedListenerCount(), 0u);
    EXPECT_EQ(next->destroyed, 1);
    EXPECT_TRUE(incomingOnLayer);

    manager->emptyPreviousScreens();
    // Emptying the history treats the kept screen as a replaced one: its listeners go and it is
    // destroyed once.
    EXPECT_EQ(kept->recordedListenerCount(), 0u);
    EXPECT_EQ(kept->destroyed, 1);
}

TEST_F(ScreenManagerTest, ANewScreenClosesThePopupAndTheLoadingScreen)
{
    std::vector<std::string> order;
    // Notes one line per announced change and whether it still names the outgoing screen. A second
    // change, or one with the wrong screens, would alter the list.
    manager->onCurrentScreenWillChange().add([&](auto incoming, auto outgoing) {
        order.push_back(outgoing == start && incoming != start ? "change seen before" : "?");
    });
    manager->setCurrentPopUp(rt::Sprite::create());
    manager->showLoadingScreen();
    // The loading screen takes other popups away but leaves this sheet, so using it gets both on
    // display together and gives the screen change two things to close.
    manager->setCurrentPopUp(FakeScreen::create(classNamed(ScreenRegistry::instance().GenericPopUp.qualifiedName)));
    manager->showLoadingScreen();
    show("test::Next");
    EXPECT_EQ(order, std::vector<std::string> {"change seen before"});
    EXPECT_EQ(manager->getCurrentPopUp(), nullptr);
    EXPECT_EQ(manager->loadingScreen(), nullptr);
    // The veil has to go with the popup; left behind, it would cover the new screen.
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 0);
}

// ---- Popups and message boxes ----

TEST_F(ScreenManagerTest, PopupsShowOneAtATimeOverTheVeil)
{
    // A native field on the stage, there to show whether the manager freezes and thaws the fields.
    auto field = testing::nativeField<NativeText>(*stage, "StartScreen.name");
    manager->setCurrentPopUp(rt::Sprite::create());
    auto second = rt::Sprite::create();
    manager->setCurrentPopUp(second);
    EXPECT_EQ(manager->getCurrentPopUp(), second);
    EXPECT_EQ(manager->popupLayer()->numChildren(), 1);
    EXPECT_TRUE(field->isFrozen());
    EXPECT_TRUE(start->cacheAsBitmap());
    manager->removePopup();
    EXPECT_FALSE(field->isFrozen());
    EXPECT_FALSE(start->cacheAsBitmap());
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 0);

    // The tutorial overlay: no veil, no freeze.
    manager->setCurrentTutorialOverlay(rt::Sprite::create());
    // The tutorial overlay counts as the current popup, yet brings no veil and leaves the fields
    // live.
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 0);
    EXPECT_FALSE(field->isFrozen());
    manager->removePopup();
    EXPECT_EQ(manager->getCurrentPopUp(), nullptr);
}

// The box's height follows its text, and the button and the box's place on the screen follow that
// height.
TEST_F(ScreenManagerTest, TheMessageBoxFitsItsMessage)
{
    manager->showOneButtonPopup("Title", "A message", nullptr, "Go", true);
    auto container = box();
    ASSERT_NE(container, nullptr);
    auto popup = inner(container);
    EXPECT_EQ(popup->currentLabel().value_or(""), "error");
    auto text = std::dynamic_pointer_cast<rt::TextField>(popup->getChildByName("text"));
    auto title = std::dynamic_pointer_cast<rt::TextField>(popup->getChildByName("title"));
    EXPECT_EQ(title->text(), "Title");
    EXPECT_EQ(text->text(), "A message");
    // With a text height of 40 the background is 345 high, the button sits at 225 and the
    // container at 960 - 385 = 575. A longer message therefore moves the box up by as much as it
    // grows.
    double background = text->textHeight() + 5 + 300;
    EXPECT_DOUBLE_EQ(popup->getChildByName("background")->height(), background);
    EXPECT_DOUBLE_EQ(button(container, "button")->y(), background - 120);
    EXPECT_DOUBLE_EQ(container->y(), 960 - (background + 40));
    EXPECT_DOUBLE_EQ(container->x(), 320);
    EXPECT_EQ(label(container, "button"), "Go");
    // The error flag also changes the name in the log, although showOneButtonPopup was called.
    EXPECT_TRUE(printedLine("[Info] - ScreenManager.showErrorPopup - Title"));
}

// The order a press promises: the sound starts at once, the box plays its exit and is removed, and
// then the callback runs. A callback can therefore show a popup of its own without the old box
// taking it away.
TEST_F(ScreenManagerTest, SoundThenTheBoxGoesThenTheCallback)
{
    std::vector<std::string> seen;
    manager->showOneButtonPopup(
        "T", "",
        [&] {
            seen.push_back(clickSounds().starts().empty() ? "no sound" : "click sound");
            seen.push_back(manager->getCurrentPopUp() ? "box still there" : "box gone");
        },
        "OK");
    press(box(), "button");
    // The press alone must not call back; the exit animation has yet to run.
    EXPECT_TRUE(seen.empty());
    exitAnimation();
    EXPECT_EQ(seen, (std::vector<std::string> {"click sound", "box gone"}));
}

// What answers once the manager is gone (a pressed box's exit, a toast's end with an achievement
// queued behind it, the frames, the back key) leaves it alone; the box's own callback still runs.
TEST_F(ScreenManagerTest, WhatAnswersAfterTheManagerIsGoneLeavesItAlone)
{
    int called = 0;
    manager->showOneButtonPopup(
        "T", "", [&] { ++called; }, "OK");
    auto container = box();
    // The toast goes first so that the achievement is queued behind it. That leaves the toast's
    // end with a banner to show, which it must not do once the manager is gone.
    manager->toast("Shared");
    manager->queueAchievementNotification("First", "a.png");
    press(container, "button");
    // Drops the last owner while the box's exit and the toast are both still running.
    manager.reset();
    exitAnimation();
    // Longer than a toast lasts, so that its end surely comes after the manager is gone.
    loop.advance(3000);
    rt::NativeApplication::instance().dispatchKey(rt::KeyboardEvent::KEY_DOWN, MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(printedLine("[Info] - ScreenManager.displayNotification - First"));
}

// Both buttons are pressed before the exit animation has run. The first press decides; the second
// must neither call back nor make a sound.
TEST_F(ScreenManagerTest, TheFirstPressDisarmsTheOtherButton)
{
    std::vector<std::string> answers;
    manager->showTwoButtonPopup(
        "T", "M", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    auto container = box();
    // No labels were given, so the box falls back to the translated yes and no.
    EXPECT_EQ(label(container, "yesButton"), TranslationManager::getText("YES_BTN"));
    EXPECT_EQ(label(container, "noButton"), TranslationManager::getText("NO_BTN"));
    EXPECT_DOUBLE_EQ(button(container, "noButton")->y(), button(container, "yesButton")->y());
    press(container, "yesButton");
    press(container, "noButton");
    exitAnimation();
    EXPECT_EQ(answers, std::vector<std::string> {"yes"});
    EXPECT_EQ(clickSounds().starts().size(), 1u);
}

TEST_F(ScreenManagerTest, TheTextProcessFunctionIsHandedTheMessageField)
{
    std::shared_ptr<rt::TextField> handed;
    manager->showTwoButtonPopup("T", "M", nullptr, nullptr, std::nullopt, std::nullopt, false,
        [&](const std::shared_ptr<rt::TextField>& field) {
            // The function gets the field that is really in the box, not a copy, so what it
            // changes is what the player sees.
            handed = field;
            field->setTextColor(0xE5484D);
        });
    auto text = std::dynamic_pointer_cast<rt::TextField>(inner(box())->getChildByName("text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(handed, text);
    EXPECT_EQ(text->text(), "M");
}

// With the native alert asked for and supported, the manager shows that instead of its own box.
// The alert lists No before Yes, the reverse of the callbacks' order, so the answer has to be
// mapped back.
TEST_F(ScreenManagerTest, TheNativeAlertListsNoFirst)
{
    AirAlert::setSupportedForTesting(true);
    std::vector<std::string> answers;
    manager->showTwoButtonPopup(
        "T", "M", [&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); }, std::nullopt, std::nullopt,
        true);
    ASSERT_TRUE(AirAlert::getInstance().shown);
    EXPECT_EQ(AirAlert::getInstance().shown->button1, TranslationManager::getText("NO_BTN"));
    EXPECT_EQ(AirAlert::getInstance().shown->button2, TranslationManager::getText("YES_BTN"));
    EXPECT_EQ(manager->getCurrentPopUp(), nullptr);
    // The index counts from 0: 1 is the second button, Yes, and must run the first callback.
    AirAlert::getInstance().press(1);
    EXPECT_EQ(answers, std::vector<std::string> {"yes"});
    // Unsupported, the own box shows instead.
    AirAlert::setSupportedForTesting(false);
    // The last argument asks for the native alert again; without support the request falls back to
    // the game's own box.
    manager->showOneButtonPopup("T", "M", nullptr, "OK", false, true);
    EXPECT_NE(manager->getCurrentPopUp(), nullptr);
}

// Lists how each button settles the future. The confirming buttons succeed. The No button and the
// error box's single button fail it with a null value, which sets them apart from a box that was
// taken away and fails with "dismissed".
TEST_F(ScreenManagerTest, EveryFutureVariant)
{
    struct Case {
        const char* name;
        std::function<IScreenManager::FuturePtr(ScreenManager&)> show;
        const char* button;
        const char* outcome;
    };
    const std::vector<Case> table {
        {"one button", [](ScreenManager& m) { return m.showOneButtonPopupWithFuture("T", "M", "OK"); }, "button",
            "success"},
        {"two buttons, yes", [](ScreenManager& m) { return m.showTwoButtonPopupWithFuture("T", "M"); }, "yesButton",
            "success"},
        {"two buttons, no", [](ScreenManager& m) { return m.showTwoButtonPopupWithFuture("T", "M"); }, "noButton",
            "failure:null"},
        {"error", [](ScreenManager& m) { return m.showErrorPopupWithFuture("T", "M"); }, "button", "failure:null"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        std::string outcome = "pending";
        auto future = c.show(*manager);
        future->onSuccess([&] { outcome = "success"; });
        future->onError([&](const Failure& f) { outcome = "failure:" + f.toString(); });
        press(box(), c.button);
        // As with plain callbacks, the answer waits for the exit animation.
        EXPECT_EQ(outcome, "pending");
        exitAnimation();
        EXPECT_EQ(outcome, c.outcome);
    }
}

// Three ways a box can go without an answer. In each the caller must hear "dismissed", at once and
// without an exit animation, or it would wait for good.
TEST_F(ScreenManagerTest, ABoxTakenAwayUnansweredFailsItsFuture)
{
    struct Case {
        const char* name;
        std::function<void(ScreenManager&)> takeAway;
    };
    const std::vector<Case> table {
        {"another popup", [](ScreenManager& m) { m.showOneButtonPopup("Next", "", nullptr, "OK"); }},
        {"a screen change", [this](ScreenManager&) { show("test::Next"); }},
        {"the loading screen", [](ScreenManager& m) { m.showLoadingScreen(); }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Clears what the row before left on display, so that the new box is the only one
        // concerned.
        manager->removePopup();
        std::string outcome = "pending";
        auto future = manager->showTwoButtonPopupWithFuture("T", "M");
        future->onError([&](const Failure& f) { outcome = f.toString(); });
        c.takeAway(*manager);
        EXPECT_EQ(outcome, "dismissed");
    }
}

// A box's caller that hears of its removal may itself show and take away a loading screen (the
// shop's load error going back to the main screen): the loading screen asked for still shows.
TEST_F(ScreenManagerTest, TheLoadingScreenStaysWhenTheBoxItTakesAwayRemovesOneOfItsOwn)
{
    // The caller reacts to the failure from inside showLoadingScreen(), which is still removing
    // the box, and shows and removes a loading screen of its own there. The outer call must still
    // end with one loading screen in place.
    auto future = manager->showErrorPopupWithFuture("T", "M");
    future->onError([&] {
        manager->showLoadingScreen();
        manager->removeLoadingScreen();
    });
    EXPECT_NO_THROW(manager->showLoadingScreen());
    EXPECT_TRUE(future->isComplete());
    ASSERT_NE(manager->loadingScreen(), nullptr);
    // Exactly one: 0 would mean the inner removal won, 2 that the inner one was left behind.
    EXPECT_EQ(manager->loadingScreenLayer()->numChildren(), 1);
}

// The pressed box is still on its way out when another popup takes its place. Its exit must then
// finish without removing the popup that is current by now, and its callback must run all the
// same.
TEST_F(ScreenManagerTest, APopupShownDuringTheExitAnimationSurvivesIt)
{
    bool called = false;
    manager->showOneButtonPopup(
        "T", "", [&] { called = true; }, "OK");
    auto container = box();
    press(container, "button");
    auto other = rt::Sprite::create();
    manager->setCurrentPopUp(other);
    exitAnimation();
    EXPECT_TRUE(called);
    EXPECT_EQ(manager->getCurrentPopUp(), other);
    // The veil now belongs to the new popup and stays with it.
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 1);
}

TEST_F(ScreenManagerTest, PopupsWithTheirOwnFuture)
{
    std::vector<std::string> seen;
    // The factory is given the future and, when there are arguments, the rest as one value. Two
    // arguments arrive as an array, which prints as "a,b"; with none the optional is empty.
    auto factory = [&](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
        seen.push_back(rest ? rt::Value(*rest).toString() : "future only");
        // Answers while the popup is still being built, which must not keep it from being shown.
        future->complete(rt::Value("done"));
        return rt::Sprite::create();
    };
    auto f1 = manager->showPopUpWithFuture(factory);
    auto f2 = manager->showPopUpWithFuture(factory, {rt::Value("a"), rt::Value("b")});
    EXPECT_EQ(seen, (std::vector<std::string> {"future only", "a,b"}));
    EXPECT_TRUE(f1->isComplete());
    EXPECT_NE(manager->getCurrentPopUp(), nullptr);
}

TEST_F(ScreenManagerTest, TheValidationSentBoxUsesItsTexts)
{
    manager->showValidationEmailSentPopup();
    auto container = box();
    ASSERT_NE(container, nullptr);
    auto title = std::dynamic_pointer_cast<rt::TextField>(inner(container)->getChildByName("title"));
    EXPECT_EQ(title->text(), TranslationManager::getText("EMAIL_SENT_POPUP_TITLE"));
    EXPECT_EQ(label(container, "button"), TranslationManager::getText("OK_BTN"));
}

// ---- Loading screen, toasts, notifications, banner, orientation ----

TEST_F(ScreenManagerTest, TheLoadingScreenOverPopups)
{
    manager->showOneButtonPopup("T", "M", nullptr, "OK");
    manager->showLoadingScreen();
    EXPECT_EQ(manager->getCurrentPopUp(), nullptr);
    ASSERT_NE(manager->loadingScreen(), nullptr);
    manager->updateLoading();
    // Each update adds to the dots after the text; the first one gives a single dot.
    EXPECT_EQ(manager->loadingScreen()->text(), TranslationManager::getText("LOADING_DATA") + ".");
    manager->removeLoadingScreen();

    // The shop's sheet stays under it; its removal takes the veil, the loading screen stays.
    auto sheet = FakeScreen::create(classNamed(ScreenRegistry::instance().GenericPopUp.qualifiedName));
    manager->setCurrentPopUp(sheet);
    manager->showLoadingScreen();
    EXPECT_EQ(manager->getCurrentPopUp(), sheet);
    manager->removePopup();
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 0);
    EXPECT_EQ(manager->loadingScreenLayer()->numChildren(), 1);
    manager->removeLoadingScreen();

    // Removing the loading screen keeps a popup's veil.
    manager->setCurrentPopUp(rt::Sprite::create());
    manager->removeLoadingScreen();
    // The veil was put up for the popup, so removing a loading screen that is not there must leave
    // it.
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 1);
    // Without a loading screen, updating does nothing.
    manager->updateLoading();
}

TEST_F(ScreenManagerTest, AToastsFutureEndsAfterItLeftTheLayer)
{
    bool layerEmptyAtEnd = false;
    auto future = manager->toast("Shared", "warn");
    // Runs after the manager's own handler, so a caller that waits for the toast finds the layer
    // already clear.
    future->onSuccess([&] { layerEmptyAtEnd = manager->notificationLayer()->numChildren() == 0; });
    // The query looks at the layer and not at what is on it, so a toast answers true as well.
    EXPECT_TRUE(manager->isAchievementNotificationDisplayed());
    // The toast's tweens tick on an interval timer, so its 2.6 s end may fall a tick late.
    loop.advance(2590);
    // At 2590 ms the toast is just short of its end; 30 ms more bring it to 2620, past the 2.6 s
    // with room for a late tick.
    EXPECT_FALSE(future->isComplete());
    loop.advance(30);
    EXPECT_TRUE(layerEmptyAtEnd);
}

// Follows the queue from one banner to the next, then to the progress request that comes after the
// last one, and on to what is reported to Game Center.
TEST_F(ScreenManagerTest, AchievementsShowOneAtATime)
{
    GameCenterManager& center = GameCenterManager::create();
    // Constructing it is enough for the code under test to find it as the current controller. It
    // keeps the callbacks it is given, so the test can reply later by hand.
    testing::RecordingAchievementController achievements;
    manager->queueAchievementNotification("First", "a.png");
    manager->queueAchievementNotification("Second", "b.png");
    // The first banner went straight to the empty layer, so just the second is counted as waiting.
    EXPECT_EQ(manager->numberOfAchievementNotificationsQueued(), 1);
    loop.advance(3000);
    EXPECT_EQ(manager->numberOfAchievementNotificationsQueued(), 0);
    EXPECT_TRUE(printedLine("[Info] - ScreenManager.displayNotification - Second"));
    loop.advance(3000);
    EXPECT_FALSE(manager->isAchievementNotificationDisplayed());
    // Game Center is not signed in: no progress report.
    EXPECT_TRUE(achievements.progressRequests.empty());

    center.activated = true;
    manager->queueAchievementNotification("Third", "c.png");
    loop.advance(3000);
    // The first two banners asked for nothing, so this one request comes from the third, after
    // Game Center was activated.
    ASSERT_EQ(achievements.progressRequests.size(), 1u);
    // The progress goes to Game Center, signed in as on an iPhone.
    rt::Capabilities::useProfile("iPhone5");
    GameCenter::setLocalPlayerForTesting("G:1");
    auto reports = native::installRecorder(GameCenter::recorderSeam());
    // Replies in the controller's place with one completed achievement. Its id, "quizzer", should
    // come out with the category's prefix, as "brimble.free.quizzer".
    achievements.progressRequests[0](rt::JSON::parse(R"([{"id":"quizzer","completed":true}])"));
    // Set back before the assertion that can end the test, so that the phone profile does not stay
    // in force.
    rt::Capabilities::useProfile("Desktop");
    ASSERT_EQ(reports->entries().size(), 1u);
    EXPECT_EQ(reports->entries()[0].category, "brimble.free.quizzer");
    GameCenter::resetForTesting();
}

// The layer holds a toast when the achievement arrives, so it has to queue although no banner is
// shown. No banner's removal can start it either; the toast's end has to.
TEST_F(ScreenManagerTest, AnAchievementBehindAToastShowsWhenTheToastLeaves)
{
    manager->toast("Shared");
    manager->queueAchievementNotification("First", "a.png");
    EXPECT_EQ(manager->numberOfAchievementNotificationsQueued(), 1);
    loop.advance(2620);
    EXPECT_EQ(manager->numberOfAchievementNotificationsQueued(), 0);
    EXPECT_TRUE(printedLine("[Info] - ScreenManager.displayNotification - First"));
}

// The rule is looked at on each frame, but the ads are called when its answer changes: three
// frames on the home screen give one show, and three more under a popup give one hide. The rest
// asks the rule directly, one condition at a time.
TEST_F(ScreenManagerTest, TheBannerFollowsTheRuleOnTheFrameLoop)
{
    show("ui.screens.home::PvpListScreen");
    loop.stepFrames(3);
    EXPECT_EQ(ads.bannerShows, 1);
    manager->setCurrentPopUp(rt::Sprite::create());
    loop.stepFrames(3);
    EXPECT_EQ(ads.bannerHides, 1);
    EXPECT_EQ(ads.bannerShows, 1);
    manager->removePopup();
    game.vip = true;
    loop.stepFrames(1);
    EXPECT_FALSE(manager->shouldDisplayBanner());
    game.vip = false;
    EXPECT_TRUE(manager->shouldDisplayBanner());
    // A global setting, put back after the check so that the following checks depend on their own
    // condition alone.
    GameConstants::isPremium = true;
    EXPECT_FALSE(manager->shouldDisplayBanner());
    GameConstants::isPremium = false;
    manager->showLoadingScreen();
    EXPECT_FALSE(manager->shouldDisplayBanner());
    manager->removeLoadingScreen();
    ScreenManager::setIntroIsVisible([] { return true; });
    EXPECT_FALSE(manager->shouldDisplayBanner());
    // The hook is static and outlives this manager, so it is cleared here and not left to the
    // fixture.
    ScreenManager::setIntroIsVisible(nullptr);
}

// The manager cancels a turning phone by preventing the event's default. A tablet may turn, and an
// event that is not cancelable cannot be prevented, whatever the device.
TEST_F(ScreenManagerTest, PhonesKeepTheirOrientation)
{
    struct Case {
        const char* profile;
        bool cancelable;
        bool prevented;
    };
    for (const Case& c : {Case {"iPhone5", true, true}, Case {"iPad2", true, false}, Case {"iPhone5", false, false}}) {
        SCOPED_TRACE(std::string(c.profile) + (c.cancelable ? " cancelable" : ""));
        rt::Capabilities::useProfile(c.profile);
        auto event = std::make_shared<rt::StageOrientationEvent>(
            rt::StageOrientationEvent::ORIENTATION_CHANGING, false, c.cancelable);
        stage->dispatchEvent(event);
        EXPECT_EQ(event->isDefaultPrevented(), c.prevented);
    }
}

// Nothing is called here because the fixture's manager connected the offer wall while it was
// constructed. The loop then makes sure that the key used for it does not show up in any line
// logged so far.
TEST_F(ScreenManagerTest, TheOfferWallIsConnectedWithTheSettings)
{
    EXPECT_EQ(TapjoyAIR::connects(), 1);
    EXPECT_EQ(TapjoyAIR::appId(), GameConfig::serviceKeys().TAPJOY_ANDROID_APP_ID);
    for (const std::string& line : printed)
        EXPECT_EQ(line.find(GameConfig::serviceKeys().TAPJOY_ANDROID_APP_SECRET_KEY), std::string::npos) << line;
}

// Before anything is shown there is already a current screen, so callers need not test for null,
// but it is not on the stage. The history, by contrast, is a null pointer, which is why history()
// checks for one.
TEST_F(ScreenManagerTest, BeforeTheFirstScreen)
{
    auto fresh = std::make_shared<ScreenManager>(rt::Stage::create(640, 960));
    ASSERT_NE(fresh->getCurrentScreen(), nullptr);
    EXPECT_EQ(fresh->getCurrentScreen()->stage(), nullptr);
    EXPECT_EQ(fresh->previousScreens(), nullptr);
}

// A class that declares its own slot can be opened without a named operation. show<>() passes the
// arguments on to create(), places the popup as its slot says and returns it with its own type.
TEST_F(ScreenManagerTest, AClassWithItsOwnSlotOpensWithItsArgumentsAsItsSlotSays)
{
    auto popup = manager->show<OwnSlotPopUp>("Robin", 3);
    ASSERT_TRUE(popup);
    EXPECT_EQ(manager->getCurrentPopUp(), popup);
    EXPECT_EQ(popup->name, "Robin");
    EXPECT_EQ(popup->count, 3);
    EXPECT_EQ(popup->builds, 1);
    EXPECT_EQ(manager->overlayLayer()->numChildren(), 1);
    EXPECT_EQ(currentName(), "StartScreen");
    // No operation has this name; it is put together from "show" and the class's short name.
    EXPECT_TRUE(printedLine("[Info] - ScreenManager.showOwnSlotPopUp"));
    // Known by name on its base's record, as the manager tells it.
    EXPECT_TRUE(OwnSlotPopUp::slot().matches(manager->getCurrentPopUp()));
    EXPECT_TRUE(isInstanceOfClass(popup.get(), "ui.popups::FeaturePopUp"));
}

// Such a slot can be filled with a fake like the registry's own, and the common reset has to reach
// it too, or the fake would carry over into later tests.
TEST_F(ScreenManagerTest, AFakeInAClassesOwnSlotLastsUntilTheTestsReset)
{
    int fakes = 0;
    OwnSlotPopUp::slot().fillForTesting([&]() -> std::shared_ptr<rt::Sprite> {
        ++fakes;
        // A fake that builds nothing: show<>() must pass the null on and leave the popup as it
        // was.
        return nullptr;
    });
    EXPECT_EQ(manager->show<OwnSlotPopUp>("Robin", 3), nullptr);
    EXPECT_EQ(fakes, 1);
    EXPECT_EQ(manager->getCurrentPopUp(), nullptr);
    rt::testing::resetAll();
    // After the reset the slot makes the real class again, and the fake's count stays at 1.
    EXPECT_TRUE(std::dynamic_pointer_cast<OwnSlotPopUp>(OwnSlotPopUp::slot().buildForTesting()));
    EXPECT_EQ(fakes, 1);
}

// The test double records what the generic operation opens or passes on by the operation's name and
// builds nothing, whether a named operation or a class's own slot asks.
TEST(RecordingScreenManagerTest, RecordsTheGenericOperationByNameAndBuildsNothing)
{
    rt::testing::resetAll();
    int built = 0;
    // A fake that would count itself if it were built. It refers to a local variable, so the reset
    // at the end has to remove it from the registry.
    ScreenRegistry::instance().DeleteUserConfirmationPopup.fillForTesting([&]() -> std::shared_ptr<rt::Sprite> {
        ++built;
        return rt::Sprite::create();
    });
    testing::RecordingScreenManager screens;
    EXPECT_EQ(screens.show<OwnSlotPopUp>("Robin", 3), nullptr);
    screens.showDeleteUserConfirmationPopUp(nullptr);
    screens.refreshFriendsList({});
    // An opening through a class's own slot, a named opening and a forward all leave their names
    // in one list, in the order of the calls.
    EXPECT_EQ(screens.calls,
        (std::vector<std::string> {"showOwnSlotPopUp", "showDeleteUserConfirmationPopUp", "refreshFriendsList"}));
    EXPECT_EQ(built, 0);
    EXPECT_EQ(screens.getCurrentPopUp(), nullptr);
    rt::testing::resetAll();
}

} // namespace
} // namespace brimble
