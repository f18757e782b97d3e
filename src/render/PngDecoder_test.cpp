/*
 * Checks that pixels survive a trip through the encoder and decoder, that damaged input decodes to
 * null, and that the decoder works behind the loader. The tests share a 7 by 5 pattern and encode
 * it afresh, so no image file is needed. The loader test drives its loads through a manual loop,
 * and its events are checked once that loop is idle.
 */
#include "render/ImageDecoder.h"
#include "render/PngDecoder.h"
#include "render/PngEncoder.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Loader.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brimble::PngDecoder;
using brimble::PngEncoder;

// A small image whose every pixel differs, so that a swapped channel or a shifted row shows.
std::shared_ptr<rt::BitmapData> pattern(bool transparent)
{
    auto bitmap = rt::BitmapData::create(7, 5, transparent, 0);
    // Each channel stays within a byte: at x = 6, y = 4 alpha is 0xD0, red 222, green 204 and blue
    // 168.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x)
            bitmap->setPixel32(x, y,
                std::uint32_t(0x10 + 0x20 * x) << 24 | std::uint32_t(x * 37) << 16 | std::uint32_t(y * 51) << 8
                    | std::uint32_t(x * y * 7));
    }
    return bitmap;
}

TEST(PngDecoder, EncodedPixelsComeBackUnchanged)
{
    for (bool transparent : {true, false}) {
        auto original = pattern(transparent);
        auto decoded = PngDecoder::decode(PngEncoder::encode(*original));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width(), 7);
        EXPECT_EQ(decoded->height(), 5);
        EXPECT_EQ(decoded->transparent(), transparent);
        // The decoder sets alpha to 0xFF for a file without an alpha channel, so the opaque round
        // also needs the original to have dropped the pattern's varying alpha.
        EXPECT_EQ(decoded->pixels(), original->pixels()) << "transparent " << transparent;
    }
}

TEST(PngDecoder, DamagedOrForeignBytesGiveNull)
{
    std::vector<std::uint8_t> good = PngEncoder::encode(*pattern(true));
    std::vector<std::uint8_t> badCrc = good;
    badCrc[20] ^= 0xFF; // inside the header chunk, whose checksum then fails
    std::vector<std::uint8_t> badData = good;
    badData[good.size() - 20] ^= 0x55; // inside the compressed pixels
    const std::string gif = "GIF89a\x01\x00\x01\x00";

    // The 24-byte cut keeps the width and height but loses the rest of the header chunk, so a
    // readable size alone must not pass for an image.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"signature only", {good.begin(), good.begin() + 8}},
        {"cut in the header", {good.begin(), good.begin() + 24}},
        {"cut in the pixels", {good.begin(), good.end() - 30}},
        {"header checksum", badCrc},
        {"pixel data", badData},
        {"another format", {gif.begin(), gif.end()}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PngDecoder::decode(c.bytes), nullptr) << c.name;
    EXPECT_EQ(PngDecoder::decode(nullptr, 0), nullptr);
}

TEST(PngDecoder, PlugsIntoTheLoader)
{
    rt::testing::ManualLoop loop;
    rt::Loader::setDecoder(brimble::ImageDecoder::loaderDecoder());
    auto loader = rt::Loader::create();
    int completes = 0;
    std::string error;
    loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, [&](rt::Event&) { ++completes; });
    loader->contentLoaderInfo()->addEventListener(
        rt::IOErrorEvent::IO_ERROR, [&](rt::IOErrorEvent& e) { error = e.text(); });

    loader->loadBytes(PngEncoder::encode(*pattern(false)));
    loop.runUntilIdle();
    EXPECT_EQ(completes, 1);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(loader->content());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->bitmapData()->width(), 7);
    EXPECT_EQ(loader->contentLoaderInfo()->height(), 5);

    loader->loadBytes({1, 2, 3});
    loop.runUntilIdle();
    EXPECT_EQ(completes, 1);
    EXPECT_NE(error.find("#2124"), std::string::npos) << error;
    // The decoder is set on the class, not on this loader, so it would otherwise outlast the test.
    rt::Loader::setDecoder(nullptr);
}

} // namespace
