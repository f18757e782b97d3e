#pragma once

#include "music/youtube/feed/CategoryData.h"
#include "music/youtube/feed/FeedIterator.h"

#include <string>
#include <vector>

namespace brimble {

class CategoryIterator : public FeedIterator<CategoryData> {
public:
    using FeedIterator::FeedIterator;

    // The terms of the categories of the scheme "keywords"; the walk in progress is kept.
    std::vector<std::string> keywords() { return collect("keywords", &CategoryData::term); }
    // The labels of the categories of the scheme "categories".
    std::vector<std::string> categorywords() { return collect("categories", &CategoryData::label); }

private:
    std::vector<std::string> collect(std::string_view scheme, std::string (CategoryData::*read)() const)
    {
        const double saved = _feedPointer;
        _feedPointer = -1;
        std::vector<std::string> words;
        while (auto category = next())
            if (category->scheme() == scheme)
                words.push_back(((*category).*read)());
        _feedPointer = saved;
        return words;
    }
};

} // namespace brimble
