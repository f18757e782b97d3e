#include "render/RadialFill.h"

#include "render/BitmapSurfaces.h"
#include "render/CairoHelpers.h"
#include "render/PathBuilder.h"
#include "render/ShapePainter.h"
#include "runtime/display/Graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace brimble;

struct Case {
    const char* name;
    int width, height;
    std::vector<std::uint32_t> colors;
    std::vector<double> ratios;
    rt::Matrix box; // the gradient's
    rt::Matrix place; // the shape's, to the device
    std::string spread {"pad"};
    double focal {0};
    double alpha {1};
    bool circle {false}; // a round shape, its edges antialiased, in place of the whole surface
    rt::ColorTransform colors2 {};
};

// The library's own drawing of the gradient over the graphics' path, as the painter made it
// before it drew any itself.
void libraryFill(cairo_t* cr, const Case& c, const std::vector<draw::PathOp>& path)
{
    constexpr double half = 819.2;
    draw::setMatrix(cr, c.place);
    draw::replay(cr, path);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* p = cairo_pattern_create_radial(c.focal * half, 0, 0, 0, 0, half);
    for (std::size_t i = 0; i < c.colors.size(); ++i) {
        auto ch = [&](int shift, double mul, double off) {
            return std::clamp((double((c.colors[i] >> shift) & 0xFF) * mul + off) / 255, 0.0, 1.0);
        };
        const auto& t = c.colors2;
        cairo_pattern_add_color_stop_rgba(p, c.ratios[i] / 255, ch(16, t.redMultiplier, t.redOffset),
            ch(8, t.greenMultiplier, t.greenOffset), ch(0, t.blueMultiplier, t.blueOffset), c.alpha);
    }
    cairo_pattern_set_extend(p, c.spread == "reflect" ? CAIRO_EXTEND_REFLECT : CAIRO_EXTEND_PAD);
    cairo_matrix_t pm;
    cairo_matrix_init(&pm, c.box.a, c.box.b, c.box.c, c.box.d, c.box.tx, c.box.ty);
    cairo_matrix_invert(&pm);
    cairo_pattern_set_matrix(p, &pm);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

int largestDifference(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int most = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x)
            most = std::max(most, std::abs(pa[y * stride + x] - pb[y * stride + x]));
    return most;
}

// The backdrops the painter draws itself stay within two levels a channel of the library's
// drawing, whatever the stage, the stops, the placement or the shape; the gradients it leaves to
// the library (a focal point, a reflection, a see-through stop) do not change at all.
TEST(RadialFillTest, DrawsTheLibrarysGradientWithinTwoLevels)
{
    auto stageBox = [](double w, double h) {
        rt::Matrix m;
        m.createGradientBox(w, h, 0, 0, 0);
        return m;
    };
    auto turned = [] {
        rt::Matrix m;
        m.createGradientBox(500, 260, 0.7, 40, 30);
        return m;
    };
    rt::ColorTransform tint;
    tint.redMultiplier = 0.5;
    tint.blueOffset = 40;
    const std::vector<Case> cases {
        {"the largest phone's backdrop", 1242, 2208, {0x47E3F5, 0x188FCD}, {0, 255}, stageBox(1242, 2208), {}},
        {"the light backdrop, scaled by the stage", 414, 736, {0xE9F1F5, 0xDBE8EE}, {0, 255}, stageBox(414, 736),
            rt::Matrix(1.5, 0, 0, 1.5, 0, 0)},
        {"three stops, the first not at the centre", 600, 600, {0xFF0000, 0x00FF00, 0x0000FF}, {40, 128, 200},
            stageBox(600, 600), rt::Matrix(1, 0, 0, 1, -37.25, 12.5)},
        {"turned and off the origin, padded past its edge", 640, 480, {0x000000, 0xFFFFFF}, {0, 255}, turned(),
            rt::Matrix(0.8, 0.2, -0.2, 0.8, 60, 10)},
        {"a round shape's edges", 700, 700, {0x102030, 0xF0E0D0}, {0, 255}, stageBox(700, 700), {}, "pad", 0, 1, true},
        {"colours through a transform", 500, 500, {0x47E3F5, 0x188FCD}, {0, 255}, stageBox(500, 500), {}, "pad", 0, 1,
            false, tint},
        {"a focal point", 500, 500, {0x000000, 0xFFFFFF}, {0, 255}, stageBox(500, 500), {}, "pad", 0.6},
        {"reflected", 500, 500, {0x000000, 0xFFFFFF}, {0, 255}, stageBox(250, 250), {}, "reflect"},
        {"see-through", 500, 500, {0x000000, 0xFFFFFF}, {0, 255}, stageBox(500, 500), {}, "pad", 0, 0.5},
    };
    BitmapSurfaces bitmaps;
    ShapePainter painter(bitmaps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = int(c.width * c.place.a + std::abs(c.place.c) * c.height + c.place.tx + 80);
        const int h = int(c.height * c.place.d + std::abs(c.place.b) * c.width + c.place.ty + 80);
        cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        rt::Graphics g;
        g.beginGradientFill("radial", c.colors, std::vector<double>(c.colors.size(), c.alpha), c.ratios, c.box,
            c.spread, "rgb", c.focal);
        if (c.circle)
            g.drawCircle(c.width / 2.0, c.height / 2.0, c.width / 3.0);
        else
            g.drawRect(0, 0, c.width, c.height);
        g.endFill();
        std::vector<draw::PathOp> path;
        painter.capturePath(g, path);
        cairo_t* ecr = cairo_create(expected);
        libraryFill(ecr, c, path);
        cairo_t* dcr = cairo_create(drawn);
        painter.draw(g, dcr, c.place, c.colors2, 1);
        const bool left = c.focal != 0 || c.spread == "reflect" || c.alpha < 1;
        EXPECT_LE(largestDifference(drawn, expected), left ? 0 : 2);
        cairo_destroy(dcr);
        cairo_destroy(ecr);
        cairo_surface_destroy(drawn);
        cairo_surface_destroy(expected);
    }
}

