/*
 * Gives access to the media part of a video entry. Lists are wrapped in fresh iterators over the
 * group's arrays, and texts are taken from the "$t" of their member. Absent texts read as empty,
 * so callers need no null checks on the way down.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"
#include "music/youtube/feed/CategoryIterator.h"
#include "music/youtube/feed/MediaContentIterator.h"
#include "music/youtube/feed/ThumbnailIterator.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

// An entry's "media$group": the video's own title, description, keywords and playable forms.
class MediaGroupData : public AbstractData {
public:
    using AbstractData::AbstractData;

    // The result is not null: a member that is missing or no array gives an iterator whose count
    // is 0. Its cursor starts before the first record on each call.
    std::shared_ptr<MediaContentIterator> contents() const
    {
        return std::make_shared<MediaContentIterator>(member(_data, "media$content"));
    }
    std::shared_ptr<ThumbnailIterator> thumbnails() const
    {
        return std::make_shared<ThumbnailIterator>(member(_data, "media$thumbnail"));
    }
    std::string description() const { return textInside("media$description"); }
    std::string title() const { return textInside("media$title"); }
    std::vector<std::string> keywords() const;
    // The seconds may be a string, as in {"seconds": "215"}, which gives 215; without them the
    // result is NaN.
    double duration() const { return integer(member(member(_data, "yt$duration"), "seconds")); }
    std::string mediaPlayerUri() const
    {
        const rt::Value players = member(_data, "media$player");
        // Several players may be listed; the first one counts.
        const rt::Value first = players.isArray() ? players.at(0) : rt::Value();
        return plainText(first, "url").value_or(std::string());
    }
    std::shared_ptr<CategoryIterator> categories() const
    {
        return std::make_shared<CategoryIterator>(member(_data, "media$category"));
    }

private:
    // The plain text of "$t" inside the member; empty when either is missing.
    std::string textInside(std::string_view key) const
    {
        return plainText(member(_data, key), "$t").value_or(std::string());
    }
};

} // namespace brimble
