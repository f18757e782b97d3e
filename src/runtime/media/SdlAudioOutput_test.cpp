/*
 * Plays one short constant track twice through a real SdlAudioOutput, at full and at half volume,
 * and counts the resulting sample values in the file SDL wrote. The levels 0.5 and 0.25 are exact
 * as floats, so the counts can compare for equality.
 */
#include "runtime/media/SdlAudioOutput.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/media/PcmTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace rt::media {
namespace {

// SDL's disk driver writes what the device would play into a file, as fast as it can.
TEST(SdlAudioOutput, MixesAtTheChannelsVolumeUnderTheDiskDriver)
{
    auto file = std::filesystem::temp_directory_path() / ("brimble-audio-" + std::to_string(getpid()) + ".raw");
    // SDL reads these variables while opening the audio device, so they are set before open().
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    testing::ManualLoop loop;
    {
        std::string error;
        auto output = SdlAudioOutput::open(error);
        ASSERT_NE(output, nullptr) << error;
        constexpr std::size_t FRAMES = 4410;
        auto track = std::make_shared<PcmTrack>();
        std::vector<float> level(FRAMES * 2, 0.5f);
        track->append(level.data(), FRAMES);
        track->finish();

        for (double volume : {1.0, 0.5}) {
            bool done = false;
            auto voice = output->start(track, 0, 0, SoundTransform(volume), [&done] { done = true; });
            // Waiting for each playing to end keeps the two from overlapping and adding up to
            // 0.75.
            ASSERT_TRUE(loop->runUntil([&] { return done; }, 10000)) << volume;
            EXPECT_NEAR(voice->positionMs(), 100, 0.1);
        }
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> raw {std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(file);
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    // 4410 frames of two samples make 8820 at each level; the silence around them is 0 and is not
    // counted.
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0.5f), 8820);
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0.25f), 8820);
    unsetenv("SDL_AUDIODRIVER");
}

} // namespace
} // namespace rt::media
