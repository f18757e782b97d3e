#pragma once

#include "async/Future.h"
#include "async/Signal.h"
#include "live/logic/model/LiveEventAnswer.h"
#include "live/logic/model/LiveQuizMod.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

class BBLiveManager;
class LeaderboardEntry;
struct LeaderboardReply;
class LevelRewardData;
class LiveEvent;
class LiveEventQuestion;
class LiveEventQuiz;
struct LiveEventRewardRange;
struct LiveEventUpdate;
class LivePlayerQuizAnswers;
class MyLiveEventData;
struct LiveEventRewardResult;

using LiveEventList = std::vector<std::shared_ptr<LiveEvent>>;
using LeaderboardEntryList = std::vector<std::shared_ptr<LeaderboardEntry>>;

// The live mode's client of the platform server for tournaments, rounds, leaderboards and
// rewards. It keeps the tournaments and the player's standing in the model store, the pre-game
// power-up prices and a level reward waiting to be shown. Failures carry the server's error code.
class LiveEventService {
public:
    static constexpr std::string_view ERROR_EVENT_CLOSED = "EVENT_CLOSED";
    static constexpr std::string_view ERROR_NOT_ENOUGH_TICKETS = "NOT_ENOUGH_TICKETS";
    static constexpr std::string_view ERROR_PLAYLIST_NOT_FOUND = "PLAYLIST_NOT_FOUND";
    static constexpr std::string_view ERROR_EVENT_NOT_FOUND = "EVENT_NOT_FOUND";
    // A reply that lacks what the call is about.
    static constexpr std::string_view ERROR_NO_QUIZ = "No quiz in quiz response";
    static constexpr std::string_view ERROR_NO_LEADERBOARD = "No data in leaderboard response";

    LiveEventService() = default;

    void init(BBLiveManager* mgr) { _mgr = mgr; }
    // At logout: the pending level reward and the prices belong to the account that leaves.
    void clear();
    std::shared_ptr<MyLiveEventData> getMyLiveEventData();
    std::optional<LiveQuizMod> getPregamePowerup(const std::string& id) const;
    std::vector<LiveQuizMod> getPregamePowerups() const;
    std::shared_ptr<LevelRewardData> claimLevelReward();
    LiveEventList getCachedLiveEvents() const;
    FuturePtr<LiveEventList> getLiveEvents();
    std::shared_ptr<LiveEvent> getMostCurrentEvent();
    FuturePtr<LeaderboardEntryList> getLeaderboard(const std::shared_ptr<LiveEvent>& event);
    FuturePtr<std::shared_ptr<LiveEventQuiz>> getQuiz(const std::shared_ptr<LiveEvent>& event,
        const std::string& playlistId, const std::optional<std::vector<std::string>>& quizMods);
    FuturePtr<rt::Value> finishQuiz(
        const std::shared_ptr<LiveEventQuiz>& quiz, const std::vector<std::shared_ptr<LiveEventAnswer>>& answers);
    void finishQuizSucceeded(const std::shared_ptr<LiveEventQuiz>& quiz, const rt::Value& reply);
    FuturePtr<std::shared_ptr<LiveEventRewardResult>> collectReward(const std::shared_ptr<LiveEvent>& event);
    std::shared_ptr<LiveEventRewardResult> getRewardResultForEvent(
        const std::shared_ptr<LiveEvent>& event, std::int32_t rank) const;
    std::shared_ptr<LiveEventRewardResult> getMyRewardResultForEvent(
        const std::shared_ptr<LiveEvent>& event, bool setClaimed = true);

    // Total orders, so that sorting never depends on which way two items are compared:
    // names without regard to case, then exactly (0 only for identical texts).
    static int sortAlpha(const std::string& a, const std::string& b);
    // The higher score first, then by display name, then by the game id.
    static int sortByScore(const LeaderboardEntry& a, const LeaderboardEntry& b);
    // Ended events first (any state, earliest end first), then running ones (earliest end
    // first), then future ones (earliest start first); a missing time after every known one;
    // ties by name, then id.
    static int sortLiveEvents(const LiveEvent& a, const LiveEvent& b);

    // The round's questions and which indices of the reply's list were dropped (no sample).
    struct Questions {
        std::vector<std::shared_ptr<LiveEventQuestion>> list;
        std::set<std::size_t> dropped;
    };
    static Questions processQuestions(const rt::Value& array);
    // The opponents of a round reply, with the dropped questions' answers taken out.
    static std::vector<std::shared_ptr<LivePlayerQuizAnswers>> processOpponents(
        const rt::Value& map, const std::set<std::size_t>& droppedQuestions);
    LeaderboardEntryList processLeaderboardWithCachedUsers(const rt::Value& reply);
    LiveEventList processLiveEvents(const rt::Value& reply);
    void processLevelAndXP(const rt::Value& experience);
    void processBadges(const rt::Value& map);
    void updateUserResources(const rt::Value& reply);

    Signal<std::shared_ptr<LevelRewardData>> gotLevelReward;

private:
    bool enabled() const;
    std::shared_ptr<LiveEvent> processLiveEvent(const LiveEventUpdate& update);
    void processShop(const rt::Value& shop);
    static std::shared_ptr<rt::Array> processPlaylists(
        const std::vector<std::pair<std::string, std::string>>& playlists);
    static std::shared_ptr<rt::Array> processRewards(
        const std::shared_ptr<LiveEvent>& tournament, const std::vector<LiveEventRewardRange>& ranges);
    LeaderboardEntryList processLeaderboard(const LeaderboardReply& board);
    FuturePtr<std::shared_ptr<LiveEventQuiz>> getUsersForQuiz(const std::shared_ptr<LiveEvent>& event,
        const std::string& playlistId, const std::optional<std::vector<std::string>>& quizMods, const rt::Value& reply);
    std::shared_ptr<LiveEventQuiz> processQuizWithCachedUsers(const std::shared_ptr<LiveEvent>& event,
        const std::string& playlistId, const std::optional<std::vector<std::string>>& quizMods, const rt::Value& reply);
    FuturePtr<LeaderboardEntryList> getUsersForLeaderboard(const rt::Value& reply);
    std::shared_ptr<LiveEventRewardResult> collectSuccess(
        const std::shared_ptr<LiveEvent>& event, const rt::Value& reply);

    BBLiveManager* _mgr {nullptr};
    std::vector<std::pair<std::string, LiveQuizMod>> _pregamePowerups;
    std::shared_ptr<LevelRewardData> _levelRewardToClaim;
};

// A platform request whose failure carries the server's error code as text.
FuturePtr<rt::Value> liveRequest(const std::string& path, const rt::Value& parameters);

} // namespace brimble
