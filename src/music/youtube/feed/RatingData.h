#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

// An entry's rating; each figure read as an integer (an average of 4.6 is 4).
class RatingData {
public:
    explicit RatingData(rt::Value data)
        : _data(std::move(data))
    {
    }

    double min() const { return AbstractData::integer(AbstractData::member(_data, "min")); }
    double max() const { return AbstractData::integer(AbstractData::member(_data, "max")); }
    double numRaters() const { return AbstractData::integer(AbstractData::member(_data, "numRaters")); }
    double average() const { return AbstractData::integer(AbstractData::member(_data, "average")); }

private:
    rt::Value _data;
};

} // namespace brimble
