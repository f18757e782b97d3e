#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace brimble {

class StateMachine;
class StateTransition;

// One state of a StateMachine: the transitions that leave it, at most one per trigger, and the
// enter and exit hooks the derived states fill in.
class State {
public:
    explicit State(StateMachine* machine);
    virtual ~State();
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Registers (or replaces) the transition of a trigger; an empty trigger or a null target is
    // logged as an illegal transition and registers nothing.
    virtual void addTransition(const std::string& triggerMessage, State* targetState);
    virtual bool hasTransition(const std::string& triggerMessage) const;
    // The target of the trigger's transition, or null.
    virtual State* getTargetState(const std::string& triggerMessage) const;
    virtual void onEnter(const rt::Value& data);
    virtual void onExit(const rt::Value& data);
    // The state's own class name without namespaces ("PvpStateInit").
    virtual std::string getStateName() const;

protected:
    std::unordered_map<std::string, std::unique_ptr<StateTransition>> transitions;
    StateMachine* const machine;
};

} // namespace brimble
