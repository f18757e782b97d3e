/*
 * Walks a media group's thumbnail array with the inherited cursor, handing out ThumbnailData.
 */
#pragma once

#include "music/youtube/feed/FeedIterator.h"
#include "music/youtube/feed/ThumbnailData.h"

namespace brimble {

class ThumbnailIterator : public FeedIterator<ThumbnailData> {
public:
    using FeedIterator::FeedIterator;
};

} // namespace brimble
