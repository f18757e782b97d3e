/*
 * Decodes a reply and picks out its feed object and entry list.
 */
#include "music/youtube/feed/AbstractFeed.h"

#include "core/log/Logger.h"
#include "music/json/JSONOld.h"
#include "music/youtube/feed/DateUtil.h"

namespace brimble {

namespace {

rt::Value feedOf(const rt::Value& decoded)
{
    rt::Value feed = AbstractData::member(decoded, "feed");
    if (feed.isObject())
        return feed;
    Logger::warn("[VideoFeed]", "the reply holds no feed: no video");
    // An empty object stands in, so the readers find no members and count() is 0.
    return rt::Value::newObject();
}

} // namespace

AbstractFeed::AbstractFeed(std::string_view rawData)
    : AbstractData(feedOf(JSONOld::decode(rawData, true)))
{
    // An "entry" that isn't an array is ignored and leaves the feed empty.
    const rt::Value entries = member(_data, "entry");
    if (entries.isArray())
        _entries = entries;
}

std::optional<double> AbstractFeed::updated() const
{
    return DateUtil::fromGoogleFormat(fromObj(_data, "updated"));
}

} // namespace brimble
