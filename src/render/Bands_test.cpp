#include "render/Bands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

using brimble::Bands;

// Every item is worked on exactly once, in bands that follow each other, whatever the count and
// the least band: the bands' pixels land where one pass would have put them.
TEST(Bands, EveryItemIsDoneOnceInBandsThatFollowEachOther)
{
    struct Case {
        int count;
        int least;
    };
    for (const Case c : {Case {0, 1}, Case {1, 1}, Case {7, 8}, Case {15, 8}, Case {16, 8}, Case {2208, 64},
             Case {1001, 1}, Case {5, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + " by at least " + std::to_string(c.least));
        std::vector<std::atomic<int>> done(static_cast<std::size_t>(c.count));
        std::atomic<int> bands {0}, smallest {c.count + 1};
        Bands::run(c.count, c.least, [&](int first, int end) {
            ASSERT_LE(0, first);
            ASSERT_LT(first, end);
            ASSERT_LE(end, c.count);
            for (int i = first; i < end; ++i)
                ++done[static_cast<std::size_t>(i)];
            ++bands;
            for (int was = smallest; end - first < was && !smallest.compare_exchange_weak(was, end - first);) { }
        });
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(done[static_cast<std::size_t>(i)], 1) << "item " << i;
        EXPECT_LE(bands, Bands::MostThreads);
        // A band shorter than the least asked for only where the whole is.
        if (bands > 1) {
            EXPECT_GE(smallest, std::max(1, c.least));
        }
    }
}

// A band that cuts its own work into bands does it itself (every thread may be busy with the
// outer job), and a band's exception reaches the caller once every band is done.
TEST(Bands, InnerWorkAndFailuresComeBackToTheCaller)
{
    std::atomic<int> inner {0};
    Bands::run(64, 8, [&](int first, int end) { Bands::run(end - first, 1, [&](int a, int b) { inner += b - a; }); });
    EXPECT_EQ(inner, 64);

    EXPECT_THROW(Bands::run(64, 8,
                     [&](int first, int) {
                         if (first == 0)
                             throw std::runtime_error("band failed");
                     }),
        std::runtime_error);
    // The pool takes the next job as usual.
    std::atomic<int> after {0};
    Bands::run(64, 8, [&](int first, int end) { after += end - first; });
    EXPECT_EQ(after, 64);
}

} // namespace
