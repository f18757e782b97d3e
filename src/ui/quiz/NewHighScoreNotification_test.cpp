/*
 * Puts the notice on a small test stage and checks its content and both ways out, the tap and the
 * clip's end. The fixture prepares the library, screen size and translations that onFirstArrival
 * reads, so each test sets its player or device first and then calls show().
 */
#include "ui/quiz/NewHighScoreNotification.h"

#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/core/FakeGame.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class NewHighScoreNotificationTest : public ::testing::Test {
protected:
    NewHighScoreNotificationTest()
    {
        SymbolLibrary::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
        // Half of the width the clip is laid out for, which gives the scale of 0.5 expected below.
        UIUtils::stageWidth = 320;
        UIUtils::stageHeight = 480;
        UIUtils::scaleRatio = 0.5;
        stage = rt::Stage::create(320, 480);
        UIUtils::stage = stage;
        TranslationManager::init();
        EXPECT_TRUE(brim::testing::configureOffline(loop.loop()));
    }
    ~NewHighScoreNotificationTest() override
    {
        // Notice and stage are let go before the loop runs idle and the shared state is reset, so
        // nothing on display outlives what it uses.
        notice.reset();
        stage.reset();
        loop->runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
        // The high-resolution test changes the device profile, which would otherwise carry over
        // into later tests.
        rt::Capabilities::setProfile(*rt::Capabilities::findProfile("iPhone5"));
        rt::testing::resetAll();
    }
    void show()
    {
        notice = NewHighScoreNotification::create(1200, 3400);
        // Arrival on the stage is what builds the content, so the clip can be checked right after
        // this.
        stage->addChild(notice);
    }

    // Declared first and therefore destroyed last, after the members that may still use it.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<NewHighScoreNotification> notice;
};

TEST_F(NewHighScoreNotificationTest, ShowsBothScoresOverAVeilAndLeavesWhenTapped)
{
    game.vip = true;
    show();
    ASSERT_TRUE(notice->newHighScore);
    // Child 0 is the lowest, which proves that the veil lies behind the clip.
    EXPECT_EQ(notice->getChildAt(0).get(), static_cast<rt::DisplayObject*>(notice->overlay.get()));
    EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(notice->newHighScore, "oldScore.textfield")->text(), "1200");
    EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(notice->newHighScore, "newScore.textfield")->text(), "3400");
    EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(notice->newHighScore, "title.textfield")->text(),
        TranslationManager::getText("NEW_HIGH_SCORE_TITLE"));
    EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(notice->newHighScore, "picture")->currentFrameLabel().value_or(""),
        "vip");
    EXPECT_DOUBLE_EQ(notice->newHighScore->scaleX(), 0.5);
    // The middle of the stage: 320 * 0.5.
    EXPECT_DOUBLE_EQ(notice->newHighScore->x(), 160);
    notice->newHighScore->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_FALSE(notice->parent());
}

TEST_F(NewHighScoreNotificationTest, LeavesAtTheEndOfItsClipAndUsesTheHighResolutionClipOnTheNewIPad)
{
    // Must come before show(), as the clip's name is chosen on arrival.
    rt::Capabilities::setProfile(*rt::Capabilities::findProfile("iPadRetina"));
    show();
    ASSERT_TRUE(notice->newHighScore);
    auto* symbol = dynamic_cast<Symbol*>(notice->newHighScore.get());
    ASSERT_TRUE(symbol && symbol->manifest());
    EXPECT_EQ(symbol->manifest(), SymbolLibrary::instance().manifest("NewHighScoreForHighRes"));
    // Enough frames for the clip to reach its end event without a tap.
    loop.stepFrames(60);
    EXPECT_FALSE(notice->parent());
}

} // namespace
} // namespace brimble
