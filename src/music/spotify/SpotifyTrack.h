#pragma once

#include "runtime/values/Value.h"

#include <string>
#include <string_view>

namespace brimble {

// One track object of the streaming service's search reply.
class SpotifyTrack {
public:
    explicit SpotifyTrack(rt::Value data)
        : _data(std::move(data))
    {
    }

    // The track's link as the streaming app takes it after "spotify://": letters, digits and ":"
    // only ("spotify:track:..."); the empty text for anything else, which the app must not open.
    std::string spotifyURL() const;
    // The field rule: absent or null gives the empty text, a text itself, an object its "$t".
    static std::string fromObj(const rt::Value& data, std::string_view index);

private:
    rt::Value _data;
};

} // namespace brimble
