// The JPEG decoder on any bytes: an opaque image or null, never a crash or a read past the input.
#include "render/JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly `size` bytes, so that the sanitizer sees any read beyond them.
    std::vector<std::uint8_t> bytes(data, data + size);
    auto image = brimble::JpegDecoder::decode(bytes.data(), bytes.size());
    if (!image)
        return 0;
    if (image->pixels().size() != std::size_t(image->width()) * std::size_t(image->height()) || image->transparent())
        std::abort();
    for (std::uint32_t p : image->pixels()) {
        if ((p >> 24) != 0xFF)
            std::abort();
    }
    return 0;
}
