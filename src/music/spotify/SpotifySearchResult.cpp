/*
 * Decodes the reply once and keeps its track list apart, so that counting and indexing need no
 * further checks of the reply's shape.
 */
#include "music/spotify/SpotifySearchResult.h"

#include "core/log/Logger.h"
#include "music/json/JSONOld.h"

namespace brimble {

SpotifySearchResult::SpotifySearchResult(std::string_view data)
    : _data(JSONOld::decode(data, true))
{
    // A reply that is not an object, such as "[]", is treated like one without tracks.
    const rt::Value tracks = _data.isObject() ? _data.get("tracks") : rt::Value();
    if (tracks.isArray())
        _entries = tracks;
    else if (!tracks.isNullish())
        Logger::warn("[SpotifySearchResult]", "\"tracks\" is not a list: no track");
}

double SpotifySearchResult::count() const
{
    return _entries.isArray() ? static_cast<double>(_entries.asArray()->length()) : 0;
}

std::shared_ptr<SpotifyTrack> SpotifySearchResult::getResultAt(int pos) const
{
    // Valid positions run from 0 to count() - 1; others give null.
    if (pos < 0 || pos >= count())
        return nullptr;
    return std::make_shared<SpotifyTrack>(_entries.asArray()->at(static_cast<std::size_t>(pos)));
}

} // namespace brimble