// A backdrop that is one rectangle on whole pixels is written straight into the target's pixels:
// the same pixels as filling the same rectangle from the drawn surface (here a path with a point
// more along a side, which the painter fills as it fills any other), over what lay under it,
// under a clip of rectangles, in a group of its own, or with the rectangle past the target.
TEST(RadialFillTest, ABackdropWrittenInPlaceIsTheOneFilledFromItsSurface)
{
    struct Place {
        const char* name;
        rt::Matrix place;
        bool clipped, grouped;
    };
    const std::vector<Place> places {
        {"over the whole target", {}, false, false},
        {"moved by whole pixels, past the target's edge", rt::Matrix(1, 0, 0, 1, -40, 25), false, false},
        {"under a clip of two rectangles", rt::Matrix(1, 0, 0, 1, 3, 4), true, false},
        {"in a group of part of the target", rt::Matrix(1, 0, 0, 1, 7, -9), true, true},
    };
    rt::Matrix box;
    box.createGradientBox(420, 380, 0, 0, 0);
    auto backdrop = [&](bool rectangle) {
        rt::Graphics g;
        g.beginGradientFill("radial", {0x47E3F5, 0x188FCD}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
        if (rectangle) {
            g.drawRect(0, 0, 420, 380);
        } else {
            g.moveTo(0, 0);
            g.lineTo(210, 0);
            g.lineTo(420, 0);
            g.lineTo(420, 380);
            g.lineTo(0, 380);
            g.lineTo(0, 0);
        }
        g.endFill();
        return g;
    };
    BitmapSurfaces bitmaps;
    ShapePainter painter(bitmaps);
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        auto frame = [&](bool rectangle) {
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 400);
            cairo_t* cr = cairo_create(s);
            // Something under it, partly see-through.
            cairo_set_source_rgba(cr, 0.8, 0.1, 0.2, 0.5);
            cairo_paint(cr);
            if (p.clipped) {
                cairo_rectangle(cr, 10, 20, 200, 150);
                cairo_rectangle(cr, 250, 200, 120, 160);
                cairo_clip(cr);
            }
            if (p.grouped)
                cairo_push_group(cr);
            painter.draw(backdrop(rectangle), cr, p.place, {}, 1);
            if (p.grouped) {
                cairo_pop_group_to_source(cr);
                cairo_paint(cr);
            }
            cairo_destroy(cr);
            return s;
        };
        cairo_surface_t* inPlace = frame(true);
        cairo_surface_t* filled = frame(false);
        EXPECT_EQ(largestDifference(inPlace, filled), 0);
        cairo_surface_destroy(filled);
        cairo_surface_destroy(inPlace);
    }
}

