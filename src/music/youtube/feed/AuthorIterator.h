/*
 * Walks an array of author records with the inherited cursor, handing them out as AuthorData.
 */
#pragma once

#include "music/youtube/feed/AuthorData.h"
#include "music/youtube/feed/FeedIterator.h"

namespace brimble {

class AuthorIterator : public FeedIterator<AuthorData> {
public:
    using FeedIterator::FeedIterator;
};

} // namespace brimble
