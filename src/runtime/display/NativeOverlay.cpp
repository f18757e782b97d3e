/*
 * Keeps an overlay's frame and its place in its stage's list. That list holds weak pointers with
 * the topmost overlay last, so whoever creates an overlay must keep it alive.
 */
#include "runtime/display/NativeOverlay.h"

#include "runtime/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace rt {

std::shared_ptr<NativeOverlay> NativeOverlay::create()
{
    std::shared_ptr<NativeOverlay> overlay(new NativeOverlay());
    // Weak, so that the overlay does not own itself; setStage puts this pointer into the stage's
    // list.
    overlay->_self = overlay;
    return overlay;
}

void NativeOverlay::setFrame(const Rectangle& frame)
{
    bool usable = std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width)
        && std::isfinite(frame.height) && frame.width >= 0 && frame.height >= 0;
    _frame = usable ? frame : Rectangle();
}

void NativeOverlay::setStage(const std::shared_ptr<Stage>& stage)
{
    auto old = _stage.lock();
    if (old && old != stage)
        std::erase_if(old->_overlays, [this](const std::weak_ptr<NativeOverlay>& w) {
            auto o = w.lock();
            return !o || o.get() == this;
        });
    _stage = stage;
    if (stage) {
        auto& list = stage->_overlays;
        // Removing it before the push means that setting the same stage again raises the overlay
        // to the top without a double entry.
        std::erase_if(list, [this](const std::weak_ptr<NativeOverlay>& w) {
            auto o = w.lock();
            return !o || o.get() == this;
        });
        list.push_back(_self);
    }
}

void NativeOverlay::tap(double x, double y)
{
    // A copy: the handler may well take this overlay off the stage or replace itself.
    if (auto handler = _onTap)
        handler(x, y);
}

bool NativeOverlay::contains(double x, double y) const
{
    // The right and bottom edges are outside: x 10 with width 20 takes 10 up to, but not
    // including, 30.
    return _frame.width > 0 && _frame.height > 0 && x >= _frame.x && x < _frame.x + _frame.width && y >= _frame.y
        && y < _frame.y + _frame.height;
}

} // namespace rt
