#pragma once

namespace brimble {

// What the sign-in asks of the game network's manager, a device service on a floor above the
// controllers.
class IGameCenter {
public:
    virtual ~IGameCenter() = default;

    // Signs a player in to the game network without asking, when they did so before.
    virtual void authenticateReturningUser() = 0;

    // The manager the program made last; null before and once it is gone.
    static IGameCenter* current() { return s_current; }
    static void setCurrent(IGameCenter* center) { s_current = center; }

private:
    static inline IGameCenter* s_current {nullptr};
};

} // namespace brimble
