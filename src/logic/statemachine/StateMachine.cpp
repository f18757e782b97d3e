/*
 * Moves the machine between states: handleTrigger looks up the target in the current state's table
 * and hands it to doTransition, which runs the exit hook, logs, switches and runs the enter hook,
 * passing the same data to both hooks.
 */
#include "logic/statemachine/StateMachine.h"

#include "core/log/Logger.h"
#include "logic/statemachine/ClassName.h"
#include "logic/statemachine/State.h"

namespace brimble {

namespace {

void replaceFirst(std::string& text, std::string_view what, const std::string& with)
{
    std::size_t at = text.find(what);
    if (at != std::string::npos)
        text.replace(at, what.size(), with);
}

} // namespace

StateMachine::StateMachine() = default;

StateMachine::~StateMachine() = default;

void StateMachine::doTransition(State* targetState, const rt::Value& data)
{
    if (!targetState || targetState == _currentState)
        return;
    std::string text = "Exiting State: [none] - Entering State: [newState]";
    if (_currentState) {
        replaceFirst(text, "none", _currentState->getStateName());
        // The old state is still current while its exit hook runs.
        _currentState->onExit(data);
    }
    replaceFirst(text, "newState", targetState->getStateName());
    // Logged before the enter hook, so the line of a transition fired inside that hook follows
    // this one.
    Logger::debug("[" + getMachineName() + "] " + text);
    // Switched before the enter hook, so that a hook may fire the next trigger at once.
    _currentState = targetState;
    targetState->onEnter(data);
}

void StateMachine::handleTrigger(const std::string& triggerMessage, const rt::Value& data)
{
    if (!_currentState)
        return;
    if (State* target = _currentState->getTargetState(triggerMessage))
        doTransition(target, data);
}

std::string StateMachine::getMachineName() const
{
    return ClassName::of(typeid(*this));
}

} // namespace brimble
