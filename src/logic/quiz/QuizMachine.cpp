/*
 * Wires the six states of a quiz into a graph driven by named triggers. A playable quiz goes from
 * Init through Setup and Ready, then alternates between Question and Answer until the results; a
 * completed one goes there straight from Init. A load error leads from Setup back to Init.
 * Disposal is final: afterwards activate does nothing.
 */
#include "logic/quiz/QuizMachine.h"

#include "core/log/Logger.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateAnswer.h"
#include "logic/quiz/QuizStateInit.h"
#include "logic/quiz/QuizStateQuestion.h"
#include "logic/quiz/QuizStateReady.h"
#include "logic/quiz/QuizStateSetup.h"
#include "logic/quiz/QuizStateShowResults.h"

namespace brimble {

QuizMachine::QuizMachine(std::shared_ptr<QuizPresenter> presenter)
    : _presenter(std::move(presenter))
{
    _init = makeState<QuizStateInit>();
    _setup = makeState<QuizStateSetup>();
    _ready = makeState<QuizStateReady>();
    _question = makeState<QuizStateQuestion>();
    _answer = makeState<QuizStateAnswer>();
    _showResults = makeState<QuizStateShowResults>();

    _init->addTransition(std::string(TRIGGER_PRESENT_QUIZ), _setup);
    _init->addTransition(std::string(TRIGGER_PRESENT_RESULTS), _showResults);
    _setup->addTransition(std::string(TRIGGER_QUIZ_SETUP_COMPLETE), _ready);
    _setup->addTransition(std::string(TRIGGER_LOAD_ERROR), _init);
    _setup->addTransition(std::string(TRIGGER_QUIZ_COMPLETED), _showResults);
    _ready->addTransition(std::string(TRIGGER_PLAY_QUIZ), _question);
    _question->addTransition(std::string(TRIGGER_QUESTION_ANSWERED), _answer);
    _answer->addTransition(std::string(TRIGGER_NEXT_QUESTION), _question);
    _answer->addTransition(std::string(TRIGGER_QUIZ_COMPLETED), _showResults);

    // Entered last, once the transitions exist. `view` is still null here, as the owner can set it
    // only after construction.
    doTransition(_init, rt::Value::null());
}

QuizMachine::~QuizMachine()
{
    dispose();
}

void QuizMachine::activate()
{
    if (_disposed)
        return;
    if (_presenter->isQuizPlayable()) {
        fire(TRIGGER_PRESENT_QUIZ);
        return;
    }
    // An absent state becomes "" and ends in the error log below.
    const auto state = _presenter->quizModel()->getCurrentState().value_or("");
    if (state == STATE_COMPLETED)
        fire(TRIGGER_PRESENT_RESULTS);
    else
        Logger::error("Unexpected state in QuizMachine! :: " + state);
}

void QuizMachine::dispose()
{
    if (_disposed)
        return;
    // Set before the states are disposed, so a nested call returns at once. The destructor's call
    // after an explicit dispose does nothing for the same reason.
    _disposed = true;
    for (QuizStateBase* state : {static_cast<QuizStateBase*>(_init), static_cast<QuizStateBase*>(_setup),
             static_cast<QuizStateBase*>(_ready), static_cast<QuizStateBase*>(_question),
             static_cast<QuizStateBase*>(_answer), static_cast<QuizStateBase*>(_showResults)})
        state->dispose();
    quizFinished.removeAll();
    leaveQuizResults.removeAll();
}

} // namespace brimble
