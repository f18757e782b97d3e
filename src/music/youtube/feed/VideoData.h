/*
 * Presents one video entry as typed values read from the JSON tree when asked. Simple texts come
 * straight from the entry; title, description and length of the clip itself lie in the media
 * group, which media() wraps. Lists come as iterators, and each call makes a new one with its
 * cursor before the first record. A caller who loops must therefore keep the iterator, since
 * calling authors()->next() repeatedly returns the first author again and again.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"
#include "music/youtube/feed/AuthorIterator.h"
#include "music/youtube/feed/CategoryIterator.h"
#include "music/youtube/feed/LinkIterator.h"
#include "music/youtube/feed/MediaGroupData.h"
#include "music/youtube/feed/RatingData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

// One video of the search feed (an element of "entry").
class VideoData : public AbstractData {
public:
    using AbstractData::AbstractData;

    std::string content() const { return fromObj(_data, "content"); }
    std::string id() const { return fromObj(_data, "id"); }
    // The video service's own id: the part of `id` after its last ":".
    std::string actualId() const
    {
        const std::string whole = id();
        const auto colon = whole.rfind(':');
        // "tag:site,2008:video:Xy12" gives "Xy12"; an id without a colon is returned unchanged.
        return colon == std::string::npos ? whole : whole.substr(colon + 1);
    }
    std::string title() const { return fromObj(_data, "title"); }
    std::shared_ptr<AuthorIterator> authors() const
    {
        return std::make_shared<AuthorIterator>(member(_data, "author"));
    }
    std::shared_ptr<CategoryIterator> categories() const
    {
        return std::make_shared<CategoryIterator>(member(_data, "category"));
    }
    // A media group with nothing in it when the entry has none.
    std::shared_ptr<MediaGroupData> media() const
    {
        const rt::Value group = member(_data, "media$group");
        return std::make_shared<MediaGroupData>(group.isObject() ? group : rt::Value::newObject());
    }
    // Null when the entry carries no rating, unlike media(), so check before use.
    std::shared_ptr<RatingData> rating() const
    {
        const rt::Value r = member(_data, "gd$rating");
        return r.isNullish() ? nullptr : std::make_shared<RatingData>(r);
    }
    std::optional<double> updated() const;
    std::shared_ptr<LinkIterator> links() const { return std::make_shared<LinkIterator>(member(_data, "link")); }
    // NaN when the statistics carry no view count, 0 without statistics.
    double viewCount() const
    {
        const rt::Value statistics = member(_data, "yt$statistics");
        return statistics.isUndefined() ? 0 : integer(member(statistics, "viewCount"));
    }
    std::optional<double> published() const;
    double commentCount() const;
    std::optional<std::string> commentFeedUri() const;
    // These come from the entry's categories of the scheme "keywords", not from the text that
    // media()->keywords() splits; the two lists can differ.
    std::vector<std::string> keywords() const { return categories()->keywords(); }
    std::vector<std::string> categorywords() const { return categories()->categorywords(); }
    std::string swfUrl() const;
    std::string mobileUrl() const;
    // In seconds, taken from the media group; NaN when the entry states no duration.
    double duration() const { return media()->duration(); }
};

} // namespace brimble
