#include "render/PngDecoder.h"

#include "render/ImageLimits.h"

#include <png.h>

#include <cstring>
#include <new>

namespace brimble {

namespace {

// Owns the reader so that every way out frees it.
struct Reader {
    png_image image {};
    Reader() { image.version = PNG_IMAGE_VERSION; }
    ~Reader() { png_image_free(&image); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
};

} // namespace

std::optional<ImageSize> PngDecoder::declaredSize(const std::uint8_t* bytes, std::size_t size)
{
    // The signature, then the header chunk: its length (13), "IHDR", the width and the height.
    static constexpr std::uint8_t HEADER[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!bytes || size < 24 || png_sig_cmp(bytes, 0, 8) != 0 || std::memcmp(bytes + 8, HEADER, 8) != 0)
        return std::nullopt;
    auto word = [bytes](std::size_t at) {
        return std::uint64_t(bytes[at]) << 24 | std::uint64_t(bytes[at + 1]) << 16 | std::uint64_t(bytes[at + 2]) << 8
            | bytes[at + 3];
    };
    return ImageSize {word(16), word(20)};
}

std::shared_ptr<rt::BitmapData> PngDecoder::decode(const std::uint8_t* bytes, std::size_t size, ImageLimits limits)
{
    // libpng would look at the signature too; an empty buffer must not reach it as a null pointer.
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return nullptr;
    try {
        Reader reader;
        png_image& image = reader.image;
        if (!png_image_begin_read_from_memory(&image, bytes, size))
            return nullptr;
        if (!limits.fits(image.width, image.height))
            return nullptr;
        bool transparent = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
            return nullptr;
        auto bitmap = rt::BitmapData::create(int(image.width), int(image.height), transparent, 0);
        auto& pixels = bitmap->pixels();
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const png_byte* p = &rgba[i * 4];
            std::uint32_t alpha = transparent ? p[3] : 0xFF;
            pixels[i] = alpha << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
        }
        return bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace brimble
