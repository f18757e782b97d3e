#pragma once

// libjpeg-turbo's own file of a bitmap with the encoder's choices (4:4:4, float DCT, standard
// tables): the reference the encoder's tests and benchmark hold it against. Header only, for
// the targets that link libjpeg themselves.

#include "runtime/display/BitmapData.h"

#include <cstdint>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace brimble::testing {

inline std::vector<std::uint8_t> libjpegFile(const rt::BitmapData& image, int quality)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width());
    cinfo.image_height = static_cast<JDIMENSION>(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    for (int i = 0; i < 3; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    // The bitmap holds ARGB words and the library wants RGB rows: the conversion is part of the work.
    const std::vector<std::uint32_t>& pixels = image.pixels();
    const auto width = static_cast<std::size_t>(image.width());
    std::vector<unsigned char> row(width * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint32_t* line = pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * width;
        for (std::size_t x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>(line[x] >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(line[x] >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(line[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> file(out, out + size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return file;
}

} // namespace brimble::testing
