#include "tools/AssetGenerator.h"

#include "render/PngEncoder.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace brimble {

namespace {

constexpr std::uint32_t BACKGROUND = 0xFF2B1B4A;
constexpr std::uint32_t DISC = 0xFFF2B134;
constexpr std::uint32_t HOLE = 0xFF2B1B4A;

void writeFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    // Written beside the target and renamed, so that an interrupted build leaves no half file.
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        throw std::runtime_error("cannot write " + path.string() + ": " + ec.message());
}

} // namespace

const std::vector<AssetGenerator::Splash>& AssetGenerator::splashes()
{
    static const std::vector<Splash> all = {
        {"Splash-568h@2x.png", 640, 1136},
        {"Splash@2x.png", 640, 960},
        {"Splash-Portrait@2x~ipad.png", 1536, 2048},
    };
    return all;
}

std::string AssetGenerator::descriptorText()
{
    std::string text = "# Written by the build; read by the program at start.\n";
    text += "id = " + std::string(APPLICATION_ID) + "\n";
    text += "filename = " + std::string(FILENAME) + "\n";
    text += "versionNumber = " + std::string(VERSION_NUMBER) + "\n";
    return text;
}

std::shared_ptr<rt::BitmapData> AssetGenerator::drawSplash(int width, int height)
{
    auto bitmap = rt::BitmapData::create(width, height, false, BACKGROUND);
    // A disc with a hole, like a record, a little above the middle.
    double cx = width / 2.0;
    double cy = height * 0.45;
    double outer = width * 0.3;
    double inner = width * 0.06;
    for (int y = int(cy - outer); y <= int(cy + outer); ++y) {
        for (int x = int(cx - outer); x <= int(cx + outer); ++x) {
            double dx = x + 0.5 - cx;
            double dy = y + 0.5 - cy;
            double d2 = dx * dx + dy * dy;
            if (d2 <= outer * outer)
                bitmap->setPixel32(x, y, d2 <= inner * inner ? HOLE : DISC);
        }
    }
    return bitmap;
}

void AssetGenerator::writeApplicationDirectory(const std::filesystem::path& directory)
{
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec)
        throw std::runtime_error("cannot create " + directory.string() + ": " + ec.message());
    std::string descriptor = descriptorText();
    writeFile(directory / DESCRIPTOR_FILE, descriptor.data(), descriptor.size());
    for (const Splash& splash : splashes()) {
        std::vector<std::uint8_t> png = PngEncoder::encode(*drawSplash(splash.width, splash.height));
        writeFile(directory / splash.file, png.data(), png.size());
    }
}

} // namespace brimble
