/*
 * Reads one preview picture of a video: its address, its size and the moment it shows. Missing
 * texts read as empty and missing sizes as NaN.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

class ThumbnailData {
public:
    explicit ThumbnailData(rt::Value data)
        : _data(std::move(data))
    {
    }

    // Kept as text, for example "00:01:47.500", and not converted to a number.
    std::string time() const { return AbstractData::plainText(_data, "time").value_or(std::string()); }
    double height() const { return AbstractData::integer(AbstractData::member(_data, "height")); }
    double width() const { return AbstractData::integer(AbstractData::member(_data, "width")); }
    std::string url() const { return AbstractData::plainText(_data, "url").value_or(std::string()); }

private:
    rt::Value _data;
};

} // namespace brimble
