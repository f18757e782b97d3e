/*
 * Builds the query URL, starts one call for it and turns the end of that call into a search event.
 * Each search adds one entry to the call queue and one to the listener list, so equal indices
 * belong together, and cancelling depends on that.
 */
#include "music/spotify/SpotifySearchManager.h"

#include "core/settings/GameConfig.h"
#include "core/util/DeviceUtil.h"
#include "runtime/loop/Trace.h"
#include "runtime/values/Text.h"

namespace brimble {

std::string SpotifySearchManager::SERVICE_BASE_URL()
{
    return GameConfig::STREAMING_SEARCH_ROOT + std::string(SEARCH_PATH);
}

std::string SpotifySearchManager::searchUrl(const std::string& artist, const std::string& track)
{
    std::string url = SERVICE_BASE_URL() + "?q=";
    if (!track.empty())
        url += "track:" + rt::encodeURIComponent(track);
    if (!artist.empty()) {
        // The encoded space separates two terms, so it is added only when a title came first: "C"
        // and "A B" give "track:A%20B%20artist:C".
        if (!track.empty())
            url += "%20";
        url += "artist:" + rt::encodeURIComponent(artist);
    }
    return url;
}

void SpotifySearchManager::searchSpotifyTrack(const std::string& artist, const std::string& track)
{
    const std::string url = searchUrl(artist, track);
    rt::trace("[SpotifySearchManager] Spotify Web API url = " + url);
    auto call = std::make_shared<SpotifyWebAPICall>(artist, track, url);
    // The manager owns the call, and the call owns this listener, so a shared pointer here would
    // form a cycle. The manager must itself be held by a shared_ptr, or the lock fails and nothing
    // is dispatched.
    std::weak_ptr<SpotifySearchManager> self = weak_from_this();
    _listeners.push_back(call->addEventListener(SpotifyWebAPICall::ON_CALL_FINISHED, [self](rt::Event&) {
        if (auto manager = self.lock())
            manager->onCallFinished();
    }));
    call->attempt();
    _apiCallQueue.push_back(call);
}

void SpotifySearchManager::cancelAPICalls()
{
    for (std::size_t i = 0; i < _apiCallQueue.size() && i < _listeners.size(); ++i)
        _apiCallQueue[i]->removeEventListener(_listeners[i]);
}

void SpotifySearchManager::onCallFinished()
{
    // The streaming app exists only on the phones.
    if (!DeviceUtil::isAndroid() && !DeviceUtil::isiOS())
        return;
    if (_apiCallQueue.empty())
        return;
    dispatchEvent(std::make_shared<SpotifySearchDoneEvent>(_apiCallQueue.front()->results()));
}

} // namespace brimble
