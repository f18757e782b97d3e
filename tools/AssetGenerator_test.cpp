/*
 * Writes a real application directory under the system's temporary path, then reads it back
 * through the descriptor loader and the PNG decoder, so writer and readers are checked against
 * each other.
 */
#include "tools/AssetGenerator.h"

#include "render/PngDecoder.h"
#include "runtime/loop/NativeApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using brimble::AssetGenerator;
namespace fs = std::filesystem;

std::vector<std::uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the program reads back: a descriptor it accepts and splashes of the sizes named.
TEST(AssetGenerator, WritesADirectoryTheProgramCanRead)
{
    // The process id keeps concurrent runs apart, and the extra "app" level means two missing
    // directories have to be created.
    fs::path dir = fs::temp_directory_path() / ("brimble-assets-" + std::to_string(::getpid())) / "app";
    // A process id can be reused, so leftovers of an earlier run are cleared first; otherwise
    // stale files could satisfy the checks.
    fs::remove_all(dir.parent_path());
    AssetGenerator::writeApplicationDirectory(dir);

    auto descriptor = rt::ApplicationDescriptor::load(dir / AssetGenerator::DESCRIPTOR_FILE);
    EXPECT_EQ(descriptor.id, "com.quillbrooke.brimble");
    EXPECT_EQ(descriptor.filename, "Brimble");
    EXPECT_EQ(descriptor.versionNumber, "3.6.0");
    EXPECT_EQ(descriptor.entitlements, "");

    ASSERT_EQ(AssetGenerator::splashes().size(), 3u);
    for (const auto& splash : AssetGenerator::splashes()) {
        auto image = brimble::PngDecoder::decode(readAll(dir / splash.file));
        // Fatal on purpose, since the next lines dereference the image.
        ASSERT_NE(image, nullptr) << splash.file;
        EXPECT_EQ(image->width(), splash.width);
        EXPECT_EQ(image->height(), splash.height);
        // Background at the corner, the disc's colour beside its hole.
        EXPECT_NE(
            image->getPixel(0, 0), image->getPixel(splash.width / 2 + splash.width / 5, int(splash.height * 0.45)));
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "Splash@2x.png"));
    // No partial file may remain beside the finished one.
    EXPECT_FALSE(fs::exists(dir / "Splash@2x.png.part"));
    fs::remove_all(dir.parent_path());
}

} // namespace
