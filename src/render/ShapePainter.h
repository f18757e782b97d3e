#pragma once

#include "render/CairoHelpers.h"
#include "render/PathBuilder.h"
#include "render/RadialFill.h"
#include "runtime/display/Graphics.h"
#include "runtime/geom/ColorTransform.h"
#include "runtime/geom/Matrix.h"

#include <cairo.h>

#include <vector>

namespace brimble {

class BitmapSurfaces;

// Draws a Graphics' commands in order: fills with solid colours, gradients and bitmaps, the
// strokes of each fill's outline after the fill, as the original player drew them.
class ShapePainter {
public:
    explicit ShapePainter(BitmapSurfaces& bitmaps)
        : _bitmaps(bitmaps)
    {
    }

    // Through `m` from the graphics' coordinates to the context's; hairlines and unscaled lines
    // are measured in stage pixels, `pixelScale` device pixels each.
    void draw(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, double pixelScale);
    // The path the drawing would fill, in the graphics' own coordinates, added to `out` instead.
    void capturePath(const rt::Graphics& g, std::vector<draw::PathOp>& out);
    // Whether drawing `g` through `m` on `cr` is a backdrop written straight into the target's
    // pixels (one opaque radial gradient filling one rectangle of RadialFill::LeastPixels or more
    // on whole pixels, under a clip of such rectangles): as fast as a copy of those pixels, and
    // the same pixels.
    static bool backdropInPlace(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct);
    // Draws such a backdrop as draw() does, its pixels written in place however few the clip
    // lets through: a frame that draws again only where something changed leaves the pixels the
    // whole frame left, where the library's own gradient differs by a level or two.
    void drawBackdrop(
        const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct, double pixelScale);

    // Shapes drawn one after the other that each fill one small box of whole device pixels in
    // one solid colour (a panel's squares, a meter's dots) are filled as one path: Cairo's cost
    // is mostly per fill, and boxes apart from each other leave every pixel as their own fills
    // would. Takes the drawing of `g` through `m` into the run on `cr` when it is such a box,
    // filling what the run held first where the box cannot join it; false leaves `g` to draw(),
    // after endRun().
    bool addToRun(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct);
    // Fills the run's boxes: done before anything else draws on its context.
    void endRun();

private:
    struct FillState {
        const rt::Graphics::BeginFill* solid {nullptr};
        const rt::Graphics::BeginGradientFill* gradient {nullptr};
        const rt::Graphics::BeginBitmapFill* bitmap {nullptr};
        bool active() const { return solid || gradient || bitmap; }
    };
    void walk(const rt::Graphics& g, cairo_t* cr, const rt::Matrix& m, const rt::ColorTransform& ct);
    void setFillSource(cairo_t* cr, const FillState& fill, const rt::ColorTransform& ct, cairo_surface_t** temp);
    static void setSolidSource(cairo_t* cr, const draw::Rgba& colour);
    // Fills the path now on `cr` with a gradient drawn here straight into the target's pixels,
    // when that leaves them as filling would; false leaves the path to be filled.
    // `least` pixels at least.
    static bool fillRadialInPlace(
        cairo_t* cr, const rt::Graphics::BeginGradientFill& g, const rt::ColorTransform& ct, double least);
    void stroke(cairo_t* cr, const rt::Graphics::LineStyle& style, const std::vector<draw::PathOp>& ops,
        const rt::Matrix& m, const rt::ColorTransform& ct);

    BitmapSurfaces& _bitmaps;
    double _pixelScale {1};
    // Pixels a gradient writes in place at least.
    double _inPlaceFrom {RadialFill::LeastPixels};
    // While a path is asked for, where the walk leaves its fill's path instead of filling it.
    std::vector<draw::PathOp>* _capturedPath {nullptr};
    // Scratch paths kept between objects, so that a frame allocates no path per object.
    draw::PathBuilder _fillPath;
    draw::PathBuilder _strokePath;

    // The boxes a run holds (device corners, as Cairo is handed them), their colour, and whether
    // the context lets them be filled as one: a clip of whole pixels over a target at whole
    // pixels, under the operator OVER (0 while not yet looked at, with one box held).
    struct Box {
        double x0, y0, x1, y1;
    };
    void fillRun();
    cairo_t* _runOn {nullptr};
    draw::Rgba _runColour {};
    std::vector<Box> _run;
    int _runJoins {0};
    static constexpr std::size_t MostInRun = 64;
};

} // namespace brimble
