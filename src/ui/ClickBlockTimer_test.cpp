/*
 * Drives the blocker with a hand-advanced clock and counts what a child of the blocked container
 * hears. Events are dispatched straight at the child, so it is the capture listeners that are
 * tested, while the mouse flags are read separately. Blocks live in static state, which is cleared
 * after each test.
 */
#include "ui/ClickBlockTimer.h"

#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class ClickBlockTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container->addChild(child);
        for (auto type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK})
            child->addEventListener(type, [this] { ++heard; });
    }
    void TearDown() override { ClickBlockTimer::resetForTesting(); }

    // Sends one press, release and click and returns how many got through: 3 when free, 0 when
    // blocked.
    int touch()
    {
        int before = heard;
        for (auto type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::MOUSE_UP, rt::MouseEvent::CLICK})
            child->dispatchEvent(std::make_shared<rt::MouseEvent>(type));
        return heard - before;
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Sprite> container = rt::Sprite::create();
    std::shared_ptr<rt::Sprite> child = rt::Sprite::create();
    int heard {0};
};

TEST_F(ClickBlockTimerTest, TouchesReachNothingForHalfASecond)
{
    // Disabled beforehand to show that the end of a block enables the container regardless.
    container->setMouseEnabled(false);
    ClickBlockTimer::block(container);
    EXPECT_EQ(touch(), 0);
    EXPECT_FALSE(container->mouseChildren());
    // 499 ms is still inside the block; one more reaches 500 and ends it.
    loop.advance(499);
    EXPECT_EQ(touch(), 0);
    loop.advance(1);
    EXPECT_EQ(touch(), 3);
    EXPECT_TRUE(container->mouseEnabled());
    EXPECT_TRUE(container->mouseChildren());
    EXPECT_EQ(ClickBlockTimer::activeBlockCount(), 0);
}

TEST_F(ClickBlockTimerTest, OverlappingBlocksEndWithTheFirst)
{
    ClickBlockTimer::block(container);
    loop.advance(200);
    ClickBlockTimer::block(container);
    // At 500 ms the first block ends and frees the container, though the second runs until 700 and
    // is still counted.
    loop.advance(300);
    EXPECT_EQ(touch(), 3);
    EXPECT_EQ(ClickBlockTimer::activeBlockCount(), 1);
    loop.advance(200);
    EXPECT_EQ(touch(), 3);
    EXPECT_EQ(ClickBlockTimer::activeBlockCount(), 0);
    // The timers are gone: nothing more happens.
    loop.advance(2000);
    EXPECT_EQ(ClickBlockTimer::activeBlockCount(), 0);
}

TEST_F(ClickBlockTimerTest, ANullTargetIsRefused)
{
    EXPECT_THROW(ClickBlockTimer::block(nullptr), rt::ArgumentError);
    EXPECT_EQ(ClickBlockTimer::activeBlockCount(), 0);
}

} // namespace
} // namespace brimble
