#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace brimble::draw {

// A path in the owner's coordinates, kept apart from Cairo so that fill and strokes replay it.
struct PathOp {
    enum Kind : std::uint8_t { Move, Line, Cubic, Close } kind;
    double x1 {0}, y1 {0}, x2 {0}, y2 {0}, x {0}, y {0};
};

struct PathBuilder {
    // A quarter circle's control points lie this far along its tangents, in radii.
    static constexpr double Kappa = 0.5522847498;

    std::vector<PathOp> ops;
    // Where a restarted path begins: the move there is added with the path's first command, so
    // that a path that gets none (most, between two fills) stays empty and costs nothing.
    double startX {0}, startY {0};
    bool startPending {false};

    void reset()
    {
        ops.clear();
        startPending = false;
    }
    void restartAt(double x, double y)
    {
        ops.clear();
        startX = x, startY = y;
        startPending = true;
    }
    void add(const PathOp& op)
    {
        if (startPending) {
            startPending = false;
            ops.push_back({PathOp::Move, 0, 0, 0, 0, startX, startY});
        }
        ops.push_back(op);
    }
    void move(double x, double y) { add({PathOp::Move, 0, 0, 0, 0, x, y}); }
    void line(double x, double y) { add({PathOp::Line, 0, 0, 0, 0, x, y}); }
    void cubic(double x1, double y1, double x2, double y2, double x, double y)
    {
        add({PathOp::Cubic, x1, y1, x2, y2, x, y});
    }
    void close() { add({PathOp::Close}); }
    // A quarter of an ellipse around (cx, cy) from the point at angle a0 to a0 + 90 degrees.
    void quarter(double cx, double cy, double rx, double ry, int a0)
    {
        static constexpr int cosQ[4] = {1, 0, -1, 0};
        static constexpr int sinQ[4] = {0, 1, 0, -1};
        int i = a0 % 4, j = (a0 + 1) % 4;
        double sx = cx + rx * cosQ[i], sy = cy + ry * sinQ[i];
        double ex = cx + rx * cosQ[j], ey = cy + ry * sinQ[j];
        cubic(sx - Kappa * rx * sinQ[i], sy + Kappa * ry * cosQ[i], ex + Kappa * rx * sinQ[j],
            ey - Kappa * ry * cosQ[j], ex, ey);
    }
    void ellipse(double cx, double cy, double rx, double ry)
    {
        move(cx + rx, cy);
        for (int q = 0; q < 4; ++q)
            quarter(cx, cy, rx, ry, q);
        close();
    }
    // Corners with their own radii (x and y apart), clockwise from the top left.
    void roundRect(double x, double y, double w, double h, double tlx, double tly, double trx, double try_, double brx,
        double bry, double blx, double bly)
    {
        move(x + tlx, y);
        line(x + w - trx, y);
        if (trx > 0 && try_ > 0)
            quarter(x + w - trx, y + try_, trx, try_, 3);
        line(x + w, y + h - bry);
        if (brx > 0 && bry > 0)
            quarter(x + w - brx, y + h - bry, brx, bry, 0);
        line(x + blx, y + h);
        if (blx > 0 && bly > 0)
            quarter(x + blx, y + h - bly, blx, bly, 1);
        line(x, y + tly);
        if (tlx > 0 && tly > 0)
            quarter(x + tlx, y + tly, tlx, tly, 2);
        close();
    }
};

// The corners of the box around a path's points as handed to Cairo (a curve lies within its
// control points), crossed for a path of none. Not `bounded` when a point lies past what
// Cairo's fixed point holds (or is no number), where the box says nothing of what Cairo fills.
struct PathBox {
    double x0 {1e300}, y0 {1e300}, x1 {-1e300}, y1 {-1e300};
    bool bounded {true};
};

// Hands the path to Cairo as its current path, a lone line or curve starting at the origin.
PathBox replay(cairo_t* cr, const std::vector<PathOp>& ops);
// The same with every point moved by (dx, dy) as Cairo moves it through the matrix of that
// translation, for a context at the identity: the same device points, and Cairo transforms none.
PathBox replayMoved(cairo_t* cr, const std::vector<PathOp>& ops, double dx, double dy);

} // namespace brimble::draw
