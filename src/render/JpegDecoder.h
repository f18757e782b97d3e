#pragma once

#include "runtime/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimble {

// Turns JPEG bytes (baseline or progressive; colour, grey or CMYK) into opaque pixels. Whatever
// the bytes hold, the answer is an image or null: a file that is truncated, corrupt, not a JPEG,
// or larger than a BitmapData may be gives null, and nothing is read past the input.
class JpegDecoder {
public:
    JpegDecoder() = delete;

    static std::shared_ptr<rt::BitmapData> decode(const std::uint8_t* bytes, std::size_t size);
    static std::shared_ptr<rt::BitmapData> decode(const std::vector<std::uint8_t>& bytes)
    {
        return decode(bytes.data(), bytes.size());
    }
    // Whether the bytes start like a JPEG file.
    static bool matches(const std::uint8_t* bytes, std::size_t size)
    {
        return bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    }
};

} // namespace brimble
