// Stand-in of the Game Center manager, kept to the operations the start-up calls.
#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimble {

// Game Center cannot be reached from this program: a returning user's authentication is only
// counted.
class GameCenterManager {
public:
    // A new manager, which becomes the instance (the instance holds it).
    static GameCenterManager& create();
    // The manager made last; null before.
    static GameCenterManager* instance() { return s_instance.get(); }

    // Authenticates with Game Center when the user has done so before.
    void authenticateReturningUser() { ++_authentications; }
    int authentications() const { return _authentications; }

    // Whether the local player has signed in to Game Center.
    bool activated {false};
    // The invitation to sign in to Game Center, which decides itself whether to show; counted.
    void showAuthenticatePopup() { ++authenticatePopups; }
    int authenticatePopups {0};
    // Reports the achievement progress to Game Center; kept.
    void updateAchievements(const rt::Value& achievements) { reportedAchievements.push_back(achievements); }
    std::vector<rt::Value> reportedAchievements;
    // Game Center's own achievements view, and the note that the game's achievements screen is
    // shown; counted.
    void showAchievements() { ++achievementViews; }
    int achievementViews {0};
    void onEnterAchievementScreen() { ++achievementScreenEntries; }
    int achievementScreenEntries {0};
    // Reports a new best score to Game Center's leaderboard; kept.
    void updateHighscore(std::uint32_t score) { reportedHighscores.push_back(score); }
    std::vector<std::uint32_t> reportedHighscores;

    static void resetForTesting() { s_instance.reset(); }

private:
    GameCenterManager() = default;

    static inline std::unique_ptr<GameCenterManager> s_instance;
    int _authentications {0};
};

} // namespace brimble
