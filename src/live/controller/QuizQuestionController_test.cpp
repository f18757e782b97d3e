/*
 * Drives the question clock with a manual loop and checks its time, signals and power-up list
 * across freezes, stops and restarts.
 */
#include "live/controller/QuizQuestionController.h"

#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(QuizQuestionController, AFreezeTakesItsOwnDurationOffTheQuestionTime)
{
    rt::testing::ManualLoop loop;
    QuizQuestionController clock;
    int freezesDone = 0;
    clock.onFreezeDone.add([&] { ++freezesDone; });
    clock.start();
    loop.advance(1000);
    clock.freeze(static_cast<std::int32_t>(QuizQuestionController::FREEZE_TIME));
    EXPECT_TRUE(clock.isFrozen());
    loop.advance(3000);
    EXPECT_EQ(freezesDone, 1);
    EXPECT_FALSE(clock.isFrozen());
    loop.advance(500);
    // 1000 ms before the freeze plus 500 after it; the 3000 frozen ones do not count.
    EXPECT_NEAR(clock.elapsedTime(), 1500, 50);
    clock.freeze(3000);
    clock.stop();
    const auto stopped = clock.elapsedTime();
    loop.advance(5000);
    EXPECT_EQ(clock.elapsedTime(), stopped);
    EXPECT_EQ(freezesDone, 1); // a stop ends a freeze without its signal
    EXPECT_EQ(clock.powerupsUsed(), (std::vector<std::string> {"freeze"}));
}

TEST(QuizQuestionController, TheDoubleDownWindowRunsOnWallTimeAndEndsWithANewQuestion)
{
    rt::testing::ManualLoop loop;
    QuizQuestionController clock;
    int timeouts = 0;
    clock.onDoubleDownTimeout.add([&] { ++timeouts; });
    clock.start(true);
    clock.freeze(2000); // not paused by a freeze
    // The window ends at 3000 ms although 2000 of them were frozen.
    loop.advance(3000);
    EXPECT_EQ(timeouts, 1);
    clock.start(true);
    loop.advance(1000);
    // Starting without double-down drops the window opened 1000 ms earlier, so the count of
    // timeouts stays at 1.
    clock.start(false);
    clock.useRemove2();
    loop.advance(5000);
    EXPECT_EQ(timeouts, 1);
    // The freeze belonged to the first question and was cleared by the later starts.
    EXPECT_EQ(clock.powerupsUsed(), (std::vector<std::string> {"remove2"}));
}

} // namespace
} // namespace brimble
