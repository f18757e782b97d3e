#pragma once

#include "runtime/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimble {

// Turns PNG bytes into pixels. Whatever the bytes hold, the answer is an image or null: a file
// that is truncated, corrupt, not a PNG, or larger than a BitmapData may be gives null.
class PngDecoder {
public:
    PngDecoder() = delete;

    // Every colour type and bit depth comes out as 8-bit ARGB, not premultiplied; an image
    // without alpha is opaque.
    static std::shared_ptr<rt::BitmapData> decode(const std::uint8_t* bytes, std::size_t size);
    static std::shared_ptr<rt::BitmapData> decode(const std::vector<std::uint8_t>& bytes)
    {
        return decode(bytes.data(), bytes.size());
    }
};

} // namespace brimble
