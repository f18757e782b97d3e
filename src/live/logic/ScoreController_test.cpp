/*
 * Checks the scoring rules at the edges where a result changes, using plain numbers in place of
 * the class's constants so that a changed rule shows up as a failure.
 */
#include "live/logic/ScoreController.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(ScoreController, AnswerTimesScoreByTheRoundsRule)
{
    struct Case {
        double time;
        bool doubleDown;
        int score;
    };
    // The pairs 599 and 600, and 3500 and 3500.5, sit on either side of a step. From 5500 on the
    // score stays at its floor of 50, even with double-down.
    const Case cases[] = {{0, false, 100}, {500, false, 100}, {599, false, 100}, {600, false, 99}, {1000, false, 95},
        {3500, false, 70}, {5500, false, 50}, {9000, false, 50}, {500, true, 150}, {1000, true, 142}, {3500, true, 105},
        {3500.5, true, 70}, {3501, true, 70}, {20000, true, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(ScoreController::getScoreForTime(c.time, c.doubleDown), c.score) << c.time << " " << c.doubleDown;
    EXPECT_EQ(ScoreController::getScore(false, 500, false), 0);
    EXPECT_EQ(ScoreController::getDoubleDownBonus(1000), 47);
    EXPECT_EQ(ScoreController::getDoubleDownBonus(3001), 0);
}

TEST(ScoreController, RanksGiveXpAndPartyPoints)
{
    // Indexed by rank, with a zero at each end for ranks 0 and 6, which lie just outside the
    // rewarded places.
    const int xp[] = {0, 25, 20, 15, 10, 10, 0};
    const int party[] = {0, 1000, 500, 300, 200, 100, 0};
    for (int rank = 0; rank <= 6; ++rank) {
        EXPECT_EQ(ScoreController::getXPBonus(rank, false), xp[rank]) << rank;
        EXPECT_EQ(ScoreController::getXPBonus(rank, true), 2 * xp[rank]) << rank;
        EXPECT_EQ(ScoreController::getPartyPoints(rank), party[rank]) << rank;
    }
    EXPECT_EQ(ScoreController::getPartyPoints(-1), 0);
    EXPECT_EQ(ScoreController::getXPBonus(-1, true), 0);
}

} // namespace
} // namespace brimble
