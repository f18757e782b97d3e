#pragma once

// Stand-in of a controller, kept to the operations the start-up and the screen manager call.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "runtime/values/Value.h"

#include <functional>
#include <vector>

namespace brimble {

class AchievementController : public AbstractController, public SingleInstance<AchievementController> {
public:
    using ProgressCallback = std::function<void(const rt::Value& achievements)>;
    AchievementController() = default;

    // Asks the game server for the player's achievement progress; the stand-in keeps the callback.
    void getAchievementsProgress(ProgressCallback callback) { progressRequests.push_back(std::move(callback)); }
    std::vector<ProgressCallback> progressRequests;
    // Opens the player's achievements; counted here.
    void showAchievements() { ++achievementShows; }
    int achievementShows {0};
    // The reply of a posted quiz, whose "newAchievements" the full controller announces; recorded.
    void handleAchievementResponse(const rt::Value& reply) { achievementResponses.push_back(reply); }
    std::vector<rt::Value> achievementResponses;
};

} // namespace brimble
