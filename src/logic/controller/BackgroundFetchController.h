#pragma once

// The background fetch's side of the start-up: the system schedules no background fetch for the
// game, so no user data is ever cached and the start-up's one call here has nothing to take.

namespace brimble {

class BackgroundFetchController {
public:
    BackgroundFetchController() = default;

    // Takes the user data a background fetch cached; nothing is ever cached.
    void consumeCachedUserData() { ++_consumed; }
    int consumed() const { return _consumed; }

private:
    int _consumed {0};
};

} // namespace brimble
