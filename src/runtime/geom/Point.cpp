/*
 * Implements vector length, scaling, blending and conversion from polar form in plain double
 * arithmetic; std::hypot keeps the squares from overflowing on large coordinates.
 */
#include "runtime/geom/Point.h"

#include "runtime/values/Number.h"

#include <cmath>

namespace rt {

double Point::length() const
{
    return std::hypot(x, y);
}

void Point::normalize(double thickness)
{
    double len = length();
    // Dividing by a zero, infinite or NaN length would spoil the coordinates, so such a point is
    // left as it is. Otherwise (3, 4) with thickness 10 becomes (6, 8).
    if (len == 0 || !std::isfinite(len))
        return;
    x = x / len * thickness;
    y = y / len * thickness;
}

double Point::distance(const Point& a, const Point& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Point Point::interpolate(const Point& a, const Point& b, double f)
{
    // f is not clamped, so values outside 0..1 give points beyond a or b. From a.x = 10 and b.x =
    // 20, f = 0.25 gives 17.5.
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
}

Point Point::polar(double len, double angleRadians)
{
    return {len * std::cos(angleRadians), len * std::sin(angleRadians)};
}

std::string Point::toString() const
{
    return "(x=" + numberToString(x) + ", y=" + numberToString(y) + ")";
}

} // namespace rt
