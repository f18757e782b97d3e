/*
 * Drives the mobile helpers with stage key presses, movie clips and a scroll controller, and
 * checks what the callbacks and the display list show afterwards. The two key tests also listen on
 * the application itself, to see whether a press had been cancelled by the time the route was done
 * with it. The fixture gives each test its own manual loop and clears the shared back key callback
 * at the end.
 */
#include "ui/MobileUIUtils.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Error.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

class MobileUIUtilsTest : public ::testing::Test {
protected:
    // The callbacks capture locals of the test by reference, so none may stay in the static slot
    // once the body has ended.
    void TearDown() override { MobileUIUtils::resetForTesting(); }
    rt::testing::ManualLoop loop;
};

TEST_F(MobileUIUtilsTest, TheBackKeyReachesTheLastCallbackAndIsAlwaysCancelled)
{
    auto stage = rt::Stage::create();
    std::vector<bool> cancelled;
    // Priority -1 puts this listener after the route, which is added at priority 0, so it sees the
    // event as the route left it.
    rt::NativeApplication::instance().addEventListener(
        rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) { cancelled.push_back(e.isDefaultPrevented()); }, false, -1);
    // Fails the test if it is ever called, which proves that the second registration replaces it.
    MobileUIUtils::registerBackButtonForAndroid([](rt::KeyboardEvent&) { FAIL() << "replaced"; });
    std::vector<unsigned> heard;
    MobileUIUtils::registerBackButtonForAndroid([&](rt::KeyboardEvent& e) { heard.push_back(e.keyCode); });
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    // Another key is neither heard nor cancelled; it gives the false in the middle of the expected
    // list.
    stage->keyDown(65);
    EXPECT_EQ(heard, std::vector<unsigned> {MobileUIUtils::BACK_KEY_CODE});

    MobileUIUtils::unRegisterBackButtonForAndroid();
    // An empty callback still holds the key: the next press reaches nobody, yet it is cancelled.
    MobileUIUtils::registerBackButtonForAndroid(nullptr);
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(cancelled, (std::vector<bool> {true, false, true}));
}

TEST_F(MobileUIUtilsTest, AScreenLeavingAfterTheNextOneTookTheKeyLeavesItWithTheNextOne)
{
    auto stage = rt::Stage::create();
    int first = 0;
    int next = 0;
    const auto firstKey = MobileUIUtils::registerBackButtonForAndroid([&](rt::KeyboardEvent&) { ++first; });
    const auto nextKey = MobileUIUtils::registerBackButtonForAndroid([&](rt::KeyboardEvent&) { ++next; });
    // The second registration has made this number stale, so the call must leave the key alone.
    MobileUIUtils::unRegisterBackButtonForAndroid(firstKey);
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(next, 1);
    // Its own release ends the routing: the key is left to the system again.
    MobileUIUtils::unRegisterBackButtonForAndroid(nextKey);
    // Starts as true, so the last check passes only if the listener ran and saw an event that was
    // not cancelled.
    bool cancelled = true;
    rt::NativeApplication::instance().addEventListener(
        rt::KeyboardEvent::KEY_DOWN, [&](rt::Event& e) { cancelled = e.isDefaultPrevented(); }, false, -1);
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(cancelled);
}

TEST_F(MobileUIUtilsTest, ACoverSitsCentredInItsFrameAndMaskedByIt)
{
    auto container = rt::MovieClip::create();
    auto frame = rt::Shape::create();
    // The drawn square gives the container the 200 by 200 size that the cover is then fitted to.
    frame->graphics().beginFill(0);
    frame->graphics().drawRect(0, 0, 200, 200);
    container->addChild(frame);
    MobileUIUtils::onAlbumCoverLoaded(rt::BitmapData::create(300, 300), container);
    // The square, the AlbumCover frame and the bitmap, in the order they were added.
    ASSERT_EQ(container->numChildren(), 3);
    auto cover = container->getChildAt(1);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(container->getChildAt(2));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_DOUBLE_EQ(cover->width(), 200);
    EXPECT_DOUBLE_EQ(bitmap->width(), 93);
    EXPECT_DOUBLE_EQ(bitmap->height(), 93);
    // Centred in the 200 wide container: (200 - 93) * 0.5.
    EXPECT_DOUBLE_EQ(bitmap->x(), 53.5);
    EXPECT_DOUBLE_EQ(bitmap->y(), 53.5);
    EXPECT_TRUE(bitmap->smoothing());
    EXPECT_EQ(bitmap->mask(), cover);
    // A null container returns at once; getting past this call without an exception is the check.
    MobileUIUtils::onAlbumCoverLoaded(rt::BitmapData::create(1, 1), nullptr);
}

TEST_F(MobileUIUtilsTest, AVerticalPageScrollsNinetyBeyondItsContentUnderTheHeader)
{
    UIUtils::scaleRatio = 1;
    UIUtils::stageWidth = 320;
    UIUtils::stageHeight = 480;
    auto stage = rt::Stage::create(320, 480);
    auto container = rt::Sprite::create();
    auto content = rt::Sprite::create();
    content->graphics().beginFill(0xFFFFFF);
    content->graphics().drawRect(0, 0, 320, 1000);
    content->graphics().endFill();
    container->addChild(content);
    stage->addChild(container);
    auto controller = ScrollController::create();
    MobileUIUtils::setupVerticalScrollController(controller, content, container, 80);
    EXPECT_FALSE(controller->horizontalScrollingEnabled);
    EXPECT_EQ(*controller->containerViewport(), rt::Rectangle(0, 80, 320, 400));
    // The content's 1000 plus the 90 added beyond its bottom.
    EXPECT_EQ(controller->contentRect()->height, 1090);
    controller->scrollToBottom();
    // 1090 of content in a viewport of 480 - 80 = 400 leaves 690 to scroll.
    EXPECT_DOUBLE_EQ(controller->scrollPosition().y, 690);
    EXPECT_THROW(MobileUIUtils::setupVerticalScrollController(nullptr, content, container, 0), rt::TypeError);
    controller->removeScrollControll();
    // The ratio is shared static state, so this test's 1 is not left behind for a later test to
    // lean on.
    UIUtils::scaleRatio = std::nan("");
}

} // namespace
} // namespace brimble
