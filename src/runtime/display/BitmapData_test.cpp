#include "runtime/display/BitmapData.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(BitmapDataDrawTest, ABitmapIsDrawnScaledWithoutARenderer)
{
    // Two columns, black and white: shrunk to half with smoothing they blend to grey, without it the
    // nearest pixel wins.
    auto source = BitmapData::create(4, 2, true, 0xFF000000);
    for (int y = 0; y < 2; ++y) {
        source->setPixel32(2, y, 0xFFFFFFFF);
        source->setPixel32(3, y, 0xFFFFFFFF);
    }
    Matrix half;
    half.scale(0.5, 0.5);
    struct Case {
        bool smoothing;
        std::uint32_t left;
        std::uint32_t right;
    };
    for (const Case c : {Case {false, 0xFF000000, 0xFFFFFFFF}, Case {true, 0xFF000000, 0xFFFFFFFF}}) {
        auto target = BitmapData::create(2, 1, true, 0);
        target->draw(*source, &half, nullptr, nullptr, c.smoothing);
        EXPECT_EQ(target->getPixel32(0, 0), c.left) << c.smoothing;
        EXPECT_EQ(target->getPixel32(1, 0), c.right) << c.smoothing;
    }
    // A shrink that lands between the columns blends them when smoothed.
    auto blended = BitmapData::create(3, 1, true, 0);
    Matrix threeQuarters;
    threeQuarters.scale(0.75, 0.5);
    blended->draw(*source, &threeQuarters, nullptr, nullptr, true);
    const std::uint32_t middle = blended->getPixel32(1, 0);
    EXPECT_EQ(middle >> 24, 0xFFu);
    EXPECT_GT(middle & 0xFF, 0x40u);
    EXPECT_LT(middle & 0xFF, 0xC0u);
    auto nearest = BitmapData::create(3, 1, true, 0);
    nearest->draw(*source, &threeQuarters);
    const std::uint32_t picked = nearest->getPixel32(1, 0) & 0xFF;
    EXPECT_TRUE(picked == 0 || picked == 0xFF) << picked;
}

TEST(BitmapDataDrawTest, DrawingBlendsSourceOverAndLeavesTheRestAlone)
{
    auto target = BitmapData::create(3, 3, true, 0xFF0000FF);
    auto source = BitmapData::create(1, 1, true, 0x80FF0000);
    Matrix at;
    at.translate(1, 1);
    target->draw(*source, &at);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu);
    const std::uint32_t mixed = target->getPixel32(1, 1);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    EXPECT_NEAR(double((mixed >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(double(mixed & 0xFF), 127, 1);

    // Transparent pixels of the source leave the target as it was; a clip keeps the rest too.
    auto clear = BitmapData::create(3, 3, true, 0);
    target->draw(*clear);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu);
    auto white = BitmapData::create(3, 3, true, 0xFFFFFFFF);
    Rectangle clip {0, 0, 1, 3};
    target->draw(*white, nullptr, nullptr, &clip);
    EXPECT_EQ(target->getPixel32(0, 2), 0xFFFFFFFFu);
    EXPECT_EQ(target->getPixel32(2, 2), 0xFF0000FFu);
}

} // namespace
} // namespace rt
