/*
 * Tests the display helpers for text, names, bitmaps and movie clips without a renderer. The
 * bitmap tests put a recorder in place of the drawing, so they check the arguments handed to draw
 * and the pixel data as it was first filled. The name and capitalisation tests run tables of
 * inputs and expected results.
 */
#include "core/display/BitmapUtil.h"
#include "core/display/BrimUtil.h"
#include "core/display/MovieClipUtil.h"
#include "core/display/TextUtil.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brimble {
namespace {

TEST(TextUtilTest, CapitalizeWords)
{
    struct Row {
        const char* in;
        const char* out;
    };
    // The rows cover words that start with a digit, repeated, leading and trailing spaces, an
    // empty text, an accented letter, and a character that takes two UTF-16 units and has no
    // capital.
    const std::vector<Row> rows {
        {"red apple", "Red Apple"},
        {"eBook reader", "EBook Reader"},
        {"Already Done", "Already Done"},
        {"3rd place", "3rd Place"},
        {"two  spaces ", "Two  Spaces "},
        {" lead", " Lead"},
        {"", ""},
        {"élan vital", "Élan Vital"},
        {"\xF0\x9F\x8E\xB5 music", "\xF0\x9F\x8E\xB5 Music"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TextUtil::capitalizeWords(row.in), row.out) << row.in;
}

TEST(BrimUtilTest, DisplayNames)
{
    using O = std::optional<std::string>;
    struct Row {
        O first, last, user;
        const char* shown;
    };
    // The rows walk down the fallbacks: both names, first only, last only, user name, then "?".
    // Empty texts must act like absent ones.
    const std::vector<Row> rows {
        {"Mira", "stone", "mira77", "Mira s."},
        {"Mira", std::nullopt, "mira77", "Mira"},
        {std::nullopt, "Stone", "mira77", "S."},
        {"", "", "mira77", "mira77"},
        {"", "", "", "?"},
        {std::nullopt, std::nullopt, std::nullopt, "?"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BrimUtil::getBrimDisplayName(row.first, row.last, row.user), row.shown) << row.shown;

    // Has plain members rather than accessors, so the template takes its second branch and
    // converts dynamic values; the null first name must count as absent, not become a text.
    struct Profile {
        rt::Value firstName;
        rt::Value lastName;
        rt::Value userName;
    };
    Profile p {rt::Value::null(), "stone", "x"};
    EXPECT_EQ(BrimUtil::getBrimDisplayName(&p), "s.");
    EXPECT_EQ(BrimUtil::getBrimDisplayName(static_cast<const Profile*>(nullptr)), "?");
}

// Stands in for the renderer while it lives and keeps the arguments of the latest draw. Nothing is
// painted, so a bitmap keeps its starting fill.
struct DrawRecorder {
    DrawRecorder()
    {
        rt::BitmapData::setDrawHandler(
            [this](rt::BitmapData&, const rt::DisplayObject&, const rt::Matrix* m, const rt::ColorTransform*,
                const rt::Rectangle* clip, bool smoothing, std::string_view blend) {
                blendMode = std::string(blend);
                // Copied by value, because the pointers lead to locals of the helper that are gone
                // by the time the test looks.
                matrix = m ? std::optional<rt::Matrix>(*m) : std::nullopt;
                clipRect = clip ? std::optional<rt::Rectangle>(*clip) : std::nullopt;
                smoothed = smoothing;
                ++draws;
            });
    }
    // The handler captures this object, so it must be removed before the object goes away.
    ~DrawRecorder() { rt::BitmapData::setDrawHandler(nullptr); }
    std::optional<rt::Matrix> matrix;
    std::optional<rt::Rectangle> clipRect;
    bool smoothed {false};
    std::string blendMode;
    int draws {0};
};

TEST(BitmapUtilTest, SnapshotPutsTheBoundsCornerAtTheOrigin)
{
    DrawRecorder recorder;
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(-10, -20, 100, 50);
    auto data = BitmapUtil::takeSnapshot(*shape, 2);
    EXPECT_EQ(data->width(), 200);
    EXPECT_EQ(data->height(), 100);
    EXPECT_TRUE(data->transparent());
    // The last pixel of the 200 by 100 area: reading it as clear shows the transparent starting
    // fill.
    EXPECT_EQ(data->getPixel32(199, 99), 0x00000000u);
    ASSERT_EQ(recorder.draws, 1);
    EXPECT_TRUE(recorder.smoothed);
    EXPECT_FALSE(recorder.clipRect);
    EXPECT_EQ(recorder.matrix->a, 2);
    EXPECT_EQ(recorder.matrix->d, 2);
    // The bounds start at (-10, -20), so at scale 2 the shift that brings them to the origin is
    // (20, 40).
    EXPECT_EQ(recorder.matrix->tx, 20);
    EXPECT_EQ(recorder.matrix->ty, 40);
}

TEST(BitmapUtilTest, ConvertToBitmapIsAnOpaqueCopyOfTheDisplayedSize)
{
    DrawRecorder recorder;
    auto shape = rt::Shape::create();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(0, 0, 40, 30);
    shape->setX(5);
    shape->setScaleX(2);
    auto bitmap = BitmapUtil::convertToBitmap(*shape, false);
    auto data = bitmap->bitmapData();
    // The displayed width counts the object's scale: 40 * 2 = 80.
    EXPECT_EQ(data->width(), 80);
    EXPECT_EQ(data->height(), 30);
    EXPECT_FALSE(data->transparent());
    EXPECT_EQ(data->getPixel32(79, 29), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap->pixelSnapping(), "auto");
    EXPECT_FALSE(bitmap->smoothing());
    EXPECT_TRUE(bitmap->cacheAsBitmap());
    EXPECT_FALSE(recorder.smoothed);
    // The object's place in its parent is passed on, unlike in a snapshot, which moves the corner
    // to the origin.
    EXPECT_EQ(recorder.matrix->tx, 5);
    EXPECT_EQ(recorder.matrix->a, 2);
    EXPECT_EQ(recorder.clipRect->width, 80);
    EXPECT_EQ(recorder.blendMode, "normal");
    // The second call shows that the blend mode is read from the object on each conversion.
    shape->setBlendMode("add");
    BitmapUtil::convertToBitmap(*shape, false);
    EXPECT_EQ(recorder.blendMode, "add");

    // The width 20.9 is truncated to 20, not rounded to 21.
    auto clipped = BitmapUtil::convertToBitmap(*shape, true, rt::Rectangle {10, 10, 20.9, 5});
    EXPECT_EQ(clipped->bitmapData()->width(), 20);
    EXPECT_TRUE(clipped->bitmapData()->transparent());
    EXPECT_EQ(clipped->bitmapData()->getPixel32(0, 0), 0xFFFFFFFFu);
}

// An empty sprite has no size, so creating the pixel data throws before any drawing; that is why
// no recorder is needed here.
TEST(BitmapUtilTest, AnEmptyObjectIsAClearError)
{
    auto empty = rt::Sprite::create();
    EXPECT_THROW(BitmapUtil::takeSnapshot(*empty), rt::ArgumentError);
    EXPECT_THROW(BitmapUtil::convertToBitmap(*empty), rt::ArgumentError);
}

// The tree has a chain of three clips plus a clip inside a plain sprite. The chain must stop,
// while the clip behind the sprite plays on.
TEST(MovieClipUtilTest, StopsNestedClipsButNotThoseBehindOtherContainers)
{
    auto outer = rt::MovieClip::create();
    auto inner = rt::MovieClip::create();
    auto innermost = rt::MovieClip::create();
    auto plain = rt::Sprite::create();
    auto hidden = rt::MovieClip::create();
    // A shape among the children checks that one that is not a clip is passed over.
    outer->addChild(rt::Shape::create());
    outer->addChild(inner);
    inner->addChild(innermost);
    outer->addChild(plain);
    plain->addChild(hidden);
    MovieClipUtil::stopRecursively(outer.get());
    EXPECT_FALSE(outer->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_FALSE(innermost->isPlaying());
    EXPECT_TRUE(hidden->isPlaying());
    // Passes if the call returns without a crash.
    MovieClipUtil::stopRecursively(nullptr);
}

} // namespace
} // namespace brimble
