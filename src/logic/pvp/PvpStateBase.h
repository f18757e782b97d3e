#pragma once

#include "logic/statemachine/State.h"

#include <memory>

namespace brimble {

class IGame;
class PvPModel;
class PvpMachine;
class QuizMachine;

// A state of the challenge machine, with the model and the quiz machines at hand.
class PvpStateBase : public State {
public:
    explicit PvpStateBase(StateMachine* machine);

    virtual const std::shared_ptr<PvPModel>& getModel() const;
    virtual PvpMachine* getMachine() const;
    virtual const std::shared_ptr<QuizMachine>& currentQuizMachine() const;
    virtual const std::shared_ptr<QuizMachine>& prevQuizMachine() const;
    // The machine was replaced: leave every signal and screen.
    virtual void dispose() { }

    IGame* game {nullptr};

protected:
    // `fn` wrapped so that it does nothing once this state is gone or its machine replaced.
    template<typename... Args, typename F> auto guarded(F fn) const
    {
        return [this, alive = std::weak_ptr<int>(_alive), fn = std::move(fn)](Args... args) {
            if (!alive.expired() && !replaced())
                fn(std::forward<Args>(args)...);
        };
    }
    bool replaced() const;

private:
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
