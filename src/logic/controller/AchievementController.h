#pragma once

#include "core/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <functional>

namespace brimble {

// The player's achievement progress from the game server, the achievements screen for the
// player's own list or a friend's, and the announcement of achievements a finished round reached.
class AchievementController : public AbstractController, public SingleInstance<AchievementController> {
public:
    using ProgressCallback = std::function<void(const rt::Value& achievements)>;

    AchievementController();
    ~AchievementController() override;

    // Calls back with the reply's "achievements" list when the reply is valid, not at all otherwise.
    virtual void getAchievementsProgress(ProgressCallback callback);
    virtual void showAchievements();
    virtual void showFriendAchievements(const rt::Value& achievements);
    // The decoded reply of a finished round: each of its "newAchievements" is announced.
    virtual void handleAchievementResponse(const rt::Value& reply);
    // The reply handling of getAchievementsProgress, on the raw reply text.
    void onProgressReceived(const rt::Value& body, const ProgressCallback& callback) const;

private:
    std::shared_ptr<int> _lifetime {std::make_shared<int>(0)};
};

} // namespace brimble
