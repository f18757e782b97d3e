#include "render/LayerFilters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using brimble::draw::applyFilters;

// A layer of premultiplied pixels: a rounded panel `inset` from the layer's edges with soft
// edges, in a colour of its own, with whatever `extra` cuts or lays into it.
struct Panel {
    int w {0}, h {0};
    double inset {0};
    double radius {0};
    // A transparent hole and a half-seen stripe inside the panel, when asked for.
    bool holes {false};
};

std::vector<std::uint32_t> draw(const Panel& p)
{
    std::vector<std::uint32_t> px(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            // The distance past the rounded rectangle's edge, from the pixel's centre.
            const double cx = x + 0.5, cy = y + 0.5;
            const double r = p.radius;
            const double qx = std::max({p.inset + r - cx, cx - (p.w - p.inset - r), 0.0});
            const double qy = std::max({p.inset + r - cy, cy - (p.h - p.inset - r), 0.0});
            const double past = std::hypot(qx, qy) - r;
            double a = std::clamp(0.5 - past, 0.0, 1.0);
            if (p.holes && x >= p.w / 3 && x < p.w / 3 + 9 && y >= p.h / 2 && y < p.h / 2 + 7)
                a = 0;
            if (p.holes && y == p.h / 3)
                a *= 0.5;
            const auto alpha = static_cast<std::uint32_t>(std::lround(a * 255));
            // An opaque ink of its own, premultiplied.
            auto channel = [&](std::uint32_t c) { return (c * alpha + 127) / 255; };
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(x)]
                = alpha << 24 | channel(0xEF) << 16 | channel(0xF5) << 8 | channel(0xF8);
        }
    }
    return px;
}

rt::DropShadowFilter dropShadow(double distance, double angle, double blur, double strength, int quality = 1)
{
    rt::DropShadowFilter f;
    f.distance = distance;
    f.angle = angle;
    f.blurX = f.blurY = blur;
    f.strength = strength;
    f.quality = quality;
    return f;
}

// A shadow or glow under a mostly opaque object, worked out only where it shows, gives every
// pixel the walk over the whole layer gives, whatever lies inside the object, wherever the
// shadow falls and however wide its blur against the object.
TEST(LayerFilters, AShadowWorkedOutOnlyWhereItShowsMatchesTheWholeLayersBitForBit)
{
    rt::GlowFilter glow;
    glow.blurX = glow.blurY = 10;
    struct Case {
        std::string name;
        Panel panel;
        std::vector<rt::BitmapFilter> filters;
        double pixelScale;
    };
    const std::vector<Case> cases {
        {"a tall list on the largest stage", {150, 300, 14, 19}, {dropShadow(2, 90, 5, 0.2)}, 1242.0 / 640},
        {"with a hole and a half-seen stripe", {150, 300, 14, 19, true}, {dropShadow(2, 90, 5, 0.2)}, 1242.0 / 640},
        {"cast up and left", {140, 160, 12, 8, true}, {dropShadow(6, 225, 7, 1)}, 1},
        {"cast mostly past the layer", {140, 160, 12, 8}, {dropShadow(100, 0, 5, 1)}, 1},
        {"to the layer's edges", {140, 160, 0, 0, true}, {dropShadow(3, 0, 6, 0.5)}, 1},
        {"an outer glow, then a shadow", {160, 140, 20, 30, true}, {glow, dropShadow(4, 45, 4, 0.7)}, 1},
        {"a blur wider than the panel", {40, 200, 7, 2}, {dropShadow(2, 90, 30, 1)}, 1},
        {"two passes", {140, 160, 12, 8, true}, {dropShadow(2, 90, 5, 0.4, 2)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> before = draw(c.panel);
        std::vector<std::uint32_t> whole = before, shown = before;
        applyFilters(whole, c.panel.w, c.panel.h, c.filters, c.pixelScale, true);
        applyFilters(shown, c.panel.w, c.panel.h, c.filters, c.pixelScale);
        EXPECT_NE(whole, before);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            differing += whole[i] != shown[i];
        EXPECT_EQ(differing, 0u);
    }
}

} // namespace
