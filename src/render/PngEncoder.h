#pragma once

#include "runtime/display/BitmapData.h"

#include <cstdint>
#include <vector>

namespace brimble {

// Writes pixels as a PNG file: 8-bit RGBA for a transparent bitmap, RGB for an opaque one.
class PngEncoder {
public:
    PngEncoder() = delete;

    // Throws std::runtime_error when the image cannot be encoded.
    static std::vector<std::uint8_t> encode(const rt::BitmapData& bitmap);
};

} // namespace brimble
