#pragma once

#include "core/seams/IGameCenter.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brimble {

// The game on Game Center: signs the player in, reports the best weekly score to the edition's
// leaderboard and the achievements' progress, and opens the platform's achievements view. The
// offer to sign in is shown once per player; two user flags on the game server remember that it
// was seen and that the player signed in, so a returning player is signed in without asking.
class GameCenterManager : public IGameCenter {
public:
    static constexpr const char* HAS_SEEN_POPUP = "GameCenter.HasSeenPopup";
    static constexpr const char* HAS_AUTHENTICATED = "GameCenter.HasAuthenticated";

    // A new manager, which becomes the instance (the instance holds it) and the core's
    // IGameCenter::current().
    static GameCenterManager& create();
    // The manager made last; null before.
    static GameCenterManager* instance() { return s_instance.get(); }
    ~GameCenterManager() override;

    void showAuthenticatePopup();
    void onEnterAchievementScreen();
    void authenticateReturningUser() override;
    void authenticate();
    void onLocalPlayerAuthenticated();
    void onLocalPlayerNotAuthenticated();
    void updateAchievements(const rt::Value& achievements);
    void onLocalPlayerAchievementReported();
    void onLocalPlayerAchievementReportFailed();
    void updateHighscore(std::int32_t value);
    void onLocalPlayerScoreReported();
    void onLocalPlayerScoreReportFailed();
    void showAchievements();

    // The Game Center player is signed in during this run.
    bool activated {false};

    // "brimble.premium." in the paid edition, "brimble.free." otherwise.
    static std::string prefix();
    // The progress an achievement record reports, from 0 to 1; none for a record to skip.
    static std::optional<double> progressOf(const rt::Value& record);

    static void resetForTesting() { s_instance.reset(); }

private:
    GameCenterManager() = default;
    bool userHasFlag(const char* flag) const;

    // Whether this manager's handlers are on the extension's signals.
    bool _handlersAdded {false};
    // Handlers stop reaching a manager that is gone.
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};

    static inline std::unique_ptr<GameCenterManager> s_instance;
};

} // namespace brimble
