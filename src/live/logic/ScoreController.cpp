/*
 * Computes points from answer times in milliseconds and rewards from ranks, without any state, so
 * calls may come in any order.
 */
#include "live/logic/ScoreController.h"

#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>

namespace brimble {

std::int32_t ScoreController::getScoreForTime(double time, bool withDoubleDown)
{
    const double t = time - gracePeriod;
    double score = startScore;
    if (t > 0) {
        // Only whole intervals cost points: at 599 ms t is 99 and nothing is lost, at 600 one
        // point is.
        const double steps = std::floor(t / interval);
        const double lost = std::floor(steps * pointsPerInterval);
        score = std::max(startScore - lost, static_cast<double>(minScore));
    }
    std::int32_t result = rt::toInt32(score);
    // The limit includes the grace period: 3500 ms gives t = 3000 and still counts, turning 70
    // into 105. Fractions are cut, so 95 becomes 142.
    if (withDoubleDown && t <= 3000)
        result = rt::toInt32(result * 1.5);
    return result;
}

std::int32_t ScoreController::getScore(bool isRight, double time, bool withDoubleDown)
{
    return isRight ? getScoreForTime(time, withDoubleDown) : 0;
}

std::int32_t ScoreController::getDoubleDownBonus(double tm)
{
    if (tm > 3000)
        return 0;
    return rt::toInt32(std::floor(getScoreForTime(tm) * 0.5));
}

std::int32_t ScoreController::getXPBonus(std::int32_t rank, bool hasBoost)
{
    static constexpr std::int32_t bonus[] = {25, 20, 15, 10, 10};
    if (rank < 1 || rank > 5)
        return 0;
    return bonus[rank - 1] * (hasBoost ? 2 : 1);
}

std::int32_t ScoreController::getPartyPoints(std::int32_t rank)
{
    static constexpr std::int32_t points[] = {1000, 500, 300, 200, 100};
    if (rank < 1 || rank > 5)
        return 0;
    return points[rank - 1];
}

} // namespace brimble
