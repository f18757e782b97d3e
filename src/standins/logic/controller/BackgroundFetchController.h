#pragma once

// Stand-in of the background fetch, kept to the operations the start-up calls.

namespace brimble {

class BackgroundFetchController {
public:
    BackgroundFetchController() = default;

    // Takes the user data a background fetch cached; nothing is cached yet.
    void consumeCachedUserData() { ++_consumed; }
    int consumed() const { return _consumed; }

private:
    int _consumed {0};
};

} // namespace brimble
