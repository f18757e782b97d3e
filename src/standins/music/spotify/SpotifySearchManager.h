#pragma once

// Stand-in of the streaming-service track search until the music services build it: tests script
// each search's outcome. A search reports once, with its tracks (possibly none); a cancelled search
// reports nothing.

#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

struct SpotifyTrack {
    std::string spotifyURL;
};

class SpotifySearchResults {
public:
    explicit SpotifySearchResults(std::vector<SpotifyTrack> tracks) : _tracks(std::move(tracks)) { }
    std::int32_t count() const { return static_cast<std::int32_t>(_tracks.size()); }
    const SpotifyTrack& getResultAt(std::int32_t index) const { return _tracks.at(static_cast<std::size_t>(index)); }

private:
    std::vector<SpotifyTrack> _tracks;
};

class SpotifySearchDoneEvent : public rt::Event {
public:
    static constexpr std::string_view ON_SEARCH_DONE = "onSpotifySearchDone";
    explicit SpotifySearchDoneEvent(std::shared_ptr<SpotifySearchResults> found)
        : rt::Event(ON_SEARCH_DONE)
        , results(std::move(found))
    {
    }
    // Null for an event without results.
    std::shared_ptr<SpotifySearchResults> results;
};

class SpotifySearchManager : public rt::EventDispatcher {
public:
    SpotifySearchManager() { searches().push_back(this); }
    ~SpotifySearchManager() override { std::erase(searches(), this); }

    void searchSpotifyTrack(const std::string& artist, const std::string& title)
    {
        askedArtist = artist;
        askedTitle = title;
    }
    void cancelAPICalls() { cancelled = true; }

    // What a test scripts: the search ends with these tracks.
    void finish(std::vector<SpotifyTrack> tracks)
    {
        if (!cancelled)
            dispatchEvent(std::make_shared<SpotifySearchDoneEvent>(std::make_shared<SpotifySearchResults>(std::move(tracks))));
    }

    // The searches made and still alive, oldest first.
    static std::vector<SpotifySearchManager*>& searches()
    {
        static std::vector<SpotifySearchManager*> made;
        return made;
    }

    std::string askedArtist;
    std::string askedTitle;
    bool cancelled {false};
};

} // namespace brimble
