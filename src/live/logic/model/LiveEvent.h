#pragma once

#include "brimsdk/core/BrimModel.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/model/LiveEventReward.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One tournament of the live mode, a platform model under the event id. The live event service
// writes its fields through changeProperty; everyone else reads them. Its state is never stored:
// it follows from the wall clock at every call.
class LiveEvent : public brim::BrimModel {
    RT_CLASS(LiveEvent)
public:
    static constexpr std::string_view STATE_COLLECT = "collect";
    static constexpr std::string_view STATE_WAITING = "waiting";
    static constexpr std::string_view STATE_CURRENT = "current";
    static constexpr std::string_view STATE_FUTURE = "future";

    explicit LiveEvent(std::string identity = "");

    std::string getState() const;
    double startTime() const { return _startTime; }
    double endTime() const { return _endTime; }
    bool isEnded() const;
    double completeTime() const { return _completeTime; }
    bool isComplete() const;
    const std::string& name() const { return _name; }
    const std::string& description() const { return _description; }
    // The record's own list of LiveEventReward values.
    const std::shared_ptr<rt::Array>& rewards() const { return _rewards; }
    std::vector<std::shared_ptr<LiveEventReward>> rewardList() const;
    std::int32_t numPlayers() const { return _numPlayers; }
    std::int32_t myRank() const { return _myRank; }
    std::shared_ptr<LiveEventPlaylist> getRandomPlaylist() const;
    std::shared_ptr<LiveEventPlaylist> getPlaylistById(const std::string& id) const;
    std::int32_t numPlaylists() const;
    // A new list: changing it leaves the event unchanged.
    std::vector<std::shared_ptr<LiveEventPlaylist>> playlists() const;
    bool shouldClaimReward() const { return _shouldClaimReward; }
    // Stores the value and lets the store's listeners hear of it at once (not written to disk).
    void setShouldClaimReward(bool value);
    bool collected() const { return _collected; }
    const std::optional<std::string>& badgeId() const { return _badgeId; }
    bool willIGetReward() const;
    std::vector<std::shared_ptr<LeaderboardEntry>> leaderboardEntries() const;

    // Seconds since 1970 on the wall clock, read afresh.
    static double nowSeconds();

    double _startTime {NAN};
    double _endTime {NAN};
    double _completeTime {NAN};
    std::string _name {"Nostalgic Summer Hits of the '90s!"};
    std::string _description {"See if you can recall anything remotely distinctive about this time period, for the  "
                              "chance to win something as exciting and memorable as that decade was for music!\n"};
    std::shared_ptr<rt::Array> _playlists {rt::Array::create()};
    std::shared_ptr<rt::Array> _rewards {rt::Array::create()};
    std::int32_t _numPlayers {0};
    std::int32_t _myRank {-1};
    bool _shouldClaimReward {false};
    std::shared_ptr<rt::Array> _leaderboardEntries {rt::Array::create()};
    bool _collected {false};
    std::optional<std::string> _badgeId;
};

// The typed members of a list of record values.
template<typename T> std::vector<std::shared_ptr<T>> recordsOf(const std::shared_ptr<rt::Array>& list)
{
    std::vector<std::shared_ptr<T>> out;
    if (list) {
        for (const auto& item : list->items) {
            if (auto typed = item.as<T>())
                out.push_back(std::move(typed));
        }
    }
    return out;
}

} // namespace brimble
