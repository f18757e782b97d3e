/*
 * Declares the search call: a Query is turned into an address at construction, attempt() requests
 * it, and one of two events reports the end. The decoded feed is kept for the listener of
 * ON_CALL_FINISHED to fetch.
 */
#pragma once

#include "music/WebAttempt.h"
#include "music/youtube/feed/VideoFeed.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One request of the video search, with a time-out per attempt and up to three immediate
// retries; the reply becomes a VideoFeed.
class YouTubeVideoSearchAPICall : public rt::EventDispatcher {
public:
    static constexpr std::string_view TAG = "[YouTubeVideoSearchAPICall]";
    // Counts the retries after the first request, so a call sends at most four requests from one
    // outside attempt().
    static constexpr unsigned MAX_ATTEMPTS = 3;
    static constexpr std::string_view ON_CALL_FINISHED = "onCallFinished";
    static constexpr std::string_view ON_CALL_FAILED = "onCallFailed";
    static constexpr std::string_view SEARCH_PATH = "/feeds/api/videos";

    // The arguments of buildURL; values are sent as given (the caller encodes them).
    struct Query {
        // An empty search or author leaves its parameter out of the address.
        std::string search;
        std::string author;
        std::optional<std::vector<std::string>> categories;
        std::optional<std::vector<std::string>> negativeCategories;
        std::optional<std::vector<std::string>> keywords;
        std::optional<std::vector<std::string>> negativeKeywords;
        std::string orderBy {"relevance"};
        std::string safeSearch {"moderate"};
        // Unset leaves the parameter out, while an empty text still sends it with no value.
        std::optional<std::string> localeRestriction;
        double startIndex {1};
        double maxResults {50};
    };

    explicit YouTubeVideoSearchAPICall(const Query& query);

    static std::string buildURL(const Query& query);
    virtual void attempt();

    const std::string& url() const { return _url; }
    unsigned numAttempts() const { return _numAttempts; }
    // Null until a reply has been read, and still null after a call whose attempts all failed.
    const std::shared_ptr<VideoFeed>& results() const { return _results; }

protected:
    virtual void onWebCallNotSuccessful();
    virtual void doHttpStatus(const rt::Event& evt);
    virtual void onIOError(const rt::Event& evt);
    virtual void onComplete(const rt::Event& evt, const std::string& body);

private:
    std::string _url;
    unsigned _numAttempts {0};
    std::shared_ptr<VideoFeed> _results;
    WebAttempts _attempts;
};

} // namespace brimble
