#pragma once

// Stand-in of the crash reporter's controller, kept to the operations the start-up calls.

namespace brimble {

class CrashlyticsController {
public:
    CrashlyticsController() = delete;

    // Starts the crash reporter and its periodic key updates; here it only notes that it was asked.
    static void start() { s_started = true; }
    static bool started() { return s_started; }

    static void resetForTesting() { s_started = false; }

private:
    static inline bool s_started {false};
};

} // namespace brimble
