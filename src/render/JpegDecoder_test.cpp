/*
 * Checks the JPEG decoder on files that `encode()` makes in memory with libjpeg, then the refusal
 * by ImageDecoder of pictures over a caller's side limit. The good files have two flat halves, so
 * one pixel from each half shows whether colours and sides came out right, and `near()` allows for
 * the loss in JPEG compression. Damaged input is made by changing or cutting the bytes of a good
 * file.
 */
#include "render/ImageDecoder.h"
#include "render/JpegDecoder.h"
#include "render/PngDecoder.h"
#include "runtime/values/Error.h"
#include "testing/render/OversizedPictures.h"

#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using brimble::JpegDecoder;

enum class Kind { Baseline, Progressive, Grey, Cmyk };

// A 16 x 8 image: left half red, right half blue (grey: dark and light), written by libjpeg.
std::vector<std::uint8_t> encode(Kind kind, int w = 16, int h = 8)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr err {};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = kind == Kind::Grey ? 1 : kind == Kind::Cmyk ? 4 : 3;
    info.in_color_space = kind == Kind::Grey ? JCS_GRAYSCALE : kind == Kind::Cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are worked out from the colour space and component count, so those are set
    // first; quality and progressive scans change the defaults, so they come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (kind == Kind::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(w) * std::size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < w; ++x) {
            bool left = x < w / 2;
            JSAMPLE* p = &row[std::size_t(x) * std::size_t(info.input_components)];
            if (kind == Kind::Grey) {
                p[0] = left ? 40 : 220;
            } else if (kind == Kind::Cmyk) {
                // Inverted inks, as Adobe writes them (255: none). Red: full magenta and yellow;
                // blue: full cyan and magenta.
                p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255, p[3] = 255;
            } else {
                p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg sets `out` and `size` when compression finishes and takes the buffer from malloc, so
    // the bytes are copied only now and the buffer is freed by hand.
    std::vector<std::uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// Red, green and blue may each differ by the tolerance, but alpha must be exactly 0xFF. With 24, a
// channel of 0xE7 still passes for 0xFF and 0xE6 does not.
bool near(std::uint32_t a, std::uint32_t b, int tolerance = 24)
{
    for (int s : {16, 8, 0}) {
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance)
            return false;
    }
    return (a >> 24) == 0xFF;
}

TEST(JpegDecoder, DecodesEveryKindOfFile)
{
    struct Row {
        const char* name;
        Kind kind;
        std::uint32_t left, right;
    };
    // libjpeg gives CMYK files the Adobe marker, so the decoder takes the inks as inverted: the
    // left half's 255, 0, 0, 255 gives red 255 * 255 / 255 = 255 and no green or blue. Grey 40 and
    // 220 come back as 0x28 and 0xDC in each channel.
    for (const Row& r : {Row {"baseline", Kind::Baseline, 0xFFFF0000, 0xFF0000FF},
             Row {"progressive", Kind::Progressive, 0xFFFF0000, 0xFF0000FF},
             Row {"grey", Kind::Grey, 0xFF282828, 0xFFDCDCDC}, Row {"cmyk", Kind::Cmyk, 0xFFFF0000, 0xFF0000FF}}) {
        SCOPED_TRACE(r.name);
        auto bitmap = brimble::ImageDecoder::decode(encode(r.kind));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap->width(), 16);
        EXPECT_EQ(bitmap->height(), 8);
        EXPECT_FALSE(bitmap->transparent());
        EXPECT_TRUE(near(bitmap->getPixel32(2, 4), r.left)) << std::hex << bitmap->getPixel32(2, 4);
        EXPECT_TRUE(near(bitmap->getPixel32(13, 4), r.right)) << std::hex << bitmap->getPixel32(13, 4);
    }
}

TEST(JpegDecoder, BadBytesGiveNull)
{
    auto good = encode(Kind::Baseline);
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 3));
    // Just the signature: enough for `matches()`, with no header after it for libjpeg to read.
    std::vector<std::uint8_t> header(good.begin(), good.begin() + 3);
    std::vector<std::uint8_t> corrupt = good;
    // Damage starts at byte 20, so the signature stays whole and the bytes do reach libjpeg.
    for (std::size_t i = 20; i < corrupt.size(); i += 7)
        corrupt[i] = 0xFF;
    // A header that claims 9000 x 9000 pixels: refused before any pixel memory is taken.
    std::vector<std::uint8_t> huge = good;
    // After the baseline frame marker FF C0 come a two-byte length, one byte of precision, then
    // height and width, high byte first; 0x2328 is 9000, over the 8191 a side may have.
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
            huge[i + 5] = 0x23, huge[i + 6] = 0x28, huge[i + 7] = 0x23, huge[i + 8] = 0x28;
            break;
        }
    }
    for (const auto& bytes :
        {truncated, header, huge, std::vector<std::uint8_t> {}, std::vector<std::uint8_t> {'G', 'I', 'F'}})
        EXPECT_EQ(JpegDecoder::decode(bytes), nullptr);
    // A corrupt body decodes to something or nothing, but never reads past the input.
    (void)JpegDecoder::decode(corrupt);
}

// A small file may declare a huge picture: the caller's side limit refuses it from the header, so
// that no pixel memory is taken for it, with an error that names both sizes.
TEST(ImageDecoder, RefusesFromTheHeaderAPictureOverTheCallersSide)
{
    using namespace brimble::testing;
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* refusal; // null: decoded
    };
    // 4095 x 4096 is 16773120 pixels, which the general limits would accept, so the refusal comes
    // from the caller's 2048 alone. The rows at exactly 2048 must decode, as the limit is
    // inclusive.
    const Row rows[] = {
        {"PNG 4095 x 4096", blackPng(4095, 4096), "a picture of 4095x4096, at most 2048 pixels a side"},
        {"JPEG 4096 x 4095", jpegDeclaring(encode(Kind::Baseline), 4096, 4095),
            "a picture of 4096x4095, at most 2048 pixels a side"},
        {"PNG 8191 x 2048", blackPng(8191, 2048), "a picture of 8191x2048"},
        {"PNG header alone", pngHeaderOnly(4095, 4096), "a picture of 4095x4096"},
        {"PNG 2048 x 16", blackPng(2048, 16), nullptr},
        {"JPEG 16 x 2048", jpegDeclaring(encode(Kind::Baseline), 16, 2048), nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (!r.refusal) {
            auto bitmap = brimble::ImageDecoder::decode(r.bytes, 2048);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(std::max(bitmap->width(), bitmap->height()), 2048);
            continue;
        }
        try {
            brimble::ImageDecoder::decode(r.bytes, 2048);
            ADD_FAILURE() << "decoded";
        } catch (const rt::IOError& e) {
            EXPECT_EQ(e.errorID(), 2124);
            EXPECT_NE(std::string(e.what()).find(r.refusal), std::string::npos) << e.what();
        }
        // The decoders themselves give nothing past the limit either.
        EXPECT_EQ(brimble::PngDecoder::decode(r.bytes, {2048}), nullptr);
        // Each file goes to both decoders: the one for its format gives null because of the limit,
        // the other because the format is not its own.
        EXPECT_EQ(JpegDecoder::decode(r.bytes, {2048}), nullptr);
    }
}

} // namespace
