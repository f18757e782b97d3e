#pragma once

#include "runtime/display/BitmapData.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

// Draws the game's compiled-in images (the achievement badges and the pile of coins) and writes
// them as one C++ source the UI library embeds. The pictures are ours: a disc in the family's
// colour with one ring per grade.
class BadgeGenerator {
public:
    BadgeGenerator() = delete;

    static constexpr int SIZE = 96;

    // The image of an asset name ("speedster2_png", "coins_png").
    static std::shared_ptr<rt::BitmapData> draw(std::string_view asset);
    // A source defining brimble::embedded::imageBundlerPng(asset) over every asset's PNG bytes.
    static std::string source(const std::vector<std::pair<std::string_view, std::string_view>>& images);
};

} // namespace brimble
