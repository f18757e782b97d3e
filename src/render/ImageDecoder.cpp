#include "render/ImageDecoder.h"

#include "render/JpegDecoder.h"
#include "render/PngDecoder.h"
#include "runtime/display/Bitmap.h"

namespace brimble {

std::shared_ptr<rt::BitmapData> ImageDecoder::decode(const std::vector<std::uint8_t>& bytes)
{
    if (JpegDecoder::matches(bytes.data(), bytes.size()))
        return JpegDecoder::decode(bytes);
    return PngDecoder::decode(bytes);
}

rt::Loader::Decoder ImageDecoder::loaderDecoder()
{
    return [](const std::vector<std::uint8_t>& bytes) -> std::shared_ptr<rt::DisplayObject> {
        auto data = decode(bytes);
        if (!data)
            return nullptr;
        return rt::Bitmap::create(std::move(data));
    };
}

} // namespace brimble
