/*
 * Reads the model, the quiz machines and the replaced check through the owning machine on each
 * call, so a state keeps no copies that could go stale.
 */
#include "logic/pvp/PvpStateBase.h"

#include "core/seams/IGame.h"
#include "logic/pvp/PvpMachine.h"

namespace brimble {

PvpStateBase::PvpStateBase(StateMachine* machine)
    : State(machine)
    , game(IGame::instance())
{
}

PvpMachine* PvpStateBase::getMachine() const
{
    // Unchecked cast: the constructor accepts a plain StateMachine, but it must be a PvpMachine.
    return static_cast<PvpMachine*>(machine);
}

const std::shared_ptr<PvPModel>& PvpStateBase::getModel() const
{
    return getMachine()->pvpModel();
}

const std::shared_ptr<QuizMachine>& PvpStateBase::currentQuizMachine() const
{
    return getMachine()->currentQuizMachine;
}

const std::shared_ptr<QuizMachine>& PvpStateBase::prevQuizMachine() const
{
    return getMachine()->prevQuizMachine;
}

bool PvpStateBase::replaced() const
{
    return getMachine()->isDisposed();
}

} // namespace brimble
