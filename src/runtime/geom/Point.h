#pragma once

#include <string>

namespace rt {

// A position or vector in some display object's coordinate space.
struct Point {
    double x {0};
    double y {0};

    Point() = default;
    Point(double x_, double y_)
        : x(x_)
        , y(y_)
    {
    }

    double length() const;
    Point add(const Point& v) const { return {x + v.x, y + v.y}; }
    Point subtract(const Point& v) const { return {x - v.x, y - v.y}; }
    void offset(double dx, double dy)
    {
        x += dx;
        y += dy;
    }
    // Scales the vector to the given length; a zero vector stays zero.
    void normalize(double thickness);
    bool equals(const Point& p) const { return x == p.x && y == p.y; }
    friend bool operator==(const Point& a, const Point& b) { return a.equals(b); }

    static double distance(const Point& a, const Point& b);
    // f = 1 gives a, f = 0 gives b.
    static Point interpolate(const Point& a, const Point& b, double f);
    static Point polar(double len, double angleRadians);

    std::string toString() const; // "(x=1, y=2)"
};

} // namespace rt
