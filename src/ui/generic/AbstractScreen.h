#pragma once

#include "ui/generic/Screen.h"

#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

namespace rt {
class MouseEvent;
}

namespace brimble {

// A screen with lifecycle hooks: on the stage it initialises (localize, then its taps) and draws;
// off it, it disposes (the taps go). The taps are debounced per screen: a debounced tap within a
// second of the last one heard does nothing.
class AbstractScreen : public Screen {
public:
    static constexpr int CLICK_DELAY = 1000;

    static std::shared_ptr<AbstractScreen> create();
    const rt::ClassInfo& classInfo() const override;
    // The record a screen declared with BRIMBLE_SCREEN_CLASS stands on.
    static const rt::ClassInfo& classRecord();

    virtual bool hasBackButton() const { return true; }
    virtual void onEnterTransitionStart() { }
    virtual void onEnterTransitionComplete() { }
    virtual void onExitTransitionStart() { }
    virtual void onExitTransitionComplete() { }
    virtual void initialize();
    virtual void dispose();
    virtual void draw() { }
    virtual void localize() { }
    virtual void setupClickHandlers() { }
    double scaleRatio() const;

    // A debounced tap plays the button sound; a plain one is never debounced nor sounded, but
    // restarts the window.
    enum class Tap { debounced, plain };
    // `handler` (taking the click event or nothing) hears the taps on `target` until the screen
    // disposes. No target, no tap.
    template<typename F>
    void tap(const std::shared_ptr<rt::DisplayObject>& target, F handler, Tap kind = Tap::debounced)
    {
        if constexpr (std::is_invocable_v<F&, rt::MouseEvent&>)
            tapImpl(target, std::function<void(rt::MouseEvent&)>(std::move(handler)), kind);
        else
            tapImpl(
                target, [h = std::move(handler)](rt::MouseEvent&) mutable { h(); }, kind);
    }

protected:
    AbstractScreen() = default;
    // Owns an instance a subclass made.
    template<typename S> static std::shared_ptr<S> made(S* screen) { return std::shared_ptr<S>(screen); }
    void onArrive() override;
    void onLeave() override;

private:
    void tapImpl(
        const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::MouseEvent&)> handler, Tap kind);

    // Apart from the stay's subscriptions: a screen disposed while it stays on the stage (the
    // container drops it from its cache) hears no more taps.
    Subscriptions _taps;
    double _lastClickTimestamp {-std::numeric_limits<double>::infinity()};
};

} // namespace brimble
