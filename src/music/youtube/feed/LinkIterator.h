/*
 * Walks an array of links with the inherited cursor, handing them out as LinkData.
 */
#pragma once

#include "music/youtube/feed/FeedIterator.h"
#include "music/youtube/feed/LinkData.h"

namespace brimble {

class LinkIterator : public FeedIterator<LinkData> {
public:
    using FeedIterator::FeedIterator;
};

} // namespace brimble
