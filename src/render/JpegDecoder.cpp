#include "render/JpegDecoder.h"

#include "render/ImageLimits.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <new>

namespace brimble {

namespace {

// libjpeg reports fatal errors through a callback that must not return: it jumps back here.
struct ErrorTrap {
    jpeg_error_mgr mgr {};
    std::jmp_buf jump {};
};

[[noreturn]] void onError(j_common_ptr info)
{
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::longjmp(trap->jump, 1);
}

void quiet(j_common_ptr, int)
{
}
void quietMessage(j_common_ptr)
{
}

// Everything that needs freeing when libjpeg jumps out lives outside the jumping function's frame.
struct Decoding {
    jpeg_decompress_struct info {};
    ErrorTrap trap;
    std::shared_ptr<rt::BitmapData> bitmap;
    std::vector<JSAMPLE> row;
    bool created {false};
    ~Decoding()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// Reads the headers only: false on any error; the declared size is in d.info otherwise.
bool readHeader(Decoding& d, const std::uint8_t* bytes, std::size_t size)
{
    d.info.err = jpeg_std_error(&d.trap.mgr);
    d.trap.mgr.error_exit = onError;
    d.trap.mgr.emit_message = quiet;
    d.trap.mgr.output_message = quietMessage;
    if (setjmp(d.trap.jump))
        return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, bytes, static_cast<unsigned long>(size));
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

// Returns false on any error; the image is in d.bitmap otherwise.
bool run(Decoding& d, const std::uint8_t* bytes, std::size_t size, const ImageLimits& limits)
{
    if (!readHeader(d, bytes, size))
        return false;
    // The header's frame is gone: from here libjpeg's errors jump back into this one.
    if (setjmp(d.trap.jump))
        return false;
    if (!limits.fits(d.info.image_width, d.info.image_height))
        return false;
    bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&d.info);
    int w = int(d.info.output_width), h = int(d.info.output_height);
    int channels = d.info.output_components;
    if ((cmyk && channels != 4) || (!cmyk && channels != 3))
        return false;
    d.bitmap = rt::BitmapData::create(w, h, false, 0xFF000000u);
    d.row.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(channels), 0);
    // Adobe's CMYK files store the inks inverted, as most writers do.
    bool inverted = cmyk && d.info.saw_Adobe_marker;
    auto& px = d.bitmap->pixels();
    while (d.info.output_scanline < d.info.output_height) {
        JSAMPROW rows[1] = {d.row.data()};
        int y = int(d.info.output_scanline);
        if (jpeg_read_scanlines(&d.info, rows, 1) != 1)
            return false;
        std::uint32_t* out = px.data() + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const JSAMPLE* p = &d.row[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
            std::uint32_t r, g, b;
            if (cmyk) {
                std::uint32_t c = p[0], m = p[1], ye = p[2], k = p[3];
                if (!inverted)
                    c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                r = c * k / 255, g = m * k / 255, b = ye * k / 255;
            } else {
                r = p[0], g = p[1], b = p[2];
            }
            out[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

std::optional<ImageSize> JpegDecoder::declaredSize(const std::uint8_t* bytes, std::size_t size)
{
    if (!matches(bytes, size))
        return std::nullopt;
    try {
        Decoding d;
        if (!readHeader(d, bytes, size))
            return std::nullopt;
        return ImageSize {d.info.image_width, d.info.image_height};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::shared_ptr<rt::BitmapData> JpegDecoder::decode(const std::uint8_t* bytes, std::size_t size, ImageLimits limits)
{
    if (!matches(bytes, size))
        return nullptr;
    try {
        Decoding d;
        if (!run(d, bytes, size, limits))
            return nullptr;
        return d.bitmap;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace brimble
