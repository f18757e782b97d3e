#pragma once

#include <algorithm>
#include <cstdint>

namespace brimble {

// The sides an image file declares in its header.
struct ImageSize {
    std::uint64_t width {0};
    std::uint64_t height {0};
};

// The largest image a decoder turns into pixels. The bounds are the sizes rt::BitmapData::create
// accepts; a caller that shows less passes its own side limit, so that a file which is small but
// declares a huge picture is refused from its header, before any pixel memory is taken.
struct ImageLimits {
    static constexpr std::uint64_t MAX_SIDE = 8191;
    static constexpr std::uint64_t MAX_PIXELS = 16777215;

    // The caller's widest and highest side; more than MAX_SIDE counts as MAX_SIDE.
    std::uint64_t maxSide {MAX_SIDE};

    constexpr std::uint64_t side() const { return std::min(maxSide, MAX_SIDE); }
    constexpr bool fits(std::uint64_t width, std::uint64_t height) const
    {
        return width > 0 && height > 0 && width <= side() && height <= side() && width * height <= MAX_PIXELS;
    }
    constexpr bool fits(ImageSize size) const { return fits(size.width, size.height); }
};

} // namespace brimble
