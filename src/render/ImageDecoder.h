#pragma once

#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimble {

// Picks the decoder by the file's signature: PNG or JPEG; anything else is no image (null).
class ImageDecoder {
public:
    ImageDecoder() = delete;

    static std::shared_ptr<rt::BitmapData> decode(const std::vector<std::uint8_t>& bytes);
    // The decoder for rt::Loader::setDecoder: a Bitmap over the decoded pixels, or null.
    static rt::Loader::Decoder loaderDecoder();
};

} // namespace brimble
