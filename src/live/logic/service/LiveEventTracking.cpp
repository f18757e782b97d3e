/*
 * Turns live mode happenings into named analytics events and passes them to the platform's
 * tracking service. Each public method builds one flat object of fields, and the shared send
 * helper hands it over. Collecting a reward is the exception: it splits one result into several
 * events, one per kind of reward held. The class keeps no state; what the caller does not pass is
 * read from the event or from the model store at the time of the call.
 */
#include "live/logic/service/LiveEventTracking.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/services/TrackingService.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "live/logic/model/MyLiveEventData.h"
#include "runtime/loop/Capabilities.h"

namespace brimble {

namespace {
void send(std::string_view name, const rt::Value& data)
{
    brim::Brim::tracking().trackEvent(std::string(name), data);
}
} // namespace

void LiveEventTracking::roundStarted(const std::string& tournamentId, std::int32_t speedster, std::int32_t xpBoost)
{
    // The player's level is looked up here and not passed in, so the event reports the level the
    // store holds when the round starts.
    auto mine = MyLiveEventData::fromStore();
    send(ROUND_STARTED,
        rt::Value::object({{"tournamentId", rt::Value(tournamentId)}, {"powerupSpeedster", rt::Value(speedster)},
            {"powerupXpBoost", rt::Value(xpBoost)}, {"userTournamentLevel", rt::Value(mine->level())},
            {"platform_os", rt::Value(rt::Capabilities::os())}}));
}

void LiveEventTracking::roundPlayed(const LiveEventQuiz& quiz, std::int32_t numCorrect, std::int32_t score,
    std::int32_t rank, double secondsElapsed, std::int32_t numFreeze, std::int32_t numRemove2)
{
    // A quiz may come without its tournament. The round is still tracked, with rank -1 and an
    // empty tournament id.
    const auto& event = quiz.event();
    send(ROUND_PLAYED,
        rt::Value::object(
            {{"leaderboardRank", rt::Value(event ? event->myRank() : -1)}, {"playlistId", rt::Value(quiz.playlistId())},
                {"tournamentId", rt::Value(event ? event->id() : "")}, {"numCorrect", rt::Value(numCorrect)},
                {"score", rt::Value(score)}, {"rank", rt::Value(rank)}, {"secondsElapsed", rt::Value(secondsElapsed)},
                {"powerupFreeze", rt::Value(numFreeze)}, {"powerupRemove2", rt::Value(numRemove2)}}));
}

void LiveEventTracking::refillBought(
    std::int32_t coins, std::int32_t tickets, const std::string& tournamentId, std::int32_t leaderboardRank)
{
    // Takes plain values instead of an event, so the caller chooses the placeholders when there is
    // no current tournament.
    send(TICKET_REFILL_BOUGHT,
        rt::Value::object({{"tournamentId", rt::Value(tournamentId)}, {"coinCost", rt::Value(coins)},
            {"ticketsBought", rt::Value(tickets)}, {"leaderboardRank", rt::Value(leaderboardRank)}}));
}

void LiveEventTracking::collectReward(const LiveEventRewardResult& result)
{
    const std::string id = result.event ? result.event->id() : std::string();
    // The rank is read from the event when the reward is tracked; the result itself is not asked
    // for one.
    const std::int32_t rank = result.event ? result.event->myRank() : -1;
    // Pairs each resource name with its amount, so a new countable kind needs one more row. With
    // 100 coins, 3 XP bonus and zeros elsewhere, the loop sends two events.
    const std::pair<std::string_view, std::int32_t> kinds[] = {{LiveEventReward::COINS, result.coins},
        {LiveEventReward::POWERUPS, result.powerups}, {LiveEventReward::VIP_DAYS, result.vipDays},
        {LiveEventReward::XP_BONUS, result.xpBonus}, {LiveEventReward::TICKETS, result.tickets}};
    for (const auto& [kind, amount] : kinds) {
        if (amount > 0)
            trackReward(std::string(kind), amount, rank, id);
    }
    // A badge has no amount of its own, so its presence decides and the number of times it was
    // earned is reported.
    if (result.badge)
        trackReward(std::string(LiveEventReward::BADGE), result.badge->timesEarned(), rank, id);
}

void LiveEventTracking::trackReward(
    const std::string& resource, std::int32_t amount, std::int32_t rank, const std::string& tournamentId)
{
    send(COLLECT_REWARD,
        rt::Value::object({{"tournamentId", rt::Value(tournamentId)}, {"resource", rt::Value(resource)},
            {"amount", rt::Value(amount)}, {"leaderboardRank", rt::Value(rank)}}));
}

} // namespace brimble
