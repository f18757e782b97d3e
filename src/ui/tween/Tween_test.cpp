/*
 * Checks Tween's timing, completion, failure handling, property setting and easing curves. The
 * fixture's ManualLoop replaces real time, so no timer ticks until a test calls advance(), and
 * tick times and progress can be compared exactly.
 */
#include "ui/tween/Tween.h"

#include "runtime/display/Sprite.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// FRAME_RATE is static and one test changes it, so it is reset on both sides of each test.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Tween::resetForTesting(); }
    void TearDown() override { Tween::resetForTesting(); }
    rt::testing::ManualLoop loop;
};

TEST_F(TweenTest, StepsFromTheFrameRateAndNeverLongerThanTheDuration)
{
    EXPECT_DOUBLE_EQ(Tween::create([] {}, 1000)->step(), 1000.0 / 60);
    Tween::FRAME_RATE = 24;
    EXPECT_DOUBLE_EQ(Tween::create([] {}, 1000)->step(), 1000.0 / 24);
    EXPECT_EQ(Tween::create([] {}, 30, 100)->step(), 30);
    EXPECT_EQ(Tween::create([] {}, 0)->step(), 0);
}

TEST_F(TweenTest, ProgressRunsFromZeroToExactlyOneAndTheLastTickFallsOnTheEnd)
{
    std::vector<std::pair<int, double>> seen;
    bool done = false;
    auto tween = Tween::create([&](double p) { seen.emplace_back(rt::getTimer(), p); }, 100, 40);
    tween->start()->onSuccess([&] { done = true; });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(0, 0.0));
    // Runs past the end at 100 to show that no tick comes after it.
    loop.advance(200);
    EXPECT_TRUE(done);
    // Ticks at 40 and 80; 20 ms remain, so the last tick is re-armed to land at 100.
    std::vector<std::pair<int, double>> expected {{0, 0.0}, {40, 0.4}, {80, 0.8}, {100, 1.0}};
    EXPECT_EQ(seen, expected);
    // Finished: the callbacks are released.
    tween->onUpdate([&] { seen.emplace_back(-1, -1); });
    // Neither the late callback nor this direct update reaches seen.
    tween->update(0.5);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(TweenTest, ADurationOfZeroFinishesOnTheFirstTick)
{
    std::vector<double> seen;
    int plain = 0;
    auto tween = Tween::create([&](double p) { seen.push_back(p); }, 0);
    tween->onUpdate([&] { ++plain; });
    tween->start();
    // Even with no duration, start() reports only 0; completion waits for the timer.
    EXPECT_EQ(seen, std::vector<double> {0});
    loop.advance(1);
    EXPECT_EQ(seen, (std::vector<double> {0, 1}));
    // Once from start() and once from finish().
    EXPECT_EQ(plain, 2);
    EXPECT_TRUE(tween->isComplete());
}

TEST_F(TweenTest, AThrowingCallbackTicksNoMore)
{
    int calls = 0;
    auto tween = Tween::create(
        [&](double p) {
            ++calls;
            if (p > 0)
                throw rt::RangeError("bad frame");
        },
        1000, 10);
    tween->start();
    loop.advance(100);
    // One call at progress 0 from start(), then one at 10 ms that throws; without the stop, the
    // 100 ms would hold ten ticks.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(tween->isComplete());
}

TEST_F(TweenTest, PropertyTweensEaseByName)
{
    auto sprite = rt::Sprite::create();
    // No variable keeps these tweens; the running timer holds them until they end.
    Tween::tweenProperty(sprite, "x", 10, 110, 100, nullptr, 25)->start();
    loop.advance(50);
    EXPECT_DOUBLE_EQ(sprite->x(), 60);
    loop.advance(100);
    EXPECT_DOUBLE_EQ(sprite->x(), 110);

    Tween::tweenProperty(sprite, "alpha", 0.2, 1, 100, Tween::EASING_BOUNCE_AND_BACK, 50)->start();
    Tween::tweenProperty(sprite, "y", 5, 50, 100, Tween::EASING_FULL_SINE, 50)->start();
    auto entries = std::make_shared<std::vector<Tween::PropertyTween>>(std::vector<Tween::PropertyTween> {
        {sprite, "scaleX", 1, 3, {}}, {sprite, "scaleY", 1, 3, Tween::EASING_HALF_SINE_OUT}});
    Tween::tweenProperties(entries, 100, 50)->start();
    loop.advance(50);
    // Halfway the bounce easing is 1, so alpha is at its full target; at the end the easing is 0
    // and alpha is back at 0.2.
    EXPECT_DOUBLE_EQ(sprite->alpha(), 1);
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 2);
    EXPECT_NEAR(sprite->scaleY(), 1 + 2 * (1 - std::cos(M_PI / 4)), 1e-12);
    loop.advance(100);
    EXPECT_DOUBLE_EQ(sprite->alpha(), 0.2);
    // The sine of pi is not exactly 0 in floating point, so a tolerance is needed.
    EXPECT_NEAR(sprite->y(), 5, 1e-9);
    EXPECT_DOUBLE_EQ(sprite->scaleX(), 3);
}

TEST(TweenEasing, ThresholdsAsWritten)
{
    EXPECT_EQ(Tween::EASING_GO_AND_BOUNCE(1), 1);
    // The limit itself still belongs to the first curve, as the wave starts only above 0.66.
    EXPECT_NEAR(Tween::EASING_GO_AND_BOUNCE(0.66), std::sin(0.66 * 1.5 * M_PI * 0.5), 1e-15);
    EXPECT_NEAR(Tween::EASING_GO_AND_BOUNCE(0.7), std::sin(0.04 * 30) * std::exp(-0.4) / 20 + 1, 1e-12);
    EXPECT_EQ(Tween::EASING_BOUNCE_AND_BACK(0.5), 1);
    EXPECT_EQ(Tween::EASING_HALF_SINE_IN(1), 1);
}

} // namespace
} // namespace brimble
