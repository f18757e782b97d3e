#include "render/BandedPicture.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <functional>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using brimble::BandedPicture;

// A picture of noise with hard edges and see-through parts: any pixel sampled a little
// elsewhere, or blended twice, shows.
cairo_surface_t* makePicture(int w, int h)
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t a = (x / 37 + y / 29) % 3 == 0 ? 0x80 : 0xFF;
            const auto mul = [a](std::uint32_t c) { return c * a / 255; };
            const std::uint32_t r = (x % 50 < 25) ? 255 : (seed >> 8) & 0xFF;
            row[x] = (a << 24) | (mul(r) << 16) | (mul((seed >> 16) & 0xFF) << 8) | mul(y % 40 < 3 ? 0 : seed >> 24);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

struct Case {
    const char* name;
    cairo_matrix_t matrix;
    cairo_format_t format;
    double alpha;
    cairo_filter_t filter;
    bool clipped;
    bool group;
};

// What the target holds after the picture is drawn over a backdrop, in one pass or in bands.
std::string drawn(const Case& c, cairo_surface_t* picture, bool banded, bool& taken)
{
    const int w = 700, h = 1200;
    cairo_surface_t* target = cairo_image_surface_create(c.format, w, h);
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.7);
    cairo_paint(cr);
    if (c.clipped) {
        cairo_rectangle(cr, 13, 40, 600, 1001);
        cairo_clip(cr);
    }
    if (c.group)
        cairo_push_group(cr);
    cairo_save(cr);
    cairo_set_matrix(cr, &c.matrix);
    taken = banded && BandedPicture::paint(cr, picture, c.filter, c.alpha);
    if (!taken) {
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), c.filter);
        cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(picture), cairo_image_surface_get_height(picture));
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, c.alpha);
    }
    cairo_restore(cr);
    if (c.group) {
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
    std::string pixels(reinterpret_cast<const char*>(cairo_image_surface_get_data(target)),
        std::size_t(cairo_image_surface_get_stride(target)) * h);
    cairo_surface_destroy(target);
    return pixels;
}

