/*
 * Checks the image table against the real decoder, then the two ways a lookup ends in null: a name
 * outside the table and a picture that cannot be decoded. The fixture installs the decoder around
 * its tests, while the last test stands outside it to run without one.
 */
#include "ui/ImageBundler.h"

#include "core/log/Logger.h"
#include "render/ImageDecoder.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Loader.h"

#include <gtest/gtest.h>

#include <set>

namespace brimble {
namespace {

// The pictures decode through the runtime's installed decoder, the renderer's as in the program.
class ImageBundlerTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Loader::setPixelDecoder(ImageDecoder::decode); }
    // The decoder is static state, so leaving it set would let the last test decode its picture.
    void TearDown() override { rt::Loader::setPixelDecoder(nullptr); }
};

TEST_F(ImageBundlerTest, EveryConstantHasItsOwnPictureAndAServerNameCountsUpToItsFirstDot)
{
    // Equal pixel vectors collapse in the set, so 32 entries prove that no two constants share a
    // picture.
    std::set<std::vector<std::uint32_t>> pictures;
    for (const auto& [name, asset] : ImageBundler::images()) {
        auto bitmap = ImageBundler::create(name);
        ASSERT_TRUE(bitmap) << name;
        pictures.insert(bitmap->bitmapData()->pixels());
    }
    EXPECT_EQ(ImageBundler::images().size(), 32u);
    EXPECT_EQ(pictures.size(), 32u);
    auto served = ImageBundler::create("speedster2.png.old");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->bitmapData()->pixels(), ImageBundler::create("speedster2")->bitmapData()->pixels());
}

TEST_F(ImageBundlerTest, ANameOutsideTheTableIsNullAndLogged)
{
    Logger::resetForTesting();
    Logger::setConsole([](const std::string&) {});
    std::vector<std::string> warnings;
    Logger::logCallback = [&](const std::string& title, const std::string& info, int level) {
        if (level == Logger::LEVEL_WARN)
            warnings.push_back(title + ": " + info);
    };
    // "../duel1" is cut to nothing at its leading dot, and "coins" misses because the constant is
    // "coinsPile".
    for (const char* name : {"", "speedster4", "../duel1", "coins", "images"})
        EXPECT_FALSE(ImageBundler::create(name)) << name;
    Logger::resetForTesting();
    EXPECT_EQ(warnings.size(), 5u);
    EXPECT_EQ(warnings[1], "ImageBundler: No embedded image named speedster4");
}

TEST(ImageBundler, WithoutAPictureDecoderTheImageIsNullAndLogged)
{
    Logger::resetForTesting();
    Logger::setConsole([](const std::string&) {});
    int warnings = 0;
    Logger::logCallback
        = [&](const std::string&, const std::string&, int level) { warnings += level == Logger::LEVEL_WARN; };
    // "duel1" is in the table, so the null here comes from the decode, not the lookup.
    EXPECT_FALSE(ImageBundler::create("duel1"));
    Logger::resetForTesting();
    EXPECT_EQ(warnings, 1);
}

} // namespace
} // namespace brimble
