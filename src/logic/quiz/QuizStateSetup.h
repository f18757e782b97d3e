#pragma once

#include "async/TriggerFuture.h"
#include "logic/quiz/QuizStateBase.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Event;
class Timer;
} // namespace rt

namespace brimble {

class Question;

// Loads every clip of the quiz, warning after a minute of slow download and letting the player
// wait or abort, then resumes saved answers and moves on to Ready (or straight to the results).
class QuizStateSetup : public QuizStateBase {
public:
    static constexpr double RETRY_TIMER = 10000;
    static constexpr double ABORT_TIMER = 60000;
    static constexpr double ABORT_TIMER_SECOND_TIME = 30000;

    using QuizStateBase::QuizStateBase;
    ~QuizStateSetup() override;

    void onEnter(const rt::Value& data) override;
    void dispose() override;
    // With the server's "location" setting: both players' platform locations on the loading
    // screen, the opponent's fetched from the platform when not cached.
    virtual void checkForUserLocation();
    virtual std::shared_ptr<Future<rt::Value>> loadAllSongs();
    virtual void prepareQuiz();
    virtual void setupComplete();
    virtual void handleQuizResume();
    virtual void onSongTimerTick();
    virtual void showSongDlTakingTooLongPopup();
    virtual void waitForSongsDL();
    virtual void onSongLoaded(rt::Event* event);
    virtual void checkSongsDL();
    virtual void abortSongsDL();

    std::shared_ptr<rt::Timer> slowDownloadTimer;
    std::vector<std::shared_ptr<Question>> questions;
    std::int32_t songLoadedCount {0};
    std::shared_ptr<TriggerFuture<rt::Value>> songLoadFuture;

private:
    void dropTimer();
};

} // namespace brimble