// Every pixel comes out as one pass draws it: shrunk by the screenshot pages' odd ratios or
// grown, at fractional places, through a clip, into a group, over a target with or without
// alpha, at part alpha, whatever the filter.
TEST(BandedPicture, EveryPixelAsOnePassDrawsIt)
{
    cairo_surface_t* picture = makePicture(1242, 2208);
    const Case cases[] = {
        {"the tweet page's shrink", {0.43925, 0, 0, 0.43925, 348.37, 444.61}, CAIRO_FORMAT_RGB24, 1, CAIRO_FILTER_GOOD,
            false, false},
        {"the photo page's shrink", {0.3374, 0, 0, 0.3374, 141.5, 300.25}, CAIRO_FORMAT_ARGB32, 1, CAIRO_FILTER_GOOD,
            false, false},
        {"past the target's edges", {0.71, 0, 0, 0.69, -40.3, -200.7}, CAIRO_FORMAT_ARGB32, 1, CAIRO_FILTER_GOOD, false,
            false},
        {"through a clip", {0.43925, 0, 0, 0.43925, 10.5, 3.25}, CAIRO_FORMAT_RGB24, 1, CAIRO_FILTER_GOOD, true, false},
        {"into a group", {0.5, 0, 0, 0.47, 7.125, 20.875}, CAIRO_FORMAT_ARGB32, 1, CAIRO_FILTER_GOOD, true, true},
        {"at half alpha", {0.4, 0, 0, 0.4, 20.2, 30.9}, CAIRO_FORMAT_ARGB32, 0.5, CAIRO_FILTER_GOOD, false, false},
        {"mirrored", {-0.4, 0, 0, 0.45, 600.3, 30.9}, CAIRO_FORMAT_RGB24, 1, CAIRO_FILTER_GOOD, false, false},
        {"bilinear", {0.43925, 0, 0, 0.43925, 348.37, 444.61}, CAIRO_FORMAT_RGB24, 1, CAIRO_FILTER_BILINEAR, false,
            false},
        {"grown", {1.7, 0, 0, 1.7, -800.4, -900.6}, CAIRO_FORMAT_ARGB32, 1, CAIRO_FILTER_GOOD, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool onePass = false, banded = false;
        const std::string expected = drawn(c, picture, false, onePass);
        const std::string actual = drawn(c, picture, true, banded);
        EXPECT_TRUE(banded);
        ASSERT_EQ(expected.size(), actual.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i)
            differing += expected[i] != actual[i];
        EXPECT_EQ(differing, 0u);
    }
    cairo_surface_destroy(picture);
}

// Where bands could not come out the same (a turned picture, a clip of several rectangles or
// off whole pixels, another operator) nothing is drawn and the caller draws in one pass.
TEST(BandedPicture, LeavesWhatItCannotCutToTheCaller)
{
    cairo_surface_t* picture = makePicture(300, 300);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 400);
    cairo_surface_flush(target);
    const std::string blank(reinterpret_cast<const char*>(cairo_image_surface_get_data(target)),
        std::size_t(cairo_image_surface_get_stride(target)) * 400);
    const auto refused = [&](const char* name, auto&& setUp) {
        SCOPED_TRACE(name);
        cairo_t* cr = cairo_create(target);
        setUp(cr);
        EXPECT_FALSE(BandedPicture::paint(cr, picture, CAIRO_FILTER_GOOD, 1));
        cairo_destroy(cr);
        cairo_surface_flush(target);
        EXPECT_EQ(0, std::memcmp(blank.data(), cairo_image_surface_get_data(target), blank.size()));
    };
    refused("turned", [](cairo_t* cr) { cairo_rotate(cr, 0.3); });
    refused("two clip rectangles", [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 100, 100);
        cairo_rectangle(cr, 150, 150, 100, 100);
        cairo_clip(cr);
        cairo_scale(cr, 0.5, 0.5);
    });
    refused("a clip off whole pixels", [](cairo_t* cr) {
        cairo_rectangle(cr, 0.5, 0, 100, 100);
        cairo_clip(cr);
        cairo_scale(cr, 0.5, 0.5);
    });
    refused("another operator", [](cairo_t* cr) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_scale(cr, 0.5, 0.5);
    });
    cairo_surface_destroy(target);
    cairo_surface_destroy(picture);
}

// The target's pixels, the target let go.
std::string pixelsOf(cairo_surface_t* target)
{
    cairo_surface_flush(target);
    std::string pixels(reinterpret_cast<const char*>(cairo_image_surface_get_data(target)),
        std::size_t(cairo_image_surface_get_stride(target)) * std::size_t(cairo_image_surface_get_height(target)));
    cairo_surface_destroy(target);
    return pixels;
}

// The clip a target is drawn through: none, one rectangle of whole pixels, one between pixels
// (as a list scrolled through a scale clips), that one cut again to whole pixels, a disc.
enum class Clip { None, Whole, Between, BetweenAndWhole, Round };

// A context on a target of the largest phone's stage over a see-through backdrop, standing off
// the device's origin as a group does, through a clip or not.
cairo_t* stageTarget(cairo_format_t format, double groupX, double groupY, Clip clip)
{
    cairo_surface_t* target = cairo_image_surface_create(format, 1242, 2208);
    cairo_surface_set_device_offset(target, -groupX, -groupY);
    cairo_t* cr = cairo_create(target);
    cairo_surface_destroy(target);
    cairo_set_source_rgba(cr, 0.9, 0.1, 0.3, 0.5);
    cairo_paint(cr);
    if (clip == Clip::Whole)
        cairo_rectangle(cr, 61, 240, 900, 1501);
    if (clip == Clip::Between || clip == Clip::BetweenAndWhole) {
        cairo_scale(cr, 1.940625, 1.940625);
        cairo_rectangle(cr, 15.3, 104.9, 610.2, 1001.7);
        cairo_identity_matrix(cr);
    }
    if (clip == Clip::Round)
        cairo_arc(cr, 600.5, 1100.25, 700.3, 0, 6.3);
    if (clip != Clip::None)
        cairo_clip(cr);
    if (clip == Clip::BetweenAndWhole) {
        cairo_rectangle(cr, 0, 300, 1242, 1500);
        cairo_clip(cr);
    }
    return cr;
}

