/*
 * Builds the address of a video search, requests it and retries until a reply can be read or the
 * retries run out. Each attempt ends in onComplete, onIOError or the time-out. I/O errors,
 * time-outs and unreadable replies meet in onWebCallNotSuccessful, which alone decides between a
 * new attempt and ON_CALL_FAILED. A readable reply is stored first and then announced with
 * ON_CALL_FINISHED.
 */
#include "music/youtube/YouTubeVideoSearchAPICall.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "music/json/JSONParseError.h"
#include "runtime/values/Number.h"

namespace brimble {

namespace {

std::string joined(const std::vector<std::string>& items)
{
    std::string out;
    // "%7C" is an encoded "|": the items a and b become "a%7Cb".
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "%7C" : "") + items[i];
    return out;
}

} // namespace

YouTubeVideoSearchAPICall::YouTubeVideoSearchAPICall(const Query& query)
    : _url(buildURL(query))
{
}

std::string YouTubeVideoSearchAPICall::buildURL(const Query& query)
{
    std::string url = GameConfig::VIDEO_SEARCH_ROOT + std::string(SEARCH_PATH);
    if (query.categories && !query.categories->empty())
        url += "/-/" + joined(*query.categories);
    if (query.keywords && !query.keywords->empty()) {
        // Categories and keywords share one "/-/" marker. Category Music with keywords a and b
        // gives "/-/Music/a%7Cb"; the keywords alone give "/-/a%7Cb".
        if (url.find("/-/") == std::string::npos)
            url += "/-";
        url += "/" + joined(*query.keywords);
    }
    url += "?v=2&alt=json&orderby=" + query.orderBy + "&safeSearch=" + query.safeSearch + "&start-index="
        + rt::numberToString(query.startIndex) + "&max-results=" + rt::numberToString(query.maxResults);
    if (!query.search.empty())
        url += "&q=" + query.search;
    if (!query.author.empty())
        url += "&author=" + query.author;
    if (query.localeRestriction)
        url += "&restriction=" + *query.localeRestriction;
    return url;
}

void YouTubeVideoSearchAPICall::attempt()
{
    Logger::info(std::string(TAG) + " - url = " + _url);
    WebAttempt::Handlers handlers;
    // The handlers hold a plain this, so the call object must outlive the attempts it starts.
    handlers.onHttpStatus = [this](const rt::Event& evt) { doHttpStatus(evt); };
    handlers.onComplete = [this](const rt::Event& evt, const std::string& body) { onComplete(evt, body); };
    handlers.onIOError = [this](const rt::Event& evt) { onIOError(evt); };
    handlers.onTimeout = [this] { onWebCallNotSuccessful(); };
    _attempts.start(_url, std::move(handlers));
}

void YouTubeVideoSearchAPICall::doHttpStatus(const rt::Event& evt)
{
    // The status is only logged; it neither ends the attempt nor triggers a retry.
    Logger::warn(TAG, "OnHttpStatus :" + evt.toString());
}

void YouTubeVideoSearchAPICall::onIOError(const rt::Event& evt)
{
    Logger::warn(TAG, "IOError :" + evt.toString());
    onWebCallNotSuccessful();
}

void YouTubeVideoSearchAPICall::onComplete(const rt::Event& evt, const std::string& body)
{
    Logger::warn(TAG, "OnComplete :" + evt.toString());
    _attempts.retire();
    try {
        // If the feed's constructor throws, _results keeps its former value and no finished event
        // goes out.
        _results = std::make_shared<VideoFeed>(body);
    } catch (const JSONParseError& error) {
        // An unreadable reply is a failed attempt like any other.
        Logger::warn(TAG, std::string("unreadable reply: ") + error.what());
        onWebCallNotSuccessful();
        return;
    }
    Logger::warn(TAG,
        std::string("OnComplete.  Event will trigger : ") + (hasEventListener(ON_CALL_FINISHED) ? "true" : "false"));
    dispatchEvent(std::make_shared<rt::Event>(ON_CALL_FINISHED));
}

void YouTubeVideoSearchAPICall::onWebCallNotSuccessful()
{
    Logger::warn(TAG, "Entering onWebCallNotSuccessful");
    _attempts.retire();
    // The counter holds retries, not requests. It is 0 at the first failure and 3 at the fourth,
    // which is the one reported.
    if (_numAttempts > MAX_ATTEMPTS - 1) {
        dispatchEvent(std::make_shared<rt::Event>(ON_CALL_FAILED));
    } else {
        ++_numAttempts;
        attempt();
    }
    Logger::warn(TAG, "Exiting onWebCallNotSuccessful");
}

} // namespace brimble
