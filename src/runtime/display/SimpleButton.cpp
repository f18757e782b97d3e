/*
 * Drives a button's look from its own mouse events and answers hit tests and bounds from its
 * looks. The listeners write the state and the pressed flag, and currentState picks the look from
 * the state.
 */
#include "runtime/display/SimpleButton.h"

#include "runtime/display/MouseEvent.h"

namespace rt {

std::shared_ptr<SimpleButton> SimpleButton::create(std::shared_ptr<DisplayObject> up,
    std::shared_ptr<DisplayObject> over, std::shared_ptr<DisplayObject> down, std::shared_ptr<DisplayObject> hit)
{
    auto b = std::shared_ptr<SimpleButton>(new SimpleButton());
    b->_up = std::move(up);
    b->_over = std::move(over);
    b->_down = std::move(down);
    b->_hit = std::move(hit);
    b->listen();
    return b;
}

void SimpleButton::listen()
{
    // The button stores these listeners, so a strong pointer in them would keep it alive for good.
    std::weak_ptr<SimpleButton> weak = std::static_pointer_cast<SimpleButton>(sharedDisplayObject());
    auto set = [weak](const char* state, int press) {
        return [weak, state, press](MouseEvent& e) {
            auto self = weak.lock();
            if (!self || e.target() != static_cast<EventDispatcher*>(self.get()))
                return;
            // A press of -1, used for over and out, leaves the flag as it was.
            if (press >= 0)
                self->_pressed = press == 1;
            // Pressing, sliding off and sliding back gives "down", "up", "down", since moving out
            // does not clear the flag.
            self->_state = (std::string(state) == "over" && self->_pressed) ? "down" : state;
        };
    };
    addEventListener(MouseEvent::MOUSE_OVER, weak, set("over", -1));
    addEventListener(MouseEvent::MOUSE_OUT, weak, set("up", -1));
    addEventListener(MouseEvent::MOUSE_DOWN, weak, set("down", 1));
    addEventListener(MouseEvent::MOUSE_UP, weak, set("over", 0));
}

std::shared_ptr<DisplayObject> SimpleButton::currentState() const
{
    // A missing over or down look falls back to the up look, which may itself be null.
    if (_state == "down" && _down)
        return _down;
    if (_state == "over" && _over)
        return _over;
    return _up;
}

bool SimpleButton::hitTestContent(double x, double y) const
{
    auto h = _hit ? _hit : currentState();
    if (!h)
        return false;
    // The looks are not children, so their own matrix is undone here: with a look moved to x 20, a
    // point at x 25 is tested at 5.
    Matrix m = h->localMatrix();
    m.invert();
    Point p = m.transformPoint({x, y});
    return h->hitTestLocal(p.x, p.y, false);
}

std::optional<Rectangle> SimpleButton::contentBounds(bool strokes) const
{
    auto s = currentState();
    if (!s)
        return std::nullopt;
    return s->boundsUnder(s->localMatrix(), strokes);
}

} // namespace rt
