#pragma once

#include <cstdint>

namespace brimble {

// The sizes rt::BitmapData::create accepts, so that a decoder refuses a larger image from its
// header, before any pixel memory is taken.
struct ImageLimits {
    static constexpr std::uint64_t MAX_SIDE = 8191;
    static constexpr std::uint64_t MAX_PIXELS = 16777215;

    static constexpr bool fits(std::uint64_t width, std::uint64_t height)
    {
        return width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE && width * height <= MAX_PIXELS;
    }
};

} // namespace brimble
