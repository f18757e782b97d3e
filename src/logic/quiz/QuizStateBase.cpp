/*
 * Lets quiz states reach the game, and the machine's current presenter and view, which are looked
 * up on each call.
 */
#include "logic/quiz/QuizStateBase.h"

#include "core/seams/IGame.h"
#include "logic/quiz/QuizMachine.h"

namespace brimble {

QuizStateBase::QuizStateBase(StateMachine* machine)
    : State(machine)
    , game(IGame::instance())
{
}

QuizMachine* QuizStateBase::quizMachine() const
{
    // Unchecked cast: a quiz state must be constructed with a QuizMachine.
    return static_cast<QuizMachine*>(machine);
}

const std::shared_ptr<QuizPresenter>& QuizStateBase::getPresenter() const
{
    return quizMachine()->getPresenter();
}

const std::shared_ptr<IPlayQuizScreen>& QuizStateBase::getView() const
{
    return quizMachine()->view;
}

} // namespace brimble
