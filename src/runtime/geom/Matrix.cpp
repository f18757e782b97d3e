/*
 * Implements the matrix operations on top of multiply, which applies its first operand before its
 * second. Scaling and rotating build a small matrix and concat it, so they act after whatever the
 * matrix already does, translation included.
 */
#include "runtime/geom/Matrix.h"

#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>

namespace rt {

Matrix Matrix::multiply(const Matrix& m1, const Matrix& m2)
{
    return {m1.a * m2.a + m1.b * m2.c, m1.a * m2.b + m1.b * m2.d, m1.c * m2.a + m1.d * m2.c, m1.c * m2.b + m1.d * m2.d,
        m1.tx * m2.a + m1.ty * m2.c + m2.tx, m1.tx * m2.b + m1.ty * m2.d + m2.ty};
}

// The product is complete before it is assigned, so m may be this very matrix.
void Matrix::concat(const Matrix& m)
{
    *this = multiply(*this, m);
}

void Matrix::invert()
{
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        a = b = c = d = 0;
        tx = -tx;
        ty = -ty;
        return;
    }
    // All new values go into locals first, since each needs the old fields. The translation is the
    // old one sent through the inverted linear part and negated: scale 2 with tx 10 gives scale
    // 0.5 with tx -5.
    double na = d / det, nb = -b / det, nc = -c / det, nd = a / det;
    double ntx = -(na * tx + nc * ty);
    double nty = -(nb * tx + nd * ty);
    *this = {na, nb, nc, nd, ntx, nty};
}

void Matrix::translate(double dx, double dy)
{
    tx += dx;
    ty += dy;
}

void Matrix::scale(double sx, double sy)
{
    // The translation is scaled as well: tx 10 becomes 20 after scale(2, 1).
    concat({sx, 0, 0, sy, 0, 0});
}

void Matrix::rotate(double r)
{
    double cs = std::cos(r), sn = std::sin(r);
    concat({cs, sn, -sn, cs, 0, 0});
}

void Matrix::createBox(double sx, double sy, double rotation, double x, double y)
{
    double cs = std::cos(rotation), sn = std::sin(rotation);
    *this = {cs * sx, sn * sy, -sn * sx, cs * sy, x, y};
}

void Matrix::createGradientBox(double width, double height, double rotation, double x, double y)
{
    // Half the size is added to the position because the gradient's origin belongs at the centre
    // of the box, not at its corner.
    createBox(width / 1638.4, height / 1638.4, rotation, x + width / 2, y + height / 2);
}

Rectangle Matrix::transformRect(const Rectangle& r) const
{
    // All four corners are needed, since rotation or skew can make any of them the outermost. With
    // a=0, b=1, c=-1, d=0, the rectangle (0, 0, 2, 1) becomes (-1, 0, 1, 2).
    Point p[4] = {transformPoint({r.x, r.y}), transformPoint({r.right(), r.y}), transformPoint({r.x, r.bottom()}),
        transformPoint({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (auto& q : p) {
        l = std::min(l, q.x);
        rr = std::max(rr, q.x);
        t = std::min(t, q.y);
        bb = std::max(bb, q.y);
    }
    return {l, t, rr - l, bb - t};
}

std::string Matrix::toString() const
{
    return "(a=" + numberToString(a) + ", b=" + numberToString(b) + ", c=" + numberToString(c)
        + ", d=" + numberToString(d) + ", tx=" + numberToString(tx) + ", ty=" + numberToString(ty) + ")";
}

} // namespace rt
