#pragma once

#include "music/spotify/SpotifyTrack.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string_view>

namespace brimble {

// The streaming service's search reply: its list of tracks, in the service's order.
class SpotifySearchResult {
public:
    // Raises JSONParseError when the text is no JSON. A reply without a "tracks" list has no
    // tracks.
    explicit SpotifySearchResult(std::string_view data = "[]");

    double count() const;
    std::shared_ptr<SpotifyTrack> getResultAt(int pos) const;

private:
    rt::Value _data;
    rt::Value _entries;
};

} // namespace brimble
