/*
 * Draws small stages through Cairo and checks the pixels, either at sample points with known
 * colours or by comparing whole frames. The reference frame mostly comes from a Renderer made on
 * the spot, which has kept nothing, so a difference points at a picture kept too long or a
 * shortcut that paints other pixels than the plain way does. Most longer tests run a table of
 * changes on one stage: the changes add up, and the long-lived renderer must see them in order,
 * because its kept pixels are what is being tried. The last tests follow a window that redraws
 * only when stageChanged says so and only inside changedArea, with its surface carrying the old
 * frame over.
 */
#include "render/Renderer.h"

#include "render/FontRegistry.h"
#include "render/PangoTextMetrics.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/text/Font.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/values/Text.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using brimble::Renderer;

// A point of a rendered frame and the colour wanted there. The scenes pick points well inside or
// outside an edge, so that antialiasing at the edge itself does not decide the outcome.
struct Sample {
    int x, y;
    std::uint32_t rgb;
    // The largest difference allowed in each of red, green and blue, not their sum: with 12, a
    // wanted 0x80 accepts 0x74 to 0x8C. Samples on gradients, glows and thin lines pass a wider
    // one.
    int tolerance {12};
};

// Shifts of 16, 8 and 0 give red, green and blue, as channel(0xFF8040, 8) gives 0x80. The result
// is a signed int on purpose: callers subtract two channels, and an unsigned difference would wrap
// to a huge number instead of going below zero.
int channel(std::uint32_t c, int shift)
{
    return int((c >> shift) & 0xFF);
}

// Compares red, green and blue one by one and leaves alpha out, so 0x80FF0000 and 0xFFFF0000 count
// as equal. A test that cares about alpha has to compare it itself or compare the pixel vectors
// whole.
bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int s : {16, 8, 0}) {
        if (std::abs(channel(a, s) - channel(b, s)) > tolerance)
            return false;
    }
    return true;
}

// Counts the pixels for which near() says no. The count of pixels is taken from the first bitmap
// and used to index the second, so both must have the same size; callers get that by rendering
// equal stages at equal scale. A tolerance of 0 asks for equal colours, with alpha still left out.
int differingPixels(const rt::BitmapData& a, const rt::BitmapData& b, int tolerance)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        differing += !near(a.pixels()[i], b.pixels()[i], tolerance);
    return differing;
}

// A change, then the frame drawn twice by the renderer under test (the second from what it kept)
// against a fresh renderer's.
struct Step {
    const char* name;
    // Runs once, on objects the test captured by reference, and is not undone afterwards. Each
    // step therefore starts from the stage as all earlier steps left it, and moving or removing a
    // step alters what the later ones draw.
    std::function<void()> change;
};

// One letter of a field turned red, the rest of its format kept.
void redden(rt::TextField& field, int letter)
{
    rt::TextFormat red;
    red.color = 0xFF0000;
    // The end of the range is exclusive: letter 1 of "cd" gives the range 1 to 2, which is the d
    // alone. The format passed sets a colour and nothing else, so the test sees a change of colour
    // without a change of layout.
    field.setTextFormat(red, letter, letter + 1);
}

// The reference comes from a temporary renderer that starts with nothing kept. The first
// comparison then shows whether the long-lived renderer noticed the change, the second whether
// what it kept while drawing that frame is right. One drawing alone could miss a wrong picture
// that was stored but not yet painted. Each channel may be off by 2, for the rounding of
// compositing in another order.
void expectKeptMatchesFresh(Renderer& renderer, const rt::Stage& stage)
{
    // The temporary renderer is gone at the end of this statement; the frame lives on because the
    // caller holds its own shared pointer to it.
    auto expected = Renderer().renderStage(stage);
    EXPECT_EQ(differingPixels(*renderer.renderStage(stage), *expected, 2), 0);
    EXPECT_EQ(differingPixels(*renderer.renderStage(stage), *expected, 2), 0);
}

// The place is part of the drawing, not of the object: square(40, 40, 20, c) covers 40 to 60 while
// the shape's own x and y stay 0. A later setX(5) thus shifts the square by 5 to 45, rather than
// putting its edge at 5. The same holds when a rotation or scale is set, which works about the
// shape's origin.
std::shared_ptr<rt::Shape> square(double x, double y, double size, std::uint32_t color)
{
    auto s = rt::Shape::create();
    s->graphics().beginFill(color);
    s->graphics().drawRect(x, y, size, size);
    return s;
}

// One entry of the table of small scenes. The build function fills a new, empty stage of 100 by
// 100, then the frame is sampled at the points listed, then the check runs where one is given.
struct Scene {
    const char* name;
    std::function<void(const std::shared_ptr<rt::Stage>&)> build;
    std::vector<Sample> samples;
    // For conditions a single wanted colour cannot state, such as channels equal to one another or
    // the number of text lines. Left empty it converts to false, and the loop skips it; calling an
    // empty std::function would throw.
    std::function<void(const rt::BitmapData&)> check {};
};

// The loop is declared before the renderer, so it is built first and destroyed last, and stands
// for the renderer's whole life. GoogleTest makes a new fixture for each TEST_F: pixels kept by
// the renderer pass from frame to frame inside a test but not from one test to the next.
struct RendererTest : ::testing::Test {
    rt::testing::ManualLoop loop;
    Renderer renderer;
};

TEST(RendererPixels, PremultipliedPixelsAreEachChannelTimesAlphaRoundedWhereverTheyStandInARun)
{
    // Every channel byte under every alpha, then opaque runs broken by one translucent pixel at
    // each place of a run, at lengths that end inside a run and inside a group of four.
    std::vector<std::uint32_t> in;
    // 256 alphas times 256 channel values give 65536 pixels. Red, green and blue follow different
    // patterns from c, so swapped channels show: c = 10 gives red 10, green 245 and blue 70.
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c < 256; ++c)
            in.push_back(a << 24 | c << 16 | (255 - c) << 8 | (c * 7 & 0xFF));
    // Forty runs of forty pixels, the translucent pixel one place further in each run, so it meets
    // each position of a group handled at once. It must come out as 0x80802010, while its opaque
    // neighbours must stay as they are. At k = 39 the largest channel is 39 * 3 = 117, so the
    // multiplied colour does not spill into the next channel.
    for (std::size_t at = 0; at < 40; ++at)
        for (std::size_t k = 0; k < 40; ++k)
            in.push_back(k == at ? 0x80FF4020u : 0xFF000000u | std::uint32_t(k * 0x010203));
    // Clear runs, copied as they stand, broken by a clear pixel that still holds a colour.
    for (std::size_t at = 0; at < 40; ++at)
        for (std::size_t k = 0; k < 40; ++k)
            in.push_back(k == at ? 0x00FFFFFFu : 0u);
    auto expected = [](std::uint32_t p) {
        const std::uint32_t a = p >> 24;
        // Adding 127 before dividing by 255 rounds to the nearest value. A channel of 245 under
        // alpha 128 gives (31360 + 127) / 255 = 123, and 255 under any alpha gives that alpha
        // back, so no premultiplied channel comes out above its alpha.
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        return a << 24 | mul(p >> 16 & 0xFF) << 16 | mul(p >> 8 & 0xFF) << 8 | mul(p & 0xFF);
    };
    // The input holds 65536 + 1600 + 1600 = 68736 pixels, a multiple of four; one less, 33, 35 and
    // 3 leave a rest of 3, 1, 3 and 3. The shorter runs are cut from the end of the input, which
    // also moves their start. The very last pixel is 0x00FFFFFF, so even the run of 3 holds a
    // clear pixel that must lose its colour.
    for (std::size_t length : {in.size(), in.size() - 1, std::size_t(33), std::size_t(35), std::size_t(3)}) {
        // The filler marks pixels the conversion skipped. Its blue, 0xEF, is above its alpha,
        // 0xDE, which no correct premultiplied pixel can show, so an unwritten place cannot pass
        // by chance.
        std::vector<std::uint32_t> out(length, 0xDEADBEEF);
        Renderer::toPremultiplied(in.data() + (in.size() - length), out.data(), length);
        for (std::size_t i = 0; i < length; ++i)
            ASSERT_EQ(out[i], expected(in[in.size() - length + i])) << "pixel " << i << " of " << length;
    }
}

