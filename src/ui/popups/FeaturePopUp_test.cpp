/*
 * Drives the popups through the real screen manager on a simulated stage and loop, with recording
 * controllers in place of those that would send something out. A test shows a popup, taps parts
 * found by name in its art, steps frames to let the exit end, and reads what the recorders, the
 * manager and the text fields hold. A table of popups feeds the checks on placing, closing and
 * replacing, while other tests treat single popups. A second fixture serves the social sheet and
 * collects opened addresses, warnings and close callbacks in lists.
 */
#include "ui/ScreenLayout.h"
#include "ui/popups/FeaturePopUp.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/services/AccountService.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ScreenshotController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/PresetMessage.h"
#include "media/Song.h"
#include "music/youtube/YoutubeMusicSearchManager.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/net/Navigation.h"
#include "runtime/reflect/Reflection.h"
#include "testing/RecordingMobileAuthController.h"
#include "testing/RecordingShopController.h"
#include "testing/ScriptedVideoSearch.h"
#include "testing/core/FakeGame.h"
#include "ui/NativeText.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/YoutubeNoResultBackground.h"
#include "ui/notifications/Toast.h"
#include "ui/popups/BonusPopUp.h"
#include "ui/popups/DeleteUserConfirmationPopup.h"
#include "ui/popups/EditProfileInNatterlyPopUp.h"
#include "ui/popups/EmailActionPopUp.h"
#include "ui/popups/FeaturePopUps.h"
#include "ui/popups/FreeCoinsPopUp.h"
#include "ui/popups/InfoBannedUserPopup.h"
#include "ui/popups/InfoChatMessageEnabledInPopup.h"
#include "ui/popups/InviteFriendPopUp.h"
#include "ui/popups/NoPictureExplanationPopUp.h"
#include "ui/popups/NotSignedWithFBPopUp.h"
#include "ui/popups/NudgePopUp.h"
#include "ui/popups/PickAPlaylistPopUp.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/ScreenshotPublishOptionsPopUp.h"
#include "ui/popups/ShareBrimbleup.h"
#include "ui/popups/ShopDudeAllowPermissionPopUp.h"
#include "ui/popups/ShopDudeFreePlaylistPopUp.h"
#include "ui/popups/ShopFreeCoinsOrPlaylistPopUp.h"
#include "ui/popups/ShopFreePlaylistThanksPopUp.h"
#include "ui/popups/SocialFeaturePopUp.h"
#include "ui/popups/TooManyChallengesPopUp.h"
#include "ui/popups/TooManyChallengesVipPopUp.h"
#include "ui/popups/UsePowerUpConfirmationPopup.h"
#include "ui/popups/ValidateEmailPopUp.h"
#include "ui/popups/WhatsVipPopUp.h"
#include "ui/popups/YouTubePopUp.h"
#include "ui/screens/profile/ProfileScreens.h"

#include "runtime/testing/ResetList.h"
#include "testing/RecordingSocialControllers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

using Obj = std::shared_ptr<rt::DisplayObject>;
using Clip = std::shared_ptr<rt::MovieClip>;

// The challenge controller with its deletions recorded instead of sent.
struct RecordingPvPController : PvPController {
    // Keeps each request in a list, so a test can check the opponent and the report flag together,
    // and also that there was one request and not two.
    void deletePvpStatus(const std::string& opponentId, bool reportUser) override
    {
        deleteRequests.emplace_back(opponentId, reportUser);
    }
    std::vector<std::pair<std::string, bool>> deleteRequests;
};

// A stage one and a half times the design width, with the real screen manager and popups.
struct FeaturePopUpTest : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the loop exists before the
    // stage and the controllers and outlives them.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(960, 1440);
    testing::FakeGame game;
    SoundManager sounds;
    testing::RecordingMobileAuthController auth;
    RecordingPvPController pvp;
    testing::RecordingShopController shop;
    testing::RecordingShareController share;
    testing::RecordingScreenshotController screenshots;
    std::shared_ptr<ScreenManager> manager;
    int closed {0};
    std::unique_ptr<testing::ScriptedVideoSearch::Installed> videoSearches {testing::ScriptedVideoSearch::install()};

    FeaturePopUpTest()
    {
        // Global state left by an earlier test goes first. The widgets, the English texts and the
        // stage sizes that popups read are set after it, and the popups are registered last, once
        // there is a manager to give them.
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        TranslationManager::importTextForLocale("en");
        // 960 against a design width of 640 gives the scale of 1.5 that the placing checks expect;
        // scaleRatio is set to agree with it.
        UIUtils::stageWidth = 960;
        UIUtils::stageHeight = 1440;
        UIUtils::scaleRatio = 1.5;
        UIUtils::stage = stage;
        clickSounds().clearStarts();
        manager = std::make_shared<ScreenManager>(stage);
        FeaturePopUps::registerAll(manager);
    }
    ~FeaturePopUpTest() override
    {
        // The fixture lets go of its manager before the global state is cleared.
        manager.reset();
        rt::testing::resetAll();
    }

    static rt::media::NullAudioOutput& clickSounds() { return rt::media::AudioOutput::nullSink(); }
    std::shared_ptr<rt::Sprite> current() { return manager->getCurrentPopUp(); }
    // Null both when no popup is shown and when the current one has another type, so one check on
    // the result covers presence and type.
    template<typename T> std::shared_ptr<T> currentAs() { return std::dynamic_pointer_cast<T>(current()); }
    // Sends the click straight to the object, with no position and no hit test. ASSERT_TRUE leaves
    // this function only: the calling test goes on, already marked as failed.
    static void tap(const Obj& target)
    {
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // A missing part gives a text of its own, so a wrong path shows up as a failed comparison and
    // not as a null access.
    static std::string text(const Obj& from, std::string_view path)
    {
        auto field = ScreenLayout::findPart<rt::TextField>(from, path);
        return field ? field->text() : "(no field)";
    }
    // Past any exit animation.
    void settle() { loop.stepFrames(25); }
    // The messages of the toasts shown over everything.
    std::vector<std::string> toasts() const
    {
        // Reads the stage's topmost child, where toasts are put, and passes over children of other
        // types. If that child is no container the list stays empty.
        std::vector<std::string> shown;
        auto layer = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(stage->getChildAt(stage->numChildren() - 1));
        for (int i = 0; layer && i < layer->numChildren(); ++i)
            if (auto toast = std::dynamic_pointer_cast<Toast>(layer->getChildAt(i)))
                shown.push_back(toast->message());
        return shown;
    }
};

// One row per popup of the frame: how it is shown, the symbol that carries its exit, its close
// button, how high above the bottom edge it stands.
struct FrameRow {
    const char* name;
    std::function<void(FeaturePopUpTest&)> show;
    // Finds the symbol that is placed on the stage and that plays the exit. The popup types keep
    // it under different member names, so each row brings its own getter.
    std::function<Clip(rt::Sprite&)> animation;
    std::function<Obj(rt::Sprite&)> closeButton;
    double lift;
    // True when show hands over a callback that raises the fixture's closed; a finished exit must
    // then leave 1 there, and otherwise 0.
    bool hasCallback;
};

// A cast to a reference throws on a wrong type, so a row whose operation opened some other popup
// fails at once instead of reading a foreign member.
template<typename T> T& as(rt::Sprite& s)
{
    return dynamic_cast<T&>(s);
}

