#include "tools/ToneGenerator.h"

#include "tools/EmbeddedSource.h"

#include <algorithm>
#include <cmath>

namespace brimble {

std::vector<std::uint8_t> ToneGenerator::tone(std::size_t index, double sampleRate)
{
    // A pentatonic ladder over two octaves keeps neighbouring effects apart; the lengths cycle
    // from a click's 80 ms to a fanfare's 400 ms.
    static constexpr int steps[] = {0, 2, 4, 7, 9};
    double semitones = 12.0 * static_cast<double>(index / 5 % 3) + steps[index % 5];
    double frequency = 440.0 * std::pow(2.0, semitones / 12.0);
    double seconds = 0.08 + 0.08 * static_cast<double>(index % 5);
    auto count = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        // A 5 ms attack and an exponential decay: no click at either end.
        double envelope = std::min(1.0, t / 0.005) * std::exp(-4.0 * t / seconds)
            * (1.0 - static_cast<double>(i) / static_cast<double>(count));
        double value = 0.5 * envelope * std::sin(2.0 * M_PI * frequency * t);
        auto sample = static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        auto bits = static_cast<std::uint16_t>(sample);
        out.push_back(static_cast<std::uint8_t>(bits >> 8));
        out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
    }
    return out;
}

std::string ToneGenerator::source(
    const std::vector<std::pair<std::string_view, std::string_view>>& sounds, double sampleRate)
{
    std::vector<EmbeddedSource::Entry> entries;
    for (std::size_t i = 0; i < sounds.size(); ++i)
        entries.emplace_back(std::string(sounds[i].second), tone(i, sampleRate));
    return EmbeddedSource::write("brimble_tones", "soundBundlerPcm", entries);
}

} // namespace brimble
