#pragma once

#include <string>

namespace brimble {

class State;

// A trigger leading from one state to another; owned by its source state's table.
class StateTransition {
public:
    StateTransition(std::string triggerMessage, State* source, State* target)
        : _triggerMessage(std::move(triggerMessage))
        , _sourceState(source)
        , _targetState(target)
    {
    }

    const std::string& triggerMessage() const { return _triggerMessage; }
    State* sourceState() const { return _sourceState; }
    State* targetState() const { return _targetState; }

private:
    std::string _triggerMessage;
    State* _sourceState;
    State* _targetState;
};

} // namespace brimble
