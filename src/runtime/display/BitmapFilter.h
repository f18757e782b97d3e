#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace rt {

// Filters are kept as data on a display object; a renderer applies them.
struct GlowFilter {
    std::uint32_t color {0xFF0000};
    double alpha {1};
    double blurX {6};
    double blurY {6};
    double strength {2};
    int quality {1};
    bool inner {false};
    bool knockout {false};

    friend bool operator==(const GlowFilter&, const GlowFilter&) = default;
};

struct DropShadowFilter {
    double distance {4};
    double angle {45}; // degrees
    std::uint32_t color {0};
    double alpha {1};
    double blurX {4};
    double blurY {4};
    double strength {1};
    int quality {1};
    bool inner {false};
    bool knockout {false};
    bool hideObject {false};

    friend bool operator==(const DropShadowFilter&, const DropShadowFilter&) = default;
};

struct BlurFilter {
    double blurX {4};
    double blurY {4};
    int quality {1};

    friend bool operator==(const BlurFilter&, const BlurFilter&) = default;
};

// A 4 x 5 matrix over (r, g, b, a, 1), row by row.
struct ColorMatrixFilter {
    std::array<double, 20> matrix {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    friend bool operator==(const ColorMatrixFilter&, const ColorMatrixFilter&) = default;
};

using BitmapFilter = std::variant<GlowFilter, DropShadowFilter, BlurFilter, ColorMatrixFilter>;

} // namespace rt
