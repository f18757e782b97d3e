#include "runtime/media/PcmTrack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using rt::media::PcmTrack;

// Frame f holds the samples 2f and 2f + 1, so a misplaced or stale frame shows.
void writeFrames(float* at, std::size_t first, std::size_t count)
{
    for (std::size_t f = 0; f < count; ++f) {
        at[2 * f] = static_cast<float>(2 * (first + f));
        at[2 * f + 1] = static_cast<float>(2 * (first + f) + 1);
    }
}

TEST(PcmTrack, FramesWrittenInPlaceAreSeenOnlyOnceCommittedAndSurviveGrowth)
{
    PcmTrack track;
    track.reserve(4);
    writeFrames(track.room(3), 0, 3);
    EXPECT_EQ(track.frames(), 0u);
    track.commit(2); // the decoder made fewer frames than it asked room for
    EXPECT_EQ(track.frames(), 2u);

    // Far past what was reserved: the committed frames move with the samples.
    writeFrames(track.room(1000), 2, 1000);
    track.commit(1000);
    std::vector<float> appended(2 * 5);
    writeFrames(appended.data(), 1002, 5);
    track.append(appended.data(), 5);
    track.append(nullptr, 0);
    ASSERT_EQ(track.frames(), 1007u);

    std::vector<float> all(2 * 1007);
    ASSERT_EQ(track.read(0, all.data(), 2000), 1007u);
    for (std::size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], static_cast<float>(i)) << "sample " << i;
    EXPECT_EQ(track.read(1007, all.data(), 1), 0u);

    track.room(1);
    EXPECT_THROW(track.commit(1u << 20), std::logic_error);
    EXPECT_EQ(track.frames(), 1007u);
}

} // namespace
