// The PNG decoder on any bytes: an image or null, never a crash. A decoded image has the pixels
// its size promises, and encoding it again gives the same pixels back.
#include "render/PngDecoder.h"
#include "render/PngEncoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto image = brimble::PngDecoder::decode(data, size);
    if (!image)
        return 0;
    if (image->pixels().size() != std::size_t(image->width()) * std::size_t(image->height()))
        std::abort();
    auto again = brimble::PngDecoder::decode(brimble::PngEncoder::encode(*image));
    if (!again || again->pixels() != image->pixels())
        std::abort();
    return 0;
}
