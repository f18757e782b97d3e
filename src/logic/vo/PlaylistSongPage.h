#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace brimble {

class Song;

// A page of a playlist's songs, as the playlist's page lists them and asks for the next.
struct PlaylistSongPage {
    std::vector<std::shared_ptr<Song>> songs;
    bool hasReachedEnd {false};
    // The server started again from the first song.
    bool looping {false};

    // None, logged under `logTitle`, for a reply whose "songs" is no list.
    static std::optional<PlaylistSongPage> fromJson(const rt::Value& reply, std::string_view logTitle);
    // The songs of the list the playlist's page is handed, an entry that is no record left out;
    // none for any other value.
    static std::optional<std::vector<std::shared_ptr<Song>>> songsFromValue(const rt::Value& songs);
};

} // namespace brimble
