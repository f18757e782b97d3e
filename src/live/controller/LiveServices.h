#pragma once

// Where the live screens and controllers find the game's services: the screen manager, the live
// event service of the running live manager, and the way home. Each is null (or does nothing)
// before the game has set it up.

namespace brimble {

class IScreenManager;
class LiveEventService;

class LiveServices {
public:
    LiveServices() = delete;
    static IScreenManager* screens();
    static LiveEventService* liveEvents();
    static void showMainScreen();
    static void showLiveEventsList();
};

} // namespace brimble
