#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace rt {
class Sprite;
class TextField;
} // namespace rt

namespace brimble {

class LiveEventBadge;

// One row of a leaderboard list, as controllers fill it.
class ILeaderboardEntryView {
public:
    virtual ~ILeaderboardEntryView() = default;
    virtual std::shared_ptr<rt::Sprite> sprite() = 0;
    virtual std::shared_ptr<rt::TextField> rewardTextField() = 0;
    virtual std::shared_ptr<rt::TextField> nameTextField() = 0;
    virtual std::shared_ptr<rt::TextField> scoreTextField() = 0;
    virtual void setLevel(std::int32_t level) = 0;
    virtual void setUserId(const std::string& id) = 0;
    virtual void resetRewardTextField() = 0;
    virtual void setUserBadge(const std::shared_ptr<LiveEventBadge>& badge) = 0;
    virtual void setRewardBadge(const std::shared_ptr<LiveEventBadge>& badge) = 0;
    // How the row is written: at once while it shows, and again whenever it comes back into view
    // (a long list keeps display objects only for the rows that show).
    virtual void fillWith(std::function<void(ILeaderboardEntryView&)> fill) = 0;
};

} // namespace brimble
