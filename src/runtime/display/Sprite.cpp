#include "runtime/display/Sprite.h"

namespace rt {

std::shared_ptr<Sprite> Sprite::create()
{
    return std::shared_ptr<Sprite>(new Sprite());
}

bool Sprite::hitTestContent(double x, double y) const
{
    if (auto area = _hitArea.lock(); area && area.get() != this) {
        // The two sprites may have different parents, so the point goes through global
        // coordinates.
        Point g = concatenatedMatrix().transformPoint({x, y});
        Point p = area->globalToLocal(g);
        return area->hitTestLocal(p.x, p.y, false);
    }
    return _graphics.hitTest(x, y);
}

} // namespace rt
