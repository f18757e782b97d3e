/*
 * Walks a media group's content array with the inherited cursor, handing out MediaContentData.
 */
#pragma once

#include "music/youtube/feed/FeedIterator.h"
#include "music/youtube/feed/MediaContentData.h"

namespace brimble {

class MediaContentIterator : public FeedIterator<MediaContentData> {
public:
    using FeedIterator::FeedIterator;
};

} // namespace brimble
