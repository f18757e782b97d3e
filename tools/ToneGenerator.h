#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimble {

// Makes the game's compiled-in sound effects: short tones of our own, one pitch and length per
// asset, as the raw samples SoundBundler plays (16-bit signed mono, big-endian, at its rate).
class ToneGenerator {
public:
    ToneGenerator() = delete;

    // The samples of the `index`th asset of the table.
    static std::vector<std::uint8_t> tone(std::size_t index, double sampleRate);
    // A source defining brimble::embedded::soundBundlerPcm(asset) over every asset's samples.
    static std::string source(
        const std::vector<std::pair<std::string_view, std::string_view>>& sounds, double sampleRate);
};

} // namespace brimble