// Only a backdrop written straight into the pixels goes without a kept copy: one opaque radial
// gradient filling one large rectangle on whole pixels of an image, however little of it the
// clip lets through; a see-through stop, another shape, a line, a second fill, a small one, a
// place between pixels or a clip between pixels keep it as before.
TEST(RadialFillTest, OnlyAnOpaqueRadialRectangleOnWholePixelsIsABackdropInPlace)
{
    rt::Matrix box;
    box.createGradientBox(840, 760, 0, 0, 0);
    struct Case {
        const char* name;
        std::function<void(rt::Graphics&)> draw;
        rt::Matrix place;
        double clip; // a clip's left edge; none at 0
        bool inPlace;
    };
    const auto gradient = [&](rt::Graphics& g, double alpha = 1) {
        g.beginGradientFill("radial", {0x47E3F5, 0x188FCD}, {1, alpha}, {0, 255}, box, "pad", "rgb", 0);
    };
    const auto backdrop = [&](rt::Graphics& g) {
        g.lineStyle();
        gradient(g);
        g.drawRect(0, 0, 840, 760);
        g.endFill();
    };
    const std::vector<Case> cases {
        {"the backdrop", backdrop, {}, 0, true},
        {"moved by whole pixels, a small part of it clipped", backdrop, rt::Matrix(1, 0, 0, 1, -40, 25), 340, true},
        {"a see-through stop",
            [&](rt::Graphics& g) {
                gradient(g, 0.6);
                g.drawRect(0, 0, 840, 760);
            },
            {}, 0, false},
        {"a rounded rectangle",
            [&](rt::Graphics& g) {
                gradient(g);
                g.drawRoundRect(0, 0, 420, 380, 12);
            },
            {}, 0, false},
        {"a line round it",
            [&](rt::Graphics& g) {
                g.lineStyle(2, 0xFFFFFF);
                gradient(g);
                g.drawRect(0, 0, 840, 760);
            },
            {}, 0, false},
        {"a second fill over it",
            [&](rt::Graphics& g) {
                backdrop(g);
                g.beginFill(0x000000, 0.4);
                g.drawRect(0, 0, 840, 760);
            },
            {}, 0, false},
        {"a small one",
            [&](rt::Graphics& g) {
                gradient(g);
                g.drawRect(0, 0, 200, 300);
            },
            {}, 0, false},
        {"between pixels", backdrop, rt::Matrix(1, 0, 0, 1, 0.5, 0), 0, false},
        {"under a clip between pixels", backdrop, {}, 10.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Graphics g;
        c.draw(g);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 400);
        cairo_t* cr = cairo_create(s);
        if (c.clip != 0) {
            cairo_rectangle(cr, c.clip, 0, 400 - c.clip, 400);
            cairo_clip(cr);
        }
        EXPECT_EQ(ShapePainter::backdropInPlace(g, cr, c.place, {}), c.inPlace);
        EXPECT_FALSE(cairo_has_current_point(cr));
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}

// A frame that draws again only a small changed part of a backdrop leaves there the pixels the
// whole frame left, where the library's own gradient (which a plain drawing through so small a
// clip takes) differs.
TEST(RadialFillTest, ABackdropRedrawnThroughASmallClipLeavesTheWholeFramesPixels)
{
    rt::Matrix box;
    box.createGradientBox(1242, 2208, 0, 0, 0);
    rt::Graphics g;
    g.beginGradientFill("radial", {0xFF0000, 0x00FF00, 0x0000FF}, {1, 1, 1}, {40, 128, 200}, box, "pad", "rgb", 0);
    g.drawRect(0, 0, 1242, 2208);
    g.endFill();
    BitmapSurfaces bitmaps;
    ShapePainter painter(bitmaps);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1242, 2208);
    cairo_t* cr = cairo_create(s);
    painter.drawBackdrop(g, cr, {}, {}, 1);
    cairo_surface_flush(s);
    const auto pixels = [&] {
        cairo_surface_flush(s);
        return std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(s)),
            std::size_t(cairo_image_surface_get_stride(s)) * 2208);
    };
    const std::string whole = pixels();
    // A part between the centre and the edge, where the colours change fast.
    cairo_rectangle(cr, 237, 1500, 120, 90);
    cairo_clip(cr);
    painter.drawBackdrop(g, cr, {}, {}, 1);
    EXPECT_TRUE(pixels() == whole);
    painter.draw(g, cr, {}, {}, 1);
    EXPECT_FALSE(pixels() == whole) << "the library's own gradient, which the redrawn part would show";
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

} // namespace
