#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

class State;

// A small finite-state machine: one current state, whose table of named triggers says where each
// trigger leads. Derived machines build their states in their constructor (makeState keeps them
// for the machine's lifetime) and enter the first one with doTransition as their last step.
class StateMachine {
public:
    StateMachine();
    virtual ~StateMachine();
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    virtual void init() { }
    // Leaves the current state for `targetState`; nothing happens for null or the current state.
    virtual void doTransition(State* targetState, const rt::Value& data = rt::Value::null());
    // Follows the current state's transition for the trigger; an unknown trigger is ignored silently.
    virtual void handleTrigger(const std::string& triggerMessage, const rt::Value& data = rt::Value::null());
    virtual void dispose() { }
    // The machine's own class name without namespaces ("PvpMachine").
    virtual std::string getMachineName() const;

    // The state the machine is in; null before its first transition.
    State* currentState() const { return _currentState; }

protected:
    // Builds a state owned by this machine; the state lives as long as the machine.
    template<typename S, typename... Args> S* makeState(Args&&... args)
    {
        auto state = std::make_unique<S>(this, std::forward<Args>(args)...);
        S* raw = state.get();
        _states.push_back(std::move(state));
        return raw;
    }

    State* _currentState {nullptr};

private:
    std::vector<std::unique_ptr<State>> _states;
};

} // namespace brimble
