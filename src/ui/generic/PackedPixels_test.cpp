/*
 * Packs pictures of different make-up, bounds the words each may take, and checks that unpacking
 * restores size, transparency and every pixel.
 */
#include "ui/generic/PackedPixels.h"

#include "runtime/display/BitmapData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brimble {
namespace {

struct Case {
    std::string name;
    int width;
    int height;
    bool transparent;
    // The pixel at index i.
    std::function<std::uint32_t(int i)> pixel;
    // The most words the packing may take.
    std::size_t mostWords;
};

// The limits follow from the format, with two words for a run and one extra for each stretch.
// Forty pixels in pairs form one stretch, 1 + 40 = 41 words; thirty in threes form ten runs, 20
// words. The picture of 9 x 4 has a run of 30 over its row ends, 2 words, then 6 differing pixels,
// 7 words.
TEST(PackedPixels, UnpacksToTheSamePicture)
{
    const Case cases[] = {
        {"one pixel", 1, 1, true, [](int) { return 0x80FF0000u; }, 2},
        {"one colour", 640, 1046, true, [](int) { return 0xFFFFFFFFu; }, 2},
        {"no two alike", 37, 5, true, [](int i) { return 0xFF000000u | std::uint32_t(i); }, 37 * 5 + 1},
        {"pairs stay with their neighbours", 40, 1, true, [](int i) { return std::uint32_t(i / 2); }, 41},
        {"runs of three start runs", 30, 1, true, [](int i) { return std::uint32_t(i / 3); }, 20},
        {"a run across rows ends in a stretch", 9, 4, true,
            [](int i) { return i < 30 ? 0xFF102030u : 0xFF000000u | std::uint32_t(i); }, 2 + 7},
        {"opaque", 16, 16, false, [](int i) { return 0xFF000000u | std::uint32_t((i / 7) * 0x010101); }, 16 * 16 * 2},
        // A line of text on a background: short stretches of its antialiased edges between runs.
        {"text on a page", 200, 30, true,
            [](int i) {
                int x = i % 200, y = i / 200;
                bool ink = y > 10 && y < 20 && x > 20 && x < 180 && (x % 9 < 3);
                return ink ? 0xFF000000u | std::uint32_t(x * 3 + y) : 0xFFE8F0F4u;
            },
            200 * 30 / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = rt::BitmapData::create(c.width, c.height, c.transparent, 0);
        auto& pixels = picture->pixels();
        for (int i = 0; i < int(pixels.size()); ++i)
            pixels[std::size_t(i)] = c.pixel(i);
        PackedPixels packed(*picture);
        // Only an upper bound, as some cases pack far below it: the opaque one needs 37 runs, 74
        // words, against 512 allowed.
        EXPECT_LE(packed.words(), c.mostWords);
        auto again = packed.unpack();
        // Compares pointers: the result must be a bitmap of its own.
        ASSERT_NE(again, picture);
        EXPECT_EQ(again->width(), c.width);
        EXPECT_EQ(again->height(), c.height);
        EXPECT_EQ(again->transparent(), c.transparent);
        EXPECT_EQ(again->pixels(), picture->pixels());
    }
}

} // namespace
} // namespace brimble
