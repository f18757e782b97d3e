/*
 * Runs the two Natterly profile popups through a real ScreenManager on a 640 by 960 stage and
 * checks what they show and which paths they launch. The fixture builds the shared state, and a
 * recorder on the launch seam keeps the requested paths for comparison. The tests open a popup
 * through its registry factory, step frames by hand, then send events straight to named parts. The
 * last test keeps a text field alive after its popup and checks that a link event there has no
 * effect.
 */
#include "ui/ScreenLayout.h"
#include "ui/popups/EditProfileInNatterlyPopUp.h"
#include "ui/popups/OpenProfileNatterlyPopUp.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "platform/MobileAppsUtil.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/profile/ProfileScreens.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

struct ProfileNatterlyPopUpsTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::FakeGame game;
    SoundManager sounds;
    std::shared_ptr<ScreenManager> manager;
    std::shared_ptr<native::TestRecorder<std::string>> natterlyLaunches;

    ProfileNatterlyPopUpsTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        // The phone has the messaging app, which opens.
        AirCapabilities::instance().scriptForTesting().openableURLs = {MobileAppsUtil::NATTERLY_FREE_URL_SCHEME};
        TranslationManager::importTextForLocale("en");
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        // The manager's constructor draws its veil from UIUtils::stageWidth and stageHeight, so
        // both must be set before this line.
        manager = std::make_shared<ScreenManager>(stage);
        FeaturePopUp::setScreenManager(manager);
        ProfileScreens::registerAll(ScreenRegistry::instance());
        natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
    }
    ~ProfileNatterlyPopUpsTest() override
    {
        // The popup code's manager pointer and the launch seam are static and outlive the fixture,
        // so they are cleared here rather than left to member destruction.
        manager.reset();
        FeaturePopUp::setScreenManager(nullptr);
        rt::testing::resetAll();
        MobileAppsUtil::natterlyLaunchSeam().install(nullptr);
    }
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        // A failed ASSERT returns from this helper only: the test goes on without the click,
        // already marked as failed.
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
};

TEST_F(ProfileNatterlyPopUpsTest, AHostileNameStaysTextAndTheIdIsOnePathSegment)
{
    const std::string hostile = "<a href='event:steal'>Eve</a> & <b>co</b>";
    // The two values reach the popup's factory packed in one array value. A future comes back even
    // when the factory builds nothing, so the popup itself is asserted below.
    auto future = manager->showPopUpWithFuture(
        ScreenRegistry::instance().OpenProfileNatterlyPopUp, {rt::Value(hostile), rt::Value("u/../me?x=1")});
    auto popup = std::dynamic_pointer_cast<OpenProfileNatterlyPopUp>(manager->getCurrentPopUp());
    ASSERT_TRUE(popup);
    loop.stepFrames(12);
    auto message = ScreenLayout::findPart<rt::TextField>(popup->popUp(), "message");
    ASSERT_TRUE(message);
    EXPECT_NE(message->text().find(hostile), std::string::npos) << message->text();
    // Only the name is escaped, not the whole body: its link must be inert while the popup's own
    // clickNatterly link still works as markup.
    EXPECT_EQ(message->htmlText().find("<a href='event:steal'"), std::string::npos);
    EXPECT_NE(message->htmlText().find("&lt;a href=&#39;event:steal&#39;&gt;"), std::string::npos);
    EXPECT_NE(message->htmlText().find("event:clickNatterly"), std::string::npos);
    EXPECT_FALSE(ScreenLayout::findPart(popup->popUp(), "list")->visible());
    EXPECT_EQ(game.events.front(), "Natterly Profile Popup Display");

    // The more-info button follows the body's last line, 10 apart.
    auto more = ScreenLayout::findPart(popup->popUp(), "moreInfoButton");
    double lastLine = message->getLineMetrics(message->numLines() - 1).width;
    // This is the right edge of a centred line plus the gap. With a width of 400 and a last line
    // of 200, the line spans 100 to 300 and the button sits 310 from the field's x.
    EXPECT_DOUBLE_EQ(more->x(), message->x() + (lastLine + message->width()) * 0.5 + 10);

    tap(ScreenLayout::findPart(popup->popUp(), "button"));
    tap(ScreenLayout::findPart(popup->popUp(), "button"));
    // Slashes, the question mark and the equals sign are percent-encoded while dots stay, so "../"
    // cannot climb to another path. Two taps give two entries.
    EXPECT_EQ(natterlyLaunches->entries(),
        std::vector<std::string>({"profile/u%2F..%2Fme%3Fx%3D1", "profile/u%2F..%2Fme%3Fx%3D1"}));
    EXPECT_EQ(manager->getCurrentPopUp(), popup); // going to the app leaves the popup open

    tap(ScreenLayout::findPart(popup->popUp(), "closeButton"));
    loop.stepFrames(25);
    EXPECT_FALSE(manager->getCurrentPopUp());
    bool succeeded = false;
    // The listener is added after the popup has closed, so this also relies on a completed future
    // calling late listeners at once.
    future->onSuccess([&succeeded] { succeeded = true; });
    EXPECT_TRUE(succeeded);
}

TEST_F(ProfileNatterlyPopUpsTest, TheEditorsPopupListsTwoBulletsAndOpensTheOwnProfile)
{
    manager->showPopUpWithFuture(ScreenRegistry::instance().EditProfileInNatterlyPopUp);
    auto popup = std::dynamic_pointer_cast<EditProfileInNatterlyPopUp>(manager->getCurrentPopUp());
    ASSERT_TRUE(popup);
    loop.stepFrames(12);
    auto list = ScreenLayout::findPart<rt::TextField>(popup->popUp(), "list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->text().find("{bullet}"), std::string::npos);
    EXPECT_NE(list->text().find("\u2022"), std::string::npos);
    EXPECT_TRUE(ScreenLayout::findPart(popup->popUp(), "messageHitArea"));
    tap(ScreenLayout::findPart(popup->popUp(), "button"));
    // The comparison is exact, including the leading slash.
    EXPECT_EQ(natterlyLaunches->entries(), std::vector<std::string>({"/profile/me"}));
}

// The popup's children can outlive it (a link event already on its way to the body's field): what
// reaches them then finds no popup to act for, and opens nothing.
TEST_F(ProfileNatterlyPopUpsTest, AChildThatOutlivesThePopupActsForNothing)
{
    std::shared_ptr<rt::DisplayObject> message;
    std::weak_ptr<rt::DisplayObject> gone;
    {
        manager->showPopUpWithFuture(ScreenRegistry::instance().EditProfileInNatterlyPopUp);
        auto popup = std::dynamic_pointer_cast<EditProfileInNatterlyPopUp>(manager->getCurrentPopUp());
        ASSERT_TRUE(popup);
        loop.stepFrames(12);
        message = ScreenLayout::findPart<rt::TextField>(popup->popUp(), "message");
        ASSERT_TRUE(message);
        gone = popup;
        manager->removePopup();
    }
    // If anything still owned the popup, the event below would reach a live one and prove nothing,
    // so the test stops here.
    ASSERT_TRUE(gone.expired());
    auto& sounds = rt::media::AudioOutput::nullSink();
    // Earlier sounds are dropped so that the check below counts only what the link event starts.
    sounds.clearStarts();
    message->dispatchEvent(std::make_shared<rt::TextEvent>(rt::TextEvent::LINK, false, false, "clickNatterly"));
    EXPECT_TRUE(sounds.starts().empty()) << "no button of a gone popup clicks";
    EXPECT_FALSE(manager->getCurrentPopUp());
}

} // namespace
} // namespace brimble
