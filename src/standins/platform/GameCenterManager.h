// Stand-in of the Game Center manager, kept to the operations the start-up calls.
#pragma once

#include <memory>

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

    static void resetForTesting() { s_instance.reset(); }

private:
    GameCenterManager() = default;

    static inline std::unique_ptr<GameCenterManager> s_instance;
    int _authentications {0};
};

} // namespace brimble