const std::vector<FrameRow>& frameRows()
{
    // Built once and shared by several tests, so it outlives each fixture. The functions therefore
    // take the fixture or the popup as an argument and hold on to nothing from a test.
    static const std::vector<FrameRow> rows {
        {"NotSignedWithFBPopUp",
            [](FeaturePopUpTest& t) { t.manager->showNotSignedWithFBPopUp("social", [&t] { ++t.closed; }); },
            [](rt::Sprite& s) { return as<NotSignedWithFBPopUp>(s).notSignedWithFB; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<NotSignedWithFBPopUp>(s).notSignedWithFB, "content.closeButton");
            },
            0, true},
        {"InfoChatMessageEnabledInPopup",
            [](FeaturePopUpTest& t) { t.manager->showInfoChatMessageEnabledInPopup("Ann", 2, 5); },
            [](rt::Sprite& s) { return as<InfoChatMessageEnabledInPopup>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<InfoChatMessageEnabledInPopup>(s).content, "closeButton");
            },
            0, false},
        {"NoPictureExplanationPopUp", [](FeaturePopUpTest& t) { t.manager->showNoPictureExplanationPopUp(); },
            [](rt::Sprite& s) { return as<NoPictureExplanationPopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<NoPictureExplanationPopUp>(s).popUp, "closeButton"); },
            0, false},
        {"InfoBannedUserPopup", [](FeaturePopUpTest& t) { t.manager->showInfoBannedUserPopup(); },
            [](rt::Sprite& s) { return as<InfoBannedUserPopup>(s).infoBannedUserAnimation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<InfoBannedUserPopup>(s).infoBannedUser, "closeButton");
            },
            0, false},
        {"DeleteUserConfirmationPopup",
            [](FeaturePopUpTest& t) { t.manager->showDeleteUserConfirmationPopUp(std::make_shared<PvPStatus>()); },
            [](rt::Sprite& s) { return as<DeleteUserConfirmationPopup>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<DeleteUserConfirmationPopup>(s).content, "noButton");
            },
            0, false},
        {"UsePowerUpConfirmationPopup",
            [](FeaturePopUpTest& t) { t.manager->showUserPowerUpConfirmationPopup([] {}, [] {}); },
            [](rt::Sprite& s) { return as<UsePowerUpConfirmationPopup>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<UsePowerUpConfirmationPopup>(s).content, "noButton");
            },
            0, false},
        {"TooManyChallengesPopUp", [](FeaturePopUpTest& t) { t.manager->showTooManyChallengesPopUp(); },
            [](rt::Sprite& s) { return as<TooManyChallengesPopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<TooManyChallengesPopUp>(s).popUp, "closeButton"); }, 0,
            false},
        {"TooManyChallengesVipPopUp", [](FeaturePopUpTest& t) { t.manager->showTooManyChallengesVipPopUp(); },
            [](rt::Sprite& s) { return as<TooManyChallengesVipPopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<TooManyChallengesVipPopUp>(s).popUp, "okButton"); }, 0,
            false},
        {"ScreenshotPublishOptionsPopUp", [](FeaturePopUpTest& t) { t.manager->showScreenshotPublishOptions(nullptr); },
            [](rt::Sprite& s) { return as<ScreenshotPublishOptionsPopUp>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<ScreenshotPublishOptionsPopUp>(s).popUp, "closeButton");
            },
            0, false},
        {"ShopFreePlaylistThanksPopUp", [](FeaturePopUpTest& t) { t.manager->showShopFreePlaylistThanksPopUp(); },
            [](rt::Sprite& s) { return as<ShopFreePlaylistThanksPopUp>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<ShopFreePlaylistThanksPopUp>(s).popUp, "closeButton");
            },
            10, false},
        {"NudgePopUp",
            [](FeaturePopUpTest& t) {
                t.manager->showNudgePopup("opp", PresetMessage::listFromValue(rt::Value::array({"Hi"}), "Nudges"));
            },
            [](rt::Sprite& s) { return as<NudgePopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<NudgePopUp>(s).popUp, "closeButton"); }, 0, false},
        {"WhatsVipPopUp", [](FeaturePopUpTest& t) { t.manager->showVipPopUp(); },
            [](rt::Sprite& s) { return as<WhatsVipPopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<WhatsVipPopUp>(s).popUp, "closePopUpButton"); }, 0,
            false},
        {"FreeCoinsPopUp", [](FeaturePopUpTest& t) { t.manager->showFreeCoinsPopUp(); },
            [](rt::Sprite& s) { return as<FreeCoinsPopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<FreeCoinsPopUp>(s).popUp, "closeButton"); }, 0, false},
        {"ShopFreeCoinsOrPlaylistPopUp", [](FeaturePopUpTest& t) { t.manager->showShopFreeCoinsOrPlaylistPopUp(); },
            [](rt::Sprite& s) { return as<ShopFreeCoinsOrPlaylistPopUp>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<ShopFreeCoinsOrPlaylistPopUp>(s).popUp, "closeButton");
            },
            10, false},
        {"ShopDudeAllowPermissionPopUp", [](FeaturePopUpTest& t) { t.manager->showShopDudeAllowPermissionPopUp(); },
            [](rt::Sprite& s) { return as<ShopDudeAllowPermissionPopUp>(s).animation; },
            [](rt::Sprite& s) {
                return ScreenLayout::findPart(as<ShopDudeAllowPermissionPopUp>(s).popUp, "closeButton");
            },
            10, false},
        {"ShopDudeFreePlaylistPopUp", [](FeaturePopUpTest& t) { t.manager->showShopDudeFreePlaylistPopUp(); },
            [](rt::Sprite& s) { return as<ShopDudeFreePlaylistPopUp>(s).animation; },
            [](rt::Sprite& s) { return ScreenLayout::findPart(as<ShopDudeFreePlaylistPopUp>(s).popUp, "closeButton"); },
            10, false},
    };
    return rows;
}

// Every popup slot of the registry's feature popups is filled by their registration, and a popup of
// the frame built with empty arguments has built nothing of its display.
TEST_F(FeaturePopUpTest, NothingIsBuiltBeforeTheStage)
{
    // Counts the popups derived from FeaturePopUp, including the video popup, which is exempt from
    // the child count further down.
    int frames = 0;
    for (const ScreenClass* slot : ScreenRegistry::instance().slots()) {
        if (slot->qualifiedName.rfind("ui.popups::", 0) != 0)
            continue;
        ASSERT_TRUE(slot->available()) << slot->name();
        // The popup is made here without being shown by the manager. Its display comes from
        // build(), which waits for onArrive(), so a child found now would mean that a constructor
        // had started building.
        auto popup = slot->buildForTesting();
        ASSERT_TRUE(popup) << slot->name();
        // Popups outside this frame may build whenever they like; they only have to be available
        // and constructible.
        if (!popup->classInfo().isSubclassOf(FeaturePopUp::classRecord()))
            continue;
        ++frames;
        // The video popup starts its search, and shows its loading panel, as it is made.
        if (slot->qualifiedName == "ui.popups::YouTubePopUp")
            continue;
        EXPECT_EQ(popup->numChildren(), 0) << slot->name();
    }
    // A lower bound, since the registry may hold more popups of this frame than the table has
    // rows. It also fails if the filters above let too few through, which would make the loop
    // prove little.
    EXPECT_GE(frames, static_cast<int>(frameRows().size()));
}

// Each row's popup replaces the one before it. On the 960 by 1440 stage x is 960 / 2 = 480, and y
// is 1440 less the lift: 1440 for lift 0 and 1430 for lift 10. Both scales must be 1.5, or the art
// would be stretched.
TEST_F(FeaturePopUpTest, EveryPopupStandsOnTheBottomEdgeScaledToTheStageWidth)
{
    for (const auto& row : frameRows()) {
        row.show(*this);
        auto popup = current();
        ASSERT_TRUE(popup) << row.name;
        EXPECT_EQ(popup->classInfo().name(), row.name);
        auto animation = row.animation(*popup);
        ASSERT_TRUE(animation) << row.name;
        EXPECT_DOUBLE_EQ(animation->x(), 480) << row.name;
        EXPECT_DOUBLE_EQ(animation->y(), 1440 - row.lift) << row.name;
        EXPECT_DOUBLE_EQ(animation->scaleX(), 1.5) << row.name;
        EXPECT_DOUBLE_EQ(animation->scaleY(), 1.5) << row.name;
    }
}

TEST_F(FeaturePopUpTest, TwoCloseTapsPlayTheExitAndRemoveThePopupOnce)
{
    for (const auto& row : frameRows()) {
        // The whole table runs inside one fixture, so the callback count and the recorded sounds
        // have to be cleared for each row.
        closed = 0;
        clickSounds().clearStarts();
        row.show(*this);
        auto popup = current();
        ASSERT_TRUE(popup) << row.name;
        // Lets the entrance play before the tap, so that the label read afterwards is the exit's
        // and not a leftover of the opening.
        loop.stepFrames(12);
        auto animation = row.animation(*popup);
        tap(row.closeButton(*popup));
        // Read after the first tap only, so it tells nothing about the sound of a second one.
        EXPECT_EQ(clickSounds().starts().size(), 1u) << row.name;
        EXPECT_EQ(animation->currentFrameLabel().value_or(""), "Exit") << row.name;
        // This tap falls within the exit, as no frame has run since the first. The popup must
        // still be there afterwards, and its end must be handled once, so the callback count is 1
        // and not 2.
        tap(row.closeButton(*popup));
        EXPECT_EQ(current(), popup) << row.name << ": still there during the exit";
        settle();
        EXPECT_FALSE(current()) << row.name;
        EXPECT_EQ(closed, row.hasCallback ? 1 : 0) << row.name;
    }
}

TEST_F(FeaturePopUpTest, APopupReplacedDuringItsExitLeavesTheNewOneAndCallsNothing)
{
    for (const auto& row : frameRows()) {
        closed = 0;
        row.show(*this);
        auto popup = current();
        tap(row.closeButton(*popup));
        // The replacement comes right after the tap, before a frame has run. The local variable
        // keeps the old popup alive, so its exit listener could still be called; the test for the
        // current popup is what stops it from removing the new one or running the callback.
        manager->showBonusPopUp("coin", 5);
        auto later = current();
        settle();
        EXPECT_EQ(current(), later) << row.name;
        EXPECT_EQ(closed, 0) << row.name;
        // Takes the bonus popup away, so the next row starts with no popup.
        manager->removePopup();
    }
}

