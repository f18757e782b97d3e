/*
 * Reads a track's link from its reply object and hands it out only if each character is allowed.
 */
#include "music/spotify/SpotifyTrack.h"

#include "logic/vo/BandsInTownAbstractData.h"

namespace brimble {

std::string SpotifyTrack::fromObj(const rt::Value& data, std::string_view index)
{
    return BandsInTownAbstractData::fromObj(data, index);
}

std::string SpotifyTrack::spotifyURL() const
{
    std::string href = fromObj(_data, "href");
    for (char c : href) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':';
        // One bad character rejects the whole link instead of being cut out, so no altered link
        // results.
        if (!ok)
            return {};
    }
    return href;
}

} // namespace brimble
