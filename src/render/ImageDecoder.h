#pragma once

#include "render/ImageLimits.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimble {

// Picks the decoder by the file's signature: PNG or JPEG; anything else is no image (null).
class ImageDecoder {
public:
    ImageDecoder() = delete;

    // Reads the size the file declares first: a picture wider or higher than `maxSide` (or larger
    // than a BitmapData may be) is refused before decoding with an rt::IOError (2124) that names
    // both sizes, which the Loader reports as its load's error. Otherwise the pixels, or null.
    // This is the decoder for rt::Loader::setPixelDecoder.
    static std::shared_ptr<rt::BitmapData> decode(
        const std::vector<std::uint8_t>& bytes, int maxSide = static_cast<int>(ImageLimits::MAX_SIDE));
    // The size the file's header declares, for PNG and JPEG; none for anything else.
    static std::optional<ImageSize> declaredSize(const std::vector<std::uint8_t>& bytes);
    // The decoder for rt::Loader::setDecoder: a Bitmap over the decoded pixels, or null.
    static rt::Loader::Decoder loaderDecoder();
};

} // namespace brimble
