/*
 * Tells the view that the quiz is ready and, once the view reports its begin event, sends the
 * machine to the first question or to the resumed one.
 */
#include "logic/quiz/QuizStateReady.h"

#include "logic/quiz/IPlayQuizScreen.h"
#include "logic/quiz/QuizMachine.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"

namespace brimble {

void QuizStateReady::onEnter(const rt::Value&)
{
    const auto& view = getView();
    if (!view)
        return;
    // Kept after Ready is left: the view begins once per quiz.
    _beginListener = view->addEventListener(QuizStateEvent::QUIZ_BEGIN_EVENT, guarded([this] { onQuizBegin(); }));
    // Called after the listener is added, so a begin event sent during this call is heard.
    view->onQuizReady();
}

void QuizStateReady::onQuizBegin()
{
    const auto& presenter = getPresenter();
    // A resumed quiz must skip reset(), which would clear the scores just replayed. With three
    // saved answers the index is 3, and play goes on at the fourth question.
    if (presenter->isQuizResuming) {
        quizMachine()->fire(QuizMachine::TRIGGER_PLAY_QUIZ, rt::Value(double(presenter->currentQuestionIndex)));
    } else {
        presenter->reset();
        goToFirstQuestion();
    }
}

void QuizStateReady::goToFirstQuestion()
{
    quizMachine()->fire(QuizMachine::TRIGGER_PLAY_QUIZ, rt::Value(0.0));
}

void QuizStateReady::dispose()
{
    if (_beginListener && getView())
        getView()->removeEventListener(QuizStateEvent::QUIZ_BEGIN_EVENT, _beginListener);
    _beginListener = 0;
}

} // namespace brimble
