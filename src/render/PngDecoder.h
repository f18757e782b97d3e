#pragma once

#include "render/ImageLimits.h"
#include "runtime/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimble {

// Turns PNG bytes into pixels. Whatever the bytes hold, the answer is an image or null: a file
// that is truncated, corrupt, not a PNG, or larger than the limits gives null (a larger one from
// its header, before any pixel memory is taken).
class PngDecoder {
public:
    PngDecoder() = delete;

    // Every colour type and bit depth comes out as 8-bit ARGB, not premultiplied; an image
    // without alpha is opaque.
    static std::shared_ptr<rt::BitmapData> decode(const std::uint8_t* bytes, std::size_t size, ImageLimits limits = {});
    static std::shared_ptr<rt::BitmapData> decode(const std::vector<std::uint8_t>& bytes, ImageLimits limits = {})
    {
        return decode(bytes.data(), bytes.size(), limits);
    }
    // The size the header declares, read without decoding; none when the bytes do not start with
    // a PNG signature and a whole header chunk.
    static std::optional<ImageSize> declaredSize(const std::uint8_t* bytes, std::size_t size);
};

} // namespace brimble
