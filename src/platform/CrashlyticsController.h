#pragma once

// What a crash report says about the run: the platform user id and two counters, the seconds the
// run has lasted and the quizzes finished in it.

#include <map>
#include <memory>
#include <string>

namespace rt {
class Timer;
}

namespace brimble {

class CrashlyticsController {
public:
    CrashlyticsController() = delete;

    static constexpr const char* ELAPSED_TIME = "elapsed time";
    static constexpr const char* QUIZ_PLAYED = "quiz played";

    // Starts the crash reporter, the one-second clock and the quiz and user hooks.
    static void start();
    // One more for the counter, handed to the crash reporter as an integer key.
    static void incrementCounter(const std::string& key);

    static bool started() { return s_started; }
    static const std::map<std::string, int>& counters() { return s_counters; }
    static void resetForTesting();

private:
    static void updateUserIdentifier();
    static void hookUser();

    static inline bool s_started {false};
    static inline bool s_userHooked {false};
    static inline std::map<std::string, int> s_counters;
    static inline std::shared_ptr<rt::Timer> s_timer;
    static inline std::shared_ptr<int> s_hooks;
};

} // namespace brimble
