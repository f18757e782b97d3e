#pragma once

#include "music/youtube/feed/AbstractData.h"

namespace brimble {

// One category of a feed, an entry or a media group.
class CategoryData : public AbstractData {
public:
    using AbstractData::AbstractData;

    // After the first "#"; else the file name of the scheme's last path part, without extension.
    std::string scheme() const
    {
        const std::string s = fromObj(_data, "scheme");
        if (const auto hash = s.find('#'); hash != std::string::npos)
            return s.substr(hash + 1);
        const auto slash = s.rfind('/');
        const auto dot = s.rfind('.');
        const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot < from)
            return {};
        return s.substr(from, dot - from);
    }
    // After the last "#".
    std::string term() const
    {
        const std::string t = fromObj(_data, "term");
        const auto hash = t.rfind('#');
        return hash == std::string::npos ? t : t.substr(hash + 1);
    }
    std::string label() const { return plainText(_data, "label").value_or(std::string()); }
    std::string text() const
    {
        auto own = plainText(_data, "$t");
        if (own && !own->empty())
            return *own;
        if (own && own->empty()) {
            const std::string l = label();
            return l.empty() ? term() : l;
        }
        return std::string();
    }
};

} // namespace brimble
