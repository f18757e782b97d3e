#pragma once

#include <functional>

namespace brimble {

// One popup for one outage. The popups that tell of a failed network call in general (the
// server-error popup and the no-network popup) open once for each kind until the game server
// answers again: the calls that fail meanwhile, the background ones and those a dismissal retries
// (the main screen refreshing the session), belong to the outage the player was already told of.
class NetworkErrorPopup {
public:
    enum class Kind { ServerError, NoConnection };

    // Runs `show`, which opens the popup of `kind`, unless this outage already told of it; whether
    // it ran.
    static bool open(Kind kind, const std::function<void()>& show);
    // Whether this outage already told of `kind`.
    static bool told(Kind kind);
    // The game server answered a call: the outage is over, the next failure tells again.
    static void serverAnswered();

    static void resetForTesting();
};

} // namespace brimble
