#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

// One author of a feed or an entry.
class AuthorData : public AbstractData {
public:
    using AbstractData::AbstractData;

    std::string name() const { return fromObj(_data, "name"); }
    std::string uri() const { return fromObj(_data, "uri"); }
    // The part of the uri after its last "/".
    std::string username() const
    {
        const std::string u = uri();
        const auto slash = u.rfind('/');
        return slash == std::string::npos ? u : u.substr(slash + 1);
    }
};

} // namespace brimble
