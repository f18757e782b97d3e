#pragma once

#include "music/spotify/SpotifySearchDoneEvent.h"
#include "music/spotify/SpotifyWebAPICall.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

// Finds a song's track on the streaming service: one search per manager, its result dispatched
// as "onSpotifySearchDone" on the phones, where the streaming app can open it.
class SpotifySearchManager : public rt::EventDispatcher, public std::enable_shared_from_this<SpotifySearchManager> {
public:
    static constexpr std::string_view SEARCH_PATH = "/search/1/track.json";

    SpotifySearchManager() = default;

    // The search endpoint: the streaming service's root and the fixed path.
    static std::string SERVICE_BASE_URL();
    // The request URL of a search for the title and the artist (either may be empty).
    static std::string searchUrl(const std::string& artist, const std::string& track);

    virtual void searchSpotifyTrack(const std::string& artist, const std::string& track);
    // The manager dispatches nothing more; the requests themselves run to their end.
    virtual void cancelAPICalls();

    const std::vector<std::shared_ptr<SpotifyWebAPICall>>& apiCallQueue() const { return _apiCallQueue; }

protected:
    virtual void onCallFinished();

private:
    std::vector<std::shared_ptr<SpotifyWebAPICall>> _apiCallQueue;
    std::vector<rt::ListenerId> _listeners;
};

} // namespace brimble
