#pragma once

#include "async/Signal.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Timer;
}

namespace brimble {

// The clock of one live question: the question time that scores an answer, paused while a freeze
// runs, the double-down window (wall time, not paused by a freeze) and the power-ups used.
class QuizQuestionController {
public:
    static constexpr double DOUBLE_DOWN_TIME = 3000.0;
    static constexpr double FREEZE_TIME = 3000.0;
    static constexpr std::string_view POWERUP_FREEZE = "freeze";
    static constexpr std::string_view POWERUP_REMOVE_2 = "remove2";

    QuizQuestionController() = default;
    ~QuizQuestionController();
    QuizQuestionController(const QuizQuestionController&) = delete;
    QuizQuestionController& operator=(const QuizQuestionController&) = delete;

    void updateTime();
    void start(bool withDoubleDown = false);
    void stop();
    std::int32_t elapsedTime();
    void useRemove2();
    void freeze(std::int32_t freezeMS);
    void dispose();
    bool isFrozen() const { return _isFrozen; }
    bool isRunning() const { return _isRunning; }
    std::vector<std::string> powerupsUsed() const { return {_powerupsUsed.begin(), _powerupsUsed.end()}; }

    Signal<> onFreezeDone;
    Signal<> onDoubleDownTimeout;

private:
    void removeFreezeTimer();
    void freezeDone();
    void removeDoubleDownTimer();
    void startDoubleDownTimer();
    void onDoubleDownTimerDone();

    bool _isFrozen {false};
    std::int32_t _lastUpdateTime {0};
    std::int32_t _elapsedTime {0};
    bool _isRunning {false};
    std::shared_ptr<rt::Timer> _freezeTimer;
    std::shared_ptr<rt::Timer> _doubleDownTimer;
    std::set<std::string> _powerupsUsed;
};

} // namespace brimble
