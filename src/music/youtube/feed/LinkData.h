/*
 * Reads one link of a feed or entry: its relation, media type and address. The relation is cut
 * down to its short name, so callers compare that and not the whole schema address.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

class LinkData : public AbstractData {
public:
    using AbstractData::AbstractData;

    // After the last "#".
    std::string rel() const
    {
        const std::string r = fromObj(_data, "rel");
        const auto hash = r.rfind('#');
        return hash == std::string::npos ? r : r.substr(hash + 1);
    }
    std::string type() const { return fromObj(_data, "type"); }
    std::string href() const { return fromObj(_data, "href"); }
};

} // namespace brimble
