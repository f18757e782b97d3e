/*
 * Derives a tournament's phase, playlists and reward eligibility from its stored fields. The phase
 * compares the event's times with a fresh clock reading, while the lists pass through recordsOf,
 * which builds a new typed vector at each call and skips values of another type. The one setter
 * changes its field by its reflected name, then updates the store and releases the queued signals,
 * in that order.
 */
#include "live/logic/model/LiveEvent.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "runtime/loop/Loop.h"
#include "runtime/values/Random.h"

#include <cmath>

namespace brimble {

namespace {
constexpr const char* MODEL = "com.corvane.games.brimble.live.logic.model::";
}

RT_REFLECT(LiveEvent, "com.corvane.games.brimble.live.logic.model::LiveEvent", brim::BrimModel)
{
    RT_FIELD(_startTime).internal();
    RT_FIELD(_endTime).internal();
    RT_FIELD(_completeTime).internal();
    RT_FIELD(_name).internal();
    RT_FIELD(_description).internal();
    // The arrays are untyped in C++, so the element type is given by name: MODEL plus the class
    // name is the string the playlist class registers itself under.
    RT_FIELD(_playlists).internal().type(rt::vectorTypeName(std::string(MODEL) + "LiveEventPlaylist"));
    RT_FIELD(_rewards).internal().type(rt::vectorTypeName(std::string(MODEL) + "LiveEventReward"));
    RT_FIELD(_numPlayers).internal();
    RT_FIELD(_myRank).internal();
    RT_FIELD(_shouldClaimReward).internal();
    RT_FIELD(_leaderboardEntries).internal().type(rt::vectorTypeName(std::string(MODEL) + "LeaderboardEntry"));
    RT_FIELD(_collected).internal();
    RT_FIELD(_badgeId).internal();
}

LiveEvent::LiveEvent(std::string identity)
    : BrimModel(std::move(identity))
{
}

double LiveEvent::nowSeconds()
{
    return rt::now() * 0.001;
}

std::string LiveEvent::getState() const
{
    // Both bounds count as current: with start 100, end 200 and completion 260, 99 is future, 200
    // current, 260 waiting and 261 collect. Unset times are NaN, which fails both comparisons, so
    // such an event reads as current.
    const double now = nowSeconds();
    if (now < _startTime)
        return std::string(STATE_FUTURE);
    if (now > _endTime)
        return std::string(isComplete() ? STATE_COLLECT : STATE_WAITING);
    return std::string(STATE_CURRENT);
}

bool LiveEvent::isEnded() const
{
    return nowSeconds() > _endTime;
}

bool LiveEvent::isComplete() const
{
    return nowSeconds() > _completeTime;
}

std::vector<std::shared_ptr<LiveEventReward>> LiveEvent::rewardList() const
{
    return recordsOf<LiveEventReward>(_rewards);
}

std::shared_ptr<LiveEventPlaylist> LiveEvent::getRandomPlaylist() const
{
    auto list = playlists();
    if (list.empty())
        return nullptr;
    // A draw of 0.5 over 3 playlists gives floor(1.5) = 1. The min keeps even a draw of 1.0 in
    // range, and the empty check above keeps size() - 1 from wrapping.
    auto index = static_cast<std::size_t>(std::floor(rt::random() * static_cast<double>(list.size())));
    return list[std::min(index, list.size() - 1)];
}

std::shared_ptr<LiveEventPlaylist> LiveEvent::getPlaylistById(const std::string& id) const
{
    for (const auto& playlist : playlists()) {
        if (playlist->id() == id)
            return playlist;
    }
    return nullptr;
}

std::int32_t LiveEvent::numPlaylists() const
{
    return static_cast<std::int32_t>(playlists().size());
}

std::vector<std::shared_ptr<LiveEventPlaylist>> LiveEvent::playlists() const
{
    return recordsOf<LiveEventPlaylist>(_playlists);
}

void LiveEvent::setShouldClaimReward(bool value)
{
    changeProperty("_shouldClaimReward", rt::Value(value));
    // The event must already be owned by a shared_ptr, because shared_from_this hands the store a
    // share of it.
    brim::Brim::store().updateModel(std::static_pointer_cast<BrimModel>(shared_from_this()), false, false);
    brim::Brim::signalQueue().releaseSignalDispatchQueue();
}

bool LiveEvent::willIGetReward() const
{
    for (const auto& reward : rewardList()) {
        // Both ends belong to the range: 1 to 3 covers rank 3 but not rank 4.
        if (reward->fromRank <= _myRank && _myRank <= reward->toRank)
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<LeaderboardEntry>> LiveEvent::leaderboardEntries() const
{
    return recordsOf<LeaderboardEntry>(_leaderboardEntries);
}

} // namespace brimble