cairo_t* stageTarget(cairo_format_t format, double groupX, double groupY, bool clipped)
{
    return stageTarget(format, groupX, groupY, clipped ? Clip::Whole : Clip::None);
}

// Whether `draw` leaves the same pixels on the context `make` gives in one pass as with the bands
// offered (its second argument).
bool sameBothWays(const std::function<cairo_t*()>& make, const std::function<void(cairo_t*, bool banded)>& draw)
{
    std::string out[2];
    for (int banded = 0; banded < 2; ++banded) {
        cairo_t* cr = make();
        cairo_surface_t* target = cairo_surface_reference(cairo_get_target(cr));
        draw(cr, banded == 1);
        cairo_destroy(cr);
        out[banded] = pixelsOf(target);
    }
    return out[0] == out[1];
}

// A layer or a group painted unscaled at whole pixels, through a mask or not, comes out in bands
// as in one paint or mask: into a group that stands off the target's origin, through a clip on
// whole pixels or between them (as a list scrolled through a scale clips), past the target's edges, onto a target
// without alpha, the picture and the mask off their own origins.
TEST(BandedPicture, APictureAtWholePixelsComesOutAsOnePaintOrMaskDrawsIt)
{
    struct At {
        const char* name;
        double x, y;
        bool masked;
        Clip clip;
        cairo_format_t format;
        double groupX, groupY;
        cairo_operator_t op {CAIRO_OPERATOR_OVER};
        bool taken {true};
    };
    cairo_surface_t* picture = makePicture(1190, 2010);
    cairo_surface_set_device_offset(picture, -26, -150);
    cairo_surface_t* mask = makePicture(1100, 1900);
    const At cases[] = {
        {"a layer over the stage", 26, 150, false, Clip::None, CAIRO_FORMAT_ARGB32, 0, 0},
        {"through a clip", 26, 150, false, Clip::Whole, CAIRO_FORMAT_RGB24, 0, 0},
        {"past the edges", -300, 900, false, Clip::None, CAIRO_FORMAT_ARGB32, 0, 0},
        {"through a mask", 26, 150, true, Clip::None, CAIRO_FORMAT_ARGB32, 0, 0},
        {"through a mask and a clip into a group", 40, 170, true, Clip::Whole, CAIRO_FORMAT_ARGB32, 31, 77},
        {"through a clip between pixels", 26, 150, false, Clip::Between, CAIRO_FORMAT_ARGB32, 0, 0},
        {"through a clip between pixels cut to whole ones", 26, 150, false, Clip::BetweenAndWhole, CAIRO_FORMAT_RGB24,
            0, 0},
        {"kept where it covers, through a clip between pixels", 26, 150, false, Clip::Between, CAIRO_FORMAT_ARGB32, 0,
            0, CAIRO_OPERATOR_DEST_IN},
        {"through a mask and a clip between pixels into a group, the picture past the clip", -90, 60, true,
            Clip::Between, CAIRO_FORMAT_ARGB32, 31, 77},
        {"through a round clip", 26, 150, false, Clip::Round, CAIRO_FORMAT_ARGB32, 0, 0, CAIRO_OPERATOR_OVER, false},
    };
    for (const At& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            cairo_t* cr = stageTarget(c.format, c.groupX, c.groupY, c.clip);
            cairo_set_operator(cr, c.op);
            return cr;
        };
        EXPECT_TRUE(sameBothWays(make, [&](cairo_t* cr, bool banded) {
            const double mx = c.x + 37, my = c.y + 51;
            const bool taken
                = banded && BandedPicture::paintAt(cr, picture, c.x, c.y, c.masked ? mask : nullptr, mx, my);
            EXPECT_EQ(taken, banded && c.taken);
            if (!taken) {
                // The picture's own offset moves it; the places given are of its pixel (0, 0).
                cairo_set_source_surface(cr, picture, c.x - 26, c.y - 150);
                if (c.masked)
                    cairo_mask_surface(cr, mask, mx, my);
                else
                    cairo_paint(cr);
            }
        }));
    }
    cairo_surface_destroy(mask);
    cairo_surface_destroy(picture);
}

