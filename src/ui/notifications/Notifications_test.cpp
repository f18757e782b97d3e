/*
 * Exercises the toast and the achievement banner on a 640 by 960 stage at scale 1, with a loop
 * that moves only when a test advances it. Some tests go through ScreenManager to check queueing
 * and timing, while others create the parts directly or call the banner's static helpers. The
 * fixture resets the global state around each test, because the symbol library and the UIUtils
 * metrics are shared by all of them.
 */
#include "ui/ScreenLayout.h"
#include "ui/notifications/AchievementNotification.h"
#include "ui/notifications/Toast.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/SymbolManifest.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"
#include "ui/popups/ScreenManager.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

struct NotificationsTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);
    testing::FakeGame game;
    SoundManager sounds;
    std::shared_ptr<ScreenManager> manager;

    NotificationsTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        // Created in the body rather than as an initialiser, so that the reset and the stage
        // metrics come first.
        manager = std::make_shared<ScreenManager>(stage);
    }
    ~NotificationsTest() override
    {
        // Released by hand because members are destroyed only after this body, which would be
        // after the reset.
        manager.reset();
        rt::testing::resetAll();
    }
};

TEST_F(NotificationsTest, OnlyWarnShowsTheErrorStrip)
{
    // Anything but an exact "warn", the empty type included, has to fall back to the ordinary
    // strip.
    for (auto [type, strip] : {std::pair {"warn", "ErrorMessage"}, std::pair {"info", "ToastMessage"},
             std::pair {"", "ToastMessage"}, std::pair {"other", "ToastMessage"}}) {
        auto toast = Toast::create("Shared!", type);
        stage->addChild(toast);
        ASSERT_TRUE(toast->graphic());
        auto symbol = std::dynamic_pointer_cast<Symbol>(toast->graphic());
        ASSERT_TRUE(symbol && symbol->manifest());
        EXPECT_EQ(symbol->manifest()->name, strip) << type;
        EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(toast->graphic(), "text")->text(), "Shared!");
        // The strip is the stage width less 10, and x = 5 leaves an equal margin on both sides.
        EXPECT_DOUBLE_EQ(toast->graphic()->width(), 630);
        EXPECT_DOUBLE_EQ(toast->graphic()->scaleY(), toast->graphic()->scaleX());
        EXPECT_DOUBLE_EQ(toast->graphic()->x(), 5);
        stage->removeChild(toast);
    }
}

TEST_F(NotificationsTest, TheToastLeavesOnlyAfterItsSlideOut)
{
    auto done = manager->toast("Shared!", "info");
    EXPECT_TRUE(manager->isAchievementNotificationDisplayed());
    // The whole play lasts 300 + 2000 + 300 = 2600 ms. This stops at 2450, halfway through the
    // slide-out, and the next step goes to 2850, well past the end.
    loop.advance(300 + 2000 + 150);
    EXPECT_FALSE(done->isComplete());
    EXPECT_TRUE(manager->isAchievementNotificationDisplayed());
    loop.advance(400);
    EXPECT_TRUE(done->isComplete());
    EXPECT_FALSE(manager->isAchievementNotificationDisplayed());
}

TEST_F(NotificationsTest, TheBannerCentresItsPictureAndTitleAndLeavesAtItsEnd)
{
    manager->queueAchievementNotification("Rocker: II", "rocker.png");
    manager->queueAchievementNotification("Crooner: I", "crooner.png");
    // The first banner is shown at once, so only the second one counts as queued.
    EXPECT_EQ(manager->numberOfAchievementNotificationsQueued(), 1);
    auto layer = stage->getChildAt(stage->numChildren() - 1);
    EXPECT_TRUE(manager->isAchievementNotificationDisplayed());
    // Sixty frames are enough for the first banner to end and the second to leave the queue; sixty
    // more see the second one off.
    loop.stepFrames(60);
    EXPECT_EQ(manager->numberOfAchievementNotificationsQueued(), 0);
    loop.stepFrames(60);
    EXPECT_FALSE(manager->isAchievementNotificationDisplayed());
    (void)layer;

    // 185 - (75 + 200) / 2 is 47.5, which is truncated to 47; the title starts one slot further
    // on, at 122.
    EXPECT_EQ(AchievementNotification::pictureX(200), 47);
    EXPECT_EQ(AchievementNotification::pictureX(200) + AchievementNotification::PICTURE_SLOT, 122);
}

// However long the achievement's name, the banner shows it whole: a title cut at its field's edge
// ("Quizzer: I" for "Quizzer: III") names another level.
TEST_F(NotificationsTest, TheBannerShowsItsWholeTitle)
{
    for (const char* name : {"Quizzer: III", "Music Trivia Champion Of The Week: VIII"}) {
        auto notice = AchievementNotification::create(name, "quizzer.png");
        stage->addChild(notice);
        // The animation is the only child the banner adds, so it is child 0.
        auto title = ScreenLayout::findPart<rt::TextField>(notice->getChildAt(0), "content.achievement.title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), name);
        // A maxScrollV of 1 means that no line is hidden below the field's edge.
        EXPECT_EQ(title->maxScrollV(), 1) << name;
        // A text field keeps a gutter of 2 pixels on each side, hence the 4; the 0.5 allows for
        // rounding.
        EXPECT_LE(title->textWidth() + 4, title->width() + 0.5)
            << name << " " << title->textWidth() << " " << title->width();
        EXPECT_LE(title->textHeight() + 4, title->height() + 0.5) << name;
        stage->removeChild(notice);
    }
}

TEST_F(NotificationsTest, TheImageNameStaysOneSegmentOfTheAchievementFolder)
{
    GameConfig::setStorageUrl("http://127.0.0.1:9/");
    EXPECT_EQ(AchievementNotification::pictureAddress("rocker.png"),
        "http://127.0.0.1:9/images/achievements/80x80/rocker.png");
    // The dots survive encoding, but the slash becomes %2F, so ".." is no longer a path step. The
    // question mark becomes %3F and cannot start a query.
    EXPECT_EQ(AchievementNotification::pictureAddress("../a b?x=1"),
        "http://127.0.0.1:9/images/achievements/80x80/..%2Fa%20b%3Fx%3D1");
}

TEST_F(NotificationsTest, APictureForAGoneSlotIsDropped)
{
    auto picture = rt::BitmapData::create(4, 4);
    // The null slot only has to be survived. The single child counted below comes from the second
    // call.
    AchievementNotification::onImageLoaded(picture, nullptr);
    auto slot = rt::Sprite::create();
    AchievementNotification::onImageLoaded(picture, slot);
    EXPECT_EQ(slot->numChildren(), 1);
}

} // namespace
} // namespace brimble
