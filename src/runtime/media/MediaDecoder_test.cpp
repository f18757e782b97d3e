#include "runtime/media/MediaDecoder.h"

#include "runtime/media/PcmTrack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rt::media {
namespace {

// Silent MPEG-1 Layer III frames at 32 kbit/s: a header, then zeros (no bits for any granule).
// Eight of them are enough for the demuxer to take the bytes for MP3.
struct Frames {
    bool mono {false};
    int rate {44100}; // 44100 or 48000
};

std::vector<std::uint8_t> mp3(std::initializer_list<Frames> runs)
{
    std::vector<std::uint8_t> bytes;
    for (const Frames& run : runs) {
        for (int i = 0; i < 8; ++i) {
            const std::size_t size = 144 * 32000 / static_cast<std::size_t>(run.rate);
            const auto rateBits = static_cast<std::uint8_t>(run.rate == 48000 ? 0x04 : 0x00);
            const std::uint8_t header[] = {0xFF, 0xFB, static_cast<std::uint8_t>(0x10 | rateBits),
                static_cast<std::uint8_t>(run.mono ? 0xC0 : 0x00)};
            bytes.insert(bytes.end(), std::begin(header), std::end(header));
            bytes.resize(bytes.size() + size - sizeof header);
        }
    }
    return bytes;
}

TEST(MediaDecoder, AStreamWhoseFramesChangeLayoutOrRateFailsInsteadOfReachingTheResampler)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        DecodeFailure expected;
        double lengthMs; // of a body that plays: its 16 frames of 1152 samples
    } cases[] = {
        {"stereo throughout", mp3({{}, {}}), DecodeFailure::None, 16 * 1152 * 1000.0 / 44100},
        {"mono throughout", mp3({{true}, {true}}), DecodeFailure::None, 16 * 1152 * 1000.0 / 44100},
        {"48 kHz throughout", mp3({{false, 48000}, {false, 48000}}), DecodeFailure::None, 16 * 1152 * 1000.0 / 48000},
        {"stereo, then mono", mp3({{}, {true}}), DecodeFailure::NotMedia, 0},
        {"mono, then stereo", mp3({{true}, {}}), DecodeFailure::NotMedia, 0},
        {"44.1 kHz, then 48 kHz", mp3({{}, {false, 48000}}), DecodeFailure::NotMedia, 0},
    };
    for (const auto& c : cases) {
        PcmTrack track;
        EXPECT_EQ(MediaDecoder::decodeAll(c.bytes.data(), c.bytes.size(), track), c.expected) << c.name;
        if (c.expected == DecodeFailure::None) {
            EXPECT_NEAR(track.lengthMs(), c.lengthMs, 30) << c.name;
        }
    }
}

} // namespace
} // namespace rt::media
