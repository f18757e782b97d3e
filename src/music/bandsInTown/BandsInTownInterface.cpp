/*
 * Starts concert lookups, keeps their calls and answers questions about single artists from them.
 * findEvent() queues a call, and its finish is turned into one CALL_OVER event per artist in the
 * reply.
 */
#include "music/bandsInTown/BandsInTownInterface.h"

#include <algorithm>

namespace brimble {

void BandsInTownInterface::findEvent(const std::vector<std::string>& artists)
{
    auto call = std::make_shared<BandsInTownAPICall>(artists);
    std::weak_ptr<BandsInTownInterface> self = weak_from_this();
    call->addEventListener(BandsInTownAPICall::ON_CALL_FINISHED, [self](rt::Event& event) {
        if (auto lookup = self.lock())
            lookup->onCallFinished(event);
    });
    call->attempt();
    // The queue owns the call; the server callback holds it only weakly.
    _apiCallQueue.push_back(call);
}

std::shared_ptr<BandsInTownSearchResults> BandsInTownInterface::getResultsForArtist(const std::string& artist) const
{
    for (const auto& call : _apiCallQueue) {
        if (!call->callFinished()
            || std::find(call->artists.begin(), call->artists.end(), artist) == call->artists.end())
            continue;
        auto found = call->results().find(artist);
        if (found != call->results().end())
            return found->second;
        // The earliest finished call that asked for the artist decides. If its reply left the name
        // out, the answer is an empty set and later calls are not searched.
        break;
    }
    return std::make_shared<BandsInTownSearchResults>();
}

void BandsInTownInterface::onCallFinished(rt::Event& event)
{
    auto* call = event.targetAs<BandsInTownAPICall>();
    if (!call)
        return;
    // A copy: a listener may start another lookup.
    const auto results = call->results();
    for (const auto& [artist, set] : results)
        dispatchEvent(std::make_shared<BandsInTownEvent>(BandsInTownEvent::CALL_OVER, artist, set));
}

} // namespace brimble
