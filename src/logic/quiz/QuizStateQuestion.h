#pragma once

#include "async/Listener.h"
#include "logic/quiz/QuizStateBase.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>

namespace rt {
class Event;
class Timer;
} // namespace rt

namespace brimble {

class Question;

// One question on screen: the opponent's recorded pick shown at its own time of the clip, the
// remove-two-answers power-up, and the player's answer.
class QuizStateQuestion : public QuizStateBase {
public:
    using QuizStateBase::QuizStateBase;
    ~QuizStateQuestion() override;

    void onEnter(const rt::Value& data) override;
    void onExit(const rt::Value& data) override;
    void dispose() override;
    virtual void onPause(bool stop);
    virtual void onSongPlayStarted();
    virtual void showOpponentAnswer();
    virtual void onPowerUpAttempted();
    virtual void usePowerUp();
    virtual void showPowerUpPopUp();
    virtual void onPowerUpPopUpClose();
    virtual void onQuestionAnswered(rt::Event& event);

    std::shared_ptr<rt::Timer> opponentAnswerTimer;
    std::shared_ptr<Question> currentQuestion;
    bool isOpponentAnswerShown {false};
    bool hasUsedPowerUp {false};

private:
    void removeListeners();
    void stopOpponentTimer();

    rt::ListenerId _answerListener {0};
    rt::ListenerId _playListener {0};
    rt::ListenerId _powerUpListener {0};
    Listener<bool>::Ref _pauseListener;
};

} // namespace brimble
