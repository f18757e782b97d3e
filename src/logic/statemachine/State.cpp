/*
 * Keeps a state's outgoing transitions in a table keyed by trigger, which the machine consults
 * through getTargetState. Registration refuses bad input, so a stored entry has a non-null target,
 * and the hooks do nothing unless a derived state overrides them.
 */
#include "logic/statemachine/State.h"

#include "core/log/Logger.h"
#include "logic/statemachine/ClassName.h"
#include "logic/statemachine/StateTransition.h"

namespace brimble {

State::State(StateMachine* machine)
    : machine(machine)
{
}

State::~State() = default;

void State::addTransition(const std::string& triggerMessage, State* targetState)
{
    if (triggerMessage.empty() || !targetState) {
        Logger::error("State", "Illegal Transition");
        return;
    }
    transitions[triggerMessage] = std::make_unique<StateTransition>(triggerMessage, this, targetState);
}

bool State::hasTransition(const std::string& triggerMessage) const
{
    auto found = transitions.find(triggerMessage);
    return found != transitions.end() && found->second;
}

State* State::getTargetState(const std::string& triggerMessage) const
{
    if (!hasTransition(triggerMessage))
        return nullptr;
    return transitions.find(triggerMessage)->second->targetState();
}

void State::onEnter(const rt::Value&)
{
}

void State::onExit(const rt::Value&)
{
}

std::string State::getStateName() const
{
    // typeid on the dereferenced object looks up its runtime class, so derived states need no
    // override.
    return ClassName::of(typeid(*this));
}

} // namespace brimble
