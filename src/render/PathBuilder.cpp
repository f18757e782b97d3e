#include "render/PathBuilder.h"

namespace brimble::draw {

void replay(cairo_t* cr, const std::vector<PathOp>& ops)
{
    cairo_new_path(cr);
    for (const PathOp& op : ops) {
        switch (op.kind) {
        case PathOp::Move:
            cairo_move_to(cr, op.x, op.y);
            break;
        case PathOp::Line:
            if (!cairo_has_current_point(cr))
                cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, op.x, op.y);
            break;
        case PathOp::Cubic:
            if (!cairo_has_current_point(cr))
                cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, op.x1, op.y1, op.x2, op.y2, op.x, op.y);
            break;
        case PathOp::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

} // namespace brimble::draw
