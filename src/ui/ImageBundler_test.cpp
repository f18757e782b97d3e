#include "ui/ImageBundler.h"

#include "app/log/Logger.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"

#include <gtest/gtest.h>

#include <set>

namespace brimble {
namespace {

TEST(ImageBundler, EveryConstantHasItsOwnPictureAndAServerNameCountsUpToItsFirstDot)
{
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

TEST(ImageBundler, ANameOutsideTheTableIsNullAndLogged)
{
    Logger::resetForTesting();
    Logger::setConsole([](const std::string&) {});
    std::vector<std::string> warnings;
    Logger::logCallback = [&](const std::string& title, const std::string& info, int level) {
        if (level == Logger::LEVEL_WARN)
            warnings.push_back(title + ": " + info);
    };
    for (const char* name : {"", "speedster4", "../duel1", "coins", "images"})
        EXPECT_FALSE(ImageBundler::create(name)) << name;
    Logger::resetForTesting();
    EXPECT_EQ(warnings.size(), 5u);
    EXPECT_EQ(warnings[1], "ImageBundler: No embedded image named speedster4");
}

} // namespace
} // namespace brimble
