#pragma once

#include "runtime/geom/Point.h"

#include <string>

namespace rt {

// An axis-aligned rectangle; width or height of 0 or less makes it empty.
struct Rectangle {
    double x {0};
    double y {0};
    double width {0};
    double height {0};

    Rectangle() = default;
    Rectangle(double x_, double y_, double w, double h)
        : x(x_)
        , y(y_)
        , width(w)
        , height(h)
    {
    }

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    Point size() const { return {width, height}; }

    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    void setEmpty() { x = y = width = height = 0; }
    // Left and top edges inside, right and bottom outside.
    bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool containsRect(const Rectangle& r) const;
    bool intersects(const Rectangle& r) const;
    // Empty (0, 0, 0, 0) when they do not overlap.
    Rectangle intersection(const Rectangle& r) const;
    // An empty operand is ignored.
    Rectangle unionWith(const Rectangle& r) const;
    void inflate(double dx, double dy);
    void offset(double dx, double dy)
    {
        x += dx;
        y += dy;
    }
    bool equals(const Rectangle& r) const { return x == r.x && y == r.y && width == r.width && height == r.height; }
    friend bool operator==(const Rectangle& a, const Rectangle& b) { return a.equals(b); }

    std::string toString() const; // "(x=0, y=0, w=10, h=10)"
};

} // namespace rt
