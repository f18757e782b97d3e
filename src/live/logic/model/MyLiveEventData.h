#pragma once

#include "brimsdk/core/BrimModel.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/LiveEventBadge.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace brimble {

// The local player's tournament standing: one platform model under the fixed id ID.
class MyLiveEventData : public brim::BrimModel {
    RT_CLASS(MyLiveEventData)
public:
    static constexpr std::string_view ID = "MyLiveEventData.ID";

    explicit MyLiveEventData(std::string identity = std::string(ID));

    // The store's record; a new one is registered (not written) when the store has none.
    static std::shared_ptr<MyLiveEventData> fromStore();

    std::int32_t level() const { return _level; }
    double currentProgress() const { return _currentProgress; }
    std::int32_t nextLevelXP() const { return _nextLevelXP; }
    const std::shared_ptr<LevelRewardData>& nextLevelReward() const { return _nextLevelReward; }
    // A new list with the same badges, most recently earned first.
    std::vector<std::shared_ptr<LiveEventBadge>> badges() const;
    // The first badge, or null.
    std::shared_ptr<LiveEventBadge> latestBadge() const;

    std::int32_t _level {-1};
    std::int32_t _nextLevelXP {-1};
    double _currentProgress {-1};
    std::shared_ptr<LevelRewardData> _nextLevelReward;
    std::shared_ptr<rt::Array> _badges {rt::Array::create()};
};

} // namespace brimble