TEST_F(RendererTest, SmallScenesShowWhatTheDisplayListHolds)
{
    // Text boxes and native views are attached with setStage and are not children in the display
    // list. A build function holds them in local variables, so these vectors keep them alive until
    // the frame has been drawn.
    std::vector<std::shared_ptr<rt::StageText>> keep;
    std::vector<std::shared_ptr<rt::NativeOverlay>> overlays;
    const std::vector<Scene> scenes = {
        {"a square under a parent scaled 2 and rotated 90",
            [&](const std::shared_ptr<rt::Stage>& s) {
                // A turn by 90 degrees with a scale of 2 sends a point (x, y) of the square to (60
                // - 2y, 10 + 2x), so the square from 0 to 10 covers 40 to 60 across and 10 to 30
                // down. The samples at (50, 20) and (41, 29) lie in it, while (70, 20) and (50,
                // 35) lie where a wrong order of turn and move would put it.
                auto parent = rt::Sprite::create();
                parent->setScaleX(2);
                parent->setScaleY(2);
                parent->setRotation(90);
                parent->setX(60);
                parent->setY(10);
                parent->addChild(square(0, 0, 10, 0xFF0000));
                s->addChild(parent);
            },
            {{50, 20, 0xFF0000}, {41, 29, 0xFF0000}, {70, 20, 0xFFFFFF}, {50, 35, 0xFFFFFF}}},
        {"alpha 0.5 over white",
            [&](const std::shared_ptr<rt::Stage>& s) {
                // Half of red over white leaves red at 255 and brings green and blue to about half
                // of 255, so 0xFF8080.
                auto sq = square(0, 0, 50, 0xFF0000);
                sq->setAlpha(0.5);
                s->addChild(sq);
            },
            {{25, 25, 0xFF8080}}},
        {"a colour offset down the tree",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto parent = rt::Sprite::create();
                // The offset adds 255 to red and belongs to the parent, while the black square has
                // no transform of its own. Red in the sample shows that the colour was carried
                // down to the child.
                parent->setColorTransform(rt::ColorTransform(1, 1, 1, 1, 255, 0, 0, 0));
                parent->addChild(square(0, 0, 50, 0x000000));
                s->addChild(parent);
            },
            {{25, 25, 0xFF0000}}},
        {"a hidden parent hides its children",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto parent = rt::Sprite::create();
                parent->setVisible(false);
                parent->addChild(square(0, 0, 50, 0xFF0000));
                s->addChild(parent);
            },
            {{25, 25, 0xFFFFFF}}},
        {"scrollRect clips and offsets",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sp = rt::Sprite::create();
                sp->graphics().beginFill(0xFF0000);
                sp->graphics().drawRect(0, 0, 50, 100);
                sp->graphics().beginFill(0x0000FF);
                sp->graphics().drawRect(50, 0, 50, 100);
                // The rectangle's corner (50, 0) lands on the sprite's place (10, 10), so content
                // from 50 to 70 shows at 10 to 30. The sample at (15, 15) reads content point (55,
                // 5), which is blue; red there would mean the clip was applied without the offset,
                // and blue at (35, 15) the offset without the clip.
                sp->setScrollRect(rt::Rectangle(50, 0, 20, 20));
                sp->setX(10);
                sp->setY(10);
                s->addChild(sp);
            },
            {{15, 15, 0x0000FF}, {28, 28, 0x0000FF}, {35, 15, 0xFFFFFF}, {15, 35, 0xFFFFFF}}},
        {"a circular mask clips and is not drawn",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto content = square(0, 0, 100, 0xFF0000);
                auto mask = rt::Shape::create();
                // Neither the mask's blue nor its alpha of 0.2 may show: inside the circle the
                // content stays full red. The samples stand around the radius of 20, with (50, 32)
                // at a distance of 18 inside, and (35, 35) at about 21 and (50, 25) at 25 outside.
                mask->graphics().beginFill(0x0000FF, 0.2);
                mask->graphics().drawCircle(50, 50, 20);
                s->addChild(content);
                s->addChild(mask);
                content->setMask(mask);
            },
            {{50, 50, 0xFF0000}, {50, 32, 0xFF0000}, {50, 25, 0xFFFFFF}, {35, 35, 0xFFFFFF}, {10, 10, 0xFFFFFF}}},
        {"a masked, scaled bitmap after a moved sibling stays under its mask",
            [&](const std::shared_ptr<rt::Stage>& s) {
                // What drew last must not leave its place to the masked layers.
                auto before = square(0, 0, 10, 0x0000FF);
                before->setX(85);
                before->setY(85);
                s->addChild(before);
                auto clip = rt::Sprite::create();
                clip->setX(20);
                clip->setY(20);
                auto mask = square(0, 0, 60, 0xFFFFFF);
                clip->addChild(mask);
                auto bitmap = rt::Bitmap::create(rt::BitmapData::create(2, 2, false, 0xFFFF0000));
                // Two pixels stretched to a width of 60 make a scale of 30. The mask covers the
                // same 60 by 60 at the sprite's place, 20 to 80 on the stage, so the samples at 22
                // and 78 check both ends of a layer that must not take over the earlier square's
                // place at 85.
                bitmap->setWidth(60);
                bitmap->setHeight(60);
                clip->addChild(bitmap);
                bitmap->setMask(mask);
                s->addChild(clip);
            },
            {{50, 50, 0xFF0000}, {22, 22, 0xFF0000}, {78, 78, 0xFF0000}, {10, 10, 0xFFFFFF}, {90, 90, 0x0000FF}}},
        {"a linear gradient shows its end colours",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sh = rt::Shape::create();
                rt::Matrix m;
                // The box spreads the ratios 0 to 255 over x from 0 to 100. The centre of pixel 1
                // lies at 1.5, so blue has reached about 4 there, well inside the tolerance of 16,
                // and pixel 50 holds about half of each colour.
                m.createGradientBox(100, 100);
                sh->graphics().beginGradientFill("linear", {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, m);
                sh->graphics().drawRect(0, 0, 100, 100);
                s->addChild(sh);
            },
            {{1, 50, 0xFF0000, 16}, {98, 50, 0x0000FF, 16}, {50, 50, 0x800080, 20}}},
        {"a hairline stays one pixel under a scale of 4",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sp = rt::Sprite::create();
                sp->setScaleX(4);
                sp->setScaleY(4);
                sp->graphics().lineStyle(0, 0x000000);
                // Under the scale of 4 the line's y becomes 12.625 * 4 = 50.5, the middle of pixel
                // row 50, so a line one pixel thick fills that row and touches neither neighbour.
                // Rows 48 and 52 would darken if the thickness grew with the scale.
                sp->graphics().moveTo(2, 12.625);
                sp->graphics().lineTo(22, 12.625);
                s->addChild(sp);
            },
            {{50, 50, 0x000000, 40}, {50, 52, 0xFFFFFF}, {50, 48, 0xFFFFFF}}},
        {"round corners leave the corner empty",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sh = rt::Shape::create();
                sh->graphics().beginFill(0xFF0000);
                sh->graphics().drawRoundRect(10, 10, 80, 80, 40);
                s->addChild(sh);
            },
            {{12, 12, 0xFFFFFF}, {50, 12, 0xFF0000}, {12, 50, 0xFF0000}, {87, 87, 0xFFFFFF}}},
        {"\"add\" brightens what is below",
            [&](const std::shared_ptr<rt::Stage>& s) {
                s->setColor(0x404040);
                // Adding 0x800000 to the stage's 0x404040 gives 0xC04040. The second square,
                // beside it, is expected to show its own 0x800000, and the sample at (25, 75)
                // shows that the stage below both is left alone.
                auto sq = square(0, 0, 50, 0x800000);
                sq->setBlendMode("add");
                s->addChild(sq);
                auto other = square(50, 0, 50, 0x800000);
                other->setBlendMode("multiply");
                s->addChild(other);
            },
            {{25, 25, 0xC04040}, {75, 25, 0x800000}, {25, 75, 0x404040}}},
        {"\"add\" through a mask with a line brightens only where the mask's fill or line leave ink",
            [&](const std::shared_ptr<rt::Stage>& s) {
                s->setColor(0x404040);
                auto sq = square(0, 0, 50, 0x800000);
                sq->setBlendMode("add");
                auto mask = rt::Shape::create();
                // The line is 4 thick on a rectangle from 10 to 30, so the ink of the mask runs
                // from 8 to 32: (9, 20) and (20, 31) lie under the line alone. The low alphas of
                // line and fill must not weaken the adding, which reaches the full 0xC0. At (40,
                // 40) the square is there but the mask is not, so the stage's colour must stay.
                mask->graphics().lineStyle(4, 0x00FF00, 0.3);
                mask->graphics().beginFill(0x0000FF, 0.2);
                mask->graphics().drawRect(10, 10, 20, 20);
                s->addChild(sq);
                s->addChild(mask);
                sq->setMask(mask);
            },
            {{20, 20, 0xC04040}, {9, 20, 0xC04040}, {20, 31, 0xC04040}, {40, 40, 0x404040}, {5, 5, 0x404040},
                {75, 75, 0x404040}}},
        {"a glow shows outside the edge",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sq = square(40, 40, 20, 0x000000);
                rt::GlowFilter glow;
                glow.color = 0xFF0000;
                glow.blurX = glow.blurY = 8;
                glow.strength = 4;
                sq->setFilters({glow});
                s->addChild(sq);
            },
            {{50, 50, 0x000000}, {62, 50, 0xFF0000, 60}, {90, 50, 0xFFFFFF}}},
        {"a knocked-out glow removes the object",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sq = square(40, 40, 20, 0x000000);
                rt::GlowFilter glow;
                glow.color = 0xFF0000;
                glow.blurX = glow.blurY = 8;
                glow.strength = 4;
                // With the knockout the square's own place shows the stage again, white at (50,
                // 50), while the glow two pixels past its edge at 60 stays as in the scene before.
                glow.knockout = true;
                sq->setFilters({glow});
                s->addChild(sq);
            },
            {{50, 50, 0xFFFFFF}, {62, 50, 0xFF0000, 60}}},
        {"a drop shadow at its distance and angle",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sq = square(20, 20, 20, 0xFF0000);
                rt::DropShadowFilter shadow;
                // An angle of 90 points straight down, so the shadow of the square from 20 to 40
                // covers 30 to 50 in y and the same x. The sample at (30, 45) sees shadow alone,
                // (30, 30) the square over its shadow, and (45, 30) would be dark if the angle
                // were taken as 0. Without blur the shadow ends sharply before (30, 55).
                shadow.distance = 10;
                shadow.angle = 90;
                shadow.blurX = shadow.blurY = 0;
                sq->setFilters({shadow});
                s->addChild(sq);
            },
            {{30, 30, 0xFF0000}, {30, 45, 0x000000, 20}, {45, 30, 0xFFFFFF}, {30, 55, 0xFFFFFF}}},
        {"a mask inside a shadowed panel, after a sibling, clips where it stands",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto box = rt::Sprite::create();
                box->setX(20);
                box->setY(20);
                auto content = rt::Sprite::create();
                content->addChild(square(0, 0, 40, 0xFF0000));
                auto mask = rt::Shape::create();
                mask->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
                mask->graphics().beginFill(0x0000FF);
                // The box stands at (20, 60) on the stage, 20 of its own and 40 from the sprite
                // around it. The mask's fill therefore covers y from 60 to 80: red is wanted at 62
                // and 77, the green frame at 85 below the mask, and white at 57 above both. A mask
                // placed without one of the two offsets would miss these points.
                mask->graphics().drawRoundRect(0, 0, 40, 20, 4, 4);
                content->addChild(mask);
                content->setMask(mask);
                auto frame = rt::Shape::create();
                frame->graphics().lineStyle(2, 0x99B1BD, 1, false, "normal", "", "", 3);
                frame->graphics().beginFill(0x00FF00, 1);
                frame->graphics().drawRoundRect(0, 0, 41, 41, 4, 4);
                box->addChild(frame);
                box->addChild(content);
                rt::DropShadowFilter shadow;
                shadow.angle = 90;
                shadow.distance = 2;
                shadow.blurX = shadow.blurY = 5;
                // A strength of 0 takes the shadow's colour out of the result, so the samples see
                // just where the filtered layer puts its content and its mask.
                shadow.strength = 0;
                box->setFilters({shadow});
                box->setCacheAsBitmap(true);
                auto outer = rt::Sprite::create();
                outer->setY(40);
                outer->addChild(box);
                s->addChild(outer);
            },
            {{40, 62, 0xFF0000}, {40, 77, 0xFF0000}, {40, 57, 0xFFFFFF}, {40, 85, 0x00FF00}, {58, 62, 0xFF0000},
                {15, 65, 0xFFFFFF}}},
        {"the grey colour matrix gives r = g = b",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto sq = square(0, 0, 50, 0x3080E0);
                rt::ColorMatrixFilter grey;
                // Four rows of five: the shares of red, green, blue and alpha, then an offset. The
                // three equal rows give one value for each colour channel, 0.3 * 48 + 0.59 * 128 +
                // 0.11 * 224, about 114.6 for 0x3080E0, and the last row passes alpha on
                // unchanged.
                grey.matrix = {0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
                sq->setFilters({grey});
                s->addChild(sq);
            },
            {},
            [](const rt::BitmapData& b) {
                std::uint32_t c = b.getPixel(25, 25);
                EXPECT_LE(std::abs(channel(c, 16) - channel(c, 8)), 2);
                EXPECT_LE(std::abs(channel(c, 8) - channel(c, 0)), 2);
                EXPECT_NEAR(channel(c, 16), 0.3 * 0x30 + 0.59 * 0x80 + 0.11 * 0xE0, 3);
            }},
        {"a pressed button shows its down state",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto button = rt::SimpleButton::create(square(0, 0, 50, 0xFF0000), square(0, 0, 50, 0x00FF00),
                    square(0, 0, 50, 0x0000FF), square(0, 0, 50, 0));
                s->addChild(button);
                // The touch comes after the button is on the stage, as it has to find it at that
                // point. The button then shows its third state, the blue one; the fourth square is
                // not a picture but the area that takes the touch.
                s->touchBegin(25, 25);
            },
            {{25, 25, 0x0000FF}}},
        {"a native text box shows above the display list",
            [&](const std::shared_ptr<rt::Stage>& s) {
                s->addChild(square(0, 0, 100, 0xFF0000));
                auto text = rt::StageText::create();
                text->setStage(s);
                text->setViewPort(rt::Rectangle(10, 10, 60, 30));
                keep.push_back(text);
            },
            {{60, 35, 0xFFFFFF}, {5, 5, 0xFF0000}, {80, 80, 0xFF0000}}},
        {"a one-line text box keeps a text too wide for it on its one line",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto text = rt::StageText::create();
                text->setStage(s);
                text->setViewPort(rt::Rectangle(5, 10, 90, 40));
                text->setFontSize(20);
                text->setColor(0x000000);
                text->setText("MMMMMMM");
                keep.push_back(text);
            },
            {},
            [](const rt::BitmapData& b) {
                // The rows of the box's inside that hold ink, in bands: one line is one band.
                int bands = 0;
                bool inked = false;
                // The rows and columns scanned stay 3 pixels or so inside the viewport, which
                // covers 5 to 95 and 10 to 50, so that an edge drawn around the box would not be
                // taken for text.
                for (int y = 13; y < 48; ++y) {
                    bool row = false;
                    for (int x = 8; x < 92 && !row; ++x)
                        row = (b.getPixel(x, y) & 0xFF) < 0x80;
                    // Counts a band where an inked row follows a blank one: rows blank, ink, ink,
                    // blank, ink make 2. Text wrapped onto a second line would leave a blank row
                    // between the lines and so a second band.
                    bands += row && !inked;
                    inked = row;
                }
                EXPECT_EQ(bands, 1);
            }},
        {"a native view shows its picture, scaled, above a text box",
            [&](const std::shared_ptr<rt::Stage>& s) {
                auto text = rt::StageText::create();
                text->setStage(s);
                text->setViewPort(rt::Rectangle(0, 0, 100, 100));
                keep.push_back(text);
                auto overlay = rt::NativeOverlay::create();
                overlay->setColor(0x0000FF);
                // A picture of two pixels by one is stretched over a frame of 100 by 20 and covers
                // the view's blue; green close to the corner, at (2, 82), shows that it reaches
                // the frame's edge.
                overlay->setBitmap(rt::BitmapData::create(2, 1, false, 0xFF00FF00));
                overlay->setFrame(rt::Rectangle(0, 80, 100, 20));
                overlay->setStage(s);
                auto hidden = rt::NativeOverlay::create();
                hidden->setColor(0xFF0000);
                hidden->setFrame(rt::Rectangle(0, 0, 50, 50));
                hidden->setStage(s);
                // Taken off the stage again before the frame is drawn, this view must leave no
                // trace: its red would show at (25, 25), where the white of the text box is
                // wanted.
                hidden->setStage(nullptr);
                overlays.push_back(overlay);
                overlays.push_back(hidden);
            },
            {{50, 90, 0x00FF00}, {2, 82, 0x00FF00}, {25, 25, 0xFFFFFF}, {50, 70, 0xFFFFFF}}},
    };
    // One renderer draws the stages of all the scenes in turn, each stage new, so something kept
    // from one scene and painted into the next would show too.
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.name);
        auto stage = rt::Stage::create(100, 100);
        scene.build(stage);
        auto frame = renderer.renderStage(*stage);
        // An assertion that ends the test at once, since the sample points make sense only in a
        // frame of the stage's size.
        ASSERT_EQ(frame->width(), 100);
        for (const auto& s : scene.samples) {
            std::uint32_t got = frame->getPixel(s.x, s.y);
            EXPECT_TRUE(near(got, s.rgb, s.tolerance))
                << "at (" << s.x << ", " << s.y << ") got 0x" << std::hex << got << " wanted 0x" << s.rgb;
        }
        if (scene.check)
            scene.check(*frame);
    }
}

