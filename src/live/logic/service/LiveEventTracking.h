#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brimble {

class LiveEventQuiz;
struct LiveEventRewardResult;

// The live mode's analytics events, sent through the platform's tracking batch.
class LiveEventTracking {
public:
    static constexpr std::string_view ROUND_STARTED = "liveEventsRoundStarted";
    static constexpr std::string_view ROUND_PLAYED = "liveEventsRoundPlayed";
    static constexpr std::string_view TICKET_REFILL_BOUGHT = "liveEventsTicketRefillBought";
    static constexpr std::string_view COLLECT_REWARD = "liveEventsCollectReward";

    static void roundStarted(const std::string& tournamentId, std::int32_t speedster, std::int32_t xpBoost);
    static void roundPlayed(const LiveEventQuiz& quiz, std::int32_t numCorrect, std::int32_t score, std::int32_t rank,
        double secondsElapsed, std::int32_t numFreeze, std::int32_t numRemove2);
    // The most current event comes from the live event service held by the manager.
    static void refillBought(
        std::int32_t coins, std::int32_t tickets, const std::string& tournamentId, std::int32_t leaderboardRank);
    static void collectReward(const LiveEventRewardResult& result);
    static void trackReward(
        const std::string& resource, std::int32_t amount, std::int32_t rank, const std::string& tournamentId);
};

} // namespace brimble
