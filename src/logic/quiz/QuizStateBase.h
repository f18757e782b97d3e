#pragma once

#include "logic/statemachine/State.h"

#include <functional>
#include <memory>

namespace brimble {

class IGame;
class IPlayQuizScreen;
class QuizMachine;
class QuizPresenter;

// A state of the quiz machine, with its presenter and view at hand.
class QuizStateBase : public State {
public:
    explicit QuizStateBase(StateMachine* machine);

    virtual const std::shared_ptr<QuizPresenter>& getPresenter() const;
    virtual const std::shared_ptr<IPlayQuizScreen>& getView() const;
    // Stops the state's timers and removes its listeners; the machine is being dropped.
    virtual void dispose() { }

    IGame* game {nullptr};

protected:
    QuizMachine* quizMachine() const;
    // `fn` wrapped so that it does nothing once this state is gone: clips, timers and screens may
    // report after the machine was dropped.
    template<typename... Args, typename F> auto guarded(F fn) const
    {
        return [alive = std::weak_ptr<int>(_alive), fn = std::move(fn)](Args... args) {
            if (!alive.expired())
                fn(std::forward<Args>(args)...);
        };
    }

private:
    std::shared_ptr<int> _alive {std::make_shared<int>(0)};
};

} // namespace brimble
