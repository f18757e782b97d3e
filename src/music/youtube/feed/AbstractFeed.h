/*
 * Declares a feed as a thin view over the decoded reply: apart from the entry list, which is
 * picked out once at construction, properties are looked up again at each call.
 */
#pragma once

#include "music/youtube/feed/AbstractData.h"
#include "music/youtube/feed/AuthorIterator.h"
#include "music/youtube/feed/CategoryIterator.h"
#include "music/youtube/feed/GeneratorData.h"
#include "music/youtube/feed/LinkIterator.h"

#include <memory>
#include <optional>
#include <string_view>

namespace brimble {

// A feed reply: the "feed" member of the decoded text and its "entry" list. A text the reader
// rejects raises JSONParseError; a reply without "feed" is an empty feed (logged).
class AbstractFeed : public AbstractData {
public:
    explicit AbstractFeed(std::string_view rawData);

    // Counts the entries in this reply, while totalResults() reports a number stated by the feed
    // itself.
    double count() const { return _entries.isArray() ? static_cast<double>(_entries.asArray()->length()) : 0; }
    std::string logo() const { return fromObj(_data, "logo"); }
    std::shared_ptr<LinkIterator> links() const { return std::make_shared<LinkIterator>(member(_data, "link")); }
    // Reading through fromObj accepts both a plain value and one wrapped in "$t"; a missing member
    // becomes empty text and so NaN, not 0.
    double totalResults() const { return integer(rt::Value(fromObj(_data, "openSearch$totalResults"))); }
    double startIndex() const { return integer(rt::Value(fromObj(_data, "openSearch$startIndex"))); }
    double itemsPerPage() const { return integer(rt::Value(fromObj(_data, "openSearch$itemsPerPage"))); }
    std::string id() const { return fromObj(_data, "id"); }
    // Each call makes a new iterator, so callers don't share a position.
    std::shared_ptr<AuthorIterator> authors() const
    {
        return std::make_shared<AuthorIterator>(member(_data, "author"));
    }
    std::shared_ptr<CategoryIterator> categories() const
    {
        return std::make_shared<CategoryIterator>(member(_data, "category"));
    }
    std::string title() const { return fromObj(_data, "title"); }
    std::optional<double> updated() const;
    std::shared_ptr<GeneratorData> generator() const
    {
        return std::make_shared<GeneratorData>(member(_data, "generator"));
    }

protected:
    // Stays undefined unless the feed's "entry" was an array.
    rt::Value _entries;
    double _feedPointer {-1};
};

} // namespace brimble
