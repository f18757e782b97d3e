#pragma once

#include <cstdint>

namespace brimble {

// The scoring rules of a live round: an answer's points from its time, the double-down bonus,
// and the XP bonus and party points of a final round rank.
class ScoreController {
public:
    static constexpr std::int32_t startScore = 100;
    static constexpr std::int32_t minScore = 50;
    static constexpr std::int32_t gracePeriod = 500;
    static constexpr std::int32_t interval = 100;
    static constexpr double pointsPerInterval = 1.0;
    static constexpr double timeToMinScore = 9000.0;

    // Whether the answer is right is not looked at.
    static std::int32_t getScoreForTime(double time, bool withDoubleDown = false);
    static std::int32_t getScore(bool isRight, double time, bool withDoubleDown);
    static std::int32_t getDoubleDownBonus(double tm);
    static std::int32_t getXPBonus(std::int32_t rank, bool hasBoost);
    static std::int32_t getPartyPoints(std::int32_t rank);
};

} // namespace brimble
