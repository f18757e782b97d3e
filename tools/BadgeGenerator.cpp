/*
 * Turns asset names into disc images and packs their PNG bytes into one generated C++ source. The
 * name alone decides the picture, so repeated runs draw the same pixels.
 */
#include "tools/BadgeGenerator.h"

#include "render/PngEncoder.h"
#include "tools/EmbeddedSource.h"

#include <cmath>
#include <cstdio>

namespace brimble {

namespace {

std::uint32_t colourOf(std::string_view family)
{
    // 32-bit FNV-1a, relying on unsigned wraparound.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : family)
        h = (h ^ c) * 16777619u;
    // Opaque, with each channel held between 0x30 and 0x7F, dark enough for the white rings to
    // show.
    return 0xFF000000u | (h & 0x7F7F7F) | 0x303030;
}

} // namespace

std::shared_ptr<rt::BitmapData> BadgeGenerator::draw(std::string_view asset)
{
    std::string_view name = asset.substr(0, asset.rfind("_png"));
    int grade = 0;
    // "speedster2_png" gives grade 2 and family "speedster", so all grades of a family share one
    // colour. A final 4 would stay in the name.
    if (!name.empty() && name.back() >= '1' && name.back() <= '3') {
        grade = name.back() - '0';
        name.remove_suffix(1);
    }
    auto bitmap = rt::BitmapData::create(SIZE, SIZE, true, 0x00FFFFFF);
    std::uint32_t fill = name == "coins" ? 0xFFE8B923u : colourOf(name);
    double c = (SIZE - 1) / 2.0;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            double r = std::hypot(x - c, y - c);
            // Pixels beyond radius 47 stay transparent.
            if (r > SIZE / 2.0 - 1)
                continue;
            std::uint32_t colour = fill;
            // One white ring per grade near the rim.
            for (int g = 0; g < grade; ++g) {
                // Radii 42, 36 and 30 for grades up to 3.
                double ring = SIZE / 2.0 - 6 - g * 6;
                if (std::abs(r - ring) < 1.5)
                    colour = 0xFFFFFFFFu;
            }
            bitmap->setPixel32(x, y, colour);
        }
    }
    return bitmap;
}

std::string BadgeGenerator::source(const std::vector<std::pair<std::string_view, std::string_view>>& images)
{
    std::vector<EmbeddedSource::Entry> entries;
    for (const auto& [constant, asset] : images)
        entries.emplace_back(std::string(asset), PngEncoder::encode(*draw(asset)));
    return EmbeddedSource::write("brimble_badges", "imageBundlerPng", entries);
}

} // namespace brimble
