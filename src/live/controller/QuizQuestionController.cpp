/*
 * Adds up question time in steps: each updateTime call adds the milliseconds since the last one,
 * unless the clock is stopped or frozen. A freeze and the double-down window each run on their own
 * one-shot timer, which is removed before its signal goes out. Starting a question resets the
 * time, the power-ups and both timers.
 */
#include "live/controller/QuizQuestionController.h"

#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"

namespace brimble {

QuizQuestionController::~QuizQuestionController()
{
    dispose();
}

void QuizQuestionController::updateTime()
{
    if (!_isRunning || _isFrozen)
        return;
    const std::int32_t now = rt::getTimer();
    _elapsedTime += now - _lastUpdateTime;
    _lastUpdateTime = now;
}

void QuizQuestionController::start(bool withDoubleDown)
{
    _powerupsUsed.clear();
    _lastUpdateTime = rt::getTimer();
    // Also clears the frozen flag, without which a freeze left from the last question would hold
    // the new one at 0.
    removeFreezeTimer();
    _elapsedTime = 0;
    _isRunning = true;
    if (withDoubleDown)
        startDoubleDownTimer();
    else
        removeDoubleDownTimer();
}

void QuizQuestionController::stop()
{
    // Must come before the freeze is removed: once the flag is cleared, the frozen time would be
    // counted as well.
    updateTime();
    removeFreezeTimer();
    removeDoubleDownTimer();
    _isRunning = false;
}

std::int32_t QuizQuestionController::elapsedTime()
{
    updateTime();
    return _elapsedTime;
}

void QuizQuestionController::useRemove2()
{
    // The set keeps a power-up once however often it is used, and the list stays readable after
    // stop until the next start.
    _powerupsUsed.insert(std::string(POWERUP_REMOVE_2));
}

void QuizQuestionController::freeze(std::int32_t freezeMS)
{
    _powerupsUsed.insert(std::string(POWERUP_FREEZE));
    // Banks the time up to this moment, since updateTime adds nothing once the frozen flag is set.
    updateTime();
    _lastUpdateTime = rt::getTimer();
    removeFreezeTimer();
    _freezeTimer = rt::Timer::create(freezeMS, 1);
    _freezeTimer->addEventListener(rt::TimerEvent::TIMER, this, &QuizQuestionController::freezeDone);
    _freezeTimer->start();
    _isFrozen = true;
}

void QuizQuestionController::freezeDone()
{
    // Moves the mark past the freeze: frozen from 1000 to 4000 and read at 4500, the clock shows
    // 1500.
    _lastUpdateTime = rt::getTimer();
    removeFreezeTimer();
    onFreezeDone.dispatch();
}

void QuizQuestionController::removeFreezeTimer()
{
    if (_freezeTimer) {
        _freezeTimer->removeEventListener(rt::TimerEvent::TIMER, this, &QuizQuestionController::freezeDone);
        _freezeTimer->stop();
        _freezeTimer.reset();
    }
    _isFrozen = false;
}

void QuizQuestionController::startDoubleDownTimer()
{
    removeDoubleDownTimer();
    _doubleDownTimer = rt::Timer::create(DOUBLE_DOWN_TIME, 1);
    _doubleDownTimer->addEventListener(rt::TimerEvent::TIMER, this, &QuizQuestionController::onDoubleDownTimerDone);
    _doubleDownTimer->start();
}

void QuizQuestionController::onDoubleDownTimerDone()
{
    // Removed before the signal, so a listener that starts a new question does not lose its new
    // timer here.
    removeDoubleDownTimer();
    onDoubleDownTimeout.dispatch();
}

void QuizQuestionController::removeDoubleDownTimer()
{
    if (_doubleDownTimer) {
        _doubleDownTimer->removeEventListener(
            rt::TimerEvent::TIMER, this, &QuizQuestionController::onDoubleDownTimerDone);
        _doubleDownTimer->stop();
        _doubleDownTimer.reset();
    }
}

void QuizQuestionController::dispose()
{
    removeFreezeTimer();
    removeDoubleDownTimer();
}

} // namespace brimble
