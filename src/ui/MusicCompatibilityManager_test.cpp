/*
 * Checks the gauge frame, the colours and the placing of the number and its percent sign, with a
 * bare timeline standing in for the gauge. Fields are made anew for each value, because beside a
 * sign the placing adds to the x a field already has.
 */
#include "ui/MusicCompatibilityManager.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// One frame per percent, so that a full score has a frame of its own to stop on.
std::shared_ptr<rt::MovieClip> gauge()
{
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 100;
    return rt::MovieClip::create(timeline);
}

TEST(MusicCompatibilityManager, RangesChooseTheColourAndTheGaugeFrame)
{
    rt::testing::ManualLoop loop;
    struct Case {
        int number;
        std::uint32_t light, dark;
        int frame;
        const char* text;
    };
    // Values on either side of 70 and 90, then 250 and -5 for the clamp to 0..100; 0 still shows
    // frame 1. The dark palette has two colours, so 70 keeps the normal one there.
    for (const Case& c : {Case {69, 0x8FB7D0, 0xD4E2EB, 69, "69"}, Case {70, 0xFEBF1F, 0xD4E2EB, 70, "70"},
             Case {89, 0xFEBF1F, 0xD4E2EB, 89, "89"}, Case {90, 0xFDA111, 0xFDD157, 90, "90"},
             Case {100, 0xFDA111, 0xFDD157, 100, "100"}, Case {250, 0xFDA111, 0xFDD157, 100, "100"},
             Case {-5, 0x8FB7D0, 0xD4E2EB, 1, "0"}}) {
        auto clip = gauge();
        auto number = rt::TextField::create();
        MusicCompatibilityManager::setCompatibilityNumber(c.number, clip, number);
        EXPECT_EQ(number->textColor(), c.light) << c.number;
        EXPECT_EQ(number->text(), c.text);
        EXPECT_EQ(clip->currentFrame(), c.frame) << c.number;
        EXPECT_DOUBLE_EQ(number->x(), number->width() * -0.5 - 6);
        MusicCompatibilityManager::setCompatibilityNumberForDarkBackground(c.number, clip, number);
        EXPECT_EQ(number->textColor(), c.dark) << c.number;
    }
    EXPECT_TRUE(MusicCompatibilityManager::isHighRange(70));
    EXPECT_FALSE(MusicCompatibilityManager::isHighRange(69));
}

TEST(MusicCompatibilityManager, AFullScoreStandsFurtherLeftBeforeItsPercentSign)
{
    rt::testing::ManualLoop loop;
    // The number starts at x 0 with a padding of 10: 99 ends at 10, and 100 at 10 - 50 = -40.
    for (auto [value, shift] : {std::pair {99, 10.0}, std::pair {100, -40.0}}) {
        auto number = rt::TextField::create();
        auto percent = rt::TextField::create();
        MusicCompatibilityManager::setCompatibilityNumber(value, gauge(), number, percent, 10);
        EXPECT_DOUBLE_EQ(number->x(), shift) << value;
        EXPECT_EQ(percent->textColor(), number->textColor());
        EXPECT_DOUBLE_EQ(percent->x(), number->x() + number->width() + 1);
    }
}

// A one-digit figure and its sign stand centred where a two-digit one does, not from the same left edge.
TEST(MusicCompatibilityManager, OneAndTwoDigitFiguresCentreTheirSignAlike)
{
    rt::testing::ManualLoop loop;
    auto centre = [](int value) {
        auto number = rt::TextField::create();
        auto percent = rt::TextField::create();
        percent->setText("%");
        MusicCompatibilityManager::setCompatibilityNumber(value, gauge(), number, percent);
        // Each field draws its text 2 units in from its left edge.
        return (number->x() + 2 + percent->x() + 2 + percent->textWidth()) / 2;
    };
    // For a digit width w, a single digit starts w/2 further right and its sign w/2 further left
    // than with 50, so the midpoint stays put.
    const double twoDigits = centre(50);
    for (int value : {0, 5, 9, 10, 99})
        EXPECT_NEAR(centre(value), twoDigits, 1) << value;
}

} // namespace
} // namespace brimble
