/*
 * Holds the longer readers of a video entry: dates, comment figures and the search for a playable
 * address. They go down the tree member by member, and a missing level leads to a stated fallback:
 * no value, 0 or an empty string.
 */
#include "music/youtube/feed/VideoData.h"

#include "music/youtube/feed/DateUtil.h"

#include <cmath>

namespace brimble {

std::optional<double> VideoData::updated() const
{
    return DateUtil::fromGoogleFormat(fromObj(_data, "updated"));
}

std::optional<double> VideoData::published() const
{
    return DateUtil::fromGoogleFormat(fromObj(_data, "published"));
}

double VideoData::commentCount() const
{
    const rt::Value hint = member(member(member(_data, "gd$comments"), "gd$feedLink"), "countHint");
    // Entries without comments, and those with an empty hint, count as 0 instead of reaching the
    // number reader, which gives NaN for a missing value.
    if (hint.isNullish() || hint.toString().empty())
        return 0;
    return integer(hint);
}

std::optional<std::string> VideoData::commentFeedUri() const
{
    const rt::Value href = member(member(member(_data, "gd$comments"), "gd$feedLink"), "href");
    if (href.isUndefined())
        return std::nullopt;
    return href.toString();
}

std::string VideoData::swfUrl() const
{
    auto contents = media()->contents();
    // media() and contents() don't return null and i stays below count(), so content can be used
    // unchecked. The first match wins.
    for (double i = 0; i < contents->count(); ++i)
        if (auto content = contents->getAt(i); content->type() == "application/x-shockwave-flash")
            return content->url();
    return {};
}

std::string VideoData::mobileUrl() const
{
    auto contents = media()->contents();
    // The type alone is not enough: an entry may list several "video/3gpp" forms, and the one with
    // format 6 is taken.
    for (double i = 0; i < contents->count(); ++i)
        if (auto content = contents->getAt(i); content->type() == "video/3gpp" && content->format() == 6)
            return content->url();
    return {};
}

} // namespace brimble
