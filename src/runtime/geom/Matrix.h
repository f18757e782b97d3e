#pragma once

#include "runtime/geom/Point.h"
#include "runtime/geom/Rectangle.h"

#include <string>

namespace rt {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a {1};
    double b {0};
    double c {0};
    double d {1};
    double tx {0};
    double ty {0};

    Matrix() = default;
    Matrix(double a_, double b_, double c_, double d_, double tx_, double ty_)
        : a(a_)
        , b(b_)
        , c(c_)
        , d(d_)
        , tx(tx_)
        , ty(ty_)
    {
    }

    void identity() { *this = Matrix(); }
    // this = this followed by m.
    void concat(const Matrix& m);
    // A singular matrix becomes the zero-scale matrix with its translation negated away.
    void invert();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);
    // Scale, then rotation, then translation.
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // The box a gradient is stretched over: a gradient of unit length 1638.4 fills width x height.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // The axis-aligned box around the transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    bool equals(const Matrix& m) const
    {
        return a == m.a && b == m.b && c == m.c && d == m.d && tx == m.tx && ty == m.ty;
    }
    friend bool operator==(const Matrix& x, const Matrix& y) { return x.equals(y); }
    // m1 * m2: apply m1 first, then m2.
    static Matrix multiply(const Matrix& first, const Matrix& then);

    std::string toString() const; // "(a=1, b=0, c=0, d=1, tx=0, ty=0)"
};

} // namespace rt