// The popups of the free-coin offers, VIP, nudges and e-mail actions: each opens from its
// operation with its art and its texts, and its close button takes it away.
TEST_F(FeaturePopUpTest, TheOfferVipNudgeAndEmailPopupsOpenWithTheirArtAndTextsAndClose)
{
    std::vector<std::string> errors;
    // Gathers the log lines that begin with [Error]. The check at the end demands that none came
    // up while these popups were opened, read and closed.
    Logger::setConsole([&errors](const std::string& line) {
        if (line.rfind("[Error]", 0) == 0)
            errors.push_back(line);
    });
    // Here art is the name that the content symbol's manifest must carry, and texts pairs the path
    // of a field with the translation key whose text it must show.
    struct Row {
        const char* name;
        std::function<void(ScreenManager&)> show;
        const char* art;
        std::function<Clip(rt::Sprite&)> content;
        const char* closeButton;
        std::vector<std::pair<const char*, const char*>> texts;
    };
    const std::vector<Row> rows {
        {"NudgePopUp",
            [](ScreenManager& m) {
                m.showNudgePopup("opp", PresetMessage::listFromValue(rt::Value::array({"Hi"}), "Nudges"));
            },
            "PopUpNudge", [](rt::Sprite& s) { return as<NudgePopUp>(s).popUp; }, "closeButton",
            {{"title", "NUDGE_POPUP_TITLE"}, {"description", "NUDGE_POPUP_DESCRIPTION"}}},
        {"WhatsVipPopUp", [](ScreenManager& m) { m.showVipPopUp(); }, "WhatsVIPPopup",
            [](rt::Sprite& s) { return as<WhatsVipPopUp>(s).popUp; }, "closePopUpButton",
            {{"headerText", "WHATS_VIP_TITLE"}, {"otherFeatures", "WHATS_VIP_OTHER_FEATURES"}}},
        {"FreeCoinsPopUp", [](ScreenManager& m) { m.showFreeCoinsPopUp(); }, "EarnFreeCoinsPopUp",
            [](rt::Sprite& s) { return as<FreeCoinsPopUp>(s).popUp; }, "closeButton",
            {{"title", "FREE_COINS_QUESTION"}, {"sentence", "MANY_WAYS_TO_GET_FREE_COINS"},
                {"callToAction", "EARN_FREE_COINS"}, {"actionButton.textField", "GET_THEM_NOW"}}},
        {"EmailActionPopUp", [](ScreenManager& m) { m.showEmailActionPopUp(); }, "InviteFriendOption",
            [](rt::Sprite& s) { return as<EmailActionPopUp>(s).popUp; }, "header.closeButton",
            {{"header.textfield", "EMAIL_ACTION_TITLE"}}},
        {"ShopFreeCoinsOrPlaylistPopUp", [](ScreenManager& m) { m.showShopFreeCoinsOrPlaylistPopUp(); },
            "PopUpFreeCoinsOrPlaylist", [](rt::Sprite& s) { return as<ShopFreeCoinsOrPlaylistPopUp>(s).popUp; },
            "closeButton",
            {{"validateEmail", "VALIDATE_EMAIL"}, {"validateEmailGreenButton.textfield", "VALIDATE_EMAIL_BTN"},
                {"orSeparator", "OR"}, {"freePlaylist", "GET_A_FREE_PLAYLIST"},
                {"signInFacebook", "SIGN_IN_FB_FOR_FREE_PLAYLIST"},
                {"signInWithFacebookButton.textfield", "LOGIN_WITH_FB"}}},
        {"ShopDudeAllowPermissionPopUp", [](ScreenManager& m) { m.showShopDudeAllowPermissionPopUp(); },
            "PopUpShopDudeAllowPermission", [](rt::Sprite& s) { return as<ShopDudeAllowPermissionPopUp>(s).popUp; },
            "closeButton",
            {{"freePlaylist", "GET_A_FREE_PLAYLIST"}, {"allowPermission", "ALLOW_FB_PERMISSION_FOR_FREE_PLAYLIST"},
                {"allowButton.textfield", "ALLOW_BTN"}}},
        {"ShopDudeFreePlaylistPopUp", [](ScreenManager& m) { m.showShopDudeFreePlaylistPopUp(); },
            "PopUpShopDudeFreePlaylist", [](rt::Sprite& s) { return as<ShopDudeFreePlaylistPopUp>(s).popUp; },
            "closeButton",
            {{"freePlaylist", "GET_A_FREE_PLAYLIST"}, {"signInFacebook", "SIGN_IN_FB_FOR_FREE_PLAYLIST"},
                {"signInFacebookButton.textfield", "LOGIN_WITH_FB"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.show(*manager);
        auto popup = current();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->classInfo().name(), row.name);
        auto content = row.content(*popup);
        ASSERT_TRUE(content);
        // The manifest tells which art the content was really made from, which the popup's class
        // name alone would not show.
        auto* symbol = dynamic_cast<Symbol*>(content.get());
        ASSERT_TRUE(symbol && symbol->manifest());
        EXPECT_EQ(symbol->manifest()->name, row.art);
        // Compares with the translation and not with a literal, so a change of wording does not
        // break the test, while a field left with the art's own text does.
        for (const auto& [path, key] : row.texts)
            EXPECT_EQ(text(content, path), TranslationManager::getText(key)) << path;
        loop.stepFrames(12);
        tap(ScreenLayout::findPart(content, row.closeButton));
        EXPECT_EQ(current(), popup) << "still there during the exit";
        settle();
        EXPECT_FALSE(current());
    }
    EXPECT_EQ(errors, std::vector<std::string> {});
    // The console function refers to the local list of errors, so the logger is reset before that
    // list goes out of scope.
    Logger::resetForTesting();
}

TEST_F(FeaturePopUpTest, TheFreeCoinsOfferNamesTheReward)
{
    // Set before the popup is shown, because the reward is written into the text while the display
    // is built: {n} in the translation becomes 75.
    GameConstants::rewardForEmailValidation = 75;
    manager->showShopFreeCoinsOrPlaylistPopUp();
    EXPECT_EQ(text(currentAs<ShopFreeCoinsOrPlaylistPopUp>()->popUp, "freeCoins"), "Get 75 free coins!");
}

TEST_F(FeaturePopUpTest, TheTappedNudgeSlotIsSentOnceThePopupHasGone)
{
    testing::RecordingChatController chat;
    // A record, a plain text and a value of neither kind, which is left out.
    const auto messages = PresetMessage::listFromValue(
        rt::Value::array({rt::Value::object({{"id", "n1"}, {"text", "Your move!"}}), "Still there?", 5}), "Nudges");
    // The number 5 in the list is dropped, so two messages remain: slot0 shows the record's text,
    // slot1 the plain string, and slot2 is hidden for want of a message.
    manager->showNudgePopup("opp", messages);
    auto popup = currentAs<NudgePopUp>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(text(popup->popUp, "slot0.textfield"), "Your move!");
    EXPECT_EQ(text(popup->popUp, "slot1.textfield"), "Still there?");
    EXPECT_FALSE(ScreenLayout::findPart(popup->popUp, "slot2")->visible());
    loop.stepFrames(12);
    tap(ScreenLayout::findPart(popup->popUp, "slot1"));
    // The choice is stored at the tap, but the message leaves only when the exit has ended. That
    // delay is what lets the player still take it back.
    EXPECT_EQ(popup->chosenSlot(), 1);
    EXPECT_TRUE(chat.sentNudges.empty()) << "nothing goes out during the exit";
    settle();
    EXPECT_FALSE(current());
    using Sent = std::vector<std::pair<std::string, std::string>>;
    // The recorder holds the opponent and the text of slot1, once. Sending slot0's text, or
    // sending at the tap and again at the end, would fail here.
    EXPECT_EQ(chat.sentNudges, (Sent {{"opp", "Still there?"}}));

    // A slot tapped and then the close button: the player changed their mind.
    chat.sentNudges.clear();
    manager->showNudgePopup("opp", messages);
    popup = currentAs<NudgePopUp>();
    tap(ScreenLayout::findPart(popup->popUp, "slot0"));
    // Falls within the exit that the slot's tap began, and must cancel the choice although the
    // popup is already on its way out.
    tap(ScreenLayout::findPart(popup->popUp, "closeButton"));
    settle();
    EXPECT_FALSE(current());
    EXPECT_TRUE(chat.sentNudges.empty());

    // Replaced by another popup during the exit: the nudge is not sent behind that popup's back.
    manager->showNudgePopup("opp", messages);
    tap(ScreenLayout::findPart(currentAs<NudgePopUp>()->popUp, "slot0"));
    manager->showBonusPopUp("coin", 5);
    settle();
    // The list was still empty after the case before, so no clearing was needed; an entry now
    // could only come from the popup that was replaced.
    EXPECT_TRUE(chat.sentNudges.empty());
}

TEST_F(FeaturePopUpTest, TheFreeCoinsActionLeadsToTheCoinsTabAndTheCloseButtonNowhere)
{
    int coinTabs = 0;
    // Stands in for the real coins screen: it counts how often the screen is asked for and returns
    // an empty sprite, so the test needs nothing of the shop's display.
    ScreenRegistry::instance().ShopCoinsScreen.factory = [&coinTabs] {
        ++coinTabs;
        return rt::Sprite::create();
    };
    manager->showFreeCoinsPopUp();
    // The close button and the action button both end in the same exit. Running the close button
    // first shows that the exit alone does not open the shop.
    tap(ScreenLayout::findPart(currentAs<FreeCoinsPopUp>()->popUp, "closeButton"));
    settle();
    EXPECT_FALSE(current());
    EXPECT_EQ(coinTabs, 0);

    manager->showFreeCoinsPopUp();
    tap(ScreenLayout::findPart(currentAs<FreeCoinsPopUp>()->popUp, "actionButton"));
    // No frame has run since the tap, so the count must still be 0; after settle() it is 1.
    EXPECT_EQ(coinTabs, 0) << "the tab opens once the popup has gone";
    settle();
    EXPECT_FALSE(current());
    EXPECT_EQ(coinTabs, 1);
}

TEST_F(FeaturePopUpTest, TheShopOffersSignInOrAskThePermissionAndTheEmailOfferLeadsToValidation)
{
    // Two offers that lead to the same sign-in are tapped in turn. Each must name itself in the
    // second string, so the recorded pairs tell the popups apart and also give their order.
    manager->showShopDudeFreePlaylistPopUp();
    tap(ScreenLayout::findPart(currentAs<ShopDudeFreePlaylistPopUp>()->popUp, "signInFacebookButton"));
    settle();
    EXPECT_FALSE(current());
    manager->showShopFreeCoinsOrPlaylistPopUp();
    tap(ScreenLayout::findPart(currentAs<ShopFreeCoinsOrPlaylistPopUp>()->popUp, "signInWithFacebookButton"));
    settle();
    using Pairings = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(auth.pairings,
        (Pairings {{"Pair Facebok Account", "Shop Dude Free Playlist Popup"},
            {"Pair Facebok Account", "Shop Free Coins Or Playlist Popup"}}));

    manager->showShopFreeCoinsOrPlaylistPopUp();
    tap(ScreenLayout::findPart(currentAs<ShopFreeCoinsOrPlaylistPopUp>()->popUp, "validateEmailGreenButton"));
    settle();
    // The cast does the checking: after the exit the current popup must be the validation popup,
    // and neither the old offer nor nothing at all.
    EXPECT_TRUE(currentAs<ValidateEmailPopUp>());
}

// The type picks the texts: an empty type, fb and default itself all end up as default with the
// friends header, while social keeps its name and has the sharing header. The caption of the login
// button is the same for each.
TEST_F(FeaturePopUpTest, NotSignedWithFBTypesChooseTheirTexts)
{
    struct Case {
        const char* type;
        const char* used;
        const char* header;
    };
    for (const Case& c : {Case {"", "default", "FIND_FB_FRIENDS_HEADER"},
             Case {"fb", "default", "FIND_FB_FRIENDS_HEADER"}, Case {"default", "default", "FIND_FB_FRIENDS_HEADER"},
             Case {"social", "social", "SHARE_ON_FACEBOOK_BTN"}}) {
        manager->showNotSignedWithFBPopUp(c.type);
        auto popup = currentAs<NotSignedWithFBPopUp>();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->type(), c.used) << c.type;
        EXPECT_EQ(text(popup->notSignedWithFB, "content.headerText"), TranslationManager::getText(c.header)) << c.type;
        EXPECT_EQ(text(popup->notSignedWithFB, "content.facebookButton.textfield"),
            TranslationManager::getText("LOGIN_WITH_FB"));
    }
}

// The clip stands still when shown and starts after one frame. Thirteen frames are stepped in all,
// yet it is at frame 10, so the entrance has stopped there and does not run on into the exit.
TEST_F(FeaturePopUpTest, TheEntranceStartsOneFrameLater)
{
    manager->showNotSignedWithFBPopUp();
    auto symbol = currentAs<NotSignedWithFBPopUp>()->notSignedWithFB;
    EXPECT_FALSE(symbol->isPlaying());
    loop.stepFrames(1);
    EXPECT_TRUE(symbol->isPlaying());
    loop.stepFrames(12);
    EXPECT_EQ(symbol->currentFrame(), 10);
}

// The keys have no translation and come back as their own text, which the length check confirms.
// NINETEEN_CHARACTERS has 19 characters and goes from size 30 to 32; TWENTY_CHARACTERS_AB has 20
// and stays at 30, so the pair pins the limit from both sides.
TEST_F(FeaturePopUpTest, ButtonLabelsOfNineteenCharactersGrowAndLongerOnesKeepTheArtSize)
{
    for (auto [key, size] : {std::pair {"NINETEEN_CHARACTERS", 32.0}, std::pair {"TWENTY_CHARACTERS_AB", 30.0}}) {
        auto label = rt::TextField::create();
        label->setDefaultTextFormat(rt::TextFormat("Futura-Bold", 30.0));
        FeaturePopUp::setButtonLabel(label, key);
        EXPECT_EQ(label->text().size(), std::string(key).size());
        EXPECT_EQ(label->defaultTextFormat().size.value_or(0), size) << key;
    }
}

// No frame is stepped here, so both the pairing request and the callback must happen within the
// tap itself and not at the end of an exit.
TEST_F(FeaturePopUpTest, TheFacebookButtonPairsAndCallsBack)
{
    manager->showNotSignedWithFBPopUp("social", [this] { ++closed; });
    tap(ScreenLayout::findPart(currentAs<NotSignedWithFBPopUp>()->notSignedWithFB, "content.facebookButton"));
    ASSERT_EQ(auth.pairings.size(), 1u);
    EXPECT_EQ(
        auth.pairings[0], (std::pair<std::string, std::string> {"Pair Facebok Account", "Not Signed With FB Popup"}));
    EXPECT_EQ(closed, 1);
}

// The state text counts games played, not games left: 2 remaining of 5 gives 3/5, and 3 * 100 / 5
// = 60 is the frame. With none played the frame is 1, since frames start at 1 and not at 0. A
// target of 0 counts as full, which also avoids a division by zero.
TEST_F(FeaturePopUpTest, TheChatMeterShowsThePlayedShare)
{
    struct Case {
        int remaining, target;
        const char* state;
        int frame;
    };
    for (const Case& c :
        {Case {2, 5, "3/5", 60}, Case {5, 5, "0/5", 1}, Case {0, 5, "5/5", 100}, Case {0, 0, "0/0", 100}}) {
        manager->showInfoChatMessageEnabledInPopup("Ann", c.remaining, c.target);
        auto popup = currentAs<InfoChatMessageEnabledInPopup>();
        EXPECT_EQ(text(popup->content, "stateText"), c.state);
        EXPECT_EQ(text(popup->content, "underStateText"), c.state);
        EXPECT_EQ(popup->content->currentFrame(), c.frame) << c.state;
    }
    manager->showInfoChatMessageEnabledInPopup("Ann", 2, 5);
    EXPECT_EQ(text(currentAs<InfoChatMessageEnabledInPopup>()->content, "description"),
        "Play 2 more games with Ann to chat together.");
    // More games than the target would come to 7 * 100 / 5 = 140; the frame must stay at 100.
    EXPECT_EQ(InfoChatMessageEnabledInPopup::meterFrame(7, 5), 100);
}

// The type decides on the picture as well as the wording, and the amount goes into the text. Both
// pictures are checked in each case, so a popup that left both visible would fail.
TEST_F(FeaturePopUpTest, TheBonusShowsTheImageOfItsType)
{
    struct Case {
        const char* type;
        bool coins, powerUps;
        const char* message;
    };
    for (const Case& c : {Case {"coin", true, false, "You received 150 coins!"},
             Case {"powerup", false, true, "You received 150 power-ups!"}}) {
        manager->showBonusPopUp(c.type, 150);
        auto popup = currentAs<BonusPopUp>();
        EXPECT_EQ(ScreenLayout::findPart(popup->bonusPopUp, "coinsImage")->visible(), c.coins) << c.type;
        EXPECT_EQ(ScreenLayout::findPart(popup->bonusPopUp, "powerUpImage")->visible(), c.powerUps) << c.type;
        EXPECT_EQ(text(popup->bonusPopUp, "message"), c.message);
    }
}

// Sends the request without starting the exit. Frames are stepped before the popup is looked up
// again, so a delayed removal would be noticed too.
TEST_F(FeaturePopUpTest, ContactingSupportLeavesTheBannedPopupOpen)
{
    manager->showInfoBannedUserPopup();
    auto popup = currentAs<InfoBannedUserPopup>();
    tap(ScreenLayout::findPart(popup->infoBannedUser, "contactUsButton"));
    settle();
    EXPECT_EQ(game.calls, std::vector<std::string> {"sendUnblockRequest"});
    EXPECT_EQ(current(), popup);
}

// Makes a challenge that carries nothing but the number of messages received from the opponent,
// nested under chat as initWithObject() reads it.
std::shared_ptr<PvPStatus> challengeWith(int messagesReceived)
{
    auto status = std::make_shared<PvPStatus>();
    rt::Value chat = rt::Value::newObject();
    chat.set("messagesReceivedCount", messagesReceived);
    rt::Value data = rt::Value::newObject();
    data.set("chat", chat);
    status->initWithObject(data);
    return status;
}

// Two conditions have to hold together: chat is on and at least one message has come in. The
// second and third case each break one of them, so neither condition can be dropped unnoticed.
TEST_F(FeaturePopUpTest, TheDeleteCheckBoxShowsOnlyForAWritingOpponentWithChatOn)
{
    struct Case {
        bool chat;
        int messages;
        bool shown;
    };
    for (const Case& c : {Case {true, 3, true}, Case {true, 0, false}, Case {false, 3, false}}) {
        GameConstants::isChatActivated = c.chat;
        manager->showDeleteUserConfirmationPopUp(challengeWith(c.messages));
        auto popup = currentAs<DeleteUserConfirmationPopup>();
        EXPECT_EQ(ScreenLayout::findPart(popup->content, "reportCheckmark")->visible(), c.shown);
    }
}

TEST_F(FeaturePopUpTest, DeletingReportsOnlyWithTheBoxTickedAndOnce)
{
    GameConstants::isChatActivated = true;
    struct Case {
        int taps;
        bool report;
    };
    // The box starts unticked and each tap turns it over, so 0 and 2 taps delete without a report
    // and 1 tap deletes with one.
    for (const Case& c : {Case {0, false}, Case {1, true}, Case {2, false}}) {
        pvp.deleteRequests.clear();
        auto status = challengeWith(1);
        manager->showDeleteUserConfirmationPopUp(status);
        auto popup = currentAs<DeleteUserConfirmationPopup>();
        for (int i = 0; i < c.taps; ++i)
            tap(ScreenLayout::findPart(popup->content, "reportCheckmark"));
        auto box = ScreenLayout::findPart<rt::MovieClip>(popup->content, "reportCheckmark");
        EXPECT_EQ(box->currentFrameLabel().value_or(""), c.taps % 2 ? "checked" : "unchecked");
        tap(ScreenLayout::findPart(popup->content, "yesButton"));
        // A second yes and then a no arrive while the popup is closing. The first answer stands,
        // so the list must hold one request.
        tap(ScreenLayout::findPart(popup->content, "yesButton"));
        tap(ScreenLayout::findPart(popup->content, "noButton"));
        settle();
        EXPECT_EQ(pvp.deleteRequests,
            (std::vector<std::pair<std::string, bool>> {{status->getOpponentId().value_or(""), c.report}}));
        EXPECT_FALSE(current());
    }
}

TEST_F(FeaturePopUpTest, ThePowerUpAnswerSavesTheReminderOnlyOnYes)
{
    std::vector<std::string> answers;
    manager->showUserPowerUpConfirmationPopup([&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    auto popup = currentAs<UsePowerUpConfirmationPopup>();
    // Ticking the box alone must store nothing. The no that follows is the first answer, the later
    // yes is ignored, and so the setting stays unsaved even though the box is ticked.
    tap(ScreenLayout::findPart(popup->content, "reportCheckmark"));
    tap(ScreenLayout::findPart(popup->content, "noButton"));
    tap(ScreenLayout::findPart(popup->content, "yesButton"));
    settle();
    EXPECT_EQ(answers, std::vector<std::string> {"no"});
    EXPECT_FALSE(SettingsController::dontShowChatConfirmationPowerUpAgain());

    manager->showUserPowerUpConfirmationPopup([&] { answers.push_back("yes"); }, [&] { answers.push_back("no"); });
    tap(ScreenLayout::findPart(currentAs<UsePowerUpConfirmationPopup>()->content, "yesButton"));
    // Checked without stepping a frame, so the yes callback has to run within the tap. The box was
    // not touched this time, and the saved setting is therefore false.
    EXPECT_EQ(answers, (std::vector<std::string> {"no", "yes"}));
    EXPECT_EQ(SettingsController::dontShowChatConfirmationPowerUpAgain(), std::optional<bool>(false));
}

// The callback opens a bonus popup inside the tap. When the answered popup then comes to its end,
// it is no longer the current one and must leave the bonus popup alone.
TEST_F(FeaturePopUpTest, AYesThatOpensAnotherPopupKeepsIt)
{
    manager->showUserPowerUpConfirmationPopup([this] { manager->showBonusPopUp("coin", 1); }, [] {});
    tap(ScreenLayout::findPart(currentAs<UsePowerUpConfirmationPopup>()->content, "yesButton"));
    settle();
    EXPECT_TRUE(currentAs<BonusPopUp>());
}

// The limit is put into the text when the popup is shown: 30 at first, and 40 once the setting has
// been changed and the popup opened again. In premium mode the VIP popup states 50.
TEST_F(FeaturePopUpTest, TheLimitPopupsStateTheLimitInForce)
{
    manager->showTooManyChallengesPopUp();
    auto standard = currentAs<TooManyChallengesPopUp>();
    EXPECT_EQ(text(standard->popUp, "limit"), "You have reached the limit of 30 challenges.");
    EXPECT_EQ(text(standard->popUp, "description"), "VIP players can have up to 100 challenges.");

    GameConstants::maxDisplayedChallengesFree = 40;
    manager->showTooManyChallengesPopUp();
    EXPECT_EQ(
        text(currentAs<TooManyChallengesPopUp>()->popUp, "limit"), "You have reached the limit of 40 challenges.");

    GameConstants::isPremium = true;
    manager->showTooManyChallengesVipPopUp();
    auto vip = currentAs<TooManyChallengesVipPopUp>();
    EXPECT_EQ(text(vip->popUp, "limit"), "You have reached the limit of 50 challenges.");
    // The closing table uses this popup's okButton; here the close button is shown to take it away
    // as well.
    tap(ScreenLayout::findPart(vip->popUp, "closeButton"));
    settle();
    EXPECT_FALSE(current());
}

TEST_F(FeaturePopUpTest, WithoutAnAddressTheEmailPopupAsksForOneAndLeadsToTheAccountSettings)
{
    int settingsShown = 0;
    // Counts the visits to the settings and returns an empty sprite, so the tap further down can
    // be followed without the real screen.
    ScreenRegistry::instance().AccountSettingsScreen.factory = [&](const std::shared_ptr<User>&) {
        ++settingsShown;
        return rt::Sprite::create();
    };
    GameConstants::rewardForEmailValidation = 0;
    manager->showValidateEmailPopUp();
    auto popup = currentAs<ValidateEmailPopUp>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isInvalidEmail());
    EXPECT_EQ(popup->popUp->currentFrameLabel().value_or(""), "invalidEmail");
    // This popup stands 10 above the bottom edge: 1440 - 10 = 1430.
    EXPECT_DOUBLE_EQ(popup->animation->y(), 1430);
    EXPECT_EQ(text(popup->popUp, "getFreeCoinsText"), "Get 0 free coins!");
    // Both events are expected, in this order, from showing the popup alone, as nothing has been
    // tapped yet.
    EXPECT_EQ(
        game.events, (std::vector<std::string> {"Display Popup Lobby Validate Email", "Display Validate email popup"}));

    tap(ScreenLayout::findPart(popup->popUp, "changeEmailButton"));
    EXPECT_EQ(settingsShown, 1);
    // No frame has run, so the popup has to go with the screen change and not at the end of an
    // exit.
    EXPECT_FALSE(current());
    // Shown while an exit of the earlier popup might still be pending. After the frames have run
    // the new popup must be untouched.
    manager->showBonusPopUp("coin", 1);
    auto later = current();
    settle();
    EXPECT_EQ(current(), later);
}

TEST_F(FeaturePopUpTest, EachEmailPopupStateShowsOnlyItsOwnButtonsEachWithItsCaption)
{
    // The account data comes from the platform library, which has to be set up on the test's loop
    // without a network before the cases feed it.
    ASSERT_TRUE(brim::testing::configureOffline(loop.loop()));
    struct Case {
        const char* name;
        bool address; // the platform account holds an e-mail address
        std::vector<std::pair<std::string, std::string>> captions; // button, caption
        std::vector<std::string> absent;
    };
    // The two states are opposites: with an address the popup offers to send the mail again and
    // can be closed, without one it offers the change of address and has no close button.
    const Case cases[] = {
        {"validate", true, {{"resendEmailButton.textField", "POPUP_VALIDATE_RESEND"}, {"closeButton", ""}},
            {"changeEmailButton", "validateEmailAddressText"}},
        {"invalid", false, {{"changeEmailButton.buttonText", "OK_BTN"}},
            {"resendEmailButton", "closeButton", "clickLinkToValidateText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Value emails = c.address ? rt::Value::array({rt::Value("me@mail.test")}) : rt::Value::newArray();
        // The account record is put in place first and then named as the player's own. The new
        // User below starts from that, so the second case does not keep the address of the first.
        brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me-brim"}, {"emails", emails}}));
        brim::Brim::setMeID(std::string("me-brim"));
        game.user = std::make_shared<User>();
        manager->showValidateEmailPopUp();
        auto popup = currentAs<ValidateEmailPopUp>();
        ASSERT_TRUE(popup);
        ASSERT_EQ(popup->isInvalidEmail(), !c.address);
        for (const auto& [path, key] : c.captions) {
            auto part = ScreenLayout::findPart(popup->popUp, path);
            ASSERT_TRUE(part) << path;
            // An empty key marks a button without a caption, for which being there is enough.
            if (!key.empty()) {
                EXPECT_EQ(text(popup->popUp, path), TranslationManager::getText(key)) << path;
            }
        }
        // These parts must not be found at all; being hidden would not do, because findPart()
        // gives hidden parts as well.
        for (const auto& name : c.absent)
            EXPECT_FALSE(ScreenLayout::findPart(popup->popUp, name)) << name;
        manager->removePopup();
        settle();
    }
    // Lets outstanding work of the offline library finish on this loop and resets it, while the
    // loop still exists.
    brim::testing::settleAndReset(loop.loop());
}

TEST_F(FeaturePopUpTest, TheCoachMarkOpensTheShopOnlyFromItsCircleAndGoesOnAnyTap)
{
    manager->showPickAPlaylistPopUp();
    auto popup = currentAs<PickAPlaylistPopUp>();
    ASSERT_TRUE(popup);
    loop.stepFrames(10);
    EXPECT_EQ(text(popup->content, "dialogBox.text"), "Hi !\nPick a playlist in the shop to play more music.");
    // A tap beside the circle only dismisses the mark. No frame is stepped before the check, so
    // the popup goes at once, without an exit animation.
    tap(popup->content);
    EXPECT_FALSE(current());
    EXPECT_TRUE(shop.calls.empty());

    manager->showPickAPlaylistPopUp();
    popup = currentAs<PickAPlaylistPopUp>();
    auto circle = ScreenLayout::findPart(popup->background, "transparentCircle");
    tap(circle);
    // The second tap reaches a circle whose popup has already gone. One entry in the shop's calls
    // shows that it had no effect.
    tap(circle);
    EXPECT_FALSE(current());
    EXPECT_EQ(shop.calls, std::vector<std::string> {"playlists||1"});
}

// Facebook needs a user id, the tweet and the text message need the device's support, and e-mail
// is offered in each case. The buttons that are shown must close up, with no gap for a hidden one.
TEST_F(FeaturePopUpTest, TheInviteOptionsStackOnlyTheChannelsTheDeviceServes)
{
    struct Case {
        bool facebook, twitter, sms;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case {false, false, false, {"emailButton"}},
             Case {true, true, true, {"facebookButton", "tweetButton", "emailButton", "textButton"}},
             Case {false, true, false, {"tweetButton", "emailButton"}}}) {
        game.userFacebookId = c.facebook ? std::optional<std::string>("fb1") : std::nullopt;
        AirCapabilities::instance().scriptForTesting().hasTwitter = c.twitter;
        AirCapabilities::instance().scriptForTesting().hasSMS = c.sms;
        manager->showInviteFriendPopUp();
        auto popup = currentAs<InviteFriendPopUp>();
        ASSERT_TRUE(popup);
        auto header = ScreenLayout::findPart(popup->popup(), "header");
        // The first button stands 40 below the header, cut to a whole number. Each visible button
        // then moves y on by BUTTON_STEP, while a hidden one is skipped before that happens.
        double y = std::trunc(header->y() + header->height() + 40);
        std::vector<std::string> shown;
        // The names are in stacking order from top to bottom, since the expected y grows along
        // this list.
        for (const char* name : {"facebookButton", "tweetButton", "emailButton", "textButton", "natterlyButton"}) {
            auto button = ScreenLayout::findPart(popup->popup(), name);
            if (!button->visible())
                continue;
            shown.push_back(name);
            EXPECT_DOUBLE_EQ(button->y(), y) << name;
            y += InviteFriendPopUp::BUTTON_STEP;
        }
        EXPECT_EQ(shown, c.shown);
        // After the loop y is one step past the last button, so the background has to grow with
        // the number shown: with two buttons it reaches two steps below the first place, plus 40.
        EXPECT_DOUBLE_EQ(ScreenLayout::findPart(popup->popup(), "background")->height(), y - header->y() + 40);
    }
}

TEST_F(FeaturePopUpTest, AnInviteChannelStartsBeforeTheExitAndTheHeaderClosesSilently)
{
    // Without this the text button would be hidden, as the stacking test shows, and the tap would
    // not be a real case.
    AirCapabilities::instance().scriptForTesting().hasSMS = true;
    auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
    manager->showInviteFriendPopUp();
    auto popup = currentAs<InviteFriendPopUp>();
    tap(ScreenLayout::findPart(popup->popup(), "textButton"));
    // Checked before any frame has run, so the message is asked for at the tap and not after the
    // exit.
    EXPECT_EQ(AirCapabilities::valuesOf(*asked, "textMessage").size(), 1u);
    EXPECT_EQ(game.events, std::vector<std::string> {"Invite Friend Text"});
    EXPECT_EQ(clickSounds().starts().size(), 1u);
    settle();
    EXPECT_FALSE(current());

    clickSounds().clearStarts();
    manager->showInviteFriendPopUp();
    tap(ScreenLayout::findPart(currentAs<InviteFriendPopUp>()->popup(), "header.closeButton"));
    // The header's button closes without the click sound, unlike the channel buttons, so the
    // sounds recorded earlier had to be cleared first.
    EXPECT_TRUE(clickSounds().starts().empty());
    settle();
    EXPECT_FALSE(current());
    EXPECT_TRUE(share.shares.empty());
}

struct VideoCase {
    const char* name;
    // The URL schemes that the scripted device claims it can open; which of them are present
    // decides where the video goes.
    std::vector<std::string> schemes;
    bool premium;
    const char* channel;
    const char* opened;
};

// The choice has an order: Chrome if its scheme can be opened, then the video app, then the watch
// page. The first case offers both schemes and expects Chrome. Chrome also gets a link back to the
// game, which differs for the premium edition, with its colon and slashes written as %3A%2F%2F so
// that they stay inside one parameter.
TEST_F(FeaturePopUpTest, TheVideoGoesToChromeTheAppOrTheWatchPage)
{
    for (const VideoCase& c :
        {VideoCase {"chrome before the app", {"googlechrome-x-callback://", "youtube://"}, false, "Chrome App",
             "googlechrome-x-callback://x-callback-url/open/?x-source=Brimble&x-success=brimble%3A%2F%2F"
             "&url=https%3A%2F%2Fm.youtube.com%2Fwatch%3Fv%3Dab-C_1"},
            VideoCase {"premium return link", {"googlechrome-x-callback://"}, true, "Chrome App",
                "googlechrome-x-callback://x-callback-url/open/?x-source=Brimble&x-success=brimble-premium%3A%2F%2F"
                "&url=https%3A%2F%2Fm.youtube.com%2Fwatch%3Fv%3Dab-C_1"},
            VideoCase {"the app", {"youtube://"}, false, "YouTube App", "youtube://ab-C_1"},
            VideoCase {"the watch page", {}, false, "Default", "https://m.youtube.com/watch?v=ab-C_1"}}) {
        // Capabilities and recorder are renewed for each case, or schemes and opened addresses of
        // the case before would still count.
        AirCapabilities::resetForTesting();
        AirCapabilities::instance().scriptForTesting().openableURLs = c.schemes;
        auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
        GameConstants::isPremium = c.premium;
        game.events.clear();
        auto song = std::make_shared<Song>();
        song->artist = "Band";
        song->title = "Tune";
        manager->showYouTubePopUp(song, "u1", [] {});
        ASSERT_TRUE(currentAs<YouTubePopUp>());
        ASSERT_FALSE(testing::ScriptedVideoSearch::searches().empty());
        // The query is the artist, a space and the title. It is sent as soon as the popup is
        // shown, before any tap.
        EXPECT_EQ(testing::ScriptedVideoSearch::searches().back()->query, "Band Tune");
        testing::ScriptedVideoSearch::searches().back()->finish({"ab-C_1"});
        EXPECT_EQ(AirCapabilities::valuesOf(*asked, "openURL"), std::vector<std::string> {c.opened}) << c.name;
        EXPECT_EQ(game.events, std::vector<std::string> {"YouTube Video Loaded"}) << c.name;
        // Opening the video elsewhere does not close the popup. It keeps its loading panel until
        // removeYoutubeVideo() takes it away.
        EXPECT_EQ(currentAs<YouTubePopUp>()->state(), YouTubePopUp::LOADING_CONTENT);
        manager->removeYoutubeVideo();
        EXPECT_FALSE(current());
    }
}

// Both ways to fail end alike: nothing is opened and the error panel appears. The id in the
// successful search holds &, = and slashes, which could add parameters or path parts to the
// address, so it has to be refused.
TEST_F(FeaturePopUpTest, ABadVideoIdOrAFailedSearchShowsTheCannotLoadPanel)
{
    for (bool failed : {false, true}) {
        AirCapabilities::resetForTesting();
        auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
        int closes = 0;
        manager->showYouTubePopUp(std::make_shared<Song>(), "u1", [&] { ++closes; });
        auto popup = currentAs<YouTubePopUp>();
        auto* search = testing::ScriptedVideoSearch::searches().back();
        if (failed)
            search->fail();
        else
            search->finish({"x&list=1/../"});
        EXPECT_TRUE(AirCapabilities::valuesOf(*asked, "openURL").empty());
        EXPECT_EQ(popup->state(), YouTubePopUp::CONNECTION_ERROR_TYPE);
        auto panel = std::dynamic_pointer_cast<YoutubeNoResultBackground>(popup->panel());
        ASSERT_TRUE(panel && panel->content);
        EXPECT_EQ(text(panel->content, "message"), "The video cannot be loaded right now.");
        // The OK button removes the popup at once and reports the close a single time.
        tap(panel->content->getChildByName("okButton"));
        EXPECT_FALSE(current());
        EXPECT_EQ(closes, 1);
    }
    // Letters and digits are accepted and an empty id is not. The ids of other tests, such as
    // ab-C_1, show that a hyphen, an underscore and a shorter length pass too.
    EXPECT_TRUE(YouTubePopUp::isValidVideoId("dQw4w9WgXcQ"));
    EXPECT_FALSE(YouTubePopUp::isValidVideoId(""));
}

// The popup is closed first and the search answers afterwards. The local variable keeps the popup
// alive, so the late answer can still reach it and has to be ignored there, not merely lost with
// the object.
TEST_F(FeaturePopUpTest, ClosingTheVideoBeforeTheSearchEndsIgnoresItsResult)
{
    auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
    int closes = 0;
    manager->showYouTubePopUp(std::make_shared<Song>(), "u1", [&] { ++closes; });
    auto popup = currentAs<YouTubePopUp>();
    auto* search = testing::ScriptedVideoSearch::searches().back();
    tap(ScreenLayout::findPart(popup->panel(), "closeButton"));
    EXPECT_FALSE(current());
    EXPECT_EQ(closes, 1);
    search->finish({"abc"});
    EXPECT_TRUE(AirCapabilities::valuesOf(*asked, "openURL").empty());
    // Asks for the removal of a video that has already been closed; the callback count must stay
    // at 1.
    manager->removeYoutubeVideo();
    EXPECT_EQ(closes, 1);
}

// With both buttons visible Facebook stands at 140. When the device cannot post pictures on
// Twitter, that button is hidden and Facebook moves down to 220, so that it does not leave a hole
// below.
TEST_F(FeaturePopUpTest, WithoutTwitterPicturesOnlyFacebookStandsMidway)
{
    for (bool pictures : {true, false}) {
        AirCapabilities::instance().scriptForTesting().canPostPictureOnTwitter = pictures;
        manager->showScreenshotPublishOptions(nullptr);
        auto popup = currentAs<ScreenshotPublishOptionsPopUp>();
        auto facebook = ScreenLayout::findPart(popup->popUp, "facebookButton");
        auto twitter = ScreenLayout::findPart(popup->popUp, "twitterButton");
        EXPECT_EQ(twitter->visible(), pictures);
        EXPECT_DOUBLE_EQ(facebook->y(), pictures ? 140 : 220);
    }
}

TEST_F(FeaturePopUpTest, FacebookWithoutALoginOpensTheNotSignedInPopupInstead)
{
    manager->showScreenshotPublishOptions(nullptr);
    // Without a login the tap swaps the popup for the sign-in popup at once, of the social type,
    // and publishes nothing.
    tap(ScreenLayout::findPart(currentAs<ScreenshotPublishOptionsPopUp>()->popUp, "facebookButton"));
    auto notSigned = currentAs<NotSignedWithFBPopUp>();
    ASSERT_TRUE(notSigned);
    EXPECT_EQ(notSigned->type(), "social");
    EXPECT_TRUE(screenshots.published.empty());

    game.facebookLoggedIn = true;
    manager->showScreenshotPublishOptions(nullptr);
    tap(ScreenLayout::findPart(currentAs<ScreenshotPublishOptionsPopUp>()->popUp, "facebookButton"));
    // Follows the first tap without a frame between them, so the same popup is still current and
    // takes both. Two entries, in the order of the taps, must be recorded.
    tap(ScreenLayout::findPart(currentAs<ScreenshotPublishOptionsPopUp>()->popUp, "twitterButton"));
    ASSERT_EQ(screenshots.published.size(), 2u);
    EXPECT_EQ(screenshots.published[0].where, "facebook");
    EXPECT_EQ(screenshots.published[1].where, "twitter");
}

struct ShareOutcome {
    // Two optionals keep apart what a plain string could not: an empty message that was sent, and
    // no message at all.
    std::optional<std::string> text;
    std::optional<std::string> failure;
};

TEST_F(FeaturePopUpTest, TheShareMessageAnswersOnceWhicheverWayItGoes)
{
    NativeText::resetForTesting();
    auto song = std::make_shared<Song>();
    song->title = "Tune";
    song->artist = "Band";
    struct Case {
        const char* name;
        std::function<void(FeaturePopUpTest&, ShareSomethingPopup&)> act;
        std::optional<std::string> text;
        std::optional<std::string> failure;
    };
    // Four ways to end the popup. Sending answers with the text, even if that is empty; quitting
    // and being replaced by another popup both answer with the same failure.
    const std::vector<Case> cases {
        {"send the default",
            [](FeaturePopUpTest&, ShareSomethingPopup& p) { tap(ScreenLayout::findPart(p.panel(), "btnSend")); },
            "Listen to this song with me on Brimble!", std::nullopt},
        {"send empty",
            [](FeaturePopUpTest&, ShareSomethingPopup& p) {
                p.field()->setText("");
                tap(ScreenLayout::findPart(p.panel(), "btnSend"));
            },
            "", std::nullopt},
        {"quit", [](FeaturePopUpTest&, ShareSomethingPopup& p) { tap(ScreenLayout::findPart(p.panel(), "btnQuit")); },
            std::nullopt, "user closed ShareBrimbleup"},
        {"replaced by another popup",
            [](FeaturePopUpTest& t, ShareSomethingPopup&) { t.manager->showBonusPopUp("coin", 1); }, std::nullopt,
            "user closed ShareBrimbleup"},
    };
    for (const Case& c : cases) {
        auto future = manager->showShareVuriVirup(song);
        auto popup = currentAs<ShareSomethingPopup>();
        ASSERT_TRUE(popup && future) << c.name;
        EXPECT_EQ(text(popup->panel(), "firstLine"), "Tune");
        // Shared with the callbacks, which may be called later than this turn of the loop and must
        // still find a place to write to.
        auto outcome = std::make_shared<ShareOutcome>();
        future->onSuccess([outcome](const rt::Value& v) { outcome->text = v.toString(); });
        future->onError([outcome](const Failure& f) { outcome->failure = f.value().toString(); });
        c.act(*this, *popup);
        // A quit after the popup has already answered. If it were taken as a second answer, the
        // send cases would now hold a failure next to their text.
        tap(ScreenLayout::findPart(popup->panel(), "btnQuit"));
        EXPECT_EQ(outcome->text, c.text) << c.name;
        EXPECT_EQ(outcome->failure, c.failure) << c.name;
        // The native text field lies outside the display list, so it has to be taken away
        // separately; finding it by its id would mean that it was left on the screen.
        EXPECT_FALSE(NativeText::getById(ShareSomethingPopup::SHARE_SONG_MESSAGE_TEXTFIELD)) << c.name;
        manager->removePopup();
    }
}

TEST_F(FeaturePopUpTest, TheShareCounterFollowsTheMessageUpToAHundred)
{
    NativeText::resetForTesting();
    manager->showShareVuriVirup(std::make_shared<Song>());
    auto popup = currentAs<ShareSomethingPopup>();
    popup->field()->setText("abc");
    // Called by hand, because setting the text from code is no keystroke. The counter is brought
    // up to date by this callback: three letters give 3/100.
    popup->field()->onChangeCallback();
    EXPECT_EQ(text(popup->panel(), "textLength"), "3/100");
    EXPECT_EQ(popup->field()->maxChars(), 100);
}

// The social sheet: a venue opened on the map, a song told to a friend, a wall post.
struct SocialFeaturePopUpTest : FeaturePopUpTest {
    SocialFeaturePopUpTest()
    {
        game.screens = manager;
        // Keeps lines of warning level or above that begin with the sheet's own tag, so warnings
        // from other parts do not disturb the comparison.
        Logger::logCallback = [this](const std::string& title, const std::string& detail, int level) {
            if (level >= Logger::LEVEL_WARN && title.rfind("[SocialFeaturePopUp]", 0) == 0)
                errors.push_back(title + detail);
        };
        rt::setNavigationHandler(
            [this](const rt::URLRequest& request, const std::string&) { opened.push_back(request.url()); });
    }
    // The handler refers to this fixture, so it is removed here, before the lists it writes to are
    // destroyed.
    ~SocialFeaturePopUpTest() override { rt::setNavigationHandler(nullptr); }
    // The result is null if another popup came up instead of the sheet, as happens without a
    // login. The callback notes whether some popup was still shown when it ran, which tells apart
    // a call before the removal and one after it.
    std::shared_ptr<SocialFeaturePopUp> show(const char* type, const rt::Value& data = rt::Value::null())
    {
        manager->showSocialFeaturePopUp(type, game.facebookLoggedIn, data,
            [this] { closeOrder.push_back(current() ? "callback while shown" : "callback after removal"); });
        return currentAs<SocialFeaturePopUp>();
    }
    static rt::Value concert(const char* name, const char* city, const char* region, const char* country)
    {
        return rt::Value::object(
            {{"venue", rt::Value::object({{"name", name}, {"city", city}, {"region", region}, {"country", country}})}});
    }

    QuizController quiz;
    SessionController session;
    std::vector<std::string> opened;
    std::vector<std::string> errors;
    std::vector<std::string> closeOrder;
};

// The parts are encoded one by one and then joined with plus signs. A space becomes +, an
// ampersand %26, and the two UTF-8 bytes of the u with dots %C3%BC. An empty region still takes
// its place, hence the two plus signs after New+York.
TEST_F(SocialFeaturePopUpTest, EachVenuePartIsEncodedIntoTheMapQuery)
{
    struct Case {
        const char* name;
        rt::Value data;
        const char* query;
    };
    for (const Case& c : {Case {"the example", concert("Blue Note", "New York", "NY", "United States"),
                              "Blue+Note+New+York+NY+United+States"},
             Case {"no region", concert("Blue Note", "New York", "", "United States"),
                 "Blue+Note+New+York++United+States"},
             Case {"an ampersand stays in its part", concert("Rock & Roll Hall", "Cleveland", "OH", "US"),
                 "Rock+%26+Roll+Hall+Cleveland+OH+US"},
             Case {"non-ASCII", concert("Z\xc3\xbcri Halle", "Z\xc3\xbcrich", "ZH", "Schweiz"),
                 "Z%C3%BCri+Halle+Z%C3%BCrich+ZH+Schweiz"}}) {
        opened.clear();
        auto popup = show("showMapVenue", c.data);
        ASSERT_TRUE(popup) << c.name;
        tap(ScreenLayout::findPart(popup->content(), "yesButton"));
        EXPECT_EQ(
            opened, std::vector<std::string>({std::string("https://maps.google.com/?q=") + c.query + "&num=1&z=15"}))
            << c.name;
        EXPECT_EQ(current(), popup) << "the popup stays open: " << c.name;
        // Opening the map leaves the sheet standing, so it is taken away by hand before the next
        // venue.
        manager->removePopup();
    }
}

TEST_F(SocialFeaturePopUpTest, TheSheetStandsAboveTheBottomAndItsExitCallsBackBeforeTheRemoval)
{
    // The venue is a plain string here and not an object, which is the data the yes button must
    // refuse with one logged message.
    auto popup = show("showMapVenue", rt::Value::object({{"venue", "somewhere"}}));
    ASSERT_TRUE(popup);
    const auto& container = popup->container();
    EXPECT_DOUBLE_EQ(container->x(), 480);
    // The sheet is lifted by 605 design units, which the scale turns into 907.5 on this stage, so
    // y is 1440 - 907.5 = 532.5.
    EXPECT_DOUBLE_EQ(container->y(), 1440 - 605 * 1.5);
    EXPECT_DOUBLE_EQ(container->scaleX(), 1.5);
    EXPECT_EQ(text(popup->content(), "title"), TranslationManager::getText("GET_DIRECTION"));
    tap(ScreenLayout::findPart(popup->content(), "yesButton"));
    EXPECT_TRUE(opened.empty()) << "no venue, no map";
    EXPECT_EQ(errors,
        std::vector<std::string>({"[SocialFeaturePopUp] - data object should be of type BandsInTownEventData"}));
    tap(ScreenLayout::findPart(popup->content(), "noButton"));
    // The second tap during the exit must not lead to a second callback. The single entry also
    // shows that the callback runs before the removal, unlike the closed callback of close().
    tap(ScreenLayout::findPart(popup->content(), "noButton"));
    settle();
    EXPECT_FALSE(current());
    EXPECT_EQ(closeOrder, std::vector<std::string>({"callback while shown"}));
}

TEST_F(SocialFeaturePopUpTest, WithoutTextMessagesTheSmsButtonIsGreyAndDoesNothing)
{
    AirCapabilities::instance().scriptForTesting().hasSMS = false;
    auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
    GameConstants::isNatterlyOut = false;
    auto popup = show("tellAFriend");
    ASSERT_TRUE(popup);
    popup->song = std::make_shared<Song>();
    auto sms = ScreenLayout::findPart(popup->content(), "textMessageBtn");
    ASSERT_TRUE(sms);
    const auto filters = sms->filters();
    ASSERT_EQ(filters.size(), 1u);
    const auto* grey = std::get_if<rt::ColorMatrixFilter>(&filters[0]);
    ASSERT_TRUE(grey);
    // Each colour row has a third of red, green and blue, so the three outputs are equal and the
    // button turns grey; the last row leaves alpha alone. The two constants differ in their final
    // digits because the matrix is compared exactly, rounding included.
    const double d = 0.33333333333333337, t = 0.3333333333333333;
    EXPECT_EQ(grey->matrix, (std::array<double, 20> {d, t, t, 0, 0, t, d, t, 0, 0, t, t, d, 0, 0, 0, 0, 0, 1, 0}));
    // Being grey is only a look, so the tap is tried as well: no text message may be asked for.
    tap(sms);
    EXPECT_TRUE(AirCapabilities::valuesOf(*asked, "textMessage").empty());
    EXPECT_FALSE(ScreenLayout::findPart(popup->content(), "natterlyBtn.labelNew")->visible());
    EXPECT_EQ(text(popup->content(), "natterlyBtn.textfield"), TranslationManager::getText("CHAT"));
    tap(ScreenLayout::findPart(popup->content(), "emailBtn"));
    EXPECT_EQ(share.shares, std::vector<std::string>({"sendShareSongEmail %20"}));
    // Sharing by e-mail starts the ordinary exit, so the callback comes only after these frames,
    // while the sheet is still current.
    settle();
    EXPECT_FALSE(current());
    EXPECT_EQ(closeOrder, std::vector<std::string>({"callback while shown"}));
}

TEST_F(SocialFeaturePopUpTest, APostOnTheWallClosesUnlessCancelledAndAStrangerIsAskedToSignIn)
{
    // Without a login show() yields null, because the manager put up the sign-in popup in place of
    // the sheet.
    auto notSigned = show("fb");
    EXPECT_FALSE(notSigned);
    ASSERT_TRUE(currentAs<NotSignedWithFBPopUp>());
    EXPECT_EQ(currentAs<NotSignedWithFBPopUp>()->type(), "social");
    manager->removePopup();

    game.facebookLoggedIn = true;
    auto popup = show("fb");
    ASSERT_TRUE(popup);
    popup->song = std::make_shared<Song>();
    popup->song->title = "Tune";
    popup->song->artist = "Band";
    tap(ScreenLayout::findPart(popup->content(), "toMyWallBtn"));
    ASSERT_EQ(share.posts.size(), 1u);
    EXPECT_EQ(share.posts[0].name, "Tune by Band");
    EXPECT_EQ(share.posts[0].caption, " ");
    EXPECT_FALSE(share.posts[0].to.has_value());
    // The reply decides what becomes of the sheet: a cancelled post leaves it open for another
    // try, while an error, like a finished post, closes it at once without any frame being
    // stepped.
    share.posts[0].callback(rt::Value::object({{"cancel", true}}));
    EXPECT_EQ(current(), popup) << "a cancelled post leaves the popup";
    tap(ScreenLayout::findPart(popup->content(), "toMyWallBtn"));
    ASSERT_EQ(share.posts.size(), 2u);
    share.posts[1].callback(rt::Value::object({{"error", "x"}}));
    EXPECT_FALSE(current());
    EXPECT_EQ(closeOrder, std::vector<std::string>({"callback while shown"}));
    EXPECT_EQ(game.events.back(), "Share Song Via Facebook");
}

// The messaging app's share puts its own screen and popup up inside the tap, which drops the
// manager's last hold on this sheet; the dismiss that follows has nothing left to close.
TEST_F(SocialFeaturePopUpTest, AShareThatReplacesTheSheetLeavesWhatItShowedAndEndsTheSheet)
{
    // Weak, so that the test can see the sheet being destroyed without keeping it alive itself.
    std::weak_ptr<SocialFeaturePopUp> weak;
    Obj natterly;
    {
        // The strong pointer lives in this block only. After it the manager has the last hold on
        // the sheet, which is the situation this test needs.
        auto popup = show("tellAFriend");
        ASSERT_TRUE(popup);
        popup->song = std::make_shared<Song>();
        loop.stepFrames(12);
        // Holds the button alone, which can outlive its popup and so can be tapped again at the
        // end.
        natterly = ScreenLayout::findPart(popup->content(), "natterlyBtn");
        weak = popup;
    }
    // Makes the recorded share replace the sheet in the middle of its own tap, as a real share may
    // do by opening a screen.
    share.natterlyShareShows = [this] { manager->showBonusPopUp("coin", 5); };
    tap(natterly);
    auto shownByShare = current();
    EXPECT_EQ(shownByShare->classInfo().name(), "BonusPopUp");
    // onClick() keeps the popup alive until the handler returns and no longer, so after the tap
    // there must be no hold left.
    EXPECT_TRUE(weak.expired()) << "the replaced sheet is gone once the tap is over";
    settle();
    EXPECT_EQ(current(), shownByShare);
    EXPECT_TRUE(closeOrder.empty()) << "no exit was played, so no close callback";
    // The button still has its listener, but the popup behind it is gone, so the handler is not
    // run and the list of shares keeps its one entry.
    tap(natterly);
    EXPECT_EQ(share.shares, std::vector<std::string>({"shareSongOnNatterly"})) << "a gone sheet hears no more taps";
}

// A wall post's reply can come after the player has opened another popup: the sheet takes only
// itself away.
TEST_F(SocialFeaturePopUpTest, ALateWallPostReplyLeavesAnotherPopupStanding)
{
    game.facebookLoggedIn = true;
    auto popup = show("fb");
    ASSERT_TRUE(popup);
    popup->song = std::make_shared<Song>();
    tap(ScreenLayout::findPart(popup->content(), "toMyWallBtn"));
    ASSERT_EQ(share.posts.size(), 1u);
    manager->showBonusPopUp("coin", 5);
    auto later = current();
    // The reply closes a sheet that is no longer the current popup. Its callback still runs once,
    // but the bonus popup stays. The recorded text says that a popup was shown, and here that is
    // the bonus popup and not the sheet.
    share.posts[0].callback(rt::Value::object({{"id", "1_2"}}));
    EXPECT_EQ(current(), later);
    EXPECT_EQ(closeOrder, std::vector<std::string>({"callback while shown"}));
}

// Where the device cannot open what a button leads to, the player is told so and the popup goes,
// instead of a tap that does nothing a player can see.
TEST_F(SocialFeaturePopUpTest, AnAddressTheDeviceCannotOpenIsToldAndClosesThePopup)
{
    // The profile editor's popup is shown through its registry slot in the third case, which is
    // filled by this call.
    ProfileScreens::registerAll(ScreenRegistry::instance());
    struct Case {
        const char* name;
        std::function<void(SocialFeaturePopUpTest&)> openAndTap;
    };
    const Case cases[] {
        {"the video of a song",
            [](SocialFeaturePopUpTest& t) {
                t.manager->showYouTubePopUp(std::make_shared<Song>(), "u1", [] {});
                ASSERT_TRUE(t.currentAs<YouTubePopUp>());
                testing::ScriptedVideoSearch::searches().back()->finish({"ab-C_1"});
            }},
        {"directions to a venue",
            [](SocialFeaturePopUpTest& t) {
                auto popup = t.show("showMapVenue", concert("Blue Note", "New York", "NY", "US"));
                ASSERT_TRUE(popup);
                t.loop.stepFrames(12);
                tap(ScreenLayout::findPart(popup->content(), "yesButton"));
            }},
        {"the messaging app from profile editing",
            [](SocialFeaturePopUpTest& t) {
                t.manager->showPopUpWithFuture(ScreenRegistry::instance().EditProfileInNatterlyPopUp);
                auto popup = t.currentAs<EditProfileInNatterlyPopUp>();
                ASSERT_TRUE(popup);
                t.loop.stepFrames(12);
                tap(ScreenLayout::findPart(popup->popUp(), "button"));
            }},
    };
    // Takes the place of the fixture's recording handler and answers that nothing could be opened.
    rt::setNavigationHandler([](const rt::URLRequest&, const std::string&) -> bool { return false; });
    for (const Case& c : cases) {
        AirCapabilities::resetForTesting();
        auto& phone = AirCapabilities::instance().scriptForTesting();
        // The device says that it knows the messaging app's scheme and then refuses to open it. So
        // the failure comes from the opening itself and not from the question asked before.
        phone.openableURLs = {"natterly://"};
        phone.refusesToOpen = true;
        // Empties the layer of toasts, or the message from the case before would be counted again.
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(stage->getChildAt(stage->numChildren() - 1))
            ->removeChildren();
        c.openAndTap(*this);
        settle();
        EXPECT_FALSE(current()) << c.name;
        // One toast is expected, neither none nor two, and it carries the same text whichever
        // button led there.
        EXPECT_EQ(toasts(), std::vector<std::string>({TranslationManager::getText("CANNOT_OPEN_ADDRESS")})) << c.name;
        manager->removePopup();
    }
}

} // namespace
} // namespace brimble
