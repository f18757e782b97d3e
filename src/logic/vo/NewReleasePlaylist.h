#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// A playlist the game server lists among the week's new releases, as their interstitial shows it.
// Every entry is shown, whatever it holds: what it lacks shows blank.
struct NewReleasePlaylist {
    // The text of whatever the server sent; empty for an entry that is no record.
    std::string genreName;
    // The artists' names, none when the member is no list.
    std::vector<std::string> artists;
    // Empty when the server sent no file name.
    std::string picUrl;

    // Artists that are no list are logged under `logTitle`.
    static NewReleasePlaylist fromJson(const rt::Value& entry, std::string_view logTitle);
    // The reply's playlists; none for a reply without the list (logged under `logTitle`).
    static std::optional<std::vector<NewReleasePlaylist>> listFromJson(
        const rt::Value& reply, std::string_view logTitle);
};

} // namespace brimble
