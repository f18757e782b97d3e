#pragma once

#include "logic/quiz/QuizStateBase.h"
#include "runtime/loop/EventDispatcher.h"

namespace brimble {

// Waits for the view's start sequence, then shows the first question (or the resumed one).
class QuizStateReady : public QuizStateBase {
public:
    using QuizStateBase::QuizStateBase;

    void onEnter(const rt::Value& data) override;
    void dispose() override;
    virtual void onQuizBegin();
    virtual void goToFirstQuestion();

private:
    rt::ListenerId _beginListener {0};
};

} // namespace brimble
