/*
 * Runs the bitmap helpers with the real renderer and checks the colours of single pixels. The
 * points sit close to the edges of the drawn areas, so a wrong scale, offset or clip shows up as a
 * wrong colour.
 */
#include "core/display/BitmapUtil.h"
#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

namespace {

using brimble::BitmapUtil;

// The same helpers with the program's renderer doing the drawing.
struct BitmapUtilDrawing : ::testing::Test {
    void SetUp() override { renderer.install(); }
    // Declared before the renderer, so it is built first and destroyed last.
    rt::testing::ManualLoop loop;
    brimble::Renderer renderer;
};

TEST_F(BitmapUtilDrawing, ASnapshotAtScaleTwoCoversTheBoundsFromTheOrigin)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(-10, -20, 100, 50);
    shape->graphics().beginFill(0x0000FF);
    // In the snapshot this blue part spans x from (40 + 10) * 2 = 100 to 200 and y from 0 to 50,
    // over a red area of 200 by 100.
    shape->graphics().drawRect(40, -20, 50, 25);
    auto data = BitmapUtil::takeSnapshot(*shape, 2);
    ASSERT_EQ(data->width(), 200);
    EXPECT_EQ(data->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(data->getPixel32(198, 98), 0xFFFF0000u);
    EXPECT_EQ(data->getPixel32(198, 1), 0xFF0000FFu);
    // (102, 48) and (98, 48) lie on either side of the blue part's left edge at x = 100.
    EXPECT_EQ(data->getPixel32(102, 48), 0xFF0000FFu);
    EXPECT_EQ(data->getPixel32(98, 48), 0xFFFF0000u);
}

TEST_F(BitmapUtilDrawing, AClipRectangleKeepsTheBitmapWithinIt)
{
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 40, 30);
    shape->setX(5);
    shape->setBlendMode("add");
    auto bitmap = BitmapUtil::convertToBitmap(*shape, false, rt::Rectangle {0, 0, 20, 10});
    auto data = bitmap->bitmapData();
    ASSERT_EQ(data->width(), 20);
    ASSERT_EQ(data->height(), 10);
    EXPECT_EQ(data->getPixel32(2, 5), 0xFFFFFFFFu); // left of the shape: the white it starts with
    // Added to white, red stays white: the source's own blend mode is used.
    EXPECT_EQ(data->getPixel32(10, 5), 0xFFFFFFFFu);
    shape->setBlendMode("normal");
    auto plain = BitmapUtil::convertToBitmap(*shape, false, rt::Rectangle {0, 0, 20, 10})->bitmapData();
    EXPECT_EQ(plain->getPixel32(10, 5), 0xFFFF0000u);
    EXPECT_EQ(plain->getPixel32(2, 5), 0xFFFFFFFFu);
}

} // namespace
