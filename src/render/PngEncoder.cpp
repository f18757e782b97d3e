/*
 * Unpacks a bitmap's ARGB words into tightly packed bytes, then has libpng's simplified API turn
 * them into a PNG in memory. A failure in either libpng call is thrown with the library's own
 * message.
 */
#include "render/PngEncoder.h"

#include <png.h>

#include <stdexcept>
#include <string>

namespace brimble {

std::vector<std::uint8_t> PngEncoder::encode(const rt::BitmapData& bitmap)
{
    bool alpha = bitmap.transparent();
    std::size_t channels = alpha ? 4 : 3;
    const auto& pixels = bitmap.pixels();
    std::vector<png_byte> raw(pixels.size() * channels);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        std::uint32_t argb = pixels[i];
        // libpng wants bytes in R, G, B, A order whatever the machine's byte order: 0x80102030
        // becomes 10 20 30 80, or 10 20 30 when opaque.
        png_byte* p = &raw[i * channels];
        p[0] = png_byte(argb >> 16);
        p[1] = png_byte(argb >> 8);
        p[2] = png_byte(argb);
        if (alpha)
            p[3] = png_byte(argb >> 24);
    }

    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width());
    image.height = png_uint_32(bitmap.height());
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, raw.data(), 0, nullptr))
        throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
    // The second call sets size to the bytes it wrote, so the vector ends where the PNG does.
    out.resize(size);
    return out;
}

} // namespace brimble