// The stage's colour filled in bands is the rectangle one fill leaves: through a clip, past the
// target's edges, into a group off the target's origin, with alpha in the target or without.
TEST(BandedPicture, AnOpaqueBoxFilledInBandsIsTheRectangleOneFillLeaves)
{
    struct Box {
        const char* name;
        double x0, y0, x1, y1;
        bool clipped;
        cairo_format_t format;
        double groupX, groupY;
    };
    const Box cases[] = {
        {"the stage", 0, 0, 1242, 2208, false, CAIRO_FORMAT_RGB24, 0, 0},
        {"through a clip", 0, 0, 1242, 2208, true, CAIRO_FORMAT_ARGB32, 0, 0},
        {"past the edges, off the origin", -40, 300, 1500, 2600, true, CAIRO_FORMAT_ARGB32, 13, 29},
    };
    for (const Box& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] { return stageTarget(c.format, c.groupX, c.groupY, c.clipped); };
        EXPECT_TRUE(sameBothWays(make, [&](cairo_t* cr, bool banded) {
            cairo_set_source_rgb(cr, 0.2, 0.4, 0.6);
            cairo_rectangle(cr, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
            const bool taken = banded && BandedPicture::fill(cr);
            EXPECT_EQ(taken, banded);
            if (!taken)
                cairo_fill(cr);
        }));
    }
}

