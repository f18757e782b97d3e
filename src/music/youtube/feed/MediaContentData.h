/*
 * Reads one element of a media group's content array. Text members fall back to an empty string,
 * while numbers go through the integer reader, which yields NaN for a missing member.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

// One playable form of a video.
class MediaContentData {
public:
    explicit MediaContentData(rt::Value data)
        : _data(std::move(data))
    {
    }

    std::string expression() const { return AbstractData::plainText(_data, "expression").value_or(std::string()); }
    double duration() const { return AbstractData::integer(AbstractData::member(_data, "duration")); }
    // True just for the string "true"; a JSON boolean true counts as false here.
    bool isDefault() const
    {
        const rt::Value v = AbstractData::member(_data, "isDefault");
        return v.isString() && v.asString() == "true";
    }
    std::string type() const { return AbstractData::plainText(_data, "type").value_or(std::string()); }
    // When the member is missing this is NaN, which equals no number, so a comparison such as
    // format() == 6 simply fails.
    double format() const { return AbstractData::integer(AbstractData::member(_data, "yt$format")); }
    std::string url() const { return AbstractData::plainText(_data, "url").value_or(std::string()); }

private:
    rt::Value _data;
};

} // namespace brimble
