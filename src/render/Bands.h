#pragma once

#include <functional>

namespace brimble {

// Pixel work cut into bands of rows (or lines) done side by side: a few threads kept for the
// process take the bands while the calling thread takes its share. A band's work must touch only
// its own rows; each row's pixels come out as they would from one pass, so the cut shows in no
// pixel. Script thread only: one job at a time; a band that hands out work of its own does it
// itself.
//
//   Bands::run(height, 256, [&](int first, int end) {
//       for (int y = first; y < end; ++y) fillRow(y);
//   });
class Bands {
public:
    Bands() = delete;

    // Threads drawing at most, the calling one with them.
    static constexpr int MostThreads = 4;

    // `work(first, end)` over [0, count), in as many bands as threads when `count` reaches
    // `least` times that many, else in fewer (one below `least` * 2, on the calling thread);
    // returns once every band is done. An exception a band throws is thrown here.
    static void run(int count, int least, const std::function<void(int first, int end)>& work);
};

} // namespace brimble
