/*
 * Adds typed access to the entries of a parsed feed. The four moving methods set the cursor and
 * then go through getAt(), which does the range check, so a step past either end returns null
 * while the cursor still moves. Stepping back in takes as many calls as stepping out did.
 */
#pragma once

#include "music/youtube/feed/AbstractFeed.h"
#include "music/youtube/feed/VideoData.h"

#include <memory>

namespace brimble {

// The video search's reply, handing its entries out as videos.
class VideoFeed : public AbstractFeed {
public:
    using AbstractFeed::AbstractFeed;

    std::shared_ptr<VideoData> next() { return getAt(++_feedPointer); }
    std::shared_ptr<VideoData> first() { return getAt(_feedPointer = 0); }
    std::shared_ptr<VideoData> last() { return getAt(_feedPointer = count() - 1); }
    std::shared_ptr<VideoData> previous() { return getAt(--_feedPointer); }
    std::shared_ptr<VideoData> getAt(double pos) const
    {
        // Written as a negation so that a NaN position fails too; the cast below needs a number in
        // range.
        if (!(pos >= 0 && pos < count()))
            return nullptr;
        return std::make_shared<VideoData>(_entries.asArray()->at(static_cast<std::size_t>(pos)));
    }
};

} // namespace brimble
