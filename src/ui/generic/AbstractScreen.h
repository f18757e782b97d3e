#pragma once

#include "ui/generic/Screen.h"

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {
class MouseEvent;
}

namespace brimble {

// A screen with lifecycle hooks: on the stage it initialises (localize, then its click handlers)
// and draws; off it, it disposes (the click handlers go). Click handlers are debounced per screen:
// a wrapped click within a second of the last accepted one does nothing.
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
    virtual void disposeClickHandlers();
    double scaleRatio() const;

    // The handler takes the click event or nothing. A wrapped click plays the button sound; an
    // unwrapped one is never debounced but restarts the window.
    template<typename F>
    void addClickHandler(const std::shared_ptr<rt::DisplayObject>& target, F handler, bool wrap = true)
    {
        if constexpr (std::is_invocable_v<F&, rt::MouseEvent&>)
            addClickHandlerImpl(target, std::function<void(rt::MouseEvent&)>(std::move(handler)), wrap);
        else
            addClickHandlerImpl(
                target, [h = std::move(handler)](rt::MouseEvent&) mutable { h(); }, wrap);
    }

protected:
    AbstractScreen() = default;
    // Owns an instance a subclass made.
    template<typename S> static std::shared_ptr<S> made(S* screen) { return std::shared_ptr<S>(screen); }
    void onArrive() override;
    void onLeave() override;

private:
    void addClickHandlerImpl(
        const std::shared_ptr<rt::DisplayObject>& target, std::function<void(rt::MouseEvent&)> handler, bool wrap);

    std::vector<std::weak_ptr<rt::DisplayObject>> _clickTargets;
    std::vector<rt::ListenerId> _clickHandlers;
    double _lastClickTimestamp {-std::numeric_limits<double>::infinity()};
};

} // namespace brimble
