#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace brimble {

// A radial gradient across many device pixels, worked out per pixel here rather than by the
// library: the library solves the general two-circle gradient per pixel in doubles, some 15 ns
// each, which is 40 ms for a backdrop across the largest phone's stage. The gradients drawn here
// are the ones the game's backdrops use: circles about one centre, padded, every stop opaque. The
// colours stay within a level a channel of the library's.
class RadialFill {
public:
    struct Stop {
        double offset {0}; // 0..1, in order
        double r {0}, g {0}, b {0}; // 0..1
    };

    // Fewer device pixels than this are left to the library: it costs them little.
    static constexpr double LeastPixels = 65536;

    // The gradient's pixels over the device box (x0, y0, width, height), as an opaque surface
    // whose pixel (0, 0) is the device's (x0, y0). `toUnit` maps device points to the gradient's
    // unit space, where the colour at distance t from the origin is that of offset t. Null when
    // the box is empty or too large to draw at once.
    static cairo_surface_t* draw(
        const std::vector<Stop>& stops, const cairo_matrix_t& toUnit, int x0, int y0, int width, int height);
    // The same pixels written straight into `pixels` (32-bit ones, `stride` bytes a row), whose
    // first is the device's (x0, y0), opaque: what painting the surface drawn there would leave.
    static void drawInto(const std::vector<Stop>& stops, const cairo_matrix_t& toUnit, int x0, int y0, int width,
        int height, unsigned char* pixels, int stride);
};

} // namespace brimble
