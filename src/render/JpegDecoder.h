#pragma once

#include "render/ImageLimits.h"
#include "runtime/display/BitmapData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimble {

// Turns JPEG bytes (baseline or progressive; colour, grey or CMYK) into opaque pixels. Whatever
// the bytes hold, the answer is an image or null: a file that is truncated, corrupt, not a JPEG,
// or larger than the limits gives null (a larger one from its header, before any pixel memory is
// taken), and nothing is read past the input.
class JpegDecoder {
public:
    JpegDecoder() = delete;

    static std::shared_ptr<rt::BitmapData> decode(const std::uint8_t* bytes, std::size_t size, ImageLimits limits = {});
    static std::shared_ptr<rt::BitmapData> decode(const std::vector<std::uint8_t>& bytes, ImageLimits limits = {})
    {
        return decode(bytes.data(), bytes.size(), limits);
    }
    // The size the frame header declares, read without decoding; none when the headers cannot be
    // read.
    static std::optional<ImageSize> declaredSize(const std::uint8_t* bytes, std::size_t size);
    // Whether the bytes start like a JPEG file.
    static bool matches(const std::uint8_t* bytes, std::size_t size)
    {
        return bytes && size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    }
};

} // namespace brimble
