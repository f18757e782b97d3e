/*
 * Hands bitmaps to a native function through a real extension context and checks what the function
 * could read. Its lambda stores each acquired bitmap in one local and counts refusals in another,
 * which the test compares after the calls.
 */
#include "runtime/extension/NativeBitmap.h"

#include "runtime/display/BitmapData.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

TEST(NativeBitmapTest, AHalfReadsTheBitmapItIsHandedAndNothingElse)
{
    rt::testing::ManualLoop loop;
    struct Seen {
        int width, height;
        bool alpha, premultiplied;
        std::uint32_t stride;
        std::vector<std::uint32_t> words;
    };
    std::vector<Seen> seen;
    int refused = 0;
    NativeExtension half;
    half.contextInitializer = [&](const std::shared_ptr<NativeContext>&, NativeFunctionTable& table) {
        table.emplace_back("look", [&](NativeContext&, const std::vector<Value>& args) {
            // Called without arguments, args is empty, so a default Value takes the place of
            // args[0] and is refused.
            auto held = NativeBitmap::acquire(args.empty() ? Value() : args[0]);
            if (!held) {
                ++refused;
                return Value::null();
            }
            const std::uint32_t* bits = held->bits32();
            // The words are copied while held is alive, since bits points into pixels that the
            // hold keeps. For the 3 by 2 bitmap that is 3 * 2 = 6 words.
            seen.push_back({held->width(), held->height(), held->hasAlpha(), held->isPremultiplied(),
                held->lineStride32(), std::vector<std::uint32_t>(bits, bits + held->lineStride32() * held->height())});
            return Value::null();
        });
    };
    NativeExtensionRegistry::registerExtension("test.bitmap", half);
    auto context = ExtensionContext::createExtensionContext("test.bitmap");
    ASSERT_TRUE(context);

    // Premultiplying would change the red of this half-transparent fill, so reading it back whole
    // shows straight alpha.
    auto see = BitmapData::create(3, 2, true, 0x80FF0000);
    // Pixel (2, 1) is word 1 * 3 + 2 = 5, the last of six, so finding it at the back confirms the
    // row order.
    see->setPixel32(2, 1, 0xFF00FF00);
    context->call("look", NativeBitmap::argument(see));
    auto opaque = BitmapData::create(1, 1, false, 0xFF123456);
    context->call("look", NativeBitmap::argument(opaque));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].width, 3);
    EXPECT_EQ(seen[0].height, 2);
    EXPECT_TRUE(seen[0].alpha);
    EXPECT_FALSE(seen[0].premultiplied);
    EXPECT_EQ(seen[0].stride, 3u);
    EXPECT_EQ(seen[0].words.front(), 0x80FF0000u);
    EXPECT_EQ(seen[0].words.back(), 0xFF00FF00u) << "rows top first, the last word the bottom right";
    EXPECT_FALSE(seen[1].alpha);

    // The object outlives its dispose(), so acquire() has to refuse it by its pixel count, not by
    // a null pointer.
    auto gone = BitmapData::create(2, 2);
    gone->dispose();
    context->call("look", NativeBitmap::argument(gone));
    context->call("look", NativeBitmap::argument(nullptr));
    context->call("look", Value("a text"));
    context->call("look");
    EXPECT_EQ(refused, 4) << "a disposed bitmap, none, a text, no argument";
    context->dispose();
    // The registered half refers to locals of this test and must be gone before they are.
    NativeExtensionRegistry::clear();
}

} // namespace
} // namespace rt
