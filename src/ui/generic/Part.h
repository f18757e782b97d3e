#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Subscriptions.h"

namespace rt {
class Event;
}

namespace brimble {

// A sprite with a life on the stage, as a screen has: told once when each stay on the stage
// begins (onArrive) and ends (onLeave), holding what it registers with others in one place that is
// released as the stay ends and when the part dies. Every screen is one; so is every piece of a
// screen that arms something of its own (a list that scrolls each frame, a banner, a tooltip).
class Part : public rt::Sprite {
public:
    ~Part() override;

    // Whether a stay on the stage is under way: between onArrive and the end of onLeave.
    bool arrived() const { return _arrived; }
    Subscriptions& subscriptions() { return _subscriptions; }

protected:
    Part();

    // Once in the part's life, as it first reaches the stage and before that stay's onArrive: where
    // a part builds what needs the stage's size or scale.
    virtual void onFirstArrival() { }
    // Once per stay, after the part reached the stage.
    virtual void onArrive() { }
    // Once per stay, as the part leaves the stage and before its subscriptions are released.
    virtual void onLeave() { }

    Subscriptions _subscriptions;

private:
    void stageReached(rt::Event& event);
    void stageLeft(rt::Event& event);

    bool _arrived {false};
    bool _hasArrived {false};
};

} // namespace brimble
