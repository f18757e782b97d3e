#pragma once

#include "music/WebAttempt.h"
#include "music/spotify/SpotifySearchResult.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// One search request of the streaming service, with a time-out per attempt and up to three
// immediate retries. It always ends in "onCallFinished": after the last failure with no track.
class SpotifyWebAPICall : public rt::EventDispatcher {
public:
    static constexpr std::string_view TAG = "[SpotifyWebAPICall] - ";
    static constexpr unsigned MAX_ATTEMPTS = 3;
    static constexpr std::string_view ON_CALL_FINISHED = "onCallFinished";

    SpotifyWebAPICall(std::string artist, std::string track, std::string url);

    virtual void attempt();

    const std::string artist;
    const std::string track;
    const std::string& url() const { return _url; }
    unsigned numAttempts() const { return _numAttempts; }
    bool callFinished() const { return _callFinished; }
    const std::shared_ptr<SpotifySearchResult>& results() const { return _results; }

protected:
    virtual void onWebCallNotSuccessful();
    virtual void onIOError(const rt::Event& evt);
    virtual void onComplete(const std::string& body);

private:
    std::string _url;
    unsigned _numAttempts {0};
    bool _callFinished {false};
    std::shared_ptr<SpotifySearchResult> _results;
    WebAttempts _attempts;
};

} // namespace brimble