// A gradient asked to be kept as a bitmap is painted from the kept pixels while nothing changes:
// it must match what drawing it anew gives, and follow every change of its graphics, place and
// colours.
TEST_F(RendererTest, AKeptGradientMatchesTheDrawnOneAndFollowsItsChanges)
{
    auto stage = rt::Stage::create(120, 80);
    // Clears first, because drawing commands add up: without it the second pair of colours would
    // be laid over the first, and its part with alpha 0.6 would let the old gradient through.
    auto fill = [](rt::Graphics& g, std::uint32_t from, std::uint32_t to) {
        g.clear();
        rt::Matrix box;
        box.createGradientBox(60, 40, 0, 0, 0);
        g.beginGradientFill("radial", {from, to}, {1, 0.6}, {0, 255}, box, "pad", "rgb", 0);
        g.drawRoundRect(0, 0, 60, 40, 12);
        g.endFill();
    };
    auto kept = rt::Shape::create();
    kept->setCacheAsBitmap(true);
    fill(kept->graphics(), 0xFF0000, 0x0000FF);
    kept->setX(10.5);
    kept->setY(20);
    stage->addChild(kept);
    // Draws the same stage without the wish to be kept, in a renderer that has seen nothing, and
    // then sets the flag back so that the next step finds the shape asking again. The tested
    // renderer does not draw in between, so switching the flag off and on must not leave it with a
    // wrong picture either.
    auto plainFrame = [&] {
        Renderer fresh;
        kept->setCacheAsBitmap(false);
        auto frame = fresh.renderStage(*stage);
        kept->setCacheAsBitmap(true);
        return frame;
    };
    const std::vector<Step> steps = {
        {"first drawing", [] {}},
        {"drawn again unchanged", [] {}},
        {"other colours", [&] { fill(kept->graphics(), 0x00FF00, 0xFFFF00); }},
        {"moved", [&] { kept->setX(40); }},
        {"tinted", [&] { kept->setColorTransform(rt::ColorTransform(1, 0.5, 1, 1, 0, 0, 40, 0)); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        auto drawn = renderer.renderStage(*stage);
        // Compares the pixel vectors whole, alpha included and with no tolerance: here the kept
        // picture has to equal the drawn one exactly, also at x = 10.5, where the shape's edges
        // fall between pixels.
        EXPECT_EQ(drawn->pixels(), plainFrame()->pixels());
    }
}

// Adding onto black changes no pixel from drawing over it, and an added subtree is drawn
// through a group of its own: so every pixel of the two frames must agree, out to the tips of
// the widest strokes and the edge of a glow. A group cut too tight shows as a difference.
// A backdrop's gradient across the stage that does not ask to be kept is kept once it stood
// still for a frame, and every frame still matches a fresh drawing.
TEST_F(RendererTest, ALargeStillGradientIsKeptUnaskedAndFollowsItsChanges)
{
    auto stage = rt::Stage::create(320, 300);
    auto backdrop = rt::Sprite::create();
    // The backdrop holds two fills, a gradient and a black one of alpha 0.4 over it. Kept together
    // as a group they are composited with each other first and with the stage afterwards, which
    // can round differently from painting one after the other.
    auto fill = [&](std::uint32_t from, std::uint32_t to) {
        auto& g = backdrop->graphics();
        g.clear();
        rt::Matrix box;
        box.createGradientBox(320, 300, 0, 0, 0);
        g.beginGradientFill("radial", {from, to}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
        g.drawRect(0, 0, 320, 300);
        g.endFill();
        g.beginFill(0x000000, 0.4);
        g.drawRect(0, 0, 320, 300);
        g.endFill();
    };
    fill(0x47E3F5, 0x188FCD);
    stage->addChild(backdrop);
    stage->addChild(square(40, 40, 30, 0xFFFFFF));
    const std::vector<Step> steps = {
        {"first drawing", [] {}},
        {"still", [] {}},
        {"other colours", [&] { fill(0xFF0000, 0x00FF00); }},
        {"moved every frame", [&] { backdrop->setX(backdrop->x() + 3); }},
        {"moved again", [&] { backdrop->setX(backdrop->x() + 3); }},
        {"tinted", [&] { backdrop->setAlpha(0.5); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // As a kept group, within the rounding of compositing its fills apart first.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(differingPixels(*renderer.renderStage(*stage), *Renderer().renderStage(*stage), 2), 0) << frame;
    }
}

TEST_F(RendererTest, AnAddedSubtreeReachesAsFarAsItsPlainDrawing)
{
    struct Case {
        const char* name;
        double scale;
        std::function<void(rt::Sprite&)> build;
    };
    const std::vector<Case> cases = {
        {"a sharp miter joint under a parent scaled 3", 3,
            [](rt::Sprite& root) {
                auto arrow = rt::Shape::create();
                // The joint at (12, 2) is sharp: its half angle is about 9.5 degrees, so the miter
                // is about 6 times the line's width, under the limit of 10. Its tip lies about 12
                // units past the corner, where half the line's width is just 2. A group sized by
                // half the width would cut the tip off, and the parent's scale of 3 makes the lost
                // part larger still.
                arrow->graphics().lineStyle(4, 0xFF8040, 1, false, "normal", "square", "miter", 10);
                arrow->graphics().moveTo(0, 0);
                arrow->graphics().lineTo(12, 2);
                arrow->graphics().lineTo(0, 4);
                root.addChild(arrow);
            }},
        {"an unscaled thick line under a parent shrunk to a fifth", 0.2,
            [](rt::Sprite& root) {
                auto line = rt::Shape::create();
                // The mode "none" keeps the thickness at 12 while the parent shrinks the path to a
                // fifth. In the line's own coordinates that is 60 units, so bounds grown by 6 of
                // those units and then scaled would reach out 1.2 on the stage, where the line
                // reaches 6.
                line->graphics().lineStyle(12, 0x40FF80, 1, false, "none");
                line->graphics().moveTo(0, 0);
                line->graphics().lineTo(40, 40);
                root.addChild(line);
            }},
        {"a glowing square and a bordered text box", 1,
            [](rt::Sprite& root) {
                auto glowing = square(0, 0, 10, 0x2080FF);
                rt::GlowFilter glow;
                glow.color = 0xFFFF00;
                // The glow spreads past the square's own box, and the text box's border is drawn
                // along the edge of its bounds, so the group has to take in both to hold every
                // pixel of the subtree.
                glow.blurX = glow.blurY = 12;
                glow.strength = 4;
                glowing->setFilters({glow});
                root.addChild(glowing);
                auto tf = rt::TextField::create();
                tf->setBorder(true);
                tf->setBorderColor(0xFFFFFF);
                tf->setWidth(20);
                tf->setHeight(10);
                tf->setX(14);
                tf->setY(16);
                root.addChild(tf);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds the stage and its objects anew for each blend mode and draws them with a new
        // renderer, so the two frames differ in the blend mode alone. The root's place at 15.5 and
        // 14.25 keeps the edges off whole pixels, where a group's rounded bounds are easiest to
        // get wrong.
        auto frame = [&](const char* blend) {
            auto stage = rt::Stage::create(60, 60);
            stage->setColor(0x000000);
            auto root = rt::Sprite::create();
            root->setX(15.5);
            root->setY(14.25);
            root->setScaleX(c.scale);
            root->setScaleY(c.scale);
            c.build(*root);
            root->setBlendMode(blend);
            stage->addChild(root);
            Renderer fresh;
            return fresh.renderStage(*stage, 2);
        };
        // Black plus a colour is that colour, so a tolerance of 0 can be asked for. Frames are
        // drawn at twice the stage's size, 120 by 120, which makes a cut of half a stage unit show
        // as a whole pixel.
        EXPECT_EQ(differingPixels(*frame("normal"), *frame("add"), 0), 0);
    }
}

// A masked object shows its content wherever the mask leaves ink, strokes included: white
// masked by a thick miter-joined outline draws that outline in white.
TEST_F(RendererTest, AMaskedObjectShowsAsFarAsTheMasksStrokes)
{
    auto frame = [](bool masked) {
        auto stage = rt::Stage::create(60, 60);
        stage->setColor(0x000000);
        auto outline = rt::Shape::create();
        // The corner at (40, 14) has a half angle of about 7.6 degrees, so the miter comes to
        // about 7.6 line widths, under the limit of 12. The tip lies about 11.3 past the corner,
        // near x = 56 with the shape's own offset of 4.5, and so still on the stage of 60 where a
        // cut would be seen.
        outline->graphics().lineStyle(3, 0xFFFFFF, 1, false, "normal", "none", "miter", 12);
        outline->graphics().moveTo(10, 10);
        outline->graphics().lineTo(40, 14);
        outline->graphics().lineTo(10, 18);
        outline->setX(4.5);
        stage->addChild(outline);
        if (masked) {
            // White over the whole stage, so the mask alone decides what shows. As a mask the
            // outline is no longer drawn for itself, and the white seen in this frame is the
            // content's.
            auto content = square(0, 0, 60, 0xFFFFFF);
            stage->addChild(content);
            content->setMask(outline);
        }
        Renderer fresh;
        return fresh.renderStage(*stage, 2);
    };
    // The mask's coverage and the stroke's round apart by a step at most.
    EXPECT_EQ(differingPixels(*frame(false), *frame(true), 1), 0);
}

// A long list's rows past the stage are not drawn, but whatever of them reaches into the stage is:
// an object standing just past an edge, its stroke, its miter joint or its text box's border
// reaching in, shows the same among many siblings past the stage as it does alone.
TEST_F(RendererTest, WhatReachesIntoTheStageFromPastItsEdgeIsDrawnAmongManySiblings)
{
    struct Case {
        const char* name;
        std::function<std::shared_ptr<rt::DisplayObject>()> make;
    };
    const std::vector<Case> cases = {
        {"an unscaled thick line past the right edge",
            [] {
                auto line = rt::Shape::create();
                line->graphics().lineStyle(12, 0x40FF80, 1, false, "none");
                // The path stands at 63, outside a stage 60 wide, but half the thickness of 12
                // reaches back to 57. Three columns of the stage must show it, though a test by
                // the path's bounds alone would leave it out.
                line->graphics().moveTo(63, 10);
                line->graphics().lineTo(63, 40);
                return line;
            }},
        {"a miter joint whose point reaches over the bottom edge",
            [] {
                auto arrow = rt::Shape::create();
                arrow->graphics().lineStyle(4, 0xFF8040, 1, false, "normal", "square", "miter", 10);
                // The corner at y = 62 lies below the stage's edge at 60. With a half angle of
                // about 14 degrees the miter's tip stands about 8 above it, near y = 54, so the
                // joint reaches in although none of the path's points does.
                arrow->graphics().moveTo(20, 70);
                arrow->graphics().lineTo(22, 62);
                arrow->graphics().lineTo(24, 70);
                return arrow;
            }},
        {"a bordered text box just past the top edge",
            [] {
                auto tf = rt::TextField::create();
                tf->setBorder(true);
                tf->setBorderColor(0xFFFFFF);
                tf->setWidth(20);
                tf->setHeight(10);
                tf->setX(10);
                // The box ends at -10.2 + 10 = -0.2 in the list, and the list's own offset of 0.25
                // brings that to 0.05 on the stage. Just the lower border and a sliver of the box
                // are there to be seen.
                tf->setY(-10.2);
                return tf;
            }},
    };
    // The edge is the stage's, or a scrolled area's as large inside a larger stage (the siblings
    // past it are then left out by the clip).
    for (const bool scrolled : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (scrolled ? ", in a scrolled area" : ""));
            auto frame = [&](int siblings) {
                auto stage = rt::Stage::create(scrolled ? 200 : 60, scrolled ? 200 : 60);
                stage->setColor(0x000000);
                auto list = rt::Sprite::create();
                list->setY(0.25);
                // The siblings stand in a column that starts at 100 below, and at 100 above in the
                // loop further down, far from the edge under test. Some come before the object in
                // drawing order and some after it. They are white on black, so one drawn by
                // mistake changes the frame.
                for (int i = 0; i < siblings; ++i)
                    list->addChild(square(0, 100 + 20 * i, 10, 0xFFFFFF));
                list->addChild(c.make());
                for (int i = 0; i < siblings; ++i)
                    list->addChild(square(0, -100 - 20 * i, 10, 0xFFFFFF));
                auto area = rt::Sprite::create();
                area->addChild(list);
                if (scrolled) {
                    // The area shows 60 by 60 of the list at (70, 70) on a stage of 200. The first
                    // sibling past it then falls at y = 170, still on the stage, so here the clip
                    // has to leave it out and not the stage's edge.
                    area->setScrollRect(rt::Rectangle(0, 0, 60, 60));
                    area->setX(70);
                    area->setY(70);
                }
                stage->addChild(area);
                Renderer fresh;
                return fresh.renderStage(*stage, 2);
            };
            auto alone = frame(0);
            int inked = 0;
            // Looks at the colour alone, as the frame is opaque and its alpha would count each
            // pixel. Without this check two black frames would agree and the test would pass with
            // the object not drawn at all.
            for (auto p : alone->pixels())
                inked += (p & 0xFFFFFF) != 0;
            EXPECT_GT(inked, 0);
            EXPECT_EQ(differingPixels(*alone, *frame(20), 0), 0);
        }
    }
}

// Shapes side by side that each fill a box of whole pixels in one colour are filled together:
// every pixel must come out as the shapes' own fills leave it (each drawn alone in a sprite of
// its own), whatever stands among them, however the boxes meet, through a clip that cuts them
// between pixels and inside a group drawn apart.
TEST_F(RendererTest, ShapesFilledTogetherLeaveEveryPixelAsTheirOwnFillsDo)
{
    // Draws one rectangle in one colour, the kind of shape that can share a fill with its
    // neighbours while it stands on whole pixels and is neither turned nor hidden.
    auto box = [](double x, double y, double w, double h, std::uint32_t color, double alpha) {
        auto s = rt::Shape::create();
        s->graphics().beginFill(color, alpha);
        s->graphics().drawRect(x, y, w, h);
        return s;
    };
    using Row = std::vector<std::shared_ptr<rt::DisplayObject>>;
    struct Case {
        const char* name;
        std::function<Row()> make;
    };
    const std::vector<Case> cases = {
        {"see-through squares a pixel apart",
            [&] {
                Row row;
                for (int i = 0; i < 8; ++i)
                    row.push_back(box(i * 7, 30, 6, 6, 0xFFFFFF, 0.5));
                return row;
            }},
        {"squares that touch, overlap and repeat one another",
            [&] {
                // Pixel (7, 7) lies in the first square and in both equal ones at (5, 5), so three
                // fills of 0.4 cover it to 1 - 0.6 * 0.6 * 0.6 = 0.784. Filling the union of the
                // boxes once would leave 0.4 there, and dropping the repeated square 0.64.
                return Row {box(0, 0, 10, 10, 0x80FF40, 0.4), box(10, 0, 10, 10, 0x80FF40, 0.4),
                    box(5, 5, 10, 10, 0x80FF40, 0.4), box(5, 5, 10, 10, 0x80FF40, 0.4),
                    box(0, 10, 20, 4, 0x80FF40, 0.4)};
            }},
        {"two colours in turn, one opaque",
            [&] {
                Row row;
                for (int i = 0; i < 6; ++i)
                    row.push_back(box(i * 9, i % 2 * 3, 8, 8, i % 2 ? 0x2040FF : 0xFF4020, i % 2 ? 1 : 0.6));
                return row;
            }},
        {"hidden, clear, moved off the grid and turned squares among them",
            [&] {
                Row row;
                for (int i = 0; i < 7; ++i)
                    row.push_back(box(i * 8, 2, 7, 7, 0xFFE000, 0.7));
                // From here on single squares of the row are made to differ from their neighbours:
                // hidden, fully clear, half a pixel off the grid, turned, and a hair less than
                // opaque. The plain ones between them must still come out right, so a shared fill
                // has to stop or step over at each of these.
                row[1]->setVisible(false);
                row[2]->setAlpha(0);
                row[3]->setX(0.5);
                row[4]->setRotation(10);
                row[5]->setAlpha(0.9999);
                return row;
            }},
        {"a sprite with children, a stroke and a filled sprite among them",
            [&] {
                auto panel = rt::Sprite::create();
                panel->addChild(box(0, 0, 5, 5, 0xFFFFFF, 0.5));
                auto stroked = box(20, 0, 6, 6, 0xFFFFFF, 0.5);
                stroked->graphics().lineStyle(1, 0x000000);
                stroked->graphics().lineTo(26, 6);
                auto body = rt::Sprite::create();
                body->graphics().beginFill(0xFFFFFF, 0.5);
                body->graphics().drawRect(30, 0, 6, 6);
                return Row {box(8, 0, 5, 5, 0xFFFFFF, 0.5), panel, box(14, 0, 5, 5, 0xFFFFFF, 0.5), stroked, body,
                    box(40, 0, 5, 5, 0xFFFFFF, 0.5)};
            }},
    };
    for (const auto& c : cases) {
        for (const char* place : {"on the stage", "in a scrolled area", "in an added group"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + place);
            // Builds the same picture in two ways: with the shapes as direct neighbours in the
            // holder, or each in a sprite of its own, so that no two shapes are siblings. Both
            // frames come from new renderers and new objects, since the table's function makes the
            // row anew on each call.
            auto frame = [&](bool alone) {
                auto stage = rt::Stage::create(80, 60);
                for (int i = 0; i < 8; ++i)
                    stage->addChild(box(i * 10, 0, 10, 60, 0x203040u * std::uint32_t(i + 1), 1));
                auto holder = rt::Sprite::create();
                for (const auto& shape : c.make()) {
                    if (!alone) {
                        holder->addChild(shape);
                        continue;
                    }
                    auto own = rt::Sprite::create();
                    own->addChild(shape);
                    holder->addChild(own);
                }
                holder->setX(3);
                holder->setY(4);
                // The place is a C string, and comparing it with a literal directly would compare
                // addresses; making a std::string of the literal compares the characters.
                if (place == std::string("in a scrolled area")) {
                    // The area's edges fall between pixels, the shapes on whole ones.
                    holder->setScrollRect(rt::Rectangle(0.5, 0.5, 40.25, 30.75));
                    // With the scroll rectangle starting at 0.5 the content is shifted by 3.5 -
                    // 0.5 = 3, back onto whole pixels, while the clip runs from 3.5 to 43.75. The
                    // pixels at the clip's edges are partly covered, and there the shared fill has
                    // to blend as the single fills do.
                    holder->setX(3.5);
                    holder->setY(4.5);
                } else if (place == std::string("in an added group")) {
                    holder->setBlendMode("add");
                }
                stage->addChild(holder);
                return Renderer().renderStage(*stage);
            };
            auto together = frame(false);
            auto apart = frame(true);
            // Exact equality, alpha included: filling together may save work but must not change
            // the rounding of a single channel.
            EXPECT_EQ(together->pixels(), apart->pixels());
        }
    }
}

// A kept gradient whose inside is opaque (a rectangle on whole pixels) is painted as a copy
// inside its edge: over a background that differs pixel by pixel it must match drawing it anew.
TEST_F(RendererTest, AnOpaqueKeptGradientMatchesTheDrawnOne)
{
    auto stage = rt::Stage::create(90, 70);
    for (int i = 0; i < 9; ++i)
        stage->addChild(square(i * 10, (i % 3) * 7, 10, 0x203040u * std::uint32_t(i + 1)));
    auto kept = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(50, 40, 0.3, 0, 0);
    kept->graphics().beginGradientFill("linear", {0xFF0000, 0x00FF00}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    kept->graphics().drawRect(0, 0, 50, 40);
    kept->setX(12);
    kept->setY(9);
    kept->setCacheAsBitmap(true);
    stage->addChild(kept);
    // The result of this first frame is thrown away on purpose. Drawing it gives the renderer the
    // chance to keep the gradient, and the next frame is the one painted from the kept pixels and
    // compared. With a single frame the test would compare two ordinary drawings.
    renderer.renderStage(*stage);
    auto fromKept = renderer.renderStage(*stage);
    kept->setCacheAsBitmap(false);
    // The flag was taken off before this, so the new renderer draws the gradient itself. The kept
    // shape stands at whole pixels, (12, 9), so its edge covers pixels fully and the comparison
    // can be exact.
    EXPECT_EQ(fromKept->pixels(), Renderer().renderStage(*stage)->pixels());
}

// A mask of one plain fill clips the content where another mask composites it through a
// group: a disc over overlapping, half-transparent content at a fraction of a pixel, scaled,
// must come out as the same mask drawn by a sprite (which takes the group) does.
TEST_F(RendererTest, APlainShapeMaskShowsWhatTheSameMaskAsAGroupShows)
{
    // Both frames have the same content, disc and placement, and differ only in whether the disc
    // is drawn by a Shape or by a Sprite.
    auto frame = [](bool asShape) {
        auto stage = rt::Stage::create(80, 80);
        stage->setColor(0x204060);
        auto content = rt::Sprite::create();
        // The green square of alpha 0.5 lies over the red one. Clipping each on its own at the
        // disc's soft edge blends the edge pixels in another order than clipping the finished
        // group, which is the difference the tolerance of 2 has to hold.
        content->addChild(square(0, 0, 50, 0xFF0000));
        auto over = square(10, 10, 40, 0x00FF00);
        over->setAlpha(0.5);
        content->addChild(over);
        content->setX(10.25);
        content->setY(8.5);
        stage->addChild(content);
        std::shared_ptr<rt::DisplayObject> mask;
        auto disc = [](rt::Graphics& g) {
            g.beginFill(0xFFFFFF, 0.3);
            g.drawCircle(25, 25, 22.5);
            g.endFill();
        };
        if (asShape) {
            auto shape = rt::Shape::create();
            disc(shape->graphics());
            mask = shape;
        } else {
            auto sprite = rt::Sprite::create();
            disc(sprite->graphics());
            mask = sprite;
        }
        // The centre lands at 12.75 + 25 * 1.2 = 42.75 across and 34.5 down, with radii of 27 and
        // 22.5. Neither the offsets nor the frame's scale of 1.5 put the edge on whole pixels, so
        // both ways have to agree on partly covered pixels.
        mask->setX(12.75);
        mask->setY(9.5);
        mask->setScaleX(1.2);
        stage->addChild(mask);
        content->setMask(mask);
        Renderer fresh;
        return fresh.renderStage(*stage, 1.5);
    };
    EXPECT_EQ(differingPixels(*frame(true), *frame(false), 2), 0);
}

// A group asked to be kept as a bitmap, and a small one kept of the renderer's own accord, are
// painted from their kept pixels while nothing in them changes: each change deep inside, or a
// move that lands off the pixel grid, must show as a fresh renderer draws it.
TEST_F(RendererTest, AKeptGroupShowsEveryChangeInsideIt)
{
    auto stage = rt::Stage::create(120, 90);
    stage->setColor(0x303030);
    auto asked = rt::Sprite::create();
    asked->setCacheAsBitmap(true);
    asked->setX(5);
    asked->setY(5);
    auto inner = rt::Sprite::create();
    // Stands two containers below the one that asks to be kept. A change to it touches neither the
    // group nor its direct child, so the renderer must look all the way down the tree before it
    // trusts the kept picture.
    auto grandchild = square(0, 0, 20, 0xFF8000);
    inner->addChild(grandchild);
    inner->addChild(square(15, 15, 20, 0x0080FF));
    asked->addChild(inner);
    auto data = rt::BitmapData::create(6, 6, true, 0xFF00FF00);
    auto bitmap = rt::Bitmap::create(data);
    bitmap->setX(40);
    bitmap->setScaleX(2);
    bitmap->setScaleY(2);
    asked->addChild(bitmap);
    auto label = rt::TextField::create();
    label->setBackground(true);
    label->setBackgroundColor(0xFFFFFF);
    label->setWidth(30);
    label->setHeight(14);
    label->setY(40);
    label->setText("ab");
    asked->addChild(label);
    stage->addChild(asked);
    // A row of four icons, one masked, kept unasked.
    auto row = rt::Sprite::create();
    row->setX(10);
    row->setY(62);
    std::vector<std::shared_ptr<rt::Shape>> icons;
    for (int i = 0; i < 4; ++i) {
        icons.push_back(square(i * 22, 0, 18, 0x20C040u + std::uint32_t(i) * 0x300000u));
        row->addChild(icons.back());
    }
    auto disc = rt::Shape::create();
    disc->graphics().beginFill(0xFFFFFF);
    disc->graphics().drawCircle(9, 9, 8);
    row->addChild(disc);
    icons[1]->setMask(disc);
    // Moves the disc over the second icon, which covers 22 to 40 in the row: the centre comes to
    // 22 + 9 = 31 with a radius of 8. The later step to 30 puts it at 39, so just the right part
    // of the icon still shows.
    disc->setX(22);
    stage->addChild(row);

    // The changes build on one another: the grandchild is hidden and then shown at 0.5, and the
    // later 0.6 of the whole group brings it to 0.3. The whole-pixel move is one where kept pixels
    // can be painted at another place, while 9.5 and 10.25 need the group drawn for the new
    // fraction.
    const std::vector<Step> steps = {
        {"first drawing", [] {}},
        {"unchanged", [] {}},
        {"a grandchild redrawn",
            [&] {
                grandchild->graphics().clear();
                grandchild->graphics().beginFill(0xFF00FF);
                grandchild->graphics().drawCircle(10, 10, 9);
            }},
        {"a grandchild moved", [&] { grandchild->setX(4); }},
        {"a grandchild hidden", [&] { grandchild->setVisible(false); }},
        {"a grandchild shown half clear",
            [&] {
                grandchild->setVisible(true);
                grandchild->setAlpha(0.5);
            }},
        {"the bitmap's pixels changed", [&] { data->fillRect(rt::Rectangle(0, 0, 3, 6), 0xFFFF0000); }},
        {"the text changed", [&] { label->setText("cd"); }},
        {"the text's background changed", [&] { label->setBackgroundColor(0xFFFF00); }},
        {"moved by whole pixels",
            [&] {
                asked->setX(9);
                row->setY(60);
            }},
        {"moved by a fraction of a pixel",
            [&] {
                asked->setX(9.5);
                row->setX(10.25);
            }},
        {"tinted from above", [&] { asked->setAlpha(0.6); }},
        {"an icon recoloured", [&] { icons[3]->setColorTransform(rt::ColorTransform(0.5, 1, 1, 1, 0, 0, 90, 0)); }},
        {"the mask moved", [&] { disc->setX(30); }},
        {"a child added", [&] { row->addChild(square(0, 20, 8, 0xFFFFFF)); }},
        {"a child removed", [&] { row->removeChild(icons[0]); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Twice: the second drawing is the one painted from what was kept. Reading the bitmap
        // counts as no change of it.
        const auto changes = data->changeCount();
        expectKeptMatchesFresh(renderer, *stage);
        // The count to compare with is read after the step and not before it, since one step
        // writes to the bitmap itself and may raise it. A rise caused by drawing would make the
        // renderer take its own reading for a change, and no bitmap would stay kept.
        EXPECT_EQ(data->changeCount(), changes);
    }
}

// A shadowed panel is blurred once and painted again while it draws the same: every change of
// its drawing, its filters, its place or the clip shows on the next frame.
TEST_F(RendererTest, AKeptFilteredLayerShowsEveryChangeOfItsObject)
{
    auto stage = rt::Stage::create(120, 90);
    stage->setColor(0xF0F0F0);
    auto panel = rt::Sprite::create();
    panel->setCacheAsBitmap(true);
    panel->setX(10);
    panel->setY(10);
    auto inside = square(0, 0, 40, 0x3070C0);
    panel->addChild(inside);
    auto label = rt::TextField::create();
    label->setWidth(30);
    label->setHeight(14);
    label->setY(42);
    label->setText("ab");
    panel->addChild(label);
    // A local value that the steps edit. The filter list is built from a copy, so changing the
    // distance here does nothing until setFilters is called again, as the step for the shadow
    // does.
    rt::DropShadowFilter shadow;
    shadow.distance = 3;
    shadow.blurX = 6;
    shadow.blurY = 6;
    shadow.strength = 0.6;
    panel->setFilters({shadow});
    stage->addChild(panel);

    // The shadow depends on more than the panel's own fields: a child's drawing or place and the
    // label's text change the outline that is blurred. At x = 95 the stage cuts the panel 25 units
    // in, so a layer kept from inside the stage cannot be reused blindly, nor one cut there be
    // used later.
    const std::vector<Step> steps = {
        {"first drawing", [] {}},
        {"unchanged", [] {}},
        {"a child redrawn",
            [&] {
                inside->graphics().clear();
                inside->graphics().beginFill(0xC03030);
                inside->graphics().drawCircle(20, 20, 18);
            }},
        {"a child moved", [&] { inside->setX(6); }},
        {"the text changed", [&] { label->setText("cd"); }},
        {"the shadow changed",
            [&] {
                shadow.distance = 8;
                panel->setFilters({shadow});
            }},
        {"moved by whole pixels", [&] { panel->setX(30); }},
        {"moved by a fraction of a pixel", [&] { panel->setY(12.5); }},
        {"half off the stage", [&] { panel->setX(95); }},
        {"tinted", [&] { panel->setAlpha(0.5); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        expectKeptMatchesFresh(renderer, *stage);
    }
}

// A large picture scaled and smoothed is painted from the pixels kept of it while it stays:
// every change of its pixels, its place, its colours or the bitmap it shows is seen, and a
// second picture of the same bitmap elsewhere keeps pixels of its own.
TEST_F(RendererTest, AKeptScaledPictureShowsEveryChangeOfItsPixelsAndPlace)
{
    auto stage = rt::Stage::create(200, 160);
    stage->setColor(0x202020);
    // Gives each pixel a colour of its own, so a picture sampled one pixel off shows. Green grows
    // by 6 for each column and blue by 8 for each row: with a base of 0xFF800000 the last pixel,
    // (39, 29), is 0xFF80EAE8, and no channel runs over into the next.
    auto pixels = [](std::uint32_t base) {
        auto data = rt::BitmapData::create(40, 30, true, 0);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                data->setPixel32(x, y, base + std::uint32_t((x * 6) << 8) + std::uint32_t(y * 8));
        return data;
    };
    auto data = pixels(0xFF800000);
    auto picture = rt::Bitmap::create(data, "auto", true);
    picture->setScaleX(3.3);
    picture->setScaleY(3.1);
    picture->setX(4.5);
    stage->addChild(picture);
    // Shows the same BitmapData as the first picture at a scale of 2.7 instead of 3.3 by 3.1.
    // Pixels kept under the bitmap alone would be mixed up between the two, so they have to be
    // told apart by scale as well. Writing to the data must renew both.
    auto again = rt::Bitmap::create(data, "auto", true);
    again->setScaleX(2.7);
    again->setScaleY(2.7);
    again->setX(80);
    again->setY(70);
    stage->addChild(again);

    // The steps touch the two pictures in turn, so what stays kept for one is checked while the
    // other is drawn anew. After the last step they no longer share a bitmap: the first shows the
    // new one and the second goes on with the old data.
    const std::vector<Step> steps = {
        {"first drawing", [] {}},
        {"unchanged", [] {}},
        {"its pixels changed", [&] { data->fillRect(rt::Rectangle(0, 0, 20, 10), 0xFF00FF00); }},
        {"moved", [&] { picture->setX(12); }},
        {"scaled", [&] { picture->setScaleY(2.2); }},
        {"turned", [&] { again->setRotation(20); }},
        {"half clear", [&] { picture->setAlpha(0.5); }},
        {"tinted", [&] { again->setColorTransform(rt::ColorTransform(0.5, 1, 1, 1, 0, 40, 0, 0)); }},
        {"another bitmap", [&] { picture->setBitmapData(pixels(0xFF004000)); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        expectKeptMatchesFresh(renderer, *stage);
    }
}

// A picture draws through a clip of its own rectangle: what follows it in a scrolled list, or in
// a BitmapData::draw clipped to a part of the target, must stay inside the clip in force before
// it. A picture small and unscaled, and one large, scaled and smoothed (painted from its kept
// pixels from the second frame on).
TEST_F(RendererTest, WhatFollowsAPictureStaysInsideTheClipAroundIt)
{
    struct Case {
        const char* name;
        double scale;
    };
    // At a scale of 1 the picture covers 40 by 40 and lies inside the clip; at 7.5 it covers 300
    // by 300 and reaches past both the clip and the stage. So the picture's own rectangle is once
    // smaller and once larger than the clip it must hand back.
    for (const Case c : {Case {"a small picture", 1}, Case {"a large scaled picture", 7.5}}) {
        SCOPED_TRACE(c.name);
        auto stage = rt::Stage::create(200, 200);
        auto list = rt::Sprite::create();
        list->setScrollRect(rt::Rectangle(0, 0, 100, 100));
        auto picture = rt::Bitmap::create(rt::BitmapData::create(40, 40, false, 0xFFFF0000), "auto", true);
        picture->setScaleX(c.scale);
        picture->setScaleY(c.scale);
        list->addChild(picture);
        // The square follows the picture in drawing order and is 180 wide, larger than the area of
        // 100. At (150, 150) and (150, 20) it would cover the stage if the clip were lost after
        // the picture, so white there shows the clip was put back. Blue at (50, 50) shows it was
        // not left at the picture's small rectangle.
        list->addChild(square(0, 0, 180, 0x0000FF));
        stage->addChild(list);
        for (int frame = 0; frame < 3; ++frame) {
            auto shown = renderer.renderStage(*stage);
            EXPECT_EQ(shown->getPixel(50, 50), 0x0000FFu) << "frame " << frame;
            EXPECT_EQ(shown->getPixel(150, 150), 0xFFFFFFu) << "frame " << frame << ": past the scrolled area";
            EXPECT_EQ(shown->getPixel(150, 20), 0xFFFFFFu) << "frame " << frame;
        }
        auto target = rt::BitmapData::create(200, 200, false, 0xFF404040);
        // The same question for a drawing into a bitmap: the clip ends at 60, so the square must
        // show at (30, 150) and leave 0x404040 at (100, 150), although its 180 by 180 covers both
        // points.
        rt::Rectangle clip(0, 0, 60, 200);
        auto drawn = rt::Sprite::create();
        auto again = rt::Bitmap::create(picture->bitmapData(), "auto", true);
        again->setScaleX(c.scale);
        again->setScaleY(c.scale);
        drawn->addChild(again);
        drawn->addChild(square(0, 0, 180, 0x0000FF));
        renderer.drawInto(*target, *drawn, nullptr, nullptr, &clip, true, "normal");
        EXPECT_EQ(target->getPixel(30, 150), 0x0000FFu);
        EXPECT_EQ(target->getPixel(100, 150), 0x404040u) << "past the clip";
    }
}

TEST_F(RendererTest, ABitmapIsDrawnAndItsChangesAreSeen)
{
    auto stage = rt::Stage::create(40, 40);
    auto data = rt::BitmapData::create(10, 10, true, 0xFF00FF00);
    auto bitmap = rt::Bitmap::create(data);
    bitmap->setScaleX(2);
    bitmap->setScaleY(2);
    stage->addChild(bitmap);
    EXPECT_EQ(renderer.renderStage(*stage)->getPixel(15, 15), 0x00FF00u);
    // Writes after a frame was drawn, when the renderer already holds converted pixels of this
    // bitmap. The new colour has alpha 128, which over white leaves 255 - 128 = 127 in red and
    // green: 0x7F7FFF. Green left from the first frame would miss that clearly.
    data->fillRect(rt::Rectangle(0, 0, 10, 10), 0x800000FF);
    EXPECT_TRUE(near(renderer.renderStage(*stage)->getPixel(15, 15), 0x7F7FFF, 2));
    EXPECT_EQ(renderer.renderStage(*stage)->getPixel(25, 25), 0xFFFFFFu);
}

TEST_F(RendererTest, BitmapDataDrawHonoursMatrixClipColoursAndBlendMode)
{
    // BitmapData::draw goes through the renderer that is installed, so this has to come before the
    // first draw. The pairing uninstall at the end gives the runtime back before other tests run.
    renderer.install();
    auto shape = square(0, 0, 10, 0x800000);
    auto target = rt::BitmapData::create(40, 40, false, 0xFF404040);
    // Scales by 2 and moves by 5, so the square covers 5 to 25, of which the clip leaves 5 to 15.
    // The tint makes 0x800000 into 0x808000, and adding that to 0x404040 gives 0xC0C040 at (10,
    // 10). The point (20, 10) lies in the square but past the clip.
    rt::Matrix m(2, 0, 0, 2, 5, 5);
    rt::Rectangle clip(0, 0, 15, 40);
    rt::ColorTransform tint(1, 1, 1, 1, 0, 0x80, 0, 0);
    auto before = target->changeCount();
    target->draw(*shape, &m, &tint, &clip, true, "add");
    // The count has to rise, because whoever keeps pixels of this bitmap learns from it that they
    // are out of date.
    EXPECT_GT(target->changeCount(), before);
    EXPECT_TRUE(near(target->getPixel(10, 10), 0xC0C040, 3));
    EXPECT_EQ(target->getPixel(20, 10), 0x404040u); // clipped
    EXPECT_EQ(target->getPixel(2, 2), 0x404040u);
    EXPECT_EQ(target->getPixel32(2, 2) >> 24, 0xFFu);
    renderer.uninstall();
}

// The pixels past the first few thousand, and bitmaps that start opaque, clear or neither: drawn
// in place or through a copy, every pixel comes back straight, and an opaque bitmap stays opaque.
// Frames drawn one after another into one opaque bitmap skip the look at its pixels while
// nothing else wrote to them: each drawing must still land as it does into a bitmap seen for
// the first time, and a write between two drawings must be seen.
TEST_F(RendererTest, DrawingAgainIntoOneOpaqueBitmapMatchesAFreshRenderer)
{
    auto shape = square(10, 10, 30, 0x2060FF);
    rt::ColorTransform half(1, 1, 1, 0.5, 0, 0, 0, 0);
    // Runs one series of drawings and writes either through a single renderer or through a new one
    // for each drawing, which can know nothing of the bitmap. The ink is half clear, so each
    // drawing depends on what the last left, and a wrong reading of the target carries on to the
    // end.
    auto drawAll = [&](bool fresh) {
        auto target = rt::BitmapData::create(60, 60, false, 0xFF000000);
        Renderer kept;
        auto draw = [&] {
            if (fresh)
                Renderer().drawInto(*target, *shape, nullptr, &half, nullptr, false, "normal");
            else
                kept.drawInto(*target, *shape, nullptr, &half, nullptr, false, "normal");
        };
        draw();
        draw();
        // The red covers x from 0 to 20 and the square 10 to 40, so the third drawing blends
        // partly over red and partly over its own earlier result. A renderer that went on from the
        // pixels it remembered would miss the red strip.
        target->fillRect(rt::Rectangle(0, 0, 20, 60), 0xFFFF0000);
        // Written as it is: a pixel with alpha in an opaque bitmap reads as the drawing must.
        target->pixels()[0] = 0x80FFFFFFu;
        draw();
        return target;
    };
    // Compares whole pixels, alpha too. That matters for the first pixel, which no drawing covers
    // and which was given an alpha below 255.
    EXPECT_EQ(drawAll(false)->pixels(), drawAll(true)->pixels());
}

TEST_F(RendererTest, BitmapDataDrawLeavesEveryPixelStraight)
{
    renderer.install();
    struct Case {
        bool transparent;
        std::uint32_t fill;
        std::uint32_t ink;
        std::uint32_t drawn; // at the half-transparent square, far down the bitmap
        std::uint32_t untouched; // far from it
    };
    // The last row mixes two half-clear colours. Alpha comes to 0.5 + 0.5 * 0.5, about 0xC0;
    // divided by it again, red is 0.5 / 0.75 of 255, about 0xAA, and blue 0x80 * 0.25 / 0.75,
    // about 0x2B. Left premultiplied, red would read about 0x80. In the opaque row, half of white
    // over black gives 0x80 with alpha still 0xFF.
    const Case cases[] = {
        {true, 0x00000000, 0xFF0000, 0x80FF0000, 0x00000000},
        {false, 0xFF000000, 0xFFFFFF, 0xFF808080, 0xFF000000},
        {true, 0x80000080, 0xFF0000, 0xC0AA002B, 0x80000080},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill);
        auto target = rt::BitmapData::create(100, 100, c.transparent, c.fill);
        auto shape = square(80, 80, 10, c.ink);
        rt::ColorTransform half(1, 1, 1, 0.5, 0, 0, 0, 0);
        target->draw(*shape, nullptr, &half, nullptr, false, "normal");
        // The point (85, 85) is pixel 85 * 100 + 85 = 8585 of the bitmap, well past the first few
        // thousand, and lies in the square from 80 to 90. The other point checks that pixels the
        // drawing did not touch survive the conversion there and back.
        for (auto [x, y, want] : {std::tuple {85, 85, c.drawn}, std::tuple {5, 5, c.untouched}}) {
            auto got = target->getPixel32(x, y);
            // near() leaves alpha out, so it is compared here on its own, with the same room of 3.
            // The cast to int lets the difference go below zero.
            EXPECT_TRUE(near(got, want, 3) && std::abs(int(got >> 24) - int(want >> 24)) <= 3)
                << std::hex << x << "," << y << ": " << got << " for " << want;
        }
    }
    renderer.uninstall();
}

// Adds to the fixture a known font and a clean state of the runtime's text. Fonts and the metrics
// provider are static to the runtime and outlive a test, so they are reset on both sides of each
// one.
struct TextRendering : RendererTest {
    void SetUp() override
    {
        rt::Font::resetForTesting();
        // The formats in these tests ask for "Futura" and get this font file, so their measures
        // and ink do not depend on which fonts of that name a machine has.
        rt::Font::registerFont("Futura", "DejaVuSans.ttf");
    }
    void TearDown() override
    {
        // Some tests install Pango's metrics. Left in place they would measure the text of every
        // test that runs later in the same process.
        rt::TextMetricsProvider::install(nullptr);
        rt::Font::resetForTesting();
    }

    // The box around every pixel darker than the background, or nullopt.
    static std::optional<rt::Rectangle> ink(const rt::BitmapData& b)
    {
        // Starts with the bounds turned inside out, so the first dark pixel sets all four of them.
        // If none is found, x1 is still -1 and the caller gets nullopt instead of a rectangle of
        // negative size. Green below 0xC0 counts as dark, which passes over the faintest edge of
        // the black letters.
        int x0 = b.width(), y0 = b.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                if (channel(b.getPixel(x, y), 8) < 0xC0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            }
        }
        if (x1 < 0)
            return std::nullopt;
        // The bounds name the first and last dark pixel, both included, hence the 1: ink from
        // column 12 to 14 is 3 wide, and right() gives 15, the first column past it.
        return rt::Rectangle(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }

    static std::shared_ptr<rt::TextField> field(const std::string& text, double width)
    {
        auto tf = rt::TextField::create();
        rt::TextFormat f;
        f.font = "Futura";
        f.size = 20;
        f.color = 0x000000;
        tf->setDefaultTextFormat(f);
        tf->setWidth(width);
        tf->setHeight(150);
        tf->setText(text);
        // The field stands at (10, 10), so the tests add 10 to turn a character's box from the
        // field's coordinates into the stage's. The text starts 2 further in, which is where the
        // 12 in later checks comes from.
        tf->setX(10);
        tf->setY(10);
        return tf;
    }
};

TEST_F(TextRendering, InkStaysInsideTheCharacterBoxes)
{
    auto stage = rt::Stage::create(200, 60);
    auto tf = field("Hello World", 180);
    stage->addChild(tf);
    auto frame = renderer.renderStage(*stage);
    auto drawn = ink(*frame);
    ASSERT_TRUE(drawn);
    rt::Rectangle all;
    // Some characters may have no box and are passed over. The first box is taken as it is, so the
    // result does not rest on how an empty rectangle at the origin joins a union.
    for (int i = 0; i < tf->length(); ++i) {
        if (auto b = tf->getCharBoundaries(i))
            all = all.isEmpty() ? *b : all.unionWith(*b);
    }
    // Moves the union of the boxes from the field's coordinates to the stage's before the ink is
    // held against it. The room of 1 on each side is for antialiased edges.
    all.offset(10, 10);
    EXPECT_GE(drawn->x, all.x - 1);
    EXPECT_GE(drawn->y, all.y - 1);
    EXPECT_LE(drawn->right(), all.right() + 1);
    EXPECT_LE(drawn->bottom(), all.bottom() + 1);
}

// A link reads as one by its line: the line runs under the words and the gaps between them, and
// comes from the format as much as from html text.
TEST_F(TextRendering, UnderlinedTextIsDrawnWithALineUnderIt)
{
    // Character 2 of "ab cd" is the space, where no letter leaves ink. The column through its
    // middle is searched from top to a little below the box, so a dark pixel there can come only
    // from a line drawn across the gap.
    auto inkUnderTheGap = [&](const std::shared_ptr<rt::TextField>& tf) {
        auto stage = rt::Stage::create(200, 60);
        stage->addChild(tf);
        auto frame = renderer.renderStage(*stage);
        auto gap = tf->getCharBoundaries(2);
        EXPECT_TRUE(gap);
        // The check is a plain EXPECT, which goes on after a failure, so the missing box must be
        // caught here before it is read. An ASSERT cannot stand in this lambda, because it returns
        // without a value where a bool is due.
        if (!gap)
            return false;
        for (int y = int(gap->y) + 10; y < int(gap->bottom()) + 12; ++y)
            if (channel(frame->getPixel(int(gap->x + gap->width / 2) + 10, y), 8) < 0xC0)
                return true;
        return false;
    };
    // The control: without an underline the same search must find nothing, or the two findings
    // below would prove nothing.
    EXPECT_FALSE(inkUnderTheGap(field("ab cd", 180)));
    auto formatted = field("ab cd", 180);
    rt::TextFormat under;
    under.underline = true;
    formatted->setTextFormat(under);
    EXPECT_TRUE(inkUnderTheGap(formatted));
    auto html = field("", 180);
    html->setHtmlText("<u>ab cd</u>");
    EXPECT_TRUE(inkUnderTheGap(html));
}

TEST_F(TextRendering, WithPangoMetricsTheWidthAndLinesMatchTheInk)
{
    rt::TextMetricsProvider::install(std::make_shared<brimble::PangoTextMetrics>());
    auto stage = rt::Stage::create(300, 200);
    auto tf = field("Hello", 280);
    stage->addChild(tf);
    auto drawn = ink(*renderer.renderStage(*stage));
    ASSERT_TRUE(drawn);
    // The ink starts at the gutter and ends within a pixel of the text's width (side bearings).
    EXPECT_NEAR(drawn->x, 12, 2);
    // Taking 12 off the ink's right edge leaves the width the text was drawn with, to compare with
    // the width the layout reports. Both come from Pango's metrics here, and the room left covers
    // the bearings at the last letter.
    EXPECT_NEAR(drawn->right() - 12, tf->textWidth(), 2.5);

    tf->setWordWrap(true);
    tf->setMultiline(true);
    tf->setWidth(120);
    tf->setText("one two three four five six");
    auto frame = renderer.renderStage(*stage);
    int bands = 0;
    bool inBand = false;
    // Goes down the frame and counts an inked row that follows a blank one. Lines are told apart
    // by the blank rows between them, so the count equals the number of lines only if the drawing
    // broke the text where the layout did. The check for more than one line keeps this from
    // passing on unwrapped text.
    for (int y = 0; y < frame->height(); ++y) {
        bool any = false;
        for (int x = 0; x < frame->width() && !any; ++x)
            any = channel(frame->getPixel(x, y), 8) < 0xC0;
        if (any && !inBand)
            ++bands;
        inBand = any;
    }
    EXPECT_GT(tf->numLines(), 1);
    EXPECT_EQ(bands, tf->numLines());
}

// What Pango draws of each piece of text on its own, on white at the field's first baseline:
// the picture a field's text must match.
struct Piece {
    std::string text;
    // Where the piece starts, in pixels of the surface. The pieces share one baseline, passed
    // beside them.
    double x;
};
// Draws the reference without the renderer: black text on white, each piece shaped by itself. The
// layouts come from the same newRunLayout and font description as the metrics use, so differences
// are down to how the text was split and placed, not to the font chosen. Colours come back without
// their top byte, which Cairo does not use in RGB24.
std::vector<std::uint32_t> drawnByPango(
    int width, int height, const rt::TextFormat& format, double baseline, const std::vector<Piece>& pieces)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const auto& piece : pieces) {
        PangoLayout* layout = brimble::PangoTextMetrics::newRunLayout();
        pango_layout_set_font_description(layout, brimble::FontRegistry::instance().describe(format));
        // Pango takes the length in bytes of UTF-8, not in characters, which is what size() gives.
        pango_layout_set_text(layout, piece.text.data(), int(piece.text.size()));
        // Pango draws a layout with its top left corner at the current point, so the baseline has
        // to be taken off to put the letters on the wanted line. It comes in Pango units, 1024 to
        // the pixel, hence the division by PANGO_SCALE in floating point, which keeps the
        // fraction.
        cairo_move_to(cr, piece.x, baseline - double(pango_layout_get_baseline(layout)) / PANGO_SCALE);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::vector<std::uint32_t> pixels;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // The stride is counted in bytes and may be more than the width needs, so each row's start is
    // found in bytes before the cast to pixels. The pixels are copied out before the surface is
    // destroyed, as the data belongs to it.
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
    cairo_surface_destroy(surface);
    return pixels;
}

// A joining script is shaped as one run, in its own direction: an Arabic word drawn by the
// renderer is the word as Pango shapes it whole, letters joined and read from the right, and
// the layout gives it the joined word's width. Latin text stands character by character where
// the single advances put it, as it always did.
TEST_F(TextRendering, RunsAreDrawnAsPangoShapesThemWhole)
{
    rt::TextMetricsProvider::install(std::make_shared<brimble::PangoTextMetrics>());
    struct Case {
        const char* name;
        std::string text;
        bool joined;
    };
    const Case cases[] = {
        {"arabic name", "\u0645\u062D\u0645\u062F \u0639\u0644\u064A", true},
        {"arabic message", "\u0645\u0631\u062D\u0628\u0627", true},
        {"latin", "Hello World", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stage = rt::Stage::create(200, 60);
        auto tf = field(c.text, 180);
        stage->addChild(tf);
        auto frame = renderer.renderStage(*stage);
        rt::TextFormat f = tf->getTextFormat(0, 1);
        // The field's y, the gutter of 2 and the first line's ascent add up to the baseline on the
        // stage.
        double baseline = 10 + 2 + tf->getLineMetrics(0).ascent;
        std::vector<Piece> pieces;
        if (c.joined) {
            pieces.push_back({c.text, 12});
        } else {
            // Starts at the gutter, in the field's coordinates, and grows by each character's
            // single advance. Each box must start at that sum to within 1e-9, which rules out
            // kerning between Latin letters. The indices count UTF-16 units, so the text is
            // converted before it is walked; the 10 of the field's place is added when a piece
            // goes to the stage.
            double x = 2;
            std::u16string units = rt::toUtf16(c.text);
            for (std::size_t i = 0; i < units.size(); ++i) {
                ASSERT_TRUE(tf->getCharBoundaries(int(i)));
                EXPECT_NEAR(tf->getCharBoundaries(int(i))->x, x, 1e-9);
                x += rt::TextMetricsProvider::current().advance(units[i], f);
                pieces.push_back({rt::fromUtf16(units.substr(i, 1)), 10 + tf->getCharBoundaries(int(i))->x});
            }
        }
        auto expected = drawnByPango(200, 60, f, baseline, pieces);
        int differing = 0, inked = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 200; ++x) {
                // The reference lies in rows of 200, so the pixel at (x, y) has index y * 200 + x.
                // The pixel is compared with a wide tolerance of 40, for small differences in
                // antialiasing.
                std::uint32_t want = expected[std::size_t(y * 200 + x)];
                inked += channel(want, 8) < 0xC0;
                differing += !near(frame->getPixel(x, y), want, 40);
            }
        }
        // Makes sure the reference itself holds text, as two blank pictures would agree. Of the
        // 12000 pixels at most 3 may differ; letters left unjoined or read from the left would
        // change many more.
        EXPECT_GT(inked, 50);
        EXPECT_LE(differing, 3);
        if (c.joined) {
            PangoLayout* layout = brimble::PangoTextMetrics::newRunLayout();
            pango_layout_set_font_description(layout, brimble::FontRegistry::instance().describe(f));
            pango_layout_set_text(layout, c.text.data(), int(c.text.size()));
            PangoRectangle logical;
            // The logical rectangle gives the advance width of the whole shaped word, while the
            // ink rectangle, not asked for here, would leave out the bearings. Joined letters
            // differ in width from single ones, so a field that added up single advances would
            // miss this by more than 0.01.
            pango_layout_get_extents(layout, nullptr, &logical);
            g_object_unref(layout);
            EXPECT_NEAR(tf->textWidth(), double(logical.width) / PANGO_SCALE, 0.01);
        }
    }
}

} // namespace

namespace {

// A window draws a frame only when stageChanged says the stage may show otherwise: every change
// that moves a pixel must say so, and a stage left alone must not.
// The screen and the dimming under a popup are kept as one picture while the popup stands: every
// change under it, of the layers' order or of the way the frame is drawn shows on the next frame,
// as a fresh renderer draws it, on a target of the stage's size and through a window's scale and
// bars.
TEST_F(RendererTest, TheLayersUnderAPopupShowEveryChangeUnderIt)
{
    auto stage = rt::Stage::create(120, 90);
    stage->setColor(0x203040);
    auto screen = rt::Sprite::create();
    screen->setCacheAsBitmap(true);
    auto backdrop = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(120, 90, 0, 0, 0);
    backdrop->graphics().beginGradientFill("radial", {0xFFE0A0, 0x406080}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    backdrop->graphics().drawRect(0, 0, 120, 90);
    screen->addChild(backdrop);
    auto panel = rt::Sprite::create();
    panel->setCacheAsBitmap(true);
    rt::DropShadowFilter shadow;
    panel->setFilters({shadow});
    auto grandchild = square(10, 10, 20, 0xFF8000);
    panel->addChild(grandchild);
    screen->addChild(panel);
    auto masked = square(40, 10, 30, 0x0000FF);
    auto disc = rt::Shape::create();
    disc->graphics().beginFill(0xFFFFFF);
    disc->graphics().drawCircle(50, 20, 8);
    screen->addChild(masked);
    screen->addChild(disc);
    masked->setMask(disc);
    auto picture = rt::BitmapData::create(4, 4, true, 0xFF00FF00);
    auto shown = rt::Bitmap::create(picture);
    shown->setX(80);
    shown->setY(10);
    screen->addChild(shown);
    auto label = rt::TextField::create();
    label->setY(60);
    label->setText("ab");
    screen->addChild(label);
    auto note = rt::TextField::create();
    note->setX(40);
    note->setY(55);
    note->setWidth(40);
    note->setText("one two three");
    screen->addChild(note);
    auto overlayLayer = rt::Sprite::create();
    auto dim = rt::Sprite::create();
    dim->graphics().beginFill(0, 0.8);
    dim->graphics().drawRect(0, 0, 120, 90);
    overlayLayer->addChild(dim);
    auto loadingLayer = rt::Sprite::create();
    auto popupLayer = rt::Sprite::create();
    auto popup = square(30, 30, 40, 0xF0F0F0);
    popupLayer->addChild(popup);
    // The order of this list is the drawing order: the screen at the bottom, then the dimming, the
    // layer for loading, and the popup on top. The loading layer starts empty and gets a child in
    // a later step, which puts something new between layers that were kept together.
    for (const auto& layer : {screen, overlayLayer, loadingLayer, popupLayer})
        stage->addChild(layer);

    // A window's frame: black bars around the stage, clipped to it.
    auto windowFrame = [&](Renderer& r, const rt::Matrix& toDevice) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 150, 110);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        // Cuts the drawing to the stage's place in the window, 120 by 90 times the scale, so
        // nothing drawn past the stage reaches the bars. The largest window transform ends at 3 +
        // 144 = 147 and 1 + 108 = 109, just inside the surface of 150 by 110.
        cairo_rectangle(cr, toDevice.tx, toDevice.ty, 120 * toDevice.a, 90 * toDevice.d);
        cairo_clip(cr);
        r.drawStage(*stage, cr, toDevice);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s));
        // Copies the pixels as one block, which works because an ARGB32 surface of this width has
        // rows of exactly 150 * 4 bytes. The copy has to be made before the surface is destroyed.
        std::vector<std::uint32_t> out(px, px + 150 * 110);
        cairo_surface_destroy(s);
        return out;
    };
    // Later steps lean on earlier ones. When the popup and the dimming come back they still have
    // the alpha of 0.5 each was given before, and the popup its y of 3.5. Taking both away and
    // putting them back checks that a picture kept for the first arrangement is not shown for
    // another.
    const std::vector<Step> steps = {
        {"first drawing", [] {}},
        {"unchanged", [] {}},
        {"the popup comes in", [&] { popup->setY(3.5); }},
        {"the popup fades", [&] { popup->setAlpha(0.5); }},
        {"a grandchild moved", [&] { grandchild->setX(4); }},
        {"the shadow moved further",
            [&] {
                shadow.distance = 6;
                panel->setFilters({shadow});
            }},
        {"the mask moved", [&] { disc->setX(4); }},
        {"the picture's pixels changed", [&] { picture->setPixel32(1, 1, 0xFFFF0000); }},
        {"the text set", [&] { label->setText("cd"); }},
        {"one letter's colour", [&] { redden(*label, 1); }},
        {"the colour of the whole text", [&] { label->setTextColor(0x00FF00); }},
        {"one letter's size",
            [&] {
                rt::TextFormat large;
                large.size = 30;
                label->setTextFormat(large, 0, 1);
            }},
        {"the text's lines wrapped in its box", [&] { note->setWordWrap(true); }},
        {"the backdrop redrawn",
            [&] {
                backdrop->graphics().clear();
                backdrop->graphics().beginFill(0x808000);
                backdrop->graphics().drawRect(0, 0, 120, 90);
            }},
        {"the dimming lighter", [&] { dim->setAlpha(0.5); }},
        {"the popup gone, the dimming on top", [&] { popupLayer->removeChild(popup); }},
        {"the dimming gone", [&] { overlayLayer->removeChild(dim); }},
        {"both back",
            [&] {
                overlayLayer->addChild(dim);
                popupLayer->addChild(popup);
            }},
        {"a loading screen over the dimming", [&] { loadingLayer->addChild(square(50, 50, 10, 0x00FFFF)); }},
        {"the stage's colour", [&] { stage->setColor(0x102030); }},
        {"the screen moved", [&] { screen->setX(-2); }},
    };
    // One place on whole pixels, one at fractions of a pixel, and one with a scale of 1.2: kept
    // pixels can be copied straight in the first, while the other two also need them to fit the
    // fraction and the scale.
    const std::vector<rt::Matrix> windows
        = {rt::Matrix(1, 0, 0, 1, 15, 10), rt::Matrix(1, 0, 0, 1, 15.5, 10.25), rt::Matrix(1.2, 0, 0, 1.2, 3, 1)};
    // One renderer for each window, so that what it keeps belongs to one transform through all the
    // steps. The vector builds them in place at its full size; a Renderer cannot be copied or
    // moved, so the vector could not grow later.
    std::vector<Renderer> inWindows(windows.size());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Three times: the layers are kept on the second and painted from what was kept on the
        // third.
        const auto expected = Renderer().renderStage(*stage);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(differingPixels(*renderer.renderStage(*stage), *expected, 2), 0) << "frame " << frame;
        for (std::size_t w = 0; w < windows.size(); ++w) {
            Renderer freshRenderer;
            // The reference is drawn once for the step, through the same window transform and by a
            // renderer with nothing kept, and then serves all three frames.
            const auto fresh = windowFrame(freshRenderer, windows[w]);
            for (int frame = 0; frame < 3; ++frame) {
                const auto drawn = windowFrame(inWindows[w], windows[w]);
                int differing = 0;
                // The same measure as differingPixels, written out because a window's frame is a
                // plain vector and not a BitmapData.
                for (std::size_t i = 0; i < drawn.size(); ++i)
                    differing += !near(drawn[i], fresh[i], 2);
                EXPECT_EQ(differing, 0) << "window " << w << ", frame " << frame;
            }
        }
    }
}

TEST_F(RendererTest, AStageLeftAloneIsUnchangedAndEveryChangeOfItsDrawingIsSeen)
{
    auto stage = rt::Stage::create(120, 90);
    auto panel = rt::Sprite::create();
    panel->setCacheAsBitmap(true);
    rt::DropShadowFilter shadow;
    panel->setFilters({shadow});
    auto grandchild = square(0, 0, 20, 0xFF8000);
    panel->addChild(grandchild);
    stage->addChild(panel);
    auto tile = rt::BitmapData::create(4, 4, true, 0xFF00FF00);
    auto tiled = rt::Shape::create();
    tiled->graphics().beginBitmapFill(tile);
    tiled->graphics().drawRect(0, 40, 30, 30);
    stage->addChild(tiled);
    auto masked = square(40, 0, 30, 0x0000FF);
    auto disc = rt::Shape::create();
    disc->graphics().beginFill(0xFFFFFF);
    disc->graphics().drawCircle(50, 10, 8);
    stage->addChild(masked);
    stage->addChild(disc);
    masked->setMask(disc);
    auto added = square(80, 0, 20, 0xFF0000);
    added->setBlendMode("add");
    stage->addChild(added);
    auto label = rt::TextField::create();
    label->setY(70);
    label->setText("ab");
    stage->addChild(label);
    auto note = rt::TextField::create();
    note->setX(40);
    note->setY(70);
    note->setWidth(40);
    note->setText("one two three");
    stage->addChild(note);
    auto box = rt::StageText::create();
    box->setStage(stage);
    box->setViewPort(rt::Rectangle(60, 40, 50, 20));
    auto picture = rt::BitmapData::create(2, 2, false, 0xFF0000FF);
    auto view = rt::NativeOverlay::create();
    view->setBitmap(picture);
    view->setFrame(rt::Rectangle(60, 65, 20, 20));
    view->setStage(stage);
    // Starts as the identity. The last step assigns it a scale of 2 with the stage left alone: the
    // frame would show other pixels, so the transform has to be part of the comparison.
    rt::Matrix toDevice;

    // The first call has no earlier frame to compare with and answers true. It also sets the stage
    // that the first step's check is held against.
    EXPECT_TRUE(renderer.stageChanged(*stage, toDevice)) << "the first frame";
    const std::vector<Step> steps = {
        {"a grandchild moved", [&] { grandchild->setX(3); }},
        {"a grandchild hidden", [&] { grandchild->setVisible(false); }},
        {"the shadow moved further",
            [&] {
                shadow.distance = 6;
                panel->setFilters({shadow});
            }},
        {"the bitmap fill's pixels changed", [&] { tile->setPixel32(1, 1, 0xFFFF0000); }},
        {"the mask moved", [&] { disc->setX(4); }},
        {"the blend changed", [&] { added->setBlendMode("multiply"); }},
        {"a colour tint", [&] { added->setColorTransform(rt::ColorTransform(0.5, 1, 1, 1, 0, 0, 0, 0)); }},
        {"the text set", [&] { label->setText("cd"); }},
        {"one letter's colour", [&] { redden(*label, 1); }},
        {"the colour of the whole text", [&] { label->setTextColor(0x00FF00); }},
        {"the text's lines wrapped in its box", [&] { note->setWordWrap(true); }},
        {"the native text box typed into", [&] { box->setText("hello"); }},
        {"the device view's picture changed", [&] { picture->setPixel32(0, 0, 0xFF00FF00); }},
        {"the stage's colour", [&] { stage->setColor(0x102030); }},
        {"a child added", [&] { panel->addChild(square(5, 5, 5, 0xFFFFFF)); }},
        {"a child removed", [&] { stage->removeChild(tiled); }},
        {"the window's scale", [&] { toDevice = rt::Matrix(2, 0, 0, 2, 0, 0); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Three calls to a step, and their order matters, as a true answer takes the stage as the
        // new one to compare with. The first must be false, so the true after the change is owed
        // to that change alone; the third must be false again, which shows that the change was
        // taken in and is not reported twice.
        EXPECT_FALSE(renderer.stageChanged(*stage, toDevice)) << "left alone before the change";
        step.change();
        EXPECT_TRUE(renderer.stageChanged(*stage, toDevice));
        EXPECT_FALSE(renderer.stageChanged(*stage, toDevice)) << "left alone after it";
    }
}

// Measures as the fake does and notes each run laid out.
struct NotedMetrics : rt::FakeTextMetrics {
    // Collects the runs in the order they are shaped and is not cleared, so a row counts as laid
    // out if it was measured at any time since the metrics were installed, also while the list was
    // being built.
    std::vector<std::u16string> runs;
    RunShape shapeRun(std::u16string_view run, const rt::TextFormat& format) override
    {
        runs.emplace_back(run);
        // Hands the work on to the fake unchanged, so noting the run does not alter any width or
        // line break.
        return FakeTextMetrics::shapeRun(run, format);
    }
    bool laidOut(int row) const
    {
        // The name is plain ASCII, so widening each char to a UTF-16 unit spells the same text.
        // The match is on the whole string, which works because a row's text fits on one line and
        // reaches shapeRun as a single run; "row 1" is not found in "row 10".
        const std::string name = "row " + std::to_string(row);
        return std::find(runs.begin(), runs.end(), std::u16string(name.begin(), name.end())) != runs.end();
    }
};

// A long list's rows past its clip are neither drawn nor laid out, by the stage's reads either: a
// list of names in many scripts would load the fonts of rows no one sees for its first frame.
// Scrolled into view, a row is laid out and drawn.
TEST_F(RendererTest, RowsOfAListPastItsClipAreLaidOutOnlyOnceTheyComeIntoView)
{
    auto metrics = std::make_shared<NotedMetrics>();
    rt::TextMetricsProvider::install(metrics);
    // Takes the metrics away again when the test ends, whichever way it is left. The provider is
    // static to the runtime and would otherwise measure for the tests that follow.
    struct Uninstall {
        ~Uninstall() { rt::TextMetricsProvider::install(nullptr); }
    } uninstall;
    auto stage = rt::Stage::create(100, 60);
    auto list = rt::Sprite::create();
    // Rows are 20 high and the clip 60, so rows 0 to 2 lie in view and row i starts at 20 * i.
    for (int i = 0; i < 10; ++i) {
        auto row = rt::TextField::create();
        row->setY(20 * i);
        row->setHeight(20);
        row->setText("row " + std::to_string(i));
        list->addChild(row);
    }
    list->setScrollRect(rt::Rectangle(0, 0, 100, 60));
    stage->addChild(list);
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 60);
    // Asks stageChanged and then draws, as a window would, so both readings of the stage have
    // their chance to lay out a row that is out of sight. The frame is drawn whatever the answer
    // was, and the answer is handed back.
    auto draw = [&] {
        const bool changed = renderer.stageChanged(*stage, rt::Matrix());
        cairo_t* cr = cairo_create(frame);
        renderer.drawStage(*stage, cr, rt::Matrix());
        cairo_destroy(cr);
        return changed;
    };

    EXPECT_TRUE(draw());
    EXPECT_TRUE(metrics->laidOut(0));
    EXPECT_TRUE(metrics->laidOut(2));
    // Starts at 4 and leaves row 3 out: it begins at y = 60, exactly on the clip's edge, and the
    // test does not settle whether that counts as in view.
    for (int i = 4; i < 10; ++i)
        EXPECT_FALSE(metrics->laidOut(i)) << "row " << i;
    EXPECT_FALSE(draw()) << "left alone";
    // The view now runs from 120 to 180, where rows 6, 7 and 8 stand. The two rows checked must be
    // laid out by this frame, though the fields themselves did not change, only the rectangle
    // around them.
    list->setScrollRect(rt::Rectangle(0, 120, 100, 60));
    EXPECT_TRUE(draw());
    EXPECT_TRUE(metrics->laidOut(6));
    EXPECT_TRUE(metrics->laidOut(7));
    cairo_surface_destroy(frame);
}

// The size of each window surface in the tests below; pixelsOf() reads this many pixels, so it may
// be given only surfaces made with it.
constexpr int WindowWidth = 200, WindowHeight = 160;

// A window's frame: the stage through a scale and bars, drawn whole or over the last frame only
// inside the area the renderer says changed.
struct KeptFrameWindow {
    // Belongs to this window alone, since stageChanged compares with the last frame it answered
    // true for. Shared with a second window it would answer for whichever asked last, and one of
    // them would keep an old picture.
    Renderer renderer;
    // Lives as long as the window and is drawn over frame after frame, so a place the renderer
    // fails to report still shows the old pixels. The destructor releases it; the renderer beside
    // it cannot be copied, so neither can this struct, and the surface is released once.
    cairo_surface_t* frame {cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WindowWidth, WindowHeight)};
    ~KeptFrameWindow() { cairo_surface_destroy(frame); }

    // The area drawn, none for the whole frame.
    std::optional<rt::Rectangle> present(const rt::Stage& stage, const rt::Matrix& toDevice, bool& drawn)
    {
        // Asked once for each frame, before anything else, because the answer also moves the
        // renderer on to the stage as it stands. With false the surface is left as it is. The
        // return value is empty both then and for a whole frame, so callers tell the two apart by
        // this flag.
        drawn = renderer.stageChanged(stage, toDevice);
        if (!drawn)
            return std::nullopt;
        // Read after stageChanged has answered true, as it speaks of the change that call found.
        const auto area = renderer.changedArea();
        cairo_t* cr = cairo_create(frame);
        if (area) {
            // The clip holds the whole drawing to the changed area and leaves the rest of the old
            // frame standing. Nothing is cleared first: the stage's own colour is drawn under the
            // display list and covers what was there. For a whole frame, the other branch paints
            // the bars black instead.
            cairo_rectangle(cr, area->x, area->y, area->width, area->height);
            cairo_clip(cr);
        } else {
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
        }
        renderer.drawStage(stage, cr, toDevice);
        cairo_destroy(cr);
        cairo_surface_flush(frame);
        return area;
    }
};

// Copies the frame row by row, using the stride in bytes, and keeps the alpha byte, so two frames
// can be compared in all four channels.
std::vector<std::uint32_t> pixelsOf(cairo_surface_t* s)
{
    const auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    std::vector<std::uint32_t> out;
    for (int y = 0; y < WindowHeight; ++y)
        for (int x = 0; x < WindowWidth; ++x)
            out.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x]);
    return out;
}

// A new window has a new renderer, whose first stageChanged is true and gives no area, so
// present() draws the whole frame. The frame takes the same path as the tested one, bars included,
// and differs only in having no past.
std::vector<std::uint32_t> drawnWhole(const rt::Stage& stage, const rt::Matrix& toDevice)
{
    KeptFrameWindow fresh;
    bool drawn = false;
    fresh.present(stage, toDevice, drawn);
    return pixelsOf(fresh.frame);
}

// Like Step, with a bound on how much of the frame may be drawn again. The bound holds for the
// width and for the height of the area, each on its own.
struct AreaStep {
    std::string name;
    std::function<void()> change;
    // The widest area the change may be drawn in, in device pixels; 0 for the whole frame.
    double most;
};

// A frame drawn over the last one only where the renderer says the stage changed shows what a
// frame drawn whole shows, change after change; a change to a small object is drawn in a small
// area, and a change that could lie anywhere draws the whole frame.
TEST_F(RendererTest, AFrameDrawnWhereTheStageChangedShowsWhatTheWholeFrameShows)
{
    auto stage = rt::Stage::create(100, 80);
    stage->setColor(0x203040);
    auto backdrop = rt::Shape::create();
    rt::Matrix box;
    box.createGradientBox(100, 80, 0, 0, 0);
    backdrop->graphics().beginGradientFill("radial", {0xFFE0A0, 0x406080}, {1, 1}, {0, 255}, box, "pad", "rgb", 0);
    backdrop->graphics().drawRect(0, 0, 100, 80);
    stage->addChild(backdrop);
    auto screen = rt::Sprite::create();
    stage->addChild(screen);
    auto wheel = square(5, 5, 6, 0xFF8000);
    screen->addChild(wheel);
    auto panel = rt::Sprite::create();
    panel->setX(40);
    panel->setY(8);
    panel->setCacheAsBitmap(true);
    panel->setFilters({rt::DropShadowFilter()});
    panel->addChild(square(0, 0, 20, 0xE0E0E0));
    auto inPanel = square(4, 4, 5, 0x0000FF);
    panel->addChild(inPanel);
    screen->addChild(panel);
    auto list = rt::Sprite::create();
    list->setY(40);
    // Shows 30 of the 60 units the rows take up, and the disc below masks it as well. A change in
    // this list may thus be bounded by the scroll rectangle, and scrolling it moves the mask along
    // with the rows, as the disc is a child of the list.
    list->setScrollRect(rt::Rectangle(0, 0, 50, 30));
    std::vector<std::shared_ptr<rt::Shape>> rows;
    for (int i = 0; i < 6; ++i) {
        rows.push_back(square(2, i * 10.0, 9, 0x30A030 + 0x10 * std::uint32_t(i)));
        list->addChild(rows.back());
    }
    auto disc = rt::Shape::create();
    disc->graphics().beginFill(0xFFFFFF);
    disc->graphics().drawCircle(25, 15, 14);
    list->addChild(disc);
    list->setMask(disc);
    screen->addChild(list);
    auto plainList = rt::Sprite::create();
    plainList->setX(55);
    plainList->setY(62);
    plainList->setScrollRect(rt::Rectangle(0, 0, 30, 12));
    for (int i = 0; i < 4; ++i)
        plainList->addChild(square(1, i * 6.0, 5, 0xA03030 + 0x20 * std::uint32_t(i)));
    screen->addChild(plainList);
    auto label = rt::TextField::create();
    label->setX(60);
    label->setY(50);
    label->setText("12");
    screen->addChild(label);
    // A screen kept as a bitmap under a popup, no filters on it.
    auto card = rt::Sprite::create();
    card->setX(72);
    card->setY(34);
    card->setCacheAsBitmap(true);
    card->addChild(square(0, 0, 20, 0x808080));
    auto inCard = square(2, 2, 4, 0x00FF00);
    card->addChild(inCard);
    screen->addChild(card);
    auto dim = rt::Sprite::create();
    dim->graphics().beginFill(0, 0.3);
    dim->graphics().drawRect(70, 0, 30, 30);
    stage->addChild(dim);
    // Made here but not yet on the stage; a later step adds it. It is then hidden, shown and
    // removed, and each time its 4 units, about 7 pixels through the scale of 1.7, have to be
    // drawn again, including when nothing is left there to draw.
    auto dot = square(90, 70, 4, 0xFFFFFF);

    // Through a window's scale and bars.
    const rt::Matrix toDevice(1.7, 0, 0, 1.7, 15, 12);
    // Through the scale of 1.7 the stage of 100 by 80 takes 170 by 136 pixels at (15, 12), inside
    // a window of 200 by 160. Most edges fall between pixels, so the reported area has to be
    // rounded outwards to hold the partly covered ones.
    KeptFrameWindow window;
    bool drawn = false;
    EXPECT_FALSE(window.present(*stage, toDevice, drawn)) << "the first frame is drawn whole";
    EXPECT_TRUE(drawn);

    // The bounds are loose but tell a local change from a large one. The wheel's move from 0 to
    // 1.5 has to cover its old and its new place, 7.5 units or about 13 pixels wide, against a
    // bound of 40. Moving the whole screen, swapping the drawing order and changing the stage's
    // colour must give no area. An object sent off the stage still needs the place it left drawn
    // again.
    const std::vector<AreaStep> steps = {
        {"a small object moved", [&] { wheel->setX(1.5); }, 40},
        {"a small object turned", [&] { wheel->setRotation(30); }, 40},
        {"a text counted on", [&] { label->setText("13"); }, 220},
        {"an object inside a shadowed panel", [&] { inPanel->setY(7.3); }, 90},
        {"the panel's alpha", [&] { panel->setAlpha(0.5); }, 90},
        {"an object inside a container kept as a bitmap", [&] { inCard->setX(4.5); }, 20},
        {"and again", [&] { inCard->setY(4.5); }, 20},
        {"the container kept as a bitmap moved", [&] { card->setX(73); }, 60},
        {"a masked list scrolled", [&] { list->setScrollRect(rt::Rectangle(0, 7.5, 50, 30)); }, 120},
        {"a list scrolled", [&] { plainList->setScrollRect(rt::Rectangle(0, 4.5, 30, 12)); }, 60},
        {"a list's view grown", [&] { plainList->setScrollRect(rt::Rectangle(0, 4.5, 30, 16)); }, 60},
        {"a row of the masked list", [&] { rows[1]->setX(6); }, 120},
        {"the mask moved", [&] { disc->setX(3); }, 120},
        {"an object added", [&] { screen->addChild(dot); }, 20},
        {"an object hidden", [&] { dot->setVisible(false); }, 20},
        {"an object shown again", [&] { dot->setVisible(true); }, 20},
        {"an object removed", [&] { screen->removeChild(dot); }, 20},
        {"a container moved", [&] { screen->setX(2.25); }, 0},
        {"two objects drawn in the other order", [&] { screen->swapChildren(wheel, label); }, 0},
        {"the dimming's colour", [&] { dim->setAlpha(0.6); }, 60},
        {"an object moved off the stage", [&] { wheel->setX(-300); }, 40},
        {"the stage's colour", [&] { stage->setColor(0x102030); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Draws over the frame of the step before, inside the reported area alone. An area too
        // small in any step leaves old pixels behind, which the comparison below finds.
        const auto area = window.present(*stage, toDevice, drawn);
        EXPECT_TRUE(drawn);
        if (step.most == 0) {
            EXPECT_FALSE(area) << "drawn whole";
        } else {
            EXPECT_TRUE(area) << "drawn in part";
            // A missing area counts as the whole window here, so the bound is checked without
            // reading an empty optional, and the step fails where its bound is below the window's
            // size.
            EXPECT_LE(area.value_or(rt::Rectangle(0, 0, WindowWidth, WindowHeight)).width, step.most);
            EXPECT_LE(area.value_or(rt::Rectangle(0, 0, WindowWidth, WindowHeight)).height, step.most);
        }
        const auto shown = pixelsOf(window.frame);
        const auto whole = drawnWhole(*stage, toDevice);
        int differing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Goes through all four bytes, alpha too, and asks for exact equality. The break
            // counts a pixel once however many of its channels differ.
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((shown[i] >> shift) & 0xFF) - int((whole[i] >> shift) & 0xFF)) > 0) {
                    ++differing;
                    break;
                }
        }
        EXPECT_EQ(differing, 0);
        // With no change since, the window must have nothing to draw. This also leaves the
        // renderer comparing with the present stage, so the next step's area covers that step's
        // change and no older one.
        window.present(*stage, toDevice, drawn);
        EXPECT_FALSE(drawn) << "left alone after it";
    }
}

} // namespace
