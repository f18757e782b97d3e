/*
 * Implements containment, overlap and union by comparing edges, with empty rectangles sorted out
 * first because their edges mean nothing. The results are built back from edges into position and
 * size.
 */
#include "runtime/geom/Rectangle.h"

#include "runtime/values/Number.h"

#include <algorithm>

namespace rt {

bool Rectangle::containsRect(const Rectangle& r) const
{
    // An empty rectangle is inside nothing, wherever it lies. For others, shared edges count as
    // inside, so a rectangle contains an equal one.
    if (r.isEmpty())
        return false;
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

bool Rectangle::intersects(const Rectangle& r) const
{
    return !intersection(r).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& r) const
{
    if (isEmpty() || r.isEmpty())
        return {};
    double l = std::max(x, r.x), t = std::max(y, r.y);
    double rr = std::min(right(), r.right()), b = std::min(bottom(), r.bottom());
    // Rectangles that only touch along an edge do not overlap, which also makes intersects() false
    // for them.
    if (rr <= l || b <= t)
        return {};
    return {l, t, rr - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& r) const
{
    // Without these checks an empty rectangle at (100, 100) would stretch the union out to that
    // point.
    if (isEmpty())
        return r;
    if (r.isEmpty())
        return *this;
    double l = std::min(x, r.x), t = std::min(y, r.y);
    double rr = std::max(right(), r.right()), b = std::max(bottom(), r.bottom());
    return {l, t, rr - l, b - t};
}

void Rectangle::inflate(double dx, double dy)
{
    // Each side moves by dx or dy, hence twice that in size. Negative amounts shrink and may leave
    // an empty rectangle: x 10, width 20 with dx -15 gives x 25, width -10.
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
}

std::string Rectangle::toString() const
{
    return "(x=" + numberToString(x) + ", y=" + numberToString(y) + ", w=" + numberToString(width)
        + ", h=" + numberToString(height) + ")";
}

} // namespace rt
