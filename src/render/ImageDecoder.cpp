/*
 * Sorts picture bytes by signature and hands them to the JPEG or PNG decoder, once the size in the
 * header has passed the limits. Bytes without a readable size end in null, while a readable size
 * over the limits throws, so a caller can tell the two apart.
 */
#include "render/ImageDecoder.h"

#include "render/JpegDecoder.h"
#include "render/PngDecoder.h"
#include "runtime/display/Bitmap.h"
#include "runtime/values/Error.h"

#include <string>

namespace brimble {

std::optional<ImageSize> ImageDecoder::declaredSize(const std::vector<std::uint8_t>& bytes)
{
    if (JpegDecoder::matches(bytes.data(), bytes.size()))
        return JpegDecoder::declaredSize(bytes.data(), bytes.size());
    return PngDecoder::declaredSize(bytes.data(), bytes.size());
}

std::shared_ptr<rt::BitmapData> ImageDecoder::decode(const std::vector<std::uint8_t>& bytes, int maxSide)
{
    // A `maxSide` of zero or less leaves a side limit of 0, so any picture with a readable size is
    // refused.
    ImageLimits limits {maxSide > 0 ? static_cast<std::uint64_t>(maxSide) : 0};
    auto size = declaredSize(bytes);
    if (!size || size->width == 0 || size->height == 0)
        return nullptr;
    if (!limits.fits(*size)) {
        // The message names the bound that was passed: 5000x5000 keeps within 8191 a side but has
        // 25000000 pixels, over 16777215.
        bool sides = size->width > limits.side() || size->height > limits.side();
        throw rt::IOError("Error #2124: Loaded file is too large: a picture of " + std::to_string(size->width) + "x"
                + std::to_string(size->height) + ", at most "
                + (sides ? std::to_string(limits.side()) + " pixels a side."
                         : std::to_string(ImageLimits::MAX_PIXELS) + " pixels."),
            2124);
    }
    if (JpegDecoder::matches(bytes.data(), bytes.size()))
        return JpegDecoder::decode(bytes, limits);
    return PngDecoder::decode(bytes, limits);
}

rt::Loader::Decoder ImageDecoder::loaderDecoder()
{
    return [](const std::vector<std::uint8_t>& bytes, int maxSide) -> std::shared_ptr<rt::DisplayObject> {
        auto data = decode(bytes, maxSide);
        if (!data)
            return nullptr;
        return rt::Bitmap::create(std::move(data));
    };
}

} // namespace brimble
