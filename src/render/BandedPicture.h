#pragma once

#include <cairo.h>

namespace brimble {

// A large picture drawn scaled and smoothed costs a filter over its pixels for every pixel it
// covers: cut into bands of the target's rows, the bands are drawn side by side, each pixel as
// one pass draws it.
//
//   cairo_set_matrix(cr, &toDevice);
//   if (!BandedPicture::paint(cr, picture, CAIRO_FILTER_GOOD, alpha))
//       paintAsOnePass(cr, picture);
class BandedPicture {
public:
    BandedPicture() = delete;

    // Rows of the target a band holds at least.
    static constexpr int BandRows = 64;

    // Paints `picture` through the context's matrix, clipped to the picture's own rectangle, as
    // cairo_paint_with_alpha does over the context's operator OVER; false, with nothing drawn,
    // where it cannot be cut so: another operator, a target that is not an image of 32-bit
    // pixels at one pixel a unit, a clip that is not one rectangle on whole pixels, or a matrix
    // that turns or shears.
    static bool paint(cairo_t* cr, cairo_surface_t* picture, cairo_filter_t filter, double alpha);

    // Pixels painted at least for paintAt to cut them: fewer cost little on one thread.
    static constexpr double LeastPixels = 1 << 19;

    // Paints `picture` unscaled, its pixel (0, 0) at the device's whole pixel (x, y), through the
    // clip in force, as setting it there as the source and painting does with the operator OVER
    // or DEST_IN; with `mask` (OVER only), through its alpha, whose pixel (0, 0) stands at the
    // device's (mx, my), as cairo_mask_surface does. A paint of a layer or a group across most of the stage costs a
    // pass over its pixels read and written: the bands take it side by side. False, with nothing
    // drawn, where it cannot be cut so (as for paint, or a place between pixels) or covers fewer
    // than LeastPixels.
    static bool paintAt(cairo_t* cr, cairo_surface_t* picture, double x, double y, cairo_surface_t* mask = nullptr,
        double mx = 0, double my = 0);

    // Fills the current path with the current colour, when opaque, as cairo_fill does over the
    // operator OVER, the path cleared after: the stage's own colour under each frame, or a list's
    // frame filled as an antialiased shape across most of the stage, costs a pass over the pixels
    // it covers, which the bands take side by side. False, with nothing drawn and the path kept,
    // where it cannot be cut so (as for paintAt, or a source other than one opaque colour) or
    // covers fewer than LeastPixels.
    static bool fill(cairo_t* cr);
};

} // namespace brimble
