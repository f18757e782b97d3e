#pragma once

#include <cstdint>
#include <string>

namespace rt {

// Per-channel multiply and offset applied to a display object's colours when drawn.
struct ColorTransform {
    double redMultiplier {1};
    double greenMultiplier {1};
    double blueMultiplier {1};
    double alphaMultiplier {1};
    double redOffset {0};
    double greenOffset {0};
    double blueOffset {0};
    double alphaOffset {0};

    ColorTransform() = default;
    ColorTransform(
        double rm, double gm, double bm, double am, double ro = 0, double go = 0, double bo = 0, double ao = 0)
        : redMultiplier(rm)
        , greenMultiplier(gm)
        , blueMultiplier(bm)
        , alphaMultiplier(am)
        , redOffset(ro)
        , greenOffset(go)
        , blueOffset(bo)
        , alphaOffset(ao)
    {
    }

    // The offsets as 0xRRGGBB (each clamped to 0..255).
    std::uint32_t color() const;
    // Tints solidly: colour multipliers 0, offsets from the colour; alpha untouched.
    void setColor(std::uint32_t rgb);
    // this = this applied after second.
    void concat(const ColorTransform& second);
    bool equals(const ColorTransform& o) const;
    friend bool operator==(const ColorTransform& a, const ColorTransform& b) { return a.equals(b); }

    std::string toString() const;
};

} // namespace rt