// A shape filled in bands is the shape one fill leaves, edges and all: a rounded frame and a box
// between pixels, a circle under a turned matrix, a shape with a hole by either rule, through a
// clip on whole pixels or between them (but for a shape of several boxes), into a group off the
// target's origin, on a target cleared as Cairo makes one and on one drawn over, with alpha or
// without; what bands cannot cut is left to the caller.
TEST(BandedPicture, AShapeFilledInBandsIsTheShapeOneFillLeaves)
{
    struct Shape {
        const char* name;
        std::function<void(cairo_t*)> path;
        Clip clip;
        bool fresh;
        cairo_format_t format;
        double groupX, groupY;
        cairo_fill_rule_t rule;
        double alpha;
        bool taken {true};
    };
    const auto frame = [](cairo_t* cr) {
        const double x = 11.168, y = 11.6875, w = 1183.78, h = 2648.95, r = 19.4;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    const auto row = [](cairo_t* cr) { cairo_rectangle(cr, 11.168, 215.453, 1179.9, 803.766); };
    const auto turned = [](cairo_t* cr) {
        cairo_translate(cr, 620.3, 1100.7);
        cairo_rotate(cr, 0.3);
        cairo_scale(cr, 1.7, 1);
        cairo_arc(cr, 0, 0, 330.25, 0, 2 * M_PI);
        cairo_identity_matrix(cr);
    };
    const auto holed = [](cairo_t* cr) {
        cairo_rectangle(cr, 40.5, 90.25, 1000, 1500);
        cairo_rectangle(cr, 300.75, 400.5, 400, 600);
        cairo_rectangle(cr, 500.25, 700.75, 400, 600);
    };
    const auto tall = [](cairo_t* cr) { cairo_rectangle(cr, 0, 194.3, 1242, 22852.6); };
    const Shape cases[] = {
        {"a list's frame on a fresh layer", frame, Clip::None, true, CAIRO_FORMAT_ARGB32, 0, 0,
            CAIRO_FILL_RULE_EVEN_ODD, 1},
        {"a box between pixels, through a clip", row, Clip::Whole, false, CAIRO_FORMAT_RGB24, 0, 0,
            CAIRO_FILL_RULE_WINDING, 1},
        {"a turned circle into a group", turned, Clip::Whole, false, CAIRO_FORMAT_ARGB32, 31, 77,
            CAIRO_FILL_RULE_WINDING, 1},
        {"a shape with holes, even-odd", holed, Clip::None, false, CAIRO_FORMAT_ARGB32, 0, 0, CAIRO_FILL_RULE_EVEN_ODD,
            1},
        {"a shape with holes, winding, fresh", holed, Clip::None, true, CAIRO_FORMAT_ARGB32, 13, 29,
            CAIRO_FILL_RULE_WINDING, 1},
        {"a long list's background through a clip between pixels", tall, Clip::Between, false, CAIRO_FORMAT_RGB24, 0, 0,
            CAIRO_FILL_RULE_WINDING, 1},
        {"a frame through a clip between pixels into a group", frame, Clip::Between, false, CAIRO_FORMAT_ARGB32, 31, 77,
            CAIRO_FILL_RULE_EVEN_ODD, 1},
        {"a turned circle through a clip between pixels cut to whole ones", turned, Clip::BetweenAndWhole, false,
            CAIRO_FORMAT_ARGB32, 13, 29, CAIRO_FILL_RULE_WINDING, 1},
        {"a shape of boxes through a clip between pixels", holed, Clip::Between, false, CAIRO_FORMAT_ARGB32, 0, 0,
            CAIRO_FILL_RULE_EVEN_ODD, 1, false},
        {"a box through a round clip", row, Clip::Round, false, CAIRO_FORMAT_ARGB32, 0, 0, CAIRO_FILL_RULE_WINDING, 1,
            false},
    };
    for (const Shape& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            if (!c.fresh)
                return stageTarget(c.format, c.groupX, c.groupY, c.clip);
            cairo_surface_t* target = cairo_image_surface_create(c.format, 1242, 2208);
            cairo_surface_set_device_offset(target, -c.groupX, -c.groupY);
            cairo_t* cr = cairo_create(target);
            cairo_surface_destroy(target);
            return cr;
        };
        EXPECT_TRUE(sameBothWays(make, [&](cairo_t* cr, bool banded) {
            cairo_set_fill_rule(cr, c.rule);
            cairo_set_source_rgba(cr, 0.95, 0.97, 0.2, c.alpha);
            c.path(cr);
            const bool taken = banded && BandedPicture::fill(cr);
            EXPECT_EQ(taken, banded && c.taken);
            if (!taken)
                cairo_fill(cr);
            // A second shape over the first, as a list's rows over its frame.
            cairo_set_source_rgb(cr, 0.1, 0.6, 0.8);
            row(cr);
            if (!banded || !BandedPicture::fill(cr))
                cairo_fill(cr);
        }));
    }

    // A gradient, a see-through colour (which Cairo's own fresh surface takes otherwise), a small
    // shape, or another operator stay the caller's, the path as it was.
    cairo_t* cr = stageTarget(CAIRO_FORMAT_ARGB32, 0, 0, false);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 100, 0);
    cairo_set_source(cr, gradient);
    row(cr);
    EXPECT_FALSE(BandedPicture::fill(cr));
    EXPECT_TRUE(cairo_has_current_point(cr));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    EXPECT_FALSE(BandedPicture::fill(cr));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, 100, 100);
    EXPECT_FALSE(BandedPicture::fill(cr));
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    frame(cr);
    EXPECT_FALSE(BandedPicture::fill(cr));
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
}

} // namespace
