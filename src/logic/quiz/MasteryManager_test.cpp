/*
 * Checks the conversion from experience to mastery at and between the thresholds, then the
 * step-by-step filling of a copied item.
 */
#include "logic/quiz/MasteryManager.h"

#include "core/log/Logger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace brimble {
namespace {

TEST(MasteryManager, ExperienceGivesLevelCompletionAndIncrement)
{
    struct Case {
        int xp;
        int level;
        double completion;
        double increment;
    };
    // A threshold value opens its level at 0 percent. Between thresholds, 18 lies 12 points into
    // the 24 from 6 to 30, which gives 50, and one point is worth 100 / 24, rounded to 4.167.
    const Case cases[] = {
        {0, 0, 0, 16.667},
        {3, 0, 50, 16.667},
        {5, 0, 500.0 / 6, 16.667},
        {6, 1, 0, 4.167},
        {18, 1, 50, 4.167},
        {29, 1, 2300.0 / 24, 4.167},
        {30, 2, 0, 1.429},
        {100, 3, 0, 0.25},
        {300, 3, 50, 0.25},
        {500, 4, 0, 0.067},
        {1999, 4, 149900.0 / 1500, 0.067},
        // Past the last level the completion falls below 0, as the game has always counted it.
        {2000, 5, 0, -0.049},
        {2500, 5, -25, -0.049},
        {-5, 0, -500.0 / 6, 16.667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xp);
        MasteryItem item = MasteryManager::getMasteryFromXp(c.xp);
        EXPECT_EQ(item.getLevel(), c.level);
        EXPECT_NEAR(item.getCompletion(), c.completion, 1e-9);
        EXPECT_DOUBLE_EQ(item.getIncrement(), c.increment);
    }
    // At 2000 the completion is 0 divided by a negative span, so it is negative zero, which the
    // comparison above cannot tell from 0.
    EXPECT_TRUE(std::signbit(MasteryManager::getMasteryFromXp(2000).getCompletion()));
}

TEST(MasteryManager, IncrementsFillALevelOnACopy)
{
    Logger::resetForTesting();
    Logger::setConsole([](const std::string&) {});
    std::string last;
    // The callback refers to the local variable last, so it must not stay installed once this test
    // returns.
    Logger::logCallback = [&](const std::string& title, const std::string& info, int) { last = title + "|" + info; };
    MasteryItem item = MasteryManager::getMasteryFromXp(6);
    MasteryItem copy = item.clone();
    EXPECT_EQ(copy.getLevel(), item.getLevel());
    EXPECT_EQ(copy.getCompletion(), item.getCompletion());
    EXPECT_EQ(copy.getIncrement(), item.getIncrement());
    copy.doIncrement();
    EXPECT_EQ(last, "MasteryItem increment|4.167 0 4.167");
    // With the call above this makes 24 steps of 4.167, or 100.008: the rounded increment slightly
    // overshoots 100.
    for (int i = 1; i < 24; ++i)
        copy.doIncrement();
    EXPECT_NEAR(copy.getCompletion(), 100.008, 1e-9);
    EXPECT_EQ(copy.getLevel(), 1);
    EXPECT_EQ(item.getCompletion(), 0);
    Logger::resetForTesting();
}

} // namespace
} // namespace brimble
