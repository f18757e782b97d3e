#include "render/PathBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brimble::draw {

namespace {

// Each point as handed to Cairo, and the box around those points.
template<typename Place> PathBox replayPlaced(cairo_t* cr, const std::vector<PathOp>& ops, const Place& place)
{
    PathBox box;
    auto point = [&](double x, double y) {
        place(x, y);
        box.bounded = box.bounded && std::abs(x) < 1e6 && std::abs(y) < 1e6;
        box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
        return std::pair {x, y};
    };
    cairo_new_path(cr);
    // Whether Cairo holds a current point, kept here rather than asked: every point sets one, and
    // a close leaves it (at the closed figure's start) or its absence as it was.
    bool current = false;
    for (const PathOp& op : ops) {
        if (!current && (op.kind == PathOp::Line || op.kind == PathOp::Cubic)) {
            const auto [x, y] = point(0, 0);
            cairo_move_to(cr, x, y);
        }
        switch (op.kind) {
        case PathOp::Move: {
            const auto [x, y] = point(op.x, op.y);
            cairo_move_to(cr, x, y);
            current = true;
            break;
        }
        case PathOp::Line: {
            const auto [x, y] = point(op.x, op.y);
            cairo_line_to(cr, x, y);
            current = true;
            break;
        }
        case PathOp::Cubic: {
            const auto [x1, y1] = point(op.x1, op.y1);
            const auto [x2, y2] = point(op.x2, op.y2);
            const auto [x, y] = point(op.x, op.y);
            cairo_curve_to(cr, x1, y1, x2, y2, x, y);
            current = true;
            break;
        }
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
    return box;
}

} // namespace

PathBox replay(cairo_t* cr, const std::vector<PathOp>& ops)
{
    return replayPlaced(cr, ops, [](double&, double&) {});
}

PathBox replayMoved(cairo_t* cr, const std::vector<PathOp>& ops, double dx, double dy)
{
    // Cairo's own arithmetic for the matrix (1, 0, 0, 1, dx, dy): a product of each coordinate,
    // summed, then the translation added.
    return replayPlaced(cr, ops, [dx, dy](double& x, double& y) {
        const double movedX = x + 0.0 * y + dx;
        const double movedY = 0.0 * x + y + dy;
        x = movedX, y = movedY;
    });
}

} // namespace brimble::draw
