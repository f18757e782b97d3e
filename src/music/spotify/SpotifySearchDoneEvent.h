/*
 * Carries a search's results to the listeners as a shared pointer, so the event and its clones
 * refer to one result object.
 */
#pragma once

#include "music/spotify/SpotifySearchResult.h"
#include "runtime/loop/Event.h"

#include <memory>
#include <string_view>

namespace brimble {

class SpotifySearchDoneEvent : public rt::Event {
public:
    static constexpr std::string_view ON_SEARCH_DONE = "onSpotifySearchDone";

    explicit SpotifySearchDoneEvent(
        std::shared_ptr<SpotifySearchResult> results, bool bubbles = false, bool cancelable = false)
        : rt::Event(ON_SEARCH_DONE, bubbles, cancelable)
        , results(std::move(results))
    {
    }

    std::shared_ptr<rt::Event> clone() const override
    {
        // The clone takes over the bubbling and cancelling flags but starts as a fresh event
        // otherwise.
        return std::make_shared<SpotifySearchDoneEvent>(results, bubbles(), cancelable());
    }

    std::shared_ptr<SpotifySearchResult> results;
};

} // namespace brimble
