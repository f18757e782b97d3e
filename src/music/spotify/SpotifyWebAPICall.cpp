/*
 * Runs one request at a time and funnels I/O errors, time-outs and unreadable replies into one
 * retry path. Each outcome retires the current attempt first, then either starts the next or
 * stores a result and dispatches the finish event.
 */
#include "music/spotify/SpotifyWebAPICall.h"

#include "core/log/Logger.h"
#include "music/json/JSONParseError.h"

namespace brimble {

SpotifyWebAPICall::SpotifyWebAPICall(std::string artist, std::string track, std::string url)
    : artist(std::move(artist))
    , track(std::move(track))
    , _url(std::move(url))
{
}

void SpotifyWebAPICall::attempt()
{
    WebAttempt::Handlers handlers;
    // The handlers hold a plain pointer to this call; the manager's queue keeps a shared pointer
    // to it.
    handlers.onComplete = [this](const rt::Event&, const std::string& body) { onComplete(body); };
    handlers.onIOError = [this](const rt::Event& evt) { onIOError(evt); };
    handlers.onTimeout = [this] { onWebCallNotSuccessful(); };
    _attempts.start(_url, std::move(handlers));
}

void SpotifyWebAPICall::onComplete(const std::string& body)
{
    Logger::info(TAG, "Entering onComplete");
    _attempts.retire();
    std::shared_ptr<SpotifySearchResult> results;
    try {
        results = std::make_shared<SpotifySearchResult>(body);
    } catch (const JSONParseError& error) {
        // An unreadable reply is a failed attempt like any other.
        Logger::error(TAG, std::string("unreadable reply: ") + error.what());
        onWebCallNotSuccessful();
        return;
    }
    _callFinished = true;
    // Set before the dispatch, because the manager's listener reads results() from the call.
    _results = std::move(results);
    dispatchEvent(std::make_shared<rt::Event>(ON_CALL_FINISHED));
    Logger::info(TAG, "Exiting onComplete");
}

void SpotifyWebAPICall::onIOError(const rt::Event& evt)
{
    Logger::error(TAG, "IOError :" + evt.toString());
    onWebCallNotSuccessful();
}

void SpotifyWebAPICall::onWebCallNotSuccessful()
{
    _attempts.retire();
    _callFinished = false;
    // Failures one to three find 0, 1 and 2 here and retry; the fourth finds 3 and ends the call.
    if (_numAttempts > MAX_ATTEMPTS - 1) {
        _callFinished = true;
        // "[]" parses to a result with no tracks, so listeners get an object and not null.
        _results = std::make_shared<SpotifySearchResult>("[]");
        dispatchEvent(std::make_shared<rt::Event>(ON_CALL_FINISHED));
        return;
    }
    ++_numAttempts;
    attempt();
}

} // namespace brimble
